// Pool standings: the standing values of each line, shared ranks, the
// tie-break chains of the points types, the rule-driven and Swiss chains,
// exclusions and the manual ranks, on pools built as the generator lays
// them out.

#include "model/draw_fixture.h"

#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/draws/entry_stats.h"
#include "model/draws/sub_match.h"
#include "model/vocabulary/rule.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/winners.h"

#include <QStringList>

#include <limits>
#include <utility>
#include <vector>

namespace {

using TSets = std::vector<std::pair<int, int>>;

class DrawRankingTest : public DrawTest {
protected:
    // A pool of the given size with a player's entry on each line: "A",
    // "B", ... (a line of `empty` stays without entry).
    TDraw *NamedPool(int size, int drawType = 2, int empty = 0)
    {
        TDraw *d = Pool(size, drawType);
        for (int line = 1; line <= size; ++line)
            if (line != empty)
                Place(d, line, QString(QChar(u'A' + line - 1)));
        return d;
    }

    // The real match of lines a and b; when b's line is its Source1 the
    // scores are turned round so that `sets` read from a's side.
    TMatch *Play(TDraw *d, int a, int b, const TSets &sets, int winnerOfA = -1, int scoreStatus = 0)
    {
        TMatch *m = Cell(d, std::min(a, b) * 1000 + std::max(a, b));
        EXPECT_TRUE(m && m->IsMatch());
        const bool aFirst = a < b;
        int wonA = 0, wonB = 0;
        for (size_t i = 0; i < sets.size(); ++i) {
            const auto [x, y] = sets[i];
            m->SetScores(static_cast<int>(i) + 1, 1, aFirst ? x : y);
            m->SetScores(static_cast<int>(i) + 1, 2, aFirst ? y : x);
            wonA += x > y ? 1 : 0;
            wonB += y > x ? 1 : 0;
        }
        // winnerOfA: 1 a won, 2 a lost, 3 level; -1 from the sets.
        int result = winnerOfA >= 0 ? winnerOfA : wonA > wonB ? 1 : wonB > wonA ? 2 : 3;
        if (!aFirst && (result == 1 || result == 2))
            result = 3 - result;
        m->SetWinner(result);
        m->SetScoreStatus(scoreStatus);
        return m;
    }

    TEntryStats &Stats(TDraw *d, int line) { return *d->EntryMatchByLineNr(line)->EntryStats(); }

    // "A C B D": the names of the ranked lines ("-" for an empty one).
    static QString Order(const TDraw *d)
    {
        QStringList names;
        for (const TMatch *m : d->RankingList)
            names << (m->Entry() ? m->Entry()->Player1()->Name : QStringLiteral("-"));
        return names.join(u' ');
    }
    static std::vector<int> Ranks(const TDraw *d)
    {
        std::vector<int> ranks;
        for (const TMatch *m : d->RankingList)
            ranks.push_back(m->EntryStats()->Ranking());
        return ranks;
    }

    // Appends the tournament's rule (made when it has none) to RuleList.
    TRule *AddRule(int id, bool active)
    {
        TRule *r = T.Rules->ItemByID(id);
        if (!r) {
            r = T.Rules->Add();
            r->RuleID = id;
        }
        r->Active = active;
        if (!T.RuleList.Contains(r))
            T.RuleList.Add(r);
        return r;
    }
    // No rule active and none listed.
    void NoRules()
    {
        for (TRule *r : *T.Rules)
            r->Active = false;
        T.RuleList.Clear();
    }

