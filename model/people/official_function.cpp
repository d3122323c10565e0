/*
 * Saves and deletes the functions an official can have. Deletion reports the record, then clears
 * the match assignments that point at it, and removes it from the collection last, which frees it.
 */
#include "model/people/official_function.h"

#include "model/draws/match_official.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TOfficialfunction::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveOfficialFunction);
}

void TOfficialfunction::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteOfficialFunction);
    for (TMatchOfficial *mo : *t->MatchOfficials)
        if (mo->OfficialFunction == this)
            mo->OfficialFunction = nullptr;
    t->OfficialFunctions->Remove(this);
}
