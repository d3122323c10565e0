// Sorting and filtering a match list of 10,000 matches of a generated
// tournament (40 courts in 4 locations, 100 draws, five days).

#include "common/datetime.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Builds one random tournament on first use and times sorting and filtering over it. The sort and
// plain filter benchmarks build a new list from the same shuffled one in each iteration, so no
// pass starts from the result of the pass before. The location filter benchmark works on the
// tournament's own lists instead, and therefore fills them before its loop and empties them after
// it. All of them share the one data set, so whatever a benchmark changes in it must be put back.
constexpr int kMatches = 10000;

struct Generated {
    TTournament Tournament;
    TMatchList Shuffled;

    Generated()
    {
        CurrentTournament = &Tournament;
        // A fixed seed makes the data the same from run to run, so timings can be compared. Every
        // pick draws from this one sequence: a pick added, removed or moved changes all the values
        // after it.
        std::mt19937 rng(20261215);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        std::vector<TLocation *> locations;
        for (int i = 0; i < 4; ++i) {
            TLocation *l = Tournament.Locations->Add();
            l->ID = i + 1;
            l->Name = QStringLiteral("Hall %1").arg(QChar(u'A' + i));
            locations.push_back(l);
        }
        std::vector<TCourt *> courts;
        for (int i = 0; i < 40; ++i) {
            TCourt *c = Tournament.Courts->Add();
            c->ID = i + 1;
            c->Name = QString::number(i + 1);
            // Courts go to the halls in turn, so each hall gets ten: courts 1, 5, 9 and so on lie
            // in Hall A.
            c->SetLocation(locations[static_cast<size_t>(i % 4)]);
            courts.push_back(c);
        }
        std::vector<TDraw *> draws;
        for (int i = 0; i < 100; ++i) {
            TEvent *e = nullptr;
            // Two draws share an event: an even i adds one, the odd i after it takes the last one
            // added. That makes 50 events for 100 draws, and with only 20 sort orders some events
            // must tie.
            if (i % 2 == 0) {
                e = Tournament.Events->Add();
                e->ID = i / 2 + 1;
                e->Name = QStringLiteral("Event %1").arg(i / 2 + 1);
                e->SortOrder = pick(20);
            } else {
                e = Tournament.Events->Items(Tournament.Events->Count() - 1);
            }
            TDraw *d = Tournament.Draws->Add();
            d->ID = i + 1;
            d->Name = QStringLiteral("Draw %1").arg(i + 1);
            d->Event = e;
            d->DrawType = (i % 5 == 0) ? 2 : 1;
            d->DrawSize = 64;
            draws.push_back(d);
        }
        std::vector<TOrderOfPlay *> days;
        for (int i = 0; i < 5; ++i) {
            TTournamentDay *day = Tournament.TournamentDays->Add();
            day->Date = EncodeDate(2026, 7, 1 + i);
            TOrderOfPlay *oop = Tournament.OrderOfPlays->Add();
            oop->TournamentDay = day;
            days.push_back(oop);
        }
        for (int i = 0; i < 500; ++i) {
            TPlayer *p = Tournament.Players->Add();
            p->ID = i + 1;
            p->Name = QStringLiteral("Player%1").arg(pick(400));
            p->PlaysPreviousWeek = pick(10) == 0;
        }
        for (int i = 0; i < kMatches; ++i) {
            TMatch *m = Tournament.Matches->Add();
            m->ID = i + 1;
            TDraw *d = draws[static_cast<size_t>(pick(100))];
            m->SetDraw(d);
            m->RoundNr = 1 + pick(6);
            // The round makes the thousands and a place from 1 to 32 the rest: round 3 with a pick
            // of 7 gives 3008. Many matches share a value, as they do with the 500 match numbers
            // below, so the sorts meet plenty of ties.
            m->Planning = m->RoundNr * 1000 + 1 + pick(32);
            m->matchNr = pick(500);
            m->matchOrder = pick(8);
            // About one match in ten gets no play time, court or order of play item, so the sorts
            // and filters also meet unplanned matches.
            if (pick(10) != 0) {
                const int day = pick(5);
                // Quarter hours from 08:00; some at midnight.
                TDateTime time = pick(20) == 0 ? 0 : EncodeTime(8 + pick(12), 15 * pick(4));
                m->SetPlayTime(days[static_cast<size_t>(day)]->TournamentDay->Date + time);
                if (pick(3) != 0)
                    m->SetCourt(courts[static_cast<size_t>(pick(40))]);
                // About a quarter of the planned matches also get an order of play item on their
                // own day. Item and match are linked in both directions, so both assignments are
                // needed.
                if (pick(4) == 0) {
                    TOrderOfPlayItem *item = Tournament.OrderOfPlayItems->Add();
                    item->OrderOfPlay = days[static_cast<size_t>(day)];
                    item->Planning = (1 + pick(10)) * 1000 + pick(40) + 1;
                    item->Match = m;
                    m->OrderOfPlayItems.Add(item);
                }
            }
            m->SetDuration(30 + pick(90));
            Shuffled.Add(m);
        }
    }
};

