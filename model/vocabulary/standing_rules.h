#pragma once
// Standing-rule IDs (TRule::RuleID) that are flags rather than tie-break
// steps: when active they change which results the pool standings count,
// and select no step of their own (StandingRuleStep gives End for them).

// "Do not use results of retired players": lines with a loss by
// walkover, disqualification, default or retirement are left out.
constexpr int StandingRuleIgnoreRetired = 10;
// "Team Retired": withdrawn lines are left out.
constexpr int StandingRuleTeamRetired = 19;
// "All matches won": once every line played all its matches, a line that
// won them all ranks before the others and one that won none after them.
constexpr int StandingRuleAllMatchesWon = 21;

constexpr bool IsStandingRuleFlag(int ruleID)
{
    return ruleID == StandingRuleIgnoreRetired || ruleID == StandingRuleTeamRetired ||
           ruleID == StandingRuleAllMatchesWon;
}
