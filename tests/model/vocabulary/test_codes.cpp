#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/stage_types.h"
#include "model/vocabulary/winners.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// Each predicate over a domain code, checked against every code of the
// domain: the codes listed answer true, every other code false.

namespace {
std::vector<int> Range(int first, int last)
{
    std::vector<int> codes;
    for (int code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}

void ExpectTrueExactlyFor(bool (*predicate)(int), const std::vector<int> &domain, std::initializer_list<int> trueFor,
                          const char *name)
{
    for (int code : domain) {
        const bool expected = std::find(trueFor.begin(), trueFor.end(), code) != trueFor.end();
        EXPECT_EQ(predicate(code), expected) << name << "(" << code << ")";
    }
}

// The predicates stay usable in constant expressions.
static_assert(IsRoundRobin(DrawTypeSwiss) && !IsRoundRobinWithoutSwiss(DrawTypeSwiss));
static_assert(IsElimination(DrawTypeKnockOut) && !IsElimination(DrawTypeRoundRobin));
static_assert(IsSideWinner(WinnerSide2) && !IsSideWinner(WinnerLevel));
static_assert(StageTypeCanHaveDraws(StageTypeMain) && !StageTypeCanHaveDraws(StageTypeReserve));
} // namespace

TEST(DomainCodes, DrawTypePredicates)
{
    // Two codes beyond each end as well: unknown codes are no pools.
    const std::vector<int> domain = Range(-2, DrawTypeHighest + 2);
    ExpectTrueExactlyFor(IsRoundRobin, domain, {2, 4, 8, 9, 12, 13, 17}, "IsRoundRobin");
    ExpectTrueExactlyFor(IsRoundRobinWithoutSwiss, domain, {2, 4, 8, 9, 12, 13}, "IsRoundRobinWithoutSwiss");
    ExpectTrueExactlyFor(IsRoundRobinOddMeetings, domain, {2, 8, 12}, "IsRoundRobinOddMeetings");
    for (int code : domain)
        EXPECT_EQ(IsElimination(code), !IsRoundRobin(code)) << "IsElimination(" << code << ")";
}

TEST(DomainCodes, DrawTypeWireValues)
{
    const std::pair<int, int> values[] = {
        {DrawTypeNone, 0},
        {DrawTypeKnockOut, 1},
        {DrawTypeRoundRobin, 2},
        {DrawTypeKnockOutAllPlaces, 3},
        {DrawTypeRoundRobin2Times, 4},
        {DrawTypeCompass, 5},
        {DrawTypeQualifying, 6},
        {DrawTypeMatchPlay, 7},
        {DrawTypeRoundRobin3Times, 8},
        {DrawTypeRoundRobin4Times, 9},
        {DrawTypeContinuous, 10},
        {DrawTypeDoubleElimination, 11},
        {DrawTypeRoundRobin5Times, 12},
        {DrawTypeRoundRobin6Times, 13},
        {DrawTypeKnockOutInlineConsolation, 14},
        {DrawTypeRoundsFromLastRow, 15},
        {DrawTypeRoundsAsSet, 16},
        {DrawTypeSwiss, 17},
        {DrawTypeDoubleEliminationConsFinal, 18},
    };
    for (const auto &[name, wire] : values)
        EXPECT_EQ(name, wire);
}

TEST(DomainCodes, ScoreStatusPredicates)
{
    const std::vector<int> domain = Range(-1, ScoreStatusHighest + 2);
    ExpectTrueExactlyFor(IsFinishedWithoutWinner, domain, {4, 7, 9}, "IsFinishedWithoutWinner");
    ExpectTrueExactlyFor(IsWalkover, domain, {1, 6, 15}, "IsWalkover");
}

TEST(DomainCodes, WinnerPredicates)
{
    ExpectTrueExactlyFor(IsSideWinner, Range(-1, 4), {1, 2}, "IsSideWinner");
}

TEST(DomainCodes, SportPredicates)
{
    ExpectTrueExactlyFor(IsTennisScored, Range(-1, SportHighest + 2), {0, 15}, "IsTennisScored");
}

TEST(DomainCodes, StageTypePredicates)
{
    const std::vector<int> domain = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 98, 99, 100, 9997, 9998, 9999, 10000};
    ExpectTrueExactlyFor(IsExclusiveStageType, domain, {9998, 9999}, "IsExclusiveStageType");
    for (int code : domain) {
        const bool canHaveDraws = code != 3 && code != 9998 && code != 9999;
        EXPECT_EQ(StageTypeCanHaveDraws(code), canHaveDraws) << "StageTypeCanHaveDraws(" << code << ")";
    }
}

TEST(DomainCodes, SetTypePredicates)
{
    std::vector<int> domain = Range(-1, 120);
    for (int code : {204, 206, 299, 300, 301, 302, 303, 304, 305, 307, 308, 309, 351, 999, 1000, 1101, 1102})
        domain.push_back(code);
    ExpectTrueExactlyFor(IsSuperTieBreakSetType, domain, {101, 102, 103, 110, 112, 113}, "IsSuperTieBreakSetType");
}