    // A wins all; C beats B, who has the better sets and games; B beats D;
    // C and D do not meet. B and C end level on wins.
    TDraw *TwoTiedPool()
    {
        TDraw *d = NamedPool(4);
        Play(d, 1, 2, {{6, 4}, {4, 6}, {6, 4}});
        Play(d, 1, 3, {{6, 0}, {6, 0}});
        Play(d, 1, 4, {{6, 3}, {6, 3}});
        Play(d, 2, 3, {{6, 0}, {5, 7}, {5, 7}});
        Play(d, 2, 4, {{6, 0}, {6, 0}});
        return d;
    }
};

TEST_F(DrawRankingTest, DistinctPointsAloneFixTheRanksAndTheValues)
{
    T.PointsType = 3;
    TDraw *d = NamedPool(4);
    Play(d, 1, 2, {{6, 4}, {6, 4}});
    Play(d, 1, 3, {{6, 1}, {3, 6}, {6, 2}});
    Play(d, 1, 4, {{6, 0}, {6, 0}});
    Play(d, 2, 3, {{6, 3}, {6, 3}});
    Play(d, 2, 4, {{7, 5}, {7, 5}});
    Play(d, 3, 4, {{4, 6}, {6, 4}, {6, 4}});
    d->CalculateRanking();

    EXPECT_EQ(Order(d), "A B C D");
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(d->IsCalculated());
    const TEntryStats &a = Stats(d, 1);
    EXPECT_EQ(a.MatchesWon, 3);
    EXPECT_EQ(a.MatchesLost, 0);
    EXPECT_EQ(a.NumPlayed, 3);
    EXPECT_EQ(a.MatchPoints, 3);
    EXPECT_EQ(a.SetsFor, 6);
    EXPECT_EQ(a.SetsAgainst, 1);
    EXPECT_EQ(a.SetSaldo, 5);
    EXPECT_EQ(a.GamesFor, 39);
    EXPECT_EQ(a.GamesAgainst, 17);
    EXPECT_EQ(a.GameSaldo, 22);
    EXPECT_DOUBLE_EQ(a.SetRatio, 6.0);
    EXPECT_DOUBLE_EQ(a.SetPercentage, 6.0 / 7);
    EXPECT_DOUBLE_EQ(a.GameRatio, 39.0 / 17);
    EXPECT_DOUBLE_EQ(a.MatchPercentage, 1.0);
    // Opponents' wins: B 2, C 1, D 0.
    EXPECT_EQ(a.BHZ, 3);
    const TEntryStats &dd = Stats(d, 4);
    EXPECT_EQ(dd.MatchesLost, 3);
    EXPECT_DOUBLE_EQ(dd.MatchPercentage, 0.0);
    EXPECT_EQ(dd.BHZ, 6);
}

// Scores at the ends of the int range add up to standing values held to
// -INT_MAX..INT_MAX, through every step of the ranking.
TEST_F(DrawRankingTest, ScoresAtTheEndsOfTheIntRangeGiveHeldTotals)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    T.PointsType = 4;
    TDraw *d = NamedPool(3);
    Play(d, 1, 2, {{most, 0}});
    Play(d, 1, 3, {{most, least}});
    Play(d, 2, 3, {{least, most}});
    d->CalculateRanking();

    const TEntryStats &a = Stats(d, 1);
    EXPECT_EQ(a.MatchPoints, most);
    EXPECT_EQ(a.GamesFor, most);
    EXPECT_EQ(a.GamesAgainst, -most);
    EXPECT_EQ(a.GameSaldo, most);
    EXPECT_EQ(a.SetSaldo, 2);
    const TEntryStats &b = Stats(d, 2);
    EXPECT_EQ(b.MatchPoints, -most);
    EXPECT_EQ(b.GamesFor, -most);
    EXPECT_EQ(b.GamesAgainst, most);
    EXPECT_EQ(b.GameSaldo, -most);
    EXPECT_EQ(b.SetSaldo, -2);
}

TEST_F(DrawRankingTest, EveryPointsTypeChainDecidesTheTwoLevelLines)
{
    // C beat B, but B has the better sets and games: chains that look at
    // the mutual match first rank C second, the others B. Under 300 and
    // 301 a lost match still earns a point, so B is ahead on points; 104
    // gives points by the first set's games, where C took none.
    const struct {
        int PointsType;
        const char *Order;
    } cases[] = {
        {2, "A C B D"},   {3, "A C B D"},   {10, "A C B D"},  {18, "A C B D"},  {13, "A C B D"},
        {12, "A C B D"},  {16, "A C B D"},  {15, "A C B D"},  {17, "A C B D"},  {100, "A C B D"},
        {101, "A B C D"}, {102, "A C B D"}, {103, "A B C D"}, {104, "A B D C"}, {300, "A B C D"},
        {301, "A B C D"}, {400, "A C B D"}, {401, "A C B D"}, {600, "A B C D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.PointsType);
        ClearModel();
        T.PointsType = static_cast<TPointsType>(c.PointsType);
        TDraw *d = TwoTiedPool();
        d->CalculateRanking();
        EXPECT_EQ(Order(d), c.Order);
        EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 3, 4}));
    }
}

