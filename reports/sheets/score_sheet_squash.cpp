// The squash sheet: one portrait page a match with the heading, the
// match's facts and five game columns for the referee's or marker's
// points, each with its start and finish time and its winner and result.

#include "reports/sheets/score_sheet_form.h"

#include "reports/core/text_fit.h"
#include "reports/sheets/score_sheet_canvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Draws the squash page and holds two helpers that the sheet of sport 4 calls as well: one walks a
// table of fact boxes, the other draws the sides, the games grid and the team match. The page
// prints its heading, calls the helpers and then lays out five game columns of 37 mm, 185 in all.
// The helpers' coordinates are fixed and interlock with both fact tables, so a box moved in one
// place must be matched in the others.
constexpr TSheetFact SquashFacts[] = {
    {30, 18, 100, 25, " Event", &TQRTelFormulier::EventName, 35, 20, 100, 25, false},
    {100, 18, 150, 25, " Draw", &TQRTelFormulier::DrawName, 105, 20, 150, 25, false},
    {150, 18, 175, 25, " Match Nr", &TQRTelFormulier::NoString, 150, 20, 175, 25, true},
    {0, 25, 30, 34.5, " Date", &TQRTelFormulier::PlayDateString, 0, 27, 30, 34.5, true},
    {0, 34.5, 30, 44, " Time", &TQRTelFormulier::PlayTimeString, 0, 36.5, 30, 44, true},
    {0, 44, 30, 51, " Court", &TQRTelFormulier::CourtName, 0, 46, 30, 51, true},
    {30, 44, 100, 51, " Referee", &TQRTelFormulier::Official1, 30, 46, 100, 51, true},
    {100, 44, 150, 51, " Marker", &TQRTelFormulier::Official2, 100, 46, 150, 51, true},
    {150, 44, 175, 51, " Duration", nullptr, 0, 0, 0, 0, false},
};

constexpr const char *SquashGameTitles[] = {"1st game", "2nd game", "3rd game", "4th game", "5th game"};

} // namespace

// Takes the table in order: each entry gives a frame, a small caption at its top left and, through
// a pointer to a member of the form, the value to print in a rectangle of its own. ACount must not
// exceed the table's length, as nothing here checks it.
void DrawSheetFacts(const TSheetCanvas &ASheet, const TQRTelFormulier &AForm, const TSheetFact *AFacts, int ACount)
{
    for (int i = 0; i < ACount; ++i) {
        const TSheetFact &f = AFacts[i];
        ASheet.SetPen(4);
        ASheet.Frame(f.X1, f.Y1, f.X2, f.Y2);
        ASheet.SetFont(6, false);
        ASheet.Text(f.X1, f.Y1, f.X2, f.Y2, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(f.Caption));
        // Duration has no member, so its box stays blank under the caption and its zero rectangle
        // is not used.
        if (!f.Value)
            continue;
        ASheet.SetFont(8, true);
        ASheet.Text(f.VX1, f.VY1, f.VX2, f.VY2, Qt::AlignVCenter | (f.Centred ? Qt::AlignHCenter : Qt::AlignLeft),
                    AForm.*f.Value);
    }
}

