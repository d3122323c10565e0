/*
 * Checks the yes/no functions over domain codes and the numbers behind the named constants.
 * Predicate tests build a list of codes, mostly with Range, and hand it with the function and the
 * expected true codes to ExpectTrueExactlyFor, which compares the answers code by code. Where the
 * true codes are easier to state as a condition, a test loops over the domain itself. The
 * wire-value tests compare constants with literal numbers instead. The tests share no state and
 * can run in any order.
 */
#include "model/vocabulary/check_in_types.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/points_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sheet_item_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/stage_types.h"
#include "model/vocabulary/standing_rules.h"
#include "model/vocabulary/winners.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// Each predicate over a domain code, checked against every code of the
// domain: the codes listed answer true, every other code false.

namespace {
// Both ends are included, so Range(-1, 4) gives the six codes -1, 0, 1, 2, 3 and 4. If last is
// below first the list is empty, and a check over it would pass without testing anything.
std::vector<int> Range(int first, int last)
{
    std::vector<int> codes;
    for (int code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}

// Walks the domain rather than trueFor, so a code listed in trueFor but missing from the domain is
// never tried. When adding a code to a list, make sure the domain reaches it. The name is passed
// separately because a function pointer cannot print its own.
void ExpectTrueExactlyFor(bool (*predicate)(int), const std::vector<int> &domain, std::initializer_list<int> trueFor,
                          const char *name)
{
    for (int code : domain) {
        const bool expected = std::find(trueFor.begin(), trueFor.end(), code) != trueFor.end();
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run shows each
        // wrong code, printed like a call, for example IsWalkover(6).
        EXPECT_EQ(predicate(code), expected) << name << "(" << code << ")";
    }
}

// The predicates stay usable in constant expressions.
static_assert(IsRoundRobin(DrawTypeSwiss) && !IsRoundRobinWithoutSwiss(DrawTypeSwiss));
// These are evaluated while compiling: a wrong answer, or a predicate that is no longer constexpr,
// stops the build before a test can run.
static_assert(IsElimination(DrawTypeKnockOut) && !IsElimination(DrawTypeRoundRobin));
static_assert(IsSideWinner(WinnerSide2) && !IsSideWinner(WinnerLevel));
static_assert(StageTypeCanHaveDraws(StageTypeMain) && !StageTypeCanHaveDraws(StageTypeReserve));
} // namespace

TEST(DomainCodes, DrawTypePredicates)
{
    // Two codes beyond each end as well: unknown codes are no pools.
    const std::vector<int> domain = Range(-2, DrawTypeHighest + 2);
    // The lists here and on the next call differ only in 17, which is DrawTypeSwiss in the wire
    // values below.
    ExpectTrueExactlyFor(IsRoundRobin, domain, {2, 4, 8, 9, 12, 13, 17}, "IsRoundRobin");
    ExpectTrueExactlyFor(IsRoundRobinWithoutSwiss, domain, {2, 4, 8, 9, 12, 13}, "IsRoundRobinWithoutSwiss");
    // The codes for one, three and five meetings: 2 is the plain round robin, 8 is 3 times and 12
    // is 5 times. The even ones, 4, 9 and 13, must answer false, and so must Swiss.
    ExpectTrueExactlyFor(IsRoundRobinOddMeetings, domain, {2, 8, 12}, "IsRoundRobinOddMeetings");
    // Elimination is the exact complement of round robin, so code 0 (DrawTypeNone) and the unknown
    // codes at both ends, such as -1, count as elimination too.
    for (int code : domain)
        EXPECT_EQ(IsElimination(code), !IsRoundRobin(code)) << "IsElimination(" << code << ")";
}

TEST(DomainCodes, DrawTypeWireValues)
{
    // The numbers are written out by hand, so renumbering or reordering a constant fails here even
    // though code that uses only its name would still compile. A new draw type needs its own row,
    // because nothing checks that the table is complete.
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
    // Here name holds the constant's value and not its text, so a failure prints two numbers; the
    // wire number leads back to the row.
    for (const auto &[name, wire] : values)
        EXPECT_EQ(name, wire);
}

TEST(DomainCodes, ScoreStatusPredicates)
{
    // Runs from one below zero to two above the highest status, so codes outside the known set are
    // shown to answer false.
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
    // Picked by hand because the codes lie far apart: a dense run from -1 to 11, then the
    // neighbours of 99 and of the pair 9998 and 9999. With 9997 and 10000 included, a range test
    // that is off by one would show up.
    const std::vector<int> domain = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 98, 99, 100, 9997, 9998, 9999, 10000};
    ExpectTrueExactlyFor(IsExclusiveStageType, domain, {9998, 9999}, "IsExclusiveStageType");
    ExpectTrueExactlyFor(IsQualifyingStageType, domain, {2, 4}, "IsQualifyingStageType");
    for (int code : domain) {
        // Stated by its exceptions: only 3 and the two exclusive types refuse draws. Unknown codes
        // such as -1, 11 or 10000 therefore answer true, the opposite default from the other two
        // stage predicates.
        const bool canHaveDraws = code != 3 && code != 9998 && code != 9999;
        EXPECT_EQ(StageTypeCanHaveDraws(code), canHaveDraws) << "StageTypeCanHaveDraws(" << code << ")";
    }
}