TEST_F(DrawRankingTest, ThreeLevelLinesLeftByHeadToHeadAreSplitBySetsThenByTheirMatch)
{
    T.PointsType = 3;
    TDraw *d = NamedPool(4);
    Play(d, 1, 2, {{6, 3}, {3, 6}, {6, 3}}); // A beats B
    Play(d, 2, 3, {{6, 3}, {3, 6}, {6, 3}}); // B beats C
    Play(d, 3, 1, {{6, 3}, {3, 6}, {6, 3}}); // C beats A
    Play(d, 1, 4, {{6, 3}, {3, 6}, {6, 3}});
    Play(d, 2, 4, {{6, 3}, {6, 3}});
    Play(d, 3, 4, {{6, 3}, {6, 3}});
    d->CalculateRanking();
    // Sets: A 5-4, B and C 5-3 each; B beat C.
    EXPECT_EQ(Order(d), "B C A D");
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DrawRankingTest, RelativePointsAmongThreeDecideBeforeTheGames)
{
    // Points type 2: A, B and C have 3 points each, D 2 after a penalty
    // point. Among the three A has 3, B 2, C 1; C has the best games.
    T.PointsType = 2;
    TDraw *d = NamedPool(4);
    Play(d, 1, 2, {{6, 4}}, 1);
    Play(d, 2, 3, {{7, 5}}, 1);
    Play(d, 1, 3, {{6, 6}}, 3);
    Play(d, 1, 4, {{5, 7}}, 2);
    Play(d, 2, 4, {{6, 6}}, 3);
    Play(d, 3, 4, {{6, 0}}, 1)->Team2PenaltyPoints = 1;
    d->CalculateRanking();

    EXPECT_EQ(Order(d), "A B C D");
    EXPECT_EQ(Stats(d, 4).MatchPoints, 2);
    EXPECT_EQ(Stats(d, 4).PenaltyPoints, -1);
    EXPECT_EQ(Stats(d, 3).MatchesDraw, 1);
    // The point totals of the entered scores.
    EXPECT_EQ(Stats(d, 3).PartijPuntenVoor, 17);
    EXPECT_EQ(Stats(d, 3).PartijPuntenTegen, 13);
}

TEST_F(DrawRankingTest, LinesLevelAfterTheWholeChainShareTheirRank)
{
    // B and C never met and have the same results: 1, 2, 2, 4.
    T.PointsType = 3;
    TDraw *d = NamedPool(4);
    Play(d, 1, 2, {{6, 3}, {6, 3}});
    Play(d, 1, 3, {{6, 3}, {6, 3}});
    Play(d, 1, 4, {{6, 3}, {6, 3}});
    Play(d, 2, 4, {{6, 2}, {6, 2}});
    Play(d, 3, 4, {{6, 2}, {6, 2}});
    d->CalculateRanking();
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(Order(d).left(1), "A");
    EXPECT_EQ(Order(d).right(1), "D");

    // The same again: same ranks and the same order.
    const QString order = Order(d);
    d->CalculateRanking();
    EXPECT_EQ(Order(d), order);
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 2, 4}));
}

TEST_F(DrawRankingTest, EmptyAndDisqualifiedLinesEndOnTheLastRank)
{
    T.PointsType = 3;
    TDraw *d = NamedPool(4, 2, 2);
    TStage *stage = T.Stages->Add();
    d->Stage = stage;
    TEntry *c = d->EntryMatchByLineNr(3)->Entry();
    c->AddToStage(stage)->Status = 7;
    Play(d, 3, 1, {{6, 0}, {6, 0}});
    Play(d, 3, 4, {{6, 0}, {6, 0}});
    Play(d, 1, 4, {{6, 0}, {6, 0}});
    d->CalculateRanking();

    EXPECT_EQ(Order(d).left(3), "A D");
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 4, 4}));
    // The disqualified line's matches count for nobody.
    EXPECT_EQ(Stats(d, 1).MatchesLost, 0);
    EXPECT_EQ(Stats(d, 3).MatchesWon, 0);
    EXPECT_EQ(Stats(d, 3).CalcRanking, 4);
    EXPECT_EQ(Stats(d, 2).CalcRanking, 4);
}

