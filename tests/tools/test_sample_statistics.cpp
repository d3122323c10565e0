// The tournament's statistics on the sample tournaments: the per-event
// counts, the per-round times, the per-court daily figures, the lists of
// a day and the winners agree with the matches they are made of.

#include "model/competition/event.h"
#include "model/competition/event_info.h"
#include "model/competition/event_statistic.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>

// Builds a fresh sample for each test, has the tournament compute one kind of statistic and checks
// it by adding up its parts or counting the matches again. Because the tournament is not shared
// between tests, the test of the daily figures can overwrite match times without affecting the
// others. The summary lists for events and rounds end in a total row, so the loops over the single
// rows stop one short of the end and the last row is compared with their sums.
class SampleStatistics : public ::testing::TestWithParam<TSampleSport> {
protected:
    SampleStatistics() { BuildSample(GetParam(), T, {}); }
    TTournament T;
};

TEST_P(SampleStatistics, EventInfoAddsUp)
{
    T.MakeEventInfoList();
    ASSERT_EQ(T.EventInfoList->Count(), T.Events->Count() + 1);
    // There are two slots more than days, and the last holds the sum of all before it. With two
    // days that makes four slots, where slots 0 to 2 add up to slot 3.
    const size_t width = static_cast<size_t>(T.TournamentDays->Count()) + 2;
    int matches = 0, played = 0, perDay = 0;
    for (int i = 0; i + 1 < T.EventInfoList->Count(); ++i) {
        const TEventInfo *info = T.EventInfoList->Items(i);
        ASSERT_EQ(info->MatchesPerDay.size(), width);
        EXPECT_EQ(info->MatchesPerDay.back(),
                  std::accumulate(info->MatchesPerDay.begin(), info->MatchesPerDay.end() - 1, 0));
        EXPECT_EQ(info->NumEntries, info->Entered + info->NotInDraw);
        EXPECT_EQ(info->NumEntries, info->Event->Entries.Count());
        // An inequality, because a match may be counted as neither played nor planned.
        EXPECT_LE(info->NumPlayed + info->NumPlan, info->NumMatches);
        EXPECT_LE(info->Walkovers, info->NumPlayed);
        matches += info->NumMatches;
        played += info->NumPlayed;
        perDay += info->MatchesPerDay.back();
    }
    const TEventInfo *total = T.EventInfoList->Items(T.EventInfoList->Count() - 1);
    EXPECT_EQ(total->EventName, QStringLiteral("Total"));
    EXPECT_EQ(total->NumMatches, matches);
    EXPECT_EQ(total->NumPlayed, played);
    EXPECT_EQ(total->MatchesPerDay.back(), perDay);
    EXPECT_GT(matches, 0);
    EXPECT_GT(played, 0); // the samples decide their first slots
}

TEST_P(SampleStatistics, RoundTimesAddUp)
{
    for (int type : {1, 2}) {
        T.MakeEventStatistics(type);
        // Either list may be empty for a type, and then it has no total row to read.
        for (const TEventStatistics *stats : {T.EventStatisticsM.get(), T.EventStatisticsQ.get()}) {
            if (stats->Count() == 0)
                continue;
            const TEventStatistic *total = stats->Items(stats->Count() - 1);
            EXPECT_GT(total->Matches[0], 0);
            EXPECT_EQ(total->Caption, QStringLiteral("Total"));
            for (int r = 1; r <= 10; ++r) {
                int sum = 0;
                for (int i = 0; i + 1 < stats->Count(); ++i)
                    sum += stats->Items(i)->Matches[r];
                EXPECT_EQ(total->Matches[r], sum) << r;
            }
            // This pass includes the total row, whose slot 0 must likewise be the sum of its slots
            // 1 to 10.
            for (const TEventStatistic *s : *stats) {
                int sum = 0;
                for (int r = 1; r <= 10; ++r)
                    sum += s->Matches[r];
                EXPECT_EQ(s->Matches[0], sum);
                if (s->Matches[0] > 0) {
                    // The cast keeps the fraction: a total of 45 over 2 matches is 22.5. The guard
                    // above keeps a row without matches from dividing by zero.
                    EXPECT_DOUBLE_EQ(s->Average[0], static_cast<double>(s->TotalTime[0]) / s->Matches[0]);
                    // NoMinimum marks a row for which no shortest time was recorded, so there is
                    // nothing to compare with the maximum.
                    if (s->Minimum[0] != TEventStatistic::NoMinimum) {
                        EXPECT_LE(s->Minimum[0], s->Maximum[0]);
                    }
                }
            }
        }
    }
}

