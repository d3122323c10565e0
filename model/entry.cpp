/*
 * Links an entry to its players and event, builds its caption, and saves or deletes it. The
 * setters edit both ends of a link, leaving the old record's Entries list before joining the new
 * one. Save and Delete work through CurrentTournament and return early without one. Inside a
 * transaction they queue the work for the batch; otherwise they call the tournament's handler if
 * one is set.
 */
#include "model/entry.h"

#include "model/country.h"
#include "model/event.h"
#include "model/match.h"
#include "model/player.h"
#include "model/tournament.h"
#include "model/transaction.h"

#include <algorithm>

void TEntry::SetPlayer1(TPlayer *value)
{
    if (FPlayer1)
        FPlayer1->Entries.RemoveItem(this);
    FPlayer1 = value;
    if (FPlayer1)
        FPlayer1->Entries.Add(this);
}

void TEntry::SetPlayer2(TPlayer *value)
{
    if (FPlayer2)
        FPlayer2->Entries.RemoveItem(this);
    FPlayer2 = value;
    if (FPlayer2)
        FPlayer2->Entries.Add(this);
}

void TEntry::SetEvent(TEvent *value)
{
    if (FEvent)
        FEvent->Entries.RemoveItem(this);
    FEvent = value;
    if (FEvent)
        FEvent->Entries.Add(this);
}

namespace {
// The player must not be null; one without a country gets the bare name even when the code is
// asked for.
QString PlayerCaption(const TPlayer *p, bool showCountry)
{
    QString s = p->GetFormatName();
    if (showCountry && p->Country)
        s += QStringLiteral(" (%1)").arg(p->Country->Code);
    return s;
}
}  // namespace

QString TEntry::Caption(bool showCountry) const
{
    QString s;
    if (FPlayer1)
        s = PlayerCaption(FPlayer1, showCountry);
    // A second player takes precedence over PartnerWanted, so the flag shows only while that slot
    // is empty.
    if (FPlayer2)
        s += u'+' + PlayerCaption(FPlayer2, showCountry);
    else if (PartnerWanted)
        s += QStringLiteral("+<Partner Wanted>");
    return s;
}

TDrawFinalPosition *TEntry::StageFinalPosition(const TStage *) const
{
    // Final positions are recorded with the draws' results.
    return nullptr;
}

int TEntry::NumMatchesPlayedExclWalkovers() const
{
    // The entry's matches to play come with the entry's match queries.
    return 0;
}

void TEntry::ShowPartnersAlpha()
{
}

void TEntry::ShowWomenFirst()
{
}

void TEntry::Save()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (t->Transaction->InTransaction()) {
        if (!t->Transaction->EntryListSave.Contains(this))
            t->Transaction->EntryListSave.Add(this);
    } else if (t->OnSaveEntry) {
        t->OnSaveEntry(this);
    }
}

void TEntry::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    SetPlayer1(nullptr);
    SetPlayer2(nullptr);
    SetEvent(nullptr);
    // From here on a delete handler sees an entry without players or event, but still with its ID.
    StageEntries.Clear();
    // No draw position keeps pointing at the freed entry.
    for (TMatch *m : TMatchList(Matches))
        m->SetEntry(nullptr);
    TDravoTransaction &batch = *t->Transaction;
    if (batch.InTransaction()) {
        // The batch keeps the ID, not the pointer, because the entry is gone before the batch
        // ends; the search keeps an ID from being queued twice.
        if (std::find(batch.EntryListDelete.begin(), batch.EntryListDelete.end(), ID) == batch.EntryListDelete.end())
            batch.EntryListDelete.push_back(ID);
    } else if (t->OnDeleteEntry) {
        t->OnDeleteEntry(this);
    }
    // Drops a queued save, which would otherwise leave the batch holding a pointer to the freed
    // entry.
    batch.EntryListSave.RemoveAll(this);
    t->Entries->Remove(this);
}
