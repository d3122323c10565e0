// The fixed tie-break chains of the points types, the Swiss chain and the
// steps of the standing rules, step by step.

#include "model/draws/tie_break_chains.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

namespace {
using enum TTieBreakStep;

// One expected row. The tables below fill it by position, and the three flags are adjacent bools,
// so swapping two of them in a row still compiles and only shows up as a failed comparison.
struct TExpectedChain {
    int PointsType;
    bool VoidingLosses, RetiredLosses, Withdrawn;
    std::vector<TTieBreakStep> Steps;
};

// Compares everything but PointsType, which the caller has to check itself. The steps are copied
// into a vector because std::span has no operator==, and the vector comparison covers length,
// order and repeated steps alike.
void ExpectChain(const TTieBreakChain &chain, const TExpectedChain &expected)
{
    EXPECT_EQ(chain.ExcludeVoidingLosses, expected.VoidingLosses);
    EXPECT_EQ(chain.ExcludeRetiredLosses, expected.RetiredLosses);
    EXPECT_EQ(chain.ExcludeWithdrawn, expected.Withdrawn);
    const std::span<const TTieBreakStep> steps = chain.StepList();
    EXPECT_EQ(std::vector<TTieBreakStep>(steps.begin(), steps.end()), expected.Steps);
}

// Evaluated by the compiler, so the lookup has to stay usable in constant expressions. The second
// assertion dereferences the result, so a null chain there would stop the build as well.
static_assert(FixedTieBreakChain(PointsTypeResultValues) == nullptr);
static_assert(FixedTieBreakChain(PointsTypeHeadToHeadShares)->StepList().size() == 6);
} // namespace

TEST(TieBreakChains, EveryPointsTypeWithAFixedChainHasItsExclusionsAndSteps)
{
    // The steps are listed in full, repeats included: a row with HeadToHead after each other
    // criterion fails if one of the repeats is dropped or moved. The rows need not be in numeric
    // order, as each is looked up by its points type.
    const TExpectedChain chains[] = {
        {2, true, true, false, {MatchPoints, RelativeMatchPoints, GamePercentage, RelativeGameDifference}},
        {3, true, true, false, {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
        {10, true, false, false, {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
        {18, true, false, false, {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
        {13, false, false, false, {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
        {12, true, true, true, {MatchPoints, HeadToHead, RubberPointsDifference, SetPercentage, GamePercentage}},
        {16, true, true, true, {MatchPoints, HeadToHead, RubberPointsDifference, SetPercentage, GamePercentage}},
        {15, true, true, false, {MatchPoints, NumPlayed, HeadToHead, SetDifference, GameDifference}},
        {17, true, true, false, {MatchPoints, HeadToHead, SetDifference, HeadToHead, GameDifference, HeadToHead}},
        {100, true, true, false, {MatchPoints, HeadToHead, SetDifference, HeadToHead, GameDifference, HeadToHead}},
        {101,
         true,
         true,
         false,
         {MatchPoints, SetDifference, GameDifference, RelativeMatchPoints, RelativeSetDifference,
          RelativeGameDifference}},
        {102,
         true,
         true,
         true,
         {MatchPoints, HeadToHead, RubberPointsDifference, HeadToHead, SetDifference, HeadToHead, GameDifference,
          HeadToHead}},
        {103,
         true,
         true,
         true,
         {MatchPoints, RubberPointsDifference, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
        {104, true, true, true, {MatchPoints, RubberPointsDifference, SetDifference, GameDifference}},
        {300,
         false,
         false,
         false,
         {MatchPoints, Passes, RelativeMatchPoints, RelativeSetRatio, RelativeGameRatio, GroupSetRatio,
          GroupGameRatio}},
        {301,
         false,
         false,
         false,
         {MatchPoints, RelativeMatchPoints, Passes, RelativeGameRatio, RelativeSetRatio, RelativeGameRatio,
          RelativeSetRatio}},
        {400,
         false,
         false,
         false,
         {MatchPoints, HeadToHead, SetsFor, HeadToHead, SetDifference, HeadToHead, GameDifference, HeadToHead}},
        {401,
         false,
         false,
         true,
         {MatchPoints, HeadToHead, RubberPointsDifference, HeadToHead, SetDifference, HeadToHead, GameDifference,
          HeadToHead}},
        {600, true, true, false, {MatchPoints, GamesFor, HeadToHead}},
    };
    for (const TExpectedChain &expected : chains) {
        // ExpectChain reports its own lines, which are the same for each row; the trace adds the
        // points type that failed.
        SCOPED_TRACE(expected.PointsType);
        const TTieBreakChain *chain = FixedTieBreakChain(expected.PointsType);
        // Fatal, because the pointer is dereferenced next. A missing chain therefore ends the
        // whole test, and the rows after it are not compared.
        ASSERT_NE(chain, nullptr);
        // Catches a lookup that returns some other row, even one with the same flags and steps,
        // such as 12 and 16.
        EXPECT_EQ(chain->PointsType, expected.PointsType);
        ExpectChain(*chain, expected);
    }
    // Every row of the table is one of those, each once.
    EXPECT_EQ(std::size(TieBreakChainSteps::Chains), std::size(chains));

    // The others rank by the standing rules.
    for (int pointsType : {-1, 0, 1, 4, 14, 50, 51, 200, 302, 501, 999})
        EXPECT_EQ(FixedTieBreakChain(pointsType), nullptr) << pointsType;

    // The -1 only fills the PointsType field of the expected row; ExpectChain does not compare it.
    ExpectChain(TieBreakChainSteps::Swiss,
                {-1, false, false, false, {MatchesWon, BHZ, HeadToHead, SetDifference, GameDifference}});
}

TEST(TieBreakChains, StandingRulesSelectTheirSteps)
{
    // Holds only the IDs that select a step. Each ID occurs once, so at most one pair can match in
    // the search below.
    const std::pair<int, TTieBreakStep> rules[] = {
        {1, MatchPoints},
        {2, SetDifference},
        {3, GameDifference},
        {4, GamesFor},
        {5, RelativeMatchPoints},
        {6, RelativeSetDifference},
        {7, RelativeGameDifference},
        {8, SetRatio},
        {9, GameRatio},
        {11, RubberPointsDifference},
        {12, RelativeRubberPoints},
        {13, SetPercentage},
        {14, GamePercentage},
        {15, HeadToHead},
        {16, MatchesWon},
        {17, SetsFor},
        {18, RubbersWon},
        {22, RubberPercentage},
        {23, RelativeSetRatio},
        {24, RelativeGameRatio},
        {25, RelativeSetPercentage},
        {26, RelativeGamePercentage},
    };
    // Runs past both ends of the table, whose IDs go from 1 to 26: -1, 0 and 27 to 30 must give
    // End, as must gaps such as 20.
    for (int id = -1; id <= 30; ++id) {
        TTieBreakStep expected = End; // the flags 10, 19, 21 and unknown IDs
        for (const auto &[rule, step] : rules)
            if (rule == id)
                expected = step;
        EXPECT_EQ(StandingRuleStep(id), expected) << "rule " << id;
    }
}
