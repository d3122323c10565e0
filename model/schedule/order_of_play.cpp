#include "model/order_of_play.h"

#include "model/order_of_play_item.h"
#include "model/tournament.h"
#include "model/transaction.h"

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
