// The tennis sheets: two landscape faces a match. The first holds set
// page 3 beside the scorecard, the second set pages 1 and 2; the umpire
// records every point on the set pages. Lines are 1 or 2 points wide
// (LineToWithWidth), positions in millimetres from each page's origin.

#include "reports/core/report_tools.h"

#include "platform/resolution_picture.h"
#include "reports/sheets/score_sheet_form.h"

#include "reports/sheets/score_sheet_canvas.h"

#include <QPainter>

#include <cmath>

namespace {

// Draws one face of a tennis match a call: TennisPage picks set page 3 with the scorecard, or set
// pages 1 and 2. Both drawing methods place their block 13 mm off the face's centre line, so they
// must work out that centre in the same way. Order matters inside a block: grey fills go before
// the lines and texts over them, because later drawing covers earlier. Each method saves the
// canvas, sets the layout and restores the canvas at its end, so neither leaves its font, brush or
// clip to the other.
const QColor TennisLightGrey(0xE0, 0xE0, 0xE0);
const QColor TennisSilver(0xC0, 0xC0, 0xC0);
constexpr int TennisTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr int TennisCentred = Qt::AlignHCenter | Qt::AlignTop;

// A caption of the scorecard: its cell and text, 6 pt top-left.
struct TTennisCaption {
    // Corners from the scorecard's origin; the rectangle places the text and may be narrower than
    // the cell drawn around it.
    double X1, Y1, X2, Y2;
    const char *Text;
};

// The last entries label something inside a cell: the text at x 62 starts where the checkbox at
// 59, 3 mm wide, ends. A box that moves must take its label here along.
constexpr TTennisCaption TennisEventCaptions[] = {
    {0, 39, 43, 48, " Tournament"},   {43, 39, 58, 48, " Round"},         {58, 39, 72, 48, " Court No."},
    {72, 39, 111, 48, " Date"},       {0, 48, 43, 57, " Event"},          {43, 48, 58, 57, " No. of sets"},
    {58, 48, 72, 57, " Format"},      {93, 48, 111, 57, " Scoring"},      {0, 57, 43, 66, " Supervisor"},
    {43, 57, 58, 66, " Rest"},        {58, 57, 93, 66, " Ball change"},   {93, 57, 111, 66, " Line umpires"},
    {0, 66, 43, 75, " Referee"},      {43, 66, 93, 75, " Chair Umpire"},  {93, 66, 111, 75, " Net umpire"},
    {62, 51, 93, 57, " TB all sets"}, {62, 54, 93, 57, " Final set MTB"}, {97, 51, 111, 57, " Trad."},
    {97, 54, 111, 57, " No Ad"},      {78, 57, 93, 66, " (number)"},
};

// The scorecard's checkboxes: 3 mm squares at their top-left corner.
constexpr double TennisCardBoxes[][2] = {{59, 51}, {59, 54}, {94, 51}, {94, 54}, {44, 61}};

} // namespace

// Any value other than 2, 3 or 4, so 0 too, gives Country.
QString TennisOriginHeading(int AScoreSheetInfo)
{
    switch (AScoreSheetInfo) {
    case 2:
        return QStringLiteral(" County");
    case 3:
        return QStringLiteral(" State");
    case 4:
        return QStringLiteral(" Club");
    default:
        return QStringLiteral(" Country");
    }
}

void TQRTelFormulier::PrintTennis(TReport &AReport, double OfsX, double OfsY)
{
    if (TennisPage != 0) {
        PrintTennisSetPage(AReport, OfsX, OfsY, 3);
        PrintTennisScorecard(AReport, OfsX, OfsY);
    } else {
        PrintTennisSetPage(AReport, OfsX, OfsY, 1);
        PrintTennisSetPage(AReport, OfsX, OfsY, 2);
    }
}

