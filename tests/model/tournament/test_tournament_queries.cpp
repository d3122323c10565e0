// The tournament's queries over its matches and its report collections:
// the lists of a day, a slot, a location and an event, the press list,
// the per-event statistics and counts, the per-court daily figures and
// the playing dates.

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/event_info.h"
#include "model/competition/event_statistic.h"
#include "model/competition/stage.h"
#include "model/people/player.h"
#include "model/people/team_player.h"
#include "model/schedule/court.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_time.h"

#include "model/match_test_helpers.h"

// Every test starts with one event whose only draw is a main draw holding a bracket: four entry
// lines, two semifinals and a final. The test bodies fill the schedule lists by hand, so a match
// is in ScheduledMatches or FinishedMatches only where a test puts it there.
class TournamentQueriesTest : public MatchRecordTest {
protected:
    TournamentQueriesTest()
    {
        Event = NewEvent(3, QStringLiteral("MS"));
        Main = T.Stages->Add();
        // Type 1 sends the draw to the main statistics; EventStatisticsPerRound later swaps in a
        // stage of type 2 to reach the qualifying ones.
        Main->StageType = 1;
        B = NewBracket();
        B.Draw->Event = Event;
        B.Draw->Stage = Main;
        // The link is made on both sides, so a query can go from the draw to its event or from the
        // event to its draws.
        Event->Draws.Add(B.Draw);
        for (TMatch *line : B.Lines)
            line->Entry()->SetEvent(Event);
    }
    TTournamentDay *Day(int year, int month, int day)
    {
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = EncodeDate(year, month, day);
        return d;
    }
    // A moment is a day number plus a fraction of a day, so date and time simply add up;
    // subtracting 0.5 moves twelve hours back.
    static TDateTime At(int day, int hour, int minute) { return EncodeDate(2026, 6, day) + EncodeTime(hour, minute); }

    TEvent *Event = nullptr;
    TStage *Main = nullptr;
    Bracket B{};
};

TEST_F(TournamentQueriesTest, MatchesOfADayAndTheUnscheduled)
{
    TTournamentDay *first = Day(2026, 6, 1);
    TMatchList list;
    // The list starts filled, so a count of 0 shows that the query clears the caller's list even
    // when the day is null.
    list.Add(B.Final);
    T.GetMatchesPerDay(nullptr, list);
    EXPECT_EQ(list.Count(), 0);

    // Only Semi1 and Final fall on 1 June, one from the scheduled list and one from the finished
    // list. Both lists must be searched and the time of day ignored.
    B.Semi1->SetPlayTime(At(1, 10, 0));
    B.Semi2->SetPlayTime(At(2, 10, 0));
    T.ScheduledMatches.Add(B.Semi2);
    T.ScheduledMatches.Add(B.Semi1);
    B.Final->SetPlayTime(At(1, 0, 0) + EncodeTime(15, 0));
    T.FinishedMatches.Add(B.Final);
    T.GetMatchesPerDay(first, list);
    ASSERT_EQ(list.Count(), 2);
    // The test looks for membership only, so it leaves the order of the result open.
    EXPECT_TRUE(list.IndexOf(B.Semi1) >= 0 && list.IndexOf(B.Final) >= 0);

    // A finished match whose play time has a time of day only counts as
    // not scheduled; one with a date does not.
    TMatch *timeOnly = B.Lines[0];
    // A time without a date is a value below 1, here 0.375 for 09:00, which is how it differs from
    // a real play time.
    timeOnly->SetPlayTime(EncodeTime(9, 0));
    T.FinishedMatches.Add(timeOnly);
    T.UnscheduledMatches.Add(B.Lines[1]);
    T.GetNotScheduleMatches(list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_GE(list.IndexOf(timeOnly), 0);
    EXPECT_GE(list.IndexOf(B.Lines[1]), 0);
    // Final is finished too, but its play time carries 1 June, so it stays out.
    EXPECT_LT(list.IndexOf(B.Final), 0);
}

TEST_F(TournamentQueriesTest, MatchesOfASlotALocationAndAnEvent)
{
    TTournamentDay *day = Day(2026, 6, 1);
    TTournamenttime *slot = day->TournamentTimes.Add();
    // The slot stores only a time of day; its date comes from the day, so the back link is needed
    // to compare it with a full play time.
    slot->TournamentDay = day;
    slot->Time = EncodeTime(10, 0);
    B.Semi1->SetPlayTime(At(1, 10, 0));
    // Fifteen minutes past the slot's start is already outside it: the play time has to agree with
    // the slot, not merely lie near it.
    B.Semi2->SetPlayTime(At(1, 10, 15));
    TMatchList list;
    T.GetMatchesPerTime(slot, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), B.Semi1);
    T.GetMatchesPerTime(nullptr, list);
    EXPECT_EQ(list.Count(), 0);

    TLocation *park = NewLocation(1, QStringLiteral("Park"));
    B.Semi1->SetCourt(NewCourt(1, QStringLiteral("1"), park));
    // This court has no location, so Semi2 is scheduled on a court yet belongs to no park.
    B.Semi2->SetCourt(NewCourt(2, QStringLiteral("2")));
    T.ScheduledMatches.Add(B.Semi1);
    T.ScheduledMatches.Add(B.Semi2);
    T.GetMatchesPerLocation(park, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), B.Semi1);

    // The event's playable real matches: the three cells, not the lines.
    T.GetMatchesPerEvent(Event, list);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_LT(list.IndexOf(B.Lines[0]), 0);

    // The press list: decided real matches only.
    B.Semi2->SetWinner(1);
    T.MakePressOverview(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), B.Semi2);
}