TEST(DomainCodes, SetTypePredicates)
{
    // Dense up to 120, where the true codes lie, so the gaps 104 to 109 and 111 are checked as
    // false. The larger codes are single samples added below, since a full range up to 1102 is not
    // needed.
    std::vector<int> domain = Range(-1, 120);
    for (int code : {204, 206, 299, 300, 301, 302, 303, 304, 305, 307, 308, 309, 351, 999, 1000, 1101, 1102})
        domain.push_back(code);
    ExpectTrueExactlyFor(IsSuperTieBreakSetType, domain, {101, 102, 103, 110, 112, 113}, "IsSuperTieBreakSetType");
}

TEST(DomainCodes, OrganisationPredicates)
{
    // One domain serves the ten predicates below. Their lists may overlap, as one organisation can
    // have several traits: 57 and 59 are in both SkipsNextMatchQuestion and KeepsRankingAgeLimits.
    const std::vector<int> domain = Range(-1, 200);
    ExpectTrueExactlyFor(IsItfOrganisation, domain, {83, 102, 126}, "IsItfOrganisation");
    // Contains the three ITF codes 83, 102 and 126 besides four others. It shares no code with the
    // year-end list on the next call, so no organisation in the domain has both age rules.
    ExpectTrueExactlyFor(HasYearStartAges, domain, {83, 90, 91, 93, 102, 126, 141}, "HasYearStartAges");
    ExpectTrueExactlyFor(HasYearEndAges, domain, {1, 104}, "HasYearEndAges");
    ExpectTrueExactlyFor(SkipsNextMatchQuestion, domain, {28, 39, 41, 57, 59}, "SkipsNextMatchQuestion");
    ExpectTrueExactlyFor(KeepsRankingAgeLimits, domain, {57, 59, 88}, "KeepsRankingAgeLimits");
    ExpectTrueExactlyFor(RanksByEventGender, domain, {42, 128}, "RanksByEventGender");
    ExpectTrueExactlyFor(HasWinsStatistics, domain, {17, 26, 84, 104, 126, 131}, "HasWinsStatistics");
    ExpectTrueExactlyFor(HasLeagueTotals, domain, {17, 28}, "HasLeagueTotals");
    ExpectTrueExactlyFor(AddsQualifyingStages, domain, {17, 85}, "AddsQualifyingStages");
    ExpectTrueExactlyFor(TakesIdealPayments, domain, {1, 2, 3, 4, 104}, "TakesIdealPayments");
}

TEST(DomainCodes, OrganisationWireValues)
{
    const std::pair<int, int> values[] = {
        {OrganisationNone, 0},
        {OrganisationOpenNrt, 1},
        {OrganisationIdeal2, 2},
        {OrganisationGenderlessSingles, 3},
        {OrganisationIdeal4, 4},
        {OrganisationCounties, 17},
        {OrganisationNuPay, 26},
        {OrganisationLeagueStatistics, 28},
        {OrganisationMonthEndAges, 31},
        {OrganisationMiniDoubles, 34},
        {OrganisationQuietNextMatch39, 39},
        {OrganisationQuietNextMatch41, 41},
        {OrganisationEventGender42, 42},
        {OrganisationDtbRankings, 52},
        {OrganisationOwnAgeLists57, 57},
        {OrganisationOwnAgeLists59, 59},
        {OrganisationExtraStageAfterMain, 64},
        {OrganisationAsianNames, 69},
        {OrganisationSenior35, 71},
        {OrganisationItf83, 83},
        {OrganisationMtc, 84},
        {OrganisationQualifyingStages, 85},
        {OrganisationAge99Lists, 88},
        {OrganisationSinglesRatings, 89},
        {OrganisationYearStartAges90, 90},
        {OrganisationYearStartAges91, 91},
        {OrganisationYearStartAges93, 93},
        {OrganisationPayEx, 99},
        {OrganisationItf102, 102},
        {OrganisationGradedNrt, 104},
        {OrganisationOwnDrawFormats, 123},
        {OrganisationItf126, 126},
        {OrganisationEventGender128, 128},
        {OrganisationWinsStatistics131, 131},
        {OrganisationYearStartAges141, 141},
    };
    for (const auto &[name, wire] : values)
        EXPECT_EQ(name, wire);
}

TEST(DomainCodes, PointsTypePredicates)
{
    // The true codes are far apart, so the range runs on to 1000 to cover the gaps between them as
    // well as the codes above 300.
    ExpectTrueExactlyFor(CompletesScoresInEverySport, Range(-1, 1000), {10, 102, 300}, "CompletesScoresInEverySport");
}

