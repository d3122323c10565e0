#include "model/schedule/court.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/schedule/availability.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"
#include "model/schedule/location.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

#include <QPoint>

void TCourt::SetLocation(TLocation *value)
{
    if (FLocation)
        FLocation->Courts.Remove(this);
    FLocation = value;
    if (FLocation)
        FLocation->Courts.Add(this);
}

QString TCourt::FullName() const
{
    if (FLocation)
        return Name + QStringLiteral(" - ") + FLocation->Name;
    return Name;
}

void TCourt::Save()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    SaveRecord(this, &TTournamentEvents::OnSaveCourt);
    if (t->OnUploadCourt)
        t->OnUploadCourt(this);
}

void TCourt::Delete()
{
    TTournament *t = Tournament();
    SetLocation(nullptr);
    Match = nullptr;
    SubMatch = nullptr;
    CourtType = nullptr;
    if (!t)
        return;
    for (TOrderOfPlay *oop : *t->OrderOfPlays)
        oop->RemoveCourt(this);
    for (TDraw *d : *t->Draws) {
        if (d->Court == this) {
            d->Court = nullptr;
            d->Save();
        }
    }
    while (TAvailability *a = Availability.First()) {
        Availability.Remove(a);
        a->Delete();
    }

    // Nothing may keep pointing at the court once it is freed: matches and
    // rubbers that still name it lose it (CanDelete tells the caller
    // beforehand), and so do the planning grid and the report rows.
    for (TMatch *m : *t->Matches) {
        if (m->Court() == this)
            m->SetCourt(nullptr);
        if (m->OrgCourt == this)
            m->OrgCourt = nullptr;
    }
    Matches.Clear();
    for (TSubMatch *s : *t->SubMatches)
        if (s->Court == this)
            s->Court = nullptr;
    SubMatches.Clear();
    for (TTournamentDay *day : *t->TournamentDays)
        for (TTournamenttime *slot : day->TournamentTimes)
            slot->UsedCourts.RemoveAll(this);
    for (TLocationCapacity *c : *t->LocationCapacities)
        c->UsedCourts.RemoveAll(this);
    // The day plan's items and free mat times lose the mat.
    for (TEventScheduleItem *item : *t->EventScheduleItems)
        if (item->Court == this)
            item->Court = nullptr;
    for (TEventScheduleBlock *block : *t->EventScheduleBlocks) {
        auto &free = block->AvailableCourtTimes;
        for (int i = free.Count() - 1; i >= 0; --i)
            if (free.Items(i)->Court == this)
                free.Remove(free.Items(i));
    }
    for (TDailyMatchData *d : *t->DailyMatchDatas)
        if (d->Court == this)
            d->Court = nullptr;
    for (TOrderOfPlay *oop : *t->OrderOfPlays) {
        oop->Courts.RemoveAll(this);
        oop->PrintCourts.RemoveAll(this);
    }
    if (t->CourtFilter() == this)
        t->SetCourtFilter(nullptr);

    DeleteRecord(this, &TTournamentEvents::OnDeleteCourt);
    ReleaseFromQueues(t->QueueRelease.ReleaseCourt, this);
    t->Courts->Remove(this);
}

bool TCourt::CanDelete() const
{
    TTournament *t = Tournament();
    if (!t)
        return true;
    for (const TMatch *m : *t->Matches)
        if (m->Court() == this)
            return false;
    for (const TSubMatch *s : *t->SubMatches)
        if (s->Court == this)
            return false;
    return true;
}

bool TCourt::Busy(TDateTime aTime) const
{
    const int64_t at = ToMSecs(aTime);
    for (const TMatch *m : Matches)
        if (m && ToMSecs(m->PlayTime()) == at)
            return true;
    return false;
}

bool TCourt::Available(TDateTime aTime) const
{
    if (!Tournament())
        return true;
    const QPoint p = Tournament()->DateTimeToXY(aTime);
    if (p.x() == -1)
        return true;
    if (p.y() >= 0 && p.y() < static_cast<int>(PlanAvailability.size()))
        return !TestAvailabilityBit(PlanAvailability[static_cast<size_t>(p.y())], p.x());
    return true;
}

