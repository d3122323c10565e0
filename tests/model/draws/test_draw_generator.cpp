// The draw generator: the record counts and cell references of every
// maker, the template text (round trip, refusals), and the draws of the
// tournament built from generated structures.

#include "model/draw_fixture.h"

#include "model/competition/link.h"
#include "model/draws/draw_generator.h"
#include "model/draws/draw_setting.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/stage_types.h"

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

struct TRecordRow {
    int Planning, Source1, Source2, WinnerTo, LoserTo;
    bool operator==(const TRecordRow &) const = default;
};

// The rows keep the order of the generator's list, so comparing two results checks the order of
// the records as well.
std::vector<TRecordRow> Rows(const TDrawGenerator &g)
{
    std::vector<TRecordRow> rows;
    for (const TDBMatch *m : g.DBMatches)
        rows.push_back({m->Planning, m->Source1, m->Source2, m->WinnerTo, m->LoserTo});
    return rows;
}

std::vector<int> Plannings(const TDrawGenerator &g)
{
    std::vector<int> p;
    for (const TDBMatch *m : g.DBMatches)
        p.push_back(m->Planning);
    return p;
}

// A missing record is reported with its planning and comes back as a row of zeros, so the caller
// can go on with its other checks.
TRecordRow Row(const TDrawGenerator &g, int planning)
{
    const TDBMatch *m = g.DBMatches.ItemByPlanning(planning);
    EXPECT_TRUE(m) << planning;
    return m ? TRecordRow{m->Planning, m->Source1, m->Source2, m->WinnerTo, m->LoserTo} : TRecordRow{};
}

// gtest uses this to print a row when a comparison fails. It must be in the namespace of
// TRecordRow to be found by argument-dependent lookup.
std::ostream &operator<<(std::ostream &os, const TRecordRow &r)
{
    return os << "(" << r.Planning << ", " << r.Source1 << ", " << r.Source2 << ", " << r.WinnerTo << ", " << r.LoserTo
              << ")";
}

// First and Last are the plannings at the two ends of the list, in the order of making, and need
// not be the smallest and largest: match play starts at 5001. A Count of 0 stands for a size the
// maker refuses.
struct TCountCase {
    const char *Name;
    std::function<void(TDrawGenerator &)> Make;
    int Count;
    int First;
    int Last;
};

} // namespace

TEST(DrawGenerator, EveryMakerGivesItsRecordCount)
{
    // The counts follow from the rows. Elimination of 8 has 8 + 4 + 2 + 1 = 15 cells, and stopping
    // 16 at 4 gives 16 + 8 + 4 = 28. A pool of 4 has 4 lines and 12 cells beside the diagonal, or
    // 24 when played twice. Compass 16 adds up 31 for the first section, 15 for the second, two of
    // 7 and four of 3, which makes 72.
    const std::vector<TCountCase> cases = {
        {"elimination 8", [](TDrawGenerator &g) { g.MakeElimination(8); }, 15, 1001, 4008},
        {"elimination 1", [](TDrawGenerator &g) { g.MakeElimination(1); }, 1, 1001, 1001},
        {"qualifying 16 > 4", [](TDrawGenerator &g) { g.MakeQualifying(16, 4); }, 28, 3001, 5016},
        {"pool 4", [](TDrawGenerator &g) { g.MakeRoundRobin(4, 1); }, 16, 1000, 3004},
        {"pool 4 twice", [](TDrawGenerator &g) { g.MakeRoundRobin(4, 2); }, 28, 1000, 3008},
        {"swiss 8, 3 rounds", [](TDrawGenerator &g) { g.MakeSwissLadder(8, 3); }, 32, 1000, 8003},
        {"progressive 8 all places",
         [](TDrawGenerator &g) {
             // Without this the 999999 record would stay in front and the count would be 33.
             g.DBMatches.Clear(); // it appends
             g.MakeProgressive(8, 1, 8, 0);
         },
         32, 1001, 4008},
        {"compass 16", [](TDrawGenerator &g) { g.MakeCompass(16); }, 72, 1001, 702002},
        {"compass 24", [](TDrawGenerator &g) { g.MakeCompass(24); }, 0, 0, 0},
        {"match play 8", [](TDrawGenerator &g) { g.MakeMatchplay(8); }, 20, 5001, 103002},
        {"AMT 16", [](TDrawGenerator &g) { g.MakeAMT(16); }, 55, 1001, 7016},
        {"continuous 16", [](TDrawGenerator &g) { g.MakeContinuous(16); }, 92, 1001, 1016},
        {"continuous 32", [](TDrawGenerator &g) { g.MakeContinuous(32); }, 220, 1001, 1032},
        {"continuous 8", [](TDrawGenerator &g) { g.MakeContinuous(8); }, 0, 0, 0},
        {"ranking system 16", [](TDrawGenerator &g) { g.MakeRankingSystem16_5(16); }, 80, 1001, 1015},
        {"ranking system 8", [](TDrawGenerator &g) { g.MakeRankingSystem16_5(8); }, 0, 0, 0},
        {"double elimination 4", [](TDrawGenerator &g) { g.MakeDoubleElimination(4); }, 16, 1001, 103002},
        {"double elimination 8", [](TDrawGenerator &g) { g.MakeDoubleElimination(8); }, 32, 1001, 105004},
        {"double elimination 12", [](TDrawGenerator &g) { g.MakeDoubleElimination(12); }, 0, 0, 0},
        {"first round 16", [](TDrawGenerator &g) { g.MakeConsolationFirstRound(16); }, 15, 101001, 104008},
        {"first match 16", [](TDrawGenerator &g) { g.MakeConsolationFirstMatch(16); }, 23, 101001, 105008},
        {"custom 16", [](TDrawGenerator &g) { g.MakeConsolationCustom(16, 0); }, 15, 101001, 104008},
        {"custom 16 of 4", [](TDrawGenerator &g) { g.MakeConsolationCustom(16, 4); }, 7, 101001, 103004},
        {"triple plate 16", [](TDrawGenerator &g) { g.MakeConsolationTriplePlate(16); }, 37, 101001, 303004},
        {"feed-in 32 from 8", [](TDrawGenerator &g) { g.MakeConsolationFullFeedIn(32, 8); }, 55, 101001, 107016},
        {"repechage 8", [](TDrawGenerator &g) { g.MakeConsolationRepechage(8); }, 10, 101001, 103004},
        {"repechage 16", [](TDrawGenerator &g) { g.MakeConsolationRepechage(16); }, 18, 101001, 104008},
        {"repechage 32", [](TDrawGenerator &g) { g.MakeConsolationRepechage(32); }, 26, 101001, 105008},
        {"repechage 64", [](TDrawGenerator &g) { g.MakeConsolationRepechage(64); }, 34, 101001, 106008},
        {"repechage 128", [](TDrawGenerator &g) { g.MakeConsolationRepechage(128); }, 42, 101001, 107008},
        {"repechage 12", [](TDrawGenerator &g) { g.MakeConsolationRepechage(12); }, 0, 0, 0},
        {"full repechage 16", [](TDrawGenerator &g) { g.MakeConsolationFullRepechage(16); }, 26, 101001, 105008},
        {"consolation play-off", [](TDrawGenerator &g) { g.MakeConsolationPlayOff(); }, 12, 101001, 103004},
        {"beyond the largest size", [](TDrawGenerator &g) { g.MakeElimination(4096); }, 0, 0, 0},
        {"negative pool", [](TDrawGenerator &g) { g.MakeRoundRobin(-4, 1); }, 0, 0, 0},
    };
    for (const TCountCase &c : cases) {
        TDrawGenerator g;
        g.DBMatches.Add(999999, 0, 0, 0, 0); // every maker here empties the list first
        c.Make(g);
        // This must be fatal, because the last record is read by index c.Count - 1 below.
        ASSERT_EQ(g.DBMatches.Count(), c.Count) << c.Name;
        // A refused size leaves an empty list. Even the 999999 record is gone, and there is no
        // first record to look at.
        if (c.Count == 0)
            continue;
        EXPECT_EQ(g.DBMatches.Items(0)->Planning, c.First) << c.Name;
        EXPECT_EQ(g.DBMatches.Items(c.Count - 1)->Planning, c.Last) << c.Name;
        // Cells are looked up by their planning, so a number used twice would hide one of the two
        // records.
        QSet<int> seen;
        for (const TDBMatch *m : g.DBMatches) {
            EXPECT_FALSE(seen.contains(m->Planning)) << c.Name << " repeats " << m->Planning;
            seen.insert(m->Planning);
        }
    }
}

