/*
 * Builds each picture as a list of coloured shapes in which order matters: a shape covers those
 * before it, so a background comes first and details last. Small helpers make one shape, a set of
 * stripes, a cross or the points of an outline, and the designs combine them. A shape's kind
 * decides whether its rectangle or its rings hold the geometry. Coordinates run right and down
 * from the top left corner, and some diagonal bands reach past the frame, which leaves the
 * clipping to whoever paints them. Nothing is kept between calls.
 */
#include "designs.h"

#include <cmath>
#include <numbers>

namespace {

TShape Box(QRgb AColor, int ALeft, int ATop, int AWidth, int AHeight)
{
    TShape s;
    s.Kind = TShape::Box;
    s.Color = AColor;
    s.Rect = QRect(ALeft, ATop, AWidth, AHeight);
    return s;
}

// A circle given by centre and radius, stored as its bounding square: centre (450, 300) and radius
// 180 give left 270, top 120 and sides of 360.
TShape Oval(QRgb AColor, int ACentreX, int ACentreY, int ARadius)
{
    TShape s;
    s.Kind = TShape::Oval;
    s.Color = AColor;
    s.Rect = QRect(ACentreX - ARadius, ACentreY - ARadius, 2 * ARadius, 2 * ARadius);
    return s;
}

TShape Poly(QRgb AColor, std::vector<QPoint> APoints)
{
    TShape s;
    s.Kind = TShape::Poly;
    s.Color = AColor;
    s.Rings.push_back(std::move(APoints));
    return s;
}

// Several outlines that are painted as one shape in one colour, where Poly holds a single ring.
TShape MultiPoly(QRgb AColor, std::vector<std::vector<QPoint>> ARings)
{
    TShape s;
    s.Kind = TShape::MultiPoly;
    s.Color = AColor;
    s.Rings = std::move(ARings);
    return s;
}

std::vector<TShape> Horizontal(std::vector<QRgb> AColors)
{
    std::vector<TShape> shapes;
    const int n = static_cast<int>(AColors.size());
    for (int i = 0; i < n; ++i) {
        // Both edges are computed from the stripe's index and not by adding up a rounded height,
        // so stripes meet without gaps and the last ends at the frame. Seven colours would give
        // tops 0, 85 and 171, hence heights of 85 and 86. An empty list skips the loop and never
        // divides by zero.
        const int top = FlagHeight * i / n;
        shapes.push_back(Box(AColors[i], 0, top, FlagWidth, FlagHeight * (i + 1) / n - top));
    }
    return shapes;
}

std::vector<TShape> Vertical(std::vector<QRgb> AColors)
{
    std::vector<TShape> shapes;
    const int n = static_cast<int>(AColors.size());
    for (int i = 0; i < n; ++i) {
        // Same scheme as in Horizontal, across the width: three colours give columns at 0, 300 and
        // 600.
        const int left = FlagWidth * i / n;
        shapes.push_back(Box(AColors[i], left, 0, FlagWidth * (i + 1) / n - left, FlagHeight));
    }
    return shapes;
}

// A cross of the given bar width centred on (AX, AY) over the whole flag.
void AddCross(std::vector<TShape> &AShapes, QRgb AColor, int AX, int AY, int ABar)
{
    // Half the bar is an integer division, so an even width is needed for a bar that is exactly
    // centred.
    AShapes.push_back(Box(AColor, AX - ABar / 2, 0, ABar, FlagHeight));
    AShapes.push_back(Box(AColor, 0, AY - ABar / 2, FlagWidth, ABar));
}

// The cross stands at x 330, left of the middle at 450. An inner cross is painted over the first
// and leaves a rim of it on both sides: bars of 160 and 80 leave 40 each. With AInnerBar at 0
// there is none and AInner is not used.
std::vector<TShape> Nordic(QRgb AField, QRgb ACross, int ABar, QRgb AInner = 0, int AInnerBar = 0)
{
    std::vector<TShape> shapes{Box(AField, 0, 0, FlagWidth, FlagHeight)};
    AddCross(shapes, ACross, 330, 300, ABar);
    if (AInnerBar > 0)
        AddCross(shapes, AInner, 330, 300, AInnerBar);
    return shapes;
}

// A band of width AWidth along the line from A to B, as a four-cornered polygon.
std::vector<QPoint> Band(QPointF A, QPointF B, double AWidth, double AOffset = 0)
{
    const QPointF d = B - A;
    const double length = std::hypot(d.x(), d.y());
    // The unit normal of the line, which AOffset and AWidth are measured along; seen from A
    // towards B, a positive offset lies to the right, as y runs down. A and B must differ, or the
    // length is zero and the division fails to give a direction.
    const QPointF n(-d.y() / length, d.x() / length);
    const QPointF a = n * (AOffset - AWidth / 2), b = n * (AOffset + AWidth / 2);
    // The ends are cut square at A and B, so a band that starts in a corner sticks out of the
    // frame: from (0, 0) to (900, 600) with width 120 the first corner is (33, -50).
    return {(A + a).toPoint(), (B + a).toPoint(), (B + b).toPoint(), (A + b).toPoint()};
}

void AddSaltire(std::vector<TShape> &AShapes, QRgb AColor, double AWidth)
{
    AShapes.push_back(Poly(AColor, Band({0, 0}, {FlagWidth, FlagHeight}, AWidth)));
    AShapes.push_back(Poly(AColor, Band({FlagWidth, 0}, {0, FlagHeight}, AWidth)));
}

// A star of five points centred on (AX, AY), pointing to the hoist.
std::vector<QPoint> Star(int AX, int AY, int AOuter, int AInner)
{
    std::vector<QPoint> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at half a turn, which is to the left, and goes on in steps of 36 degrees, with
        // outer and inner points in turn. The sine is subtracted because y runs down. Star(545,
        // 300, 75, 30) begins with (470, 300) and (521, 318).
        const double a = std::numbers::pi * (1.0 + i / 5.0);
        const double r = i % 2 == 0 ? AOuter : AInner;
        points.emplace_back(AX + static_cast<int>(std::lround(r * std::cos(a))),
                            AY - static_cast<int>(std::lround(r * std::sin(a))));
    }
    return points;
}