TEST_F(TournamentQueriesTest, TennisKidsPlayersOfADraw)
{
    TPlayer *team = T.Teams->Add();
    team->PlayerType = 2;
    // A kid is reached in two steps: the team carries the draw's ID, and the team player records
    // lead from the team to its players.
    team->DrawID = B.Draw->ID;
    TPlayer *other = T.Teams->Add();
    other->PlayerType = 2;
    other->DrawID = B.Draw->ID + 1;
    TPlayer *kid = T.Players->Add();
    TPlayer *elsewhere = T.Players->Add();
    // The kid is linked to the same team twice and must still be listed once. The other team
    // belongs to a different draw ID, so its player stays out, although he is in the list
    // beforehand.
    for (auto [t, p] : {std::pair{team, kid}, std::pair{team, kid}, std::pair{other, elsewhere}}) {
        TTeamPlayer *tp = T.TeamPlayers->Add();
        tp->SetTeam(t);
        tp->SetPlayer(p);
    }
    TPlayerList players;
    players.Add(elsewhere);
    T.GetTennisKidsPlayers(B.Draw, players);
    ASSERT_EQ(players.Count(), 1);
    EXPECT_EQ(players.Get(0), kid);
}

TEST_F(TournamentQueriesTest, EventInfoWithoutAndWithDays)
{
    B.Semi1->SetScores(1, 1, 6);
    B.Semi1->SetScores(1, 2, 2);
    B.Semi1->SetWinner(1);
    B.Semi1->SetDuration(50);
    B.Semi1->ProcessWinner();
    // Score status 1 makes this a walkover. It still counts as played and its 3 minutes still
    // enter the sum.
    B.Semi2->SetScoreStatus(1);
    B.Semi2->SetWinner(2);
    B.Semi2->SetDuration(3);
    B.Semi2->ProcessWinner();
    T.MakeEventInfoList();
    // One item for the event, then the total over all events as the last item.
    ASSERT_EQ(T.EventInfoList->Count(), 2);
    const TEventInfo *info = T.EventInfoList->Items(0);
    EXPECT_EQ(info->Event, Event);
    EXPECT_EQ(info->NumEntries, 4);
    EXPECT_EQ(info->Entered, 4);
    EXPECT_EQ(info->NotInDraw, 0);
    EXPECT_EQ(info->NumMatches, 3);
    EXPECT_EQ(info->NumPlayed, 2);
    EXPECT_EQ(info->Walkovers, 1);
    // The final has no winner and no play time, so it is the one match left to plan.
    EXPECT_EQ(info->NumPlan, 1);
    EXPECT_EQ(info->Minutes, 53);
    // The sum is 50 + 3 = 53, but it is divided by 1 and not by the 2 played matches, since the
    // walkover does not count in the divisor.
    EXPECT_DOUBLE_EQ(info->AvgMinutes, 53.0);
    EXPECT_EQ(info->Games,
              B.Semi1->GamesFor() + B.Semi1->GamesAgainst() + B.Semi2->GamesFor() + B.Semi2->GamesAgainst());
    // No days: the unplanned count and the total.
    EXPECT_EQ(info->MatchesPerDay, (std::vector<int>{1, 1}));
    const TEventInfo *total = T.EventInfoList->Items(1);
    EXPECT_EQ(total->EventName, QStringLiteral("Total"));
    EXPECT_EQ(total->NumMatches, 3);
    EXPECT_EQ(total->MatchesPerDay, (std::vector<int>{1, 1}));

    Day(2026, 6, 1);
    Day(2026, 6, 2);
    B.Final->SetPlayTime(At(2, 14, 0));
    B.Semi1->SetPlayTime(At(1, 10, 0));
    T.MakeEventInfoList();
    // The item is fetched again because the call rebuilds the list; a pointer from before the call
    // should not be relied on.
    info = T.EventInfoList->Items(0);
    // One count per day in date order, then the unplanned matches, then their sum: 1 + 1 + 0 = 2.
    // Semi2 is decided but has no play time, so it is in none of these and the last number stays
    // below NumMatches, which is 3.
    EXPECT_EQ(info->MatchesPerDay, (std::vector<int>{1, 1, 0, 2}));
    EXPECT_EQ(info->NumPlan, 0);
}