TEST(DrawGenerator, EliminationCellsFeedTheirParents)
{
    TDrawGenerator g;
    g.MakeElimination(8);
    EXPECT_EQ(Row(g, 1001), (TRecordRow{1001, 2001, 2002, 0, 0}));
    EXPECT_EQ(Row(g, 3002), (TRecordRow{3002, 4003, 4004, 2001, 0}));
    EXPECT_EQ(Row(g, 4008), (TRecordRow{4008, 0, 0, 3004, 0}));
    // The same generator is used again, so this also shows that the old structure is dropped. A
    // single line is its own final.
    g.MakeElimination(1);
    EXPECT_EQ(Rows(g), (std::vector<TRecordRow>{{1001, 0, 0, 0, 0}}));
}

TEST(DrawGenerator, RecordsCarryTheirOwnGuid)
{
    TDrawGenerator g;
    g.MakeElimination(4);
    QSet<QString> codes;
    for (const TDBMatch *m : g.DBMatches) {
        // 36 characters is the length of a GUID with its hyphens but without the braces.
        EXPECT_EQ(m->Code.size(), 36);
        EXPECT_FALSE(m->Code.startsWith(u'{'));
        codes.insert(m->Code);
    }
    EXPECT_EQ(codes.size(), 7);
    // Zero is the mark for "no reference" and must not find a record. Row 5 does not exist either,
    // as a draw of four ends at row 3.
    EXPECT_EQ(g.DBMatches.ItemByPlanning(0), nullptr);
    EXPECT_EQ(g.DBMatches.ItemByPlanning(5001), nullptr);
}

TEST(DrawGenerator, QualifyingWinnersOfTheLastRowQualify)
{
    TDrawGenerator g;
    g.MakeQualifying(16, 4);
    // Row 3, with its four lines, is the last one made. Its cells have sources but a WinnerTo of
    // 0. The rows keep the numbers they have in a full draw, so the line for p = 2 is 3002, fed by
    // 4003 and 4004.
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(Row(g, 3000 + p), (TRecordRow{3000 + p, 4000 + 2 * p - 1, 4000 + 2 * p, 0, 0}));
    EXPECT_EQ(Row(g, 4008).WinnerTo, 3004);
}

TEST(DrawGenerator, RoundRobinColumnsLeaveOutTheDiagonal)
{
    TDrawGenerator g;
    g.MakeRoundRobin(4, 1);
    // Cells 1000 to 4000 are the four lines. After them the cells come column by column: column 1
    // has 2001, 3001 and 4001 but no 1001, since no line plays itself.
    EXPECT_EQ(Plannings(g), (std::vector<int>{1000, 2000, 3000, 4000, 2001, 3001, 4001, 1002, 3002, 4002, 1003, 2003,
                                              4003, 1004, 2004, 3004}));
    EXPECT_EQ(Row(g, 3001), (TRecordRow{3001, 3000, 1000, 0, 0}));
    g.MakeRoundRobin(4, 2);
    // The second round of matches goes on in the columns after the first: column 5 is opponent 1
    // again, and column 8 is opponent 8 - 4 = 4.
    EXPECT_EQ(Row(g, 3005), (TRecordRow{3005, 3000, 1000, 0, 0}));
    EXPECT_EQ(Row(g, 1008), (TRecordRow{1008, 1000, 4000, 0, 0}));
}