TEST_P(SampleStatistics, DailyFiguresAndDayLists)
{
    // The decided matches on a court started two minutes late and took
    // half an hour.
    for (TMatch *m : *T.Matches)
        if (m->Winner() != 0 && m->PlayTime() != 0 && m->Court()) {
            // The times have to be in place before MakeDailyMatchDataList, which works from them.
            // The start is derived from the planned time and the end from the start, so the delay
            // is the same for each match changed here.
            m->StartTime = m->PlayTime() + EncodeTime(0, 2);
            m->EndTime = m->StartTime + EncodeTime(0, 30);
        }
    T.MakeDailyMatchDataList();
    int counted = 0;
    for (const TDailyMatchData *d : *T.DailyMatchDatas) {
        ASSERT_NE(d->TournamentDay, nullptr);
        ASSERT_NE(d->Court, nullptr);
        EXPECT_LE(d->StartTime, d->EndTime);
        EXPECT_LE(d->NumDelay, d->NumMatches);
        // Strictly less, so a court with a single match that day must have no empty slot counted.
        EXPECT_LT(d->NumEmpty, d->NumMatches);
        // Each late match adds its two minutes, so three late matches give a delay of 6.
        EXPECT_EQ(d->Delay, 2 * d->NumDelay);
        counted += d->NumMatches;
    }
    int expected = 0;
    // Counts the contributing matches independently of the daily figures. A match needs a winner,
    // a court, all three times and a planned date that is one of the tournament's days; dropping a
    // condition here would count matches the figures leave out.
    for (const TMatch *m : *T.Matches)
        if (m->IsMatch() && m->Winner() != 0 && m->PlayTime() != 0 && m->StartTime != 0 && m->EndTime != 0 &&
            m->Court() && T.TournamentDays->ItemByDate(m->PlayTime()))
            ++expected;
    EXPECT_EQ(counted, expected);
    EXPECT_GT(counted, 0);

    int onDays = 0;
    TMatchList list;
    for (const TTournamentDay *day : *T.TournamentDays) {
        // The same list is passed for each day and must hold that day's matches alone afterwards;
        // left-over matches would fail the date check and be counted twice in onDays.
        T.GetMatchesPerDay(day, list);
        for (const TMatch *m : list)
            EXPECT_EQ(DateOf(m->PlayTime()), DateOf(day->Date));
        onDays += list.Count();
    }
    int scheduled = 0;
    // The day lists are expected to cover scheduled and finished matches, so the unscheduled list
    // is left out of this count.
    for (const TMatchList *l : {&T.ScheduledMatches, &T.FinishedMatches})
        for (const TMatch *m : *l)
            scheduled += m->PlayTime() != 0 && T.TournamentDays->ItemByDate(m->PlayTime()) ? 1 : 0;
    EXPECT_EQ(onDays, scheduled);
    EXPECT_GT(onDays, 0);

    EXPECT_FALSE(T.PlayingDates().isEmpty());
    T.MakePressOverview(list);
    for (const TMatch *m : list)
        EXPECT_NE(m->Winner(), 0);
}

TEST_P(SampleStatistics, WinnersStandInReadyDraws)
{
    TEventWinnerList winners;
    T.MakeEventWinnerList(winners, true, true, true);
    for (const TEventWinner *w : winners) {
        ASSERT_NE(w->Draw, nullptr);
        EXPECT_TRUE(w->Draw->Ready());
        EXPECT_EQ(w->Draw->Event, w->Event);
        EXPECT_NE(w->Entry, nullptr);
        // Accepts -2, -1 and 1 to 4; 0 is excluded separately because it lies inside the range.
        EXPECT_TRUE(w->Position >= -2 && w->Position <= 4 && w->Position != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sports, SampleStatistics, ::testing::Values(TSampleSport::Judo, TSampleSport::Badminton),
                         [](const ::testing::TestParamInfo<TSampleSport> &info) {
                             return info.param == TSampleSport::Judo ? std::string("Judo") : std::string("Badminton");
                         });
