// Set validity per sport and set type, decided matches, completed
// statistics scores, winners from scores and the event status of draw
// statistics.

#include "model/model_fixture.h"

#include "model/competition/scoring_format.h"
#include "model/draws/score_rules.h"

namespace {

// Sets are numbered from 1, so the first pair fills set 1. Clear runs first so that sets beyond
// the list hold its values, and an empty list gives a cleared score. Only values 1 and 2 of a set
// are written, never the tie-break.
TScore MakeScore(std::initializer_list<std::pair<int, int>> sets)
{
    TScore s;
    s.Clear();
    int set = 1;
    for (auto [a, b] : sets) {
        s.Set(set, 1, a);
        s.Set(set, 2, b);
        ++set;
    }
    return s;
}

// Both sides of a set as one pair, so that a single comparison checks them together.
std::pair<int, int> SetOf(const TScore &s, int set)
{
    return {s.Get(set, 1), s.Get(set, 2)};
}

class ScoreRulesTest : public ModelTest {
protected:
    // Adds a further format to the tournament on each call, so formats made earlier in a test keep
    // their values. The score stays 0 except where a test needs a target of its own.
    TScoringFormat *Format(int numSets, int setType, int lastSetType, int score = 0)
    {
        TScoringFormat *f = T.ScoringFormats->Add();
        f->NumSets = numSets;
        f->SetType = setType;
        f->LastSetType = lastSetType;
        f->Score = score;
        return f;
    }
};

// The set number matters only when it is the format's last: the table's formats have five sets, so
// set 5 is the deciding one and set 1 an ordinary one.
struct SetCase {
    int Sport;
    int SetType;
    int SetNum;
    int A, B;
    bool Valid;
};

// Scores sit on both sides of a rule's edge. Type 302 shows the set number at work: 5-4 is valid
// in set 5 but not in set 1, where 9-8 is.
const SetCase kSetCases[] = {
    // Sports 0 and 15.
    {0, 0, 1, 6, 4, true},
    {0, 0, 1, 7, 6, true},
    {0, 0, 1, 6, 5, false},
    {0, 0, 1, 8, 6, false},
    {0, 0, 1, 0, 0, false},
    {0, 0, 1, 4, 6, true},
    {0, 0, 1, 5, 7, true},
    {15, 100, 1, 6, 6, false},
    {0, 105, 1, 8, 6, true},
    {0, 105, 1, 8, 5, false},
    {0, 105, 1, 6, 4, true},
    {0, 101, 1, 10, 8, true},
    {0, 101, 1, 10, 9, false},
    {0, 101, 1, 13, 11, true},
    {0, 102, 1, 1, 0, true},
    {0, 102, 1, 2, 0, false},
    {0, 103, 1, 7, 5, true},
    {0, 103, 1, 7, 6, false},
    {0, 107, 1, 9, 7, true},
    {0, 104, 1, 5, 3, true},
    {0, 104, 1, 4, 2, true},
    {0, 104, 1, 4, 3, false},
    {0, 104, 1, 5, 2, false},
    {0, 108, 1, 8, 6, true},
    {0, 108, 1, 9, 8, true},
    {0, 108, 1, 8, 7, false},
    {0, 109, 1, 4, 3, true},
    {0, 114, 1, 5, 3, false},
    {0, 110, 1, 10, 9, true},
    {0, 110, 1, 11, 9, false},
    {0, 112, 1, 7, 6, true},
    {0, 112, 1, 8, 6, false},
    {0, 113, 1, 15, 13, true},
    {0, 113, 1, 17, 15, true},
    {0, 113, 1, 15, 14, false},
    {0, 999, 1, 3, 2, true},
    {0, 999, 1, 3, 3, false},
    // Sport 1 (target 11 with the tournament's usual score of 11).
    {1, 0, 1, 11, 10, true},
    {1, 0, 1, 12, 11, true},
    {1, 0, 1, 11, 11, false},
    {1, 0, 1, 13, 11, true},
    {1, 0, 1, 14, 11, false},
    {1, 0, 1, 12, 12, false},
    {1, 203, 1, 11, 3, true},
    {1, 0, 1, 10, 3, false},
    {1, 204, 1, 9, 7, true},
    {1, 204, 1, 10, 9, true},
    {1, 204, 1, 9, 8, false},
    {1, 206, 1, 11, 10, true},
    {1, 206, 1, 12, 10, false},
    {1, 299, 1, 40, 2, true},
    // Sport 2.
    {2, 0, 1, 30, 29, true},
    {2, 0, 1, 30, 27, false},
    {2, 0, 1, 29, 27, true},
    {2, 0, 1, 21, 19, true},
    {2, 0, 1, 21, 20, false},
    {2, 300, 1, 22, 20, true},
    {2, 0, 1, 31, 29, false},
    {2, 301, 1, 11, 10, true},
    {2, 302, 5, 5, 4, true},
    {2, 302, 5, 4, 1, true},
    {2, 302, 5, 4, 2, false},
    {2, 302, 1, 9, 8, true},
    {2, 302, 1, 5, 4, false},
    {2, 303, 1, 15, 14, true},
    {2, 304, 1, 15, 14, true},
    {2, 304, 1, 14, 12, true},
    {2, 304, 1, 16, 14, false},
    {2, 304, 1, 11, 10, false},
    {2, 305, 1, 13, 12, true},
    {2, 305, 1, 12, 10, false},
    {2, 307, 1, 22, 5, true},
    {2, 307, 1, 21, 5, false},
    {2, 308, 1, 30, 29, true},
    {2, 309, 1, 13, 11, true},
    {2, 309, 1, 12, 11, false},
    {2, 351, 1, 16, 14, true},
    {2, 351, 1, 18, 16, true},
    {2, 351, 1, 16, 15, false},
    // Sport 3 (target 11).
    {3, 0, 1, 11, 9, true},
    {3, 0, 1, 11, 10, false},
    {3, 0, 1, 14, 12, true},
    // Sport 4.
    {4, 1101, 1, 15, 13, true},
    {4, 1101, 1, 15, 14, false},
    {4, 1102, 1, 27, 25, true},
    {4, 1102, 1, 25, 24, false},
    {4, 999, 1, 2, 1, true},
    // Judo.
    {13, 0, 1, 10, 0, true},
    {13, 0, 1, 0, 7, true},
    {13, 0, 1, 10, 1, false},
    {13, 0, 1, 3, 0, false},
    {13, 5, 1, 3, 0, true},
    // A sport without rules of its own.
    {7, 0, 1, 3, 1, true},
    {7, 0, 1, 2, 2, false},
};

} // namespace