TEST(DrawGenerator, ProgressivePlaysOffEveryPlace)
{
    TDrawGenerator g;
    g.MakeProgressive(8, 1, 8, 0);
    // With play-offs each row has eight lines. 1001 and 1002 share their two sources: the winner
    // of that match goes to the first, the loser to the second.
    EXPECT_EQ(Row(g, 1001), (TRecordRow{1001, 2001, 2002, 0, 0}));
    EXPECT_EQ(Row(g, 1002), (TRecordRow{1002, 2001, 2002, 0, 0}));
    EXPECT_EQ(Row(g, 2001), (TRecordRow{2001, 3001, 3002, 1001, 1002}));
    EXPECT_EQ(Row(g, 2003), (TRecordRow{2003, 3001, 3002, 1003, 1004}));
    EXPECT_EQ(Row(g, 2004), (TRecordRow{2004, 3003, 3004, 1003, 1004}));
    EXPECT_EQ(Row(g, 3005), (TRecordRow{3005, 4001, 4002, 2005, 2007}));
    // A first-round loser moves four lines down, from 3001 to 3005, and so starts the half that
    // plays for places 5 to 8.
    EXPECT_EQ(Row(g, 4001), (TRecordRow{4001, 0, 0, 3001, 3005}));
    EXPECT_EQ(Row(g, 4008), (TRecordRow{4008, 0, 0, 3004, 3008}));

    TDrawGenerator elimination;
    elimination.MakeElimination(8);
    TDrawGenerator plain;
    // A third argument of 0 turns the play-offs off, and the result must equal the plain
    // elimination record by record.
    plain.MakeProgressive(8, 1, 0, 0);
    EXPECT_EQ(Rows(plain), Rows(elimination));

    // With an offset a missing reference is the bare offset.
    TDrawGenerator moved;
    moved.MakeProgressive(4, 1, 0, 300000);
    EXPECT_EQ(Row(moved, 301001), (TRecordRow{301001, 302001, 302002, 300000, 300000}));
    EXPECT_EQ(Row(moved, 303004), (TRecordRow{303004, 0, 0, 302002, 300000}));

    // From an end size of 4 only the rows of 4 and more lines are made.
    TDrawGenerator qualifying;
    qualifying.MakeQualifying(16, 4);
    TDrawGenerator ended;
    ended.MakeProgressive(16, 4, 0, 0);
    // Only the plannings are compared, so this fixes which rows are made and in what order, but
    // not their references.
    EXPECT_EQ(Plannings(ended), Plannings(qualifying));
}

TEST(DrawGenerator, CompassLinksTheSectionsLosers)
{
    TDrawGenerator g;
    g.MakeCompass(16);
    // Both sides of a match name the same loser cell, because either of them may lose. The loser
    // cell 104001 has the same two sources as the winner cell 4001.
    EXPECT_EQ(Row(g, 5001).LoserTo, 104001);
    EXPECT_EQ(Row(g, 5002).LoserTo, 104001);
    EXPECT_EQ(Row(g, 104001), (TRecordRow{104001, 5001, 5002, 103001, 603001}));
    EXPECT_EQ(Row(g, 4001).LoserTo, 403001);
    EXPECT_EQ(Row(g, 4002).LoserTo, 403001);
    // A section can lose on to another section as well: 403001 comes from the first section and
    // sends its own loser to 502001.
    EXPECT_EQ(Row(g, 403001), (TRecordRow{403001, 4001, 4002, 402001, 502001}));
    // E's third-round losers to NE, W's first round to S.
    EXPECT_EQ(Row(g, 3004).LoserTo, 202002);
    EXPECT_EQ(Row(g, 104008).LoserTo, 603004);
    // Sections of 32 play off four places.
    g.MakeCompass(32);
    EXPECT_NE(g.DBMatches.ItemByPlanning(1003), nullptr);
    EXPECT_NE(g.DBMatches.ItemByPlanning(101004), nullptr);
}

TEST(DrawGenerator, DoubleEliminationOfFour)
{
    TDrawGenerator g;
    g.MakeDoubleElimination(4);
    // Losers of the first round drop to row 103 and those of row 4 to 102002. 3001 and 3002 feed
    // both 2001 and 2002, so the same two entries meet again: the winner of the first meeting goes
    // to 2001 and the loser to 2002.
    EXPECT_EQ(Rows(g), (std::vector<TRecordRow>{
                           {1001, 2001, 2002, 0, 0},
                           {2001, 3001, 3002, 1001, 0},
                           {2002, 3001, 3002, 1001, 0},
                           {3001, 4001, 4002, 2001, 2002},
                           {3002, 101001, 101002, 2001, 2002},
                           {4001, 5001, 5002, 3001, 102002},
                           {4002, 5003, 5004, 3001, 102002},
                           {5001, 0, 0, 4001, 103001},
                           {5002, 0, 0, 4001, 103001},
                           {5003, 0, 0, 4002, 103002},
                           {5004, 0, 0, 4002, 103002},
                           {101001, 102001, 102002, 3002, 0},
                           {102001, 103001, 103002, 101001, 0},
                           {102002, 4001, 4002, 101001, 0},
                           {103001, 5001, 5002, 102001, 0},
                           {103002, 5003, 5004, 102001, 0},
                       }));
}

