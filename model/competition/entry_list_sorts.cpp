// The sorts of TEntryList: each is a key chain of the entry comparers
// (model/competition/entry_comparers.h), the list's own comparers and a
// few keys of the list's stage, run by the exchange sort.

#include "model/competition/entry_list.h"

#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/event.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw_final_position.h"
#include "model/people/player.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/tournament/tournament.h"

#include "common/text_compare.h"

#include <functional>
#include <unordered_map>

namespace {

template <typename T>
int Order(T a, T b)
{
    return (a > b) - (a < b);
}

// The first non-zero key decides.
template <typename... Keys>
int Chain(const TEntry *a, const TEntry *b, Keys... keys)
{
    int r = 0;
    (void)(((r = keys(a, b)) != 0) || ...);
    return r;
}

// The name keys of the listed entries, read once per sort: comparing two
// keys answers what CompareEntryNames answers.
class TNameKeys {
public:
    explicit TNameKeys(const TEntryList &list)
    {
        FKeys.reserve(static_cast<size_t>(list.Count()));
        for (const TEntry *e : list)
            FKeys.emplace(e, EntryNameKey(e));
    }
    int operator()(const TEntry *a, const TEntry *b) const { return Order(CompareText(Key(a), Key(b)), 0); }

private:
    const QString &Key(const TEntry *e) const
    {
        auto it = FKeys.find(e);
        return it != FKeys.end() ? it->second : FNone;
    }
    std::unordered_map<const TEntry *, QString> FKeys;
    QString FNone;
};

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
    return
        [stage](const TEntry *a, const TEntry *b) { return stage ? Compare(InStage(a, stage), InStage(b, stage)) : 0; };
}
} // namespace

template <typename... Keys>
void TEntryList::SortBy(Keys... keys)
{
    ListExchangeSort(*this, [&](const TEntry *a, const TEntry *b) { return Chain(a, b, keys...); });
}

void TEntryList::SortName()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryEvents, std::cref(names), &CompareEntryPlayerIDs);
}

void TEntryList::SortPlayerName()
{
    const TNameKeys names(*this);
    SortBy(std::cref(names), &CompareEntryPlayerIDs);
}

void TEntryList::SortNr()
{
    SortBy(&CompareEntryEvents, &CompareEntryPlayerIDs);
}

void TEntryList::SortState()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryEvents, &CompareEntryStates, std::cref(names));
}

void TEntryList::SortEntryDate()
{
    SortBy(&CompareEntryEvents, &CompareEntryDates, &CompareEntryPlayerIDs);
}

void TEntryList::SortClub()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryEvents, &CompareEntryClubs, std::cref(names));
}

void TEntryList::SortClubPlayer()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryClubs, std::cref(names));
}

void TEntryList::SortCountry()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryEvents, &CompareEntryCountries, &CompareEntryRankings, &CompareEntryStates, std::cref(names));
}

void TEntryList::SortCounty()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryEvents, &CompareEntryCounties, &CompareEntryRankings, &CompareEntryStates, std::cref(names));
}

void TEntryList::SortDistrict()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryEvents, &CompareEntryDistricts, &CompareEntryClubs, std::cref(names));
}

void TEntryList::SortEventOrder()
{
    const TTournament *t = Count() > 0 && First() ? First()->Tournament() : nullptr;
    if (!t)
        return;
    const TEvents &events = *t->Events;
    SortBy([&events](const TEntry *a, const TEntry *b) {
        return Order(events.IndexOf(a ? a->Event() : nullptr), events.IndexOf(b ? b->Event() : nullptr));
    });
}

void TEntryList::SortNationalRanking()
{
    const TNameKeys names(*this);
    SortBy(&CompareNationalRanking, &CompareAcceptTB, std::cref(names));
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
    const TNameKeys names(*this);
    SortBy(ByEventKind(&CompareSeedRankingJunior, &CompareJuniorDoublesSeedRanking), std::cref(names));
}

namespace {
int CompareSeniorSinglesSeed(const TEntry *a, const TEntry *b)
{
    return Chain(a, b, &TEntryList::CompareSeedPointsSenior, &TEntryList::CompareAgeGroup,
                 &TEntryList::CompareSeedRankingSenior);
}
} // namespace

void TEntryList::SortSeedSeniorPoints()
{
    const TNameKeys names(*this);
    SortBy(&CompareEntryEvents, StageKey<&CompareStageEntrySeeds>(Stage),
           ByEventKind(&CompareSeniorSinglesSeed, &CompareSeedPointsSeniorDoubles), std::cref(names));
}

void TEntryList::SortSeniorSeedPoints()
{
    const TNameKeys names(*this);
    SortBy(ByEventKind(&CompareSeniorSinglesSeed, &CompareSeedPointsSeniorDoubles),
           StageKey<&CompareStageEntrySeedTieBreaks>(Stage), std::cref(names));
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
    const TNameKeys names(*this);
    SortBy([](const TEntry *a, const TEntry *b) { return CompareLostInRound(b, a); },
           StageKey<&CompareStageEntrySeedTieBreaks>(Stage), std::cref(names));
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
    SortBy(&CompareEntryEvents, [&rank](const TEntry *a, const TEntry *b) { return Order(rank(a), rank(b)); });
}

void TEntryList::SortDrawFinalPosition(TStage *stage)
{
    SortBy([stage](const TEntry *a, const TEntry *b) {
        const TDrawFinalPosition *f1 = a ? a->StageFinalPosition(stage) : nullptr;
        const TDrawFinalPosition *f2 = b ? b->StageFinalPosition(stage) : nullptr;
        if (!f1 || !f2)
            return 0;
        const int r = Order(f1->Position1, f2->Position1);
        return r != 0 ? r : Order(f1->Position2, f2->Position2);
    });
}

void TEntryList::SortRoundRobinRanking(TStage *drawStage)
{
    SortBy([drawStage](const TEntry *a, const TEntry *b) {
        return Order(a ? a->StageRanking(drawStage) : 999, b ? b->StageRanking(drawStage) : 999);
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
