#pragma once
// How every report fits a text into its box: the font is lowered a point
// at a time while the text is wider than the box, down to a floor; a text
// still too wide at the floor is cut to the characters that the box can
// show, ending in "…". Only as much of a text as its box can hold is ever measured or
// laid out, so that a name of thousands of characters costs no more than
// one that fills the box.

#include <QFont>
#include <QString>

class QFontMetricsF;
class QPaintDevice;
class QPainter;
class QRect;

struct TFittedText {
    QFont Font;
    // The text as it fits: the whole text, or, cut, its start ending in
    // "…" (TextElidedToWidth).
    QString Text;
    bool Cut = false;
};

// AText fitted to AWidth device pixels of ADevice, starting from AFont and
// going down to AFloorPointSize (a floor at or above the font's own size
// keeps the size and only cuts).
TFittedText FitTextToWidth(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth,
                           double AFloorPointSize);

// The longest start of AText no wider than AWidth device pixels in AFont
// that ends after a whole character (a letter with its marks, a pair of
// surrogates, a flag: never inside one).
QString TextCutToWidth(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth);

// AText when it fits AWidth device pixels in AFont; else the longest
// start of it (ending after a whole character, blanks at its end left
// off) that fits with an ellipsis, "…", and half a blank after it; only
// the ellipsis (or nothing) in a box too narrow for a character more.
QString TextElidedToWidth(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth);

// A start of AText that is wider than AWidth pixels in AMetrics when the
// whole text is, else the whole text: what is measured or laid out of a
// text for a box that shows it cut or elided at its end (what the box
// can show ends inside that start). It ends after a whole character (a
// letter with its marks, never between them), and is measured only a
// little beyond the width, however long the text.
QString TextStartPastWidth(const QFontMetricsF &AMetrics, const QString &AText, int AWidth);

// AText's width in AFont on ADevice when it is at most ALimit device
// pixels; otherwise some width above ALimit (of a start of the text), so
// that a long text is measured only as far as the limit.
double TextWidthUpTo(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, double ALimit);

// Draws AText fitted to ARect's width with the Qt::AlignmentFlag and
// Qt::TextFlag flags AFlags; the canvas keeps its font. The drawn
// rectangle's height, 0 for an empty text.
int DrawFittedText(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags, double AFloorPointSize);