TEST(DrawGenerator, DoubleEliminationFeedsTheLosersInTableOrder)
{
    TDrawGenerator g;
    g.MakeDoubleElimination(16);
    // Row 104 takes the losers of 4001, 4002; row 106 those of 5004 .. 5001.
    EXPECT_EQ(Row(g, 104002), (TRecordRow{104002, 5001, 5002, 103001, 0}));
    EXPECT_EQ(Row(g, 104004), (TRecordRow{104004, 5003, 5004, 103002, 0}));
    EXPECT_EQ(Row(g, 106002), (TRecordRow{106002, 6007, 6008, 105001, 0}));
    EXPECT_EQ(Row(g, 106008), (TRecordRow{106008, 6001, 6002, 105004, 0}));
    EXPECT_EQ(Row(g, 105002), (TRecordRow{105002, 106003, 106004, 104001, 0}));
    EXPECT_EQ(Row(g, 107008), (TRecordRow{107008, 7015, 7016, 106007, 0}));
    // The winners' cells lose to the line of the match they feed.
    EXPECT_EQ(Row(g, 5003).LoserTo, 104004);
    EXPECT_EQ(Row(g, 6001).LoserTo, 106008);
    EXPECT_EQ(Row(g, 7016).LoserTo, 107008);
}

TEST(DrawGenerator, MatchPlayAndAmtRows)
{
    TDrawGenerator g;
    g.MakeMatchplay(8);
    // A first-round loser gets a second chance at 104002, while losing at 4003 ends the way. Row 3
    // is the last row, with two winners and no final between them.
    EXPECT_EQ(Row(g, 5003), (TRecordRow{5003, 0, 0, 4002, 104002}));
    EXPECT_EQ(Row(g, 4003), (TRecordRow{4003, 5005, 5006, 3002, 0}));
    EXPECT_EQ(Row(g, 3002), (TRecordRow{3002, 4003, 4004, 0, 0}));
    EXPECT_EQ(Row(g, 104004), (TRecordRow{104004, 5007, 5008, 103002, 0}));
    EXPECT_EQ(Row(g, 103001), (TRecordRow{103001, 104001, 104002, 0, 0}));

    g.MakeAMT(16);
    // Each pair joins a winner from below with a line that has no sources, so an entry can start
    // there directly: 4001 comes from row 5, while 4002 is empty until an entry is placed on it.
    EXPECT_EQ(Row(g, 4001), (TRecordRow{4001, 5001, 5002, 3001, 0}));
    EXPECT_EQ(Row(g, 4002), (TRecordRow{4002, 0, 0, 3001, 0}));
    EXPECT_EQ(Row(g, 5003), (TRecordRow{5003, 6005, 6006, 4003, 0}));
    EXPECT_EQ(Row(g, 6007), (TRecordRow{6007, 7007, 7008, 5004, 0}));
    EXPECT_EQ(Row(g, 6008), (TRecordRow{6008, 0, 0, 5004, 0}));
    EXPECT_EQ(Row(g, 7016), (TRecordRow{7016, 0, 0, 6015, 0}));
}

TEST(DrawGenerator, ContinuousAndRankingTablesHoldTheirFirstRecords)
{
    TDrawGenerator g;
    g.MakeContinuous(16);
    // A cell may be fed from its own row here, as 3006 is by 3001 and 3002. The row number
    // therefore does not tell the round, and the elimination formula for sources and targets does
    // not apply.
    EXPECT_EQ(Row(g, 3006), (TRecordRow{3006, 3001, 3002, 2003, 2005}));
    // Winner and loser can also land in different rows: 5024 sends them to 4012 and 3012.
    EXPECT_EQ(Row(g, 5024), (TRecordRow{5024, 4001, 4002, 4012, 3012}));
    g.MakeRankingSystem16_5(16);
    EXPECT_EQ(Row(g, 4010), (TRecordRow{4010, 4007, 4008, 3005, 3009}));
    EXPECT_EQ(Row(g, 1015), (TRecordRow{1015, 2015, 2016, 0, 0}));
}

TEST(DrawGenerator, ConsolationsReferToTheMainCells)
{
    TDrawGenerator g;
    g.MakeConsolationFirstRound(16);
    // The eight first-round losers form an elimination of 8 in the 100000 section. 104001 takes
    // its entry from main cells 5001 and 5002, and from there on the sources lie within the
    // section.
    EXPECT_EQ(Row(g, 104001), (TRecordRow{104001, 5001, 5002, 103001, 0}));
    EXPECT_EQ(Row(g, 104008), (TRecordRow{104008, 5015, 5016, 103004, 0}));
    EXPECT_EQ(Row(g, 101001), (TRecordRow{101001, 102001, 102002, 0, 0}));

    g.MakeConsolationFirstMatch(16);
    // One more row is needed here. The first-round losers start in row 105, and in row 104 the odd
    // lines take the winners from there while the even ones take main losers of the next round,
    // from 4001 and 4002.
    EXPECT_EQ(Row(g, 104001), (TRecordRow{104001, 105001, 105002, 103001, 0}));
    EXPECT_EQ(Row(g, 104002), (TRecordRow{104002, 4001, 4002, 103001, 0}));
    EXPECT_EQ(Row(g, 105001), (TRecordRow{105001, 5001, 5002, 104001, 0}));
    EXPECT_EQ(Row(g, 105004), (TRecordRow{105004, 5007, 5008, 104003, 0}));

    g.MakeConsolationTriplePlate(16);
    // This cell has no source, so no main match sends a loser to it by reference. The three
    // sections count 15 + 15 + 7 = 37 records.
    EXPECT_EQ(Row(g, 204008), (TRecordRow{204008, 0, 0, 203004, 0}));
    EXPECT_EQ(Row(g, 301001), (TRecordRow{301001, 302001, 302002, 0, 0}));

    g.MakeConsolationPlayOff();
    // The loser goes on to 101002 instead of dropping out, so each of the three rows has four
    // lines.
    EXPECT_EQ(Row(g, 102001), (TRecordRow{102001, 103001, 103002, 101001, 101002}));
    EXPECT_EQ(Row(g, 101003), (TRecordRow{101003, 102003, 102004, 0, 0}));
}

