// A match's writers of time, result and officials; its date and court from
// the order of play and from its rubbers; its place within a time slot;
// the players' presence; and the player's next match of the day.

#include "model/draw_fixture.h"

#include "model/draws/match_result.h"
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/vocabulary/sports.h"

#include <tuple>

namespace {

// Test fixture for scheduling: it fills draws with entries, gives matches a time and an order
// within that time, and counts the saves and list reports that a move causes. Match numbers are
// read as thousands for the round, counted down to 1 for the final, and the rest for the place in
// it, so a draw of eight starts at 3001 and a draw of two has just 1001. Times are built by
// At(day, hour, minute), and 0 stands for no time.
class MatchScheduleTest : public DrawTest {
protected:
    // A knock-out of eight with an entry on every line: the first-round
    // matches 3001 .. 3004 are playable.
    TDraw *FullKnockOut(int size = 8)
    {
        TDraw *d = KnockOut(size);
        for (int line = 1; line <= size; ++line)
            Place(d, line, QStringLiteral("P%1").arg(line));
        return d;
    }
    // Schedules the match at the time with the match order and files it.
    static void Book(TMatch *m, TDateTime time, int order)
    {
        // The time and the order are set before Save, because the tests read T.ScheduledMatches
        // straight afterwards and expect the match at the place that these two values give it.
        m->SetPlayTime(time);
        m->matchOrder = order;
        m->Save();
    }
    // An order-of-play cell of a rubber on a new day.
    void RubberCell(TSubMatch *rubber, int planning, TDateTime day)
    {
        // Each call makes its own day and its own order of play, so two rubbers booked through
        // this helper can lie on different dates.
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = day;
        TOrderOfPlay *oop = T.OrderOfPlays->Add();
        oop->TournamentDay = d;
        TOrderOfPlayItem *item = T.OrderOfPlayItems->Add();
        item->Planning = planning;
        item->OrderOfPlay = oop;
        item->SetSubMatch(rubber);
    }
    // Both counters run on until a test sets them back to 0 by hand; CountEvents installs the
    // handlers but does not reset them.
    int Saves = 0;
    int ListReports = 0;
    void CountEvents()
    {
        T.OnSaveMatch = [this](TMatch *) { ++Saves; };
        T.OnUpdateMatchList = [this](TMatchList *list) {
            // Reports for other lists, such as the filtered one, are ignored, so the expected
            // count of one per move concerns the full schedule alone.
            if (list == &T.ScheduledMatches)
                ++ListReports;
        };
    }
};

} // namespace

TEST_F(MatchScheduleTest, PlayTimeKeepsThePreviousTimeAndForgetsItWhenTheMatchGoesBack)
{
    TMatch *m = NewMatch(1, nullptr);
    m->SetPlayTime(At(4, 10, 0));
    EXPECT_EQ(m->PrevPlayTime, 0) << "a first time has no previous one";
    EXPECT_TRUE(m->Modified());
    m->SetPlayTime(At(4, 11, 0));
    EXPECT_EQ(m->PrevPlayTime, At(4, 10, 0));
    // Clearing the time counts as a change like any other: 11:00 becomes the previous time while
    // the match itself has none.
    m->SetPlayTime(0);
    EXPECT_EQ(m->PrevPlayTime, At(4, 11, 0));

    // Without keeping, the previous time stays until the match returns to it.
    m->UpdatePreviousPlayTime = false;
    // With the flag off, going from no time to 12:00 leaves 11:00 as the previous time. Setting
    // 11:00 again then equals that remembered value, which is dropped to 0.
    m->SetPlayTime(At(4, 12, 0));
    EXPECT_EQ(m->PrevPlayTime, At(4, 11, 0));
    m->SetPlayTime(At(4, 11, 0));
    EXPECT_EQ(m->PrevPlayTime, 0);

    // Save clears the modified mark, so the check below sees the effect of the last SetPlayTime
    // alone.
    m->Save();
    m->SetPlayTime(At(4, 11, 0));
    EXPECT_FALSE(m->Modified()) << "the same time changes nothing";
}

