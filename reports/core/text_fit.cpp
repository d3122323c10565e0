#include "reports/core/text_fit.h"

#include "platform/resolution_picture.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

double PointSizeOf(const QFont &AFont, const QPaintDevice *ADevice)
{
    if (AFont.pointSizeF() > 0)
        return AFont.pointSizeF();
    // Pixel-sized fonts shrink by the point they stand for.
    const int dpi = ADevice ? ADevice->logicalDpiY() : 96;
    return AFont.pixelSize() * 72.0 / std::max(1, dpi);
}

double Advance(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText)
{
    return QFontMetricsF(AFont, const_cast<QPaintDevice *>(ADevice)).horizontalAdvance(AText);
}

// The advance of the character at AIndex (a pair of surrogates counts as
// one), and the index after it.
double CharAdvance(const QFontMetricsF &AMetrics, const QString &AText, qsizetype &AIndex)
{
    if (AText.at(AIndex).isHighSurrogate() && AIndex + 1 < AText.size()) {
        AIndex += 2;
        return AMetrics.horizontalAdvance(AText.mid(AIndex - 2, 2));
    }
    return AMetrics.horizontalAdvance(AText.at(AIndex++));
}

// How far past a place a character as the reader sees it (a letter with
// its marks, a syllable of a script that writes its vowels on the
// consonant, a pair of surrogates, a flag) is looked for.
constexpr qsizetype CharacterReach = 64;

// AIndex, or the end of the character AIndex lies inside: where a start
// of AText may end. Only the characters near AIndex are read.
qsizetype CharacterEnd(const QString &AText, qsizetype AIndex)
{
    if (AIndex <= 0 || AIndex >= AText.size())
        return std::clamp<qsizetype>(AIndex, 0, AText.size());
    const qsizetype window = std::min(AText.size(), AIndex + CharacterReach);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, AText.constData(), window);
    characters.setPosition(AIndex);
    if (characters.isAtBoundary())
        return AIndex;
    const qsizetype next = characters.toNextBoundary();
    return next < 0 ? window : next;
}

} // namespace

QString TextStartPastWidth(const QFontMetricsF &AMetrics, const QString &AText, int AWidth)
{
    // The characters' own advances find the start, with room for what
    // shaping takes off; a start that still fits when measured as a whole
    // grows by doubling. So a text is measured only a little beyond its box.
    // A start ends after a whole character, never inside one.
    const double enough = std::max(0, AWidth) * 1.25 + 4 * AMetrics.averageCharWidth();
    double sum = 0;
    qsizetype length = 0;
    while (length < AText.size() && sum <= enough)
        sum += CharAdvance(AMetrics, AText, length);
    length = CharacterEnd(AText, length);
    while (length < AText.size()) {
        const QString start = AText.left(length);
        if (AMetrics.horizontalAdvance(start) > AWidth)
            return start;
        length = CharacterEnd(AText, std::min(AText.size(), length * 2));
    }
    return AText;
}

namespace {

QString BoundedText(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth)
{
    return TextStartPastWidth(QFontMetricsF(AFont, const_cast<QPaintDevice *>(ADevice)), AText, AWidth);
}

} // namespace

double TextWidthUpTo(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, double ALimit)
{
    const int limit = static_cast<int>(std::min(ALimit, 1e9));
    return Advance(AFont, ADevice, BoundedText(AFont, ADevice, AText, std::max(0, limit)));
}