// The row's type serves as both the usual and the last set type, so set 5 of 5 is judged by it
// too. Each score is tried both ways round, since validity must not depend on which side won.
TEST_F(ScoreRulesTest, SetValidityPerSportAndSetType)
{
    for (const SetCase &c : kSetCases) {
        SCOPED_TRACE(testing::Message() << "sport " << c.Sport << " type " << c.SetType << " set " << c.SetNum << " "
                                        << c.A << "-" << c.B);
        // The rules depend on the tournament's sport, which the format does not carry here, so the
        // sport is set anew for each row.
        T.InitSport(c.Sport, ttRacquet);
        TScoringFormat *f = Format(5, c.SetType, c.SetType);
        EXPECT_EQ(IsValidSetScore(f, c.SetNum, c.A, c.B), c.Valid);
        EXPECT_EQ(IsValidSetScore(f, c.SetNum, c.B, c.A), c.Valid);
    }
}

TEST_F(ScoreRulesTest, Sport1MarginRuleOnlyForTarget11)
{
    T.InitSport(1, ttRacquet);
    // 999 with a score of 15: the target is not 11, every unequal score counts.
    TScoringFormat *f = Format(5, 999, 999, 15);
    EXPECT_TRUE(IsValidSetScore(f, 1, 3, 1));
    EXPECT_FALSE(IsValidSetScore(f, 1, 3, 3));
}

// With three sets, set 3 is the last and falls under type 101, where 10-7 wins. The same 10-7 in
// set 1 falls under type 0 and is refused.
TEST_F(ScoreRulesTest, LastSetUsesLastSetType)
{
    T.InitSport(0, ttRacquet);
    TScoringFormat *f = Format(3, 0, 101);
    EXPECT_TRUE(IsValidSetScore(f, 3, 10, 7));
    EXPECT_FALSE(IsValidSetScore(f, 1, 10, 7));
}

// Two of three sets decide. 6-4 5-3 leaves side 1 with one finished set, while 6-4 3-6 3-6 is
// decided for side 2: the answer does not tell who won.
TEST_F(ScoreRulesTest, MatchDecided)
{
    T.InitSport(0, ttRacquet);
    TScoringFormat *f = Format(3, 0, 0);
    EXPECT_TRUE(IsMatchDecided(f, MakeScore({{6, 4}, {6, 3}})));
    EXPECT_FALSE(IsMatchDecided(f, MakeScore({{6, 4}, {5, 3}})));
    EXPECT_TRUE(IsMatchDecided(f, MakeScore({{6, 4}, {3, 6}, {3, 6}})));
    // Sets that are not finished do not count.
    EXPECT_FALSE(IsMatchDecided(f, MakeScore({{6, 5}, {8, 6}})));

    // In this sport any unequal score is a finished set, so 1-0 2-1 gives two sets. 2-2 is level
    // and counts for nobody, which leaves one set to none.
    T.InitSport(7, ttRacquet);
    EXPECT_TRUE(IsMatchDecided(Format(3, 0, 0), MakeScore({{1, 0}, {2, 1}})));
    EXPECT_FALSE(IsMatchDecided(Format(3, 0, 0), MakeScore({{1, 0}, {2, 2}})));
}