TEST_F(MatchScheduleTest, DurationIsCappedAndResultWritersMarkOnlyChanges)
{
    // The limit works at the upper end only: 1000 and 5000 are both stored as 999, while -5 passes
    // through unchanged.
    const std::tuple<int, int> cases[] = {{1000, 999}, {999, 999}, {5000, 999}, {45, 45}, {-5, -5}};
    TMatch *m = NewMatch(1, nullptr);
    for (const auto &[value, stored] : cases) {
        m->SetDuration(value);
        EXPECT_EQ(m->Duration(), stored) << value;
    }
    // The durations above left the match modified. After this Save, writing 0 to winner and score
    // status, the values a new match already has, must not set the mark again.
    m->Save();
    m->SetWinner(0);
    m->SetScoreStatus(0);
    EXPECT_FALSE(m->Modified());
    m->SetScoreStatus(1);
    EXPECT_TRUE(m->Modified());
    // A second Save separates the two writers; without it the mark left by SetScoreStatus would
    // hide a SetWinner that fails to set its own.
    m->Save();
    m->SetWinner(2);
    EXPECT_TRUE(m->Modified());
}

TEST_F(MatchScheduleTest, OfficialWritersKeepTheOfficialsMatchLists)
{
    TMatch *m = NewMatch(1, nullptr);
    TOfficial *umpire = T.Officials->Add();
    TOfficial *other = T.Officials->Add();
    m->SetOfficial1(umpire);
    // One official may hold both posts. The list then has the match twice, once per post, so that
    // giving up one post still leaves the other entry in place.
    m->SetOfficial2(umpire);
    EXPECT_EQ(umpire->Matches.Count(), 2);
    m->SetOfficial1(other);
    EXPECT_EQ(umpire->Matches.Count(), 1);
    EXPECT_TRUE(other->Matches.Contains(m));
    m->SetOfficial2(nullptr);
    EXPECT_EQ(umpire->Matches.Count(), 0);
    // The link is cleared from both ends: deleting an official empties the post in the match, and
    // deleting a match takes it out of the official's list.
    other->Delete();
    EXPECT_EQ(m->Official1(), nullptr);
    m->SetOfficial1(umpire);
    m->Delete();
    EXPECT_EQ(umpire->Matches.Count(), 0) << "a deleted match leaves its official's list";
}

TEST_F(MatchScheduleTest, DateAndCourtFromTheLastDayOfTheOrderOfPlay)
{
    TDraw *pool = Pool(3);
    Place(pool, 1, QStringLiteral("A"));
    Place(pool, 2, QStringLiteral("B"));
    TMatch *cell = Cell(pool, 1002);
    TMatch *mirror = Cell(pool, 2001);
    TCourt *court5 = NewCourt(5, QStringLiteral("Five"));
    TCourt *court7 = NewCourt(7, QStringLiteral("Seven"));
    // The mirror gets a court beforehand to show that it loses it: the date is copied to the
    // mirror, but the court is kept on the cell alone.
    mirror->SetCourt(court7);
    // A planning number holds the place in the day in its thousands and the court number in the
    // rest. The days are added out of order, 4, 6, 5, so the latest date must win and not the last
    // cell added. Its 1007 gives order 1007 / 1000 = 1 and court 1007 % 1000 = 7.
    Schedule(cell, 3005, At(4, 0, 0));
    Schedule(cell, 1007, At(6, 0, 0));
    Schedule(cell, 2007, At(5, 0, 0));
    // This older time shows that the order of play replaces the whole value: the result is the 6th
    // at 0:00, with nothing left of 9:30.
    cell->SetPlayTime(At(1, 9, 30));
    cell->SetPlayTimeFromOOP();
    EXPECT_EQ(cell->PlayTime(), At(6, 0, 0));
    EXPECT_EQ(cell->Court(), court7);
    EXPECT_EQ(cell->matchOrder, 1);
    EXPECT_EQ(mirror->PlayTime(), At(6, 0, 0));
    EXPECT_EQ(mirror->Court(), nullptr);
    (void)court5;

    // Without cells the match loses its date and court.
    TMatch *other = Cell(pool, 1003);
    other->SetPlayTime(At(6, 0, 0));
    other->SetCourt(court5);
    other->SetPlayTimeFromOOP();
    EXPECT_EQ(other->PlayTime(), 0);
    EXPECT_EQ(other->Court(), nullptr);
}