TEST_F(DrawRankingTest, RetiredLineIsLeftOutOnlyWhileRuleTenIsActive)
{
    // Points type 0: the rules decide. C retired against A and beat B.
    T.PointsType = 0;
    NoRules();
    AddRule(1, true);
    TRule *retired = AddRule(10, true);
    auto build = [this] {
        TDraw *d = NamedPool(4);
        Play(d, 1, 3, {{6, 1}, {2, 0}}, 1, ScoreStatusRetired);
        Play(d, 2, 1, {{6, 0}, {6, 0}});
        Play(d, 3, 2, {{6, 0}, {6, 0}});
        Play(d, 3, 4, {{6, 0}, {6, 0}});
        Play(d, 2, 4, {{6, 0}, {6, 0}});
        Play(d, 1, 4, {{6, 0}, {6, 0}});
        return d;
    };
    TDraw *d = build();
    d->CalculateRanking();
    EXPECT_EQ(Order(d), "B A D C");
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Stats(d, 2).MatchesWon, 2);
    EXPECT_EQ(Stats(d, 2).MatchesLost, 0);
    EXPECT_EQ(Stats(d, 1).MatchesWon, 1);
    EXPECT_EQ(Stats(d, 3).MatchesWon, 0);

    // Without the rule A, B and C have two wins each.
    retired->Active = false;
    d = build();
    d->CalculateRanking();
    EXPECT_EQ(Stats(d, 3).MatchesWon, 2);
    EXPECT_EQ(Stats(d, 2).MatchesLost, 1);
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 1, 1, 4}));
}

TEST_F(DrawRankingTest, ALineThatLostNoSetHasTheMaximumRatioAndRanksBehindRatiosOfTwo)
{
    // Only the set ratio decides: A lost no set (key -1), B's 4-3 gives
    // -1333, C's 1-6 gives -167.
    T.PointsType = 0;
    NoRules();
    AddRule(8, true);
    TDraw *d = NamedPool(3);
    Play(d, 1, 2, {{6, 0}, {6, 0}});
    Play(d, 1, 3, {{6, 0}, {6, 0}});
    Play(d, 2, 3, {{6, 0}, {0, 6}, {6, 0}, {6, 0}, {6, 0}});
    d->CalculateRanking();
    EXPECT_DOUBLE_EQ(Stats(d, 1).SetRatio, TEntryStats::MaxRatio);
    EXPECT_DOUBLE_EQ(Stats(d, 1).GameRatio, TEntryStats::MaxRatio);
    EXPECT_DOUBLE_EQ(Stats(d, 2).SetRatio, 4.0 / 3);
    EXPECT_EQ(Order(d), "B C A");
}

TEST_F(DrawRankingTest, ActiveRulesRunInTheirListOrder)
{
    // The two level lines of TwoTiedPool. B and C's own match: C won it
    // 2-1 in sets, B took more games (16-14). Over all their matches B has
    // the better sets and games.
    const struct {
        std::vector<int> Rules;
        const char *Order;
    } cases[] = {
        {{1, 15, 2}, "A C B D"}, {{1, 2, 15}, "A B C D"}, {{1, 3}, "A B C D"},  {{1, 4}, "A B C D"},
        {{1, 5}, "A C B D"},     {{1, 6}, "A C B D"},     {{1, 7}, "A B C D"},  {{1, 8}, "A B C D"},
        {{1, 9}, "A B C D"},     {{1, 11}, "A B C D"},    {{1, 12}, "A B C D"}, {{1, 13}, "A B C D"},
        {{1, 14}, "A B C D"},    {{1, 17}, "A B C D"},    {{1, 18}, "A B C D"}, {{1, 22}, "A B C D"},
        {{1, 23}, "A C B D"},    {{1, 24}, "A B C D"},    {{1, 25}, "A C B D"}, {{1, 26}, "A B C D"},
        {{1, 20, 6}, "A C B D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Rules[1]);
        ClearModel();
        T.PointsType = 0;
        NoRules();
        AddRule(19, false); // listed but inactive
        for (int id : c.Rules)
            AddRule(id, true);
        TDraw *d = TwoTiedPool();
        d->CalculateRanking();
        EXPECT_EQ(Order(d), c.Order);
        EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 3, 4}));
    }
}

