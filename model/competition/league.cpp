/*
 * Maintains leagues, their links to parent and draw format, and their order within the tournament.
 * Each link is held twice, as a pointer here and as an entry in the other side's list, and the
 * setters change both together. The collection's position and the stored DisplayOrder are
 * separate: moves and default ordering change positions first and then write the index back,
 * whereas Sort arranges positions by the stored values.
 */
#include "model/competition/league.h"

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/competition/event.h"
#include "model/draws/draw_format.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

// ---------------------------------------------------------------------------
// TLeague

void TLeague::SetParent(TLeague *value)
{
    // The old parent's list must be left while FParent still points to it. Setting the same parent
    // again leaves and rejoins the list.
    if (FParent)
        FParent->Leagues.RemoveItem(this);
    FParent = value;
    if (FParent)
        FParent->Leagues.Add(this);
}

void TLeague::SetDrawFormat(TDrawFormat *value)
{
    if (FDrawFormat)
        FDrawFormat->Leagues.RemoveItem(this);
    FDrawFormat = value;
    if (FDrawFormat)
        FDrawFormat->Leagues.Add(this);
}

void TLeague::Save()
{
    SaveRecord(this, &TDravoTransaction::LeagueListSave, &TTournamentEvents::OnSaveLeague);
}

bool TLeague::CanDelete() const
{
    for (const TEvent *e : Events)
        if (!e->CanDelete())
            return false;
    return true;
}

void TLeague::Delete()
{
    // SetParent takes the child off this list, so index 0 is a new child each time and the loop
    // ends. If this league has no parent, its children become top-level leagues.
    while (Leagues.Count() > 0)
        Leagues.GetLeague(0)->SetParent(FParent);
    // TEvent::Delete takes the event off this league's list.
    while (Events.Count() > 0) {
        TEvent *e = Events.GetEvent(0);
        // The count is compared because an event that stays on the list after its Delete would
        // make this loop endless.
        const int before = Events.Count();
        e->Delete();
        if (Events.Count() == before) // an event that is not in the collection
            Events.RemoveItem(e);
    }
    // Both links are cleared before the league is freed, so neither the draw format nor the parent
    // lists a dead league.
    SetDrawFormat(nullptr);
    SetParent(nullptr);
    TTournament *t = Tournament();
    // Without a tournament the league has been emptied and unlinked by now, but it is neither
    // reported as deleted nor freed.
    if (!t)
        return;
    // Deleting has no batch path, but a league saved in the open batch must
    // not stay there once freed.
    DeleteRecord(this, &TDravoTransaction::LeagueListSave, &TTournamentEvents::OnDeleteLeague);
    t->Leagues->Remove(this); // frees this league
}

// ---------------------------------------------------------------------------
// TLeagues

TLeague *TLeagues::ItemByDisPlayOrder(int displayOrder) const
{
    return FindIf([&](const TLeague *l) { return l->DisplayOrder == displayOrder; });
}

TLeague *TLeagues::ItemByForeignID(const QString &foreignID) const
{
    // Without this test a blank ID would match the first league that has no ForeignID.
    if (foreignID.trimmed().isEmpty())
        return nullptr;
    return FindIf([&](const TLeague *l) { return SameText(l->ForeignID, foreignID); });
}

TLeague *TLeagues::ItemByName(const QString &name) const
{
    return FindIf([&](const TLeague *l) { return SameText(l->Name, name); });
}

TLeague *TLeagues::ItemByGenderAge(int gender, int minAge, int maxAge) const
{
    // Both age limits must match exactly; a league whose band merely contains the given ages is
    // not found.
    return FindIf([&](const TLeague *l) { return l->Gender == gender && l->MinAge == minAge && l->MaxAge == maxAge; });
}

void TLeagues::Exchange(int index1, int index2)
{
    // An index outside the collection leaves the order unchanged.
    if (index1 >= 0 && index2 >= 0 && index1 < Count() && index2 < Count())
        std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
}

void TLeagues::MoveUp(TLeague *league)
{
    const int i = IndexOf(league);
    // Covers the first league and also -1, for one that is not in the collection.
    if (i <= 0)
        return;
    Exchange(i, i - 1);
    CheckDisplayOrder();
}

void TLeagues::MoveDown(TLeague *league)
{
    const int i = IndexOf(league);
    if (i < 0 || i >= Count() - 1)
        return;
    Exchange(i, i + 1);
    CheckDisplayOrder();
}

void TLeagues::CheckDisplayOrder()
{
    // Goes through the whole collection, so gaps or duplicates left from before are also repaired.
    // With orders 0, 1, 2, moving the last league up saves just the two that changed places.
    for (int i = 0; i < Count(); ++i) {
        TLeague *l = Items(i);
        if (l->DisplayOrder != i) {
            l->DisplayOrder = i;
            l->Save();
        }
    }
}

void TLeagues::SetDefaultOrder()
{
    // Sorting has to come first, as the index becomes the new order. Each league is saved here,
    // even if its number stays the same.
    SortByAge();
    for (int i = 0; i < Count(); ++i) {
        TLeague *l = Items(i);
        l->DisplayOrder = i;
        l->Save();
    }
}

namespace {
// Each key is consulted only when the ones before it tie. SortByAge uses this directly and Sort
// uses it to break ties in DisplayOrder.
int CompareByAge(const TLeague *a, const TLeague *b)
{
    int r = CompareOrder(a->MinAge, b->MinAge);
    if (r == 0)
        r = CompareOrder(a->MaxAge, b->MaxAge);
    if (r == 0)
        r = CompareOrder(a->EventType(), b->EventType());
    if (r == 0)
        r = CompareOrder(a->Gender, b->Gender);
    if (r == 0)
        r = CompareText(a->Name, b->Name);
    return r;
}

// Exchange sort of the collection's positions.
template <typename Compare>
void SortLeagues(TLeagues &leagues, Compare compare)
{
    const int n = leagues.Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (compare(leagues.Items(i), leagues.Items(j)) > 0)
                leagues.Exchange(i, j);
}
} // namespace

void TLeagues::Sort()
{
    SortLeagues(*this, [](const TLeague *a, const TLeague *b) {
        int r = CompareOrder(a->DisplayOrder, b->DisplayOrder);
        return r != 0 ? r : CompareByAge(a, b);
    });
}

void TLeagues::SortByAge()
{
    SortLeagues(*this, CompareByAge);
}

// ---------------------------------------------------------------------------
// TLeagueList

void TLeagueList::SortAge()
{
    // Unlike CompareByAge, this ignores event type and gender, so leagues of one age band are
    // ordered by name alone.
    ListExchangeSort(*this, [](const TLeague *a, const TLeague *b) {
        int r = CompareOrder(a->MinAge, b->MinAge);
        if (r == 0)
            r = CompareOrder(a->MaxAge, b->MaxAge);
        if (r == 0)
            r = CompareText(a->Name, b->Name);
        return r;
    });
}

void TLeagueList::SortGenderAge()
{
    // Gender leads here, which keeps the age bands of one gender code together.
    ListExchangeSort(*this, [](const TLeague *a, const TLeague *b) {
        int r = CompareOrder(a->Gender, b->Gender);
        if (r == 0)
            r = CompareOrder(a->MinAge, b->MinAge);
        if (r == 0)
            r = CompareOrder(a->MaxAge, b->MaxAge);
        if (r == 0)
            r = CompareText(a->Name, b->Name);
        return r;
    });
}
