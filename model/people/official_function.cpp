#include "model/people/official_function.h"

#include "model/draws/match_official.h"
#include "model/tournament/tournament.h"

void TOfficialfunction::Save()
{
    if (CurrentTournament && CurrentTournament->OnSaveOfficialFunction)
        CurrentTournament->OnSaveOfficialFunction(this);
}

void TOfficialfunction::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->OnDeleteOfficialFunction)
        t->OnDeleteOfficialFunction(this);
    for (TMatchOfficial *mo : *t->MatchOfficials)
        if (mo->OfficialFunction == this)
            mo->OfficialFunction = nullptr;
    t->OfficialFunctions->Remove(this);
}
