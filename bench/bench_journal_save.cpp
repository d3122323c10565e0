// The main thread's time per result with the send journal: the sample
// generator's 2,000-judoka tournament, the notifier on its slots with the
// station's real save hooks (TDM) and sender, and results entered in the
// order of play (EnterMatchResult with the winner and the points, which
// saves every line it changes through the hooks) until no contest with both
// judoka known is left. Two sides, run interleaved, the same work: the
// sender without a journal, and the sender with the station's journals
// whose sync to the disk is made to take 50 ms (a slow desk disk). The
// sender has no host (its sends fail and it stops after four), so what is
// timed is the save on the main thread, never an exchange.
//
// Reported per result and side: median, 99th percentile and maximum (ms),
// and the journal's lines written per result.
//
//   bench_journal_save [--benchmark_repetitions=N]
//
// Threads: the main thread (model, hooks, journal writes), the sender
// thread (asleep once stopped) and, with the journal, its writer thread
// (the 50 ms syncs).

#include "hostlink/save_hooks.h"
#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/winners.h"
#include "state/tournament_notifier.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * double(values.size() - 1) + 0.5));
    return values[at];
}

struct TDay {
    QTemporaryDir Dir;
    std::unique_ptr<TSendJournals> Journals;
    TTournament Tournament;
    TFXMCBase Link;
    std::unique_ptr<TMCSendThread> Sender;
    std::unique_ptr<TDM> Hooks;
    std::unique_ptr<TTournamentNotifier> Notifier;

    explicit TDay(bool journal)
    {
        CurrentTournament = &Tournament;
        TMCSendThread::TOptions options;
        if (journal) {
            Journals = std::make_unique<TSendJournals>(Dir.filePath(QStringLiteral("Queue")), nullptr, [](int) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return 0;
            });
            Journals->SetTournament(QStringLiteral("BENCH"));
            options.Journals = Journals.get();
        }
        Sender = std::make_unique<TMCSendThread>(Link, Tournament, options);
        Hooks = std::make_unique<TDM>(Sender.get(), QString());
        Notifier = std::make_unique<TTournamentNotifier>(*Hooks);
        BuildJudoSample(Tournament, TSampleOptions{SampleMaxPlayers, 1});
        Notifier->Attach(Tournament);
        Tournament.ClassifyAllMatches();
    }
    ~TDay()
    {
        Notifier->Detach();
        Sender.reset();
        if (CurrentTournament == &Tournament)
            CurrentTournament = nullptr;
    }

    TMatch *NextContest() const
    {
        for (const TMatchList *list : {&Tournament.ScheduledMatches, &Tournament.UnscheduledMatches})
            for (TMatch *m : *list)
                if (m->Winner() == WinnerNone && m->Entry1() && m->Entry2())
                    return m;
        return nullptr;
    }
};

void BM_JournalSave(benchmark::State &state)
{
    const bool journal = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto day = std::make_unique<TDay>(journal);
        std::vector<double> times;
        uint32_t seed = 1;
        QElapsedTimer clock;
        state.ResumeTiming();
        while (TMatch *m = day->NextContest()) {
            seed = seed * 1103515245u + 12345u;
            TMatchResultInput input;
            input.Source = TMatchResultSource::Scoreboard;
            input.Winner = (seed >> 16) & 1 ? WinnerSide1 : WinnerSide2;
            input.Scores.Set(1, input.Winner, 10);
            clock.start();
            const TMatchResultOutcome outcome = EnterMatchResult(*m, input, 46000.5);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (!outcome.Entered)
                break;
            // The sender's hand-overs (its failures) run between results,
            // as the window's event loop runs them.
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        state.counters["results"] = double(times.size());
        state.counters["median_ms"] = Percentile(times, 0.5);
        state.counters["p99_ms"] = Percentile(times, 0.99);
        state.counters["max_ms"] = Percentile(times, 1.0);
        state.counters["queued_per_result"] =
            times.empty() ? 0.0 : double(day->Sender->QueuedCount()) / double(times.size());
        day.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JournalSave)->ArgName("journal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
