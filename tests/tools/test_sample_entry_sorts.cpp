// Every entry-list sort on the sample tournaments' entries gives the order
// of the exchange sort that the sorts are defined by: the reference below
// runs it comparison by comparison over the very key chain of each sort.

#include "model/competition/entry.h"
#include "model/competition/entry_list.h"
#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// An entry list whose every sort also runs the plain exchange sort over its
// key chain and counts the sorts whose orders differ.
class TCheckedEntryList : public TEntryList {
public:
    int Sorts = 0;
    int Differ = 0;

protected:
    // Hooks in where the base class turns a comparison into an order. The comparison takes two
    // positions in the list, and the result holds positions too, not entries.
    std::vector<int> SortOrder(int count, const std::function<int(int, int)> &compare) const override
    {
        std::vector<int> reference(static_cast<size_t>(count));
        std::iota(reference.begin(), reference.end(), 0);
        // Equal keys need not keep their order here, which is why a stable sort is no substitute.
        // With keys 2, 2, 1 the positions 0, 1, 2 become 2, 1, 0, since the swap of 0 and 2
        // carries the first 2 past the second; a stable sort would give 2, 0, 1. Writing i + 1 <
        // size also keeps an empty list from wrapping the unsigned bound.
        for (size_t i = 0; i + 1 < reference.size(); ++i)
            for (size_t j = i + 1; j < reference.size(); ++j)
                if (compare(reference[i], reference[j]) > 0)
                    std::swap(reference[i], reference[j]);
        std::vector<int> order = TEntryList::SortOrder(count, compare);
        // SortOrder is const in the base class, so the counters are reached through a cast. This
        // is defined behaviour as long as the list object itself is not const, as in
        // ExpectReferenceOrders.
        auto *self = const_cast<TCheckedEntryList *>(this);
        ++self->Sorts;
        // Whole orders are compared, so entries that tie must also land in the same places.
        if (order != reference)
            ++self->Differ;
        return order;
    }
};

using TSort = void (*)(TEntryList &, TStage *);

// The name goes into the failure message. The lambdas in the table capture nothing and therefore
// convert to the plain function pointer.
struct TNamedSort {
    const char *Name;
    TSort Sort;
};

// Makes the method's name both the text and the call, so the two cannot drift apart. The stage
// argument is ignored.
#define FX_SORT(name)                                                                                                  \
    {                                                                                                                  \
#name, [](TEntryList & l, TStage *) { l.name(); }                                                              \
    }

// The last two sorts take the stage as an argument and are written out without the macro. Both
// algorithms run the same comparison, so the random sorts also have to answer alike each time a
// pair is asked about.
const TNamedSort Sorts[] = {
    FX_SORT(SortName),
    FX_SORT(SortPlayerName),
    FX_SORT(SortNr),
    FX_SORT(SortState),
    FX_SORT(SortEntryDate),
    FX_SORT(SortClub),
    FX_SORT(SortClubPlayer),
    FX_SORT(SortCountry),
    FX_SORT(SortCounty),
    FX_SORT(SortDistrict),
    FX_SORT(SortEventOrder),
    FX_SORT(SortNationalRanking),
    FX_SORT(SortITFOrder),
    FX_SORT(SortAcceptType),
    FX_SORT(SortAcceptMethod),
    FX_SORT(SortStatusAcceptMethod),
    FX_SORT(SortQStatusAcceptMethod),
    FX_SORT(SortLevel),
    FX_SORT(SortFinalPosition),
    FX_SORT(SortSeedRanking),
    FX_SORT(SortSeedPoints),
    FX_SORT(SortSeedRating),
    FX_SORT(SortRanking),
    FX_SORT(SortRatingRanking),
    FX_SORT(SortRatingRecentForm),
    FX_SORT(SortPoints),
    FX_SORT(SortWTN),
    FX_SORT(SortAvgRating),
    FX_SORT(SortITFRanking),
    FX_SORT(SortEuropeSeedOrder),
    FX_SORT(SortSeedSeniorPoints),
    FX_SORT(SortSeniorSeedPoints),
    FX_SORT(SortChip),
    FX_SORT(SortQChip),
    FX_SORT(SortLuckyLoser),
    FX_SORT(SortVAVCombinedRanking),
    FX_SORT(SortRandom),
    FX_SORT(SortWeightRandom),
    {"SortDrawFinalPosition", [](TEntryList &l, TStage *s) { l.SortDrawFinalPosition(s); }},
    {"SortRoundRobinRanking", [](TEntryList &l, TStage *s) { l.SortRoundRobinRanking(s); }},
};

