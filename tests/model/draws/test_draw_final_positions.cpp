// A draw's final-position list and the last place it hands out.

#include "model/draw_fixture.h"

#include "model/draws/draw_final_position.h"
#include "model/draws/draw_generator.h"
#include "model/draws/entry_stats.h"
#include "model/vocabulary/draw_types.h"

#include <tuple>

namespace {

using TPlace = std::tuple<QString, int, int>; // the entry's player, Position1, Position2

// The fixture puts entries straight onto chosen cells, with no match played, and compares the list
// that CalculateFinalPositions leaves behind. A draw comes from Generated, Pool or KnockOut, gets
// its entries through Stand or Place, is calculated, and is then read back with Places.
class DrawFinalPositionTest : public DrawTest {
protected:
    // A draw of the generated structure with the type and size.
    TDraw *Generated(int drawType, int size, int position = 1)
    {
        TDraw *d = NewStructureDraw(drawType, size);
        d->Position = position;
        TDrawGenerator g;
        // MakeDrawStructure fills g.DBMatches, and AddGeneratedCells then turns those records into
        // cells of the draw. A failure is only recorded here, because the fatal gtest assertions
        // need a function that returns void.
        EXPECT_TRUE(MakeDrawStructure(*d, g));
        AddGeneratedCells(d, g.DBMatches);
        return d;
    }
    // A new entry standing on each of the cells.
    TEntry *Stand(TDraw *d, std::initializer_list<int> plannings, const QString &name)
    {
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(NewPlayer(++FLastPlayer, name));
        // A planning without a cell in the draw is passed over silently, so a mistyped number
        // shows up only as a missing place in the later comparison.
        for (int planning : plannings)
            if (TMatch *m = Cell(d, planning))
                m->SetEntry(e);
        return e;
    }
    // The order of the list is kept, so a comparison checks the sorting too. Each item must have
    // an entry with a first player, as both are dereferenced unchecked.
    static std::vector<TPlace> Places(const TDraw *d)
    {
        std::vector<TPlace> places;
        for (const TDrawFinalPosition *f : *d->DrawFinalPositionList)
            places.emplace_back(f->Entry->Player1()->Name, f->Position1, f->Position2);
        return places;
    }

private:
    // Raised before use, so the first entry from Stand gets player number 1.
    int FLastPlayer = 0;
};

} // namespace

TEST_F(DrawFinalPositionTest, APoolGivesItsRanksAndSharesEqualOnes)
{
    TDraw *d = Pool(4);
    Place(d, 1, QStringLiteral("A"));
    Place(d, 2, QStringLiteral("B"));
    Place(d, 3, QStringLiteral("C"));
    // A gets 3, B and C get 2, and nobody gets 1. The places repeat these ranks as they are: B and
    // C both stand at 2 to 2, and A comes last although it was placed first.
    const int ranks[] = {3, 2, 2};
    for (int line = 1; line <= 3; ++line) {
        TMatch *m = d->EntryMatchByLineNr(line);
        m->AddRankingStats();
        m->EntryStats()->CalcRanking = ranks[line - 1];
    }
    // An empty line gives nothing, so the fourth line without entry is left out.
    d->EntryMatchByLineNr(4)->AddRankingStats();
    // This line has a rank of its own, so only the missing entry can keep it out of the list.
    d->EntryMatchByLineNr(4)->EntryStats()->CalcRanking = 4;
    d->CalculateFinalPositions();
    EXPECT_EQ(Places(d), (std::vector<TPlace>{
                             {QStringLiteral("B"), 2, 2}, {QStringLiteral("C"), 2, 2}, {QStringLiteral("A"), 3, 3}}));
    // A manual rank wins.
    d->EntryMatchByLineNr(1)->EntryStats()->ManualRanking = 1;
    // The same draw is calculated again, and A moves from last to first because its manual 1 goes
    // before its calculated 3.
    d->CalculateFinalPositions();
    EXPECT_EQ(std::get<0>(Places(d).front()), QStringLiteral("A"));
}

TEST_F(DrawFinalPositionTest, ACompassOfSixteenGivesSixteenPlaces)
{
    TDraw *d = Generated(DrawTypeCompass, 16);
    // Each section's final winner on its 1001, the loser on 2002.
    const int offsets[] = {0, 100000, 200000, 300000, 400000, 500000, 600000, 700000};
    // The names run parallel to the offsets: index 1 is W with offset 100000. Eight sections with
    // two places each give the sixteen.
    const char *names[] = {"E", "W", "NE", "SW", "N", "NW", "S", "SE"};
    for (int i = 0; i < 8; ++i) {
        // The winner stands on two cells of its section but may take one place only, or the count
        // of 16 below would not hold.
        Stand(d, {offsets[i] + 1001, offsets[i] + 2001}, QString::fromUtf8(names[i]) + u'1');
        Stand(d, {offsets[i] + 2002}, QString::fromUtf8(names[i]) + u'2');
    }
    d->CalculateFinalPositions();
    const std::vector<TPlace> places = Places(d);
    ASSERT_EQ(places.size(), 16u);
    EXPECT_EQ(places[0], (TPlace{QStringLiteral("E1"), 1, 1}));
    EXPECT_EQ(places[1], (TPlace{QStringLiteral("E2"), 2, 2}));
    // W is second by offset but starts at place 9, so the places do not follow the order of the
    // offsets.
    EXPECT_EQ(places[8], (TPlace{QStringLiteral("W1"), 9, 9}));
    EXPECT_EQ(places[15], (TPlace{QStringLiteral("SE2"), 16, 16}));
}