Generated &Data()
{
    // Built at the first call and kept until the program ends, so the benchmarks share one
    // tournament, its setup stays outside their loops, and CurrentTournament keeps pointing at a
    // live object.
    static Generated data;
    return data;
}

// The sort is a template argument, so each method gets a benchmark function of its own.
template <void (TMatchList::*Sort)()>
void BM_Sort(benchmark::State &state)
{
    Generated &data = Data();
    for (auto _ : state) {
        // A new list per iteration, since a list left sorted by the last pass would be a different
        // case to time. Building it is part of the measured time.
        TMatchList list(data.Shuffled);
        (list.*Sort)();
        benchmark::DoNotOptimize(list.Raw().data());
    }
    state.SetItemsProcessed(state.iterations() * kMatches);
}

void BM_FilterMatches(benchmark::State &state)
{
    Generated &data = Data();
    TMatchList sorted(data.Shuffled);
    // Sorted once before the loop, so the filter gets its matches in planning order and the sort
    // is not timed.
    sorted.SortPlanningAsc();
    const int filter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TMatchList list(sorted);
        list.FilterMatches(filter);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * kMatches);
}

void BM_FilterMatchLists(benchmark::State &state)
{
    Generated &data = Data();
    TTournament &t = data.Tournament;
    // The filtered lists are made from the scheduled matches, which must be in place before the
    // location filter is set.
    t.ScheduledMatches.Assign(data.Shuffled);
    TLocation *hall = t.Locations->Items(1);
    for (auto _ : state) {
        // One iteration filters twice: down to the second hall, then back to no location. Ending
        // on null leaves the shared tournament without a filter.
        t.SetLocationFilter(hall);
        t.SetLocationFilter(nullptr);
        benchmark::DoNotOptimize(t.FilteredScheduledMatches.Count());
    }
    t.ScheduledMatches.Clear();
    t.FilteredScheduledMatches.Clear();
}

} // namespace

BENCHMARK(BM_Sort<&TMatchList::SortTime>)->Name("SortTime")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<&TMatchList::SortTimeMatchOrder>)->Name("SortTimeMatchOrder")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<&TMatchList::SortCourt>)->Name("SortCourt")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<&TMatchList::SortLocation>)->Name("SortLocation")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<&TMatchList::SortEventDrawTime>)->Name("SortEventDrawTime")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<&TMatchList::SortPlanning>)->Name("SortPlanning")->Unit(benchmark::kMillisecond);
// Each Arg is a run of its own, and its value reaches FilterMatches through state.range(0).
BENCHMARK(BM_FilterMatches)->Name("FilterMatches")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterMatchLists)->Name("FilterMatchLists")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