TEST_F(TournamentQueriesTest, EventStatisticsPerRound)
{
    B.Semi1->RoundNr = 2;
    B.Semi2->RoundNr = 2;
    B.Final->RoundNr = 1;
    for (auto [m, duration] : {std::pair{B.Semi1, 40}, std::pair{B.Semi2, 60}, std::pair{B.Final, 90}}) {
        m->SetWinner(1);
        m->SetDuration(duration);
        m->ProcessWinner();
    }
    B.Final->Shuttles = 7;
    // The rounds still to play, or the round number when none are left.
    auto roundIndex = [](const TMatch *m) {
        const int r = m->MaxRoundsToFinal(true, false, false);
        return r != 0 ? r : m->RoundNr;
    };
    const int semiRound = roundIndex(B.Semi1);
    const int finalRound = roundIndex(B.Final);
    ASSERT_EQ(semiRound, roundIndex(B.Semi2));
    ASSERT_NE(semiRound, finalRound);
    // Index 0 holds the figures over all rounds, so a round must have an index from 1 to 10. If
    // both rounds shared one, the counts below would run together.
    ASSERT_TRUE(semiRound >= 1 && semiRound <= 10 && finalRound >= 1 && finalRound <= 10);

    // Argument 1 gathers the durations: 40 + 60 = 100 for the semifinals, 190 with the final's 90.
    // Argument 2, used further down, gathers the shuttles into the same fields.
    T.MakeEventStatistics(1);
    // Only main draws: the qualifying item is gone; a total follows.
    ASSERT_EQ(T.EventStatisticsQ->Count(), 0);
    ASSERT_EQ(T.EventStatisticsM->Count(), 2);
    const TEventStatistic *s = T.EventStatisticsM->Items(0);
    EXPECT_EQ(s->Caption, Event->FullName());
    EXPECT_EQ(s->Matches[semiRound], 2);
    EXPECT_EQ(s->TotalTime[semiRound], 100);
    EXPECT_DOUBLE_EQ(s->Average[semiRound], 50.0);
    EXPECT_EQ(s->Minimum[semiRound], 40);
    EXPECT_EQ(s->Maximum[semiRound], 60);
    EXPECT_EQ(s->Matches[finalRound], 1);
    EXPECT_EQ(s->Matches[0], 3);
    EXPECT_EQ(s->TotalTime[0], 190);
    EXPECT_EQ(s->Minimum[0], 40);
    EXPECT_EQ(s->Maximum[0], 90);
    const TEventStatistic *total = T.EventStatisticsM->Items(1);
    EXPECT_EQ(total->Caption, QStringLiteral("Total"));
    EXPECT_EQ(total->Matches[semiRound], 2);
    EXPECT_EQ(total->TotalTime[0], 190);

    // Walkovers and any other score status stay out; shuttles by type.
    B.Semi2->SetScoreStatus(1);
    B.Semi1->SetScoreStatus(4);
    // Both semifinals now carry a score status, so only the final remains, and TotalTime holds its
    // 7 shuttles in place of minutes.
    T.MakeEventStatistics(2);
    s = T.EventStatisticsM->Items(0);
    EXPECT_EQ(s->Matches[semiRound], 0);
    EXPECT_EQ(s->Matches[0], 1);
    EXPECT_EQ(s->TotalTime[0], 7);

    // A qualifying draw makes the qualifying item.
    TStage *qual = T.Stages->Add();
    qual->StageType = 2;
    B.Draw->Stage = qual;
    T.MakeEventStatistics(1);
    // Without any main draw the list stays empty; no total is added to it either.
    EXPECT_EQ(T.EventStatisticsM->Count(), 0);
    ASSERT_EQ(T.EventStatisticsQ->Count(), 2);
    EXPECT_EQ(T.EventStatisticsQ->Items(0)->Caption, Event->FullName() + QStringLiteral(" - Qualification"));
}

