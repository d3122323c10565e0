#include "model/tournament/note.h"

#include "model/tournament/tournament.h"

void TNote::Save()
{
    if (CurrentTournament && CurrentTournament->OnSaveNote)
        CurrentTournament->OnSaveNote(this);
}

void TNote::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->OnDeleteNote)
        t->OnDeleteNote(this);
    t->Notes->Remove(this);
}
