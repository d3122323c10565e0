// The sort orders of TMatchList: the single-key comparers and the key
// chains of each sort. All sorts use the one quicksort of the match and
// player lists.

#include "model/draws/match_list.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/sports.h"

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play_item.h"
#include "model/tournament/tournament.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// Sign of a - b without overflow.
inline int Diff(long long a, long long b)
{
    return (a > b) - (a < b);
}

int EventID(const TMatch *m)
{
    // Matches without a draw or event share the key 0.
    const TDraw *d = m->Draw();
    return d && d->Event ? d->Event->ID : 0;
}

int OrderOfPlayRound(const TMatch *m)
{
    // 0 stands for "no round". The time comparers use rounds only if both matches have one above
    // 0.
    if (m->OrderOfPlayItems.Count() == 0)
        return 0;
    const TOrderOfPlayItem *item = m->OrderOfPlayItems.LastScheduledItem();
    return item ? item->RoundNr() : 0;
}

// Section of a compass draw from the planning number.
int CompassSectionKey(const TMatch *m)
{
    // Indexed by section, the table gives the section's place in the sort. Planning 400000 is
    // section 4 with key 2, so the sections run 0, 1, 4, 2, 5, 6, 3, 7. Numbers outside 0 to 7
    // share key 0 with the first section.
    static const int keys[] = {0, 1, 3, 6, 2, 4, 5, 7};
    const int s = m->Planning / 100000;
    return (s >= 0 && s <= 7) ? keys[s] : 0;
}

// Repechage of the semi-finalists: the consolation rounds fall between the
// main rounds they are fed from.
int RepechageKey(const TMatch *m)
{
    // Main rounds get 10, 20, 30 and so on, which leaves room between them for the consolation
    // keys below.
    if (m->Planning < 100000)
        return m->RoundNr * 10;
    const int size = m->Draw() ? m->Draw()->DrawSize : 0;
    const int r = m->RoundNr;
    // One row for each draw size, one key for each consolation round; 0 means that the size has no
    // such round. With 16 places, consolation round 1 has key 21 and follows main round 2 (20),
    // while rounds 2 and 3 have 31 and 32 and fall between main rounds 3 (30) and 4 (40).
    static const struct {
        int Size;
        int Keys[6];
    } table[] = {
        {8, {21, 22, 0, 0, 0, 0}},     {16, {21, 31, 32, 0, 0, 0}},     {32, {31, 32, 41, 42, 0, 0}},
        {64, {41, 42, 43, 51, 52, 0}}, {128, {51, 52, 53, 54, 61, 62}},
    };
    for (const auto &row : table) {
        if (row.Size != size)
            continue;
        if (r >= 1 && r <= 6 && row.Keys[r - 1] != 0)
            return row.Keys[r - 1];
        // A round without a key in the row falls back to its plain number.
        return r;
    }
    return 0;
}

// Repechage of all rounds.
int AllRoundsRepechageKey(const TMatch *m)
{
    if (m->Planning < 100000)
        return m->RoundNr * 10;
    // Two consolation rounds follow each main round from the second on. Consolation round 3 gets
    // 31, after main round 3 (30) and before main round 4 (40).
    static const int keys[] = {21, 22, 31, 32, 41, 42, 51, 52};
    const int r = m->RoundNr;
    return (r >= 1 && r <= 8) ? keys[r - 1] : r;
}

// The first non-zero key decides.
template <typename Item, typename... Keys>
int Chain(const Item &a, const Item &b, Keys... keys)
{
    // The fold over || stops at the first key that is not 0, so later and possibly costly
    // comparers run only on a tie. If every key ties, the result is 0.
    int r = 0;
    (void)(((r = keys(a, b)) != 0) || ...);
    return r;
}
} // namespace

// What a sort needs to know about one match, read once before sorting so that the comparisons need
// not walk to the cells, courts and names again. SortBy fills it by position, so a new or moved
// field means changing the initialiser there too.
struct TMatchList::TSortKey {
    TMatch *Match;
    int64_t PlayKey; // play time in milliseconds after the day-end move
    int Day;         // the play date alone
    int OopRound;    // round of the last scheduled order-of-play cell, 0 none
    int CourtPos;    // position in the court collection (-1: not in it)
    // Kept apart from CourtPos, because a match may have a court that is not in the collection; it
    // still sorts before the matches without one.
    bool HasCourt;
    int OopPlanning; // planning of that cell, 0 none
    int ID, MatchNr, MatchOrder, RoundNr, DrawID, EventOrder;
    // Taken only for the sorts that read them: the rank of the event's
    // full name and of the calculated location's name among those of the
    // list (equal names share a rank; -1 without a location).
    int EventNameRank;
    int LocationRank;
};

