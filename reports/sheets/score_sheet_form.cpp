/*
 * Draws one match's score sheet on the report printer's canvas and holds the text and picture
 * helpers of the sheets. Print shrinks the painter's coordinates when the paper is smaller than
 * the design, and PrintLayout then picks the layout from the sport's rules. The texts and the
 * scale are read from the component's fields, so these must be filled before Print runs. FPenPos
 * is the one piece of drawing state kept between calls: MoveTo sets it and LineToWithWidth draws
 * from it and moves it on.
 */
#include "reports/sheets/score_sheet_form.h"

#include "common/program_folder.h"
#include "model/tournament/sport_rules.h"
#include "platform/resolution_picture.h"
#include "reports/core/report_picture.h"
#include "reports/core/report_printer.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"
#include "reports/sheets/score_sheet_canvas.h"

#include <QColor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cmath>

int TSheetCanvas::TextHeight() const
{
    return QFontMetrics(Canvas.font(), Canvas.device()).height();
}

void TSheetCanvas::Text(double AX1, double AY1, double AX2, double AY2, int AFlags, const QString &AText) const
{
    ::DrawFittedText(Canvas, AText, Rect(AX1, AY1, AX2, AY2), AFlags, TextFloor());
}

void TSheetCanvas::Lines(double AX1, double AY1, double AX2, double AY2, int AFlags, const QString &AText) const
{
    if (AText.isEmpty())
        return;
    const QRect box = Rect(AX1, AY1, AX2, AY2);
    // One size for every line: the smallest that one of them needs.
    const QFont oldFont = Canvas.font();
    QStringList lines = AText.split(QLatin1Char('\n'));
    QFont font = oldFont;
    // Every line is measured from the original font, so the order of the lines does not matter:
    // lines that need 8, 6.5 and 7 points are all set in 6.5.
    for (const QString &line : lines) {
        const TFittedText fitted = FitTextToWidth(oldFont, Canvas.device(), line, box.width(), TextFloor());
        if (fitted.Font.pointSizeF() < font.pointSizeF())
            font = fitted.Font;
    }
    // At the floor size a line can still be too wide, and the drawing below does not clip, so it
    // is cut to the box here.
    for (QString &line : lines)
        line = TextElidedToWidth(font, Canvas.device(), line, box.width());
    Canvas.setFont(font);
    DrawTextInBox(Canvas, box, AFlags | Qt::TextDontClip, lines.join(QLatin1Char('\n')));
    Canvas.setFont(oldFont);
}

QString SheetSideNames(const QString &AFirst, const QString &ASecond)
{
    // The line break is what TSheetCanvas::Lines splits on. Without a second name there is none,
    // so a single player does not get an empty second line.
    if (ASecond.isEmpty())
        return AFirst;
    return AFirst + QLatin1Char('\n') + ASecond;
}

bool SheetPictureFileUsable(const QString &AFileName)
{
    // A name that starts with two backslashes or two slashes, or that holds "://", is refused
    // before the file system is asked about it.
    const QString name = AFileName.trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1String("\\\\")) || name.startsWith(QLatin1String("//")) ||
        name.contains(QLatin1String("://")))
        return false;
    const QFileInfo info(name);
    return info.exists() && info.isFile();
}

bool LoadSheetPicture(const QString &AFileName, TReportPicture &APicture)
{
    // Cleared before the name is checked, so a refused name does not leave an earlier picture in
    // place.
    APicture.Clear();
    if (!SheetPictureFileUsable(AFileName))
        return false;
    return APicture.LoadFromFile(AFileName.trimmed()) && APicture.Width() > 0 && APicture.Height() > 0;
}

void DrawSheetLogo(const TSheetCanvas &ASheet, const QString &ALogo)
{
    // The tournament's logo, named by the host.
    TReportPicture picture;
    if (!picture.LoadFromHostName(ALogo) || picture.Width() < 1 || picture.Height() < 1)
        return;
    const QRect box = ASheet.Rect(0, 0, 30, 27);
    DrawPictureFitted(ASheet.Canvas, picture, box.left(), box.top(), box.width(), box.height());
}

TQRTelFormulier::TQRTelFormulier()
{
    Font = ReportFace(TReportFace::DejaVuSans);
    Font.setPointSize(8);
}

bool TQRTelFormulier::HasLayout(int ASport)
{
    return SportRules(ASport).ScoreSheet != TScoreSheetLayout::None;
}

void TQRTelFormulier::Print(TReport &AReport, double OfsX, double OfsY)
{
    // On paper smaller than the sheet's design the sheet is drawn at its
    // design size scaled down to the band, its texts set no smaller than
    // the floor as printed.
    QPainter *canvas = AReport.Printer().Canvas();
    // The small tolerance keeps a scale that differs from 1 by rounding alone at full size. A
    // scale of 0 or less also draws unscaled.
    const bool scaled = canvas && Scale > 0 && Scale < 1 - 1e-9;
    if (scaled) {
        // Moving to the sheet's corner, scaling and moving back keeps that corner in place: with
        // the origin at 100 and a scale of 0.7, a point at 300 lands at 100 + 0.7 x 200 = 240.
        const QPointF origin(AReport.Printer().XPos(OfsX + Left), AReport.Printer().YPos(OfsY + Top));
        canvas->save();
        canvas->translate(origin);
        canvas->scale(Scale, Scale);
        canvas->translate(-origin);
    }
    PrintLayout(AReport, OfsX, OfsY);
    if (scaled)
        canvas->restore();
}

