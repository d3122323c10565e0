// The matches spreadsheet of 5,000 scheduled matches (five days of 1,000,
// 40 courts, played matches with scores and durations) against a plain
// libxlsxwriter loop that writes the same cells with the same formats
// from values computed beforehand. Both run on one thread; the runs
// interleave (ours, then the plain loop, then ours ...) and the medians
// are reported with their ratio.
//
//   bench_matches_spreadsheet [runs]

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/report_column.h"
#include "platform/program_helpers.h"
#include "reports/lists/matches_spreadsheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the program's own spreadsheet export against a bare libxlsxwriter loop on the same
// tournament. The tournament, the chosen columns and every cell of the plain version are made
// before any clock starts, so the plain loop measures only the writing, while the export also pays
// for selecting, sorting and formatting its matches. Both sides take their rows and columns from
// one choice object, which keeps the two files comparable. The ratio of the medians is thus the
// cost of the export over the library alone.
constexpr int kMatches = 5000;
constexpr int kDays = 5;

// Fills an empty tournament without random values, so every run exports the same matches. Each
// match gets two further TMatch objects as its sources, which carry the entries of its two sides.
// Classification comes last, when courts, times and results are all set.
void BuildTournament(TTournament &t)
{
    t.InitSport(2, ttRacquet);
    t.TournamentInformations->Init();
    t.TournamentInformation->TournamentName = QStringLiteral("Benchmark Open");
    t.Website = QStringLiteral("https://tournament.example.org");
    std::vector<TCourt *> courts;
    for (int i = 0; i < 40; ++i) {
        TCourt *c = t.Courts->Add();
        c->ID = i + 1;
        c->Name = QStringLiteral("Court %1").arg(i + 1);
        courts.push_back(c);
    }
    for (int d = 0; d < kDays; ++d) {
        TTournamentDay *day = t.TournamentDays->Add();
        day->ID = d + 1;
        day->Date = EncodeDate(2026, 5, 1 + d);
    }
    TEvent *event = t.Events->Add();
    event->ID = 1;
    event->Name = QStringLiteral("Men's singles");
    TDraw *draw = t.Draws->Add();
    draw->ID = 1;
    draw->Name = QStringLiteral("MS");
    draw->Event = event;
    int nextID = 1;
    for (int i = 0; i < kMatches; ++i) {
        auto line = [&](int side) {
            TPlayer *p = t.Players->Add();
            p->ID = nextID;
            p->FirstName = QStringLiteral("Player");
            p->Name = QStringLiteral("Number %1-%2").arg(i).arg(side);
            TEntry *e = t.Entries->Add();
            e->ID = nextID;
            e->SetPlayer1(p);
            TMatch *l = t.Matches->Add();
            // Player, entry and source match share one number, so it may only be raised here,
            // after the other two have used it. The offset of 100000 keeps these IDs clear of the
            // real matches' 1 to 5000.
            l->ID = 100000 + nextID++;
            l->Planning = 2001;
            l->SetDraw(draw);
            l->SetEntry(e);
            return l;
        };
        TMatch *m = t.Matches->Add();
        m->ID = i + 1;
        m->matchNr = i + 1;
        m->Planning = 1001;
        m->RoundName = QStringLiteral("R%1").arg(1 + i % 7);
        m->SetDraw(draw);
        m->Source1 = line(1);
        m->Source2 = line(2);
        m->SetCourt(courts[size_t(i % 40)]);
        // A thousand matches a day, a hundred an hour from 09:00, in slots of 40 at 0, 20 and 40
        // minutes (the last with only 20). For i = 2370 that is day 3, hour 9 + 3 = 12 and minute
        // 70 / 40 * 20 = 20, so 12:20. As a slot has at most 40 matches in a row, i % 40 gives no
        // court twice in it.
        const TDateTime when = EncodeDateTime(2026, 5, 1 + i / 1000, 9 + (i % 1000) / 100, ((i % 100) / 40) * 20);
        m->SetPlayTime(when);
        // Every third match has been played. Durations run from 30 to 49 minutes, below 60 so that
        // they fit the minutes of EncodeTime, and the end time is the start plus that same
        // duration.
        if (i % 3 == 0) {
            m->SetScores(1, 1, 21);
            m->SetScores(1, 2, 17);
            m->SetScores(2, 1, 21);
            m->SetScores(2, 2, 15);
            m->SetDuration(30 + i % 20);
            m->StartTime = when;
            m->EndTime = when + EncodeTime(0, 30 + i % 20);
            m->SetWinner(1 + i % 2);
        }
    }
    t.ClassifyAllMatches();
}

// A cell of the plain loop: computed before the clock starts.
struct TPlainCell {
    // Blank is the default, so a cell that no case fills is still written, as an empty formatted
    // one.
    enum { Text, Number, Time, Blank } Kind = Blank;
    QByteArray Utf8;
    double Value = 0;
    bool Bold = false;
};
struct TPlainSheet {
    QByteArray Name;
    std::vector<std::vector<TPlainCell>> Rows;
    // One flag for each entry of Rows, true where the row has a line under it; Widths has one
    // value for each column instead.
    std::vector<bool> Borders;
    std::vector<double> Widths;
};

