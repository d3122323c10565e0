#pragma once
// Score status codes of a match or a rubber (TMatch::ScoreStatus): how a
// result came about when it was not simply played out.

constexpr int ScoreStatusNone = 0; // normal result
constexpr int ScoreStatusWalkover = 1;
constexpr int ScoreStatusRetired = 2;
constexpr int ScoreStatusDisqualified = 3;
constexpr int ScoreStatusNoMatch = 4;
constexpr int ScoreStatusPenalties = 5;
constexpr int ScoreStatusWalkoverOnAcceptance = 6;
constexpr int ScoreStatusAbandoned = 7;
constexpr int ScoreStatusDefault = 8;
constexpr int ScoreStatusNotPlayed = 9;
constexpr int ScoreStatusDefaultMisconduct = 10;
constexpr int ScoreStatusDefaultOther = 11;
constexpr int ScoreStatusWithdrawal = 12;
constexpr int ScoreStatusNoShow = 13;
constexpr int ScoreStatusExtraTime = 14;
constexpr int ScoreStatusMedicalWalkover = 15;
constexpr int ScoreStatusResultYes = 16;
constexpr int ScoreStatusResultNo = 17;
constexpr int ScoreStatusDisqualifiedYes = 18;
constexpr int ScoreStatusDisqualifiedNo = 19;
constexpr int ScoreStatusPromoted = 21;
constexpr int ScoreStatusHighest = 21;

// The statuses that finish a match that has no winner.
constexpr bool IsFinishedWithoutWinner(int scoreStatus)
{
    return scoreStatus == ScoreStatusNoMatch || scoreStatus == ScoreStatusAbandoned ||
           scoreStatus == ScoreStatusNotPlayed;
}

// The walkovers: a side won without the match being played.
constexpr bool IsWalkover(int scoreStatus)
{
    return scoreStatus == ScoreStatusWalkover || scoreStatus == ScoreStatusWalkoverOnAcceptance ||
           scoreStatus == ScoreStatusMedicalWalkover;
}
