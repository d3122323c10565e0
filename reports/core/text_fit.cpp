#include "reports/core/text_fit.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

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

// A start of AText that already overflows AWidth at AFont (what the box
// can show ends inside it), or the whole text when it does not overflow.
// The start grows from an estimate by doubling, so a text is measured
// only a few times its box's worth.
QString BoundedText(const QFont &AFont, const QPaintDevice *ADevice, const QString &AText, int AWidth)
{
    const QFontMetricsF metrics(AFont, const_cast<QPaintDevice *>(ADevice));
    const double narrow = std::max(1.0, metrics.averageCharWidth() / 4);
    qsizetype length = static_cast<qsizetype>(std::ceil(std::max(0, AWidth) / narrow)) + 8;
    while (length < AText.size()) {
        if (AText.at(length - 1).isHighSurrogate())
            ++length;
        const QString start = AText.left(length);
        if (metrics.horizontalAdvance(start) > AWidth)
            return start;
        length *= 2;
    }
    return AText;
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
    // The longest fitting start: at least lo characters fit, hi do not.
    qsizetype lo = 0;
    qsizetype hi = text.size();
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (Advance(AFont, ADevice, text.left(mid)) <= AWidth)
            lo = mid;
        else
            hi = mid;
    }
    if (lo > 0 && text.at(lo - 1).isHighSurrogate())
        --lo;
    return text.left(lo);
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
        ACanvas.drawText(ARect, AFlags | Qt::TextSingleLine | Qt::TextDontClip, AText.left(first), &drawn);
        ACanvas.restore();
    } else {
        ACanvas.drawText(ARect, AFlags | Qt::TextSingleLine | Qt::TextDontClip, fitted.Text, &drawn);
    }
    ACanvas.setFont(oldFont);
    return drawn.height();
}