namespace {
// Bit flags by which a sort asks SortBy for the name ranks; the other sorts are spared the cost of
// building them.
enum TExtraKeys : unsigned { kNoExtraKeys = 0, kLocationKey = 1, kEventNameKey = 2 };
}

namespace {
// The keys of a sort, read and exchanged like the list's own items.
template <typename Key>
class TKeyArray {
public:
    // Holds only a reference, so the quicksort reorders the caller's vector, which must outlive
    // this object.
    explicit TKeyArray(std::vector<Key> &keys) : FKeys(keys) {}
    int Count() const { return static_cast<int>(FKeys.size()); }
    const Key &Get(int index) const
    {
        // A wrong index raises an error instead of reading past the vector.
        if (index < 0 || index >= Count())
            throw EListError::IndexOutOfBounds(index);
        return FKeys[static_cast<size_t>(index)];
    }
    // Whole keys are exchanged, so each match travels with its cached values.
    void Exchange(int i, int j) { std::swap(FKeys[static_cast<size_t>(i)], FKeys[static_cast<size_t>(j)]); }

private:
    std::vector<Key> &FKeys;
};

// Ranks of the names of the records a list refers to: comparing two ranks
// answers what comparing the two names as text answers.
template <typename Record>
class TNameRanks {
public:
    template <typename List, typename RecordOf, typename NameOf>
    void Build(const List &list, RecordOf recordOf, NameOf nameOf)
    {
        std::vector<std::pair<QString, const Record *>> names;
        // Collects each record once, however many matches refer to it, so its name is read a
        // single time. A null record takes part too, under whatever name nameOf gives it.
        for (const TMatch *m : list) {
            if (!m)
                continue;
            const Record *r = recordOf(m);
            if (FRanks.emplace(r, 0).second)
                names.emplace_back(nameOf(r), r);
        }
        std::sort(names.begin(), names.end(),
                  [](const auto &a, const auto &b) { return CompareText(a.first, b.first) < 0; });
        int rank = 0;
        // The rank rises only where the name changes: the sorted names A, A, B get the ranks 0, 0,
        // 1. Two records with the same name therefore tie, and the next key of the sort decides.
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0 && CompareText(names[i - 1].first, names[i].first) != 0)
                ++rank;
            FRanks[names[i].second] = rank;
        }
    }
    int Rank(const Record *r) const
    {
        // A record that Build has not seen gets rank 0.
        auto it = FRanks.find(r);
        return it == FRanks.end() ? 0 : it->second;
    }

private:
    std::unordered_map<const Record *, int> FRanks;
};

int CourtIndex(const TCourt *court)
{
    // Looks the court up in its tournament's collection at each call. The sorts use the position
    // cached in TSortKey::CourtPos instead.
    const TTournament *t = court ? court->Tournament() : nullptr;
    return t ? t->Courts->IndexOf(court) : -1;
}
} // namespace

