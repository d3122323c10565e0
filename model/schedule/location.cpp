// Venues and court types.

#include "model/schedule/location.h"

#include "common/text_compare.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/schedule/availability.h"
#include "model/schedule/court.h"
#include "model/schedule/court_type.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/tournament_schedule.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

// ---------------------------------------------------------------------------
// TLocation

void TLocation::Save()
{
    // A location outside a tournament has nobody to notify, so nothing happens.
    TTournament *t = Tournament();
    if (!t)
        return;
    SaveRecord(this, &TTournamentEvents::OnSaveLocation);
    // The upload handler is optional, hence the test, and it runs after the save handlers.
    if (t->OnUploadLocation)
        t->OnUploadLocation(this);
}

bool TLocation::CanDelete() const
{
    bool courtsFree = true;
    for (const TCourt *c : Courts)
        if (!c->CanDelete())
            courtsFree = false;
    if (!courtsFree)
        return false;
    const TTournament *t = Tournament();
    if (!t)
        return true;
    // Searches the matches of the tournament instead of the venue's own Matches list, so the
    // answer rests on what each match names.
    for (const TMatch *m : *t->Matches)
        if (m->Location() == this)
            return false;
    return true;
}

void TLocation::Delete()
{
    TTournament *t = Tournament();
    // Each deletion or unlinking takes the record off the list.
    while (TCourt *c = Courts.First()) {
        // Without a tournament the courts are only unlinked; either way the list shrinks, which
        // ends the loop.
        if (t)
            c->Delete();
        else
            c->SetLocation(nullptr);
    }
    while (TLocationCapacity *c = LocationCapacityList.First())
        c->Delete();
    while (TAvailability *a = Availability.First()) {
        // Taken off the list first, so the loop goes on even when the record is not deleted.
        Availability.RemoveAll(a);
        if (t)
            a->Delete();
    }
    // What follows needs the tournament's collections; without one the location has only let go of
    // its own records.
    if (!t)
        return;
    for (TDraw *d : *t->Draws) {
        if (d->Location == this) {
            d->Location = nullptr;
            d->Save();
        }
    }
    // The index advances only when nothing was deleted, because a deletion moves the next schedule
    // into the same place. With two schedules of this venue at 0 and 1, both are deleted at index
    // 0.
    for (int i = 0; i < t->TournamentSchedules->Count();) {
        TTournamentSchedule *s = t->TournamentSchedules->Items(i);
        if (s->Location == this)
            s->Delete();
        else
            ++i;
    }
    // Nothing may keep pointing at the venue once it is freed: matches
    // still placed here (CanDelete tells the caller beforehand), events,
    // clubs and the location filter lose it.
    while (TMatch *m = Matches.First()) {
        m->SetLocation(nullptr);
        // Makes sure the match is off the list even if it named another location, since the loop
        // would otherwise meet it forever.
        Matches.RemoveAll(m);
    }
    for (TEvent *e : *t->Events)
        if (e->Location == this)
            e->Location = nullptr;
    for (TClub *c : *t->Clubs)
        if (c->Location == this)
            c->Location = nullptr;
    if (t->LocationFilter() == this)
        t->SetLocationFilter(nullptr);
    // The handlers run while the object still exists; Remove frees it and so must be last.
    DeleteRecord(this, &TTournamentEvents::OnDeleteLocation);
    t->Locations->Remove(this);
}

// ---------------------------------------------------------------------------
// TLocations

TLocation *TLocations::ItemByName(const QString &name) const
{
    return FindIf([&name](const TLocation *l) { return SameText(l->Name, name); });
}

TLocation *TLocations::ItemByForeignID(const QString &foreignID) const
{
    // Without this test a blank argument could match the first venue that has no foreign ID.
    if (foreignID.trimmed().isEmpty())
        return nullptr;
    return FindIf([&foreignID](const TLocation *l) { return SameText(l->ForeignID, foreignID); });
}

// ---------------------------------------------------------------------------
// TCourtType

void TCourtType::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveCourtType);
}

bool TCourtType::CanDelete() const
{
    const TTournament *t = Tournament();
    if (!t)
        return true;
    // One court that uses the type is enough to block the deletion.
    for (const TCourt *c : *t->Courts)
        if (c->CourtType == this)
            return false;
    return true;
}

void TCourtType::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // A court of this type would keep a dangling reference: it loses it.
    for (TCourt *c : *t->Courts)
        if (c->CourtType == this)
            c->CourtType = nullptr;
    // Comes after the courts have let go of the type and before Remove frees it.
    DeleteRecord(this, &TTournamentEvents::OnDeleteCourtType);
    t->CourtTypes->Remove(this);
}
