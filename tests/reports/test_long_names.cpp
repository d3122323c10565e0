// Every report with 60-character names (players, clubs, courts,
// locations, the tournament) and six-digit match IDs, written as PDF and
// read back with pdftotext -bbox: each text lies inside its box (on the
// page body, not over another text, the card's names in their column,
// the sign's time and court before its set boxes), and what must show
// whole (IDs, event names, the player's match times) does. With FX_KEEP_REPORTS
// naming a folder, the PDFs are also copied there (scripts/long_name_pages.sh
// makes the pictures of docs/reports/long-names/ from them).

#include "common/datetime.h"
#include "common/program_folder.h"
#include "model/base/lists.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/report_column.h"
#include "model/vocabulary/sports.h"
#include "platform/program_faces.h"
#include "reports/cards/report_match_cards.h"
#include "reports/core/report_exports.h"
#include "reports/draws/draw_sheet_report.h"
#include "reports/lists/matches_per_day.h"
#include "reports/lists/matches_spreadsheet.h"
#include "reports/lists/player_matches.h"
#include "reports/receipt/report_receipt.h"
#include "reports/sheets/score_sheet_report.h"
#include "reports/signs/match_sign.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_columns.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include "reports/long_names.h"
#include "reports/match_cards_sample.h"
#include "reports/matches_sample.h"
#include "reports/pdf_words.h"
#include "reports/receipt_sample.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int NameLength = 60;

class LongNames : public ::testing::Test {
protected:
    std::vector<TPdfPage> Written(const TReportPrinter &APrinter, const char *AName)
    {
        EXPECT_TRUE(Dir.isValid());
        const QString file = Dir.filePath(QString::fromLatin1(AName));
        ExportPDF(APrinter, file);
        // A copy to look at, when asked for.
        const QString keep = qEnvironmentVariable("FX_KEEP_REPORTS");
        if (!keep.isEmpty()) {
            QFile::remove(QDir(keep).filePath(QString::fromLatin1(AName)));
            QFile::copy(file, QDir(keep).filePath(QString::fromLatin1(AName)));
        }
        std::vector<TPdfPage> pages = PdfPages(file);
        EXPECT_FALSE(pages.empty());
        return pages;
    }
    // Every word on the page body, over no other word; and inside the box
    // it was laid out in, where the report lays its texts out in boxes
    // (AInBoxes).
    // ABoxTolerance: how far (millimetres) a word may reach past its box.
    static void ExpectEveryTextInItsBox(const std::vector<TPdfPage> &APages, const TReportPrinter &APrinter,
                                        bool AInBoxes = false, double ABoxTolerance = 0.3)
    {
        ExpectWordsOnPage(APages, 1.0);
        ExpectNoWordOverWord(APages);
        ExpectNoWordAcrossALine(APages, APrinter);
        if (AInBoxes)
            ExpectWordsInTheirBoxes(APages, APrinter, true, ABoxTolerance);
    }
    static bool Has(const std::vector<TPdfPage> &APages, const QString &AWord)
    {
        for (const TPdfPage &page : APages)
            for (const TPdfBox &w : page.Words)
                if (w.Text == AWord)
                    return true;
        return false;
    }
    QTemporaryDir Dir;
};

// A player's or a club's name on a card, as the fixture makes them.
bool IsNameOrClub(const QString &AWord)
{
    static const QRegularExpression start(QStringLiteral("^(P\\d+|Club)"), QRegularExpression::CaseInsensitiveOption);
    return start.match(AWord).hasMatch();
}

} // namespace

TEST_F(LongNames, MatchCardsKeepNamesInTheirColumnAndTheWinnerLineOffTheRequest)
{
    TMatchCardsSample s;
    LengthenNames(s.Tournament, NameLength);
    struct TCase {
        int PerPage;
        double PageMargin; // left and right
        double Column;     // a column's width
    };
    for (const TCase c : {TCase{6, 6, 142.5}, TCase{8, 6, 99}}) {
        SCOPED_TRACE(c.PerPage);
        auto report = MatchCardsOfFirstDay(s);
        report->SetCardsPerPage(c.PerPage);
        report->Prepare();
        const std::vector<TPdfPage> pages = Written(report->Printer(), c.PerPage == 6 ? "cards-6.pdf" : "cards-8.pdf");
        ExpectEveryTextInItsBox(pages, report->Printer());
        int names = 0;
        for (const TPdfPage &page : pages)
            for (const TPdfBox &w : page.Words) {
                if (!IsNameOrClub(w.Text))
                    continue;
                ++names;
                // The names column: 10 mm in from the card's left, 60 % of
                // the inner width.
                const int column = static_cast<int>((w.Left - c.PageMargin) / c.Column);
                const double left = c.PageMargin + column * c.Column + 10;
                const double right = left + 0.6 * (c.Column - 20);
                EXPECT_GE(w.Left, left + 1.9) << w.Text.toStdString();
                EXPECT_LE(w.Right, right + 0.3) << w.Text.toStdString();
            }
        EXPECT_GE(names, s.FirstDay.Count());
    }
}

