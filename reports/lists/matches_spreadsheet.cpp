/*
 * Collects the matches of the chosen day items and writes them to a workbook, one sheet for each
 * item that has matches. The export first gathers a list per item with PrintMatchesOfDay and opens
 * a workbook only when some list is filled. The sheets then share one set of cell formats and one
 * set of used names. Each sheet is sorted, written row by row through a writer that notes text
 * lengths, and given its column widths last. CollectPrintMatches applies a window of times to the
 * same per-item lists; the export does not use it.
 */
#include "reports/lists/matches_spreadsheet.h"

#include "reports/core/report_exports.h"

#include "model/base/date_texts.h"
#include "model/base/lists.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/report_column.h"
#include "platform/program_helpers.h"

#include <QLocale>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <set>

namespace {

// Whole milliseconds let times be compared exactly. An invalid time gives 0, the same value as
// midnight.
int TimeOfDayMSecs(TDateTime AValue)
{
    const QTime time = ToQTime(AValue);
    return time.isValid() ? time.msecsSinceStartOfDay() : 0;
}

} // namespace

// Walks the pattern in runs of one repeated letter and translates each run. "h:mm AP" gives "h",
// ":", "mm", a blank and "AM/PM", so "h:mm AM/PM".
QString SpreadsheetTimeFormat(const QLocale &ALocale)
{
    // The program's short time (ShortTimeFormat: no seconds) in the
    // spreadsheet's letters: hours, minutes and the am/pm mark.
    const QString pattern = ShortTimeFormat(ALocale);
    QString format;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        // Both hour letters become a small h; the spreadsheet picks the 12 or 24 hour clock by the
        // am/pm mark, not by the letter's case.
        if (c == u'h' || c == u'H') {
            format += run > 1 ? QStringLiteral("hh") : QStringLiteral("h");
        } else if (c == u'm') {
            // A single m is widened too, because the check at the end looks for "mm".
            format += QStringLiteral("mm");
        } else if (c == u'a' || c == u'A') {
            // "a", "ap" or "AP": one mark.
            format += QStringLiteral("AM/PM");
            // The run counts equal letters only, so in "AP" it stops after the A; the P is added
            // here or it would be copied into the format as a letter.
            if (i + run < pattern.size() && (pattern.at(i + run) == u'p' || pattern.at(i + run) == u'P'))
                ++run;
        } else if (c.isSpace()) {
            format += u' ';
        } else if (c == u't') {
            // No time zone in a cell.
        } else if (c == u'\'') {
            // A quoted text, kept as it stands.
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            // The single quotes become the double quotes a spreadsheet format uses for literal
            // text: 'h' turns into "h". Without a closing quote the rest of the pattern is the
            // text, and the run set below ends the loop.
            format += u'"' + pattern.mid(i + 1, end < 0 ? -1 : end - i - 1) + u'"';
            run = end < 0 ? pattern.size() - i : end - i + 1;
        } else {
            format += QString(run, c);
        }
        i += run;
    }
    format = format.trimmed();
    // A pattern that yields no hours or no minutes falls back to a plain format.
    if (!format.contains(QStringLiteral("mm")) || !format.contains(u'h'))
        return QStringLiteral("hh:mm");
    return format;
}

namespace {

// Excel's limit on a sheet name, and the characters it refuses there.
constexpr int SheetNameMaxLength = 31;

// Drops the refused characters, cuts to the limit and then makes the name unique. The names in
// AUsed are kept in lower case because Excel treats names differing only in case as equal.
QString ValidSheetName(const QString &AName, std::set<QString> &AUsed)
{
    QString base;
    for (const QChar c : AName)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            base += c;
    base = base.left(SheetNameMaxLength).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Sheet");
    QString name = base;
    for (int n = 2; AUsed.count(name.toLower()) > 0; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The base is shortened to make room for the number: with " (2)", four characters, a
        // 31-character base keeps 27, so the result stays within the limit.
        name = base.left(SheetNameMaxLength - static_cast<int>(suffix.size())) + suffix;
    }
    AUsed.insert(name.toLower());
    return name;
}

// The formats of a day's sheets, made once per workbook: each cell kind
// with and without the thin bottom border of a time change.
struct TSheetFormats {
    lxw_format *TournamentName = nullptr;
    lxw_format *SheetName = nullptr;
    lxw_format *Caption = nullptr;
    // The index is the border: 0 without, 1 with the bottom line, the same value WriteMatchCell
    // receives as ABorder.
    lxw_format *Text[2] = {};
    lxw_format *Bold[2] = {};
    lxw_format *Time[2] = {};