double TQRTelFormulier::FontFloor() const
{
    // Divided by the scale because the painter multiplies by it again: at 0.5 a layout must stay
    // at twice the minimum. The condition has to stay the same as the one in Print.
    return Scale > 0 && Scale < 1 - 1e-9 ? ShrinkToFitMinPointSize / Scale : 0;
}

void TQRTelFormulier::PrintLayout(TReport &AReport, double OfsX, double OfsY)
{
    // HasLayout tests the same field, so a new layout value also needs a case here, or its sheets
    // come out blank.
    switch (SportRules(Sport).ScoreSheet) {
    case TScoreSheetLayout::Tennis:
        PrintTennis(AReport, OfsX, OfsY);
        break;
    case TScoreSheetLayout::Squash:
        PrintSquash(AReport, OfsX, OfsY);
        break;
    case TScoreSheetLayout::Badminton:
        PrintBadminton(AReport, OfsX, OfsY);
        break;
    case TScoreSheetLayout::TableTennis:
        PrintTableTennis(AReport, OfsX, OfsY);
        break;
    case TScoreSheetLayout::Volleyball:
        PrintSport4(AReport, OfsX, OfsY);
        break;
    case TScoreSheetLayout::None:
        // No layout: the band stays empty.
        break;
    }
}

void TQRTelFormulier::Paint(QPainter &APainter, const QRect &ARect) const
{
    APainter.save();
    // The rectangle is drawn after the diagonals, so a filled one would cover them.
    APainter.setBrush(Qt::NoBrush);
    APainter.drawLine(ARect.topLeft(), ARect.bottomRight());
    APainter.drawLine(ARect.topRight(), ARect.bottomLeft());
    APainter.drawRect(ARect);
    DrawTextInBox(APainter, ARect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("QRTelFormulier"));
    APainter.restore();
}

int TQRTelFormulier::PrinterPenWidth(const TReportPrinter &APrinter, int AWidth)
{
    // The preview's pages are recorded at the printer's resolution too, so
    // both runs take the same width: the preview and its PDF show the
    // lines the paper gets.
    const int perPoint = static_cast<int>(std::lround(APrinter.Resolution() / 72.0));
    return std::max(1, perPoint * AWidth);
}

void TQRTelFormulier::LineToWithWidth(TReportPrinter &APrinter, QPainter &ACanvas, int AX, int AY, int AWidth)
{
    // The copied pen keeps its colour and style; the width alone changes and goes back to 1 for
    // the thin lines that follow.
    QPen pen = ACanvas.pen();
    pen.setWidth(PrinterPenWidth(APrinter, AWidth));
    ACanvas.setPen(pen);
    ACanvas.drawLine(FPenPos, QPoint(AX, AY));
    FPenPos = QPoint(AX, AY);
    pen.setWidth(1);
    ACanvas.setPen(pen);
}

void TQRTelFormulier::DrawDottedLeader(QPainter &ACanvas, const QString &AText, int AXStart, int AXEnd, int AY)
{
    const QFontMetrics metrics(ACanvas.font(), ACanvas.device());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    const int height = metrics.height();
    int x = AXStart;
    QString shown = AText;
    if (!AText.isEmpty()) {
        ACanvas.drawText(QRect(x, AY, metrics.horizontalAdvance(AText), height), flags, AText);
        x += metrics.horizontalAdvance(AText);
    }
    // The dots end at AXEnd, not a dot beyond it.
    const int dot = std::max(1, metrics.horizontalAdvance(QLatin1Char('.')));
    // With the caption ending at 100, dots 4 wide and AXEnd at 110, dots go at 100 and 104; a
    // third would end at 112. A caption that already reaches AXEnd gets none.
    while (x + dot <= AXEnd) {
        ACanvas.drawText(QRect(x, AY, dot, height), flags, QStringLiteral("."));
        shown += QLatin1Char('.');
        x += dot;
    }
    // The caption and its dots are one text in the leader's box.
    NoteTextBox(ACanvas, QRect(AXStart, AY, std::max(AXEnd, x) - AXStart, height), shown);
}

void TQRTelFormulier::DrawFittedText(QPainter &ACanvas, const QString &AText, const QRect &ARect)
{
    // The same rule as the report helper: a point at a time down to its
    // floor of 4 points.
    DrawTextShrinkToFit(ACanvas, AText, ARect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine);
}

bool TQRTelFormulier::ShadingColor(int AShading, QColor &AColor)
{
    switch (AShading) {
    case 0:
        AColor = QColor(0xFF, 0xFF, 0xFF);
        return true;
    case 1:
        AColor = QColor(0xE0, 0xE0, 0xE0);
        return true;
    case 2:
        AColor = QColor(0xC0, 0xC0, 0xC0);
        return true;
    case 3:
        AColor = QColor(0x80, 0x80, 0x80);
        return true;
    // AColor keeps its old value here, so the result has to be checked before the colour is used.
    default:
        return false;
    }
}

bool TQRTelFormulier::CanDraw(const TReport &AReport, const TReportComponent &AComponent)
{
    return AComponent.Enabled && AReport.FinalPass() && AReport.Printer().Canvas();
}

void TQRTelFormulier::BeginLayout(QPainter &ACanvas) const
{
    ACanvas.setFont(Font);
    ACanvas.setPen(QPen(Qt::black, 1));
    ACanvas.setBrush(Qt::NoBrush);
}
