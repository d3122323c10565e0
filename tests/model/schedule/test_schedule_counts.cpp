// The scheduling counters: daily match figures per day and court, the
// clubs' home and away counters (their set-up and the count over a team
// league planned by a fixture) and the tournament schedules' round counts,
// finder and sorts.

#include "model/draw_fixture.h"

#include "model/base/lists.h"
#include "model/competition/fixture.h"
#include "model/competition/fixture_item.h"
#include "model/competition/fixture_template.h"
#include "model/draws/home_away_counter.h"
#include "model/people/club.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/tournament_schedule.h"
#include "model/tournament/transaction.h"

#include <QStringList>

namespace {

// Fixture for the scheduling counters. The helpers append to the lists of the tournament T and set
// fields directly, so a test decides exactly which links exist. The ScheduleIDs overloads flatten
// a collection or a list to its IDs, which lets one assertion check both membership and order.
class ScheduleCountsTest : public DrawTest {
protected:
    // The day argument is a day of May 2026, so NewDay(1, 4) is the day that times built with
    // At(4, ...) fall on.
    TTournamentDay *NewDay(int id, int day)
    {
        TTournamentDay *d = T.TournamentDays->Add();
        d->ID = id;
        d->Date = EncodeDate(2026, 5, day);
        return d;
    }
    // Day and location may be null. The match is left to the caller, because SetMatch also
    // maintains the back reference on the match.
    TTournamentSchedule *NewSchedule(int id, TTournamentDay *day, TLocation *location, int sortOrder)
    {
        TTournamentSchedule *s = T.TournamentSchedules->Add();
        s->ID = id;
        s->TournamentDay = day;
        s->Location = location;
        s->SortOrder = sortOrder;
        return s;
    }
    static std::vector<int> ScheduleIDs(const TTourmamentSchedules &c)
    {
        std::vector<int> ids;
        for (const TTournamentSchedule *s : c)
            ids.push_back(s->ID);
        return ids;
    }
    static std::vector<int> ScheduleIDs(const TTournamentScheduleList &l)
    {
        std::vector<int> ids;
        for (const TTournamentSchedule *s : l)
            ids.push_back(s->ID);
        return ids;
    }
};

} // namespace

// Averages are rounded to the nearest whole number, and an exact half goes to the even neighbour:
// 7/2 = 3.5 gives 4, but 5/2 = 2.5 gives 2. A count of 0 gives 0 whatever the total is, so 9/0 is
// not a division.
TEST_F(ScheduleCountsTest, DailyAveragesRoundHalvesToEven)
{
    struct AverageCase {
        int Total, Count, Expected;
    };
    const AverageCase cases[] = {
        {7, 2, 4}, {5, 2, 2}, {0, 0, 0}, {9, 0, 0}, {10, 3, 3}, {11, 3, 4}, {90, 1, 90},
    };
    for (const AverageCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Total << "/" << c.Count);
        TDailyMatchData d;
        // The three averages get the same figures, so one expected value holds for each of them.
        d.Duration = d.Delay = d.EmptyTime = c.Total;
        d.NumMatches = d.NumDelay = d.NumEmpty = c.Count;
        EXPECT_EQ(d.AvgDuration(), c.Expected);
        EXPECT_EQ(d.AvgDelay(), c.Expected);
        EXPECT_EQ(d.AvgEmpty(), c.Expected);
    }
    // Each average divides by its own count. If the delay used NumMatches, 7/2 would give 4 here
    // instead of 0.
    TDailyMatchData mixed;
    mixed.Duration = 100;
    mixed.NumMatches = 2;
    mixed.Delay = 7;
    EXPECT_EQ(mixed.AvgDuration(), 50);
    EXPECT_EQ(mixed.AvgDelay(), 0); // no delays counted
}