TEST_F(DrawRankingTest, InactiveRulesAndRulesWithoutStepLeaveTheLinesLevel)
{
    T.PointsType = 0;
    NoRules();
    AddRule(1, true);
    AddRule(15, false);
    AddRule(16, true); // B and C won one match each
    TDraw *d = TwoTiedPool();
    d->CalculateRanking();
    EXPECT_EQ(Ranks(d), (std::vector<int>{1, 2, 2, 4}));
}

TEST_F(DrawRankingTest, RelativeRatioOfAMemberThatLostNoSetPutsItLastInItsGroup)
{
    // C beat B without losing a set: its relative set ratio key is
    // +999999, B's 0-2 gives 0, so B goes first.
    T.PointsType = 0;
    NoRules();
    AddRule(1, true);
    AddRule(23, true);
    TDraw *d = NamedPool(4);
    Play(d, 1, 2, {{6, 4}, {6, 4}});
    Play(d, 1, 3, {{6, 0}, {6, 0}});
    Play(d, 1, 4, {{6, 3}, {6, 3}});
    Play(d, 2, 3, {{0, 6}, {0, 6}});
    Play(d, 2, 4, {{6, 0}, {6, 0}});
    d->CalculateRanking();
    EXPECT_EQ(Order(d), "A B C D");
    EXPECT_EQ(Stats(d, 3).TempFor, 0); // scratch totals reset after the last group
}

TEST_F(DrawRankingTest, AllMatchesWonPutsTheUnbeatenLineFirst)
{
    // Rule 21 alone: A won every match of its pool; B and C, who lost
    // their only match, have not played all theirs.
    T.PointsType = 0;
    NoRules();
    AddRule(21, true);
    TDraw *d = NamedPool(3);
    Play(d, 1, 2, {{6, 0}, {6, 0}});
    Play(d, 1, 3, {{6, 0}, {6, 0}});
    d->CalculateRanking();
    EXPECT_EQ(Order(d).left(1), "A");
    EXPECT_EQ(Stats(d, 1).CalcRanking, 1);
    EXPECT_EQ(Stats(d, 2).CalcRanking, 2);
    EXPECT_EQ(Stats(d, 3).CalcRanking, 2);
}

TEST_F(DrawRankingTest, PlayOffPoolRanksWithinItsPlaces)
{
    T.PointsType = 3;
    TDraw *d = NamedPool(4, 2, 4);
    d->Position = 9;
    Play(d, 1, 2, {{6, 0}, {6, 0}});
    Play(d, 1, 3, {{6, 0}, {6, 0}});
    Play(d, 2, 3, {{6, 0}, {6, 0}});
    d->CalculateRanking();
    EXPECT_EQ(Order(d), "A B C -");
    EXPECT_EQ(Ranks(d), (std::vector<int>{9, 10, 11, 12}));
}

TEST_F(DrawRankingTest, HostRanksOverrideTheCalculationWithEmptyLinesLast)
{
    T.PointsType = 3;
    TDraw *d = NamedPool(4, 2, 1);
    Play(d, 2, 3, {{6, 0}, {6, 0}});
    Play(d, 2, 4, {{6, 0}, {6, 0}});
    Play(d, 3, 4, {{6, 0}, {6, 0}});
    for (int line = 1; line <= 4; ++line)
        d->EntryMatchByLineNr(line)->AddRankingStats();
    Stats(d, 2).ManualRanking = 3;
    Stats(d, 3).ManualRanking = 2;
    Stats(d, 4).ManualRanking = 1;
    d->CalculateRanking();
    EXPECT_FALSE(d->IsCalculated());
    EXPECT_EQ(Order(d), "D C B -");
    EXPECT_EQ(Stats(d, 2).CalcRanking, 1);
    EXPECT_EQ(Stats(d, 2).Ranking(), 3);
}