TEST(DrawGenerator, FullFeedInTakesEachRoundsLosersInReversedOrder)
{
    TDrawGenerator g;
    g.MakeConsolationFullFeedIn(32, 8);
    // Row 104: the quarter-final losers of 3002, 3001, 3004, 3003.
    EXPECT_EQ(Row(g, 104002), (TRecordRow{104002, 4003, 4004, 103001, 0}));
    EXPECT_EQ(Row(g, 104004), (TRecordRow{104004, 4001, 4002, 103002, 0}));
    EXPECT_EQ(Row(g, 104006), (TRecordRow{104006, 4007, 4008, 103003, 0}));
    EXPECT_EQ(Row(g, 104008), (TRecordRow{104008, 4005, 4006, 103004, 0}));
    EXPECT_EQ(Row(g, 104001), (TRecordRow{104001, 105001, 105002, 103001, 0}));
    // Row 105 goes to the odd positions of row 104.
    EXPECT_EQ(Row(g, 105004), (TRecordRow{105004, 106007, 106008, 104003, 0}));
    // Row 106: the round-of-16 losers of 4008 .. 4001.
    EXPECT_EQ(Row(g, 106002), (TRecordRow{106002, 5015, 5016, 105001, 0}));
    EXPECT_EQ(Row(g, 106016), (TRecordRow{106016, 5001, 5002, 105008, 0}));
    // Row 107 holds the first-round losers in their plain order, since nobody has entered the
    // consolation before them.
    EXPECT_EQ(Row(g, 107001), (TRecordRow{107001, 6001, 6002, 106001, 0}));
}

TEST(DrawGenerator, RepechagesOfTheSemiFinalistsAndOfAllRounds)
{
    TDrawGenerator g;
    g.MakeConsolationRepechage(8);
    // There are two separate brackets, ending in 101001 and 101002. The lines where entries come
    // in have no sources, so the structure does not fix which main loser goes there.
    EXPECT_EQ(Rows(g), (std::vector<TRecordRow>{{101001, 102001, 102002, 0, 0},
                                                {101002, 102003, 102004, 0, 0},
                                                {102001, 103001, 103002, 101001, 0},
                                                {102002, 0, 0, 101001, 0},
                                                {102003, 103003, 103004, 101002, 0},
                                                {102004, 0, 0, 101002, 0},
                                                {103001, 0, 0, 102001, 0},
                                                {103002, 0, 0, 102001, 0},
                                                {103003, 0, 0, 102003, 0},
                                                {103004, 0, 0, 102003, 0}}));
    g.MakeConsolationRepechage(128);
    // Each doubling of the draw adds one row of eight lines below, which is why the counts in the
    // first test rise by 8: 10, 18, 26, 34, 42.
    EXPECT_EQ(Row(g, 107008), (TRecordRow{107008, 0, 0, 106007, 0}));
    EXPECT_EQ(Row(g, 106001), (TRecordRow{106001, 107001, 107002, 105001, 0}));
    EXPECT_EQ(Row(g, 104003), (TRecordRow{104003, 105003, 105004, 103002, 0}));
    EXPECT_EQ(Row(g, 103002), (TRecordRow{103002, 104003, 104004, 102001, 0}));

    g.MakeConsolationFullRepechage(16);
    EXPECT_EQ(Row(g, 101001), (TRecordRow{101001, 102001, 102002, 0, 0}));
    EXPECT_EQ(Row(g, 101002), (TRecordRow{101002, 102003, 102004, 0, 0}));
    // The semi-final losers change sides. 3003 and 3004 play for 2002, and the loser goes to
    // 102002 in the bracket of 101001. The other semi-final sends its loser to 102004.
    EXPECT_EQ(Row(g, 102002), (TRecordRow{102002, 3003, 3004, 101001, 0}));
    EXPECT_EQ(Row(g, 102004), (TRecordRow{102004, 3001, 3002, 101002, 0}));
    EXPECT_EQ(Row(g, 103003), (TRecordRow{103003, 104005, 104006, 102003, 0}));
    EXPECT_EQ(Row(g, 104002), (TRecordRow{104002, 4003, 4004, 103001, 0}));
    EXPECT_EQ(Row(g, 104004), (TRecordRow{104004, 4001, 4002, 103002, 0}));
    EXPECT_EQ(Row(g, 104006), (TRecordRow{104006, 4007, 4008, 103003, 0}));
    EXPECT_EQ(Row(g, 104008), (TRecordRow{104008, 4005, 4006, 103004, 0}));
    EXPECT_EQ(Row(g, 105001), (TRecordRow{105001, 5001, 5002, 104001, 0}));
}

TEST(DrawGenerator, LinkCompassSectionsAppendsNothingAndMakeProgressiveAppends)
{
    TDrawGenerator g;
    g.MakeElimination(4);
    g.MakeProgressive(2, 1, 0, 100000);
    // Seven cells of the elimination and three of the new section: MakeProgressive has kept what
    // was there.
    EXPECT_EQ(g.DBMatches.Count(), 7 + 3);
    // Both sections must be in the list before this call, because it only fills in references
    // between existing records.
    g.LinkCompassSections(0, 100000, 2, 4);
    // The first-round cells of the 4-draw lose to the 2-line section.
    EXPECT_EQ(Row(g, 3001).LoserTo, 102001);
    EXPECT_EQ(Row(g, 3004).LoserTo, 102002);
    // The link is also written at the receiving end: 102002 names 3004 as its second source.
    EXPECT_EQ(Row(g, 102002).Source2, 3004);
    EXPECT_EQ(g.DBMatches.Count(), 10);
}

// ---------------------------------------------------------------------------
// Templates

namespace {

// The header has to be there, since the reader drops the first line whatever it holds. The first
// column is a running number that the reader ignores.
QStringList TemplateText(const TDrawGenerator &g)
{
    QStringList lines{QStringLiteral("Cell;Planning;Source1;Source2;WinnerTo;LoserTo")};
    int n = 0;
    for (const TDBMatch *m : g.DBMatches)
        lines << QStringLiteral("%1;%2;%3;%4;%5;%6")
                     .arg(++n)
                     .arg(m->Planning)
                     .arg(m->Source1)
                     .arg(m->Source2)
                     .arg(m->WinnerTo)
                     .arg(m->LoserTo);
    return lines;
}

} // namespace