// The comparers of one sort see the matches with their keys; the quicksort
// runs on the keys and the list takes the resulting order.
template <typename Compare>
void TMatchList::SortBy(Compare compare, unsigned extraKeys)
{
    // With fewer than two matches there is nothing to order, and the lookup tables need not be
    // built.
    if (Count() <= 1)
        return;
    // Maps each court to its position once, in place of a search of the court collection for each
    // match. If the first item is null or has no tournament, the map stays empty and every court
    // gets position -1.
    std::unordered_map<const TCourt *, int> courtIndex;
    // The matches of one list belong to one tournament.
    if (const TTournament *t = First() ? First()->Tournament() : nullptr) {
        const TCourts &courts = *t->Courts;
        courtIndex.reserve(static_cast<size_t>(courts.Count()));
        for (int i = courts.Count() - 1; i >= 0; --i)
            courtIndex[courts.Items(i)] = i; // the first position wins
    }
    TNameRanks<TEvent> eventRanks;
    TNameRanks<TLocation> locationRanks;
    // The text comparisons are done here, once for the list; during the sort only the integer
    // ranks are compared.
    if (extraKeys & kEventNameKey)
        eventRanks.Build(
            *this, [](const TMatch *m) { return m->Draw() ? m->Draw()->Event : nullptr; },
            [](const TEvent *e) { return e ? e->FullName() : QString(); });
    if (extraKeys & kLocationKey)
        locationRanks.Build(
            *this, [](const TMatch *m) { return m->CalcLocation(); },
            [](const TLocation *l) { return l ? l->Name : QString(); });
    std::vector<TSortKey> keys;
    keys.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        TMatch *m = Get(i);
        // The values follow the field order of TSortKey. CourtPos and LocationRank start at -1 for
        // "none", and a null match keeps these defaults.
        TSortKey k{m, 0, 0, 0, -1, false, 0, 0, 0, 0, 0, 0, 0, 0, -1};
        if (m) {
            k.PlayKey = DayEndMSecs(m->PlayTime());
            k.Day = DateOf(m->PlayTime());
            if (m->OrderOfPlayItems.Count() > 0) {
                // The last scheduled cell supplies both values; without one they stay 0.
                if (const TOrderOfPlayItem *item = m->OrderOfPlayItems.LastScheduledItem()) {
                    k.OopRound = item->RoundNr();
                    k.OopPlanning = item->Planning;
                }
            }
            k.ID = m->ID;
            k.MatchNr = m->matchNr;
            k.MatchOrder = m->matchOrder;
            k.RoundNr = m->RoundNr;
            if (const TDraw *d = m->Draw()) {
                k.DrawID = d->ID;
                if (d->Event)
                    k.EventOrder = d->Event->SortOrder;
            }
            if (extraKeys & kEventNameKey)
                k.EventNameRank = eventRanks.Rank(m->Draw() ? m->Draw()->Event : nullptr);
            if (extraKeys & kLocationKey) {
                const TLocation *l = m->CalcLocation();
                // A missing location must give -1 and not a rank, because KeyLocation tells the
                // matches without a location by the negative value.
                k.LocationRank = l ? locationRanks.Rank(l) : -1;
            }
            k.HasCourt = m->Court() != nullptr;
            if (k.HasCourt) {
                auto it = courtIndex.find(m->Court());
                k.CourtPos = it == courtIndex.end() ? -1 : it->second;
            }
        }
        keys.push_back(k);
    }
    // The quicksort reorders the keys alone; the list is overwritten afterwards. Until then FItems
    // keeps its old order, which comparers that call First() rely on.
    TKeyArray<TSortKey> array(keys);
    ListQuickSort(array, compare);
    for (size_t i = 0; i < keys.size(); ++i)
        FItems[i] = keys[i].Match;
}

// ---------------------------------------------------------------------------
// Single-key comparers

int TMatchList::CompareTime(const TMatch *m1, const TMatch *m2) const
{
    // Play times are compared by the day-end rule first, and only equal times go on to the rounds.
    if (int r = CompareDateTimeDayEnd(m1->PlayTime(), m2->PlayTime()))
        return r;
    const int r1 = OrderOfPlayRound(m1);
    const int r2 = OrderOfPlayRound(m2);
    // Rounds decide only if both matches have one: rounds 2 and 5 give -3, while round 5 against
    // no round gives 0. KeyTime applies the same rule to the cached values, and the two have to
    // stay in step.
    return (r1 > 0 && r2 > 0) ? r1 - r2 : 0;
}

int TMatchList::CompareEvent(const TMatch *m1, const TMatch *m2) const
{
    return Diff(EventID(m1), EventID(m2));
}

int TMatchList::CompareEventOrder(const TMatch *m1, const TMatch *m2) const
{
    auto order = [](const TMatch *m) {
        const TDraw *d = m->Draw();
        // Matches without an event count as sort order 0, as in the cached EventOrder.
        return d && d->Event ? d->Event->SortOrder : 0;
    };
    return Diff(order(m1), order(m2));
}

int TMatchList::CompareEventName(const TMatch *m1, const TMatch *m2) const
{
    auto name = [](const TMatch *m) {
        const TDraw *d = m->Draw();
        return d && d->Event ? d->Event->FullName() : QString();
    };
    return CompareText(name(m1), name(m2));
}

int TMatchList::CompareDraw(const TMatch *m1, const TMatch *m2) const
{
    auto id = [](const TMatch *m) { return m->Draw() ? m->Draw()->ID : 0; };
    return Diff(id(m1), id(m2));
}