TEST_F(TournamentQueriesTest, DailyFiguresPerCourt)
{
    TTournamentDay *day = Day(2026, 6, 1);
    TCourt *court = NewCourt(1, QStringLiteral("1"));
    // The planned time, the real start and end, and the duration in minutes. Start minus play
    // gives the delay, and each duration equals end minus start.
    struct Plan {
        TMatch *m;
        TDateTime play, start, end;
        int duration;
    } plans[] = {
        // Started five minutes early: a delay of -5.
        {B.Semi1, At(1, 10, 0), At(1, 9, 55), At(1, 10, 40), 45},
        {B.Semi2, At(1, 11, 0), At(1, 11, 10), At(1, 12, 0), 50},
    };
    for (const Plan &p : plans) {
        p.m->SetPlayTime(p.play);
        p.m->StartTime = p.start;
        p.m->EndTime = p.end;
        p.m->SetDuration(p.duration);
        p.m->SetCourt(court);
        p.m->SetWinner(1);
    }
    // Undecided or without a court: not counted.
    B.Final->SetPlayTime(At(1, 13, 0));
    B.Final->StartTime = At(1, 13, 0);
    B.Final->EndTime = At(1, 14, 0);
    // If this match counted, NumMatches would be 3 and the day would end at 14:00 instead of
    // 12:00.
    B.Final->SetCourt(court);

    T.MakeDailyMatchDataList();
    ASSERT_EQ(T.DailyMatchDatas->Count(), 1);
    const TDailyMatchData *d = T.DailyMatchDatas->Items(0);
    EXPECT_EQ(d->TournamentDay, day);
    EXPECT_EQ(d->Court, court);
    EXPECT_DOUBLE_EQ(d->StartTime, At(1, 9, 55));
    EXPECT_DOUBLE_EQ(d->EndTime, At(1, 12, 0));
    EXPECT_EQ(d->NumMatches, 2);
    // 45 + 50.
    EXPECT_EQ(d->Duration, 95);
    EXPECT_EQ(d->NumDelay, 2);
    EXPECT_EQ(d->Delay, 5); // -5 + 10
    EXPECT_EQ(d->NumEmpty, 1);
    // The single gap between the matches: the court is free from 10:40 until 11:10.
    EXPECT_EQ(d->EmptyTime, 30);

    // A match on a date that is no tournament day is skipped.
    B.Semi2->SetPlayTime(At(5, 11, 0));
    T.MakeDailyMatchDataList();
    ASSERT_EQ(T.DailyMatchDatas->Count(), 1);
    EXPECT_EQ(T.DailyMatchDatas->Items(0)->NumMatches, 1);
    EXPECT_EQ(T.DailyMatchDatas->Items(0)->Delay, -5);
}