TEST(DomainCodes, PointsTypeAndCheckInTypeWireValues)
{
    // Two separate sets of constants share this table. The numbers 0 and 1 therefore appear twice,
    // which does no harm because each row is compared by itself.
    const std::pair<int, int> values[] = {
        {PointsTypeResultValues, 0},
        {PointsTypeSetMargins, 1},
        {PointsTypePointTotals, 2},
        {PointsTypeHeadToHeadShares, 3},
        {PointsTypeGameTotals, 4},
        {PointsTypeHeadToHeadSharesCompleted, 10},
        {PointsTypeRubberDifference, 12},
        {PointsTypeHeadToHeadSharesAllCount, 13},
        {PointsTypeSetDifferenceValues, 14},
        {PointsTypeFewestPlayed, 15},
        {PointsTypeRubberDifferenceTwin, 16},
        {PointsTypeHeadToHeadDifferencesTwoPoints, 17},
        {PointsTypeHeadToHeadSharesVoidingOnly, 18},
        {PointsTypeFirstSetScore, 50},
        {PointsTypeFirstSetMargin, 51},
        {PointsTypeHeadToHeadDifferences, 100},
        {PointsTypeDifferencesThenRelative, 101},
        {PointsTypeRubbersHeadToHeadDifferences, 102},
        {PointsTypeRubbersHeadToHeadShares, 103},
        {PointsTypeFirstSetScale, 104},
        {PointsTypeWonOneByRules, 200},
        {PointsTypeRelativeRatioPasses, 300},
        {PointsTypeRelativeGameRatioPasses, 301},
        {PointsTypeSetsForHeadToHead, 400},
        {PointsTypeRubbersHeadToHeadDifferencesWithdrawn, 401},
        {PointsTypePenaltyShootOut, 501},
        {PointsTypeGamesForHeadToHead, 600},
        {CheckInTypeMatchStatus, 0},
        {CheckInTypePerPlayer, 1},
    };
    for (const auto &[name, wire] : values)
        EXPECT_EQ(name, wire);
}

TEST(DomainCodes, ConsolationTypePredicates)
{
    ExpectTrueExactlyFor(IsRepechageConsolation, Range(-1, 9), {6, 7}, "IsRepechageConsolation");
}

TEST(DomainCodes, StandingRuleFlags)
{
    ExpectTrueExactlyFor(IsStandingRuleFlag, Range(-1, 27), {10, 19, 21}, "IsStandingRuleFlag");
}

TEST(DomainCodes, SheetItemTypePredicates)
{
    const std::vector<int> domain = Range(-1, 260);
    ExpectTrueExactlyFor(IsSheetPlayerItem, domain, {1, 2}, "IsSheetPlayerItem");
    ExpectTrueExactlyFor(IsSheetPictureItem, domain, {201, 202}, "IsSheetPictureItem");
    for (int code : domain) {
        // Extra columns run from 101 to 242 with the two picture codes cut out. The lower bound
        // leaves out 100, although that is SheetColumnMemberID, while later base codes such as 110
        // lie inside and answer true.
        const bool extra = code >= 101 && code <= 242 && code != 201 && code != 202;
        EXPECT_EQ(IsSheetExtraColumnItem(code), extra) << "IsSheetExtraColumnItem(" << code << ")";
    }
    // An extra column's items belong to its base code.
    EXPECT_EQ(SheetColumnOfItem(SheetColumnMemberID + 1), SheetColumnMemberID);
    // 240 + 2 is 242, the last code that counts as an extra column, and it still maps back to 240.
    EXPECT_EQ(SheetColumnOfItem(SheetColumnWTN + 2), SheetColumnWTN);
    // Picture codes also map to a base column, even though IsSheetExtraColumnItem answers false
    // for them.
    EXPECT_EQ(SheetColumnOfItem(SheetItemPicture2), SheetColumnPicture);
    const std::pair<int, int> values[] = {
        {SheetItemFixedText, 0},     {SheetItemPlayer1, 1},          {SheetItemPlayer2, 2},
        {SheetItemScore, 3},         {SheetItemGridLabel, 4},        {SheetItemEntryWithSeed, 5},
        {SheetItemStanding, 6},      {SheetItemSource, 7},           {SheetItemOfficial, 8},
        {SheetItemWinnerToScore, 9}, {SheetItemPlayer1OrSource, 10}, {SheetItemStandingsTitle, 11},
        {SheetColumnMemberID, 100},  {SheetColumnLevel, 110},        {SheetColumnDateOfBirth, 120},
        {SheetColumnStatus, 130},    {SheetColumnRanking, 140},      {SheetColumnDistrict, 150},
        {SheetColumnClub, 160},      {SheetColumnState, 170},        {SheetColumnCountry, 180},
        {SheetColumnFlag, 190},      {SheetItemPicture1, 201},       {SheetItemPicture2, 202},
        {SheetColumnRating, 210},    {SheetColumnCity, 220},         {SheetColumnOtherEvents, 230},
        {SheetColumnWTN, 240},
    };
    for (const auto &[name, value] : values)
        EXPECT_EQ(name, value);
}
