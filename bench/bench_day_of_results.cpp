// A day of judo results as the station enters them: the sample generator's
// 2,000-judoka tournament, the notifier on its slots with save hooks that
// count what would go to the host, and the Matches page's three lists as
// the main window has them (models following the notifier, list views with
// the row painter, the scheduled list shown; offscreen). One result is the
// scoreboard's: EnterMatchResult with the winner and the points, then the
// window's events (the lists' resets) are processed and the shown list is
// painted once, as the window does at its next frame. Results
// are entered in the order of play (the scheduled list from the top, then
// the unscheduled list) until no contest with both judoka known is left.
//
// Reported per result, for the whole (total) and for the model's use case
// alone (model): median, 95th percentile and maximum, and median and
// maximum for the quarter-finals (the main bracket's lines two wins from the
// title) alone; the median paint; the saves that would go to the host, per
// result. With
// FX_BENCH_SLOW_MS=N each result slower than N ms is listed on stderr.
//
//   QT_QPA_PLATFORM=offscreen bench_day_of_results [--benchmark_repetitions=N]
//
// The benchmark runs on the main thread only (the station's model and
// views are main-thread only); the sample is built once per iteration,
// outside the timing.

#include "bench/painting_bench_main.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"
#include "platform/image_list.h"
#include "state/save_hooks.h"
#include "state/tournament_notifier.h"
#include "station/controls/station_icons.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/pages/match_row_painter.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStackedWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// What would go to the host, counted.
class TCountingSaveHooks : public TSaveHooks {
public:
    void SaveRecord(TRecordKind, void *) override { ++Saves; }
    long long Saves = 0;
};

const TMatchListSource ListSources[3] = {
    {[](const TTournament &t) { return &t.ScheduledMatches; },
     [](const TTournament &t) { return &t.FilteredScheduledMatches; }},
    {[](const TTournament &t) { return &t.UnscheduledMatches; },
     [](const TTournament &t) { return &t.FilteredUnscheduledMatches; }},
    {[](const TTournament &t) { return &t.FinishedMatches; },
     [](const TTournament &t) { return &t.FilteredFinishedMatches; }},
};

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

struct TShownDay {
    TCountingSaveHooks Hooks;
    TTournament Tournament;
    TTournamentNotifier Notifier{Hooks};
    TImageList Small{16, 16};
    TImageList Large{32, 32};
    TImageList Flags{21, 14};
    TMatchRowStyle Style;
    QStackedWidget Pages;
    TMatchListView *Views[3] = {};
    TMatchListModel *Models[3] = {};
    TPaintCounter ShownPaints;

    TShownDay()
    {
        CurrentTournament = &Tournament;
        FillStationImages(Small, Large);
        Style.SmallImages = &Small;
        Style.FlagImages = &Flags;
        for (int i = 0; i < 3; ++i) {
            auto *view = new TMatchListView(&Pages);
            Views[i] = view;
            Models[i] = new TMatchListModel(view);
            Models[i]->Follow(Notifier, ListSources[i]);
            view->setModel(Models[i]);
            view->setItemDelegate(new TMatchRowDelegate(Style, view));
            Pages.addWidget(view);
        }
        Notifier.BeginReset();
        BuildJudoSample(Tournament, TSampleOptions{SampleMaxPlayers, 1});
        Notifier.Attach(Tournament);
        Tournament.ClassifyAllMatches();
        Notifier.EndReset();
        for (int i = 0; i < 3; ++i) {
            Models[i]->SetColumns(MatchColumns(Tournament.Sport, QStringLiteral("Mat"), i == 2));
            Views[i]->ApplyColumnWidths();
        }
        Views[0]->viewport()->installEventFilter(&ShownPaints);
        Pages.resize(1148, 700);
        Pages.setCurrentIndex(0);
        Pages.show();
        QApplication::processEvents();
    }
    ~TShownDay()
    {
        Notifier.Detach();
        if (CurrentTournament == &Tournament)
            CurrentTournament = nullptr;
    }

