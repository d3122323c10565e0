// How long a host that announces a large reply and then all but stops
// sending holds the station's fetch, with the link's real settings (the
// 3 s time-out, the 64 KiB/s rate rule, the stall rule of 4 KiB in 10 s):
// the peer on 127.0.0.1 sends the length, then one byte a second. The
// fetch is timed from the request to SendXml's return; a run is one
// fetch, repeated (--benchmark_repetitions) for the median. Then a host
// that sends steadily at 3 KiB/s a reply announced at 1, 4 and 64 MiB.
// And the judo samples' replies (2,000 and 400 players) from a host that
// sends them steadily at 32 and 16 KiB/s: whether they arrive, and when.
//
//   bench_stalled_fetch --benchmark_repetitions=3
// (The test host's process is not used here.)
#ifndef FX_FIXTRA_HOST
#define FX_FIXTRA_HOST ""
#endif
#include "hostlink/hostlink_test_util.h"

#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"

#include "tools/sample-tournament/sample_tournament.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

// What one fetch of the tournament from the peer on port came to, with the
// link's real settings: timed from the request to SendXml's return.
struct TFetch {
    bool Arrived = false;
    TExchangeFailure Failure = TExchangeFailure::None;
    double Seconds = 0;
};

TFetch FetchFrom(int port, TFrameReceived *progress = nullptr)
{
    TFXMCBase link;
    link.SetServerName(QStringLiteral("127.0.0.1"));
    link.SetServerPort(port);
    TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("pw"), QString());
    TFXMCXml reply;
    TFetch fetch;
    QElapsedTimer clock;
    clock.start();
    fetch.Arrived = link.SendXml(request, reply, nullptr, &fetch.Failure, progress);
    fetch.Seconds = double(clock.nsecsElapsed()) / 1e9;
    return fetch;
}

void BM_StalledFetch(benchmark::State &state)
{
    const qint32 announced = qint32(state.range(0)) * 1024 * 1024;
    bool stalled = true;
    for (auto _ : state) {
        hostlink_test::TRawPeer peer([announced](QTcpSocket &socket, const QByteArray &) {
            socket.write(hostlink_test::LengthPrefix(announced));
            socket.waitForBytesWritten(1000);
            // One byte a second, for at most twenty minutes (beyond what
            // the rate rule alone would allow for 64 MiB).
            for (int i = 0; i < 1200; ++i) {
                if (socket.write("x", 1) != 1 || !socket.waitForBytesWritten(1000))
                    return;
                if (socket.waitForDisconnected(1000))
                    return;
            }
        });
        const TFetch fetch = FetchFrom(peer.Port);
        state.SetIterationTime(fetch.Seconds);
        stalled = stalled && fetch.Failure == TExchangeFailure::Stalled;
    }
    state.counters["stalled"] = stalled ? 1 : 0;
}

// A host that keeps sending at 3 KiB/s (a kilobyte every third of a
// second) a reply announced at N MiB, with the link's real settings; the
// counters say how it ended (too slow: 1) and how much had come.
void BM_SteadySlowFetch(benchmark::State &state)
{
    const qint32 announced = qint32(state.range(0)) * 1024 * 1024;
    bool tooSlow = true;
    qint64 received = 0;
    for (auto _ : state) {
        hostlink_test::TRawPeer peer([announced](QTcpSocket &socket, const QByteArray &) {
            socket.write(hostlink_test::LengthPrefix(announced));
            const QByteArray chunk(1024, 'x');
            // For at most twenty minutes.
            for (int i = 0; i < 3600; ++i) {
                if (socket.write(chunk) != chunk.size() || !socket.waitForBytesWritten(1000))
                    return;
                if (socket.waitForDisconnected(333))
                    return;
            }
        });
        TFrameReceived progress;
        const TFetch fetch = FetchFrom(peer.Port, &progress);
        state.SetIterationTime(fetch.Seconds);
        tooSlow = tooSlow && fetch.Failure == TExchangeFailure::TooSlow;
        received = progress.Bytes.load();
    }
    state.counters["too slow"] = tooSlow ? 1 : 0;
    state.counters["KiB received"] = double(received) / 1024;
}

// A judo sample of N players, its reply sent steadily at R KiB/s (a piece
// every 50 ms), with the link's real settings.
void BM_SampleAtSteadyRate(benchmark::State &state)
{
    TSampleOptions options;
    options.Players = int(state.range(0));
    const QByteArray frame = PackFrame(WriteSampleDocument(TSampleSport::Judo, options));
    const qint64 rate = state.range(1) * 1024;
    bool arrived = true;
    for (auto _ : state) {
        hostlink_test::TRawPeer peer(hostlink_test::SteadyPeer(frame, rate));
        const TFetch fetch = FetchFrom(peer.Port);
        state.SetIterationTime(fetch.Seconds);
        arrived = fetch.Arrived && arrived;
    }
    state.counters["arrived"] = arrived ? 1 : 0;
    state.counters["frame KiB"] = double(frame.size()) / 1024;
}

} // namespace

BENCHMARK(BM_SampleAtSteadyRate)
    ->Args({2000, 32})
    ->Args({400, 16})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_StalledFetch)->Arg(4)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SteadySlowFetch)->Arg(1)->Arg(4)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