// Find is a look-up that creates the record when the pair of day and court is new, so calling it
// can change the collection.
TEST_F(ScheduleCountsTest, DailyDataFindAddsOncePerDayAndCourt)
{
    TTournamentDay *day1 = NewDay(1, 4);
    TTournamentDay *day2 = NewDay(2, 5);
    TCourt *c1 = NewCourt(1, QStringLiteral("1"));
    TCourt *c2 = NewCourt(2, QStringLiteral("2"));
    // With a day or court missing, nothing is found and nothing is added; the count of 0 below
    // proves the second half.
    EXPECT_EQ(T.DailyMatchDatas->Find(nullptr, c1), nullptr);
    EXPECT_EQ(T.DailyMatchDatas->Find(day1, nullptr), nullptr);
    EXPECT_EQ(T.DailyMatchDatas->Count(), 0);
    TDailyMatchData *d = T.DailyMatchDatas->Find(day1, c1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TournamentDay, day1);
    EXPECT_EQ(d->Court, c1);
    EXPECT_EQ(d->NumMatches, 0);
    EXPECT_EQ(T.DailyMatchDatas->Count(), 1);
    // The same pointer and an unchanged count show that the second call reuses the first record.
    EXPECT_EQ(T.DailyMatchDatas->Find(day1, c1), d);
    EXPECT_EQ(T.DailyMatchDatas->Count(), 1);
    // Changing either half of the key makes a new record: (day1, c1), (day1, c2) and (day2, c1)
    // add up to 3.
    EXPECT_NE(T.DailyMatchDatas->Find(day1, c2), d);
    EXPECT_NE(T.DailyMatchDatas->Find(day2, c1), d);
    EXPECT_EQ(T.DailyMatchDatas->Count(), 3);
}

// Init rebuilds the list with one counter per tournament day and hands each day the times that
// fall on its date. All figures start at 0.
TEST_F(ScheduleCountsTest, HomeAwayCountersPerDayWithTheDaysTimes)
{
    TTournamentDay *day1 = NewDay(1, 4);
    TTournamentDay *day2 = NewDay(2, 5);
    TTournamentDay *day3 = NewDay(3, 6);
    TDayHomeAwayCounters counters;
    counters.Add()->Home = 9; // what was there goes
    // 5 May has no time and still gets a counter, with an empty time list. 7 May has a time but no
    // tournament day, so that time is dropped.
    counters.Init(&T, {At(4, 10, 0), At(4, 14, 0), At(6, 9, 0), At(7, 9, 0)});
    ASSERT_EQ(counters.Count(), 3);
    const TTournamentDay *days[] = {day1, day2, day3};
    const std::vector<std::vector<TDateTime>> times = {{At(4, 10, 0), At(4, 14, 0)}, {}, {At(6, 9, 0)}};
    for (int i = 0; i < 3; ++i) {
        const TDayHomeAwayCounter *c = counters.Items(i);
        EXPECT_EQ(c->TournamentDay, days[i]);
        EXPECT_EQ(c->Home, 0);
        EXPECT_EQ(c->Away, 0);
        // This has to be an ASSERT, since the loop below indexes the expected times with the
        // actual count.
        ASSERT_EQ(c->TimeHomeAwayCounters.Count(), static_cast<int>(times[i].size())) << i;
        for (int k = 0; k < c->TimeHomeAwayCounters.Count(); ++k) {
            EXPECT_EQ(c->TimeHomeAwayCounters.Items(k)->Time, times[i][static_cast<size_t>(k)]);
            EXPECT_EQ(c->TimeHomeAwayCounters.Items(k)->Home, 0);
        }
    }
}