#undef FX_SORT

struct TSampleCase {
    TSampleSport Sport;
    int Players;
};

class SampleEntrySorts : public ::testing::TestWithParam<TSampleCase> {
protected:
    SampleEntrySorts()
    {
        // Just the player count is set; the other options keep their defaults.
        TSampleOptions options;
        options.Players = GetParam().Players;
        BuildSample(GetParam().Sport, T, options);
    }

    // Runs every sort on the list (from its order as given each time) and
    // on the list shuffled, and expects each sort's order to be the
    // reference's.
    void ExpectReferenceOrders(const TEntryList &entries, TStage *stage)
    {
        // A fixed seed repeats the same shuffle on every run with the same standard library, so a
        // failure can be reproduced.
        std::mt19937 rng(66);
        TEntryList shuffled(entries);
        std::shuffle(shuffled.Raw().begin(), shuffled.Raw().end(), rng);
        // The cast gives both pointers one type, without which the braced list could not be
        // deduced.
        for (const TEntryList *start : {&entries, static_cast<const TEntryList *>(&shuffled)})
            for (const TNamedSort &sort : Sorts) {
                // A new list for each sort starts from the given order, not from the previous
                // sort's result, and with both counters at 0.
                TCheckedEntryList list;
                for (TEntry *e : *start)
                    list.Add(e);
                // The stage is set on the list as well as passed on, since the sorts made by the
                // macro drop the argument.
                list.Stage = stage;
                sort.Sort(list, stage);
                EXPECT_EQ(list.Differ, 0) << sort.Name << " on " << list.Count() << " entries";
                EXPECT_EQ(list.Count(), start->Count());
                // Guards the first check: a sort that did not go through SortOrder would leave
                // Differ at 0 and seem to agree.
                EXPECT_EQ(list.Sorts, 1) << sort.Name;
            }
    }

    TTournament T;
};

TEST_P(SampleEntrySorts, EverySortOfTheTournamentsEntriesKeepsTheExchangeSortsOrder)
{
    TEntryList all;
    for (int i = 0; i < T.Entries->Count(); ++i)
        all.Add(T.Entries->Items(i));
    ASSERT_GT(all.Count(), 100);
    // The first stage stands in for the whole tournament's entries; it is null if there are no
    // stages.
    TStage *stage = T.Stages->Count() > 0 ? T.Stages->Items(0) : nullptr;
    ExpectReferenceOrders(all, stage);
}

TEST_P(SampleEntrySorts, EverySortOfEachEventsEntriesKeepsTheExchangeSortsOrder)
{
    int events = 0;
    for (int i = 0; i < T.Events->Count(); ++i) {
        TEvent *event = T.Events->Items(i);
        TStage *stage = event->Stages.Count() > 0 ? event->Stages.Get(0) : nullptr;
        // Fewer than two entries leave nothing to order. Skipped events are not counted, so the
        // final check fails if every event was skipped.
        if (event->Entries.Count() < 2 || !stage)
            continue;
        ++events;
        ExpectReferenceOrders(event->Entries, stage);
    }
    EXPECT_GT(events, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleEntrySorts,
                         ::testing::Values(TSampleCase{TSampleSport::Judo, 0}, TSampleCase{TSampleSport::Badminton, 0}),
                         [](const auto &info) {
                             // The count is part of the name, giving Judo0 and Badminton0, so a
                             // further case of the same sport with another count keeps a name of
                             // its own.
                             return std::string(info.param.Sport == TSampleSport::Judo ? "Judo" : "Badminton") +
                                    std::to_string(info.param.Players);
                         });

} // namespace