int TMatchList::CompareDrawName(const TMatch *m1, const TMatch *m2) const
{
    auto name = [](const TMatch *m) { return m->Draw() ? m->Draw()->Name : QString(); };
    return CompareText(name(m1), name(m2));
}

int TMatchList::CompareDrawStage(const TMatch *m1, const TMatch *m2) const
{
    auto order = [](const TMatch *m) {
        const TDraw *d = m->Draw();
        // A draw without a stage, or a match without a draw, counts as display order 0.
        return d && d->Stage ? d->Stage->DisplayOrder() : 0;
    };
    return Diff(order(m1), order(m2));
}

int TMatchList::CompareTeam1(const TMatch *m1, const TMatch *m2) const
{
    return CompareText(m1->Team1(false, false, false), m2->Team1(false, false, false));
}

int TMatchList::CompareTeam2(const TMatch *m1, const TMatch *m2) const
{
    return CompareText(m1->Team2(false, false, false), m2->Team2(false, false, false));
}

int TMatchList::CompareCourt(const TMatch *m1, const TMatch *m2) const
{
    const bool has1 = m1->Court() != nullptr;
    const bool has2 = m2->Court() != nullptr;
    // Courts are ordered by their position in the tournament's collection, not by name.
    if (has1 && has2)
        return Diff(CourtIndex(m1->Court()), CourtIndex(m2->Court()));
    // A match with a court comes before one without.
    if (has1 != has2)
        return has1 ? -1 : 1;
    return 0;
}

int TMatchList::CompareLocation(const TMatch *m1, const TMatch *m2) const
{
    const TLocation *l1 = m1->CalcLocation();
    const TLocation *l2 = m2->CalcLocation();
    if (l1 && l2)
        return CompareText(l1->Name, l2->Name);
    // A match with a location comes before one without; two matches without a location tie.
    if ((l1 != nullptr) != (l2 != nullptr))
        return l1 ? -1 : 1;
    return 0;
}

int TMatchList::ComparePriority(const TMatch *m1, const TMatch *m2) const
{
    // The operands are reversed, so the higher priority comes first.
    return Diff(m2->SchedulePriority, m1->SchedulePriority);
}

int TMatchList::CompareID(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->ID, m2->ID);
}

int TMatchList::CompareMatchNr(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->matchNr, m2->matchNr);
}

int TMatchList::CompareMatchOrder(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->matchOrder, m2->matchOrder);
}

int TMatchList::ComparePlanning(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->Planning, m2->Planning);
}

int TMatchList::CompareRoundNr(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->RoundNr, m2->RoundNr);
}

int TMatchList::CompareMatchDrawType(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->MatchDrawType(), m2->MatchDrawType());
}

int TMatchList::CompareOrderOfPlay(const TMatch *m1, const TMatch *m2) const
{
    auto planning = [](const TMatch *m) {
        const TOrderOfPlayItem *item = m->OrderOfPlayItems.LastScheduledItem();
        // A match without a scheduled cell counts as planning 0.
        return item ? item->Planning : 0;
    };
    return Diff(planning(m1), planning(m2));
}

int TMatchList::CompareEndTime(const TMatch *m1, const TMatch *m2) const
{
    // End times follow the same day-end rule as play times.
    return CompareDateTimeDayEnd(m1->EndTime, m2->EndTime);
}

int TMatchList::CompareSection(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->EliminationSection(), m2->EliminationSection());
}

// ---------------------------------------------------------------------------
// Sorts

// Keys of the sorts: the cached ones (time, court, day) and every other
// comparer on the keys' matches.
#define FX_KEY(Name) [this](const TSortKey &a, const TSortKey &b) { return Name(a.Match, b.Match); }

namespace {
// Does for the cached keys what CompareTime does for the matches. As a template it takes the
// list's nested key type without naming it.
template <typename K>
int KeyTime(const K &a, const K &b)
{
    if (int r = Diff(a.PlayKey, b.PlayKey))
        return r;
    return (a.OopRound > 0 && b.OopRound > 0) ? a.OopRound - b.OopRound : 0;
}
// The cached form of CompareCourt: matches with a court first, then by position in the collection.
template <typename K>
int KeyCourt(const K &a, const K &b)
{
    if (a.HasCourt && b.HasCourt)
        return Diff(a.CourtPos, b.CourtPos);
    if (a.HasCourt != b.HasCourt)
        return a.HasCourt ? -1 : 1;
    return 0;
}
template <typename K>
int KeyDay(const K &a, const K &b)
{
    // Compares the calendar day of the play time, without the day-end move that PlayKey contains.
    return Diff(a.Day, b.Day);
}

// The cached form of CompareLocation. It is meaningful only in sorts that pass kLocationKey,
// because otherwise every rank is -1 and all matches tie.
template <typename K>
int KeyLocation(const K &a, const K &b)
{
    const bool has1 = a.LocationRank >= 0;
    const bool has2 = b.LocationRank >= 0;
    if (has1 && has2)
        return Diff(a.LocationRank, b.LocationRank);
    if (has1 != has2)
        return has1 ? -1 : 1;
    return 0;
}
} // namespace

