#pragma once
// The small drawing routines every printed report component uses on the
// report printer's canvas: screen pixels to the screen's resolution and to
// millimetres, a text shrunk to fit its box, pens that follow the
// printer's resolution, and bitmaps and pictures drawn fitted into a box.

#include "platform/program_faces.h"

#include <QString>

class QFont;
class QImage;
class QPainter;
class QRect;
class TReportPrinter;

// The reports' faces: platform/program_faces.h.

// The screen's logical pixels per inch (96 without a screen).
int ScreenPixelsPerInch();
// AValue (a length meant for 96 pixels per inch) at the screen's
// resolution, rounded half to even: 100 is 125 at 120 pixels per inch.
int ScaleToScreenDPI(int AValue);
int ScaleToScreenDPI(int AValue, int APixelsPerInch);
// APixels at 96 pixels per inch in millimetres: 96 is 25.4.
long double PixelsToMM(int APixels);

// The smallest point size DrawTextShrinkToFit goes down to; a text still
// too wide there is cut to what the box shows (reports/core/text_fit.h).
constexpr int ShrinkToFitMinPointSize = 4;
// Draws AText into ARect with the Qt::AlignmentFlag/TextFlag flags
// AFlags, the font lowered a point at a time until the text fits the
// width (not below ShrinkToFitMinPointSize); the canvas keeps its font.
void DrawTextShrinkToFit(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags);

// A geometric pen in the canvas pen's colour: style 0 solid (square caps,
// mitre joins), 1 dotted (dash and gap of 0.2 mm, flat caps, round
// joins); any other style leaves the pen. The width is in report units
// with a printer, in device pixels without one; a negative width is that
// many device pixels always.
void SetPrinterPen(const TReportPrinter *APrinter, QPainter &ACanvas, int AStyle, int AWidth);

// Copies ASource's pixels in ASourceRect stretched into ADest.
void StretchBitmapDIB(QPainter &ACanvas, const QRect &ADest, const QImage &ABitmap, const QRect &ASourceRect);

// The box DrawPictureFitted (report_picture.h) draws into, for a picture of APictureWidth by
// APictureHeight: empty when the picture has no size.
QRect FittedPictureBox(int APictureWidth, int APictureHeight, int ALeft, int ATop, int AWidth, int AHeight);
