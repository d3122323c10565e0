#include "model/schedule/order_of_play.h"

#include "model/schedule/order_of_play_item.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

void TOrderOfPlay::Save()
{
    if (CurrentTournament && CurrentTournament->OnSaveOrderOfPlay)
        CurrentTournament->OnSaveOrderOfPlay(this);
}

void TOrderOfPlay::RemoveCourt(TCourt *court)
{
    if (Courts.Remove(court) < 0)
        return;
    Save();
}

void TOrderOfPlayItem::Save()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->Transaction->InTransaction())
        TDravoTransaction::AddToSaveList(t->Transaction->OOPItemListSave, this, false);
    else if (t->OnSaveOrderOfPlayItem)
        t->OnSaveOrderOfPlayItem(this);
}
