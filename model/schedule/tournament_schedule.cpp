#include "model/schedule/tournament_schedule.h"

#include "model/draws/match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

void TTournamentSchedule::Delete()
{
    if (Match && Match->TournamentSchedule == this)
        Match->TournamentSchedule = nullptr;
    Match = nullptr;
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::TournamentScheduleListSave, &TTournamentEvents::OnDeleteTournamentSchedule);
    t->TournamentSchedules->Remove(this);
}
