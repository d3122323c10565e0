// The match cards of 5,000 matches into a PDF: the sample generator's
// largest badminton tournament, its matches (taken again from the first
// when there are fewer than 5,000) with their numbers, six cards a page,
// the report prepared in both passes and written as a PDF file.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 7 bench_match_cards

#include "bench/painting_bench_main.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/tournament/tournament.h"
#include "reports/cards/report_match_cards.h"
#include "reports/core/report_exports.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCards = 5000;

void BM_MatchCardsPdf(benchmark::State &state)
{
    TTournament tournament;
    TSampleOptions options;
    options.Players = SampleMaxPlayers;
    BuildBadmintonSample(tournament, options);
    CurrentTournament = &tournament;
    std::vector<TMatch *> matches;
    for (TMatch *m : *tournament.Matches)
        if (m->IsMatch())
            matches.push_back(m);
    if (matches.empty()) {
        state.SkipWithError("the sample has no matches");
        return;
    }
    TMatchList list;
    for (int i = 0; i < kCards; ++i) {
        TMatch *m = matches[static_cast<size_t>(i) % matches.size()];
        if (m->matchNr == 0)
            m->matchNr = i + 1;
        list.Add(m);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cards.pdf"));
    int pages = 0;
    for (auto _ : state) {
        TqrMatchCards report;
        report.ShowMatchNr = true;
        report.ShowExtraInfo = 4;
        report.Init(list);
        report.Prepare();
        ExportPDF(report.Printer(), file);
        pages = report.Printer().PageCount();
    }
    state.counters["cards"] = kCards;
    state.counters["distinct"] = static_cast<double>(matches.size());
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(file).size()) / (1024.0 * 1024.0);
    CurrentTournament = nullptr;
}
BENCHMARK(BM_MatchCardsPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunPaintingBenchmarks(argc, argv);
}
