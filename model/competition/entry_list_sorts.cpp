// The sorts of TEntryList: each is a key chain of the entry comparers
// (model/competition/entry_comparers.h), the list's own comparers and a
// few keys of the list's stage, in the exchange sort's order, which
// ExchangeSortOrder finds with n log n comparisons.

#include "model/competition/entry_list.h"

#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/entry_list_seed_values.h"
#include "model/competition/event.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw_final_position.h"
#include "model/people/player.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/tournament/tournament.h"

#include "common/text_compare.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// A key whose per-entry values are read once per sort: ValueOf gives an
// entry's value, Compare compares two values and answers what the key's
// comparer answers for their entries.
template <typename ValueOf, typename Compare>
struct TCachedKey {
    ValueOf Value;
    Compare CompareValues;
};

template <typename ValueOf, typename Compare>
TCachedKey<ValueOf, Compare> Cached(ValueOf valueOf, Compare compare)
{
    return {valueOf, compare};
}

// A key of a chain as a comparer of indices into the entries: a plain
// comparer is asked about the entries, a cached key compares the values
// it read for them.
template <typename Compare>
auto IndexKey(Compare compare, const std::vector<TEntry *> &entries)
{
    return [compare, &entries](int a, int b) {
        return std::invoke(compare, entries[static_cast<size_t>(a)], entries[static_cast<size_t>(b)]);
    };
}

template <typename ValueOf, typename Compare>
auto IndexKey(const TCachedKey<ValueOf, Compare> &key, const std::vector<TEntry *> &entries)
{
    using Value = std::decay_t<std::invoke_result_t<ValueOf, const TEntry *>>;
    std::vector<Value> values;
    values.reserve(entries.size());
    for (const TEntry *e : entries)
        values.push_back(std::invoke(key.Value, e));
    return [values = std::move(values), compare = key.CompareValues](int a, int b) {
        return compare(values[static_cast<size_t>(a)], values[static_cast<size_t>(b)]);
    };
}

// The name key: compares as CompareEntryNames does.
auto NameKey()
{
    return Cached(&EntryNameKey, [](const QString &a, const QString &b) { return CompareOrder(CompareText(a, b), 0); });
}

bool IsDoubles(const TEntry *e)
{
    return e && e->Event() && e->Event()->IsDoubles();
}

// A key that differs for singles and doubles events: entries of one kind
// compare by that kind's keys; in a list that holds both, singles entries
// go first, so that the order does not depend on which of the two is
// asked first.
template <typename Singles, typename Doubles>
auto ByEventKind(Singles singles, Doubles doubles)
{
    return [singles, doubles](const TEntry *a, const TEntry *b) {
        const bool da = IsDoubles(a), db = IsDoubles(b);
        if (da != db)
            return CompareBooleans(da, db);
        return da ? doubles(a, b) : singles(a, b);
    };
}

// The keys of the list's stage. An entry without a stage entry in the
// stage counts as one with a blank stage entry (unseeded, no chip, no
// tie-break); without a stage every entry is equal.
const TStageEntry &BlankStageEntry()
{
    static const TStageEntry blank;
    return blank;
}

const TStageEntry *InStage(const TEntry *e, const TStage *stage)
{
    const TStageEntry *se = e ? e->StageEntries.FindStage(stage) : nullptr;
    return se ? se : &BlankStageEntry();
}

template <TStageEntryCompare Compare>
auto StageKey(const TStage *stage)
{
    return Cached([stage](const TEntry *e) { return stage ? InStage(e, stage) : nullptr; },
                  [](const TStageEntry *a, const TStageEntry *b) { return a && b ? Compare(a, b) : 0; });
}
} // namespace

std::vector<int> TEntryList::SortOrder(int count, const std::function<int(int, int)> &compare) const
{
    return ExchangeSortOrder(count, compare);
}

template <typename... Keys>
void TEntryList::SortBy(Keys... keys)
{
    const int n = Count();
    if (n <= 1)
        return;
    std::vector<TEntry *> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        entries[static_cast<size_t>(i)] = Get(i);
    auto chain = std::make_tuple(IndexKey(keys, entries)...);
    const std::vector<int> order = SortOrder(n, [&chain](int a, int b) {
        return std::apply(
            [a, b](const auto &...key) {
                int r = 0;
                (void)(((r = key(a, b)) != 0) || ...);
                return r;
            },
            chain);
    });
    for (int i = 0; i < n; ++i)
        Put(i, entries[static_cast<size_t>(order[static_cast<size_t>(i)])]);
}

