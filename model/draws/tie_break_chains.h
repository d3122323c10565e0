#pragma once
// The tie-break chains of the pool standings: for each points type with a
// fixed chain, which lines' results are left out and the steps that split
// the lines still sharing a rank, in order. TDraw::CalculateRanking reads
// the chain of the tournament's points type and runs its steps in one
// loop; a points type without a row ranks by the standing rules, whose
// rule IDs name steps of the same set.

#include "model/vocabulary/points_types.h"

#include <array>
#include <cstddef>
#include <span>

enum class TTieBreakStep : unsigned char {
    End = 0, // ends a chain shorter than its room
    // Whole-pool steps: a key per line from its standing values.
    MatchPoints,
    NumPlayed,
    BHZ,
    MatchesWon,
    RubbersWon,
    RubberPointsDifference,
    RubberPercentage,
    GameRatio,
    SetRatio,
    GamePercentage,
    SetPercentage,
    GameDifference,
    SetDifference,
    GamesFor,
    SetsFor,
    // Group steps: each group of lines sharing a rank, keyed by the
    // members' matches among each other (or, Group*, all theirs).
    HeadToHead,
    RelativeMatchPoints,
    RelativeSetDifference,
    RelativeGameDifference,
    RelativeRubberPoints,
    RelativeSetRatio,
    RelativeGameRatio,
    GroupSetRatio,
    GroupGameRatio,
    RelativeSetPercentage,
    RelativeGamePercentage,
    // The steps after this one run in passes: in order until one changes
    // a rank, which starts the next pass; until a pass changes nothing, at
    // most TieBreakPassLimit passes.
    Passes,
};

constexpr int TieBreakPassLimit = 50;
constexpr std::size_t TieBreakChainRoom = 8;

struct TTieBreakChain {
    int PointsType;
    // The lines left out of the standings (every disqualified line always
    // is): those with a loss by walkover, disqualification or default,
    // those with a loss by retirement, and withdrawn lines.
    bool ExcludeVoidingLosses;
    bool ExcludeRetiredLosses;
    bool ExcludeWithdrawn;
    std::array<TTieBreakStep, TieBreakChainRoom> Steps;

    // The steps up to the first End.
    constexpr std::span<const TTieBreakStep> StepList() const
    {
        std::size_t n = 0;
        while (n < Steps.size() && Steps[n] != TTieBreakStep::End)
            ++n;
        return {Steps.data(), n};
    }
};

