#pragma once
// The score sheets' drawing in millimetres from a sheet's origin: every
// layout converts its constants with the report printer (XSize, YSize of
// tenths of a millimetre) from an origin it computed once with XPos and
// YPos. Shared by the layouts of reports/sheets/ only.

#include "reports/core/report_printer.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>

class TReportPicture;

class TSheetCanvas {
public:
    TSheetCanvas(TReportPrinter &APrinter, QPainter &ACanvas, int AX0, int AY0, double AFontFloor = 0)
        : Printer(APrinter), Canvas(ACanvas), X0(AX0), Y0(AY0), FontFloor(AFontFloor)
    {
    }

    TReportPrinter &Printer;
    QPainter &Canvas;
    int X0;
    int Y0;
    // The smallest point size a text of the sheet is set or fitted at (a
    // sheet drawn scaled down to smaller paper sets its texts larger, so
    // that none prints below the reports' floor): at least 4 points.
    double FontFloor;
    double TextFloor() const { return std::max<double>(ShrinkToFitMinPointSize, FontFloor); }

    // Millimetres from the origin to device pixels.
    int X(double AMM) const { return X0 + Printer.XSize(AMM * 10); }
    int Y(double AMM) const { return Y0 + Printer.YSize(AMM * 10); }
    // The rectangle (AX1, AY1)-(AX2, AY2) in millimetres, right and bottom
    // exclusive.
    QRect Rect(double AX1, double AY1, double AX2, double AY2) const
    {
        return QRect(X(AX1), Y(AY1), X(AX2) - X(AX1), Y(AY2) - Y(AY1));
    }

    void SetFont(int APointSize, bool ABold) const
    {
        QFont font = Canvas.font();
        font.setPointSizeF(std::max<double>(APointSize, FontFloor));
        font.setBold(ABold);
        Canvas.setFont(font);
    }
    // A solid pen of AWidth tenths of a millimetre.
    void SetPen(int AWidth) const { SetPrinterPen(&Printer, Canvas, 0, AWidth); }
    void Line(double AX1, double AY1, double AX2, double AY2) const { Canvas.drawLine(X(AX1), Y(AY1), X(AX2), Y(AY2)); }
    void Frame(double AX1, double AY1, double AX2, double AY2) const
    {
        const QBrush brush = Canvas.brush();
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawRect(Rect(AX1, AY1, AX2, AY2));
        Canvas.setBrush(brush);
    }
    void Fill(double AX1, double AY1, double AX2, double AY2, const QColor &AColor) const
    {
        Canvas.fillRect(Rect(AX1, AY1, AX2, AY2), AColor);
    }
    // A text on one line in the rectangle by the Qt alignment flags,
    // fitted to the rectangle's width (shrunk to 4 points, then cut); an
    // empty text draws nothing.
    void Text(double AX1, double AY1, double AX2, double AY2, int AFlags, const QString &AText) const;
    // A text of several lines (line breaks kept) from the rectangle's top,
    // fitted alike: all lines at the size the widest needs, then cut.
    void Lines(double AX1, double AY1, double AX2, double AY2, int AFlags, const QString &AText) const;
    void Shrink(double AX1, double AY1, double AX2, double AY2, int AFlags, const QString &AText) const
    {
        DrawFittedText(Canvas, AText, Rect(AX1, AY1, AX2, AY2), AFlags | Qt::TextSingleLine, TextFloor());
    }
    int TextHeight() const;
};

class TQRTelFormulier;

// A box of a sheet's match facts: the frame (0.4 mm), the caption (6 pt
// at the top left) and, unless Value is null, the field (8 pt bold,
// vertically centred, left-aligned or centred) in its own rectangle.
struct TSheetFact {
    double X1, Y1, X2, Y2;
    const char *Caption;
    QString TQRTelFormulier::*Value;
    double VX1, VY1, VX2, VY2;
    bool Centred;
};
void DrawSheetFacts(const TSheetCanvas &ASheet, const TQRTelFormulier &AForm, const TSheetFact *AFacts, int ACount);
// The squash and sport 4 sheets' sides box (names and origins of A and
// B), games box and team-match box.
void DrawSheetSidesBoxes(const TSheetCanvas &ASheet, const TQRTelFormulier &AForm);

// The most sets a sheet draws columns or rows for.
constexpr int SheetMaxSets = 9;

// The names of a side: the first player's, a line break and the second's
// when there is a second.
QString SheetSideNames(const QString &AFirst, const QString &ASecond);
// A picture file the sheets may read: a local file that exists, never a
// network share or a URL.
bool SheetPictureFileUsable(const QString &AFileName);
// Loads a picture the sheet draws; false (and nothing to draw) when the
// file is missing, not local or not a picture.
bool LoadSheetPicture(const QString &AFileName, TReportPicture &APicture);
// The tournament's logo fitted into (0, 0)-(30, 27) mm, when the setting
// names a picture that loads.
void DrawSheetLogo(const TSheetCanvas &ASheet, const QString &ALogo);