// Status 1 with winner 2: the two empty sets become 0-6 each, which is all side 2 needs. Set 3 is
// therefore left as entered, although 2-1 is no finished set.
TEST_F(ScoreRulesTest, WalkoverCompletesTheSetsToWin)
{
    T.InitSport(0, ttRacquet);
    TScoringFormat *f = Format(3, 0, 0);
    TScore calc;
    const TScore entered = MakeScore({{0, 0}, {0, 0}, {2, 1}});
    CompleteSetScores(f, 1, 2, calc, entered);
    EXPECT_EQ(SetOf(calc, 1), std::make_pair(0, 6));
    EXPECT_EQ(SetOf(calc, 2), std::make_pair(0, 6));
    EXPECT_EQ(SetOf(calc, 3), std::make_pair(2, 1));
}

TEST_F(ScoreRulesTest, RetirementCompletesUntilDecided)
{
    T.InitSport(0, ttRacquet);
    TScoringFormat *f = Format(3, 0, 0);
    TScore calc;
    // Status 2 with winner 1: the finished 6-4 stays, and 2-1 becomes 6-1 by raising only the
    // winner's games. That makes two sets, so the third stays empty.
    CompleteSetScores(f, 2, 1, calc, MakeScore({{6, 4}, {2, 1}}));
    EXPECT_EQ(SetOf(calc, 1), std::make_pair(6, 4));
    EXPECT_EQ(SetOf(calc, 2), std::make_pair(6, 1));
    EXPECT_EQ(SetOf(calc, 3), std::make_pair(0, 0));

    // At 5-5 six games would not win the set, so side 2 gets 7. One set is not enough, hence the
    // added 0-6. calc still holds the first result here, and nothing of it may remain.
    CompleteSetScores(f, 10, 2, calc, MakeScore({{5, 5}}));
    EXPECT_EQ(SetOf(calc, 1), std::make_pair(5, 7));
    EXPECT_EQ(SetOf(calc, 2), std::make_pair(0, 6));
    EXPECT_EQ(SetOf(calc, 3), std::make_pair(0, 0));
}

// The last set is completed to its own target. From 3-5 side 1 is raised to 10, but from 9-9 it
// needs 11 to lead by two; the loser keeps the points entered.
TEST_F(ScoreRulesTest, RetirementWinningScoreByLastSetType)
{
    T.InitSport(0, ttRacquet);
    // A match tie-break (101, to 10) as the last set, at 9-9 one set all.
    TScoringFormat *f = Format(3, 0, 101);
    TScore calc;
    CompleteSetScores(f, 8, 1, calc, MakeScore({{6, 4}, {4, 6}, {9, 9}}));
    EXPECT_EQ(SetOf(calc, 3), std::make_pair(11, 9));
    CompleteSetScores(f, 8, 1, calc, MakeScore({{6, 4}, {4, 6}, {3, 5}}));
    EXPECT_EQ(SetOf(calc, 3), std::make_pair(10, 5));
}

TEST_F(ScoreRulesTest, CompletionOnlyForItsSportsStatusesAndWinners)
{
    const TScore entered = MakeScore({{2, 1}});
    TScore calc;
    T.InitSport(7, ttRacquet);
    // A sport without completion still copies the entered score to calc, so callers can read calc
    // in either case.
    CompleteSetScores(Format(3, 0, 0), 1, 1, calc, entered);
    EXPECT_EQ(calc, entered);
    // Points type 10 completes in any sport.
    T.PointsType = 10;
    CompleteSetScores(Format(3, 0, 0), 1, 1, calc, entered);
    EXPECT_NE(calc, entered);
    // Back to 0, so that points type 10 plays no part in the cases below. calc now differs from
    // the entered score, so the next comparison also proves that the call overwrites it.
    T.PointsType = 0;

    T.InitSport(0, ttRacquet);
    // Three refusals in a sport that does complete: no status (0), a winner that is neither side
    // (3) and a status outside the completing ones (4).
    CompleteSetScores(Format(3, 0, 0), 0, 1, calc, entered);
    EXPECT_EQ(calc, entered);
    CompleteSetScores(Format(3, 0, 0), 2, 3, calc, entered);
    EXPECT_EQ(calc, entered);
    CompleteSetScores(Format(3, 0, 0), 4, 1, calc, entered);
    EXPECT_EQ(calc, entered);
}