// A small cross with its arms AArm long and ABar wide.
std::vector<QPoint> SmallCross(int AX, int AY, int AArm, int ABar)
{
    // AArm counts from the centre, so the whole cross is twice that across. The twelve corners go
    // clockwise from the upper arm's top left: SmallCross(195, 120, 60, 30) has h 15 and starts at
    // (180, 60).
    const int h = ABar / 2;
    return {{AX - h, AY - AArm}, {AX + h, AY - AArm}, {AX + h, AY - h},    {AX + AArm, AY - h},
            {AX + AArm, AY + h}, {AX + h, AY + h},    {AX + h, AY + AArm}, {AX - h, AY + AArm},
            {AX - h, AY + h},    {AX - AArm, AY + h}, {AX - AArm, AY - h}, {AX - h, AY - h}};
}

// QRgb is laid out as alpha, red, green, blue; the leading FF makes a colour opaque.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

TFlag Flag(const char *ACode, int AID, std::vector<TShape> AShapes)
{
    return TFlag{QString::fromLatin1(ACode), AID, std::move(AShapes)};
}

std::vector<TShape> GreatBritain()
{
    const QRgb blue = 0xFF012169, red = 0xFFC8102E;
    std::vector<TShape> shapes{Box(blue, 0, 0, FlagWidth, FlagHeight)};
    AddSaltire(shapes, White, 120);
    // The red saltire, shifted off the diagonals in each quarter.
    const QPointF centre(FlagWidth / 2.0, FlagHeight / 2.0);
    // With width 40, an offset of 20 either way puts one edge of each band on the diagonal and the
    // other 40 away, inside the white band that reaches 60 to both sides. The sign picks the side
    // as seen from the corner. The ends at the centre vanish under the upright cross that follows.
    shapes.push_back(
        MultiPoly(red, {Band({0, 0}, centre, 40, -20), Band({FlagWidth, 0}, centre, 40, 20),
                        Band({FlagWidth, FlagHeight}, centre, 40, -20), Band({0, FlagHeight}, centre, 40, 20)}));
    // The white bar of 200 under the red one of 120 leaves a white rim of 40 on each side.
    AddCross(shapes, White, 450, 300, 200);
    AddCross(shapes, red, 450, 300, 120);
    return shapes;
}

