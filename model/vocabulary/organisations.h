#pragma once
// Organisation codes (TTournamentSettings::Organization, host setting
// 1009): the body a tournament belongs to. 0 is none. Each code is named
// after what sets it apart in this program; codes the program knows only
// as members of a set carry the set's name and their number.

constexpr int OrganisationNone = 0;
// Ages counted from the year's end; a ranking-tournament event is an open
// one (no level, no ages, no parent or children events).
constexpr int OrganisationOpenNrt = 1;
constexpr int OrganisationIdeal2 = 2;
// Singles ranking lists are kept for both genders together.
constexpr int OrganisationGenderlessSingles = 3;
constexpr int OrganisationIdeal4 = 4;
// Counties instead of states, rating grades ("G1*" ...), its own entry
// offence codes, levels before ratings, consolation and extra stages.
constexpr int OrganisationCounties = 17;
constexpr int OrganisationNuPay = 26;
constexpr int OrganisationLeagueStatistics = 28;
// Ages counted to the end of the month; qualifier names of links,
// consolation rosters.
constexpr int OrganisationMonthEndAges = 31;
// Mixed junior doubles of 8 and 10 years ranked by their own lists.
constexpr int OrganisationMiniDoubles = 34;
constexpr int OrganisationQuietNextMatch39 = 39;
constexpr int OrganisationQuietNextMatch41 = 41;
constexpr int OrganisationEventGender42 = 42;
// Rankings by its own junior and senior lists (DTBRGJUAK, DTBRGSEN).
constexpr int OrganisationDtbRankings = 52;
constexpr int OrganisationOwnAgeLists57 = 57;
constexpr int OrganisationOwnAgeLists59 = 59;
// A qualifying stage before the main draw and an extra stage after it.
constexpr int OrganisationExtraStageAfterMain = 64;
// Players with Asian names, points with 4 decimals, a pre-qualification
// roster.
constexpr int OrganisationAsianNames = 69;
// Seniors from 35 on ranked by the 35 list.
constexpr int OrganisationSenior35 = 71;
constexpr int OrganisationItf83 = 83;
constexpr int OrganisationMtc = 84;
// A qualifying stage and, in tennis, a lucky losers stage.
constexpr int OrganisationQualifyingStages = 85;
// Ranking lists of age 99 for seniors from 40 and for juniors.
constexpr int OrganisationAge99Lists = 88;
// Ranked by singles lists without gender; ratings with 2 decimals.
constexpr int OrganisationSinglesRatings = 89;
constexpr int OrganisationYearStartAges90 = 90;
constexpr int OrganisationYearStartAges91 = 91;
constexpr int OrganisationYearStartAges93 = 93;
constexpr int OrganisationPayEx = 99;
constexpr int OrganisationItf102 = 102;
// Ages counted from the year's end, ratings and levels by grading, level
// checks by level ID; a ranking-tournament event is one of grading 3.
constexpr int OrganisationGradedNrt = 104;
// Draw formats of its own.
constexpr int OrganisationOwnDrawFormats = 123;
constexpr int OrganisationItf126 = 126;
constexpr int OrganisationEventGender128 = 128;
constexpr int OrganisationWinsStatistics131 = 131;
constexpr int OrganisationYearStartAges141 = 141;

// Players' standing comes from the statement of fines, fees and wild
// cards; an accept type of 3 reads "Alt"; the country table has its row.
constexpr bool IsItfOrganisation(int organisation)
{
    return organisation == OrganisationItf83 || organisation == OrganisationItf102 ||
           organisation == OrganisationItf126;
}

// Birth-date limits from 1 January and 31 December of the last day's year
// (as judo has them).
constexpr bool HasYearStartAges(int organisation)
{
    return IsItfOrganisation(organisation) || organisation == OrganisationYearStartAges90 ||
           organisation == OrganisationYearStartAges91 || organisation == OrganisationYearStartAges93 ||
           organisation == OrganisationYearStartAges141;
}

// Birth-date limits from the end of the last day's year, shifted a year
// for late tournaments of grading 11.
constexpr bool HasYearEndAges(int organisation)
{
    return organisation == OrganisationOpenNrt || organisation == OrganisationGradedNrt;
}

// A match dialog that changed the winner does not ask to warn the players
// of the next match.
constexpr bool SkipsNextMatchQuestion(int organisation)
{
    return organisation == OrganisationLeagueStatistics || organisation == OrganisationQuietNextMatch39 ||
           organisation == OrganisationQuietNextMatch41 || organisation == OrganisationOwnAgeLists57 ||
           organisation == OrganisationOwnAgeLists59;
}

// Ranking lists keep their age limits whatever the tournament's junior and
// senior ranking switches say.
constexpr bool KeepsRankingAgeLimits(int organisation)
{
    return organisation == OrganisationOwnAgeLists57 || organisation == OrganisationOwnAgeLists59 ||
           organisation == OrganisationAge99Lists;
}

// Events of gender 6 are ranked by the event's gender, not the player's.
constexpr bool RanksByEventGender(int organisation)
{
    return organisation == OrganisationEventGender42 || organisation == OrganisationEventGender128;
}

// Tennis tournaments list statistic 4 as "Wins", with statistics 21 and 22.
constexpr bool HasWinsStatistics(int organisation)
{
    return organisation == OrganisationCounties || organisation == OrganisationNuPay ||
           organisation == OrganisationMtc || organisation == OrganisationGradedNrt ||
           organisation == OrganisationItf126 || organisation == OrganisationWinsStatistics131;
}

// Tennis league tournaments list statistics 21 and 22 as well.
constexpr bool HasLeagueTotals(int organisation)
{
    return organisation == OrganisationCounties || organisation == OrganisationLeagueStatistics;
}

// An event's standard stages include a qualifying stage (and, in tennis,
// a lucky losers stage).
constexpr bool AddsQualifyingStages(int organisation)
{
    return organisation == OrganisationCounties || organisation == OrganisationQualifyingStages;
}

// Payments by iDeal are offered.
constexpr bool TakesIdealPayments(int organisation)
{
    return organisation == OrganisationOpenNrt || organisation == OrganisationIdeal2 ||
           organisation == OrganisationGenderlessSingles || organisation == OrganisationIdeal4 ||
           organisation == OrganisationGradedNrt;
}