// These macros expand to lambdas that are handed to Chain as keys. They read only the cached
// fields and need no capture, whereas FX_KEY calls a member comparer and needs this.
#define FX_TIME [](const TSortKey &a, const TSortKey &b) { return KeyTime(a, b); }
#define FX_COURT [](const TSortKey &a, const TSortKey &b) { return KeyCourt(a, b); }
#define FX_LOCATION [](const TSortKey &a, const TSortKey &b) { return KeyLocation(a, b); }
// Needs kEventNameKey in the SortBy call; without it every rank is 0 and the key decides nothing.
#define FX_EVENTNAME [](const TSortKey &a, const TSortKey &b) { return Diff(a.EventNameRank, b.EventNameRank); }
#define FX_INT(Field) [](const TSortKey &a, const TSortKey &b) { return Diff(a.Field, b.Field); }

void TMatchList::Sort()
{
    // Runs the order chosen in MatchSort, and a value without a case of its own sorts by time.
    // Several sorts below, such as SortPriority and SortRandom, have no case here and have to be
    // called directly.
    switch (MatchSort) {
    case msTimeMatchOrder:
        SortTimeMatchOrder();
        break;
    case msMatchNrTime:
        SortMatchNrTime();
        break;
    case msEventDrawTime:
        SortEventDrawTime();
        break;
    case msDrawEventTime:
        SortDrawEventTime();
        break;
    case msCourt:
        SortCourt();
        break;
    case msLocation:
        SortLocation();
        break;
    case msTeam1:
        SortTeam1();
        break;
    case msTeam2:
        SortTeam2();
        break;
    case msEndtime:
        SortEndTime();
        break;
    case msTime:
    default:
        SortTime();
        break;
    }
}

void TMatchList::SortTime()
{
    // The sign is applied to the result of the whole chain, so a descending sort reverses the
    // tie-breaking keys too. The ID at the end gives matches that tie on time and court a fixed
    // order.
    const int sign = SortAscending ? 1 : -1;
    SortBy([=](const TSortKey &a, const TSortKey &b) { return sign * Chain(a, b, FX_TIME, FX_COURT, FX_INT(ID)); });
}

// The order within a time slot on which TMatch::MoveWithin and CalculateMatchOrder build. The
// planning of the cell, and in table tennis the table, come before the match order, so a change to
// this chain has to be matched in PlacesCanBeExchanged and in the exchange of cells.
void TMatchList::SortTimeMatchOrder()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &a, const TSortKey &b) {
        // The sport is read at each comparison.
        const TTournament *t = First() ? First()->Tournament() : nullptr;
        // The list is not rewritten until the quicksort is done, so First() is the same match at
        // each comparison. Without a tournament the tennis rules apply.
        const int sport = t ? t->Sport : SportTennis;
        // Outside table tennis this key returns 0 and the match order decides before the court
        // does.
        auto courtForTables = [sport](const TSortKey &x, const TSortKey &y) {
            return sport == SportTableTennis ? KeyCourt(x, y) : 0;
        };
        // In judo the match number decides before the round; in other sports it has its turn only
        // after the round.
        auto matchNrForJudo = [sport, this](const TSortKey &x, const TSortKey &y) {
            return sport == SportJudo ? CompareMatchNr(x.Match, y.Match) : 0;
        };
        return sign * Chain(a, b, FX_TIME, FX_INT(OopPlanning), courtForTables, FX_INT(MatchOrder), FX_COURT,
                            FX_INT(DrawID), matchNrForJudo, FX_INT(RoundNr), FX_INT(MatchNr), FX_INT(ID));
    });
}