TEST_F(MatchScheduleTest, MatchOrderFollowsTheLastMatchOfTheSameTime)
{
    TDraw *d = FullKnockOut();
    Cell(d, 3001)->SetPlayTime(At(4, 10, 0));
    Cell(d, 3001)->matchOrder = 3;
    Cell(d, 3002)->SetPlayTime(At(4, 10, 0));
    Cell(d, 3002)->matchOrder = 7;
    // The order 20 belongs to 11:00 and must not count. Among the matches at 10:00 the highest
    // order is 7, so the new one becomes 7 + 1 = 8.
    Cell(d, 3003)->SetPlayTime(At(4, 11, 0));
    Cell(d, 3003)->matchOrder = 20;
    TMatch *m = Cell(d, 3004);
    m->SetPlayTime(At(4, 10, 0));
    m->matchOrder = 0;
    m->CalculateMatchOrder();
    EXPECT_EQ(m->matchOrder, 8);
    TMatch *alone = Cell(d, 2001);
    alone->SetPlayTime(At(5, 10, 0));
    alone->CalculateMatchOrder();
    EXPECT_EQ(alone->matchOrder, 1) << "alone in its slot: one past its own 0";
    // A match without a time belongs to no slot, so its order of 9 is left as it is.
    TMatch *unscheduled = Cell(d, 2002);
    unscheduled->matchOrder = 9;
    unscheduled->CalculateMatchOrder();
    EXPECT_EQ(unscheduled->matchOrder, 9);
}

TEST_F(MatchScheduleTest, ATeamMatchTakesItsDateAndCourtFromItsRubbers)
{
    TDraw *pool = Pool(2);
    TMatch *tie = Cell(pool, 1002);
    TMatch *mirror = Cell(pool, 2001);
    TCourt *c1 = NewCourt(1, QStringLiteral("One"));
    TCourt *c2 = NewCourt(2, QStringLiteral("Two"));
    TCourt *c3 = NewCourt(3, QStringLiteral("Three"));
    TSubMatch *r1 = T.SubMatches->Add();
    TSubMatch *r2 = T.SubMatches->Add();
    TSubMatch *r3 = T.SubMatches->Add();
    for (TSubMatch *r : {r1, r2, r3}) {
        // The link between rubber and tie is made by hand in both directions: the rubber points to
        // its match, and the match lists the rubber.
        r->Match = tie;
        tie->SubMatches.Add(r);
    }
    // The first rubber stays without court and cell, so the calculation has to pass over it in
    // both searches.
    r2->Court = c2;
    r3->Court = c3;
    // The rubbers lie on the 8th and the 7th and the tie takes the 7th, the earliest day.
    // SetPlayTimeFromOOP does the reverse for a match's own cells and takes the latest.
    RubberCell(r2, 1002, At(8, 0, 0));
    RubberCell(r3, 1003, At(7, 0, 0));
    tie->SetCourt(c3);
    tie->CalculatePlayTimeFromSubMatches();
    EXPECT_EQ(tie->Court(), c3) << "a rubber court stays";
    EXPECT_EQ(tie->PlayTime(), At(7, 0, 0));
    EXPECT_EQ(mirror->PlayTime(), At(7, 0, 0));

    // Court 1 belongs to none of the rubbers, so it is replaced. The first rubber has no court,
    // which makes the second rubber's court 2 the first one found.
    tie->SetCourt(c1);
    tie->CalculatePlayTimeFromSubMatches();
    EXPECT_EQ(tie->Court(), c2) << "the first rubber with a court";
}

