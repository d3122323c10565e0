#include "model/competition/link.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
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
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->Transaction && t->Transaction->InTransaction()) {
        std::vector<int> &ids = t->Transaction->LinkListDelete;
        if (std::find(ids.begin(), ids.end(), ID) == ids.end())
            ids.push_back(ID);
        t->Transaction->LinkListSave.Remove(this);
    } else if (t->OnDeleteLink) {
        t->OnDeleteLink(this);
    }
    t->Links->Remove(this);  // frees this link
}
