#include "model/schedule/tournament_schedule.h"

#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

void TTournamentSchedule::Delete()
{
    if (Match && Match->TournamentSchedule == this)
        Match->TournamentSchedule = nullptr;
    Match = nullptr;
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    t->Transaction->TournamentScheduleListSave.RemoveAll(this);
    if (t->OnDeleteTournamentSchedule)
        t->OnDeleteTournamentSchedule(this);
    t->TournamentSchedules->Remove(this);
}