QString TextCutToWidth(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth)
{
    const QString text = BoundedText(AFont, ADevice, AText, AWidth);
    if (Advance(AFont, ADevice, text) <= AWidth)
        return text;
    // A first guess from the characters' own advances, then the text as
    // shaped decides: at least lo characters fit, hi do not.
    const QFontMetricsF metrics(AFont, const_cast<QPaintDevice *>(ADevice));
    qsizetype guess = 0;
    double sum = 0;
    for (qsizetype i = 0; i < text.size();) {
        sum += CharAdvance(metrics, text, i);
        if (sum > AWidth)
            break;
        guess = i;
    }
    qsizetype lo = 0;
    qsizetype hi = text.size();
    if (guess > 0 && Advance(AFont, ADevice, text.left(guess)) <= AWidth) {
        lo = guess;
        if (guess + 1 < hi && Advance(AFont, ADevice, text.left(guess + 1)) > AWidth)
            hi = guess + 1;
    } else if (guess > 0) {
        hi = guess;
        if (guess > 1 && Advance(AFont, ADevice, text.left(guess - 1)) <= AWidth)
            lo = guess - 1;
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (Advance(AFont, ADevice, text.left(mid)) <= AWidth)
            lo = mid;
        else
            hi = mid;
    }
    // Never inside a character as the reader sees it: a letter and its
    // marks, a pair of surrogates, a flag, faces joined into one.
    if (lo > 0 && lo < text.size()) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        characters.setPosition(lo);
        if (!characters.isAtBoundary())
            lo = std::max<qsizetype>(0, characters.toPreviousBoundary());
    }
    return text.left(lo);
}

QString TextElidedToWidth(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth)
{
    const QString text = BoundedText(AFont, ADevice, AText, AWidth);
    if (text.size() == AText.size() && Advance(AFont, ADevice, text) <= AWidth)
        return AText;
    const QString ellipsis(QChar(0x2026));
    // With half a blank's air after it, so that a cut text never runs
    // into the next box's text.
    const double room = AWidth - Advance(AFont, ADevice, ellipsis) - Advance(AFont, ADevice, QStringLiteral(" ")) / 2;
    if (room < 0)
        return QString();
    QString start = TextCutToWidth(AFont, ADevice, text, static_cast<int>(std::floor(room)));
    while (!start.isEmpty() && start.back().isSpace())
        start.chop(1);
    return start + ellipsis;
}

TFittedText FitTextToWidth(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth,
                           double AFloorPointSize)
{
    TFittedText fitted;
    fitted.Font = AFont;
    if (AText.isEmpty())
        return fitted;
    double size = PointSizeOf(AFont, ADevice);
    const double floor = std::min(size, AFloorPointSize);
    QFont floorFont = AFont;
    if (floor != size)
        floorFont.setPointSizeF(floor);
    const QString text = BoundedText(floorFont, ADevice, AText, AWidth);
    if (text.size() < AText.size()) {
        // Wider than the box even at the floor: the floor, and the start.
        fitted.Font = floorFont;
    } else {
        while (Advance(fitted.Font, ADevice, text) > AWidth && size - 1 >= floor) {
            size -= 1;
            fitted.Font.setPointSizeF(size);
        }
    }
    fitted.Text = TextCutToWidth(fitted.Font, ADevice, text, AWidth);
    fitted.Cut = fitted.Text.size() < AText.size();
    if (fitted.Cut)
        fitted.Text = TextElidedToWidth(fitted.Font, ADevice, text, AWidth);
    return fitted;
}

int DrawFittedText(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags, double AFloorPointSize)
{
    if (AText.isEmpty())
        return 0;
    const QFont oldFont = ACanvas.font();
    const TFittedText fitted =
        FitTextToWidth(oldFont, ACanvas.device(), AText, ARect.right() + 1 - ARect.left(), AFloorPointSize);
    ACanvas.setFont(fitted.Font);
    QRect drawn;
    if (fitted.Text.isEmpty()) {
        // A box narrower than one character shows what it holds of the first.
        const qsizetype first = AText.size() > 1 && AText.at(0).isHighSurrogate() ? 2 : 1;
        ACanvas.save();
        ACanvas.setClipRect(ARect, Qt::IntersectClip);
        DrawTextInBox(ACanvas, ARect, AFlags | Qt::TextSingleLine | Qt::TextDontClip, AText.left(first), &drawn);
        ACanvas.restore();
    } else {
        DrawTextInBox(ACanvas, ARect, AFlags | Qt::TextSingleLine | Qt::TextDontClip, fitted.Text, &drawn);
    }
    ACanvas.setFont(oldFont);
    return drawn.height();
}
