// The table tennis sheet: one portrait page a match with the header
// picture (or the tournament's name, the draw and the logo), the match
// box, the players with one column a game and the result, the winner,
// the signatures, the registration check, the equipment checks and the
// footer picture.

#include "reports/sheets/score_sheet_form.h"

#include "common/datetime.h"
#include "reports/core/report_picture.h"
#include "reports/sheets/score_sheet_canvas.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TableTennisCell = Qt::AlignCenter;

// The equipment row's columns: right edges in millimetres (the last runs
// to the sheet's width) and captions.
struct TTableTennisEquipment {
    double Left;
    const char *Caption;
};
constexpr TTableTennisEquipment TableTennisEquipment[] = {
    {0, "Player"},
    {21, "Colour of shirts"},
    {42, "Racket Control before"},
    {73, "Racket Control after"},
    {104, "Name of the coach"},
    {148, "Ball Selection Y/N"},
};

// The picture drawn across the sheet's width at its own proportions from
// ATop; its height in millimetres, 0 when it is missing or unreadable.
double DrawTableTennisBanner(const TSheetCanvas &ASheet, const QString &AFileName, double ATop, double AWidth)
{
    TReportPicture picture;
    if (!LoadSheetPicture(AFileName, picture))
        return 0;
    const double height = std::round(picture.Height() * AWidth / picture.Width() * 10) / 10;
    const QRect box = ASheet.Rect(0, ATop, AWidth, ATop + height);
    DrawPictureFitted(ASheet.Canvas, picture, box.left(), box.top(), box.width(), box.height());
    return height;
}

} // namespace

double TableTennisColumnX(double AG, double AWidth, int ABestOfSets, int AColumn)
{
    return AG + (AWidth - AG) * AColumn / (ABestOfSets + 1);
}