std::vector<TShape> Greece()
{
    const QRgb blue = 0xFF0D5EAF;
    std::vector<TShape> shapes;
    for (int i = 0; i < 9; ++i) {
        // 600 does not divide by 9, so stripes are 66 or 67 high. The rounding matters for the
        // canton below: its 333 is the lower edge of the fifth stripe (600 * 5 / 9), and the cross
        // bar from 133 to 200 matches the third stripe.
        const int top = FlagHeight * i / 9;
        shapes.push_back(Box(i % 2 == 0 ? blue : White, 0, top, FlagWidth, FlagHeight * (i + 1) / 9 - top));
    }
    shapes.push_back(Box(blue, 0, 0, 333, 333));
    shapes.push_back(Box(White, 133, 0, 67, 333));
    shapes.push_back(Box(White, 0, 133, 333, 67));
    return shapes;
}

std::vector<TShape> Georgia()
{
    const QRgb red = 0xFFFF0000;
    std::vector<TShape> shapes{Box(White, 0, 0, FlagWidth, FlagHeight)};
    AddCross(shapes, red, 450, 300, 120);
    // Each small cross is centred in the field the large one leaves free: its bars cover 390 to
    // 510 across and 240 to 360 down, so the middles are 195 and 705, and 120 and 480.
    shapes.push_back(MultiPoly(red, {SmallCross(195, 120, 60, 30), SmallCross(705, 120, 60, 30),
                                     SmallCross(195, 480, 60, 30), SmallCross(705, 480, 60, 30)}));
    return shapes;
}

std::vector<TShape> Turkiye()
{
    const QRgb red = 0xFFE30A17;
    // The crescent is what the red circle leaves of the white one. The red reaches x 498, past the
    // white's 490, so the crescent is open on the right. The star's tip at 470 lies inside that
    // red circle, so the star has to be painted last.
    return {Box(red, 0, 0, FlagWidth, FlagHeight), Oval(White, 340, 300, 150), Oval(red, 378, 300, 120),
            Poly(White, Star(545, 300, 75, 30))};
}

} // namespace