TEST_F(DrawFinalPositionTest, ACompassOfSixtyFourSharesPlacesAndMovesByItsPosition)
{
    // Row 3 has four lines and row 4 eight, so going out there shares 3 to 4 and 5 to 8. Cell
    // 604008 is in row 4 of the section at 600000: its 5 to 8 are counted on from 48, which gives
    // 53 to 56.
    TDraw *d = Generated(DrawTypeCompass, 64);
    Stand(d, {3001, 3002}, QStringLiteral("semi"));
    Stand(d, {4005}, QStringLiteral("quarter"));
    Stand(d, {604008}, QStringLiteral("S first round"));
    d->CalculateFinalPositions();
    EXPECT_EQ(Places(d), (std::vector<TPlace>{{QStringLiteral("semi"), 3, 4},
                                              {QStringLiteral("quarter"), 5, 8},
                                              {QStringLiteral("S first round"), 53, 56}}));

    // A draw at position 33 moves each place up by 32: the winner gets 1 + 32 = 33, and the third
    // of SW gets 23 + 32 = 55.
    TDraw *shifted = Generated(DrawTypeCompass, 32, 33);
    Stand(shifted, {1001}, QStringLiteral("winner"));
    Stand(shifted, {301003}, QStringLiteral("SW third"));
    shifted->CalculateFinalPositions();
    EXPECT_EQ(Places(shifted),
              (std::vector<TPlace>{{QStringLiteral("winner"), 33, 33}, {QStringLiteral("SW third"), 55, 55}}));
}

TEST_F(DrawFinalPositionTest, AnEntryIsPlacedOnceByItsFurthestLine)
{
    // The winner stands on three cells and counts by 3001. The runner-up got no further than 4002.
    // The third lost from 5002 but went on through 104001 to 103001, so it is placed by that cell
    // and not by 5002.
    TDraw *d = Generated(DrawTypeMatchPlay, 8);
    Stand(d, {5001, 4001, 3001}, QStringLiteral("group winner"));
    Stand(d, {5003, 4002}, QStringLiteral("runner-up"));
    Stand(d, {5002, 104001, 103001}, QStringLiteral("third"));
    d->CalculateFinalPositions();
    EXPECT_EQ(Places(d), (std::vector<TPlace>{{QStringLiteral("group winner"), 1, 1},
                                              {QStringLiteral("runner-up"), 2, 2},
                                              {QStringLiteral("third"), 3, 3}}));
}

TEST_F(DrawFinalPositionTest, DoubleEliminationAndInlineConsolationTables)
{
    TDraw *d = Generated(DrawTypeDoubleEliminationConsFinal, 8);
    Stand(d, {1001}, QStringLiteral("one"));
    Stand(d, {102002}, QStringLiteral("three"));
    Stand(d, {104003}, QStringLiteral("five"));
    d->CalculateFinalPositions();
    EXPECT_EQ(Places(d),
              (std::vector<TPlace>{
                  {QStringLiteral("one"), 1, 1}, {QStringLiteral("three"), 3, 3}, {QStringLiteral("five"), 5, 6}}));

    TDraw *inline14 = KnockOut(16, DrawTypeKnockOutInlineConsolation);
    // An elimination has two lines in row 2 and four in row 3, so 2003 and 3010 lie beyond them.
    // They must be added before Stand, which skips cells that do not exist.
    AddCells(inline14, {{2003}, {3010}});
    Stand(inline14, {2003}, QStringLiteral("row two"));
    Stand(inline14, {3010}, QStringLiteral("nine"));
    // 4001 gives no place for this type, so this entry is missing from the expected list.
    Stand(inline14, {4001}, QStringLiteral("nothing"));
    inline14->CalculateFinalPositions();
    EXPECT_EQ(Places(inline14),
              (std::vector<TPlace>{{QStringLiteral("row two"), 4, 4}, {QStringLiteral("nine"), 9, 12}}));
}

TEST_F(DrawFinalPositionTest, AKnockOutKeepsAnEmptyListAndMaxPositionCountsTheEntries)
{
    TDraw *d = Generated(DrawTypeKnockOut, 16);
    // Without entries the result is 1, the draw's own position, and not 0.
    EXPECT_EQ(d->MaxPosition(), 1);
    for (int line = 1; line <= 12; ++line)
        Place(d, line, QStringLiteral("P%1").arg(line));
    EXPECT_EQ(d->MaxPosition(), 12);
    d->Position = 9;
    // Twelve entries from position 9 take 9 to 20, so the last place is 9 + 12 - 1.
    EXPECT_EQ(d->MaxPosition(), 20);
    Stand(d, {1001}, QStringLiteral("W"));
    d->CalculateFinalPositions();
    EXPECT_EQ(d->DrawFinalPositionList->Count(), 0);
    // After the calculation the cell of the final stands first in the draw's cells.
    EXPECT_EQ(d->Matches[0]->Planning, 1001);
}