TEST_F(MatchScheduleTest, MoveUpAndDownExchangeTheOrderWithinTheSlot)
{
    TDraw *d = FullKnockOut();
    TMatch *a = Cell(d, 3001);
    TMatch *b = Cell(d, 3002);
    TMatch *c = Cell(d, 3003);
    Book(a, At(4, 9, 0), 1);
    // Both matches of the 10:00 slot get the same order on purpose: exchanging 5 with 5 would
    // change nothing, so the move has to make a difference of its own.
    Book(b, At(4, 10, 0), 5);
    Book(c, At(4, 10, 0), 5);
    ASSERT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, b->ID, c->ID}));
    CountEvents();

    // Two equal orders of 5: the neighbour keeps 5, the moved match gets 4.
    EXPECT_TRUE(c->MoveUp());
    EXPECT_EQ(c->matchOrder, 4);
    EXPECT_EQ(b->matchOrder, 5);
    // Both matches of the exchange are saved, yet the list is reported once: the update event is
    // held back during the move and restored afterwards.
    EXPECT_EQ(Saves, 2);
    EXPECT_EQ(ListReports, 1);
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, c->ID, b->ID}));
    EXPECT_TRUE(T.OnUpdateMatchList != nullptr) << "the event is given back";

    // The neighbour before c now has another time; a is first of all.
    Saves = ListReports = 0;
    EXPECT_FALSE(c->MoveUp());
    EXPECT_FALSE(a->MoveUp());
    EXPECT_FALSE(b->MoveDown());
    EXPECT_EQ(Saves, 0);
    EXPECT_EQ(ListReports, 0);

    // The orders now differ, so this is a plain exchange: c goes from 4 to 5 and b from 5 to 4.
    EXPECT_TRUE(c->MoveDown());
    EXPECT_EQ(c->matchOrder, 5);
    EXPECT_EQ(b->matchOrder, 4);
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, b->ID, c->ID}));

    // This match was never booked and has no time, so there is no slot in which it could move.
    TMatch *unscheduled = Cell(d, 3004);
    EXPECT_FALSE(unscheduled->MoveUp());
}

TEST_F(MatchScheduleTest, MovesInTheOrderOfPlayExchangeTheCellsSoTheListShowsThem)
{
    // Three matches of one slot in three cells of the day's order of play
    // (courts 1, 2, 3), all of match order 0: the cells order the slot.
    TDraw *d = FullKnockOut();
    TTournamentDay *day = T.TournamentDays->Add();
    day->Date = At(4, 0, 0);
    TOrderOfPlay *oop = T.OrderOfPlays->Add();
    oop->TournamentDay = day;
    TMatch *m[3] = {Cell(d, 3001), Cell(d, 3002), Cell(d, 3003)};
    TOrderOfPlayItem *cells[3];
    for (int i = 0; i < 3; ++i) {
        cells[i] = T.OrderOfPlayItems->Add();
        cells[i]->OrderOfPlay = oop;
        // Cells 1001, 1002 and 1003 share the first place of the day on courts 1, 2 and 3, so the
        // court part alone decides the order.
        cells[i]->Planning = 1001 + i;
        cells[i]->SetMatch(m[i]);
        Book(m[i], At(4, 10, 0), 0);
    }
    T.ScheduledMatches.Sort();
    ASSERT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{m[0]->ID, m[1]->ID, m[2]->ID}));
    CountEvents();
    int cellSaves = 0;
    T.OnSaveOrderOfPlayItem = [&](TOrderOfPlayItem *) { ++cellSaves; };

    // With all match orders at 0, a move must exchange the planning numbers: the third match's
    // 1003 becomes 1002 and its neighbour's 1002 becomes 1003. Two matches and two cells are
    // saved, but the list is still reported once.
    EXPECT_TRUE(m[2]->MoveUp());
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{m[0]->ID, m[2]->ID, m[1]->ID}));
    EXPECT_EQ(cells[2]->Planning, 1002);
    EXPECT_EQ(cells[1]->Planning, 1003);
    EXPECT_EQ(Saves, 2);
    EXPECT_EQ(cellSaves, 2);
    EXPECT_EQ(ListReports, 1);
    // A second move goes on up instead of exchanging the two back.
    EXPECT_TRUE(m[2]->MoveUp());
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{m[2]->ID, m[0]->ID, m[1]->ID}));
    EXPECT_FALSE(m[2]->MoveUp());
    EXPECT_TRUE(m[0]->MoveDown());
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{m[2]->ID, m[1]->ID, m[0]->ID}));
    // The matches keep their own courts and times.
    for (TMatch *match : m)
        EXPECT_EQ(match->PlayTime(), At(4, 10, 0));
}