TEST_F(LongNames, MatchSigns)
{
    TMatchCardsSample s;
    LengthenNames(s.Tournament, NameLength);
    TMatchList list;
    auto report = MatchSignsOfFirstDay(s, 4, list);
    report->Prepare();
    const std::vector<TPdfPage> pages = Written(report->Printer(), "signs.pdf");
    ExpectEveryTextInItsBox(pages, report->Printer());
    // The time and the court share their rows with the set boxes and end
    // where the first box begins (sign and unit row in millimetres).
    const TReportPrinter &printer = report->Printer();
    const double mm = 25.4 / printer.Resolution();
    const double q = std::lround(printer.YSize(report->QRMatchSign1->Height) / 18.0) * mm;
    const double top = report->MarginTop + report->QRMatchSign1->Top / 10;
    const double right = report->MarginLeft + (report->QRMatchSign1->Left + report->QRMatchSign1->Width) / 10;
    ASSERT_EQ(pages.size(), static_cast<size_t>(list.Count()));
    for (size_t p = 0; p < pages.size(); ++p) {
        const double boxes = right - MatchSignSetCount(*list.GetMatch(static_cast<int>(p))) * 2 * q;
        int courts = 0;
        for (const TPdfBox &w : pages[p].Words) {
            const double middle = (w.Top + w.Bottom) / 2;
            if (middle < top + 8 * q || middle > top + 12 * q)
                continue;
            courts += w.Text == QStringLiteral("Court:");
            EXPECT_LE(w.Right, boxes + 0.1) << "page " << p + 1 << ": \"" << w.Text.toStdString() << "\"";
        }
        EXPECT_EQ(courts, 1) << "page " << p + 1;
    }
}

TEST_F(LongNames, ScoreSheetsOfEverySport)
{
    TMatchCardsSample s;
    LengthenNames(s.Tournament, NameLength);
    TTournament &t = s.Tournament;
    t.ScoreSheetInfo = 4;
    TMatchList list;
    for (int i = 0; i < 2 && i < s.FirstDay.Count(); ++i)
        list.Add(s.FirstDay.GetMatch(i));
    // A match whose second side is not known yet.
    for (TMatch *m : *t.Matches)
        if (m->IsMatch() && m->Entry1() && !m->Entry2() && list.Count() < 3)
            list.Add(m);
    const TConfiguration settings;
    TTournament *previous = CurrentTournament;
    CurrentTournament = &t;
    const struct {
        int Sport;
        const char *File;
    } sports[] = {
        {SportTennis, "sheets-tennis.pdf"},         {SportSquash, "sheets-squash.pdf"},
        {SportBadminton, "sheets-badminton.pdf"},   {SportTableTennis, "sheets-table-tennis.pdf"},
        {SportVolleyball, "sheets-volleyball.pdf"},
    };
    for (const auto &sport : sports) {
        SCOPED_TRACE(sport.File);
        t.Sport = static_cast<unsigned char>(sport.Sport);
        TqrScoreSheet report(t, settings, ProgramFolder());
        report.SetMatchList(&list);
        report.Prepare();
        ExpectEveryTextInItsBox(Written(report.Printer(), sport.File), report.Printer(), true);
    }
    CurrentTournament = previous;
}

TEST_F(LongNames, MatchesPerDayShowsWholeIDsAndKeepsCellsToTheirColumns)
{
    TTournament t;
    BuildMatchesSample(t);
    LengthenNames(t, NameLength);
    TReportColumns columns(&t);
    columns.InitMatchColumns(&t);
    TReportColumnList fields;
    for (const int id : {1, 6, 2, 3, 7, 8, 9, 4, 5, 10, 11})
        if (TReportColumn *column = columns.ItemByID(id))
            fields.Add(column);
    TPrintMatchesChoice choice;
    choice.Tournament = &t;
    choice.Fields = &fields;
    choice.Days = {t.TournamentDays->Items(0)};
    TMatchList matches;
    CollectPrintMatches(choice, 0, EncodeTime(23, 59, 59, 999), matches);
    SortPrintMatches(matches, false);
    ASSERT_GT(matches.Count(), 0);
    TqrMatchesPerDay report(&t);
    report.ShowSeed = true;
    report.AddColumns(fields, matches);
    report.Init(&matches);
    report.Prepare();
    const std::vector<TPdfPage> pages = Written(report.Printer(), "per-day.pdf");
    ExpectEveryTextInItsBox(pages, report.Printer());
    for (const TMatch *m : matches)
        EXPECT_TRUE(Has(pages, QString::number(m->ID))) << m->ID;
}

