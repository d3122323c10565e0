#pragma once
// What a finished set looks like in each sport, when enough sets are won,
// how a walkover or retirement becomes a complete score for statistics and
// who won a score (the event status of draw statistics,
// DrawStatsToEventStatus, is in model/draw_stats.h). The sport and points type are the current tournament's.
// A null format stands for the tournament's number of sets, set type 0 and
// its usual winning score.

#include "model/draws/draw_stats.h"
#include "model/draws/score.h"

class TMatch;
class TScoringFormat;
class TTournament;

// The tournament whose rules a score follows: that of its scoring format,
// else that of the match, else the open tournament.
const TTournament *ScoreRulesTournament(const TScoringFormat *format, const TMatch *match);

// Whether a-b is a finished set of set number setNum (1..7). A level score
// is never a finished set.
bool IsValidSetScore(const TScoringFormat *format, int setNum, int a, int b);
// Whether either side has won enough valid sets.
bool IsMatchDecided(const TScoringFormat *format, const TScore &score);
// The statistics score of a match decided by walkover (status 1, 15),
// retirement or default (2, 8, 10, 11): the score with the sets completed
// as if the match had been finished. Other statuses copy the score.
void CompleteSetScores(const TScoringFormat *format, int scoreStatus, int winner, TScore &calcScore,
                       const TScore &score);
// The score the score box fills in on the opposing side of a set when the
// operator types ATyped on one side: the sport's completion rule and the
// set type (of that set) choose it, ASetScore is the set's winning score
// and AOther the opposing side's current value. False when the opposing
// side keeps its value.
bool AutoCompleteScore(int ASport, int ASetType, int ASetNr, int ASetScore, int ATyped, int AOther, int &AValue);
// Winner code of a score: 0 none, 1 side 1, 2 side 2, 3 level.
int WinnerFromScore(const TScore &score, const TScoringFormat *format);
int WinnerFromSets(const TScore &score, const TScoringFormat *format);
// Sums each side over the sets where either side scored.
int WinnerFromPoints(const TScore &score, int &total1, int &total2);
// A set holds a score when either side's score of it is not 0.
bool SetHoldsScore(const TScore &score, int setNr);
// A set without a score stands before a set with one. The host is sent
// only the sets that hold a score and numbers them by their order, so it
// would read the later set as the earlier one: such a score is refused.
bool HasEmptySetBeforeScoredSet(const TScore &score);