TEST_F(MatchScheduleTest, AMoveIsMadeOnlyWhereTheListShowsIt)
{
    // Two matches of one slot: with or without order-of-play cells, in
    // tennis or table tennis, on courts or not. The second of the list
    // moves up; where it moves, the list shows the exchange both ways.
    struct TCase {
        const char *Name;
        int Sport;
        int Planning[2]; // of the cells, 0 none
        int Court[2];    // index into the courts, -1 none
        bool Moves;
    };
    // A cell on one side only blocks the move, since there is no second planning number to
    // exchange. Without cells, table tennis also needs both matches on the same table or both on
    // none, while tennis allows different courts. The last row's 1001 and 2001 are two places on
    // table 1.
    const TCase cases[] = {
        {"two cells", SportTennis, {1001, 1002}, {-1, -1}, true},
        {"no cells", SportTennis, {0, 0}, {-1, -1}, true},
        {"a cell and none", SportTennis, {1001, 0}, {-1, -1}, false},
        {"none and a cell", SportTennis, {0, 1001}, {-1, -1}, false},
        {"tennis, two courts", SportTennis, {0, 0}, {0, 1}, true},
        {"table tennis, one table", SportTableTennis, {0, 0}, {0, 0}, true},
        {"table tennis, two tables", SportTableTennis, {0, 0}, {0, 1}, false},
        {"table tennis, a table and none", SportTableTennis, {0, 0}, {0, -1}, false},
        {"table tennis, no tables", SportTableTennis, {0, 0}, {-1, -1}, true},
        {"table tennis, two cells on one table", SportTableTennis, {1001, 2001}, {0, 0}, true},
    };
    TDraw *d = FullKnockOut();
    TCourt *courts[2] = {NewCourt(1, QStringLiteral("Court 1")), NewCourt(2, QStringLiteral("Court 2"))};
    TTournamentDay *day = T.TournamentDays->Add();
    day->Date = At(4, 0, 0);
    TOrderOfPlay *oop = T.OrderOfPlays->Add();
    oop->TournamentDay = day;
    TMatch *m[2] = {Cell(d, 3001), Cell(d, 3002)};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        T.Sport = c.Sport;
        for (int i = 0; i < 2; ++i) {
            // Detaching a cell shortens the match's list, so the loop keeps taking item 0 until
            // none is left. Counting an index upwards would skip cells, and those left over would
            // spoil the next case.
            while (m[i]->OrderOfPlayItems.Count() > 0)
                m[i]->OrderOfPlayItems.Items(0)->SetMatch(nullptr);
            if (c.Planning[i] != 0) {
                TOrderOfPlayItem *cell = T.OrderOfPlayItems->Add();
                cell->OrderOfPlay = oop;
                cell->Planning = c.Planning[i];
                cell->SetMatch(m[i]);
            }
            m[i]->SetCourt(c.Court[i] >= 0 ? courts[c.Court[i]] : nullptr);
            Book(m[i], At(4, 10, 0), i + 1);
        }
        // The same two matches are reused with other cells, courts and sport, so the list is
        // sorted again before its order is read.
        T.ScheduledMatches.Sort();
        ASSERT_EQ(T.ScheduledMatches.Count(), 2);
        // The pair is taken from the list and not from m, because a case's cells may decide which
        // of the two comes first.
        TMatch *first = T.ScheduledMatches[0];
        TMatch *second = T.ScheduledMatches[1];
        const int orders[2] = {first->matchOrder, second->matchOrder};
        // The counters are reset and the handlers set only after booking, so the saves made while
        // setting up a case are not counted as part of the move.
        Saves = ListReports = 0;
        CountEvents();

        EXPECT_EQ(second->MoveUp(T.ScheduledMatches), c.Moves);
        if (c.Moves) {
            EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{second->ID, first->ID}));
            EXPECT_EQ(ListReports, 1);
            // A second move up stops at the top; a move down goes back.
            EXPECT_FALSE(second->MoveUp(T.ScheduledMatches));
            EXPECT_TRUE(second->MoveDown(T.ScheduledMatches));
            EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{first->ID, second->ID}));
        } else {
            EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{first->ID, second->ID}));
            EXPECT_EQ(Saves, 0);
            EXPECT_EQ(ListReports, 0);
            EXPECT_EQ(first->matchOrder, orders[0]);
            EXPECT_EQ(second->matchOrder, orders[1]);
            // A refusal holds from both sides: if the second match cannot go up, the first cannot
            // go down past it.
            EXPECT_FALSE(first->MoveDown(T.ScheduledMatches));
        }
        // Nobody changes court or time by a move.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(m[i]->Court(), c.Court[i] >= 0 ? courts[c.Court[i]] : nullptr);
            EXPECT_EQ(m[i]->PlayTime(), At(4, 10, 0));
        }
        // The handlers are taken off again so that the next case does its booking without them.
        T.OnSaveMatch = nullptr;
        T.OnUpdateMatchList = nullptr;
    }
}