void TEntryList::SortName()
{
    SortBy(&CompareEntryEvents, NameKey(), &CompareEntryPlayerIDs);
}

void TEntryList::SortPlayerName()
{
    SortBy(NameKey(), &CompareEntryPlayerIDs);
}

void TEntryList::SortNr()
{
    SortBy(&CompareEntryEvents, &CompareEntryPlayerIDs);
}

void TEntryList::SortState()
{
    SortBy(&CompareEntryEvents, &CompareEntryStates, NameKey());
}

void TEntryList::SortEntryDate()
{
    SortBy(&CompareEntryEvents, &CompareEntryDates, &CompareEntryPlayerIDs);
}

void TEntryList::SortClub()
{
    SortBy(&CompareEntryEvents, &CompareEntryClubs, NameKey());
}

void TEntryList::SortClubPlayer()
{
    SortBy(&CompareEntryClubs, NameKey());
}

void TEntryList::SortCountry()
{
    SortBy(&CompareEntryEvents, &CompareEntryCountries, &CompareEntryRankings, &CompareEntryStates, NameKey());
}

void TEntryList::SortCounty()
{
    SortBy(&CompareEntryEvents, &CompareEntryCounties, &CompareEntryRankings, &CompareEntryStates, NameKey());
}

void TEntryList::SortDistrict()
{
    SortBy(&CompareEntryEvents, &CompareEntryDistricts, &CompareEntryClubs, NameKey());
}

void TEntryList::SortEventOrder()
{
    const TTournament *t = Count() > 0 && First() ? First()->Tournament() : nullptr;
    if (!t)
        return;
    const TEvents &events = *t->Events;
    SortBy([&events](const TEntry *a, const TEntry *b) {
        return CompareOrder(events.IndexOf(a ? a->Event() : nullptr), events.IndexOf(b ? b->Event() : nullptr));
    });
}

void TEntryList::SortNationalRanking()
{
    SortBy(&CompareNationalRanking, &CompareAcceptTB, NameKey());
}

void TEntryList::SortITFOrder()
{
    SortBy(&CompareStagetype, &CompareITFOrder, &CompareAcceptType, &CompareAcceptPosition);
}

void TEntryList::SortAcceptType()
{
    SortBy(&CompareAcceptType, &CompareAcceptPosition);
}

void TEntryList::SortAcceptMethod()
{
    SortBy(&CompareAcceptType, &CompareAcceptPosition, &CompareEntryRankings);
}

void TEntryList::SortStatusAcceptMethod()
{
    SortBy(&CompareAcceptType, &CompareAcceptPosition);
}

void TEntryList::SortQStatusAcceptMethod()
{
    SortBy(&CompareAcceptType, &CompareAcceptPosition);
}

void TEntryList::SortLevel()
{
    SortBy(&CompareEntryEvents, StageKey<&CompareStageEntrySeeds>(Stage), &CompareEntryLevels);
}

void TEntryList::SortFinalPosition()
{
    SortBy(&CompareEntryEvents, &CompareFinalPosition);
}

void TEntryList::SortSeedRanking()
{
    SortBy(&CompareEntryEvents, StageKey<&CompareStageEntrySeeds>(Stage), &CompareEntryRankings, &CompareEntryRatings);
}

void TEntryList::SortSeedPoints()
{
    SortBy(&CompareEntryEvents, StageKey<&CompareStageEntrySeeds>(Stage), &CompareEntryPoints, &CompareEntryRankings);
}

void TEntryList::SortSeedRating()
{
    SortBy(&CompareEntryEvents, StageKey<&CompareStageEntrySeeds>(Stage), &CompareEntryRatings, &CompareEntryRankings);
}

void TEntryList::SortRanking()
{
    SortBy(&CompareEntryEvents, &CompareEntryRankings, &CompareEntryRatings);
}

void TEntryList::SortRatingRanking()
{
    SortBy(&CompareEntryEvents, &CompareEntryRatings, &CompareEntryRankings);
}

void TEntryList::SortRatingRecentForm()
{
    SortBy(&CompareEntryEvents, &CompareEntryRatings, &CompareRecentForm);
}

void TEntryList::SortPoints()
{
    SortBy(&CompareEntryEvents, &CompareEntryPoints, &CompareEntryRatings);
}

void TEntryList::SortWTN()
{
    SortBy(&CompareEntryEvents, &CompareEntryWTN);
}

void TEntryList::SortAvgRating()
{
    SortBy(&CompareEntryEvents, &CompareAvgRating, &CompareEntryRankings);
}