// The fixture puts dates and home or away sides on the pool's matches, then the club adds up its
// teams' matches into counters that Init has prepared. Rounds 1 and 2 share a Wednesday and round
// 3 is a week later, so both the day totals and the split by time are tested.
TEST_F(ScheduleCountsTest, CountHomeAwayOnAFixtureTeamLeague)
{
    NewDay(1, 6); // Wednesday
    NewDay(2, 13);
    TClub *club = T.Clubs->Add();
    TClub *rival = T.Clubs->Add();
    // A pool of four teams; the club has teams on lines 1 and 3.
    TDraw *pool = Pool(4, 2);
    TPlayer *teams[4];
    for (int line = 1; line <= 4; ++line) {
        TPlayer *team = T.Teams->Add();
        team->ID = 100 + line;
        team->PlayerType = 2;
        // Odd lines go to the club and even lines to the rival. SetClub also enters the team in
        // the club's Teams list, as the count checked below shows.
        team->SetClub(line % 2 == 1 ? club : rival);
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(team);
        pool->EntryMatchByLineNr(line)->SetEntry(e);
        teams[line - 1] = team;
    }
    ASSERT_EQ(club->Teams.Count(), 2);
    TFixture *f = T.Fixtures->Add();
    f->FixtureTemplate = T.FixtureTemplates->Add();
    pool->Fixture = f;
    // Each item gives one round its play time. There is none for round 4, which is why the 2-4
    // pairing gets no date.
    for (const auto &[round, time] :
         std::vector<std::pair<int, TDateTime>>{{1, At(6, 19, 0)}, {2, At(6, 20, 30)}, {3, At(13, 19, 0)}}) {
        TFixtureItem *item = T.FixtureItems->Add();
        item->Round = round;
        item->PlayTime = time;
        item->SetFixture(f);
    }
    // Round 1: 1-2, 3-4; round 2: 4-1, 2-3; round 3: 1-3 and 2-4 (no dated
    // round for the 2-4 pairing's round 4: it stays unscheduled).
    f->Execute(pool, {{1, 2, 1, 1, 1, 0},
                      {3, 4, 1, 2, 1, 0},
                      {4, 1, 2, 3, 1, 0},
                      {2, 3, 2, 4, 1, 0},
                      {1, 3, 3, 5, 1, 0},
                      {2, 4, 4, 6, 1, 0}});
    ASSERT_TRUE(Cell(pool, 1004)->ReverseHomeAway); // mirror of 4-1: team 1 away
    // One finished match still counts.
    Cell(pool, 3004)->SetWinner(1);

    // Init must come before CountHomeAway, which only adds to counters that exist already. The
    // times are those of the fixture items, so each dated match finds its slot.
    club->DayHomeAwayCounters.Init(&T, {At(6, 19, 0), At(6, 20, 30), At(13, 19, 0)});
    club->CountHomeAway();
    // The counters follow the order of the tournament days: index 0 is 6 May, index 1 is 13 May.
    const TDayHomeAwayCounter *wednesday = club->DayHomeAwayCounters.Items(0);
    const TDayHomeAwayCounter *nextWeek = club->DayHomeAwayCounters.Items(1);
    // Wednesday: 1-2 (team 1 home), 3-4 (team 3 home), 4-1 (team 1 away),
    // 2-3 (team 3 away).
    EXPECT_EQ(wednesday->Home, 2);
    // Each of the four Wednesday matches has one team of this club, so home and away together make
    // 4.
    EXPECT_EQ(wednesday->Away, 2);
    // The slots split the day's figures: 2 + 0 home and 0 + 2 away give the day's 2 and 2.
    EXPECT_EQ(wednesday->TimeHomeAwayCounters.Items(0)->Home, 2); // 19:00
    EXPECT_EQ(wednesday->TimeHomeAwayCounters.Items(0)->Away, 0);
    EXPECT_EQ(wednesday->TimeHomeAwayCounters.Items(1)->Home, 0); // 20:30
    EXPECT_EQ(wednesday->TimeHomeAwayCounters.Items(1)->Away, 2);
    // Next week: 1-3 between the club's own teams, home and away once.
    EXPECT_EQ(nextWeek->Home, 1);
    EXPECT_EQ(nextWeek->Away, 1);
    EXPECT_EQ(nextWeek->TimeHomeAwayCounters.Items(0)->Home, 1);
    EXPECT_EQ(nextWeek->TimeHomeAwayCounters.Items(0)->Away, 1);

    // Counting again adds on: the counters are the caller's to reset.
    club->CountHomeAway();
    // No Init came in between, so the second pass adds its 2 to the 2 already there.
    EXPECT_EQ(wednesday->Home, 4);
    // A day without a counter is skipped.
    club->DayHomeAwayCounters.Clear();
    club->CountHomeAway();
    EXPECT_EQ(club->DayHomeAwayCounters.Count(), 0);
    (void)teams;
}

