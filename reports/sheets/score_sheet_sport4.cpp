// The sheet of sport 4, played in sets of points: one portrait page a
// match with the heading, the match's facts, five set columns of 30
// numbered point rows a side for the referee to strike, and the
// signatures.

#include "reports/sheets/score_sheet_form.h"

#include "reports/sheets/score_sheet_canvas.h"

#include <QPainter>

#include <cmath>

namespace {

// Draws the one-page sheet of a sport 4 match in millimetres, 185 wide, which a sheet canvas turns
// into printer positions. The logo, the fact boxes and the sides' box come from helpers the squash
// sheet uses too, the facts by way of the table below; the set columns and the signatures are
// drawn here. The canvas is saved before the layout is set and restored at the end, so the caller
// gets its pen and font back.
constexpr TSheetFact Sport4Facts[] = {
    {30, 15, 100, 22, " Event", &TQRTelFormulier::EventName, 35, 17, 100, 22, false},
    {100, 15, 150, 22, " Draw", &TQRTelFormulier::DrawName, 105, 17, 150, 22, false},
    {150, 15, 175, 22, " Match Nr", &TQRTelFormulier::NoString, 150, 17, 175, 22, true},
    {0, 25, 30, 34.5, " Date", &TQRTelFormulier::PlayDateString, 0, 27, 30, 34.5, true},
    {0, 34.5, 30, 44, " Time", &TQRTelFormulier::PlayTimeString, 0, 36.5, 30, 44, true},
    {0, 44, 30, 51, " Court", &TQRTelFormulier::CourtName, 0, 46, 30, 51, true},
    {30, 44, 175, 51, " Referee", &TQRTelFormulier::Official1, 30, 46, 100, 51, true},
};

constexpr int Sport4PointRows = 30;
// The rows run from 75 to 235, where the set boxes and their middle lines end as well; a change
// here must be carried into those fixed values.
constexpr double Sport4RowsTop = 75;
constexpr double Sport4RowsHeight = 160;

} // namespace

// Each edge is rounded from its row number, not from the row before, so the error stays within
// 0.05 mm and does not add up: a row is 5.33 mm, which gives 5.3, 10.7 and 16 for rows 1 to 3 and
// 160 for row 30.
double Sport4RowOffset(int ARow)
{
    return std::round(ARow * Sport4RowsHeight / Sport4PointRows * 10) / 10;
}

void TQRTelFormulier::PrintSport4(TReport &AReport, double OfsX, double OfsY)
{
    if (!CanDraw(AReport, *this))
        return;
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    canvas.save();
    BeginLayout(canvas);
    const TSheetCanvas sheet(printer, canvas, printer.XPos(OfsX + Left), printer.YPos(OfsY + Top), FontFloor());

    sheet.SetFont(16, false);
    sheet.Text(0, 0, 185, 10, Qt::AlignCenter, TournamentName);
    DrawSheetLogo(sheet, TournamentLogo);
    DrawSheetFacts(sheet, *this, Sport4Facts, static_cast<int>(std::size(Sport4Facts)));
    DrawSheetSidesBoxes(sheet, *this);

    const QString sideA = SheetSideNames(T1P1, T1P2);
    const QString sideB = SheetSideNames(T2P1, T2P2);
    for (int n = 1; n <= 5; ++n) {
        const double x0 = 37.0 * (n - 1);
        const double middle = x0 + 18.5;
        sheet.SetPen(6);
        // The right edge lies one unit past the next column's left edge, so that neighbouring
        // borders overlap.
        canvas.drawRect(QRect(QPoint(sheet.X(x0), sheet.Y(55)), QPoint(sheet.X(x0 + 37) + 1, sheet.Y(235))));
        sheet.SetPen(3);
        sheet.Line(middle, 60, middle, 235);
        sheet.SetFont(6, false);
        sheet.Text(x0, 55, x0 + 37, 60, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Set #%1").arg(n));
        if (IsDoubles) {
            sheet.Lines(x0, 60, middle, 65, Qt::AlignHCenter | Qt::AlignTop, sideA);
            sheet.Lines(middle, 60, x0 + 37, 65, Qt::AlignHCenter | Qt::AlignTop, sideB);
        } else {
            sheet.Text(x0, 60, middle, 65, Qt::AlignCenter, sideA);
            sheet.Text(middle, 60, x0 + 37, 65, Qt::AlignCenter, sideB);
        }
        sheet.Text(x0, 65, middle, 75, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("   A   "));
        sheet.Text(middle, 65, x0 + 37, 75, Qt::AlignRight | Qt::AlignTop, QStringLiteral("   B   "));
        sheet.SetPen(1);
        for (int j = 0; j < Sport4PointRows; ++j) {
            const double top = Sport4RowsTop + Sport4RowOffset(j);
            // A row's bottom is the next row's top, so rounding leaves no gaps: the first row runs
            // from 75 to 80.3, the last from 229.7 to 235.
            const double bottom = Sport4RowsTop + Sport4RowOffset(j + 1);
            sheet.Line(x0, bottom, x0 + 37, bottom);
            const QString number = QString::number(j + 1);
            sheet.Text(x0, top, middle, bottom, Qt::AlignCenter, number);
            sheet.Text(middle, top, x0 + 37, bottom, Qt::AlignCenter, number);
        }
    }
    sheet.SetPen(4);
    for (double y : {60.0, 65.0, 75.0})
        sheet.Line(0, y, 185, y);

    // Signatures: the partners' names on one line.
    sheet.SetFont(8, false);
    const struct {
        double X1, X2;
        QString Text;
    } signatures[] = {
        {0, 50, QStringLiteral("Referee Signature")},
        {67.5, 117.5, sideA},
        {135, 185, sideB},
    };
    for (const auto &s : signatures) {
        // A doubles side has a line break between its names, which becomes a space here; replace
        // works in place and the array is const, hence the copy.
        sheet.Text(s.X1, 245, s.X2, 255, Qt::AlignHCenter | Qt::AlignTop, QString(s.Text).replace(u'\n', u' '));
        sheet.Line(s.X1, 255, s.X2, 255);
    }
    canvas.restore();
}
