/*
 * Saves, deletes and looks up districts. A deletion is reported first, then the clubs are
 * detached, and removal from the tournament's collection comes last because it frees the object.
 * The lookups scan the collection in order.
 */
#include "model/people/district.h"

#include "common/text_compare.h"
#include "model/people/club.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

QString TDistrict::DisplayName() const
{
    return Abbreviation.isEmpty() ? Name : Abbreviation;
}

void TDistrict::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveDistrict);
}

void TDistrict::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteDistrict);
    // The clubs keep no pointer to the freed district.
    for (TClub *c : TClubList(Clubs))
        c->SetDistrict(nullptr);
    // No member may be touched after this.
    t->Districts->Remove(this);
}

TDistrict *TDistricts::FindName(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return nullptr;
    for (TDistrict *d : *this)
        if (SameText(d->Name, name))
            return d;
    return nullptr;
}

TDistrict *TDistricts::FindDistrictCode(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return nullptr;
    for (TDistrict *d : *this)
        if (SameText(d->Code, code))
            return d;
    return nullptr;
}