TEST(DrawTemplate, RoundTripsAStructure)
{
    TDrawGenerator made;
    made.MakeProgressive(8, 1, 8, 0);
    TDrawGenerator read;
    read.ReadFromStrings(TemplateText(made));
    // The codes are not part of the text, so equality is asked of the five numbers only.
    EXPECT_EQ(Rows(read), Rows(made));
    // Reading appends.
    read.ReadFromStrings(TemplateText(made));
    // The structure has 32 records, and the second reading doubles them, repeated plannings
    // included.
    EXPECT_EQ(read.DBMatches.Count(), 64);
}

TEST(DrawTemplate, LinesOfPlanningZeroAndTheHeaderAddNothing)
{
    TDrawGenerator g;
    // This is a valid data line, yet it adds nothing because it stands in the place of the header.
    g.ReadFromStrings({QStringLiteral("1;1001;2001;2002;0;0")});
    EXPECT_EQ(g.DBMatches.Count(), 0);
    // The lines with 0 and "abc" are skipped, as text that is no number reads as 0. In the last
    // line " 2001 " is trimmed, the empty field and "q" become 0, and the seventh field is
    // ignored.
    g.ReadFromStrings({QStringLiteral("header"), QStringLiteral("x;1001;2001;2002;0;0"),
                       QStringLiteral("x;0;2003;2004;1001;0"), QStringLiteral("x;abc;1;2;3;4"),
                       QStringLiteral("x; 2001 ;;q;1001;0;extra")});
    EXPECT_EQ(Rows(g), (std::vector<TRecordRow>{{1001, 2001, 2002, 0, 0}, {2001, 0, 0, 1001, 0}}));
}

TEST(DrawTemplate, ABrokenTemplateIsRefusedWhole)
{
    struct TCase {
        QStringList Lines;
        const char *Message;
    };
    // Line numbers in the messages start at 1 and count the header. An empty line is an error too,
    // as it has fewer than six fields. The last case uses 1000000, just above the upper limit.
    const std::vector<TCase> cases = {
        {{QStringLiteral("h"), QStringLiteral("x;1001;2001;2002;0;0"), QStringLiteral("x;2001;3001;3002;1001")},
         "Line 3 of the draw template has fewer than six fields."},
        {{QStringLiteral("h"), QStringLiteral("x;1001;2001;2002;0;0"), QString()},
         "Line 3 of the draw template has fewer than six fields."},
        {{QStringLiteral("h"), QStringLiteral("x;1001;-2001;2002;0;0")},
         "Line 2 of the draw template holds a number outside 0 to 999999."},
        {{QStringLiteral("h"), QStringLiteral("x;1001;2001;2002;0;0"), QStringLiteral("x;1000000;0;0;0;0")},
         "Line 3 of the draw template holds a number outside 0 to 999999."},
    };
    for (const TCase &c : cases) {
        TDrawGenerator g;
        // The generator starts with records of its own, and most cases have a good line before the
        // bad one. Neither may change the list, so all lines must be checked before the first
        // record is added.
        g.MakeElimination(2);
        const auto before = Rows(g);
        try {
            g.ReadFromStrings(c.Lines);
            // This is reached only when no exception was thrown.
            ADD_FAILURE() << "accepted: " << c.Message;
        } catch (const EDrawTemplateError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
        EXPECT_EQ(Rows(g), before) << c.Message;
    }
}

TEST(DrawTemplate, ReadsAFileAndRefusesAMissingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ko4.txt"));
    {
        // The inner block ends the life of the QFile, which closes and flushes it before the
        // template is read.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is opened without text mode, so the CRLF line ends are written as they stand on
        // every platform.
        f.write("Nr;Planning;S1;S2;W;L\r\n1;1001;2001;2002;0;0\r\n2;2001;3001;3002;1001;0\r\n");
    }
    TDrawGenerator g;
    g.MakeElimination(8);
    g.ReadFromTemplate(path);
    // Reading from a file replaces the elimination made before, whereas ReadFromStrings appends.
    EXPECT_EQ(Rows(g), (std::vector<TRecordRow>{{1001, 2001, 2002, 0, 0}, {2001, 3001, 3002, 1001, 0}}));

    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    try {
        g.ReadFromTemplate(missing);
        ADD_FAILURE() << "a missing file was read";
    } catch (const EDrawTemplateError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file \"%1\".").arg(missing));
    }
    // The two records read before are gone as well. A failed read leaves the list empty and does
    // not restore it.
    EXPECT_EQ(g.DBMatches.Count(), 0);
}

// ---------------------------------------------------------------------------
// Draws of the tournament

namespace {

// Here the structures become real draws with cells that point to each other. The tests either add
// one draw with a setting or let GenerateEventDraw build pools, main draw and links from a plan.
class GeneratedDrawTest : public DrawTest {
protected:
    TEvent *Event()
    {
        // The event is made on first use and then shared, so all draws and entries of one test
        // belong to the same event.
        if (!FEvent)
            FEvent = NewEvent(1, QStringLiteral("Men -73 kg"));
        return FEvent;
    }
    std::vector<TEntry *> Entries(int n)
    {
        std::vector<TEntry *> entries;
        for (int i = 1; i <= n; ++i) {
            // The number runs on over several calls, so entries from a second call do not clash
            // with those of the first.
            const int id = ++FLastEntry;
            TEntry *e = T.Entries->Add();
            e->ID = id;
            e->SetPlayer1(NewPlayer(id, QStringLiteral("P%1").arg(id)));
            e->SetEvent(Event());
            entries.push_back(e);
        }
        return entries;
    }
    // Fields not named here keep the defaults of TDrawSetting. A consolation of 0 means none.
    static TDrawSetting Setting(int drawType, int drawSize, int consolation = 0)
    {
        TDrawSetting s;
        s.Name = QStringLiteral("Main");
        s.DrawType = static_cast<unsigned char>(drawType);
        s.DrawSize = drawSize;
        s.Consolation = consolation;
        return s;
    }

private:
    TEvent *FEvent = nullptr;
    // Raised before use, so the first entry gets 501.
    int FLastEntry = 500;
};

} // namespace

