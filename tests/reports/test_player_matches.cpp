// The player-matches report over the badminton sample: a block a player
// with the header titled by the name (after two blanks), a row per match
// still to play, the address block only when asked, blocks kept whole on
// a page and separated by a line, or a page each.

#include "reports/lists/player_matches.h"

#include "reports/common/report_header.h"

#include "model/base/lists.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"

#include "reports/core/report_exports.h"
#include "reports/matches_sample.h"
#include "reports/pdf_words.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QHash>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Lays out the player-matches report over a sample tournament and reads back the text items it
// printed. The tournament T is built once for the suite and shared, so a test that changes a
// player has to undo it. A test picks its players with PlayersWithMatches, sets the report's
// options, then calls Init and Prepare, and only after that looks at pages and items. MatchCount
// and Title give the expected values. Two tests build a tournament of their own instead.
class PlayerMatches : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The default locale holds for the whole process, so it is fixed before the sample is
        // built, and the teardown sets the system's locale again.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        T = new TTournament();
        BuildMatchesSample(*T);
    }
    static void TearDownTestSuite()
    {
        delete T;
        T = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // Players with matches still to play, as many as asked.
    TPlayerList PlayersWithMatches(int ACount) const
    {
        TPlayerList players;
        for (TPlayer *p : *T->Players) {
            // Tested before the player is looked at, so asking for 0 gives an empty list. When the
            // sample runs short the list is shorter than asked, which is why callers assert its
            // count.
            if (players.Count() >= ACount)
                break;
            TMatchList matches;
            p->MatchesToPlay(matches, false, false);
            if (matches.Count() > 0)
                players.Add(p);
        }
        return players;
    }
    // Asks with the same arguments as PlayersWithMatches, so a player picked there counts at least
    // one.
    static int MatchCount(const TPlayer *APlayer)
    {
        TMatchList matches;
        APlayer->MatchesToPlay(matches, false, false);
        return matches.Count();
    }
    // Compared for equality with a whole text item. The paging tests spell out the same prefix
    // themselves, so a change of wording has to be made there too.
    static QString Title(const TPlayer *APlayer) { return QStringLiteral("Matches of  ") + APlayer->FormatName(); }

    static TTournament *T;
};

TTournament *PlayerMatches::T = nullptr;