TEST_F(MatchScheduleTest, AMoveOnAFilteredListPassesTheNeighbourItShows)
{
    // Three matches of one slot; the court filter hides the middle one.
    TDraw *d = FullKnockOut();
    TCourt *shown = NewCourt(1, QStringLiteral("Court 1"));
    TCourt *hidden = NewCourt(2, QStringLiteral("Court 2"));
    TMatch *a = Cell(d, 3001);
    TMatch *b = Cell(d, 3002);
    TMatch *c = Cell(d, 3003);
    a->SetCourt(shown);
    b->SetCourt(hidden);
    c->SetCourt(shown);
    Book(a, At(4, 10, 0), 1);
    Book(b, At(4, 10, 0), 2);
    Book(c, At(4, 10, 0), 3);
    // The matches are sorted into their lists first; the court filter then leaves a and c in the
    // filtered one.
    T.ClassifyAllMatches();
    T.SetCourtFilter(shown);
    ASSERT_EQ(IDs(T.FilteredScheduledMatches), (std::vector<int>{a->ID, c->ID}));

    // The neighbour comes from the list passed in, so c exchanges orders with a, 3 against 1, and
    // b keeps 2. Taking it from the full list would exchange c with the hidden b, and the filtered
    // list would look unchanged.
    EXPECT_TRUE(c->MoveUp(T.FilteredScheduledMatches));
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), (std::vector<int>{c->ID, a->ID}));
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{c->ID, b->ID, a->ID}));
    EXPECT_FALSE(c->MoveUp(T.FilteredScheduledMatches));
    EXPECT_TRUE(c->MoveDown(T.FilteredScheduledMatches));
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), (std::vector<int>{a->ID, c->ID}));
    // A match the list does not hold does not move by it.
    EXPECT_FALSE(b->MoveUp(T.FilteredScheduledMatches));
}

TEST_F(MatchScheduleTest, PresenceByCheckInType)
{
    // (check-in type, doubles, check-in flags of players 1 .. 4, Status
    // bits, complete)
    struct TCase {
        // Type 1 reads the players' own check-in flags and ignores Status; types 0 and 2 read
        // Status and ignore the flags. The bits 1, 2, 4 and 8 stand for players 1 to 4. Singles
        // need players 1 and 3, so 1 | 4 is complete and 1 | 2 is not; doubles need all four.
        int CheckInType;
        bool Doubles;
        bool CheckedIn[4];
        int Status;
        bool Complete;
    };
    const TCase cases[] = {
        {1, false, {true, false, true, false}, 0, true},
        {1, false, {true, false, false, false}, 15, false},
        {1, true, {true, true, true, false}, 0, false},
        {1, true, {true, true, true, true}, 0, true},
        {0, false, {true, true, true, true}, 1 | 4, true},
        {0, false, {true, true, true, true}, 1 | 2, false},
        {2, true, {false, false, false, false}, 1 | 2 | 4 | 8, true},
        {0, true, {true, true, true, true}, 1 | 2 | 4, false},
    };
    TEvent *singles = NewEvent(1, QStringLiteral("MS"));
    TEvent *doubles = NewEvent(2, QStringLiteral("MD"));
    doubles->EventType = 2;
    TDraw *d = KnockOut(2);
    TPlayer *players[4];
    for (int i = 0; i < 4; ++i)
        players[i] = NewPlayer(100 + i, QStringLiteral("P%1").arg(i + 1));
    // Side 0 takes players 1 and 2, side 1 takes players 3 and 4. The entries keep their second
    // players in the singles cases too, which shows that a partner is not asked for there.
    for (int side = 0; side < 2; ++side) {
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(players[2 * side]);
        e->SetPlayer2(players[2 * side + 1]);
        d->EntryMatchByLineNr(side + 1)->SetEntry(e);
    }
    TMatch *m = Cell(d, 1001);
    for (const TCase &c : cases) {
        T.CheckInType = c.CheckInType;
        // Moving the draw to another event switches the same match between singles and doubles
        // without building new entries.
        d->Event = c.Doubles ? doubles : singles;
        for (int i = 0; i < 4; ++i)
            players[i]->CheckedIn = c.CheckedIn[i];
        m->Status = c.Status;
        EXPECT_EQ(m->IsComplete(), c.Complete) << c.CheckInType << " " << c.Doubles << " " << c.Status;
    }

    // A missing player counts as not checked in.
    T.CheckInType = 1;
    d->Event = singles;
    // Without the second entry the match has no player 3. Player 1 is checked in, so the missing
    // opponent alone makes it incomplete.
    d->EntryMatchByLineNr(2)->SetEntry(nullptr);
    players[0]->CheckedIn = true;
    EXPECT_FALSE(m->IsComplete());
}