TEST_F(GeneratedDrawTest, CellsResolveTheirReferencesAndLoserLines)
{
    TStage *stage = Event()->CheckStages();
    TDraw *d = AddGeneratedDraw(Event(), stage, Setting(DrawTypeKnockOut, 8, ConsolationTypeFirstRound));
    ASSERT_TRUE(d);
    // The main draw has 8 + 4 + 2 + 1 cells, and the consolation for its four first-round losers
    // has 4 + 2 + 1.
    EXPECT_EQ(d->Matches.Count(), 15 + 7);
    EXPECT_EQ(d->Event, Event());
    EXPECT_EQ(d->Stage, stage);
    EXPECT_TRUE(Event()->Draws.Contains(d));
    EXPECT_TRUE(stage->Draws.Contains(d));
    TMatch *line = Cell(d, 4003);
    // The planning numbers have become pointers, set in both directions: the line points to 3002,
    // and 3002 points back to it as a source.
    EXPECT_EQ(line->WinnerTo, Cell(d, 3002));
    EXPECT_EQ(Cell(d, 3002)->Source1, line);
    // The consolation's loser lines take the first-round losers.
    EXPECT_EQ(line->LoserTo, Cell(d, 103002));
    EXPECT_EQ(Cell(d, 103002)->Source1, line);
    // This consolation takes first-round losers only, so a loser from row 3 has nowhere to go.
    EXPECT_EQ(Cell(d, 3002)->LoserTo, nullptr);
    // Eight lines need three rounds, so the cell of the final has the highest round number
    // although its row number is the lowest.
    EXPECT_EQ(Cell(d, 1001)->RoundNr, 3);
    EXPECT_EQ(Cell(d, 1001)->ID, -1);
}

TEST_F(GeneratedDrawTest, AStructureThatCannotBeMadeAddsNothing)
{
    const int draws = T.Draws->Count();
    // Three ways to fail: a draw type without a structure, a size the maker refuses, and an
    // unknown consolation on an otherwise good knock-out. The counts below show that no half-made
    // draw or cell stays behind.
    EXPECT_EQ(AddGeneratedDraw(Event(), nullptr, Setting(DrawTypeRoundsAsSet, 8)), nullptr);
    EXPECT_EQ(AddGeneratedDraw(Event(), nullptr, Setting(DrawTypeDoubleElimination, 12)), nullptr);
    EXPECT_EQ(AddGeneratedDraw(Event(), nullptr, Setting(DrawTypeKnockOut, 8, 9)), nullptr);
    EXPECT_EQ(T.Draws->Count(), draws);
    EXPECT_EQ(T.Matches->Count(), 0);
}

TEST_F(GeneratedDrawTest, ByesFallOnTheLinesTheByeTableNamesFirst)
{
    TDraw *d = AddGeneratedDraw(Event(), Event()->CheckStages(), Setting(DrawTypeKnockOut, 8));
    const std::vector<TEntry *> entries = Entries(6);
    EXPECT_EQ(PlaceEntries(d, entries), 6);
    std::vector<int> empty;
    for (int line = 1; line <= 8; ++line)
        if (!d->EntryMatchByLineNr(line)->Entry())
            empty.push_back(line);
    EXPECT_EQ(empty, (std::vector<int>{2, 7}));
    EXPECT_EQ(d->EntryMatchByLineNr(3)->Entry(), entries[1]);
    // A full draw takes no more.
    EXPECT_EQ(PlaceEntries(d, Entries(3)), 2);
    EXPECT_EQ(PlaceEntries(d, Entries(1)), 0);
}

TEST_F(GeneratedDrawTest, AnEventOfPoolsLinkedIntoAKnockOut)
{
    TEventDrawPlan plan;
    plan.DrawType = DrawTypeKnockOut;
    plan.Consolation = ConsolationTypeRepechageSemiFinalists;
    plan.PoolSize = 5;
    plan.Qualifiers = 2;
    const std::vector<TEntry *> entries = Entries(17);
    TDraw *main = GenerateEventDraw(Event(), entries, plan);
    ASSERT_TRUE(main);
    // Four pools (5, 4, 4, 4) and a main draw of 8 lines with its repechage.
    EXPECT_EQ(Event()->Draws.Count(), 5);
    EXPECT_EQ(main->DrawSize, 8);
    EXPECT_EQ(main->Matches.Count(), 15 + 10);
    EXPECT_EQ(main->Stage->StageType, StageTypeMain);
    std::vector<int> poolSizes;
    // The main draw comes first in the event's draws and the pools follow, so index 1 is Pool A.
    for (TDraw *d : Event()->Draws)
        if (d != main) {
            EXPECT_EQ(d->Stage->StageType, StageTypeGroup);
            EXPECT_EQ(d->DrawType, DrawTypeRoundRobin);
            poolSizes.push_back(d->DrawSize);
        }
    EXPECT_EQ(poolSizes, (std::vector<int>{5, 4, 4, 4}));
    EXPECT_EQ(Event()->Draws[1]->Name, QStringLiteral("Pool A"));
    // The entries are dealt to the four pools in turn, so Pool A gets the first and then the
    // fifth.
    EXPECT_EQ(Event()->Draws[1]->EntryMatchByLineNr(2)->Entry(), entries[4]);
    // Every line of the main draw is linked; the pools cross over: A1 B2
    // C1 D2 in the top half, B1 A2 D1 C2 in the bottom one.
    EXPECT_EQ(T.Links->Count(), 8);
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 2}, {3, 1}, {4, 2}, {2, 1}, {1, 2}, {4, 1}, {3, 2}};
    for (int line = 1; line <= 8; ++line) {
        TLink *link = main->EntryMatchByLineNr(line)->Link();
        // A fatal check, as the link is dereferenced on the next lines.
        ASSERT_TRUE(link) << line;
        EXPECT_EQ(link->SourceDraw(), Event()->Draws[expected[static_cast<size_t>(line - 1)].first]) << line;
        EXPECT_EQ(link->SourceRanking, expected[static_cast<size_t>(line - 1)].second) << line;
    }
}

