#include "model/schedule/order_of_play.h"

#include "model/schedule/order_of_play_item.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

void TOrderOfPlay::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveOrderOfPlay);
}

void TOrderOfPlay::RemoveCourt(TCourt *court)
{
    if (Courts.Remove(court) < 0)
        return;
    Save();
}

void TOrderOfPlayItem::Save()
{
    SaveRecord(this, &TDravoTransaction::OOPItemListSave, &TTournamentEvents::OnSaveOrderOfPlayItem);
}