namespace TieBreakChainSteps {
using enum TTieBreakStep;

inline constexpr TTieBreakChain Chains[] = {
    {PointsTypePointTotals,
     true,
     true,
     false,
     {MatchPoints, RelativeMatchPoints, GamePercentage, RelativeGameDifference}},
    {PointsTypeHeadToHeadShares,
     true,
     true,
     false,
     {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
    {PointsTypeHeadToHeadSharesCompleted,
     true,
     false,
     false,
     {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
    {PointsTypeHeadToHeadSharesVoidingOnly,
     true,
     false,
     false,
     {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
    {PointsTypeHeadToHeadSharesAllCount,
     false,
     false,
     false,
     {MatchPoints, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
    {PointsTypeRubberDifference,
     true,
     true,
     true,
     {MatchPoints, HeadToHead, RubberPointsDifference, SetPercentage, GamePercentage}},
    {PointsTypeRubberDifferenceTwin,
     true,
     true,
     true,
     {MatchPoints, HeadToHead, RubberPointsDifference, SetPercentage, GamePercentage}},
    {PointsTypeFewestPlayed, true, true, false, {MatchPoints, NumPlayed, HeadToHead, SetDifference, GameDifference}},
    {PointsTypeHeadToHeadDifferencesTwoPoints,
     true,
     true,
     false,
     {MatchPoints, HeadToHead, SetDifference, HeadToHead, GameDifference, HeadToHead}},
    {PointsTypeHeadToHeadDifferences,
     true,
     true,
     false,
     {MatchPoints, HeadToHead, SetDifference, HeadToHead, GameDifference, HeadToHead}},
    {PointsTypeDifferencesThenRelative,
     true,
     true,
     false,
     {MatchPoints, SetDifference, GameDifference, RelativeMatchPoints, RelativeSetDifference, RelativeGameDifference}},
    {PointsTypeRubbersHeadToHeadDifferences,
     true,
     true,
     true,
     {MatchPoints, HeadToHead, RubberPointsDifference, HeadToHead, SetDifference, HeadToHead, GameDifference,
      HeadToHead}},
    {PointsTypeRubbersHeadToHeadShares,
     true,
     true,
     true,
     {MatchPoints, RubberPointsDifference, HeadToHead, SetPercentage, HeadToHead, GamePercentage, HeadToHead}},
    {PointsTypeFirstSetScale, true, true, true, {MatchPoints, RubberPointsDifference, SetDifference, GameDifference}},
    {PointsTypeRelativeRatioPasses,
     false,
     false,
     false,
     {MatchPoints, Passes, RelativeMatchPoints, RelativeSetRatio, RelativeGameRatio, GroupSetRatio, GroupGameRatio}},
    {PointsTypeRelativeGameRatioPasses,
     false,
     false,
     false,
     {MatchPoints, RelativeMatchPoints, Passes, RelativeGameRatio, RelativeSetRatio, RelativeGameRatio,
      RelativeSetRatio}},
    {PointsTypeSetsForHeadToHead,
     false,
     false,
     false,
     {MatchPoints, HeadToHead, SetsFor, HeadToHead, SetDifference, HeadToHead, GameDifference, HeadToHead}},
    {PointsTypeRubbersHeadToHeadDifferencesWithdrawn,
     false,
     false,
     true,
     {MatchPoints, HeadToHead, RubberPointsDifference, HeadToHead, SetDifference, HeadToHead, GameDifference,
      HeadToHead}},
    {PointsTypeGamesForHeadToHead, true, true, false, {MatchPoints, GamesFor, HeadToHead}},
};

// The chain of the Swiss-system pools, whatever the points type; no line
// is left out for its losses.
inline constexpr TTieBreakChain Swiss = {
    -1, false, false, false, {MatchesWon, BHZ, HeadToHead, SetDifference, GameDifference}};
} // namespace TieBreakChainSteps

// The fixed chain of a points type; null when it ranks by the standing
// rules.
constexpr const TTieBreakChain *FixedTieBreakChain(int pointsType)
{
    for (const TTieBreakChain &chain : TieBreakChainSteps::Chains)
        if (chain.PointsType == pointsType)
            return &chain;
    return nullptr;
}

// The step a standing rule selects; End for the rules that are flags
// (IsStandingRuleFlag, model/vocabulary/standing_rules.h) and for IDs that
// select nothing.
constexpr TTieBreakStep StandingRuleStep(int ruleID)
{
    using enum TTieBreakStep;
    switch (ruleID) {
    case 1:
        return MatchPoints;
    case 2:
        return SetDifference;
    case 3:
        return GameDifference;
    case 4:
        return GamesFor;
    case 5:
        return RelativeMatchPoints;
    case 6:
        return RelativeSetDifference;
    case 7:
        return RelativeGameDifference;
    case 8:
        return SetRatio;
    case 9:
        return GameRatio;
    case 11:
        return RubberPointsDifference;
    case 12:
        return RelativeRubberPoints;
    case 13:
        return SetPercentage;
    case 14:
        return GamePercentage;
    case 15:
        return HeadToHead;
    case 16:
        return MatchesWon;
    case 17:
        return SetsFor;
    case 18:
        return RubbersWon;
    case 22:
        return RubberPercentage;
    case 23:
        return RelativeSetRatio;
    case 24:
        return RelativeGameRatio;
    case 25:
        return RelativeSetPercentage;
    case 26:
        return RelativeGamePercentage;
    default:
        return End;
    }
}