void TQRTelFormulier::PrintTennisScorecard(TReport &AReport, double OfsX, double OfsY)
{
    if (!CanDraw(AReport, *this))
        return;
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    canvas.save();
    BeginLayout(canvas);
    // The rounded width is halved as a whole number, so 2771 gives 1385. The set page uses the
    // same expression, which keeps both blocks at equal distances from the centre.
    const int centre = printer.XPos(OfsX + std::lround(Width) / 2);
    // Printer sizes are in tenths of a millimetre: the card starts 13 mm right of the centre and 5
    // mm below Top.
    const TSheetCanvas sheet(printer, canvas, centre + printer.XSize(130),
                             printer.YPos(OfsY + std::lround(Top)) + printer.YSize(50), FontFloor());
    // MoveTo sets the starting point that LineToWithWidth draws from, so the two calls must stay
    // together.
    const auto line = [&](double AX1, double AY1, double AX2, double AY2, int APen) {
        MoveTo(sheet.X(AX1), sheet.Y(AY1));
        LineToWithWidth(printer, canvas, sheet.X(AX2), sheet.Y(AY2), APen);
    };
    const auto frame = [&](double AX1, double AY1, double AX2, double AY2, int APen) {
        line(AX1, AY1, AX2, AY1, APen);
        line(AX2, AY1, AX2, AY2, APen);
        line(AX2, AY2, AX1, AY2, APen);
        line(AX1, AY2, AX1, AY1, APen);
    };
    // A caption sitting on the line AY.
    const auto above = [&](double AX1, double AX2, double AY, const QString &AText) {
        // The height is that of the font now set, so SetFont must come before a call.
        const int height = sheet.TextHeight();
        DrawTextInBox(canvas, QRect(QPoint(sheet.X(AX1), sheet.Y(AY) - height), QPoint(sheet.X(AX2), sheet.Y(AY))),
                      TennisTopLeft | Qt::TextSingleLine | Qt::TextDontClip, AText);
    };

    // 1. Head.
    sheet.SetFont(10, true);
    sheet.Text(0, 0, 111, 8, TennisCentred, QStringLiteral("SCORECARD"));
    sheet.SetFont(8, true);
    sheet.Text(0, 20, 111, 28, TennisCentred, Website);
    sheet.SetFont(8, false);
    sheet.Text(0, 24, 111, 28, TennisCentred, ReportAppTitle);

    // 2. Block titles.
    sheet.SetFont(8, false);
    above(0, 111, 39, QStringLiteral(" EVENT"));
    above(0, 87, 84, QStringLiteral(" MATCH"));
    above(87, 111, 84, QStringLiteral(" FLIP"));
    above(0, 87, 111, QStringLiteral(" vs."));
    above(87, 111, 111, QStringLiteral(" FLIP"));
    above(0, 111, 138, QStringLiteral(" RESULT"));
    above(0, 111, 167, QStringLiteral(" CHAIR UMPIRE"));

    // 3. The event box.
    frame(0, 39, 111, 75, 2);
    // The verticals stop at different rows, which merges cells: 72 divides the first row alone, 93
    // begins at the second, and 58 ends above the last, so that the chair umpire gets 43 to 93.
    line(43, 39, 43, 75, 1);
    line(58, 39, 58, 66, 1);
    line(72, 39, 72, 48, 1);
    line(93, 48, 93, 75, 1);
    for (double y : {48.0, 57.0, 66.0})
        line(0, y, 111, y, 1);
    sheet.SetFont(6, false);
    for (const TTennisCaption &c : TennisEventCaptions)
        sheet.Text(c.X1, c.Y1, c.X2, c.Y2, TennisTopLeft, QString::fromLatin1(c.Text));
    for (const auto &box : TennisCardBoxes)
        canvas.drawRect(sheet.Rect(box[0], box[1], box[0] + 3, box[1] + 3));
    sheet.SetFont(8, false);
    sheet.Text(47, 61, 58, 66, TennisTopLeft, QStringLiteral(" Yes"));

    // 4. The two sides.
    for (double top : {84.0, 111.0}) {
        frame(0, top, 111, top + 18, 2);
        for (double x : {58.0, 87.0, 99.0})
            line(x, top, x, top + 18, 1);
        // Stops at 87, so each player has a row while the Won and Elect columns keep the full 18
        // mm.
        line(0, top + 9, 87, top + 9, 1);
        sheet.SetFont(6, false);
        sheet.Text(0, top, 43, top + 9, TennisTopLeft, QStringLiteral(" Player(s)"));
        sheet.Text(58, top, 87, top + 9, TennisTopLeft, TennisOriginHeading(ScoreSheetInfo));
        sheet.Text(87, top, 111, top + 9, TennisTopLeft, QStringLiteral(" Won"));
        sheet.Text(99, top, 111, top + 9, TennisTopLeft, QStringLiteral(" Elect"));
    }

    // 5. The result.
    sheet.Fill(72, 147, 93, 160, TennisLightGrey);
    // Seven points give six lines and a closed shape; the lower edge steps down from 156 to 160 at
    // x 72 to take in the tie-break row.
    const double outline[][2] = {{0, 138}, {0, 156}, {72, 156}, {72, 160}, {111, 160}, {111, 138}, {0, 138}};
    for (size_t i = 1; i < std::size(outline); ++i)
        line(outline[i - 1][0], outline[i - 1][1], outline[i][0], outline[i][1], 2);
    line(0, 147, 111, 147, 2);
    for (double x : {29.0, 58.0, 87.0})
        line(x, 138, x, 147, 1);
    for (double x : {72.0, 93.0, 99.0, 105.0, 111.0})
        line(x, 147, x, 160, 1);
    line(93, 151.5, 111, 151.5, 1);
    line(72, 156, 111, 156, 1);
    line(72, 160, 111, 160, 1);
    sheet.SetFont(6, false);
    sheet.Text(0, 138, 43, 147, TennisTopLeft, QStringLiteral(" Time called"));
    sheet.Text(29, 138, 58, 147, TennisTopLeft, QStringLiteral(" Time started"));
    sheet.Text(58, 138, 87, 147, TennisTopLeft, QStringLiteral(" Time finished"));
    sheet.Text(87, 138, 111, 147, TennisTopLeft, QStringLiteral(" Duration"));
    sheet.Text(0, 147, 43, 156, TennisTopLeft, QStringLiteral(" Winner(s)"));
    sheet.SetFont(8, false);
    sheet.Text(72, 147, 93, 151.5, TennisCentred, QStringLiteral(" MATCH"));
    sheet.Text(72, 151.5, 93, 156, TennisCentred, QStringLiteral(" SCORE"));
    sheet.Text(72, 156, 93, 160, TennisCentred, QStringLiteral(" TIE-BREAK"));

    // 6. The umpire.
    frame(0, 167, 111, 174, 2);
    line(87, 167, 87, 174, 1);
    sheet.SetFont(6, false);
    sheet.Text(0, 167, 43, 174, TennisTopLeft, QStringLiteral(" Signature"));
    sheet.Text(87, 167, 111, 174, TennisTopLeft, QStringLiteral(" Certification"));

    // 7. The match's data.
    sheet.SetFont(8, true);
    // Each text starts 4 mm below the top of its 9 mm cell, clear of the small captions: 88 and 97
    // for the side at 84, 115 and 124 for the one at 111.
    const double rows[] = {88, 97, 115, 124};
    const QString names[] = {T1P1, T1P2, T2P1, T2P2};
    const QString clubs[] = {Club1, Club2, Club3, Club4};
    for (int i = 0; i < 4; ++i) {
        sheet.Text(5, rows[i], 58, rows[i] + 5, TennisTopLeft, names[i]);
        // The clip holds the origin inside its own cell. It is undone after each player because
        // clips intersect: if the first row's stayed on, nothing would be left of the second's.
        canvas.save();
        const double cellTop = rows[i] - 4;
        canvas.setClipRect(sheet.Rect(58, cellTop, 87, cellTop + 9), Qt::IntersectClip);
        sheet.Text(63, rows[i], 87, rows[i] + 5, TennisTopLeft, clubs[i]);
        canvas.restore();
    }
    sheet.Shrink(1, 43, 42, 48, Qt::AlignHCenter | Qt::AlignTop, TournamentName);
    sheet.Text(43, 43, 58, 48, TennisCentred, NoString);
    sheet.Text(58, 43, 72, 48, TennisCentred, CourtName);
    sheet.Text(77, 43, 111, 48, TennisTopLeft, PlayDateString);
    sheet.Shrink(1, 51, 42, 57, Qt::AlignHCenter | Qt::AlignTop, EventName);
    sheet.SetFont(8, true);
    sheet.Text(5, 70, 43, 75, TennisTopLeft, Referee);
    sheet.Text(48, 70, 93, 75, TennisTopLeft, Official1);
    canvas.restore();
}