TEST_F(LongNames, PlayerMatches)
{
    TTournament t;
    BuildMatchesSample(t);
    LengthenNames(t, NameLength);
    TPlayerList players;
    for (TPlayer *p : *t.Players) {
        TMatchList toPlay;
        p->MatchesToPlay(toPlay, false, false);
        if (toPlay.Count() > 0 && players.Count() < 6)
            players.Add(p);
    }
    ASSERT_GT(players.Count(), 0);
    TqrPlayerMatches report(&t);
    report.Init(&players);
    report.Prepare();
    const std::vector<TPdfPage> pages = Written(report.Printer(), "player-matches.pdf");
    ExpectEveryTextInItsBox(pages, report.Printer());
    // Every row's date and time of day shows whole: each word of the time
    // texts is printed at least as often as the rows hold it.
    QHash<QString, int> expected;
    for (const TPlayer *p : players) {
        TMatchList toPlay;
        p->MatchesToPlay(toPlay, false, false);
        for (const TMatch *m : toPlay)
            for (const QString &word : m->PlayTimeAsString().split(u' ', Qt::SkipEmptyParts))
                ++expected[word];
    }
    EXPECT_FALSE(expected.isEmpty());
    QHash<QString, int> printed;
    for (const TPdfPage &page : pages)
        for (const TPdfBox &w : page.Words)
            ++printed[w.Text];
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_GE(printed.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(LongNames, ReceiptBreaksItsEventsBetweenEvents)
{
    TReceiptSample s;
    LengthenNames(s.Tournament, NameLength);
    for (TEvent *e : *s.Tournament.Events)
        e->Name = LongName(QStringLiteral("Event%1").arg(e->ID), 30);
    TqrReceipt report(&s.Tournament);
    report.Init(&s.Players);
    report.Prepare();
    const std::vector<TPdfPage> pages = Written(report.Printer(), "receipt.pdf");
    ExpectEveryTextInItsBox(pages, report.Printer());
    for (const TPlayer *p : s.Players)
        for (const QString &event : ReceiptEventTexts(*p))
            for (const QString &word : event.split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(Has(pages, word)) << word.toStdString();
}

TEST_F(LongNames, DrawSheetKeepsEveryTextInItsCellOnEveryPage)
{
    TTournament t;
    BuildSample(TSampleSport::Badminton, t, {});
    LengthenNames(t, NameLength);
    TDraw *largest = nullptr;
    for (TDraw *draw : *t.Draws)
        if (!draw->IsRoundRobin() && (!largest || draw->DrawSize > largest->DrawSize))
            largest = draw;
    ASSERT_NE(largest, nullptr);
    ASSERT_GE(largest->DrawSize, 64);
    // With the players' dates of birth in a column before the first round.
    largest->Columns = DrawColumnBits::DateOfBirth;
    for (TPlayer *p : *t.Players)
        p->DateOfBirth = EncodeDate(1990, 12, 28);
    TDravoDraw sheet;
    QFont font = ReportFace(TReportFace::DejaVuSans);
    font.setPixelSize(11);
    sheet.setFont(font);
    sheet.Build(largest, DrawSheetPlans(*largest).front());
    TqrDrawSheet report(sheet);
    report.Prepare();
    const std::vector<TPdfPage> pages = Written(report.Printer(), "draw-sheet-64.pdf");
    ASSERT_GE(pages.size(), 2u);
    // The sheet's texts are laid out in the face they print in: each word
    // keeps to its cell's text box within a tenth of a millimetre.
    ExpectEveryTextInItsBox(pages, report.Printer(), true, 0.1);
    // Every page has its rows' names (each cut to its cell, so by their
    // start), not only the heading; printed no smaller than the reports'
    // floor of 4 points (a line of DejaVu Sans is 1.164 of its size high).
    constexpr double FloorLine = 4 * 1.164 * 25.4 / 72 - 0.05;
    for (size_t p = 0; p < pages.size(); ++p) {
        int names = 0;
        for (const TPdfBox &w : pages[p].Words)
            if (IsNameOrClub(w.Text)) {
                ++names;
                EXPECT_GE(w.Height(), FloorLine) << "page " << p + 1 << ": " << w.Text.toStdString();
            }
        EXPECT_GE(names, 1) << "page " << p + 1;
    }
}
