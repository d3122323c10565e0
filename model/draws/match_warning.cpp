#include "model/draws/match_warning.h"

#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

void TMatchWarning::Save()
{
    SaveRecord(this, &TDravoTransaction::MatchWarningListSave, &TTournamentEvents::OnSaveMatchWarning);
}

void TMatchWarning::Delete()
{
    if (Match)
        Match->MatchWarnings.RemoveAll(this);
    Match = nullptr;
    if (Player)
        Player->MatchWarnings.RemoveAll(this);
    Player = nullptr;
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::MatchWarningListDelete, &TDravoTransaction::MatchWarningListSave,
                 &TTournamentEvents::OnDeleteMatchWarning);
    t->MatchWarnings->Remove(this);
}
