// Reports over names of 10,000 characters (a broken or hostile document):
// every player's, club's, court's and location's name and the
// tournament's made that long (tests/reports/long_names.h) in the sample
// generator's largest badminton tournament, then each report prepared in
// both passes and written as a PDF file:
//   - 444 match cards, six a page, with match numbers and clubs;
//   - 100 match signs, a page each;
//   - the player matches of 264 players.
// The goal: 444 cards written in under 2 s. One iteration a run; take
// medians over --benchmark_repetitions or over interleaved runs.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 7 bench_long_names

#include "bench/painting_bench_main.h"
#include "model/base/lists.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "reports/cards/report_match_cards.h"
#include "reports/core/report_exports.h"
#include "reports/lists/player_matches.h"
#include "reports/signs/match_sign.h"
#include "tools/sample-tournament/sample_tournament.h"

#include "reports/long_names.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNameLength = 10000;

struct TLongNamesSample {
    TLongNamesSample()
    {
        TSampleOptions options;
        options.Players = SampleMaxPlayers;
        BuildBadmintonSample(Tournament, options);
        LengthenNames(Tournament, kNameLength);
        int number = 0;
        for (TMatch *m : *Tournament.Matches)
            if (m->IsMatch()) {
                m->matchNr = ++number;
                Matches.push_back(m);
            }
    }
    // AFirst matches, taken again from the first when there are fewer.
    void Take(int ACount, TMatchList &AList) const
    {
        for (int i = 0; i < ACount && !Matches.empty(); ++i)
            AList.Add(Matches[static_cast<size_t>(i) % Matches.size()]);
    }
    TTournament Tournament;
    std::vector<TMatch *> Matches;
};

TLongNamesSample &Sample()
{
    static TLongNamesSample sample;
    return sample;
}

void BM_MatchCards444(benchmark::State &state)
{
    TLongNamesSample &s = Sample();
    CurrentTournament = &s.Tournament;
    TMatchList list;
    s.Take(444, list);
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
    state.counters["cards"] = list.Count();
    state.counters["pages"] = pages;
    CurrentTournament = nullptr;
}
BENCHMARK(BM_MatchCards444)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MatchSigns100(benchmark::State &state)
{
    TLongNamesSample &s = Sample();
    CurrentTournament = &s.Tournament;
    s.Tournament.ScoreSheetInfo = 4;
    TMatchList list;
    s.Take(100, list);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("signs.pdf"));
    for (auto _ : state) {
        TqrMatchSigns report(&s.Tournament);
        report.ShowRound = true;
        report.Init(list);
        report.Prepare();
        ExportPDF(report.Printer(), file);
    }
    state.counters["signs"] = list.Count();
    CurrentTournament = nullptr;
}
BENCHMARK(BM_MatchSigns100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlayerMatches264(benchmark::State &state)
{
    TLongNamesSample &s = Sample();
    CurrentTournament = &s.Tournament;
    TPlayerList players;
    for (TPlayer *p : *s.Tournament.Players)
        if (players.Count() < 264)
            players.Add(p);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("players.pdf"));
    int pages = 0;
    for (auto _ : state) {
        TqrPlayerMatches report(&s.Tournament);
        report.Init(&players);
        report.Prepare();
        ExportPDF(report.Printer(), file);
        pages = report.Printer().PageCount();
    }
    state.counters["players"] = players.Count();
    state.counters["pages"] = pages;
    CurrentTournament = nullptr;
}
BENCHMARK(BM_PlayerMatches264)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunPaintingBenchmarks(argc, argv);
}