void TQRTelFormulier::PrintTableTennis(TReport &AReport, double OfsX, double OfsY)
{
    if (!CanDraw(AReport, *this))
        return;
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    canvas.save();
    BeginLayout(canvas);
    const TSheetCanvas sheet(printer, canvas, printer.XPos(OfsX + Left), printer.YPos(OfsY + Top), FontFloor());
    const double w = Width / 10.0;
    const double g = w / 2;
    const int sets = std::clamp(BestOfSets, 1, SheetMaxSets);
    const auto cell = [&](double AX1, double AY1, double AX2, double AY2, const QString &AText,
                          int AFlags = TableTennisCell) {
        sheet.SetFont(8, false);
        sheet.Shrink(AX1, AY1, AX2, AY2, AFlags, AText);
    };

    // Heading: the header picture alone, or the tournament, the draw and
    // the logo. A picture that cannot be read is left out.
    if (DrawTableTennisBanner(sheet, HeaderLogo, 0, w) <= 0) {
        sheet.SetFont(16, true);
        sheet.Text(0, 0, w, 10, Qt::AlignCenter, TournamentName);
        sheet.Text(0, 10, w, 20, Qt::AlignCenter, DrawName);
        DrawSheetLogo(sheet, TournamentLogo);
    }

    // The match box over the right quarter.
    const double boxLeft = w - w / 4;
    const double third = (w - boxLeft) / 3;
    sheet.SetPen(4);
    sheet.Frame(boxLeft, 40, w, 61);
    sheet.SetPen(2);
    sheet.Line(boxLeft, 47, w, 47);
    sheet.Line(boxLeft, 54, w, 54);
    sheet.Line(boxLeft + third, 40, boxLeft + third, 61);
    sheet.Line(boxLeft + 2 * third, 40, boxLeft + 2 * third, 54);
    cell(boxLeft, 40, boxLeft + third, 47, QStringLiteral("Date"));
    cell(boxLeft + third, 40, boxLeft + 2 * third, 47, QStringLiteral("Time"));
    cell(boxLeft + 2 * third, 40, w, 47, QStringLiteral("Table"));
    cell(boxLeft, 48, boxLeft + third, 54,
         PlayDate != 0 ? QLocale().toString(ToQDate(PlayDate), u"dd MMM") : QString());
    cell(boxLeft + third, 48, boxLeft + 2 * third, 54, PlayTimeString);
    cell(boxLeft + 2 * third, 48, w, 54, CourtName);
    if (MatchNr != 0)
        cell(boxLeft + third, 56, w, 61, QStringLiteral("Match No:") + u' ' + QString::number(MatchNr));
    // The event and round beside it, shrunk so that they keep out of the
    // match box.
    sheet.SetFont(16, true);
    sheet.Shrink(0, 40, boxLeft, 61, Qt::AlignLeft | Qt::AlignVCenter, EventName + QStringLiteral(" - ") + RoundName);

    // The players and their games.
    sheet.SetPen(4);
    sheet.Frame(0, 64, w, 99);
    sheet.Line(g, 64, g, 99);
    cell(0, 64, g - 32, 71, QStringLiteral("Players"));
    const char *checks[] = {"TO", "W", "1P", "2P"};
    for (int i = 0; i < 4; ++i)
        cell(g - 32 + 8 * i, 64, g - 24 + 8 * i, 71, QString::fromLatin1(checks[i]));
    sheet.SetPen(1);
    for (int i = 0; i < 4; ++i)
        sheet.Line(g - 32 + 8 * i, 64, g - 32 + 8 * i, 99);
    sheet.SetPen(2);
    sheet.Line(0, 71, w, 71);
    sheet.Line(0, 85, w, 85);
    const double resultLeft = TableTennisColumnX(g, w, sets, sets);
    cell(g, 64, resultLeft, 71, QStringLiteral("Games"));
    cell(resultLeft, 64, w, 71, QStringLiteral("Result"));
    for (int k = 1; k <= sets; ++k) {
        const double x = TableTennisColumnX(g, w, sets, k);
        sheet.Line(x, k == sets ? 64 : 71, x, 99);
    }
    struct TPlayerRow {
        const QString &Back;
        const QString &Name;
        const QString &Origin;
    };
    const auto playerRow = [&](double ATop, double ABottom, const TPlayerRow &ARow) {
        cell(0, ATop, 9, ABottom, ARow.Back, Qt::AlignRight | Qt::AlignVCenter);
        cell(10, ATop, 40, ABottom, ARow.Name.isEmpty() ? QString() : u' ' + ARow.Name,
             Qt::AlignLeft | Qt::AlignVCenter);
        // The origin ends where the checks' first column begins.
        cell(40, ATop, std::min(65.0, g - 32), ABottom, ARow.Origin.isEmpty() ? QString() : u' ' + ARow.Origin,
             Qt::AlignLeft | Qt::AlignVCenter);
    };
    if (IsDoubles) {
        playerRow(71, 78, {BackNr1, T1P1, Club1});
        playerRow(78, 85, {BackNr2, T1P2, Club2});
        playerRow(85, 92, {BackNr3, T2P1, Club3});
        playerRow(92, 99, {BackNr4, T2P2, Club4});
    } else {
        playerRow(71, 85, {BackNr1, T1P1, Club1});
        playerRow(85, 99, {BackNr3, T2P1, Club3});
    }

    // The winner.
    sheet.SetPen(4);
    sheet.Frame(0, 102, g, 123);
    sheet.SetPen(2);
    sheet.Line(0, 109, g, 109);
    cell(0, 102, g, 109, QStringLiteral("Winner"));

    // The players' or coaches' signatures.
    sheet.SetPen(4);
    sheet.Frame(0, 126, w, 153);
    sheet.SetPen(2);
    sheet.Line(0, 133, w, 133);
    sheet.Line(0, 143, w, 143);
    sheet.Line(g, 133, g, 153);
    cell(0, 126, w, 133, QStringLiteral("Signature of Players/Coaches"));

    // The umpires.
    sheet.SetPen(4);
    sheet.Frame(0, 156, w, 183);
    sheet.SetPen(2);
    sheet.Line(g, 156, g, 183);
    sheet.Line(0, 163, w, 163);
    sheet.Line(0, 173, w, 173);
    cell(0, 156, g, 163, QStringLiteral("Umpire(s)"));
    cell(g, 156, w, 163, QStringLiteral("Signature of Umpire(s)"));
    sheet.SetFont(8, false);
    if (!Official1.isEmpty())
        sheet.Text(0, 163, w, 173, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  ") + Official1);
    if (!Official2.isEmpty())
        sheet.Text(0, 173, w, 183, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  ") + Official2);

    // The registration check.
    sheet.SetPen(4);
    sheet.Frame(0, 186, g, 207);
    sheet.SetPen(2);
    sheet.Line(0, 193, g, 193);
    sheet.Line(g / 3, 186, g / 3, 207);
    sheet.Line(2 * g / 3, 186, 2 * g / 3, 207);
    for (int i = 0; i < 3; ++i)
        cell(g * i / 3, 186, g * (i + 1) / 3, 193, QString::number(i + 1));
    cell(g, 186, w, 193, QStringLiteral("Registration Check"));

    // The equipment checks.
    sheet.SetPen(4);
    sheet.Frame(0, 210, w, 231);
    sheet.SetPen(2);
    sheet.Line(0, 217, w, 217);
    sheet.Line(0, 224, w, 224);
    const int columns = static_cast<int>(std::size(TableTennisEquipment));
    for (int i = 0; i < columns; ++i) {
        const double left = TableTennisEquipment[i].Left;
        const double right = i + 1 < columns ? TableTennisEquipment[i + 1].Left : w;
        sheet.Line(right, 210, right, 231);
        cell(left, 210, right, 217, QString::fromLatin1(TableTennisEquipment[i].Caption));
    }

    // The footer picture.
    DrawTableTennisBanner(sheet, FooterLogo, 241, w);
    canvas.restore();
}
