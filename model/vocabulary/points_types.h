#pragma once
// Points type codes (TTournamentSettings::PointsType, host setting 1101):
// the standing points a pool match gives its sides (TMatch::StandingPoints)
// and the chain of tie-break steps that ranks a pool (TDraw::CalculateRanking,
// whose table gives each fixed chain). A points type without a fixed chain
// ranks by the tournament's standing rules. Each name says what sets the
// type apart; "won 1" is won 1, lost or level 0.

// Won, lost, level: the tournament's PointsMatchWon, -Lost and -Draw.
constexpr int PointsTypeResultValues = 0;
// Per set, by the set's margin: PointsSetWon3 .. PointsSetLost3.
constexpr int PointsTypeSetMargins = 1;
// Won 2, lost 0, level 1; the winner and the standings by point totals.
constexpr int PointsTypePointTotals = 2;
// Won 1; head-to-head around the set and game shares.
constexpr int PointsTypeHeadToHeadShares = 3;
// The side's games over the seven sets.
constexpr int PointsTypeGameTotals = 4;
// As PointsTypeHeadToHeadShares, excluding only by voiding losses; walkover
// and retirement scores are completed whatever the sport.
constexpr int PointsTypeHeadToHeadSharesCompleted = 10;
// Won 1; head-to-head, then the rubber points difference.
constexpr int PointsTypeRubberDifference = 12;
// As PointsTypeHeadToHeadShares, no line excluded for its losses.
constexpr int PointsTypeHeadToHeadSharesAllCount = 13;
// By the match's set difference: SetsDifferenceWon3 .. SetsDifferenceLost3.
constexpr int PointsTypeSetDifferenceValues = 14;
// Won 1; fewer matches played ranks first.
constexpr int PointsTypeFewestPlayed = 15;
// The points and the chain of PointsTypeRubberDifference.
constexpr int PointsTypeRubberDifferenceTwin = 16;
// Won 2, lost 0, level 1; head-to-head around the set and game differences.
constexpr int PointsTypeHeadToHeadDifferencesTwoPoints = 17;
// As PointsTypeHeadToHeadShares, excluding only by voiding losses.
constexpr int PointsTypeHeadToHeadSharesVoidingOnly = 18;
// The side's score in set 1.
constexpr int PointsTypeFirstSetScore = 50;
// By the margin of set 1: MatchPointsDifferenceWon8 .. -Lost8.
constexpr int PointsTypeFirstSetMargin = 51;
// Won 1; the chain of PointsTypeHeadToHeadDifferencesTwoPoints.
constexpr int PointsTypeHeadToHeadDifferences = 100;
// Won 1; the differences, then the same among the lines still level.
constexpr int PointsTypeDifferencesThenRelative = 101;
// Won 1; rubber points, set and game differences, each with head-to-head.
// Walkover and retirement scores are completed whatever the sport.
constexpr int PointsTypeRubbersHeadToHeadDifferences = 102;
// Won 2, lost 0, level 1; rubber points, then head-to-head around the set
// and game shares.
constexpr int PointsTypeRubbersHeadToHeadShares = 103;
// By the side's score in set 1 on a scale (3 gives 1 ... 5 to 7 give 3);
// rubber points, then the differences.
constexpr int PointsTypeFirstSetScale = 104;
// Won 1; ranked by the standing rules.
constexpr int PointsTypeWonOneByRules = 200;
// Won 2, lost 1 (0 for a walkover or retirement loss); relative ratios in
// passes. Walkover and retirement scores are completed whatever the sport.
constexpr int PointsTypeRelativeRatioPasses = 300;
// As PointsTypeRelativeRatioPasses, game ratio first and no completion.
constexpr int PointsTypeRelativeGameRatioPasses = 301;
// Won 1; sets won, then the differences, each with head-to-head.
constexpr int PointsTypeSetsForHeadToHead = 400;
// The chain of PointsTypeRubbersHeadToHeadDifferences; withdrawn lines are
// excluded, no line for its losses.
constexpr int PointsTypeRubbersHeadToHeadDifferencesWithdrawn = 401;
// Won 4, lost 1, level 3; after penalties 3 and 1, 2 or 3 for level.
constexpr int PointsTypePenaltyShootOut = 501;
// Won 1; games won, then head-to-head.
constexpr int PointsTypeGamesForHeadToHead = 600;

// Walkover and retirement scores are completed for the standings under
// these types, in every sport.
constexpr bool CompletesScoresInEverySport(int pointsType)
{
    return pointsType == PointsTypeHeadToHeadSharesCompleted || pointsType == PointsTypeRubbersHeadToHeadDifferences ||
           pointsType == PointsTypeRelativeRatioPasses;
}
