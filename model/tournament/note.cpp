/*
 * Announces a note's saves and its deletion through its tournament's events.
 */
#include "model/tournament/note.h"

#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TNote::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveNote);
}

void TNote::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Handlers still find the note in its collection.
    DeleteRecord(this, &TTournamentEvents::OnDeleteNote);
    t->Notes->Remove(this);
}
