// The pictures of the station's archive, as shapes: country flags in a
// 900 x 600 frame and the penalty cards. The same shapes are written as
// metafiles and painted into the strip of small flags.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

#include <vector>

struct TShape {
    enum TKind { Box, Oval, RoundBox, Poly, MultiPoly } Kind = Box;
    QRgb Color = 0;
    QRect Rect;                             // Box, Oval, RoundBox
    std::vector<std::vector<QPoint>> Rings; // Poly (one ring), MultiPoly
};

struct TFlag {
    QString Code;      // the country's display code: the entry "flag\" + Code + ".wmf"
    int CountryID = 0; // the country's ID in the built-in table: its index in the strip
    std::vector<TShape> Shapes;
};

constexpr int FlagWidth = 900;
constexpr int FlagHeight = 600;

// Flags of the countries a European judo or badminton tournament shows, in
// code order.
std::vector<TFlag> FlagDesigns();

// The penalty-card picture for 1 to 3 shido: a frame of three card places,
// the cards drawn from the left; the third shido's card is red.
constexpr int CardFrameWidth = 960;
constexpr int CardFrameHeight = 460;
constexpr int CardCorner = 40;
constexpr int CardPenWidth = 8;
constexpr QRgb CardPenColor = 0xFF404040;
std::vector<TShape> CardDesign(int AShido);