    // The next contest of the order of play whose judoka are both known.
    TMatch *NextContest() const
    {
        for (const TMatchList *list : {&Tournament.ScheduledMatches, &Tournament.UnscheduledMatches})
            for (TMatch *m : *list)
                if (m->Winner() == WinnerNone && m->Entry1() && m->Entry2())
                    return m;
        return nullptr;
    }
};

// The wins a main-bracket line's winner still needs after this one: the
// final's line holds the title, so 0 for the final, 2 for a quarter-final.
int WinsFromTitle(const TMatch *m)
{
    int wins = 0;
    for (const TMatch *p = m; p->WinnerTo && wins < 64; p = p->WinnerTo)
        ++wins;
    return wins;
}

bool IsQuarterFinal(const TMatch *m)
{
    return m->Draw() && !m->Draw()->IsRoundRobin() && m->Planning < 100000 && WinsFromTitle(m) == 2;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// Per-result times of one part of the work, and of the quarter-finals.
struct TTimes {
    std::vector<double> All, Quarters;
    void Add(double ms, bool quarter)
    {
        All.push_back(ms);
        if (quarter)
            Quarters.push_back(ms);
    }
    void Report(benchmark::State &state, const std::string &name) const
    {
        state.counters[name + "_median_ms"] = Percentile(All, 0.5);
        state.counters[name + "_p95_ms"] = Percentile(All, 0.95);
        state.counters[name + "_max_ms"] = Percentile(All, 1.0);
        state.counters[name + "_qf_median_ms"] = Percentile(Quarters, 0.5);
        state.counters[name + "_qf_max_ms"] = Percentile(Quarters, 1.0);
    }
};

double MSecs(const QElapsedTimer &clock, qint64 from)
{
    return double(clock.nsecsElapsed() - from) / 1e6;
}

// One result is the model's use case, the events it left for the window
// (the lists' resets) and one paint of the shown list: the window paints
// at its next frame after every result, so when the platform's frame timer
// did not fire during the events the list is painted here at once (paint
// is the time of that paint, 0 when the events painted).
void BM_DayOfResults(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto day = std::make_unique<TShownDay>();
        const long long savesBefore = day->Hooks.Saves;
        TTimes total, model, paint;
        uint32_t seed = 1;
        QElapsedTimer clock;
        const double slowMs = qEnvironmentVariableIntValue("FX_BENCH_SLOW_MS");
        state.ResumeTiming();
        while (TMatch *m = day->NextContest()) {
            seed = seed * 1103515245u + 12345u;
            TMatchResultInput input;
            input.Source = TMatchResultSource::Scoreboard;
            input.Winner = (seed >> 16) & 1 ? WinnerSide1 : WinnerSide2;
            input.Scores.Set(1, input.Winner, 10);
            const bool quarter = IsQuarterFinal(m);
            clock.start();
            const TMatchResultOutcome outcome = EnterMatchResult(*m, input, 46000.5);
            const double modelMs = MSecs(clock, 0);
            const int paints = day->ShownPaints.Paints;
            QApplication::processEvents();
            const qint64 painted = clock.nsecsElapsed();
            if (day->ShownPaints.Paints == paints)
                day->Views[0]->viewport()->repaint();
            const double paintMs = MSecs(clock, painted);
            const double ms = MSecs(clock, 0);
            if (!outcome.Entered)
                break;
            total.Add(ms, quarter);
            model.Add(modelMs, quarter);
            paint.Add(paintMs, quarter);
            if (slowMs > 0 && ms > slowMs)
                std::fprintf(stderr,
                             "%.2f ms (model %.2f, paint %.2f): draw %s, planning %d (%s), %d wins from the title\n",
                             ms, modelMs, paintMs, qPrintable(m->Draw()->Name), m->Planning, qPrintable(m->RoundName),
                             WinsFromTitle(m));
        }
        state.PauseTiming();
        state.counters["results"] = double(total.All.size());
        state.counters["qf"] = double(total.Quarters.size());
        total.Report(state, "total");
        model.Report(state, "model");
        state.counters["paint_median_ms"] = Percentile(paint.All, 0.5);
        state.counters["saves_per_result"] =
            total.All.empty() ? 0.0 : double(day->Hooks.Saves - savesBefore) / double(total.All.size());
        day.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DayOfResults)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunPaintingBenchmarks(argc, argv);
}