// Fills the space the fact tables leave free, x 30 to 175 and y 25 to 44: the sides at the left,
// five game cells of 10 mm in the middle and the team match at the right.
void DrawSheetSidesBoxes(const TSheetCanvas &ASheet, const TQRTelFormulier &AForm)
{
    const QString sideA = SheetSideNames(AForm.T1P1, AForm.T1P2);
    const QString sideB = SheetSideNames(AForm.T2P1, AForm.T2P2);
    // Sides.
    ASheet.SetPen(4);
    ASheet.Frame(30, 25, 100, 44);
    ASheet.SetPen(2);
    ASheet.Line(30, 34.5, 100, 34.5);
    const double rows[][2] = {{25, 34.5}, {34.5, 44}};
    const QString letters[] = {QStringLiteral("A:"), QStringLiteral("B:")};
    const QString names[] = {sideA, sideB};
    // Club1 and Club3 go with the first player of each side; the partners' origins are not printed
    // in this box.
    const QString clubs[] = {AForm.Club1, AForm.Club3};
    for (int r = 0; r < 2; ++r) {
        ASheet.SetFont(6, false);
        ASheet.Text(31, rows[r][0], 35, rows[r][1], Qt::AlignLeft | Qt::AlignVCenter, letters[r]);
        ASheet.SetFont(8, true);
        // The origin at the right takes at most half the box; the names
        // end where it begins.
        double namesRight = 100;
        if (!clubs[r].isEmpty()) {
            // Printer units in a millimetre; the floor of 1 keeps the division below from dividing
            // by zero.
            const double perMM = std::max(1, ASheet.Printer.XSize(10));
            // Measured with the canvas's current font, so SetFont must come first. The box is 65
            // mm wide from x 35, hence the limit of 32.5.
            const QString club = TextElidedToWidth(ASheet.Canvas.font(), ASheet.Canvas.device(),
                                                   clubs[r] + QLatin1Char(' '), static_cast<int>(32.5 * perMM));
            const double width = QFontMetricsF(ASheet.Canvas.font(), ASheet.Canvas.device()).horizontalAdvance(club);
            // Turns the width back into millimetres and leaves 1 mm of air: 100.4 units at 8 a
            // millimetre round up to 101, which is 12.625 mm, and the names end at 86.375.
            namesRight = 100 - std::ceil(width) / perMM - 1;
            ASheet.Text(35, rows[r][0], 100, rows[r][1], Qt::AlignRight | Qt::AlignVCenter, club);
        }
        if (AForm.IsDoubles)
            ASheet.Lines(35, rows[r][0], namesRight, rows[r][1], Qt::AlignLeft | Qt::AlignTop, names[r]);
        else
            ASheet.Text(35, rows[r][0], namesRight, rows[r][1], Qt::AlignLeft | Qt::AlignVCenter, names[r]);
    }
    // Games: two rows of five cells.
    ASheet.SetPen(4);
    ASheet.Frame(100, 25, 150, 44);
    ASheet.SetPen(2);
    ASheet.Line(100, 34.5, 150, 34.5);
    for (double x : {110.0, 120.0, 130.0, 140.0})
        ASheet.Line(x, 25, x, 44);
    // The team match.
    ASheet.SetPen(4);
    ASheet.Frame(150, 25, 175, 44);
    ASheet.SetPen(2);
    ASheet.Line(150, 34.5, 175, 34.5);
    ASheet.SetFont(8, true);
    ASheet.Text(150, 25, 175, 34.5, Qt::AlignCenter, AForm.SubMatchNrString);
    ASheet.Text(150, 34.5, 175, 44, Qt::AlignCenter, AForm.SubMatchNrString);
}

void TQRTelFormulier::PrintSquash(TReport &AReport, double OfsX, double OfsY)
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

    DrawSheetFacts(sheet, *this, SquashFacts, static_cast<int>(std::size(SquashFacts)));
    DrawSheetSidesBoxes(sheet, *this);

    const QString sideA = SheetSideNames(T1P1, T1P2);
    const QString sideB = SheetSideNames(T2P1, T2P2);
    // Two lines of names get a millimetre more; the rule drawn under them at the end uses the same
    // value.
    const double namesBottom = IsDoubles ? 76 : 75;
    for (int n = 0; n < 5; ++n) {
        const double x0 = 37.0 * n;
        const double middle = x0 + 18.5;
        sheet.SetPen(6);
        canvas.drawRect(QRect(QPoint(sheet.X(x0), sheet.Y(60)), QPoint(sheet.X(x0 + 37) + 1, sheet.Y(240))));
        sheet.SetPen(3);
        // The middle line breaks between 65 and 70, where the title spans both halves, and stops
        // at 230 above the winner and result rows.
        sheet.Line(middle, 60, middle, 65);
        sheet.Line(middle, 70, middle, 230);
        sheet.SetFont(6, false);
        sheet.Text(x0, 55, middle, 60, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral(" Start"));
        sheet.Text(middle, 55, x0 + 37, 60, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral(" Finish"));
        // The title and the two side letters share one rectangle and differ in alignment alone;
        // the spaces keep the letters off the borders.
        sheet.Text(x0, 65, x0 + 37, 70, Qt::AlignCenter, QString::fromLatin1(SquashGameTitles[n]));
        sheet.Text(x0, 65, x0 + 37, 70, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("   A   "));
        sheet.Text(x0, 65, x0 + 37, 70, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("   B   "));
        if (IsDoubles) {
            sheet.Lines(x0, 70, middle, namesBottom, Qt::AlignHCenter | Qt::AlignTop, sideA);
            sheet.Lines(middle, 70, x0 + 37, namesBottom, Qt::AlignHCenter | Qt::AlignTop, sideB);
        } else {
            sheet.Text(x0, 70, middle, namesBottom, Qt::AlignCenter, sideA);
            sheet.Text(middle, 70, x0 + 37, namesBottom, Qt::AlignCenter, sideB);
        }
        sheet.Text(x0 + 1, 230, x0 + 37, 235, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Winner:"));
        sheet.Text(x0 + 1, 235, x0 + 37, 240, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Result:"));
    }
    sheet.SetPen(4);
    for (double y : {65.0, 70.0, namesBottom, 230.0, 235.0})
        sheet.Line(0, y, 185, y);
    canvas.restore();
}
