#pragma once
// Set type codes of a scoring format (TScoringFormat::SetType and
// LastSetType): what a valid final score of a set is and which score wins
// it. Most belong to one sport; 0 is each sport's usual set.

constexpr int SetTypeDefault = 0;
// Tennis-scored sports
constexpr int SetTypeSixGames = 100;                   // 6-4, 7-5, 7-6
constexpr int SetTypeMatchTieBreak10 = 101;            // to 10, two clear
constexpr int SetTypeMatchTieBreakOnePoint = 102;      // entered as 1-0
constexpr int SetTypeMatchTieBreak7 = 103;             // to 7, two clear
constexpr int SetTypeShortSet = 104;                   // 4-2, 5-3, 5-4
constexpr int SetTypeAdvantageSet = 105;               // to 6, two clear
constexpr int SetTypeTenPoints = 106;                  // to 10, two clear, shown as a set
constexpr int SetTypeSevenPoints = 107;                // to 7, two clear, shown as a set
constexpr int SetTypeProSet = 108;                     // 8-6, 9-7, 9-8
constexpr int SetTypeFastFour = 109;                   // 4 games, 4-3 at most
constexpr int SetTypeMatchTieBreak10SuddenDeath = 110; // 10-9 at most
constexpr int SetTypeFastFour111 = 111;                // as 109
constexpr int SetTypeMatchTieBreak7SuddenDeath = 112;  // 7-6 at most
constexpr int SetTypeMatchTieBreak15 = 113;            // to 15, two clear
constexpr int SetTypeFastFour114 = 114;                // as 109, completed like a tie-break set
// Squash
constexpr int SetTypeElevenTwoClear = 203;    // to 11, two clear
constexpr int SetTypeNinePoints = 204;        // 9-7, 10-8, 10-9
constexpr int SetTypeElevenSuddenDeath = 206; // 11-10 at most
constexpr int SetTypePointTotals = 299;       // the match goes by the point totals
// Badminton
constexpr int SetTypeTwentyOne = 300;          // to 21, two clear, 30 at most
constexpr int SetTypeElevenPoints = 301;       // 11-10 at most
constexpr int SetTypeNineAndFive = 302;        // to 9, the fifth set to 5
constexpr int SetTypeFifteenSuddenDeath = 303; // 15-14 at most
constexpr int SetTypeElevenUpTo15 = 304;       // to 11, two clear, 15 at most
constexpr int SetTypeElevenOr13 = 305;         // 11, or 13 from 10-all
constexpr int SetTypeFifteenUpTo21 = 306;      // to 15, two clear, 21 at most
constexpr int SetTypeMultipleOf11 = 307;
constexpr int SetTypeMultipleOf15 = 308;  // scores count only in the last rubber
constexpr int SetTypeElevenUpTo13 = 309;  // to 11, two clear, 13 at most
constexpr int SetTypeSixteenPoints = 351; // to 16, two clear
// Volleyball
constexpr int SetTypeFifteenPoints = 1101;    // to 15, two clear
constexpr int SetTypeTwentyFivePoints = 1102; // to 25, two clear
// Any sport
constexpr int SetTypeFormatScore = 999; // won at the format's own Score
constexpr int SetTypeNoScore = 1000;    // no winning score

// Deciding tie-breaks played in place of a set; the score text shows them
// in brackets and the games count them as one game for the winner.
constexpr bool IsSuperTieBreakSetType(int setType)
{
    switch (setType) {
    case SetTypeMatchTieBreak10:
    case SetTypeMatchTieBreakOnePoint:
    case SetTypeMatchTieBreak7:
    case SetTypeMatchTieBreak10SuddenDeath:
    case SetTypeMatchTieBreak7SuddenDeath:
    case SetTypeMatchTieBreak15:
        return true;
    default:
        return false;
    }
}