void TCourt::SetConvertedBits()
{
    TTournament *t = Tournament();
    PlanAvailability.assign(t ? static_cast<size_t>(t->TournamentDays->Count()) : 0, TAvailabilityBits{});
    if (!t)
        return;
    for (TAvailability *a : Availability) {
        if (!a)
            continue;
        a->SetConvertedBits(false);
        const int day = DateOf(a->Date);
        for (int d = 0; d < t->TournamentDays->Count(); ++d) {
            if (DateOf(t->TournamentDays->Items(d)->Date) == day) {
                OrAvailabilityBits(PlanAvailability[static_cast<size_t>(d)], a->ConvertedBits);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------

void TCourts::SetItem(int index, const TCourt &value)
{
    TCourt *c = Items(index);
    if (!c || c == &value)
        return;
    c->ID = value.ID;
    c->Name = value.Name;
    c->SetLocation(value.Location());
    c->CourtType = value.CourtType;
    c->SortOrder = value.SortOrder;
    c->CourtSurface = value.CourtSurface;
    c->ItemRect = value.ItemRect;
}

TCourt *TCourts::FindMatch(int id) const
{
    if (id == 0)
        return nullptr;
    for (TCourt *c : *this)
        if (c->Match && c->Match->ID == id)
            return c;
    return nullptr;
}

TCourt *TCourts::FindSubMatch(int id) const
{
    if (id == 0)
        return nullptr;
    for (TCourt *c : *this)
        if (c->SubMatch && c->SubMatch->ID == id)
            return c;
    return nullptr;
}

void TCourts::Exchange(int i, int j)
{
    if (i >= 0 && j >= 0 && i < Count() && j < Count())
        std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
}

void TCourts::Sort()
{
    // The exchange sort's order, found in n log n comparisons: a match
    // page fills its court box from here on every reset, whatever the
    // number of courts.
    const int n = Count();
    // Each court's key, once: its location's rank among the locations'
    // names, its sort order and the start of its name in capitals (A to
    // Z), so that most comparisons read numbers side by side.
    // (Courts of one location mostly stand together: a run of them is
    // looked up once.)
    std::vector<const TLocation *> locations;
    {
        std::unordered_set<const TLocation *> seen;
        const TLocation *last = nullptr;
        bool any = false;
        for (const TCourt *c : *this) {
            const TLocation *l = c->Location();
            if (any && l == last)
                continue;
            any = true;
            last = l;
            if (seen.insert(l).second)
                locations.push_back(l);
        }
        std::sort(locations.begin(), locations.end());
    }
    auto nameOf = [](const TLocation *l) { return l ? l->Name : QString(); };
    std::vector<const TLocation *> byName = locations;
    std::stable_sort(byName.begin(), byName.end(),
                     [&](const TLocation *a, const TLocation *b) { return CompareText(nameOf(a), nameOf(b)) < 0; });
    std::vector<std::pair<const TLocation *, int>> rank;
    rank.reserve(byName.size());
    for (size_t i = 0, r = 0; i < byName.size(); ++i) {
        if (i > 0 && CompareText(nameOf(byName[i - 1]), nameOf(byName[i])) != 0)
            r = i;
        rank.emplace_back(byName[i], int(r));
    }
    std::sort(rank.begin(), rank.end());
    // The first eight characters of the name in capitals, packed so that
    // comparing the numbers compares those characters; only names alike in
    // all eight are compared whole.
    struct TKey {
        int Location;
        int SortOrder;
        quint64 Head[2];
        int Index;
    };
    std::vector<TKey> keys;
    keys.reserve(static_cast<size_t>(n));
    const TLocation *lastLocation = nullptr;
    int lastRank = -1;
    for (int i = 0; i < n; ++i) {
        const TCourt *c = Items(i);
        if (lastRank < 0 || c->Location() != lastLocation) {
            lastLocation = c->Location();
            lastRank = std::lower_bound(rank.begin(), rank.end(), std::make_pair(lastLocation, INT_MIN))->second;
        }
        TKey key{lastRank, c->SortOrder, {0, 0}, i};
        const QString &name = c->Name;
        for (qsizetype k = 0; k < 8 && k < name.size(); ++k)
            key.Head[k / 4] |= quint64(AsciiUpper(name[k]).unicode()) << (16 * (3 - k % 4));
        keys.push_back(key);
    }
    // Negative: a goes first. Names of the same first eight characters
    // (in capitals) are compared whole, without regard to case (A to Z).
    auto compare = [this](const TKey &x, const TKey &y) {
        if (x.Location != y.Location)
            return x.Location < y.Location ? -1 : 1;
        if (x.SortOrder != y.SortOrder)
            return x.SortOrder < y.SortOrder ? -1 : 1;
        for (int h = 0; h < 2; ++h)
            if (x.Head[h] != y.Head[h])
                return x.Head[h] < y.Head[h] ? -1 : 1;
        return CompareText(Items(x.Index)->Name, Items(y.Index)->Name);
    };
    // The exchange sort's order (ExchangeSortOrder), the keys sorted side
    // by side.
    std::stable_sort(keys.begin(), keys.end(), [&](const TKey &x, const TKey &y) { return compare(x, y) < 0; });
    std::vector<int> order;
    order.reserve(keys.size());
    std::vector<int> groupStart{0};
    bool ties = false;
    for (size_t k = 0; k < keys.size(); ++k) {
        order.push_back(keys[k].Index);
        if (k == 0)
            continue;
        if (compare(keys[k - 1], keys[k]) < 0)
            groupStart.push_back(static_cast<int>(k));
        else
            ties = true;
    }
    if (ties) {
        groupStart.push_back(n);
        ListSortDetail::OrderSharedRanks(order, groupStart);
    }
    std::vector<std::unique_ptr<TCourt>> sorted;
    sorted.reserve(FItems.size());
    for (const int i : order)
        sorted.push_back(std::move(FItems[static_cast<size_t>(i)]));
    FItems.swap(sorted);
}

void TCourts::RenumberSortOrder()
{
    for (int i = 0; i < Count(); ++i) {
        TCourt *c = Items(i);
        if (c->SortOrder != i) {
            c->SortOrder = i;
            c->Save();
        }
    }
}

void TCourts::MoveUp(TCourt *court)
{
    const int i = IndexOf(court);
    if (i <= 0)
        return;
    Exchange(i, i - 1);
    RenumberSortOrder();
}

void TCourts::MoveDown(TCourt *court)
{
    const int i = IndexOf(court);
    if (i < 0 || i >= Count() - 1)
        return;
    Exchange(i, i + 1);
    RenumberSortOrder();
}

// ---------------------------------------------------------------------------
// TCourtList

void TCourtList::Sort()
{
    auto locationName = [](const TCourt *c) { return c->Location() ? c->Location()->Name : QString(); };
    auto compare = [&](const TCourt *a, const TCourt *b) {
        if (int r = CompareText(locationName(a), locationName(b)))
            return r;
        if (int r = a->SortOrder - b->SortOrder)
            return r;
        if (int r = CompareText(a->Name, b->Name))
            return r;
        return a->ID - b->ID;
    };
    // The order ends with the ID, which separates the courts, so the
    // exchange sort's order is the sorted order: made in n log n, since an
    // order of play may hold thousands of courts. Courts that compare
    // equal keep their places among each other.
    std::vector<TCourt *> &items = Raw();
    if (std::find(items.begin(), items.end(), nullptr) != items.end()) {
        ListExchangeSort(*this, compare);
        return;
    }
    std::stable_sort(items.begin(), items.end(), [&](const TCourt *a, const TCourt *b) { return compare(a, b) < 0; });
}

void TCourtList::RenumberSortOrder()
{
    for (int i = 0; i < Count(); ++i) {
        TCourt *c = Get(i);
        if (c && c->SortOrder != i) {
            c->SortOrder = i;
            c->Save();
        }
    }
}

void TCourtList::MoveUp(TCourt *court)
{
    const int i = IndexOf(court);
    if (i <= 0)
        return;
    Exchange(i, i - 1);
    RenumberSortOrder();
}

void TCourtList::MoveDown(TCourt *court)
{
    const int i = IndexOf(court);
    if (i < 0 || i >= Count() - 1)
        return;
    Exchange(i, i + 1);
    RenumberSortOrder();
}