TEST_F(PlayerMatches, OnePlayerHeaderAndRows)
{
    const TPlayerList players = PlayersWithMatches(1);
    ASSERT_EQ(players.Count(), 1);
    const TPlayer *player = players.Items(0);
    TqrPlayerMatches report(T);
    report.Init(&players);
    report.Prepare();
    EXPECT_EQ(report.Printer().PageCount(), 1);
    EXPECT_EQ(report.Printer().Orientation, QPageLayout::Landscape);
    int titles = 0;
    int rows = 0;
    bool captions = false;
    for (const TReportTextItem &item : report.Printer().TextItems()) {
        titles += item.Text == Title(player) ? 1 : 0;
        // An item that is exactly a dash counts as one match row. The total holds only while each
        // row prints one such item and nothing else prints a lone dash.
        rows += item.Text == QStringLiteral("-") ? 1 : 0;
        captions = captions || item.Text == QStringLiteral("Team1");
        // No address block unless asked.
        EXPECT_NE(item.Text, player->FLName());
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(rows, MatchCount(player));
    EXPECT_TRUE(captions);
    EXPECT_EQ(report.lblCourtCaption->Caption, QStringLiteral("Court"));
    TMatchList matches;
    player->MatchesToPlay(matches, false, false);
    // Items(0) exists because PlayersWithMatches takes only players with a match to play.
    const QString team1 = matches.Items(0)->Team1(false, false, true);
    bool found = false;
    for (const TReportTextItem &item : report.Printer().TextItems())
        found = found || item.Text == team1;
    EXPECT_TRUE(found) << team1.toStdString();
}

TEST_F(PlayerMatches, AddressBlockWhenAsked)
{
    const TPlayerList players = PlayersWithMatches(1);
    ASSERT_EQ(players.Count(), 1);
    TPlayer *player = players.Items(0);
    const QString city = player->City;
    player->City = QStringLiteral("Utrecht");
    TqrPlayerMatches report(T);
    report.ShowAddress = true;
    report.Init(&players);
    report.Prepare();
    // Put back before the first ASSERT, which would leave the test early and leave the shared
    // player changed. The laid-out items keep the city they were printed with.
    player->City = city;
    std::map<QString, const TReportTextItem *> texts;
    for (const TReportTextItem &item : report.Printer().TextItems())
        texts[item.Text] = &item;
    // These have to be ASSERTs: for a text that is missing, texts[...] below would insert a null
    // pointer and then follow it.
    ASSERT_TRUE(texts.count(player->FLName()));
    ASSERT_TRUE(texts.count(player->PostalCode + QStringLiteral(" Utrecht")));
    EXPECT_TRUE(texts[player->FLName()]->Font.bold());
    EXPECT_EQ(texts[player->FLName()]->Font.pointSize(), 10);
}

TEST_F(PlayerMatches, BlocksStayWholeOnAPage)
{
    const TPlayerList players = PlayersWithMatches(40);
    ASSERT_GT(players.Count(), 10);
    TqrPlayerMatches report(T);
    report.Init(&players);
    report.Prepare();
    ASSERT_GT(report.Printer().PageCount(), 1);
    // Every page starts with a player's header, and every player's rows
    // stand on the page of his header.
    std::map<int, const TReportTextItem *> firstOnPage;
    for (const TReportTextItem &item : report.Printer().TextItems()) {
        // A new page starts with a null pointer, so its first item is taken and a higher one
        // replaces it. With Y at 30, 12 and 12 the second item stays.
        const TReportTextItem *&first = firstOnPage[item.Page];
        if (!first || item.Y < first->Y)
            first = &item;
    }
    for (const auto &[page, item] : firstOnPage)
        EXPECT_TRUE(item->Text.startsWith(QStringLiteral("Matches of  "))) << page << item->Text.toStdString();
    // Relies on the items coming in print order, a header before its rows. After a header on page
    // 2, a dash on page 3 fails; a dash before any header is compared with 0, which is no page.
    int titlePage = 0;
    for (const TReportTextItem &item : report.Printer().TextItems()) {
        if (item.Text.startsWith(QStringLiteral("Matches of  ")))
            titlePage = item.Page;
        else if (item.Text == QStringLiteral("-")) {
            EXPECT_EQ(item.Page, titlePage);
        }
    }
    EXPECT_TRUE(report.DetailBand1->FrameTop);
}

TEST_F(PlayerMatches, OnePlayerPerPage)
{
    const TPlayerList players = PlayersWithMatches(3);
    ASSERT_EQ(players.Count(), 3);
    TqrPlayerMatches report(T);
    report.OnePlayerPerPage = true;
    report.Init(&players);
    report.Prepare();
    EXPECT_EQ(report.Printer().PageCount(), 3);
    EXPECT_FALSE(report.DetailBand1->FrameTop);
    for (const TReportTextItem &item : report.Printer().TextItems())
        if (item.Text.startsWith(QStringLiteral("Matches of  "))) {
            // Pages count from 1 and the list from 0, so page 3 must carry the title of Items(2).
            EXPECT_EQ(item.Text, Title(players.Items(item.Page - 1)));
        }
}

TEST_F(PlayerMatches, CourtWordOfTheSport)
{
    TTournament t;
    struct Case {
        const char *Word;
        const char *Caption;
    };
    const Case cases[] = {{"Table", "Table"}, {"Mat", "Mat"}, {"", "Court"}};
    for (const Case &c : cases) {
        // Set before the report is constructed, because the caption is read without Init or
        // Prepare. An empty word has to give "Court".
        t.CourtWords[0] = QString::fromLatin1(c.Word);
        TqrPlayerMatches report(&t);
        EXPECT_EQ(report.lblCourtCaption->Caption, QString::fromLatin1(c.Caption));
    }
}

} // namespace

namespace {

TEST_F(PlayerMatches, ASideStillToBeDecidedShowsItsTime)
{
    // Every player with a match whose side is the winner of another match
    // still to be played ("Winner #12 - 20-03 14:30").
    TTournament t;
    BuildSample(TSampleSport::Badminton, t, {});
    TPlayerList players;
    QStringList times;
    for (TPlayer *p : *t.Players) {
        TMatchList matches;
        p->MatchesToPlay(matches, false, false);
        // Keeps a player with several such sides from being listed twice, while the time of each
        // side is still recorded.
        bool added = false;
        for (const TMatch *m : matches)
            for (const QString &side : {m->Team1(false, false, true), m->Team2(false, false, true)})
                if (side.startsWith(QStringLiteral("Winner")) && side.contains(u':')) {
                    if (!added)
                        players.Add(p);
                    added = true;
                    // The part after the last blank: "Winner #12 - 20-03 14:30" gives "14:30".
                    times << side.section(u' ', -1);
                }
        // Tested after all matches of a player are done, so no listed player has sides whose times
        // were left out.
        if (players.Count() >= 8)
            break;
    }
    ASSERT_GT(players.Count(), 0);
    TqrPlayerMatches report(&t);
    report.Init(&players);
    report.Prepare();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("players.pdf"));
    ExportPDF(report.Printer(), file);
    QHash<QString, int> printed;
    for (const TPdfPage &page : PdfPages(file))
        for (const TPdfBox &w : page.Words)
            ++printed[w.Text];
    // Each time is printed at least as often as the sides hold it (the
    // time column may hold it too).
    QHash<QString, int> expected;
    for (const QString &time : times)
        ++expected[time];
    // A time held by two sides must be found at least twice among the words of the PDF; one that
    // is not printed counts as 0 and fails.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_GE(printed.value(it.key()), it.value()) << it.key().toStdString();
}

} // namespace