    // The formats belong to the workbook, which frees them when it closes, so this struct only
    // points at them and must not be used after that.
    explicit TSheetFormats(lxw_workbook *AWorkbook)
    {
        const QByteArray timeFormat = SpreadsheetTimeFormat(QLocale()).toUtf8();
        TournamentName = workbook_add_format(AWorkbook);
        format_set_bold(TournamentName);
        format_set_font_size(TournamentName, 12);
        SheetName = workbook_add_format(AWorkbook);
        format_set_bold(SheetName);
        format_set_font_size(SheetName, 16);
        Caption = workbook_add_format(AWorkbook);
        format_set_bold(Caption);
        format_set_bottom(Caption, LXW_BORDER_THIN);
        for (int border = 0; border < 2; ++border) {
            Text[border] = workbook_add_format(AWorkbook);
            Bold[border] = workbook_add_format(AWorkbook);
            format_set_bold(Bold[border]);
            Time[border] = workbook_add_format(AWorkbook);
            format_set_num_format(Time[border], timeFormat.constData());
            if (border) {
                format_set_bottom(Text[border], LXW_BORDER_THIN);
                format_set_bottom(Bold[border], LXW_BORDER_THIN);
                format_set_bottom(Time[border], LXW_BORDER_THIN);
            }
        }
    }
};

// Column widths fitted to the texts written (characters).
class TColumnFit {
public:
    // Keeps the widest value per column. Columns skipped while growing stay 0, which Apply reads
    // as nothing noted.
    void Note(lxw_col_t ACol, double AChars)
    {
        if (ACol >= FWidths.size())
            FWidths.resize(ACol + 1, 0);
        FWidths[ACol] = std::max(FWidths[ACol], AChars);
    }
    void Apply(lxw_worksheet *ASheet) const
    {
        // Column 0 keeps the sheet's default, so the titles do not widen it.
        for (size_t col = 1; col < FWidths.size() && col <= 40; ++col)
            if (FWidths[col] > 0)
                worksheet_set_column(ASheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), FWidths[col] + 1,
                                     nullptr);
    }

private:
    std::vector<double> FWidths;
};

// Writes cells and notes their lengths in one step, so the column widths follow what was written.
// The formats and the fit are references and must outlive the writer.
class TDaySheetWriter {
public:
    TDaySheetWriter(lxw_worksheet *ASheet, const TSheetFormats &AFormats, TColumnFit &AFit)
        : FSheet(ASheet), FFormats(AFormats), FFit(AFit)
    {
    }

    void Text(lxw_row_t ARow, lxw_col_t ACol, const QString &AText, lxw_format *AFormat)
    {
        if (AText.isEmpty()) {
            // An empty cell still carries its border.
            if (AFormat)
                worksheet_write_blank(FSheet, ARow, ACol, AFormat);
            return;
        }
        const QByteArray utf8 = AText.toUtf8();
        worksheet_write_string(FSheet, ARow, ACol, utf8.constData(), AFormat);
        // Bold letters run wider, so they count for a tenth more: 20 bold characters note 22, and
        // Apply makes the column 23.
        FFit.Note(ACol, static_cast<double>(AText.size()) *
                            (AFormat == FFormats.Bold[0] || AFormat == FFormats.Bold[1] ? 1.1 : 1.0));
    }
    void Number(lxw_row_t ARow, lxw_col_t ACol, double AValue, lxw_format *AFormat)
    {
        worksheet_write_number(FSheet, ARow, ACol, AValue, AFormat);
        // Measures the plain number, not its formatted look: a cell holding 0.604167 counts 8
        // characters even when its format shows only hours and minutes.
        FFit.Note(ACol, static_cast<double>(QString::number(AValue).size()));
    }

private:
    lxw_worksheet *FSheet;
    const TSheetFormats &FFormats;
    TColumnFit &FFit;
};

// Builds the name, then the extra information in brackets when there is some, then the seed text.
// The entry must be that of the same side as the name, hence the one AFirst for both.
QString SideText(const TMatch &AMatch, const TMatchListSides &ASides, bool AFirst, TMatchExtra AExtra)
{
    const TEntry *entry = AFirst ? ASides.FirstEntry : ASides.SecondEntry;
    QString text = MatchListSideName(AMatch, ASides, AFirst, false);
    const QString extra = AExtra == meNone ? QString() : MatchListExtraText(entry, AExtra);
    if (!extra.isEmpty())
        text += QStringLiteral(" (") + extra + QStringLiteral(")");
    return text + MatchListSeedText(AMatch, entry);
}

