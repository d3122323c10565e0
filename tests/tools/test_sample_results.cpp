// A day of results on the sample tournaments, entered as the scoreboard
// enters them (winner and points), contest after contest in the order of
// play: after each result the six match lists are what a classification of
// every match from scratch gives, in its order; each list a result changed
// is reported once; what is saved does not depend on when the lists are
// sorted; and TPlayableLines answers as IsPlayable on every line.

#include "model/competition/entry.h"
#include "model/competition/link.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/winners.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace {

constexpr TDateTime ResultTime = 46000.5;

// The next contest of the order of play whose two sides are known.
TMatch *NextContest(const TTournament &t)
{
    for (const TMatchList *list : {&t.ScheduledMatches, &t.UnscheduledMatches})
        for (TMatch *m : *list)
            if (m->Winner() == WinnerNone && m->Entry1() && m->Entry2())
                return m;
    return nullptr;
}

// The scoreboard's input for the next result of a fixed sequence.
TMatchResultInput NextResult(uint32_t &seed)
{
    seed = seed * 1103515245u + 12345u;
    TMatchResultInput input;
    input.Source = TMatchResultSource::Scoreboard;
    input.Winner = (seed >> 16) & 1 ? WinnerSide1 : WinnerSide2;
    input.Scores.Set(1, input.Winner, 10);
    return input;
}

std::vector<int> IDs(const TMatchList &list)
{
    std::vector<int> ids;
    for (const TMatch *m : list)
        ids.push_back(m->ID);
    return ids;
}

std::vector<std::vector<int>> ListIDs(const TTournament &t)
{
    return {IDs(t.FinishedMatches),         IDs(t.ScheduledMatches),         IDs(t.UnscheduledMatches),
            IDs(t.FilteredFinishedMatches), IDs(t.FilteredScheduledMatches), IDs(t.FilteredUnscheduledMatches)};
}

class SampleResults : public ::testing::TestWithParam<TSampleSport> {
protected:
    SampleResults() : FPrevious(CurrentTournament)
    {
        CurrentTournament = &T;
        BuildSample(GetParam(), T, {});
        T.ClassifyAllMatches();
    }
    ~SampleResults() override { CurrentTournament = FPrevious; }

    TTournament T;

private:
    TTournament *FPrevious;
};

TEST_P(SampleResults, AfterEachResultTheListsAreThoseOfAFullClassificationEachReportedOnce)
{
    std::vector<int> reported;
    T.OnUpdateMatchList = [&](TMatchList *list) {
        const TMatchList *lists[3] = {&T.FinishedMatches, &T.ScheduledMatches, &T.UnscheduledMatches};
        for (int i = 0; i < 3; ++i)
            if (list == lists[i])
                reported.push_back(i);
    };
    uint32_t seed = 7;
    int results = 0;
    while (TMatch *m = NextContest(T)) {
        const int id = m->ID;
        reported.clear();
        ASSERT_TRUE(EnterMatchResult(*m, NextResult(seed), ResultTime).Entered) << id;
        EXPECT_FALSE(T.MatchListSortsHeld());
        // Finished first, each list once.
        ASSERT_FALSE(reported.empty()) << id;
        EXPECT_EQ(reported.front(), 0) << id;
        for (size_t i = 1; i < reported.size(); ++i)
            EXPECT_LT(reported[i - 1], reported[i]) << id;
        const auto shown = ListIDs(T);
        T.ClassifyAllMatches();
        ASSERT_EQ(shown, ListIDs(T)) << "after the result of " << id;
        ++results;
    }
    EXPECT_GT(results, 50);
}

// What each save hands on, with the saved record's state then.
using TSaved = std::tuple<char, int, int, int, int, QString>;

void RecordSaves(TTournament &t, std::vector<TSaved> &saves)
{
    t.OnSaveMatch = [&saves](TMatch *m) {
        saves.emplace_back('M', m->ID, m->Winner(), m->Entry() ? m->Entry()->ID : 0, m->Link() ? m->Link()->ID : 0,
                           m->Score());
    };
    t.OnSavePlayer = [&saves](TPlayer *p) { saves.emplace_back('P', p->ID, 0, 0, 0, QString()); };
    t.OnSaveCourt = [&saves](TCourt *c) { saves.emplace_back('C', c->ID, 0, 0, 0, QString()); };
    t.OnUploadMatch = [&saves](TMatch *m) { saves.emplace_back('U', m->ID, m->Winner(), 0, 0, QString()); };
}

TEST_P(SampleResults, TheSavesOfADayDoNotDependOnWhenTheListsAreSorted)
{
    // The same day on a second copy of the sample whose lists are sorted
    // again at every save, as if no result held their sorts.
    TTournament sorted;
    {
        CurrentTournament = &sorted;
        BuildSample(GetParam(), sorted, {});
        sorted.ClassifyAllMatches();
        CurrentTournament = &T;
    }
    std::vector<TSaved> held, eager;
    RecordSaves(T, held);
    RecordSaves(sorted, eager);
    const auto onSave = sorted.OnSaveMatch;
    sorted.OnSaveMatch = [&sorted, onSave](TMatch *m) {
        onSave(m);
        sorted.SortHeldMatchLists();
    };
    uint32_t seedHeld = 11, seedEager = 11;
    int results = 0;
    while (TMatch *m = NextContest(T)) {
        TMatch *twin = NextContest(sorted);
        ASSERT_NE(twin, nullptr);
        ASSERT_EQ(m->ID, twin->ID);
        EnterMatchResult(*m, NextResult(seedHeld), ResultTime);
        CurrentTournament = &sorted;
        EnterMatchResult(*twin, NextResult(seedEager), ResultTime);
        CurrentTournament = &T;
        ASSERT_EQ(held.size(), eager.size()) << "after the result of " << m->ID;
        ++results;
    }
    EXPECT_EQ(NextContest(sorted), nullptr);
    EXPECT_GT(results, 50);
    EXPECT_EQ(held, eager);
    EXPECT_EQ(ListIDs(T), ListIDs(sorted));
    T.OnSaveMatch = nullptr;
    sorted.OnSaveMatch = nullptr;
}

TEST_P(SampleResults, PlayableLinesAnswerAsIsPlayableOnEveryDrawThroughTheDay)
{
    uint32_t seed = 3;
    int results = 0, playable = 0, unplayable = 0;
    auto compare = [&] {
        for (TDraw *draw : *T.Draws) {
            TPlayableLines lines;
            for (const TMatch *m : draw->Matches) {
                const bool expected = m->IsPlayable();
                ASSERT_EQ(lines.IsPlayable(*m), expected) << qPrintable(draw->Name) << " " << m->Planning;
                ++(expected ? playable : unplayable);
            }
        }
    };
    compare();
    while (TMatch *m = NextContest(T)) {
        EnterMatchResult(*m, NextResult(seed), ResultTime);
        if (++results % 20 == 0)
            compare();
    }
    compare();
    EXPECT_GT(playable, 0);
    EXPECT_GT(unplayable, 0);
}

INSTANTIATE_TEST_SUITE_P(Sports, SampleResults, ::testing::Values(TSampleSport::Judo, TSampleSport::Badminton),
                         [](const auto &info) {
                             return std::string(info.param == TSampleSport::Judo ? "Judo" : "Badminton");
                         });

} // namespace
