#include "model/draws/match_warning.h"

#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

void TMatchWarning::Save()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->Transaction->InTransaction())
        TDravoTransaction::AddToSaveList(t->Transaction->MatchWarningListSave, this, false);
    else if (t->OnSaveMatchWarning)
        t->OnSaveMatchWarning(this);
}

void TMatchWarning::Delete()
{
    if (Match)
        Match->MatchWarnings.RemoveAll(this);
    Match = nullptr;
    if (Player)
        Player->MatchWarnings.RemoveAll(this);
    Player = nullptr;
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    TDravoTransaction &batch = *t->Transaction;
    if (batch.InTransaction())
        TDravoTransaction::AddToDeleteList(batch.MatchWarningListDelete, batch.MatchWarningListSave, this);
    else if (t->OnDeleteMatchWarning)
        t->OnDeleteMatchWarning(this);
    batch.MatchWarningListSave.RemoveAll(this);
    t->MatchWarnings->Remove(this);
}
