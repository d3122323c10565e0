#include "model/draws/home_away_counter.h"

#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

void TDayHomeAwayCounters::Init(const TTournament *tournament, const QList<TDateTime> &timeList)
{
    Clear();
    if (!tournament)
        return;
    for (TTournamentDay *day : *tournament->TournamentDays) {
        TDayHomeAwayCounter *counter = Add();
        counter->TournamentDay = day;
        for (TDateTime time : timeList)
            counter->TimeHomeAwayCounters.Add()->Time = time;
    }
}
