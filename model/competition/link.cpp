#include "model/competition/link.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <algorithm>

void TLink::SetSourceDraw(TDraw *value)
{
    if (FSourceDraw)
        FSourceDraw->Links.RemoveItem(this);
    FSourceDraw = value;
    if (FSourceDraw)
        FSourceDraw->Links.Add(this);
}

void TLink::Delete()
{
    SetSourceDraw(nullptr);
    while (Matches.Count() > 0) {
        TMatch *line = Matches.First();
        line->SetLink(nullptr);
        if (Matches.First() == line)
            Matches.Delete(0);
        line->Save();
    }
    TTournament *t = Tournament();
    if (!t)
        return;
    if (TDravoTransaction *batch = OpenBatch(t))
        TDravoTransaction::AddToDeleteList(batch->LinkListDelete, batch->LinkListSave, this);
    else
        DeleteRecord(this, &TTournamentEvents::OnDeleteLink);
    t->Links->Remove(this); // frees this link
}
