#include "model/replacement.h"

#include "model/draw.h"
#include "model/tournament.h"

void TReplacement::SetDraw(TDraw *value)
{
    if (FDraw)
        FDraw->Replacements.RemoveItem(this);
    FDraw = value;
    if (FDraw)
        FDraw->Replacements.Add(this);
}

void TReplacement::Delete()
{
    SetDraw(nullptr);
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->OnDeleteReplacement)
        t->OnDeleteReplacement(this);
    t->Replacements->Remove(this);  // frees this replacement
}