// 3 means level and 0 undecided: 6-4 4-6 is one set all, while 6-4 alone leads without the two
// sets a best of three needs.
TEST_F(ScoreRulesTest, WinnerFromSets)
{
    T.InitSport(0, ttRacquet);
    TScoringFormat *f = Format(3, 0, 0);
    EXPECT_EQ(WinnerFromScore(MakeScore({{6, 4}, {4, 6}}), f), 3);
    EXPECT_EQ(WinnerFromScore(MakeScore({{6, 4}}), f), 0);
    EXPECT_EQ(WinnerFromScore(MakeScore({{6, 4}, {6, 3}}), f), 1);
    EXPECT_EQ(WinnerFromScore(MakeScore({{4, 6}, {6, 3}, {2, 6}}), f), 2);
    EXPECT_EQ(WinnerFromScore(MakeScore({}), f), 0);
    // Without a format the tournament's sets count.
    EXPECT_EQ(WinnerFromScore(MakeScore({{6, 4}, {6, 3}}), nullptr), 1);
    // Set type 299 sums the points.
    TScoringFormat *points = Format(3, 299, 299);
    // The sums are 21+5+2 = 28 and 10+21+0 = 31, so side 2 wins although side 1 took two of the
    // three sets. The next score is 31 all, hence 3.
    EXPECT_EQ(WinnerFromScore(MakeScore({{21, 10}, {5, 21}, {2, 0}}), points), 2);
    EXPECT_EQ(WinnerFromScore(MakeScore({{21, 10}, {10, 21}}), points), 3);
}

TEST_F(ScoreRulesTest, WinnerFromPoints)
{
    // Starting at -1 shows that the totals are written even for an empty score, where both become
    // 0.
    int t1 = -1, t2 = -1;
    EXPECT_EQ(WinnerFromPoints(MakeScore({}), t1, t2), 0);
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(t2, 0);
    // The totals are 3+0 and 1+4, so side 2 wins 5 to 3 with one set each.
    EXPECT_EQ(WinnerFromPoints(MakeScore({{3, 1}, {0, 4}}), t1, t2), 2);
    EXPECT_EQ(t1, 3);
    EXPECT_EQ(t2, 5);
    EXPECT_EQ(WinnerFromPoints(MakeScore({{2, 2}}), t1, t2), 3);

    // Under points type 2 the totals decide: 6+0+9 = 15 against 4+6+0 = 10. Under type 0 the same
    // score gives 0, neither a winner nor level.
    T.PointsType = 2;
    EXPECT_EQ(WinnerFromScore(MakeScore({{6, 4}, {0, 6}, {9, 0}}), nullptr), 1);
    T.PointsType = 0;
    EXPECT_EQ(WinnerFromScore(MakeScore({{6, 4}, {0, 6}, {9, 0}}), nullptr), 0);
}

TEST_F(ScoreRulesTest, DrawStatsToEventStatus)
{
    struct Case {
        TDrawStats Stats;
        TEventStatus Status;
    };
    // The arguments follow the order entries in draw, matches, results, scheduled, not scheduled,
    // entries, draws. Several share a type, so a swapped pair would compile and change the case.
    auto stats = [](int entriesInDraw, int matches, int results, int scheduled, int notScheduled, int entries,
                    int draws) {
        TDrawStats s;
        s.NumEntriesInDraw = entriesInDraw;
        s.NumMatches = matches;
        s.NumResults = results;
        s.NumScheduled = scheduled;
        s.NumNotScheduled = notScheduled;
        s.NumEntries = entries;
        s.NumDraws = draws;
        return s;
    };
    // Some rows settle which status goes first. Four matches without entries in the draw are still
    // esNoPlayersInDraw, and two draws of an event without entries are esNoRoster. One result with
    // the other three matches scheduled counts as fully scheduled.
    const Case cases[] = {
        {stats(0, 4, 0, 0, 4, 8, 1), esNoPlayersInDraw}, {stats(8, 4, 4, 0, 0, 8, 1), esFinished},
        {stats(8, 4, 0, 0, 4, 8, 1), esNoSchedule},      {stats(8, 4, 1, 3, 0, 8, 1), esScheduled},
        {stats(8, 4, 1, 0, 3, 8, 1), esPartialSchedule}, {stats(8, 4, 0, 2, 2, 8, 1), esPartialSchedule},
        {stats(0, 0, 0, 0, 0, 8, 0), esNoDraws},         {stats(0, 0, 0, 0, 0, 8, 2), esNoPlayersInDraw},
        {stats(0, 0, 0, 0, 0, 0, 2), esNoRoster},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrawStatsToEventStatus(c.Stats), c.Status);
}