void TEntryList::SortITFRanking()
{
    SortBy(ByEventKind(&CompareEntryRankings, &CompareCombinedSeedRanking));
}

void TEntryList::SortEuropeSeedOrder()
{
    SortBy(ByEventKind(&CompareSeedRankingJunior, &CompareJuniorDoublesSeedRanking), NameKey());
}

namespace {
// The senior seed key of singles and doubles entries, read once per entry:
// ByEventKind over the singles chain (seed points, age group, seed rank)
// and the doubles points.
struct TSeniorSeedKey {
    bool Doubles = false;
    TSeniorSeedValues Singles;
    TSeniorDoublesValues Pair;
};

auto SeniorSeedKey()
{
    return Cached(
        [ageGroups = std::make_shared<TEntryAgeGroups>()](const TEntry *e) {
            TSeniorSeedKey key;
            key.Doubles = IsDoubles(e);
            if (key.Doubles)
                key.Pair = SeniorDoublesValues(e);
            else
                key.Singles = SeniorSeedValues(e, *ageGroups);
            return key;
        },
        [](const TSeniorSeedKey &a, const TSeniorSeedKey &b) {
            if (a.Doubles != b.Doubles)
                return CompareBooleans(a.Doubles, b.Doubles);
            return a.Doubles ? CompareSeniorDoublesValues(a.Pair, b.Pair)
                             : CompareSeniorSeedValues(a.Singles, b.Singles);
        });
}
} // namespace

void TEntryList::SortSeedSeniorPoints()
{
    SortBy(&CompareEntryEvents, StageKey<&CompareStageEntrySeeds>(Stage), SeniorSeedKey(), NameKey());
}

void TEntryList::SortSeniorSeedPoints()
{
    SortBy(SeniorSeedKey(), StageKey<&CompareStageEntrySeedTieBreaks>(Stage), NameKey());
}

void TEntryList::SortChip()
{
    SortBy(StageKey<&CompareStageEntryChips>(Stage), &CompareEntryRankings,
           StageKey<&CompareStageEntrySeedTieBreaks>(Stage));
}

void TEntryList::SortQChip()
{
    SortChip();
}

void TEntryList::SortLuckyLoser()
{
    SortBy([](const TEntry *a, const TEntry *b) { return CompareLostInRound(b, a); },
           StageKey<&CompareStageEntrySeedTieBreaks>(Stage), NameKey());
}

void TEntryList::SortVAVCombinedRanking()
{
    if (Count() == 0)
        return;
    const TEntry *first = First();
    const TTournament *t = first ? first->Tournament() : nullptr;
    const TRankingCategory *category = nullptr;
    if (t && first->Event())
        category = t->RankingCategories->FindCategory(first->Event()->Gender, 0, 0, 0, 0, 0, nullptr, nullptr);
    auto rank = [category](const TEntry *e) {
        const TPlayer *p = e ? e->Player1() : nullptr;
        const TRankingEntry *r = p && category ? p->RankingEntries.FindCategory(category) : nullptr;
        return r ? r->Rank : 999999;
    };
    SortBy(&CompareEntryEvents, [&rank](const TEntry *a, const TEntry *b) { return CompareOrder(rank(a), rank(b)); });
}

void TEntryList::SortDrawFinalPosition(TStage *stage)
{
    SortBy([stage](const TEntry *a, const TEntry *b) {
        const TDrawFinalPosition *f1 = a ? a->StageFinalPosition(stage) : nullptr;
        const TDrawFinalPosition *f2 = b ? b->StageFinalPosition(stage) : nullptr;
        if (!f1 || !f2)
            return 0;
        const int r = CompareOrder(f1->Position1, f2->Position1);
        return r != 0 ? r : CompareOrder(f1->Position2, f2->Position2);
    });
}

void TEntryList::SortRoundRobinRanking(TStage *drawStage)
{
    SortBy([drawStage](const TEntry *a, const TEntry *b) {
        return CompareOrder(a ? a->StageRanking(drawStage) : 999, b ? b->StageRanking(drawStage) : 999);
    });
}

void TEntryList::SortRandom()
{
    for (TEntry *e : *this)
        if (e)
            e->RandomTag = RandomBetween(1, 10000);
    SortBy(&CompareRandom);
}

void TEntryList::SortWeightRandom()
{
    for (TEntry *e : *this)
        if (e)
            e->RandomTag = RandomBetween(1, 10000);
    SortBy(&CompareWeight, &CompareRandom);
}