TEST_F(MatchScheduleTest, CompleteMatchesMoveBeforeIncompleteOnes)
{
    TDraw *d = FullKnockOut();
    TMatch *a = Cell(d, 3001);
    TMatch *b = Cell(d, 3002);
    TMatch *c = Cell(d, 3003);
    TMatch *e = Cell(d, 3004);
    Book(a, At(4, 10, 0), 1);
    Book(b, At(4, 10, 0), 2);
    Book(c, At(4, 10, 0), 3);
    Book(e, At(4, 10, 0), 4);
    // Bits 1 and 4 mark players 1 and 3 as present, which completes a singles match; b is left as
    // the only incomplete one.
    a->Status = 1 | 4;
    c->Status = 1 | 4;
    e->Status = 1 | 4;
    // The way up ends at the first complete match. Directly before e stands c, so e stays,
    // although the incomplete b is further up.
    e->MoveCompleteMatch();
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, b->ID, c->ID, e->ID})) << "c before it is complete";
    // Here b stands directly before c and is passed; the complete a then stops the move.
    c->MoveCompleteMatch();
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, c->ID, b->ID, e->ID}));
    // An incomplete match goes down past the complete ones that follow it, here e, and so ends up
    // last in the slot.
    b->MoveIncompleteMatch();
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, c->ID, e->ID, b->ID}));
    a->MoveIncompleteMatch();
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, c->ID, e->ID, b->ID})) << "a is complete";
}

// The match dialog's result road: in tennis a match the desk marks
// present moves before the incomplete matches of its slot, and one marked
// absent again after the complete ones; in other sports it stays.
TEST_F(MatchScheduleTest, TheResultRoadMovesATennisMatchByItsPresence)
{
    TDraw *d = FullKnockOut();
    TMatch *a = Cell(d, 3001);
    TMatch *b = Cell(d, 3002);
    TMatch *c = Cell(d, 3003);
    Book(a, At(4, 10, 0), 1);
    Book(b, At(4, 10, 0), 2);
    Book(c, At(4, 10, 0), 3);
    a->Status = 1 | 4;
    TMatchResultInput present;
    // The four flags follow players 1 to 4, so this is the singles pair 1 and 3. The default input
    // below marks nobody present.
    present.Present = {true, false, true, false};
    const TMatchResultInput absent;
    const TDateTime now = At(4, 10, 5);

    T.Sport = SportBadminton;
    EnterMatchResult(*c, present, now);
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, b->ID, c->ID}));
    T.Sport = SportTennis;
    // The same input is entered a second time and only the sport has changed, so the move does not
    // depend on the presence being new.
    EnterMatchResult(*c, present, now);
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{a->ID, c->ID, b->ID}));
    // Once absent, a passes the complete c but stops before b, which is incomplete as well: it
    // joins the head of the incomplete matches and not the end of the slot.
    EnterMatchResult(*a, absent, now);
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{c->ID, a->ID, b->ID}));
}