// Draws one set's block, 104 mm wide. Sets 1 and 2 have 12 games, a tie-break row and the extended
// games; set 3 has 16 games in the same height. ASet also decides the side of the face and the
// number of score columns, so it must be 1, 2 or 3.
void TQRTelFormulier::PrintTennisSetPage(TReport &AReport, double OfsX, double OfsY, int ASet)
{
    if (!CanDraw(AReport, *this))
        return;
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    canvas.save();
    BeginLayout(canvas);
    // The family is changed on a copy of the font; the closing restore puts the old face back
    // before the scorecard is drawn.
    QFont font = canvas.font();
    font.setFamily(ReportFaceFamily(TReportFace::DejaVuSans));
    canvas.setFont(font);
    const int centre = printer.XPos(OfsX + std::lround(Width) / 2);
    // Set 2 starts 13 mm right of the centre. Sets 1 and 3 start 117 mm left of it and, being 104
    // wide, end 13 mm short of it, so the two margins match.
    const int x0 = ASet == 2 ? centre + printer.XSize(130) : centre - printer.XSize(1170);
    const TSheetCanvas sheet(printer, canvas, x0, printer.YPos(OfsY + std::lround(Top)) + printer.YSize(50),
                             FontFloor());
    const auto line = [&](double AX1, double AY1, double AX2, double AY2, int APen) {
        MoveTo(sheet.X(AX1), sheet.Y(AY1));
        LineToWithWidth(printer, canvas, sheet.X(AX2), sheet.Y(AY2), APen);
    };
    const auto frame = [&](double AX1, double AY1, double AX2, double AY2, int APen) {
        line(AX1, AY1, AX2, AY1, APen);
        line(AX2, AY1, AX2, AY2, APen);
        line(AX2, AY2, AX1, AY2, APen);
        line(AX1, AY2, AX1, AY1, APen);
    };
    const auto above = [&](double AX1, double AX2, double AY, int AFlags, const QString &AText) {
        const int height = sheet.TextHeight();
        DrawTextInBox(canvas, QRect(QPoint(sheet.X(AX1), sheet.Y(AY) - height), QPoint(sheet.X(AX2), sheet.Y(AY))),
                      AFlags | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, AText);
    };
    const auto checkbox = [&](double AX, double AY) { canvas.drawRect(sheet.Rect(AX, AY, AX + 3, AY + 3)); };
    const bool third = ASet == 3;
    const int rows = third ? 16 : 12;
    // Game rows are 9 mm high from y 12: 16 of them end at 156, while 12 end at 120 and the
    // tie-break row takes the block to 129. The point columns stop at 120 there, leaving that row
    // open for its text.
    const double bottom = third ? 156.0 : 129.0;
    const double pointsEnd = third ? 156.0 : 120.0;

    // The face's centre line, from the page's top to the band's bottom.
    canvas.drawLine(centre, 0, centre, printer.YPos(OfsY + Top + Height));

    // 1. Fills.
    sheet.Fill(0, 12, 10, 16.5, TennisSilver);
    sheet.Fill(0, bottom - 4.5, 10, bottom, TennisSilver);
    sheet.Fill(95, 0, 104, bottom, TennisLightGrey);
    // Shades the even games: q 1 is game 2, from 21 to 30.
    for (int q = 1; q < rows; q += 2)
        sheet.Fill(0, 12 + 9 * q, 95, 21 + 9 * q, TennisLightGrey);

    // 2. Frame and columns.
    frame(0, 0, 104, bottom, 2);
    line(0, 12, 104, 12, 2);
    line(5, 16.5, 5, bottom - 4.5, 1);
    line(10, 0, 10, bottom, 2);
    line(15, 12, 15, pointsEnd, 1);
    for (double x : {20.0, 25.0, 85.0})
        line(x, 0, x, bottom, 2);
    line(90, 3, 90, bottom, 1);
    line(95, 0, 95, bottom, 2);

    // 3. Header lines.
    line(0, 3, 10, 3, 1);
    line(5, 3, 5, 12, 1);
    line(45, 0, 45, 12, 1);
    line(55, 3, 55, 9, 1);
    line(48, 6, 62, 6, 1);
    line(65, 0, 65, 12, 1);
    line(85, 3, 95, 3, 1);
    line(90, 3, 90, 12, 1);

    // 4. Point columns: 18 between x 25 and 85.
    for (int q = 1; q <= 17; ++q) {
        // Steps of 3.33 mm. The first five lines are thin; from the sixth, at x 45, the even ones
        // are thick.
        const double x = 25 + 60.0 * q / 18;
        line(x, 12, x, pointsEnd, q <= 5 || q % 2 == 1 ? 1 : 2);
    }

    // 5. Game rows.
    for (int q = 0; q < rows; ++q) {
        line(0, 16.5 + 9 * q, 10, 16.5 + 9 * q, 1);
        // For q 3, 6, 9 and so on a thick line goes over the thin one, grouping the half rows of
        // the left columns.
        if (q > 2 && q % 3 == 0)
            line(0, 16.5 + 9 * q, 10, 16.5 + 9 * q, 2);
        line(0, 12 + 9 * q, 95, 12 + 9 * q, 1);
        // The foot of game 12, drawn thick to set off games 13 to 16.
        if (third && q == 12)
            line(10, 120, 95, 120, 2);
        line(25, 16.5 + 9 * q, 85, 16.5 + 9 * q, 1);
        sheet.SetFont(8, true);
        sheet.Text(20, 12 + 9 * q, 25, 21 + 9 * q, TennisCentred, QString::number(q + 1));
    }
    line(95, 12, 104, 12, 2);

    // 6. The tie-break row and the extended games of sets 1 and 2.
    if (!third) {
        line(0, 124.5, 10, 124.5, 2);
        line(0, 120, 95, 120, 1);
        sheet.SetFont(8, true);
        sheet.Text(20, 120, 25, 129, TennisCentred, QStringLiteral("13"));
        sheet.SetFont(8, false);
        sheet.Text(25, 120, 85, 129, Qt::AlignCenter, QStringLiteral(" TIE-BREAK"));
        // The extended games end at 156, as the games of set 3 do, so the score box at 160 stands
        // in the same place on all three set pages. They are two rows of 9 mm, the first shaded,
        // halved at 142.5 and 151.5.
        sheet.Fill(0, 133.5, 10, 156, TennisLightGrey);
        sheet.Fill(85, 133.5, 104, 156, TennisLightGrey);
        sheet.Fill(10, 138, 85, 147, TennisLightGrey);
        frame(0, 133.5, 104, 156, 2);
        line(10, 138, 85, 138, 2);
        line(10, 147, 85, 147, 1);
        line(25, 142.5, 85, 142.5, 1);
        line(25, 151.5, 85, 151.5, 1);
        for (double x : {10.0, 20.0, 25.0, 85.0})
            line(x, 133.5, x, 156, 2);
        line(15, 138, 15, 156, 1);
        for (int q = 1; q <= 17; ++q) {
            const double x = 25 + 60.0 * q / 18;
            line(x, 138, x, 156, q % 2 == 1 ? 1 : 2);
        }
        sheet.SetFont(8, false);
        above(0, 104, 133.5, Qt::AlignLeft, QStringLiteral(" EXTENDED GAMES"));
        sheet.SetFont(6, false);
        sheet.Text(10, 133.5, 20, 138, Qt::AlignCenter, QStringLiteral(" Server"));
        sheet.SetFont(4, false);
        sheet.Text(20, 133.5, 25, 138, Qt::AlignCenter, QStringLiteral(" Game"));
        sheet.SetFont(6, false);
        sheet.Text(25, 133.5, 85, 138, Qt::AlignCenter, QStringLiteral(" Additional advantage points"));
    }

    // 7. The score box.
    frame(0, 160, 104, 174, 2);
    line(85, 160, 85, 174, 1);
    line(0, 167, 85, 167, 1);
    // One column of 7 mm for each set up to this one, ending at 85: set 1 starts at 78, set 3 at
    // 64. The sides' names end at 64 and so clear the columns on each page.
    const double scoreLeft = 85 - 7.0 * ASet;
    for (int i = 1; i <= ASet; ++i)
        line(scoreLeft + 7 * (i - 1), 160, scoreLeft + 7 * (i - 1), 174, 1);

    // 8. Captions of the page and the score box.
    sheet.SetFont(8, false);
    above(0, 104, 0, Qt::AlignLeft, QStringLiteral(" SET No. %1").arg(ASet));
    above(0, 85, 160, Qt::AlignLeft, QStringLiteral(" SCORE"));
    for (int i = 1; i <= ASet; ++i)
        above(scoreLeft + 7 * (i - 1), scoreLeft + 7 * i, 160, Qt::AlignHCenter, QString::number(i));
    above(scoreLeft - 30, scoreLeft, 160, Qt::AlignRight, QStringLiteral(" Set No."));

    // 9. Header captions.
    sheet.SetFont(6, false);
    sheet.Text(0, 0, 10, 12, TennisTopLeft, QStringLiteral(" Tie-break"));
    sheet.Text(10, 3, 20, 12, TennisCentred, QStringLiteral("Server"));
    sheet.Text(10, 6, 20, 12, TennisCentred, QStringLiteral("Side"));
    sheet.Lines(20, 1, 25, 12, TennisCentred, QStringLiteral("G\nA\nM\nE"));
    sheet.Text(25, 0, 45, 12, TennisTopLeft, QStringLiteral(" Format"));
    checkbox(26, 3);
    sheet.Text(29, 3, 45, 12, TennisTopLeft, QStringLiteral(" Tie-break"));
    checkbox(26, 6);
    if (third) {
        sheet.Text(29, 6, 45, 12, TennisTopLeft, QStringLiteral(" Adv. Set"));
        checkbox(26, 9);
        sheet.Text(29, 9, 45, 12, TennisTopLeft, QStringLiteral(" Match Tie-Break"));
    } else {
        sheet.Text(29, 6, 45, 12, TennisTopLeft, QStringLiteral(" No Ad"));
    }
    sheet.Text(45, 0, 65, 12, TennisTopLeft, QStringLiteral(" Doubles receivers"));
    sheet.SetFont(4, false);
    sheet.Text(45, 9, 65, 12, TennisCentred, QStringLiteral(" cu"));
    sheet.SetFont(6, false);
    sheet.Text(65, 0, 85, 12, TennisTopLeft, QStringLiteral(" Time started"));
    sheet.Text(85, 0, 95, 12, TennisCentred, QStringLiteral(" Games"));
    sheet.Text(95, 3, 104, 12, TennisCentred, QStringLiteral("Ball"));
    sheet.Text(95, 6, 104, 12, TennisCentred, QStringLiteral("change"));
    sheet.Text(0, 160, 104, 167, TennisTopLeft, QStringLiteral(" Team/Player(s)"));
    sheet.Text(0, 167, 104, 174, TennisTopLeft, QStringLiteral(" Team/Player(s)"));
    sheet.Text(85, 160, 104, 167, TennisTopLeft, QStringLiteral(" Time finished"));

    // 10. Ball-change marks.
    canvas.setBrush(Qt::white);
    // Marks the line below game AQ + 1 with a 6 mm circle centred on it: for AQ 6 that is y 75,
    // the foot of game 7.
    const auto ballChange = [&](int AQ) {
        line(95, 21 + 9 * AQ, 100, 21 + 9 * AQ, 2);
        canvas.drawEllipse(sheet.Rect(97, 18 + 9 * AQ, 103, 24 + 9 * AQ));
    };
    // Set 1 has marks after games 7, 9 and 11, and one without a line at 129, the foot of row 13.
    // In later sets the place of a ball change depends on the games already played, so each game
    // row gets a mark.
    if (ASet == 1) {
        for (int q : {6, 8, 10})
            ballChange(q);
        canvas.drawEllipse(sheet.Rect(97, 126, 103, 132));
    } else {
        for (int q = 0; q < rows; ++q)
            ballChange(q);
    }
    canvas.setBrush(Qt::NoBrush);

    // 11. The sides' names.
    const auto sideText = [](const QString &AFirst, const QString &ASecond) {
        return ASecond.isEmpty() ? AFirst : AFirst + QLatin1Char('/') + ASecond;
    };
    sheet.SetFont(8, true);
    // A side without a first player is left blank, even when the second has a name.
    sheet.Shrink(0, 163, 64, 167, TennisCentred, T1P1.isEmpty() ? QString() : sideText(T1P1, T1P2));
    sheet.Shrink(0, 170, 64, 174, TennisCentred, T2P1.isEmpty() ? QString() : sideText(T2P1, T2P2));
    canvas.restore();
}