// Makes one sheet for each chosen day with all texts, numbers, borders and widths worked out. Each
// day needs at least one match, because the sheet is named after the play time of the first.
std::vector<TPlainSheet> PlainSheets(const TPrintMatchesChoice &AChoice)
{
    std::vector<TPlainSheet> sheets;
    for (const TTournamentDay *day : AChoice.Days) {
        TMatchList matches;
        PrintMatchesOfDay(AChoice, day, matches);
        SortPrintMatches(matches, AChoice.CourtOrder);
        TPlainSheet sheet;
        sheet.Name = MatchesSheetName(matches.Items(0)->PlayTime()).toUtf8();
        sheet.Widths.assign(static_cast<size_t>(AChoice.Fields->Count()), 0);
        for (int m = 0; m < matches.Count(); ++m) {
            const TMatch &match = *matches.Items(m);
            const TMatchListSides sides = MatchListSides(match);
            std::vector<TPlainCell> row;
            for (int f = 0; f < AChoice.Fields->Count(); ++f) {
                TPlainCell cell;
                // An empty text becomes a blank cell, not a string cell without characters.
                auto text = [&cell](const QString &s) {
                    cell.Kind = s.isEmpty() ? TPlainCell::Blank : TPlainCell::Text;
                    cell.Utf8 = s.toUtf8();
                };
                // The column IDs are those main chooses. The draw name, column 2, is handled by
                // the default case, so a further column needs a case of its own or it will show
                // the draw name.
                switch (AChoice.Fields->Items(f)->ColumnID) {
                case 1:
                    cell.Kind = TPlainCell::Number;
                    cell.Value = match.ID;
                    break;
                case 3:
                    cell.Kind = TPlainCell::Number;
                    cell.Value = match.matchNr;
                    break;
                case 4:
                    text(MatchListSideName(match, sides, true, false));
                    cell.Bold = sides.FirstWon;
                    break;
                case 5:
                    text(MatchListSideName(match, sides, false, false));
                    break;
                case 6:
                    text(match.PlayTimeAsString());
                    break;
                case 7:
                    text(match.Court()->Name);
                    break;
                case 9:
                    text(match.RoundName);
                    break;
                case 10:
                    text(MatchListScore(match, sides));
                    break;
                case 11:
                    // A match without a duration keeps its blank cell and does not show 0.
                    if (match.Duration() != 0) {
                        cell.Kind = TPlainCell::Number;
                        cell.Value = match.Duration();
                    }
                    break;
                case 20:
                    cell.Kind = TPlainCell::Time;
                    // The date is dropped, since a spreadsheet keeps a time of day as a fraction
                    // of a day: 09:30 is 570 / 1440, about 0.396.
                    cell.Value = TimeOf(match.StartTime);
                    break;
                default:
                    text(match.DrawName());
                    break;
                }
                // The widest text so far, counted in UTF-8 bytes; number and time cells have no
                // text and add nothing. It must be read before the cell is moved into the row
                // below.
                sheet.Widths[static_cast<size_t>(f)] =
                    std::max(sheet.Widths[static_cast<size_t>(f)], static_cast<double>(cell.Utf8.size()));
                row.push_back(std::move(cell));
            }
            const TMatch *next = matches.Items(m + 1);
            // A line goes under a row when the next one starts at another time: where 09:00 is
            // followed by 09:20, under the last 09:00 row. At the last match m + 1 is past the
            // end, so next is tested for null and the sheet's last row gets no line.
            sheet.Borders.push_back(next && CompareDateTime(next->PlayTime(), match.PlayTime()) != 0);
            sheet.Rows.push_back(std::move(row));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Writes the prepared sheets with direct library calls and no model access. The formats belong to
// the workbook and are made once for all its sheets.
void WritePlain(const std::vector<TPlainSheet> &ASheets, const QStringList &ACaptions, const QString &AFile)
{
    const QByteArray path = AFile.toUtf8();
    lxw_workbook *workbook = workbook_new(path.constData());
    lxw_format *name12 = workbook_add_format(workbook);
    format_set_bold(name12);
    format_set_font_size(name12, 12);
    lxw_format *name16 = workbook_add_format(workbook);
    format_set_bold(name16);
    format_set_font_size(name16, 16);
    lxw_format *caption = workbook_add_format(workbook);
    format_set_bold(caption);
    format_set_bottom(caption, LXW_BORDER_THIN);
    lxw_format *text[2], *bold[2], *time[2];
    // A cell takes just one format, so a border can't be added to it separately and each style
    // exists twice: index 0 without and index 1 with the line below.
    for (int b = 0; b < 2; ++b) {
        text[b] = workbook_add_format(workbook);
        bold[b] = workbook_add_format(workbook);
        format_set_bold(bold[b]);
        time[b] = workbook_add_format(workbook);
        format_set_num_format(time[b], "hh:mm");
        if (b) {
            format_set_bottom(text[b], LXW_BORDER_THIN);
            format_set_bottom(bold[b], LXW_BORDER_THIN);
            format_set_bottom(time[b], LXW_BORDER_THIN);
        }
    }
    std::vector<QByteArray> captions;
    for (const QString &c : ACaptions)
        captions.push_back(c.toUtf8());
    for (const TPlainSheet &sheet : ASheets) {
        lxw_worksheet *ws = workbook_add_worksheet(workbook, sheet.Name.constData());
        // Rows and columns count from 0: three heading rows, the captions in row 3, and the
        // matches from row 4 on.
        worksheet_write_string(ws, 0, 0, "Benchmark Open", name12);
        worksheet_write_string(ws, 1, 0, sheet.Name.constData(), name16);
        worksheet_write_string(ws, 2, 0, " - https://tournament.example.org", nullptr);
        for (size_t c = 0; c < captions.size(); ++c)
            worksheet_write_string(ws, 3, static_cast<lxw_col_t>(c), captions[c].constData(), caption);
        for (size_t r = 0; r < sheet.Rows.size(); ++r) {
            const int b = sheet.Borders[r] ? 1 : 0;
            const auto row = static_cast<lxw_row_t>(4 + r);
            for (size_t c = 0; c < sheet.Rows[r].size(); ++c) {
                const TPlainCell &cell = sheet.Rows[r][c];
                const auto col = static_cast<lxw_col_t>(c);
                switch (cell.Kind) {
                case TPlainCell::Text:
                    worksheet_write_string(ws, row, col, cell.Utf8.constData(), cell.Bold ? bold[b] : text[b]);
                    break;
                case TPlainCell::Number:
                    worksheet_write_number(ws, row, col, cell.Value, text[b]);
                    break;
                case TPlainCell::Time:
                    worksheet_write_number(ws, row, col, cell.Value, time[b]);
                    break;
                case TPlainCell::Blank:
                    // The format matters here: libxlsxwriter ignores a blank cell without one, and
                    // the line under a time slot would then have gaps.
                    worksheet_write_blank(ws, row, col, text[b]);
                    break;
                }
            }
        }
        // Starts at 1, so the first column, which also holds the headings, keeps its default
        // width. The others get one character more than their widest text.
        for (size_t c = 1; c < sheet.Widths.size(); ++c)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), sheet.Widths[c] + 1,
                                 nullptr);
    }
    // Closing is what assembles and writes the file, and it frees the workbook with its formats
    // and sheets. It therefore has to stay inside the timed call.
    workbook_close(workbook);
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; with an
// even count the upper of the two middle values is returned, 3 for 1, 2, 3, 4.
double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Eleven runs by default. An argument that isn't a number reads as 0 and is raised to 1, so
    // the medians have at least one value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TTournament t;
    BuildTournament(t);
    TReportColumns columns(&t);
    columns.InitMatchColumns(&t);
    TReportColumnList fields;
    QStringList captions;
    // This order is the column order of both files. Captions are collected in the same loop, so
    // each one stands above the cells of its field.
    for (const int id : {1, 6, 2, 3, 7, 9, 4, 5, 10, 11, 20}) {
        fields.Add(columns.ItemByID(id));
        captions << columns.ItemByID(id)->Caption;
    }
    TPrintMatchesChoice choice;
    choice.Tournament = &t;
    choice.Fields = &fields;
    for (int d = 0; d < kDays; ++d)
        choice.Days.push_back(t.TournamentDays->Items(d));
    const std::vector<TPlainSheet> plain = PlainSheets(choice);
    size_t cells = 0;
    // Counts the match cells only, without headings and captions: 5,000 rows of 11 columns make
    // 55,000.
    for (const TPlainSheet &s : plain)
        cells += s.Rows.size() * fields.Count();

    // The directory and both files are removed when main returns; until then each run writes over
    // the files of the run before.
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    const QString base = dir.filePath(QStringLiteral("plain.xlsx"));
    std::vector<double> oursMs, plainMs;
    // One warm-up of each, then interleaved runs.
    ExportMatchesSpreadsheet(choice, ours);
    WritePlain(plain, captions, base);
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The export gets only the choice, so it does its selecting and sorting again within each
        // timed run. Taking turns with the plain loop lets a slow spell of the machine fall on
        // both sides.
        ExportMatchesSpreadsheet(choice, ours);
        oursMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        WritePlain(plain, captions, base);
        plainMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double o = Median(oursMs);
    const double p = Median(plainMs);
    std::printf("matches %d, sheets %zu, cells %zu, runs %d\n", kMatches, plain.size(), cells, runs);
    std::printf("spreadsheet export: median %.1f ms\n", o);
    std::printf("plain libxlsxwriter loop: median %.1f ms\n", p);
    // Above 1 the export is slower than the plain loop: 1.50 means it takes half as long again.
    std::printf("ratio: %.2f\n", o / p);
    return 0;
}
