// Sorting an entry list of 5,000 entries of one generated senior singles
// event by each of the list's sorts: the longest key chain (events, stage
// seeds, senior seed points, age group, senior seed rank, name), the
// country chain, and the chains that leave entries tied (the names repeat,
// most keys are blank), whose order among equal entries is kept too.

#include "common/datetime.h"
#include "model/competition/entry.h"
#include "model/competition/entry_list.h"
#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Times the entry list's sorts over one shared, generated tournament. The first benchmark to run
// builds it through Data(), and later ones reuse it, so they start from the same entry order. Each
// macro line below instantiates BM_Sort with one sort as a template argument, and each iteration
// sorts its own copy of the list. The shared list must therefore stay unsorted, or the remaining
// benchmarks would measure presorted input.
constexpr int kEntries = 5000;

struct Generated {
    TTournament Tournament;
    // Holds the entries in the order they were created; no shuffle step runs, the randomly drawn
    // keys alone make it unsorted.
    TEntryList Shuffled;

    Generated()
    {
        // Set before anything is built. The global keeps pointing here after the constructor,
        // which holds up because the only instance is the static in Data().
        CurrentTournament = &Tournament;
        std::mt19937 rng(20261215);
        // Gives 0 to n - 1, so n must be above zero. The fixed seed repeats the same draws on each
        // run of a build.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        TEvent *event = Tournament.Events->Add();
        event->ID = 1;
        event->Name = QStringLiteral("Men 45");
        event->MinAge = 45;
        TStage *main = Tournament.Stages->Add();
        main->StageType = 1;
        main->SetEvent(event);
        std::vector<TCountry *> countries;
        for (int i = 0; i < 30; ++i) {
            TCountry *c = Tournament.Countries->Add();
            // Padded to two digits: C00 to C29.
            c->Code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            countries.push_back(c);
        }
        for (int i = 0; i < kEntries; ++i) {
            TPlayer *p = Tournament.Players->Add();
            p->ID = i + 1;
            p->Gender = 1;
            p->Name = QStringLiteral("Player%1").arg(pick(3000));
            p->FirstName = QStringLiteral("F%1").arg(pick(50));
            // Days stop at 28, so each drawn date exists in any month; years run from 1960 to
            // 1979.
            p->DateOfBirth = EncodeDate(1960 + pick(20), 1 + pick(12), 1 + pick(28));
            // About a quarter get 0, the rest 1 to 2000.
            p->Ranking1 = pick(4) == 0 ? 0 : 1 + pick(2000);
            p->Country = countries[static_cast<size_t>(pick(30))];
            p->State = QStringLiteral("S%1").arg(pick(10));
            TEntry *e = Tournament.Entries->Add();
            e->ID = i + 1;
            e->SetEvent(event);
            e->SetPlayer1(p);
            TStageEntry *se = Tournament.StageEntries->Add();
            se->SetEntry(e);
            se->SetStage(main);
            // About 100 of the 5,000 entries get a seed from 1 to 32, so seeds repeat too.
            if (pick(100) < 2)
                se->Seed1 = 1 + pick(32);
            Shuffled.Add(e);
        }
        Shuffled.Stage = main;
    }
};

Generated &Data()
{
    static Generated data;
    return data;
}

template <void (TEntryList::*Sort)()>
void BM_Sort(benchmark::State &state)
{
    // Fetched before the loop, so building the data stays out of the timing.
    Generated &data = Data();
    for (auto _ : state) {
        // The sort works in place, so each iteration needs a fresh copy; the copying is part of
        // the measured time.
        TEntryList list(data.Shuffled);
        (list.*Sort)();
        benchmark::DoNotOptimize(list.First());
    }
    // Five iterations count as 25,000 entries, reported as a rate per second.
    state.SetItemsProcessed(state.iterations() * kEntries);
}

} // namespace

// Every sort of the list, each on the same shuffled 5,000 entries.
#define FX_SORT_BENCH(name)                                                                                            \
    BENCHMARK(BM_Sort<&TEntryList::name>)->Name(#name)->Unit(benchmark::kMillisecond)->Iterations(5)
// The benchmark is listed under the bare method name, here SortName, which is what a filter option
// matches.
FX_SORT_BENCH(SortName);
FX_SORT_BENCH(SortPlayerName);
FX_SORT_BENCH(SortNr);
FX_SORT_BENCH(SortState);
FX_SORT_BENCH(SortEntryDate);
FX_SORT_BENCH(SortClub);
FX_SORT_BENCH(SortClubPlayer);
FX_SORT_BENCH(SortCountry);
FX_SORT_BENCH(SortCounty);
FX_SORT_BENCH(SortDistrict);
FX_SORT_BENCH(SortEventOrder);
FX_SORT_BENCH(SortNationalRanking);
FX_SORT_BENCH(SortITFOrder);
FX_SORT_BENCH(SortAcceptType);
FX_SORT_BENCH(SortAcceptMethod);
FX_SORT_BENCH(SortStatusAcceptMethod);
FX_SORT_BENCH(SortQStatusAcceptMethod);
FX_SORT_BENCH(SortLevel);
FX_SORT_BENCH(SortFinalPosition);
FX_SORT_BENCH(SortSeedRanking);
FX_SORT_BENCH(SortSeedPoints);
FX_SORT_BENCH(SortSeedRating);
FX_SORT_BENCH(SortRanking);
FX_SORT_BENCH(SortRatingRanking);
FX_SORT_BENCH(SortRatingRecentForm);
FX_SORT_BENCH(SortPoints);
FX_SORT_BENCH(SortWTN);
FX_SORT_BENCH(SortAvgRating);
FX_SORT_BENCH(SortITFRanking);
FX_SORT_BENCH(SortEuropeSeedOrder);
FX_SORT_BENCH(SortSeedSeniorPoints);
FX_SORT_BENCH(SortSeniorSeedPoints);
FX_SORT_BENCH(SortChip);
FX_SORT_BENCH(SortQChip);
FX_SORT_BENCH(SortLuckyLoser);
FX_SORT_BENCH(SortVAVCombinedRanking);
FX_SORT_BENCH(SortRandom);
FX_SORT_BENCH(SortWeightRandom);
#undef FX_SORT_BENCH

BENCHMARK_MAIN();
