// Draw structure: planning numbers, entry lines, round numbers, pool round
// scheduling, round names of every kind, match numbers and round questions.

#include "model/draw_fixture.h"

#include <map>
#include <set>

namespace {

using namespace DrawPlanning;

// The tests lay out the cells of a draw by planning number, run the derivation steps on them and
// read the outcome back from the cells. A planning number holds a block, a row counted back from
// the final and a position, so 302001 is block 3, row 2, position 1. Links between cells come from
// the sources given to them, and round numbers, names and match numbers are then derived from that
// layout. The helpers below build long consolation chains and look cells up so that a missing cell
// shows as a failed comparison.
class DrawStructureTest : public DrawTest {
protected:
    // Round numbers go first, because names such as RR1 or R2 carry the round number. Tests that
    // only change a naming setting afterwards rerun InitRoundNames alone.
    void Derive(TDraw *d)
    {
        d->InitRoundNrs();
        d->InitRoundNames();
    }
    // A missing cell gives a text with its planning number instead of a null access, so the
    // failure message tells which cell was absent.
    QString NameOf(TDraw *d, int planning)
    {
        TMatch *m = Cell(d, planning);
        return m ? m->RoundName : QStringLiteral("<no cell %1>").arg(planning);
    }
    // A missing cell gives -99, a value that no test here expects, so it cannot pass for the 0 of
    // an entry line.
    int RoundOf(TDraw *d, int planning)
    {
        TMatch *m = Cell(d, planning);
        return m ? m->RoundNr : -99;
    }
    // A chain of one real match per consolation row from..to, each fed by
    // the match of the row below and a plain line.
    void AddConsolationRows(TDraw *d, int fromRow, int toRow)
    {
        // Rows are passed with their block digit. For 101 to 108 the matches are 101001 to 108001,
        // and 101001 is fed by 102001 and 102002.
        std::vector<TCellSpec> cells;
        for (int r = fromRow; r <= toRow; ++r)
            cells.push_back({r * 1000 + 1, (r + 1) * 1000 + 1, (r + 1) * 1000 + 2});
        // The plain lines sit one row below the match they feed, hence the shift by one: 102002 to
        // 109002 for rows 101 to 108.
        for (int r = fromRow + 1; r <= toRow + 1; ++r)
            cells.push_back({r * 1000 + 2});
        // The lowest match has no match below it, so its first source, 109001 in the example, is
        // added as a plain line too.
        cells.push_back({(toRow + 1) * 1000 + 1});
        AddCells(d, cells);
    }
};

TEST(DrawPlanningTest, Logarithms)
{
    // Sizes around the rounding borders: 2^4.5 is about 22.6, so 22 rounds to 4 and 23 to 5; 2^7.5
    // is about 181.02, which parts 181 from 182. Zero and negative sizes give -1 from both
    // functions.
    struct Case {
        int n, ceil, rounded;
    } cases[] = {{1, 0, 0},  {2, 1, 1},   {3, 2, 2},   {5, 3, 2},   {8, 3, 3},   {20, 5, 4},  {22, 5, 4},
                 {23, 5, 5}, {181, 8, 7}, {182, 8, 8}, {512, 9, 9}, {0, -1, -1}, {-4, -1, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(CeilLog2(c.n), c.ceil) << c.n;
        EXPECT_EQ(RoundedLog2(c.n), c.rounded) << c.n;
    }
    EXPECT_EQ(RoundedLog2Ratio(32, 4), 3);
    EXPECT_EQ(RoundedLog2Ratio(4, 32), -3);
    EXPECT_EQ(RoundedLog2Ratio(24, 4), 3); // log2 6 = 2.58
    // A zero in the ratio gives 0, not the -1 that the single logarithms give for a zero size.
    EXPECT_EQ(RoundedLog2Ratio(0, 4), 0);
    EXPECT_EQ(Block(302001), 3);
    EXPECT_EQ(Row(302001), 2);
    EXPECT_EQ(DrawPlanning::Position(302001), 1);
    // Row r of a plain elimination tree has 2^(r-1) positions. Position 3 is beyond the single one
    // of row 1 and position 5 beyond the two of row 2, while position 4 still fits in row 3.
    EXPECT_TRUE(BeyondRegular(1, 3));
    EXPECT_FALSE(BeyondRegular(3, 4));
    EXPECT_TRUE(BeyondRegular(2, 5));
}

TEST_F(DrawStructureTest, KnockOutOfEightHasItsPlanningNumbersAndLinks)
{
    TDraw *d = KnockOut(8);
    std::set<int> plannings;
    for (const TMatch *m : d->Matches)
        plannings.insert(m->Planning);
    // Fifteen cells: 1 + 2 + 4 matches on rows 1 to 3 and the eight entry lines on row 4.
    EXPECT_EQ(plannings, (std::set<int>{1001, 2001, 2002, 3001, 3002, 3003, 3004, 4001, 4002, 4003, 4004, 4005, 4006,
                                        4007, 4008}));
    // Position p is fed by positions 2p-1 and 2p of the next row, so 4007 and 4008 lead to 3004.
    TMatch *qf = Cell(d, 3001);
    EXPECT_EQ(qf->Source1, Cell(d, 4001));
    EXPECT_EQ(qf->Source2, Cell(d, 4002));
    EXPECT_EQ(qf->WinnerTo, Cell(d, 2001));
    EXPECT_EQ(Cell(d, 4008)->WinnerTo, Cell(d, 3004));
    EXPECT_EQ(Cell(d, 1001)->WinnerTo, nullptr);
    for (int line = 1; line <= 8; ++line)
        EXPECT_EQ(d->EntryMatchByLineNr(line), Cell(d, 4000 + line)) << line;
    // Lines outside 1 to 8 give null, as does a consolation line when the draw has no consolation
    // cells.
    EXPECT_EQ(d->EntryMatchByLineNr(9), nullptr);
    EXPECT_EQ(d->EntryMatchByLineNr(0), nullptr);
    EXPECT_EQ(d->EntryConsolationMatchByLineNr(1), nullptr); // no consolation cells
}

TEST_F(DrawStructureTest, KnockOutOfEightRoundNumbersAndNames)
{
    TDraw *d = KnockOut(8);
    Derive(d);
    // The round is 3 - row + 1 for eight lines: row 3 plays round 1 and the final round 3. Entry
    // lines on row 4 come out at 0 and have neither a name nor a name ID.
    struct Case {
        int planning, round;
        const char *name;
        int id;
    } cases[] = {{3001, 1, "QF", 10103},
                 {3004, 1, "QF", 10103},
                 {2002, 2, "SF", 10102},
                 {1001, 3, "Final", 10101},
                 {4001, 0, "", 0}};
    for (const Case &c : cases) {
        TMatch *m = Cell(d, c.planning);
        EXPECT_EQ(m->RoundNr, c.round) << c.planning;
        EXPECT_EQ(m->RoundName, QString::fromLatin1(c.name)) << c.planning;
        EXPECT_EQ(m->RoundNameID, c.id) << c.planning;
    }
}

TEST_F(DrawStructureTest, KnockOutOfThirtyTwoWithPlayOffCells)
{
    TDraw *d = KnockOut(32);
    // Places 3/4 from the semi-final losers, 5/8 from two quarter-final losers.
    AddCells(d, {{2003, 3001, 3002},
                 {2004, 3003, 3004},
                 {1003, 2003, 2004},
                 {3005, 4001, 4002},
                 {3006, 4003, 4004},
                 {2005, 3005, 3006}});
    // The links are asserted first, since the names below depend on which of these cells count as
    // matches.
    ASSERT_TRUE(Cell(d, 2003)->IsLoser());
    ASSERT_TRUE(Cell(d, 1003)->IsMatch());
    Derive(d);
    EXPECT_EQ(NameOf(d, 5001), "R32");
    EXPECT_EQ(NameOf(d, 4001), "R16");
    EXPECT_EQ(NameOf(d, 3001), "QF");
    EXPECT_EQ(NameOf(d, 1003), "3/4");
    EXPECT_EQ(NameOf(d, 2005), "5/8");
    EXPECT_EQ(NameOf(d, 2003), ""); // a loser line is no match
    EXPECT_EQ(RoundOf(d, 5001), 1);
    EXPECT_EQ(RoundOf(d, 1001), 5);
}

TEST_F(DrawStructureTest, SizeTwentyLooksUpLinesWithTheCeilingAndRoundsWithTheRoundedLog)
{
    // For 20 the two logarithms differ: the ceiling 5 puts the entry lines on row 6, while the
    // rounded 4 makes row 4 the first round. With the ceiling in both places 4001 would be in
    // round 2.
    TDraw *d = NewStructureDraw(1, 20);
    AddCells(d, {{6001}, {6002}, {5001}, {5002}, {4001, 5001, 5002}});
    EXPECT_EQ(d->EntryMatchByLineNr(1), Cell(d, 6001));
    d->InitRoundNrs();
    EXPECT_EQ(RoundOf(d, 4001), 1); // 4 - 4 + 1
}

TEST_F(DrawStructureTest, FirstRoundConsolationLinesAndRounds)
{
    TDraw *d = KnockOut(16);
    AddFirstRoundConsolation(d);
    // Sixteen lines give eight first-round losers, which enter on row 4 of block 1.
    for (int line = 1; line <= 8; ++line)
        EXPECT_EQ(d->EntryConsolationMatchByLineNr(line), Cell(d, 104000 + line)) << line;
    EXPECT_EQ(d->EntryConsolationMatchByLineNr(17), nullptr);
    // LoserTo is held by the source cells of the lost match: 5001 and 5002 meet in 4001, and its
    // loser goes to 104001.
    EXPECT_EQ(Cell(d, 5001)->LoserTo, Cell(d, 104001));
    EXPECT_TRUE(Cell(d, 104001)->IsLoser());
    Derive(d);
    EXPECT_EQ(RoundOf(d, 103001), 1);
    EXPECT_EQ(RoundOf(d, 102001), 2);
    EXPECT_EQ(RoundOf(d, 101001), 3);
    EXPECT_EQ(NameOf(d, 101001), "C-Final");
    EXPECT_EQ(NameOf(d, 102002), "C-SF");
    EXPECT_EQ(NameOf(d, 103004), "C-QF");
    EXPECT_EQ(NameOf(d, 4001), "R16");

    // Organization 17 replaces labels such as R16 by a round number with a size in brackets. A
    // draw of 32 has 16 first-round losers, who start on row 105 and play their first round on row
    // 104.
    T.Organization = 17;
    TDraw *e = KnockOut(32);
    AddFirstRoundConsolation(e); // rows 101 .. 105, C = 4
    Derive(e);
    EXPECT_EQ(NameOf(e, 104001), "C-1 (16)");
}

TEST_F(DrawStructureTest, FullFeedInConsolationNames)
{
    TDraw *d = NewStructureDraw(1, 32);
    d->Consolation = 3;
    d->SetLastFeedInRound(8);
    AddConsolationRows(d, 101, 108);
    Derive(d);
    // Entry i belongs to row 101 + i. From row 103 on a round size takes two rows, the -Q name
    // being on the earlier round, so eight rows get no further than R32.
    const char *expected[] = {"C-Final", "C-SF", "C-QF", "C-QF-Q", "C-R16", "C-R16-Q", "C-R32", "C-R32-Q"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(NameOf(d, (101 + i) * 1000 + 1), QString::fromLatin1(expected[i])) << 101 + i;

    // A stored last feed-in round of 1 has no feed-in count: no names.
    d->SetLastFeedInRound(1);
    // Derive has already named these cells, so the empty name below also shows that InitRoundNames
    // clears an old name when it has no new one.
    d->InitRoundNames();
    EXPECT_EQ(NameOf(d, 101001), "");
}

TEST_F(DrawStructureTest, ConsolationThirdPlaceInEveryKind)
{
    // The name has to follow from position 3 on row 1 of block 1, whatever the Consolation value
    // is.
    for (int kind = 1; kind <= 7; ++kind) {
        TDraw *d = NewStructureDraw(1, 16);
        d->Consolation = kind;
        AddCells(d, {{102003}, {102004}, {101003, 102003, 102004}, {101001, 102001, 102002}, {102001}, {102002}});
        Derive(d);
        EXPECT_EQ(NameOf(d, 101003), "C-3/4") << kind;
    }
}

TEST_F(DrawStructureTest, TriplePlateNames)
{
    TDraw *d = NewStructureDraw(1, 16);
    d->Consolation = 5;
    // The second argument shifts the cells into their block: 1 is named P, 2 SP and 3 CP. Only
    // block 1 has eight lines, so it alone has a quarter-final row.
    AddCells(d, EliminationCells(4, 300000));
    AddCells(d, EliminationCells(4, 200000));
    AddCells(d, EliminationCells(8, 100000));
    Derive(d);
    EXPECT_EQ(NameOf(d, 302001), "CP-SF");
    EXPECT_EQ(NameOf(d, 301001), "CP-Final");
    EXPECT_EQ(NameOf(d, 202002), "SP-SF");
    EXPECT_EQ(NameOf(d, 101001), "P-Final");
    EXPECT_EQ(NameOf(d, 103001), "P-QF");
}

TEST_F(DrawStructureTest, CompassSectionsAreNamedWithTheirPrefix)
{
    TDraw *d = NewStructureDraw(5, 8);
    AddCells(d, EliminationCells(8));
    // West: the losers of the East first round, on lines 103001 .. 103004.
    std::vector<TCellSpec> west = EliminationCells(4, 100000);
    // The specs are changed in place before the cells are made. Row drops the block digit, so row
    // 3 picks the West entry lines; for p = 4 the sources become 4007 and 4008, the two sides of
    // East match 3004.
    for (TCellSpec &c : west) {
        if (Row(c.Planning) == 3) {
            const int p = DrawPlanning::Position(c.Planning);
            c.Source1 = 4000 + 2 * p - 1;
            c.Source2 = 4000 + 2 * p;
        }
    }
    AddCells(d, west);
    ASSERT_TRUE(Cell(d, 103001)->IsLoser());
    Derive(d);
    EXPECT_EQ(NameOf(d, 1001), "Final");
    EXPECT_EQ(NameOf(d, 2001), "SF");
    EXPECT_EQ(NameOf(d, 3001), "QF");
    // West starts in round 2, because its players only come free after round 1 of the East. The
    // first-round consolation above starts at round 1 instead.
    EXPECT_EQ(RoundOf(d, 102001), 2);
    EXPECT_EQ(NameOf(d, 102001), "W-SF");
    EXPECT_EQ(NameOf(d, 101001), "W-Final");
}

TEST_F(DrawStructureTest, QualifyingAndMatchPlayNames)
{
    // Type 6 counts its rounds upwards from the first, so row 1 is R4 and not Final.
    TDraw *q = KnockOut(16, 6);
    Derive(q);
    EXPECT_EQ(NameOf(q, 4001), "R1");
    EXPECT_EQ(NameOf(q, 3001), "R2");
    EXPECT_EQ(NameOf(q, 1001), "R4");

    TDraw *mp = NewStructureDraw(7, 16);
    AddCells(mp, {{5001},
                  {5002},
                  {5003},
                  {5004},
                  {4001, 5001, 5002},
                  {4002, 5003, 5004},
                  {3001, 4001, 4002},
                  {105001},
                  {105002},
                  {104001, 105001, 105002}});
    Derive(mp);
    EXPECT_EQ(NameOf(mp, 4001), "R1");
    EXPECT_EQ(NameOf(mp, 3001), "R2");
    EXPECT_EQ(NameOf(mp, 104001), "C-R1");
    EXPECT_EQ(RoundOf(mp, 3001), 2);
    // Only the names are made again; the round numbers stay. The bracketed size remains 16 in
    // round 2 and is not halved with the players left.
    T.Organization = 17;
    mp->InitRoundNames();
    EXPECT_EQ(NameOf(mp, 4001), "1 (16)");
    EXPECT_EQ(NameOf(mp, 3001), "2 (16)");
    EXPECT_EQ(NameOf(mp, 104001), "C-1 (16)");
    q->InitRoundNames();
    EXPECT_EQ(NameOf(q, 4001), "1 (16)");
}

TEST_F(DrawStructureTest, RowNamedKinds)
{
    // Double elimination names by row; type 14 by row and position.
    TDraw *de = NewStructureDraw(11, 8);
    // Every match gets two plain lines of its own on row 20, from 20003 and 20004 for row 1 to
    // 20017 and 20018 for row 8. They would be loser lines if they shared the sources of another
    // match.
    std::vector<TCellSpec> cells;
    for (int r = 1; r <= 8; ++r)
        cells.push_back({r * 1000 + 1, 20001 + r * 2, 20002 + r * 2});
    for (int r = 1; r <= 8; ++r) {
        cells.push_back({20001 + r * 2});
        cells.push_back({20002 + r * 2});
    }
    AddCells(de, cells);
    // No round numbers are derived here, so these names have to come from the rows alone.
    de->InitRoundNames();
    const char *names[] = {"Final", "SF", "QF-Q", "QF", "R16-Q", "R16", "R32", "R64"};
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(NameOf(de, r * 1000 + 1), QString::fromLatin1(names[r - 1])) << r;

    TDraw *t14 = KnockOut(8, 14);
    // The three added matches lie beyond the regular positions of their rows, which hold 1, 2 and
    // 4 matches, and so get names other than Final, SF and QF.
    AddCells(
        t14,
        {{1002, 9001, 9002}, {2005, 9003, 9004}, {3005, 9005, 9006}, {9001}, {9002}, {9003}, {9004}, {9005}, {9006}});
    t14->InitRoundNames();
    EXPECT_EQ(NameOf(t14, 2001), "SF");
    EXPECT_EQ(NameOf(t14, 1002), "2/3");
    EXPECT_EQ(NameOf(t14, 2005), "5/8");
    EXPECT_EQ(NameOf(t14, 3005), "CP- QF");

    // Type 10 gives the C- prefix to a match beyond the regular positions. 2004 is no such match:
    // it repeats the sources of 2001 and therefore takes its loser.
    TDraw *cont = KnockOut(8, 10);
    AddCells(cont, {{2003, 9001, 9002}, {2004, 3001, 3002}, {9001}, {9002}});
    Derive(cont);
    EXPECT_EQ(NameOf(cont, 1001), "Final");
    EXPECT_EQ(NameOf(cont, 3001), "QF");
    EXPECT_EQ(NameOf(cont, 2003), "C-SF");
    EXPECT_EQ(NameOf(cont, 2004), ""); // a loser line is no match
}

TEST_F(DrawStructureTest, PoolOfFourFollowsTheCircleOrder)
{
    TDraw *d = Pool(4);
    Derive(d);
    std::map<int, std::set<std::pair<int, int>>> rounds;
    // A pool has two mirrored cells for a pairing, and IsMatch picks one of them, leaving six
    // matches for four places.
    for (const TMatch *m : d->Matches) {
        if (!m->IsMatch())
            continue;
        // The thousands of a source's planning number are its place. Ordering the pair makes the
        // key independent of which side comes first.
        const int a = m->Source1->Planning / 1000, b = m->Source2->Planning / 1000;
        rounds[m->RoundNr].insert({std::min(a, b), std::max(a, b)});
        EXPECT_EQ(m->RoundName, QStringLiteral("RR%1").arg(m->RoundNr));
        // Both cells of a pairing play in one round, with opposite sides.
        TMatch *mirror = m->GetReverseMatch();
        // Asserted, not just expected, because the mirror is dereferenced next.
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(mirror->RoundNr, m->RoundNr);
        EXPECT_NE(mirror->ReverseHomeAway, m->ReverseHomeAway);
    }
    using P = std::set<std::pair<int, int>>;
    EXPECT_EQ(rounds[1], (P{{1, 4}, {2, 3}}));
    EXPECT_EQ(rounds[2], (P{{3, 4}, {1, 2}}));
    EXPECT_EQ(rounds[3], (P{{2, 4}, {1, 3}}));
    EXPECT_EQ(rounds.size(), 3u);
    // With an even number of places nobody sits out, which FreeTeamInRound reports as 0.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(d->FreeTeamInRound(r), 0);
}

TEST_F(DrawStructureTest, HomeAndAwayFollowTheCircleWhenBalanced)
{
    // Balancing is switched on before InitRoundNrs, as the home and away sides are read directly
    // after that call.
    T.SetBalanceHomeAway(true);
    TDraw *d = Pool(4);
    d->InitRoundNrs();
    // Round 2 opens with 4 v 3: the real match 3004 shows its second side first.
    EXPECT_EQ(RoundOf(d, 3004), 2);
    EXPECT_TRUE(Cell(d, 3004)->ReverseHomeAway);
    EXPECT_FALSE(Cell(d, 4003)->ReverseHomeAway);
    // Round 1: 1 v 4 as it stands.
    EXPECT_FALSE(Cell(d, 1004)->ReverseHomeAway);
}

TEST_F(DrawStructureTest, EveryPoolTypeMeetsEachPairingItsNumberOfTimes)
{
    struct Case {
        int type, meetings;
    } cases[] = {{2, 1}, {4, 2}, {8, 3}, {9, 4}, {12, 5}, {13, 6}};
    for (const Case &c : cases) {
        TDraw *d = Pool(4, c.type);
        d->InitRoundNrs();
        // Distinct rounds are collected for each pairing. In type 2 both mirrored cells share one
        // round and so count as one meeting.
        std::map<std::pair<int, int>, std::set<int>> meetings;
        std::map<int, std::map<int, std::set<std::pair<int, int>>>> pairingsOfPlace; // round -> place
        for (const TMatch *m : d->Matches) {
            // Cells are chosen by having sources and not by IsMatch, so both cells of a pairing
            // are looked at and return legs are counted.
            if (!m->Source1)
                continue;
            const int a = m->Source1->Planning / 1000, b = m->Source2->Planning / 1000;
            const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
            // An unset round of 0 would otherwise be counted as one more meeting.
            ASSERT_GT(m->RoundNr, 0) << c.type << " " << m->Planning;
            meetings[key].insert(m->RoundNr);
            // A place that met two opponents in one round would collect two pairings here and fail
            // the size check at the end.
            pairingsOfPlace[m->RoundNr][a].insert(key);
            pairingsOfPlace[m->RoundNr][b].insert(key);
        }
        EXPECT_EQ(meetings.size(), 6u) << c.type;
        for (const auto &[pair, rounds] : meetings)
            EXPECT_EQ(static_cast<int>(rounds.size()), c.meetings) << c.type;
        // Four places need three rounds to meet once, so type 13 with six meetings takes 18
        // rounds.
        EXPECT_EQ(static_cast<int>(pairingsOfPlace.size()), 3 * c.meetings) << c.type;
        for (const auto &[round, places] : pairingsOfPlace)
            for (const auto &[place, pairs] : places)
                EXPECT_EQ(pairs.size(), 1u) << "type " << c.type << " round " << round << " place " << place;
    }
}

TEST_F(DrawStructureTest, TypeFourPlaysTheReturnLegThreeRoundsLater)
{
    TDraw *d = Pool(4, 4);
    d->InitRoundNrs();
    // Both cells of a pairing are separate matches here: 1004 is in round 1 and its return 4001 in
    // round 1 + 3.
    EXPECT_EQ(RoundOf(d, 1004), 1);
    EXPECT_EQ(RoundOf(d, 4001), 4);
    // The first leg of this pairing is 4 v 3, so 4003 comes before 3004. This is the same turn of
    // sides that the balanced pool has in round 2.
    EXPECT_EQ(RoundOf(d, 4003), 2);
    EXPECT_EQ(RoundOf(d, 3004), 5);
}

TEST_F(DrawStructureTest, OddPoolHasOneFreePlacePerRound)
{
    TDraw *d = Pool(5);
    Derive(d);
    std::set<int> free;
    for (int r = 1; r <= 5; ++r) {
        const int place = d->FreeTeamInRound(r);
        free.insert(place);
        for (const TMatch *m : d->Matches) {
            if (m->IsMatch() && m->RoundNr == r) {
                EXPECT_NE(m->Source1->Planning / 1000, place);
                EXPECT_NE(m->Source2->Planning / 1000, place);
            }
        }
    }
    // Five rounds were asked and five different places came back, so each place is free exactly
    // once.
    EXPECT_EQ(free, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(d->FreeTeamInRound(6), 5); // no match: the highest place
    TDraw *ko = KnockOut(8);
    EXPECT_EQ(ko->FreeTeamInRound(1), 0);
}

TEST_F(DrawStructureTest, SwissCellsTakeTheirRoundFromThePlanningNumber)
{
    TDraw *d = NewStructureDraw(17, 2);
    AddCells(d, {{1000}, {2000}, {1001, 1000, 2000}, {2001, 2000, 1000}, {1002, 1000, 2000}, {2002, 2000, 1000}});
    Derive(d);
    EXPECT_EQ(RoundOf(d, 1000), 0);
    EXPECT_EQ(RoundOf(d, 2002), 2);
    EXPECT_EQ(NameOf(d, 1001), "1");
    EXPECT_EQ(NameOf(d, 2002), "2");
    EXPECT_EQ(NameOf(d, 1000), "");
    EXPECT_EQ(d->EntryMatchByLineNr(2), Cell(d, 2000));
}

TEST_F(DrawStructureTest, RoundsCountedFromTheLastRow)
{
    TDraw *d = NewStructureDraw(15, 4);
    AddCells(d, EliminationCells(4));
    Derive(d);
    // Four lines stand on row 3, so the round is 3 - row, and the last match is named by its
    // number, not Final.
    EXPECT_EQ(RoundOf(d, 2001), 1);
    EXPECT_EQ(RoundOf(d, 1001), 2);
    EXPECT_EQ(NameOf(d, 1001), "2");
}

TEST_F(DrawStructureTest, UnusableSizesLeaveTheStructureAlone)
{
    TDraw *d = KnockOut(8);
    // The size is cleared only after the cells exist, so the early exit is tested on a draw that
    // does have cells to change.
    d->DrawSize = 0;
    // Marker values tell a cell left alone from one that was reset to 0 or an empty name.
    for (TMatch *m : d->Matches) {
        m->RoundNr = 7;
        m->RoundName = QStringLiteral("x");
    }
    Derive(d);
    EXPECT_EQ(RoundOf(d, 3001), 7);
    EXPECT_EQ(NameOf(d, 3001), "x");
    EXPECT_EQ(d->EntryMatchByLineNr(0), nullptr);
    EXPECT_EQ(d->EntryMatchByLineNr(-1), nullptr);
    EXPECT_EQ(d->EntryConsolationMatchByLineNr(0), nullptr);

    // Cells 4001 to 4008 exist here, yet draw type 0 has no entry lines to look up.
    TDraw *none = NewStructureDraw(0, 8);
    AddCells(none, EliminationCells(8));
    EXPECT_EQ(none->EntryMatchByLineNr(1), nullptr);
}

TEST_F(DrawStructureTest, KnockOutMatchNumbersRunRoundByRound)
{
    TDraw *d = KnockOut(8);
    // Round numbers must be there first, as the match numbers run through the rounds in order:
    // four, then two, then the final as 7. Entry lines keep 0.
    d->InitRoundNrs();
    d->InitMatchNrs();
    const std::pair<int, int> expected[] = {{3001, 1}, {3002, 2}, {3003, 3}, {3004, 4},
                                            {2001, 5}, {2002, 6}, {1001, 7}, {4001, 0}};
    for (const auto &[planning, nr] : expected) {
        EXPECT_EQ(Cell(d, planning)->matchNr, nr) << planning;
        EXPECT_EQ(Cell(d, planning)->FixtureMatchNr, nr) << planning;
    }
}

TEST_F(DrawStructureTest, PoolMatchNumbersFollowTheRoundsAndReachTheMirror)
{
    TDraw *d = Pool(4);
    d->InitRoundNrs();
    d->InitMatchNrs();
    std::map<int, std::set<int>> numbersOfRound;
    for (const TMatch *m : d->Matches) {
        if (!m->IsMatch())
            continue;
        numbersOfRound[m->RoundNr].insert(m->matchNr);
        EXPECT_EQ(m->GetReverseMatch()->matchNr, m->matchNr);
        EXPECT_EQ(m->GetReverseMatch()->FixtureMatchNr, m->matchNr);
    }
    // Sets are compared because the order of the two matches within a round is left open; only the
    // range of numbers per round is fixed.
    EXPECT_EQ(numbersOfRound[1], (std::set<int>{1, 2}));
    EXPECT_EQ(numbersOfRound[2], (std::set<int>{3, 4}));
    EXPECT_EQ(numbersOfRound[3], (std::set<int>{5, 6}));
}

TEST_F(DrawStructureTest, ScheduledFixtureNumbersInTimeOrderAndSaves)
{
    TDraw *d = Pool(4);
    int saved = 0;
    T.OnSaveMatch = [&](TMatch *) { ++saved; };
    // The pointers are gathered beforehand so that the original list order stays known while the
    // numbers are given out by time.
    std::vector<TMatch *> real;
    for (TMatch *m : d->Matches)
        if (m->IsMatch())
            real.push_back(m);
    ASSERT_EQ(real.size(), 6u);
    // Played in reverse list order, one every hour.
    for (size_t i = 0; i < real.size(); ++i)
        real[i]->SetPlayTime(At(4, 15 - static_cast<int>(i), 0));
    d->GenerateScheduledFixture();
    // Six matches and their six mirrors are saved once each.
    EXPECT_EQ(saved, 12);
    for (size_t i = 0; i < real.size(); ++i) {
        // k is the place in time, from 0. The last match in the list plays first: i = 5 gives k =
        // 0 and match number 1.
        const int k = 5 - static_cast<int>(i);
        TMatch *m = real[i];
        EXPECT_EQ(m->matchNr, k + 1);
        EXPECT_EQ(m->FixtureMatchNr, k + 1);
        // Two matches fill a round of four places, so k = 0 and 1 give round 1, and k = 4 and 5
        // give round 3.
        EXPECT_EQ(m->RoundNr, (2 + k) / 2);
        // A stage spans three rounds, the length of one full meeting of four places, so all six
        // matches fall in stage 1.
        EXPECT_EQ(m->Stage, (m->RoundNr + 2) / 3);
        EXPECT_EQ(m->GetReverseMatch()->matchNr, k + 1);
        EXPECT_EQ(m->GetReverseMatch()->RoundNr, m->RoundNr);
    }
    saved = 0;
    KnockOut(4)->GenerateScheduledFixture(); // pools only
    EXPECT_EQ(saved, 0);
}

TEST_F(DrawStructureTest, RoundListsAndCompletion)
{
    TDraw *d = KnockOut(8);
    Derive(d);
    TMatchList list;
    // The final would stay in front if the list were not cleared, and the first name below would
    // not be QF.
    list.Add(Cell(d, 1001)); // emptied first
    d->UniqueRoundNames(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0]->RoundName, "QF");
    EXPECT_EQ(list[1]->RoundName, "SF");
    EXPECT_EQ(list[2]->RoundName, "Final");
    d->UniqueRoundNrs(list);
    EXPECT_EQ(list.Count(), 3);
    d->Rounds(list);
    EXPECT_EQ(list.Count(), 3);

    TMatchList some;
    // GetMatchForEachRound, unlike the lists above, keeps what is there and adds only the missing
    // rounds, so 2002 stays first and round 2 does not get a second match.
    some.Add(Cell(d, 2002)); // round 2 is there already
    d->GetMatchForEachRound(some);
    ASSERT_EQ(some.Count(), 3);
    EXPECT_EQ(some[0], Cell(d, 2002));
    int roundTwo = 0;
    for (const TMatch *m : some)
        roundTwo += m->RoundNr == 2 ? 1 : 0;
    EXPECT_EQ(roundTwo, 1);

    EXPECT_FALSE(d->IsRoundCompleted(1));
    for (int p = 3001; p <= 3004; ++p)
        Cell(d, p)->SetWinner(1);
    EXPECT_TRUE(d->IsRoundCompleted(1));
    EXPECT_FALSE(d->IsRoundCompleted(2));
    // A round without matches has nothing left to play and counts as completed.
    EXPECT_TRUE(d->IsRoundCompleted(9));
}

TEST_F(DrawStructureTest, ConsolationPlayOffCells)
{
    // These are the positions beyond the regular ones: 2 to 4 on row 1 and 3 and 4 on row 2 of
    // block 1. Position 3 on row 3 is regular, and 1003 lies outside the consolation block.
    for (int p : {101002, 101003, 101004, 102003, 102004})
        EXPECT_TRUE(TDraw::IsConsolationPlayoff(p)) << p;
    for (int p : {101001, 102001, 102002, 103003, 1003})
        EXPECT_FALSE(TDraw::IsConsolationPlayoff(p)) << p;
}

TEST_F(DrawStructureTest, FixtureBuildsEntriesOnLines)
{
    TDraw *d = KnockOut(16);
    TEntry *ann = Place(d, 1, QStringLiteral("Ann"));
    TEntry *bob = Place(d, 2, QStringLiteral("Bob"));
    // A line beyond the draw size has no cell, so no entry is placed and null comes back.
    EXPECT_EQ(Place(d, 17, QStringLiteral("Nobody")), nullptr);
    TMatch *first = Cell(d, 4001);
    // The entries were placed on 5001 and 5002; the match above shows them through its two
    // sources.
    EXPECT_EQ(first->Entry1(), ann);
    EXPECT_EQ(first->Entry2(), bob);
    EXPECT_TRUE(first->IsMatch());
    // 16 lines and 15 matches: placing entries, including the refused one, added no cell.
    EXPECT_EQ(d->Matches.Count(), 31);
}

} // namespace
