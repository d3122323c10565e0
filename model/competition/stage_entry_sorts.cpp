// The display and seeding sorts of a stage-entry list: key chains of the
// entry comparers (on the stage entries' entries) and the stage-entry
// comparers; and the ranking keys of the seeding tie-breaks.

#include "model/competition/stage_lists.h"

#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/event.h"
#include "model/competition/stage_entry.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/organisations.h"

namespace {

// Turns an entry comparer into a stage-entry comparer at compile time, so that both kinds can
// stand in one SortChain list.
template <TEntryCompare Compare>
constexpr TStageEntryCompare OnEntries = &CompareStageEntryEntries<Compare>;

const TEvent *EventOf(const TStageEntry *se)
{
    const TEntry *e = se ? se->Entry() : nullptr;
    return e ? e->Event() : nullptr;
}

// The events' SortOrder and, for stage entries of one sort order, the
// list's seed comparison.
int CompareSortOrderThenSeed(const TStageEntry *a, const TStageEntry *b)
{
    const TEvent *ea = EventOf(a), *eb = EventOf(b);
    const int sa = ea ? ea->SortOrder : 0, sb = eb ? eb->SortOrder : 0;
    if (sa != sb)
        return sa < sb ? -1 : 1;
    return TStageEntryList::CompareSeed(a, b);
}

} // namespace

void TStageEntryList::SortChip()
{
    SortChain({&CompareStageEntryChips, &CompareStageEntrySeedTieBreaks});
}

void TStageEntryList::SortClub()
{
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryClubs>, OnEntries<CompareEntryNames>});
}

void TStageEntryList::SortCountry()
{
    // Within a country the ranking comes first; state and name only separate equal rankings.
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryCountries>, OnEntries<CompareEntryRankings>,
               OnEntries<CompareEntryStates>, OnEntries<CompareEntryNames>});
}

void TStageEntryList::SortCounty()
{
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryCounties>, OnEntries<CompareEntryRankings>,
               OnEntries<CompareEntryStates>, OnEntries<CompareEntryNames>});
}

void TStageEntryList::SortDistrict()
{
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryDistricts>, OnEntries<CompareEntryClubs>,
               OnEntries<CompareEntryNames>});
}

void TStageEntryList::SortEntryDate()
{
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryDates>, OnEntries<CompareEntryPlayerIDs>});
}

void TStageEntryList::SortLevel()
{
    SortChain({OnEntries<CompareEntryEvents>, &CompareStageEntrySeeds, OnEntries<CompareEntryLevels>});
}

void TStageEntryList::SortName()
{
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryNames>, OnEntries<CompareEntryPlayerIDs>});
}

void TStageEntryList::SortNr()
{
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryPlayerIDs>});
}

void TStageEntryList::SortRecentForm()
{
    // No event key here, so entries of different events are mixed; equal form is settled by the
    // entries' random tags, not by the RandomTag that SortRandom sets on the stage entries.
    SortChain({OnEntries<CompareEntryRecentForm>, OnEntries<CompareEntryRandomTags>});
}

void TStageEntryList::SortSeedPoints()
{
    SortChain({OnEntries<CompareEntryEvents>, &CompareStageEntrySeeds, OnEntries<CompareEntryPoints>,
               OnEntries<CompareEntryRankings>});
}

void TStageEntryList::SortSeedRanking()
{
    // Groups by the event's SortOrder rather than by CompareEntryEvents, and uses CompareSeed,
    // where an unseeded entry counts as 999. Events that share a SortOrder are therefore ranked
    // together.
    SortChain({&CompareSortOrderThenSeed, OnEntries<CompareEntryRankings>, OnEntries<CompareEntryRatings>});
}

void TStageEntryList::SortSeedRating()
{
    // The tournament is taken from the first stage entry and applied to the whole list. With an
    // empty list or no tournament the ratings are used.
    const TStageEntry *first = Count() > 0 ? Get(0) : nullptr;
    const TTournament *t = first ? first->Tournament() : nullptr;
    const TStageEntryCompare byValue =
        t && t->Organization == OrganisationCounties ? OnEntries<CompareEntryLevels> : OnEntries<CompareEntryRatings>;
    SortChain({OnEntries<CompareEntryEvents>, &CompareStageEntrySeeds, byValue, OnEntries<CompareEntryRankings>});
}

void TStageEntryList::SortSeedLevel()
{
    SortChain({OnEntries<CompareEntryEvents>, &CompareStageEntrySeeds, OnEntries<CompareEntryLevels>,
               OnEntries<CompareEntryRankings>});
}

void TStageEntryList::SortSeedWTN()
{
    SortChain({OnEntries<CompareEntryEvents>, &CompareStageEntrySeeds, OnEntries<CompareEntryWTN>});
}

void TStageEntryList::SortState()
{
    SortChain({OnEntries<CompareEntryEvents>, OnEntries<CompareEntryStates>, OnEntries<CompareEntryNames>});
}

TSeedTieKeys EntrySeedTieKeys(const TEntry *e)
{
    if (!e)
        return {};
    // Doubles entries are compared by the pair's combined values, others by player 1 alone. Both
    // cases fill the keys in the same order, ranking group, junior, pro, since CheckSeedTB
    // compares the keys as a whole.
    if (e->Event() && e->Event()->IsDoubles())
        return {e->CombinedJuniorRankingGroup(), e->CombinedSeedRankingJunior(), e->CombinedSeedRankingPro()};
    const TPlayer *p = e->Player1();
    // Without a first player both rankings are 0, but the ranking group still comes from the
    // entry, so such entries can tie with each other.
    return {e->RankingGroup(), p ? p->SeedRankingJunior : 0, p ? p->SeedRankingPro : 0};
}

TSeedTieKeys TStageEntryList::SeedTieKeys(const TStageEntry *stageEntry)
{
    return EntrySeedTieKeys(stageEntry ? stageEntry->Entry() : nullptr);
}

void TStageEntryList::CheckSeedTB()
{
    // Hands the keys above to the overload that does the drawing, so ties are judged by ranking
    // group, junior and pro ranking. Only stage entries equal in all three share a draw: (2, 15,
    // 0) and (2, 15, 0) tie, (2, 15, 7) does not.
    CheckSeedTB(&SeedTieKeys);
}