TEST_F(GeneratedDrawTest, OddPoolsSendTheirWinnersFirst)
{
    TEventDrawPlan plan;
    // The draw type is left at its default. Twelve entries in pools of four give three pools.
    plan.PoolSize = 4;
    plan.Qualifiers = 2;
    TDraw *main = GenerateEventDraw(Event(), Entries(12), plan);
    ASSERT_TRUE(main);
    // Three pools: six qualifiers in eight lines, the two byes by the table.
    EXPECT_EQ(main->DrawSize, 8);
    EXPECT_EQ(T.Links->Count(), 6);
    // These are the lines that stay empty in a draw of 8 with six entries, so byes for qualifiers
    // and for entries follow the same table.
    EXPECT_EQ(main->EntryMatchByLineNr(2)->Link(), nullptr);
    EXPECT_EQ(main->EntryMatchByLineNr(7)->Link(), nullptr);
    EXPECT_EQ(main->EntryMatchByLineNr(4)->Link()->SourceDraw(), Event()->Draws[3]);
    EXPECT_EQ(main->EntryMatchByLineNr(5)->Link()->SourceDraw(), Event()->Draws[3]);
    EXPECT_EQ(main->EntryMatchByLineNr(5)->Link()->SourceRanking, 2);
}

TEST_F(GeneratedDrawTest, ASingleDrawEvent)
{
    TEventDrawPlan pool;
    pool.DrawType = DrawTypeRoundRobin;
    TDraw *d = GenerateEventDraw(Event(), Entries(5), pool);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->DrawSize, 5);
    // Five lines and 5 x 4 cells against the other four.
    EXPECT_EQ(d->Matches.Count(), 5 + 20);
    EXPECT_EQ(d->Name, QStringLiteral("Men -73 kg"));

    TEventDrawPlan ko;
    // Without entries no draw is made and the result is null.
    EXPECT_EQ(GenerateEventDraw(Event(), {}, ko), nullptr);
    TDraw *k = GenerateEventDraw(Event(), Entries(9), ko);
    ASSERT_TRUE(k);
    // Nine entries are rounded up to the next power of two, but MaxPosition counts the entries and
    // stays at 9.
    EXPECT_EQ(k->DrawSize, 16);
    EXPECT_EQ(k->MaxPosition(), 9);
}

TEST_F(GeneratedDrawTest, AContinuousDrawPlaysThroughToEveryPlace)
{
    // The table for each size is played once with the first side winning each match and once with
    // the second, so both the winner and the loser references are followed from either side.
    for (const int size : {16, 32}) {
        for (const int winnerSide : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 lines, side %2 wins").arg(size).arg(winnerSide).toStdString());
            const std::vector<TEntry *> entries = Entries(size);
            TDraw *d = AddGeneratedDraw(Event(), nullptr, Setting(DrawTypeContinuous, size));
            ASSERT_TRUE(d);
            ASSERT_EQ(PlaceEntries(d, entries), size);
            // Every match whose two sides are known is played, until none
            // is left; a cell is a match when its sources' winner goes to it.
            int played = 0;
            // A played match has an entry in its cell and is skipped from then on, so each pass
            // that plays something uses up matches and the loop comes to an end.
            for (bool again = true; again;) {
                again = false;
                // The loop walks a temporary copy of the list, so it does not depend on the draw's
                // own list while results are being processed.
                for (TMatch *m : TMatchList(d->Matches)) {
                    // The winner's and the loser's cell share their sources. Only the one the
                    // sources name in WinnerTo counts as the match, or it would be played twice.
                    if (m->Entry() || !m->Source1 || !m->Source2 || m->Source1->WinnerTo != m)
                        continue;
                    if (!m->Source1->Entry() || !m->Source2->Entry())
                        continue;
                    // The winner must be set first, because ProcessWinner passes on the result. It
                    // fills this cell with the winner and sends the loser on its way.
                    m->SetWinner(winnerSide);
                    m->ProcessWinner();
                    ASSERT_NE(m->Entry(), nullptr) << m->Planning;
                    ++played;
                    again = true;
                }
            }
            // Each entry ends on one place, and every place is taken.
            std::vector<TEntry *> places;
            for (int place = 1; place <= size; ++place) {
                const TMatch *cell = Cell(d, 1000 + place);
                ASSERT_NE(cell, nullptr) << place;
                EXPECT_NE(cell->Entry(), nullptr) << place;
                places.push_back(cell->Entry());
            }
            // Both lists are sorted by pointer, so only their contents are compared. Equality
            // means that no entry is missing and none stands on two places.
            std::vector<TEntry *> sorted = places, all = entries;
            std::sort(sorted.begin(), sorted.end());
            std::sort(all.begin(), all.end());
            EXPECT_EQ(sorted, all);
            // A lower bound only: a plain elimination needs size - 1 matches, and playing for all
            // places cannot take fewer.
            EXPECT_GE(played, size - 1);
            // The winner of the final is first, its loser second.
            TEntryList first;
            // WinnerByPos has to agree with the cells: the entry for position 1 is the one
            // standing on 1001.
            d->WinnerByPos(first, 1);
            ASSERT_EQ(first.Count(), 1);
            EXPECT_EQ(first.Items(0), places[0]);
        }
    }
}
