#include "model/tournament_schedule.h"

#include "model/match.h"
#include "model/tournament.h"
#include "model/transaction.h"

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
