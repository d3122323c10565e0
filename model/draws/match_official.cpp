#include "model/draws/match_official.h"

#include "model/draws/match.h"
#include "model/people/official.h"
#include "model/tournament/tournament.h"

void TMatchOfficial::SetMatch(TMatch *value)
{
    if (FMatch)
        FMatch->MatchOfficials.RemoveItem(this);
    FMatch = value;
    if (FMatch)
        FMatch->MatchOfficials.Add(this);
}

void TMatchOfficial::SetOfficial(TOfficial *value)
{
    if (FOfficial)
        FOfficial->MatchOfficials.RemoveItem(this);
    FOfficial = value;
    if (FOfficial)
        FOfficial->MatchOfficials.Add(this);
}

void TMatchOfficial::Save()
{
    if (CurrentTournament && CurrentTournament->OnSaveMatchOfficial)
        CurrentTournament->OnSaveMatchOfficial(this);
}

void TMatchOfficial::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->OnDeleteMatchOfficial)
        t->OnDeleteMatchOfficial(this);
    SetMatch(nullptr);
    SetOfficial(nullptr);
    OfficialFunction = nullptr;
    t->MatchOfficials->Remove(this);
}