TEST_F(MatchScheduleTest, ReadinessCourtWinnerAndNeutrality)
{
    TDraw *d = FullKnockOut(2);
    TMatch *m = Cell(d, 1001);
    TCourt *court = NewCourt(1, QStringLiteral("Centre"));
    m->Status = 1 | 4;
    EXPECT_TRUE(m->ReadyToPlay());
    // Player 3 is the first player of the second entry and is present through bit 4, so a game
    // elsewhere blocks this match.
    m->Player3()->IsPlaying = true;
    EXPECT_FALSE(m->ReadyToPlay()) << "a present player is on another court";
    m->Player3()->IsPlaying = false;
    // Having a court assigned is not the same as being on it: OnCourt becomes true only when the
    // court's own Match points to this match.
    m->SetCourt(court);
    EXPECT_FALSE(m->OnCourt());
    court->Match = m;
    EXPECT_TRUE(m->OnCourt());
    EXPECT_FALSE(m->ReadyToPlay());
    court->Match = nullptr;
    // The winner is stored as the side, so 2 means Entry2. A decided match is no longer ready,
    // even with both players present and free.
    m->SetWinner(2);
    EXPECT_FALSE(m->ReadyToPlay());
    EXPECT_TRUE(m->IsEntryWinner(m->Entry2()));
    EXPECT_FALSE(m->IsEntryWinner(m->Entry1()));
    EXPECT_FALSE(m->IsEntryWinner(nullptr));

    TCountry *ned = T.Countries->Add();
    TClub *club = T.Clubs->Add();
    TOfficial *official = T.Officials->Add();
    // The result is true when the official shares a country or a club with a present player, so
    // true means a conflict and false means neutral.
    EXPECT_FALSE(m->CheckOfficalNeutrality(nullptr));
    EXPECT_FALSE(m->CheckOfficalNeutrality(official)) << "neither country nor club";
    official->Country = ned;
    m->Player3()->Country = ned;
    EXPECT_TRUE(m->CheckOfficalNeutrality(official));
    // Dropping bit 4 makes player 3 absent, and the shared country no longer counts. Player 1 is
    // still present, so the shared club set next brings the conflict back.
    m->Status = 1;
    EXPECT_FALSE(m->CheckOfficalNeutrality(official)) << "only present players count";
    official->Club = club;
    m->Player1()->SetClub(club);
    EXPECT_TRUE(m->CheckOfficalNeutrality(official));
}

TEST_F(MatchScheduleTest, SwapHomeAwayTogglesTheMirrorToo)
{
    TDraw *pool = Pool(2);
    TMatch *cell = Cell(pool, 1002);
    TMatch *mirror = Cell(pool, 2001);
    CountEvents();
    cell->SwapHomeAway();
    EXPECT_TRUE(cell->ReverseHomeAway);
    EXPECT_TRUE(mirror->ReverseHomeAway);
    // Both cells are toggled and saved. The separate match below has no mirror and must still
    // toggle by itself.
    EXPECT_EQ(Saves, 2);
    TMatch *alone = NewMatch(99, nullptr);
    alone->SwapHomeAway();
    EXPECT_TRUE(alone->ReverseHomeAway);
}

TEST_F(MatchScheduleTest, NextMatchOfThePlayerOnTheSameDay)
{
    // Ann plays 3001 in one draw and the first round of two other draws.
    TDraw *d1 = FullKnockOut();
    TMatch *own = Cell(d1, 3001);
    TPlayer *ann = own->Player1();
    TEntry *annEntry = own->Entry1();
    auto second = [&](int id, TDateTime time) {
        TDraw *d = KnockOut(2);
        d->ID = id;
        d->EntryMatchByLineNr(1)->SetEntry(annEntry);
        Place(d, 2, QStringLiteral("X%1").arg(id));
        TMatch *m = Cell(d, 1001);
        Book(m, time, 1);
        return m;
    };
    Book(own, At(4, 10, 0), 1);
    TMatch *earlier = second(50, At(4, 9, 0));
    // The 14:00 match is made before the 12:00 one, so the search has to compare times and cannot
    // return the first later match it meets.
    TMatch *later = second(51, At(4, 14, 0));
    TMatch *soon = second(52, At(4, 12, 0));
    TMatch *nextDay = second(53, At(5, 8, 0));
    EXPECT_EQ(own->PlayerNextMatchOnThisDay(ann), soon);
    EXPECT_EQ(own->PlayerNextMatchOnThisDay(nullptr), nullptr);
    // Nothing follows 14:00 on the 4th; the match at 8:00 on the 5th is later but on another day.
    EXPECT_EQ(later->PlayerNextMatchOnThisDay(ann), nullptr);
    EXPECT_EQ(earlier->PlayerNextMatchOnThisDay(ann), own);
    (void)nextDay;

    // A match of an earlier order-of-play round on that day is left out.
    Schedule(own, 3001, At(4, 0, 0));
    // The planning thousands give the round: 2001 is round 2 and comes before the own match's
    // round 3, although its time of 12:00 is later than 10:00. It is skipped, and the 14:00 match,
    // which has no cell, becomes the next one.
    Schedule(soon, 2001, At(4, 0, 0));
    EXPECT_EQ(own->PlayerNextMatchOnThisDay(ann), later);
}