// Each branch writes its cell in the ABorder variant, even when there is no text, so the line
// under a time change runs unbroken across the row.
void WriteMatchCell(TDaySheetWriter &AWriter, const TSheetFormats &AFormats, lxw_row_t ARow, lxw_col_t ACol,
                    int AColumnID, const TMatch &AMatch, const TMatchListSides &ASides, TMatchExtra AExtra, int ABorder)
{
    lxw_format *text = AFormats.Text[ABorder];
    switch (AColumnID) {
    case 1:
        AWriter.Number(ARow, ACol, AMatch.ID, text);
        return;
    case 2:
        AWriter.Text(ARow, ACol, AMatch.Draw() ? AMatch.Draw()->DrawName() : QString(), text);
        return;
    case 3:
        AWriter.Number(ARow, ACol, AMatch.matchNr, text);
        return;
    case 4:
        AWriter.Text(ARow, ACol, SideText(AMatch, ASides, true, AExtra),
                     ASides.FirstWon ? AFormats.Bold[ABorder] : text);
        return;
    case 5:
        AWriter.Text(ARow, ACol, SideText(AMatch, ASides, false, AExtra), text);
        return;
    case 6:
        AWriter.Text(ARow, ACol, AMatch.PlayTimeAsString(), text);
        return;
    case 7:
        AWriter.Text(ARow, ACol, AMatch.Court() ? AMatch.Court()->Name : QString(), text);
        return;
    case 8:
        AWriter.Text(ARow, ACol, AMatch.CalcLocation() ? AMatch.CalcLocation()->Name : QString(), text);
        return;
    case 9:
        AWriter.Text(ARow, ACol, AMatch.RoundName, text);
        return;
    case 10: {
        // The score as read, without the blank the sets end with.
        QString score = MatchListScore(AMatch, ASides);
        while (score.endsWith(QLatin1Char(' ')))
            score.chop(1);
        AWriter.Text(ARow, ACol, score, text);
        return;
    }
    case 11:
        // A duration of 0 leaves the cell blank instead of showing a 0.
        if (AMatch.Duration() != 0)
            AWriter.Number(ARow, ACol, AMatch.Duration(), text);
        else
            AWriter.Text(ARow, ACol, QString(), text);
        return;
    case 13:
    case 14:
        AWriter.Text(
            ARow, ACol,
            MatchListOfficialText(AColumnID == 13 ? AMatch.Official1() : AMatch.Official2(), AExtra == meCountry),
            text);
        return;
    case 20:
    case 21: {
        // The time of day alone, as a date-time value.
        // Blank where no time is known, not midnight.
        const TDateTime when = AColumnID == 20 ? AMatch.StartTime : AMatch.EndTime;
        if (TimeOfDayMSecs(when) == 0)
            AWriter.Text(ARow, ACol, QString(), AFormats.Time[ABorder]);
        else
            AWriter.Number(ARow, ACol, TimeOf(when), AFormats.Time[ABorder]);
        return;
    }
    default:
        AWriter.Text(ARow, ACol, QString(), text);
        return;
    }
}

// One day's sheet of the matches (not empty).
void WriteDaySheet(lxw_workbook *AWorkbook, const TSheetFormats &AFormats, const TPrintMatchesChoice &AChoice,
                   TMatchList &AMatches, std::set<QString> &AUsedNames)
{
    // The name comes from the first match, which is why the list may not be empty. It is passed
    // through ValidSheetName because day and month names depend on the locale.
    const QString name = ValidSheetName(MatchesSheetName(AMatches.Items(0)->PlayTime()), AUsedNames);
    const QByteArray utf8Name = name.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(AWorkbook, utf8Name.constData());
    if (!sheet)
        throw EReportExportError(QStringLiteral("Cannot add the sheet %1").arg(name));
    TColumnFit fit;
    TDaySheetWriter writer(sheet, AFormats, fit);
    const TTournament *t = AChoice.Tournament;
    const QString tournamentName = t && t->TournamentInformation ? t->TournamentInformation->TournamentName : QString();
    const QByteArray title = tournamentName.toUtf8();
    worksheet_write_string(sheet, 0, 0, title.constData(), AFormats.TournamentName);
    worksheet_write_string(sheet, 1, 0, utf8Name.constData(), AFormats.SheetName);
    const QByteArray subtitle = (GetApplicationTitle() + QStringLiteral(" - ") + (t ? t->Website : QString())).toUtf8();
    worksheet_write_string(sheet, 2, 0, subtitle.constData(), nullptr);

    const TReportColumnList *fields = AChoice.Fields;
    const int fieldCount = fields ? fields->Count() : 0;
    for (int i = 0; i < fieldCount; ++i) {
        const QByteArray caption = fields->Items(i)->Caption.toUtf8();
        worksheet_write_string(sheet, 3, static_cast<lxw_col_t>(i), caption.constData(), AFormats.Caption);
        // The captions are written directly, not through the writer, so their bold width is noted
        // by hand.
        fit.Note(static_cast<lxw_col_t>(i), fields->Items(i)->Caption.size() * 1.1);
    }

    // Must precede the loop, since the border of a row depends on the match after it. The caller's
    // list itself is reordered.
    SortPrintMatches(AMatches, AChoice.CourtOrder);
    for (int m = 0; m < AMatches.Count(); ++m) {
        const TMatch &match = *AMatches.Items(m);
        const TMatch *next = AMatches.Items(m + 1);
        // A row gets the line when the next match has another play time: of rows at 9:00, 9:00 and
        // 9:30 the second one has it. The last row has no next match and no line.
        const int border = next && CompareDateTime(next->PlayTime(), match.PlayTime()) != 0 ? 1 : 0;
        const TMatchListSides sides = MatchListSides(match);
        // Rows 0 to 2 hold the titles and row 3 the captions.
        const auto row = static_cast<lxw_row_t>(4 + m);
        for (int i = 0; i < fieldCount; ++i)
            WriteMatchCell(writer, AFormats, row, static_cast<lxw_col_t>(i), fields->Items(i)->ColumnID, match, sides,
                           AChoice.Extra, border);
    }
    // Only now are all captions and cells noted.
    fit.Apply(sheet);
}

} // namespace

