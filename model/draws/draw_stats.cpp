/*
 * Turns the counters of a draw or stage into a rounded percentage and into one status; the
 * counters must be filled in beforehand.
 */
#include "model/draws/draw_stats.h"

void TDrawStats::CalculateProgress()
{
    if (NumMatches <= 0) {
        Progress = 0;
        return;
    }
    // Exact integer rounding of 100 * r / m, halves to even.
    const long long num = 100LL * NumResults;
    const long long den = NumMatches;
    long long q = num / den;
    // With 1 of 8, 12.5 is a tie and stays at the even 12; 3 of 8 goes from 37 to 38.
    const long long rem2 = 2 * (num % den);
    if (rem2 > den || (rem2 == den && (q % 2) != 0))
        ++q;
    Progress = static_cast<int>(q);
}

TEventStatus DrawStatsToEventStatus(const TDrawStats &s)
{
    if (s.NumMatches > 0) {
        if (s.NumEntriesInDraw == 0)
            return esNoPlayersInDraw;
        // Tested before the schedule, since finished matches also leave nothing unscheduled.
        if (s.NumResults == s.NumMatches)
            return esFinished;
        if (s.NumScheduled == 0 && s.NumResults == 0)
            return esNoSchedule;
        if (s.NumNotScheduled == 0)
            return esScheduled;
        if (s.NumNotScheduled > 0 && (s.NumScheduled > 0 || s.NumResults > 0))
            return esPartialSchedule;
        return esNoRoster;
    }
    if (s.NumEntries > 0)
        return s.NumDraws < 1 ? esNoDraws : esNoPlayersInDraw;
    return esNoRoster;
}
