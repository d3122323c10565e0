/*
 * Ties a replacement to its draw's Replacements list and reports its saving and deletion to the
 * tournament.
 */
#include "model/competition/replacement.h"

#include "model/draws/draw.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TReplacement::SetDraw(TDraw *value)
{
    if (FDraw)
        FDraw->Replacements.RemoveItem(this);
    FDraw = value;
    if (FDraw)
        FDraw->Replacements.Add(this);
}

void TReplacement::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveReplacement);
}

void TReplacement::Delete()
{
    // The draw's list must let go before Remove frees the object, or it would keep a dangling
    // pointer.
    SetDraw(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteReplacement);
    t->Replacements->Remove(this); // frees this replacement
}