void TMatchList::SortMatchNrTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=](const TSortKey &a, const TSortKey &b) {
        // Matches that share a number, for instance in different draws, are ordered by time and
        // then by court.
        return sign * Chain(a, b, FX_INT(MatchNr), FX_TIME, FX_COURT, FX_INT(ID));
    });
}

void TMatchList::SortEventDrawTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy(
        [=](const TSortKey &a, const TSortKey &b) {
            // The event name separates events that share a sort order, and the draw ID then keeps
            // the matches of each draw together.
            return sign * Chain(a, b, FX_INT(EventOrder), FX_EVENTNAME, FX_INT(DrawID), FX_TIME, FX_INT(MatchNr),
                                FX_COURT, FX_INT(ID));
        },
        kEventNameKey);
}

void TMatchList::SortDrawEventTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &a, const TSortKey &b) {
        // The draw name leads, so draws of the same name in different events stand next to each
        // other and are then separated by the event ID.
        return sign * Chain(a, b, FX_KEY(CompareDrawName), FX_KEY(CompareEvent), FX_TIME, FX_INT(MatchNr), FX_COURT,
                            FX_INT(ID));
    });
}

void TMatchList::SortCourt()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy(
        [=](const TSortKey &a, const TSortKey &b) {
            // In ascending order the matches without a court come last, and there the location
            // groups them. On one court, the time, the cell and the match order decide in turn.
            return sign *
                   Chain(a, b, FX_COURT, FX_LOCATION, FX_TIME, FX_INT(OopPlanning), FX_INT(MatchOrder), FX_INT(ID));
        },
        kLocationKey);
}

void TMatchList::SortLocation()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy(
        [=](const TSortKey &a, const TSortKey &b) {
            // Within a location the matches are listed court by court, each court in order of
            // time.
            return sign * Chain(a, b, FX_LOCATION, FX_COURT, FX_TIME, FX_INT(MatchOrder), FX_INT(ID));
        },
        kLocationKey);
}

void TMatchList::SortLocationTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy(
        [=](const TSortKey &a, const TSortKey &b) {
            // Differs from SortLocation in that time comes before court, so a location's matches
            // run through the day across its courts.
            return sign * Chain(a, b, FX_LOCATION, FX_TIME, FX_COURT, FX_INT(MatchOrder), FX_INT(ID));
        },
        kLocationKey);
}

void TMatchList::SortTeam1()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &a, const TSortKey &b) {
        // The names are not cached: CompareTeam1 builds both texts at each comparison, and
        // CompareTeam2 does so only if the first names tie.
        return sign * Chain(a, b, FX_KEY(CompareTeam1), FX_KEY(CompareTeam2), FX_INT(ID));
    });
}

void TMatchList::SortTeam2()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &a, const TSortKey &b) {
        // The same keys as SortTeam1 with the two sides exchanged.
        return sign * Chain(a, b, FX_KEY(CompareTeam2), FX_KEY(CompareTeam1), FX_INT(ID));
    });
}

void TMatchList::SortEndTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &a, const TSortKey &b) {
        // The end time is read from the matches themselves, since TSortKey holds only the play
        // time.
        return sign * Chain(a, b, FX_KEY(CompareEndTime), FX_INT(ID));
    });
}

void TMatchList::SortEventRound()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &a, const TSortKey &b) {
        // Higher stage display order first.
        auto stageDescending = [this](const TSortKey &x, const TSortKey &y) {
            // The minus sign reverses this one key within the chain. A descending sort turns it
            // round once more, so the lower display order then comes first.
            return -CompareDrawStage(x.Match, y.Match);
        };
        return sign * Chain(a, b, FX_KEY(CompareEvent), stageDescending, FX_INT(RoundNr), FX_INT(MatchNr), FX_INT(ID));
    });
}

void TMatchList::SortPlanning()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=](const TSortKey &a, const TSortKey &b) {
        // The operands are exchanged, so with SortAscending set the highest planning number still
        // comes first. SortPlanningAsc is the sort that starts with the lowest.
        auto planningDescending = [](const TSortKey &x, const TSortKey &y) {
            return Diff(y.Match->Planning, x.Match->Planning);
        };
        return sign * Chain(a, b, planningDescending, FX_INT(ID));
    });
}

void TMatchList::SortPlanningAsc()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &a, const TSortKey &b) {
        return sign * Chain(a, b, FX_KEY(ComparePlanning), FX_INT(ID));
    });
}

