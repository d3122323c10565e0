/*
 * Converts lengths between screen pixels, printer pixels and millimetres, and sets up pens, texts
 * and images on a painter. The functions share no state of their own; the painter passed in
 * carries the pen from call to call. SetPrinterPen takes its colour from the pen already there, so
 * a caller sets the colour first. Text fitting is left to DrawFittedText, and FittedPictureBox
 * only computes a rectangle.
 */
#include "reports/core/report_tools.h"

#include "reports/core/report_printer.h"
#include "reports/core/text_fit.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QScreen>

#include <cmath>

int ScreenPixelsPerInch()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    return 96;
}

int ScaleToScreenDPI(int AValue)
{
    return ScaleToScreenDPI(AValue, ScreenPixelsPerInch());
}

// At 120 pixels per inch, 2 gives 2.5 and becomes 2, while 6 gives 7.5 and becomes 8.
int ScaleToScreenDPI(int AValue, int APixelsPerInch)
{
    // std::nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(AValue * (static_cast<double>(APixelsPerInch) / 96.0)));
}

long double PixelsToMM(int APixels)
{
    return static_cast<long double>(APixels) / 96.0L * 25.4L;
}

void DrawTextShrinkToFit(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags)
{
    DrawFittedText(ACanvas, AText, ARect, AFlags, ShrinkToFitMinPointSize);
}

void SetPrinterPen(const TReportPrinter *APrinter, QPainter &ACanvas, int AStyle, int AWidth)
{
    if (AStyle != 0 && AStyle != 1)
        return;
    QPen pen(ACanvas.pen().color());
    pen.setBrush(QBrush(ACanvas.pen().color(), Qt::SolidPattern));
    int width = AWidth;
    if (AWidth < 0)
        width = -AWidth;
    else if (APrinter)
        width = APrinter->XSize(AWidth);
    pen.setWidth(width);
    if (AStyle == 0) {
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        // Qt counts dashes in pen widths; the dash and the gap are 0.2 mm
        // (2 device pixels without a printer) whatever the width.
        const double dash = APrinter ? APrinter->XSize(2) : 2;
        // A pen of width 0 would otherwise divide by zero below.
        const double unit = width > 0 ? width : 1;
        // A 10 pixel dash with a 4 pixel pen is stored as 2.5 widths.
        pen.setDashPattern({dash / unit, dash / unit});
        // Square caps would lengthen each dash by half the pen's width at both ends and eat into
        // the gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    ACanvas.setPen(pen);
}

void StretchBitmapDIB(QPainter &ACanvas, const QRect &ADest, const QImage &ABitmap, const QRect &ASourceRect)
{
    if (ABitmap.isNull())
        return;
    ACanvas.drawImage(ADest, ABitmap, ASourceRect);
}

QRect FittedPictureBox(int APictureWidth, int APictureHeight, int ALeft, int ATop, int AWidth, int AHeight)
{
    // Also keeps the ratio below from dividing by zero.
    if (APictureWidth <= 0 || APictureHeight <= 0)
        return QRect();
    const double ratio = static_cast<double>(APictureWidth) / APictureHeight;
    int w = 0;
    int h = 0;
    if (APictureWidth > APictureHeight) {
        w = AWidth;
        h = static_cast<int>(AWidth / ratio);
        // A 400 by 300 picture in a 200 by 100 box first gets height 150, so it falls back to 133
        // by 100.
        if (h > AHeight) {
            h = AHeight;
            w = static_cast<int>(AHeight * ratio);
        }
    } else {
        h = AHeight;
        w = static_cast<int>(AHeight * ratio);
        if (w > AWidth) {
            w = AWidth;
            h = static_cast<int>(AWidth / ratio);
        }
    }
    return QRect(ALeft + (AWidth - w) / 2, ATop + (AHeight - h) / 2, w, h);
}