TEST_F(TournamentQueriesTest, PlayingDatesAndRunning)
{
    // Without any tournament day the text is empty, nothing is being played and no days have
    // passed.
    EXPECT_EQ(T.PlayingDates(), QString());
    EXPECT_FALSE(T.IsPlaying(At(1, 12, 0)));
    EXPECT_EQ(T.DaysPastLastDay(At(9, 12, 0)), 0);
    TTournamentDay *first = Day(2026, 6, 1);
    EXPECT_EQ(T.PlayingDates(), first->AsString());
    TTournamentDay *last = Day(2026, 6, 3);
    EXPECT_EQ(T.PlayingDates(), first->AsString() + QStringLiteral(" - ") + last->AsString());

    // The first moment is noon on 31 May. The last day counts in full, so 3 June 23:00 is still
    // playing and midnight starts the first day past it. Whole dates are subtracted: 6 June 12:00
    // gives 6 - 3 = 3.
    struct Case {
        TDateTime now;
        bool playing;
        int past;
    } cases[] = {
        {At(1, 0, 0) - 0.5, false, 0}, {At(1, 8, 0), true, 0},   {At(3, 23, 0), true, 0},
        {At(4, 0, 0), false, 1},       {At(6, 12, 0), false, 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(T.IsPlaying(c.now), c.playing) << c.now;
        EXPECT_EQ(T.DaysPastLastDay(c.now), c.past) << c.now;
    }
}

TEST_F(TournamentQueriesTest, AgeGroupBands)
{
    // The only day is also the last day, so juniors are measured on 10 March 2026.
    Day(2026, 3, 10);
    // Junior ages go up to the next band, so 13 gives 14, while the adult ages 30, 35 and 90 give
    // their own band. A result of 0 means no band: age 25 lies between the two ranges.
    struct Case {
        int year, month, day, gender, group;
    } cases[] = {
        // Born 40 years before a reference in March with the birthday in
        // December: the adult reference moves to 31 December.
        {1986, 12, 20, 1, 40},
        // Juniors keep the last day: one day short of 13.
        {2013, 3, 11, 1, 12},
        {2013, 3, 10, 1, 14},
        {2010, 1, 1, 2, 16},
        {2008, 1, 1, 1, 18},
        {2005, 1, 1, 1, 21},
        {2001, 1, 1, 1, 0}, // 25
        {1996, 1, 1, 1, 30},
        {1991, 1, 1, 2, 35},
        {1936, 1, 1, 1, 90},
        {1931, 1, 1, 3, 0}, // 95 without a player's gender
        {2026, 1, 1, 1, 0}, // age 0
        {1900, 1, 1, 1, 0}, // above 120
    };
    for (const Case &c : cases)
        EXPECT_EQ(T.CalcEntryAgeGroup(EncodeDate(c.year, c.month, c.day), c.gender), c.group)
            << c.year << "-" << c.month << "-" << c.day;
    // A tournament year replaces the reference year.
    T.TournamentYear = 2030;
    // The same birth date gave band 14 above; with 2030 as the reference year the age is 17, which
    // goes up to 18.
    EXPECT_EQ(T.CalcEntryAgeGroup(EncodeDate(2013, 3, 10), 1), 18); // 17
}