void TMatchList::SortPriority()
{
    // Takes no account of SortAscending: the highest priority is first either way. There is no
    // second key, so matches of equal priority have no defined order among themselves.
    SortBy([this](const TSortKey &a, const TSortKey &b) { return ComparePriority(a.Match, b.Match); });
}

void TMatchList::SortOrderOfPlay()
{
    // Also independent of SortAscending; matches without a scheduled cell share the key 0.
    SortBy([this](const TSortKey &a, const TSortKey &b) { return CompareOrderOfPlay(a.Match, b.Match); });
}

void TMatchList::SortMatchOrder()
{
    // Unlike SortTimeMatchOrder, this ignores the cell's planning and the court, as well as
    // SortAscending.
    SortBy([](const TSortKey &a, const TSortKey &b) { return Chain(a, b, FX_TIME, FX_INT(MatchOrder)); });
}

void TMatchList::SortDateCourtTime()
{
    // The day comes first, so that each day lists its courts in turn and each court its matches by
    // time. With the court first, the days of one court would follow each other instead.
    SortBy([](const TSortKey &a, const TSortKey &b) {
        return Chain(
            a, b, [](const TSortKey &x, const TSortKey &y) { return KeyDay(x, y); }, FX_COURT, FX_TIME);
    });
}

void TMatchList::SortRoundNr()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &ka, const TSortKey &kb) {
        const TMatch *a = ka.Match;
        const TMatch *b = kb.Match;
        // The draw of the first match decides which keys apply.
        const TDraw *draw = a->Draw();
        // The kind of draw part is compared first; the keys after it are tried only while c is
        // still 0.
        int c = CompareMatchDrawType(a, b);
        if (c == 0 && draw && draw->DrawType == DrawTypeCompass)
            c = CompassSectionKey(a) - CompassSectionKey(b);
        // Integer division groups the planning numbers in blocks of 10000: 20003 and 20107 both
        // give 2 and go on to the round, while 30001 gives 3 and comes later.
        if (c == 0 && draw && draw->IsElimination())
            c = Diff(a->Planning / 10000, b->Planning / 10000);
        if (c == 0)
            c = Chain(ka, kb, FX_INT(RoundNr), FX_INT(MatchNr), FX_KEY(ComparePlanning));
        return sign * c;
    });
}

void TMatchList::SortInitMatchNr()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TSortKey &ka, const TSortKey &kb) {
        const TMatch *a = ka.Match;
        const TMatch *b = kb.Match;
        const TDraw *draw = a->Draw();
        int c = 0;
        // Compass draws are ordered by section before anything else, with the same section key as
        // in SortRoundNr.
        if (draw && draw->DrawType == DrawTypeCompass)
            c = CompassSectionKey(a) - CompassSectionKey(b);
        if (c == 0 && draw && draw->IsElimination()) {
            // In the two repechage forms the key weaves the consolation rounds in between the main
            // rounds. Other elimination draws use the blocks of 10000 planning numbers, as
            // SortRoundNr does.
            if (draw->Consolation == ConsolationTypeRepechageSemiFinalists)
                c = RepechageKey(a) - RepechageKey(b);
            else if (draw->Consolation == ConsolationTypeRepechageAllRounds)
                c = AllRoundsRepechageKey(a) - AllRoundsRepechageKey(b);
            else
                c = Diff(a->Planning / 10000, b->Planning / 10000);
        }
        // Reached by draws that are neither compass nor elimination, and by matches that tie on
        // the keys above.
        if (c == 0) {
            // Higher elimination section first.
            auto sectionDescending = [this](const TSortKey &x, const TSortKey &y) {
                return -CompareSection(x.Match, y.Match);
            };
            c = Chain(ka, kb, FX_INT(RoundNr), sectionDescending, FX_INT(MatchNr), FX_KEY(ComparePlanning));
        }
        return sign * c;
    });
}

void TMatchList::SortRandom()
{
    // The tags are drawn before the sort and stay fixed during it. Drawing them inside the
    // comparer would give contradictory answers for the same pair of matches.
    for (TMatch *m : *this)
        if (m)
            m->RandomTag = RandomBetween(1, 10000);
    SortBy([](const TSortKey &a, const TSortKey &b) { return Diff(a.Match->RandomTag, b.Match->RandomTag); });
}

#undef FX_KEY
#undef FX_TIME
#undef FX_COURT
#undef FX_LOCATION
#undef FX_EVENTNAME
#undef FX_INT