// The order of this list becomes the order of the flag entries in the archive. An ID has to be
// unique, since it selects the cell in the strip, and a second flag with the same ID would take
// the place of the first there.
std::vector<TFlag> FlagDesigns()
{
    std::vector<TFlag> flags;
    flags.push_back(Flag("AUT", 13, Horizontal({0xFFC8102E, White, 0xFFC8102E})));
    flags.push_back(Flag("BEL", 19, Vertical({Black, 0xFFFDDA24, 0xFFEF3340})));
    flags.push_back(Flag("BUL", 31, Horizontal({White, 0xFF00966E, 0xFFD62612})));
    // The triangle comes last because it overlaps both halves; its point reaches the middle of the
    // flag.
    flags.push_back(Flag("CZE", 51,
                         {Box(White, 0, 0, FlagWidth, 300), Box(0xFFD7141A, 0, 300, FlagWidth, 300),
                          Poly(0xFF11457E, {{0, 0}, {450, 300}, {0, 600}})}));
    flags.push_back(Flag("DEN", 52, Nordic(0xFFC8102E, White, 80)));
    // A lambda called on the spot, because AddCross appends to an existing list and returns
    // nothing that could be passed on.
    flags.push_back(Flag("ENG", 57, [] {
        std::vector<TShape> s{Box(White, 0, 0, FlagWidth, FlagHeight)};
        AddCross(s, 0xFFCE1124, 450, 300, 120);
        return s;
    }()));
    flags.push_back(
        Flag("ESP", 59, {Box(0xFFAA151B, 0, 0, FlagWidth, FlagHeight), Box(0xFFF1BF00, 0, 150, FlagWidth, 300)}));
    flags.push_back(Flag("EST", 60, Horizontal({0xFF0072CE, Black, White})));
    flags.push_back(Flag("FIN", 63, Nordic(White, 0xFF002F6C, 120)));
    flags.push_back(Flag("FRA", 64, Vertical({0xFF002395, White, 0xFFED2939})));
    flags.push_back(Flag("GBR", 67, GreatBritain()));
    flags.push_back(Flag("GEO", 69, Georgia()));
    flags.push_back(Flag("GER", 71, Horizontal({Black, 0xFFDD0000, 0xFFFFCE00})));
    flags.push_back(Flag("GRE", 73, Greece()));
    flags.push_back(Flag("HUN", 82, Horizontal({0xFFCD2A3E, White, 0xFF436F4D})));
    flags.push_back(Flag("IRL", 86, Vertical({0xFF169B62, White, 0xFFFF883E})));
    flags.push_back(Flag("ISL", 88, Nordic(0xFF02529C, White, 130, 0xFFDC1E35, 60)));
    flags.push_back(Flag("ITA", 91, Vertical({0xFF009246, White, 0xFFCE2B37})));
    flags.push_back(Flag("JPN", 95, {Box(White, 0, 0, FlagWidth, FlagHeight), Oval(0xFFBC002D, 450, 300, 180)}));
    // Stripes are equal in height, so the doubled colours make the outer bands 240 high and the
    // white one 120.
    flags.push_back(Flag("LAT", 104, Horizontal({0xFF9E3039, 0xFF9E3039, White, 0xFF9E3039, 0xFF9E3039})));
    flags.push_back(Flag("LTU", 111, Horizontal({0xFFFDB913, 0xFF006A44, 0xFFC1272D})));
    flags.push_back(Flag("LUX", 112, Horizontal({0xFFED2939, White, 0xFF00A1DE})));
    flags.push_back(Flag("NED", 131, Horizontal({0xFFAE1C28, White, 0xFF21468B})));
    flags.push_back(Flag("NOR", 135, Nordic(0xFFBA0C2F, White, 160, 0xFF00205B, 80)));
    flags.push_back(Flag("POL", 145, Horizontal({White, 0xFFDC143C})));
    flags.push_back(Flag("ROU", 150, Vertical({0xFF002B7F, 0xFFFCD116, 0xFFCE1126})));
    flags.push_back(Flag("RUS", 152, Horizontal({White, 0xFF0039A6, 0xFFD52B1E})));
    flags.push_back(Flag("SCO", 155, [] {
        std::vector<TShape> s{Box(0xFF005EB8, 0, 0, FlagWidth, FlagHeight)};
        AddSaltire(s, White, 110);
        return s;
    }()));
    flags.push_back(Flag(
        "SUI", 168,
        {Box(0xFFDA291C, 0, 0, FlagWidth, FlagHeight), Box(White, 390, 90, 120, 420), Box(White, 240, 240, 420, 120)}));
    flags.push_back(Flag("SWE", 171, Nordic(0xFF006AA7, 0xFFFECC00, 100)));
    flags.push_back(Flag("TUR", 183, Turkiye()));
    flags.push_back(Flag("UKR", 186, Horizontal({0xFF0057B7, 0xFFFFD700})));
    return flags;
}

// Counts above 3 are cut to three cards; 0 or less gives an empty picture.
std::vector<TShape> CardDesign(int AShido)
{
    // These have to add up to the card frame in the header: 30 + 3 * 260 + 2 * 60 + 30 is 960
    // across, and 30 + 400 + 30 is 460 down.
    constexpr int margin = 30, width = 260, height = 400, gap = 60;
    std::vector<TShape> shapes;
    for (int i = 0; i < AShido && i < 3; ++i) {
        TShape card;
        card.Kind = TShape::RoundBox;
        // Colour goes by place, not by count: for 3 the cards are yellow, yellow, red, at x 30,
        // 350 and 670.
        card.Color = i == 2 ? 0xFFD81E1E : 0xFFFFD400;
        card.Rect = QRect(margin + i * (width + gap), margin, width, height);
        shapes.push_back(card);
    }
    return shapes;
}
