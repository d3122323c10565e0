/*
 * Builds the zeroed day and time grid that a club's home and away matches are counted into.
 */
#include "model/draws/home_away_counter.h"

#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <cmath>

void TDayHomeAwayCounters::Init(const TTournament *tournament, const QList<TDateTime> &timeList)
{
    Clear();
    if (!tournament)
        return;
    for (TTournamentDay *day : *tournament->TournamentDays) {
        TDayHomeAwayCounter *counter = Add();
        counter->TournamentDay = day;
        // floor drops the time of day, so 45000.75 falls on the day dated 45000.
        const double date = std::floor(day->Date);
        for (TDateTime time : timeList)
            if (std::floor(time) == date)
                counter->TimeHomeAwayCounters.Add()->Time = time;
    }
}
