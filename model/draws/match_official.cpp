/*
 * Keeps an assignment in step with the match and the official it points to: each setter leaves the
 * old owner's list before joining the new one, and deletion reports first, then unlinks through
 * those setters, then has the tournament's collection drop the record.
 */
#include "model/draws/match_official.h"

#include "model/draws/match.h"
#include "model/people/official.h"
#include "model/tournament/record_protocol.h"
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
    SaveRecord(this, &TTournamentEvents::OnSaveMatchOfficial);
}

void TMatchOfficial::Delete()
{
    TTournament *t = Tournament();
    // Without a tournament nothing happens, not even the unlinking.
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteMatchOfficial);
    SetMatch(nullptr);
    SetOfficial(nullptr);
    OfficialFunction = nullptr;
    t->MatchOfficials->Remove(this);
}