// The schedule and its match point at each other, and SetMatch and Delete keep both ends in step.
TEST_F(ScheduleCountsTest, ScheduleMatchBackReference)
{
    TMatch *a = NewMatch(1, nullptr, 3001);
    TMatch *b = NewMatch(2, nullptr, 3002);
    TTournamentSchedule *s = NewSchedule(1, nullptr, nullptr, 0);
    s->SetMatch(a);
    EXPECT_EQ(a->TournamentSchedule, s);
    // Moving to another match must also clear the link on the old one, or two matches would claim
    // the same schedule.
    s->SetMatch(b);
    EXPECT_EQ(a->TournamentSchedule, nullptr);
    EXPECT_EQ(b->TournamentSchedule, s);
    QStringList log;
    T.OnDeleteTournamentSchedule = [&](TTournamentSchedule *x) { log << QString::number(x->ID); };
    // Delete unlinks the match, takes the schedule out of the tournament and fires the hook once,
    // while the ID can still be read.
    s->Delete();
    EXPECT_EQ(b->TournamentSchedule, nullptr);
    EXPECT_EQ(T.TournamentSchedules->Count(), 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("1")});
}

// Outside a transaction Save fires the hook at once. Inside one it only puts the schedule on the
// transaction's save list, so the hook count stays at 1.
TEST_F(ScheduleCountsTest, SaveJoinsTheOpenBatch)
{
    int fired = 0;
    T.OnSaveTournamentSchedule = [&](TTournamentSchedule *) { ++fired; };
    TTournamentSchedule *s = NewSchedule(1, nullptr, nullptr, 0);
    s->Save();
    EXPECT_EQ(fired, 1);
    T.Transaction->BeginTransaction();
    s->Save();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(T.Transaction->TournamentScheduleListSave.Contains(s));
    // A deleted schedule must also leave the pending list, otherwise the batch would still hold it
    // for saving.
    s->Delete();
    EXPECT_FALSE(T.Transaction->TournamentScheduleListSave.Contains(s));
    T.Transaction->ClearLists();
}

// A schedule stands for a whole round, named by one reference match. Calculate counts the playable
// matches of that round and how many of them have a play time.
TEST_F(ScheduleCountsTest, CalculateCountsThePlayableAndScheduledMatchesOfTheRound)
{
    // Six players on eight lines fill the cells 3001 to 3003 and leave 3004 empty. Only 3001 and
    // 3002 get a time.
    TDraw *ko = KnockOut(8);
    for (int line = 1; line <= 6; ++line)
        Place(ko, line, QStringLiteral("P%1").arg(line));
    ko->InitRoundNrs();
    ko->InitRoundNames();
    Cell(ko, 3001)->SetPlayTime(At(4, 10, 0));
    Cell(ko, 3002)->SetPlayTime(At(4, 11, 0));
    TTournamentSchedule *s = NewSchedule(1, nullptr, nullptr, 0);
    // Starting from 7 shows that Calculate resets both figures even when there is no reference
    // match.
    s->NumMatches = s->NumScheduled = 7;
    s->Calculate();
    EXPECT_EQ(s->NumMatches, 0); // no reference match
    EXPECT_EQ(s->NumScheduled, 0);
    // The list starts with a foreign cell to show that GetMatches empties it before filling.
    TMatchList list;
    list.Add(Cell(ko, 1001));
    s->GetMatches(list);
    EXPECT_EQ(list.Count(), 0);

    // The reference match has no play time itself; it only selects the round, and all four cells
    // of it are returned.
    s->SetMatch(Cell(ko, 3003));
    s->GetMatches(list);
    EXPECT_EQ(list.Count(), 4); // the round's four cells
    s->Calculate();
    EXPECT_EQ(s->NumMatches, 3); // 3004 has no players
    EXPECT_EQ(s->NumScheduled, 2);
    s->MatchFilter = 99; // removes all
    s->Calculate();
    EXPECT_EQ(s->NumMatches, 0);
}