TEST_F(DrawRankingTest, SwissPoolCountsByesAsWonAndIgnoresHostRanks)
{
    TDraw *d = NamedPool(3, 17);
    AddCells(d, {{3005, 3000}}); // C's bye
    Play(d, 1, 2, {{6, 0}, {6, 0}});
    Play(d, 2, 3, {{6, 4}, {6, 4}});
    d->EntryMatchByLineNr(3)->AddRankingStats();
    Stats(d, 3).ManualRanking = 1;
    T.PointsType = 3;
    d->CalculateRanking();
    EXPECT_EQ(Stats(d, 3).MatchesWon, 1);
    EXPECT_EQ(Stats(d, 3).MatchPoints, 0);
    // A and B won one each; C (its bye) too. A's opponent B won 1 and B's
    // opponents A and C 1 each: B ahead on BHZ, then A beats C by sets.
    EXPECT_EQ(Stats(d, 2).BHZ, 2);
    EXPECT_EQ(Order(d), "B A C");
}

TEST_F(DrawRankingTest, TeamTotalsAddTheRubbersOfEachSide)
{
    TDraw *d = NamedPool(3);
    // A beats B with two rubbers: 6-3 6-4, then 2-6 6-1 6-2.
    TMatch *m = Play(d, 1, 2, {{2, 1}});
    const TSets rubbers[] = {{{6, 3}, {6, 4}}, {{2, 6}, {6, 1}, {6, 2}}};
    for (const TSets &sets : rubbers) {
        TSubMatch *rubber = T.SubMatches->Add();
        rubber->SetMatch(m);
        for (size_t i = 0; i < sets.size(); ++i) {
            rubber->SetScores(static_cast<int>(i) + 1, 1, sets[i].first);
            rubber->SetScores(static_cast<int>(i) + 1, 2, sets[i].second);
        }
    }
    // A team match of C against B, seen from C on side 2.
    TMatch *n = Play(d, 3, 2, {{1, 2}});
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->SetMatch(n);
    rubber->SetScores(1, 1, 6); // B's games
    rubber->SetScores(1, 2, 0);
    d->CalculateRanking();
    struct Totals {
        int SetsFor, SetsAgainst, GamesFor, GamesAgainst;
    };
    auto totals = [&](int line) {
        const TEntryStats &s = Stats(d, line);
        return Totals{s.TeamSetsFor, s.TeamSetsAgainst, s.TeamGamesFor, s.TeamGamesAgainst};
    };
    const Totals a = totals(1), b = totals(2), c = totals(3);
    EXPECT_EQ(std::vector<int>({a.SetsFor, a.SetsAgainst, a.GamesFor, a.GamesAgainst}),
              std::vector<int>({4, 1, 26, 16}));
    EXPECT_EQ(std::vector<int>({b.SetsFor, b.SetsAgainst, b.GamesFor, b.GamesAgainst}),
              std::vector<int>({1 + 1, 4, 16 + 6, 26}));
    EXPECT_EQ(std::vector<int>({c.SetsFor, c.SetsAgainst, c.GamesFor, c.GamesAgainst}), std::vector<int>({0, 1, 0, 6}));
}

TEST_F(DrawRankingTest, KnockOutOnlyRefreshesItsCalculatedScores)
{
    TDraw *d = KnockOut(4);
    Place(d, 1, "A");
    TMatch *semi = Cell(d, 2001);
    semi->SetScores(1, 1, 6);
    semi->SetScores(1, 2, 2);
    d->CalculateRanking();
    EXPECT_EQ(semi->GetCalcScores(1, 1), 6);
    EXPECT_EQ(semi->GetCalcScores(1, 2), 2);
    EXPECT_EQ(d->RankingList.Count(), 0);
}

} // namespace