// The list is emptied first, so without a tournament the result is empty and a list can be reused
// between calls. With a location chosen, a match that has none is left out as well.
void PrintMatchesOfDay(const TPrintMatchesChoice &AChoice, const TTournamentDay *ADay, TMatchList &AMatches)
{
    AMatches.Clear();
    if (!AChoice.Tournament)
        return;
    if (ADay)
        AChoice.Tournament->GetMatchesPerDay(ADay, AMatches);
    else
        AChoice.Tournament->GetNotScheduleMatches(AMatches);
    if (!AChoice.Location)
        return;
    TMatchList kept;
    for (TMatch *match : AMatches)
        if (match->CalcLocation() == AChoice.Location)
            kept.Add(match);
    AMatches = kept;
}

// The window does not run past midnight: a start later than the end keeps nothing. A match without
// a valid time counts as 00:00, so it is kept only when the window starts there.
void CollectPrintMatches(const TPrintMatchesChoice &AChoice, TDateTime ATime1, TDateTime ATime2, TMatchList &AMatches)
{
    AMatches.Clear();
    const int from = TimeOfDayMSecs(ATime1);
    const int to = TimeOfDayMSecs(ATime2);
    TMatchList day;
    for (const TTournamentDay *item : AChoice.Days) {
        PrintMatchesOfDay(AChoice, item, day);
        for (TMatch *match : day) {
            const int at = TimeOfDayMSecs(match->PlayTime());
            // For a window of 9:00 to 12:00, 32400000 to 43200000, a match at 12:00 is kept and
            // one at 12:01, 43260000, is not.
            if (at >= from && at <= to)
                AMatches.Add(match);
        }
    }
}

void SortPrintMatches(TMatchList &AMatches, bool ACourtOrder)
{
    if (ACourtOrder)
        AMatches.SortCourt();
    else
        AMatches.SortTimeMatchOrder();
}

QString ProposedMatchesFileName(const TTournament *ATournament, const TLocation *ALocation)
{
    QString name =
        QStringLiteral("Matches of") + QStringLiteral(" ") +
        (ATournament && ATournament->TournamentInformation ? ATournament->TournamentInformation->TournamentName
                                                           : QString());
    if (ALocation)
        name += QStringLiteral(" (") + ALocation->Name + QStringLiteral(")");
    // Cleaning comes last, so that the tournament's and the location's names are covered too.
    return RemoveInvalidFileNameChars(name);
}

QString MatchesSheetName(TDateTime APlayTime)
{
    if (DateOf(APlayTime) == 0)
        return QStringLiteral("Not scheduled");
    // The month needs capital letters here: in Qt's patterns a small m means minutes.
    return QLocale().toString(ToQDate(APlayTime), QStringLiteral("dddd dd MMM yyyy"));
}

bool ExportMatchesSpreadsheet(const TPrintMatchesChoice &AChoice, const QString &AFileName)
{
    std::vector<TMatchList> days;
    for (const TTournamentDay *item : AChoice.Days) {
        TMatchList matches;
        PrintMatchesOfDay(AChoice, item, matches);
        if (matches.Count() > 0)
            days.push_back(matches);
    }
    // Decided before the workbook is opened, so that no file is left behind when there is nothing
    // to print.
    if (days.empty())
        return false;
    WriteWorkbook(AFileName, [&](lxw_workbook *AWorkbook) {
        const TSheetFormats formats(AWorkbook);
        // Kept across all sheets, because a sheet name must be unique within the workbook.
        std::set<QString> used;
        for (TMatchList &matches : days)
            WriteDaySheet(AWorkbook, formats, AChoice, matches, used);
    });
    return true;
}