// Find collects the schedules whose match has the same draw and round name as the given match, and
// replaces the list's old content.
TEST_F(ScheduleCountsTest, FindByDrawAndRoundName)
{
    TDraw *ko = KnockOut(8);
    TDraw *other = KnockOut(8);
    // Both draws get the same round names, so schedule 5 can only be kept out by comparing the
    // draw.
    for (TDraw *d : {ko, other}) {
        d->InitRoundNrs();
        d->InitRoundNames();
    }
    TTournamentSchedule *qf = NewSchedule(1, nullptr, nullptr, 0);
    qf->SetMatch(Cell(ko, 3001));
    TTournamentSchedule *sameRound = NewSchedule(2, nullptr, nullptr, 0);
    sameRound->SetMatch(Cell(ko, 3004));
    NewSchedule(3, nullptr, nullptr, 0); // no match
    TTournamentSchedule *sf = NewSchedule(4, nullptr, nullptr, 0);
    sf->SetMatch(Cell(ko, 2001));
    NewSchedule(5, nullptr, nullptr, 0)->SetMatch(Cell(other, 3001));
    TTournamentScheduleList found;
    found.Add(sf);
    // No schedule refers to 3002 itself. Schedules 1 and 2 are found because 3001 and 3004 belong
    // to its round.
    T.TournamentSchedules->Find(Cell(ko, 3002), found);
    EXPECT_EQ(ScheduleIDs(found), (std::vector<int>{1, 2}));
    // A null match still clears the two earlier hits.
    T.TournamentSchedules->Find(nullptr, found);
    EXPECT_EQ(found.Count(), 0);
}

TEST_F(ScheduleCountsTest, SortsByDayLocationAndSortOrder)
{
    TTournamentDay *late = NewDay(1, 9);
    TTournamentDay *early = NewDay(2, 4);
    TLocation *hall = NewLocation(7, QStringLiteral("Hall"));
    TLocation *park = NewLocation(3, QStringLiteral("Park"));
    NewSchedule(1, late, park, 1);
    NewSchedule(2, early, hall, 1);
    NewSchedule(3, early, park, 2);
    NewSchedule(4, early, park, 1);
    NewSchedule(5, early, nullptr, 0);
    // Sort goes by day, then location, then sort order. Locations compare by ID, not name: Park
    // (3) comes before Hall (7), so 4 and 3 precede 2, and the later day's 1 is last.
    T.TournamentSchedules->Sort();
    // Without a location only the sort order decides against a neighbour.
    EXPECT_EQ(ScheduleIDs(*T.TournamentSchedules), (std::vector<int>{5, 4, 3, 2, 1}));

    // Only schedules with a location go into the display sort, since the one without compares by
    // sort order alone.
    TTournamentScheduleList list;
    for (TTournamentSchedule *s : *T.TournamentSchedules)
        if (s->Location)
            list.Add(s);
    // Here the location leads and the sort order comes next, ahead of the day. Within Park, 4 and
    // 1 share sort order 1 and stand in day order, then comes 3 with sort order 2; Hall's 2
    // follows.
    list.SortDisplayOrder();
    EXPECT_EQ(ScheduleIDs(list), (std::vector<int>{4, 1, 3, 2}));
}
