// Save -> host latency of the sender thread on loopback: 1,000 match
// saves, one at a time at random moments of the sender's 20 ms loop, each
// to a fixtra-host process. Reported per save: the time until the host's
// reply was applied (status 0, "delivered", measured here in nanoseconds)
// and the time until the host journaled the record (its receipt, from the
// journal's millisecond stamps). Counters give the median and the 99th
// percentile of both, and of the two halves of the first: from the save
// to the sender's copy of the queues on the main thread (status 11: the
// wake, the sender's turn and its hand-over) and from there to the
// delivery (the message, the exchange with the host, the reply's
// hand-over). The cores, the machine's load and each side's threads are
// in the report's context, so that standard output holds only the report
// (--benchmark_format=json gives them under "context").
#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"

#include "hostlink/save_hooks.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace sender_test;

namespace {

constexpr int Saves = 1000;

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

void BM_SaveToHost(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString tournamentFile = dir.filePath(QStringLiteral("tournament.xml"));
    const QString journalFile = dir.filePath(QStringLiteral("journal.jsonl"));
    {
        TFXMCXml doc(QStringLiteral("REPLY"), QString(), QString());
        TXMLNode *t = doc.AddGroup(doc.AddGroup(doc.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
        doc.AddSetting(t, 1000, QStringLiteral("T1"));
        doc.SaveToFile(tournamentFile);
    }
    hostlink_test::THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"),
                                      QStringLiteral("--tournament"), tournamentFile, QStringLiteral("--journal"),
                                      journalFile});
    if (host.Port <= 0) {
        state.SkipWithError("fixtra-host did not start");
        return;
    }

    TTournament tournament;
    CurrentTournament = &tournament;
    TFXMCBase link;
    link.SetPassword(QStringLiteral("secret"));
    link.SetTournamentCode(QStringLiteral("T1"));
    link.SetServerPort(host.Port);
    TMCSendThread::TOptions options;
    options.HostName = [] { return QStringLiteral("127.0.0.1"); };
    auto sender = std::make_unique<TMCSendThread>(link, tournament, options);
    int delivered = 0;
    QElapsedTimer clock;
    qint64 copiedAt = -1;
    sender->OnProcess = [&](TMCSendThread *, int status) {
        if (status == TMCSendThread::StatusSending && copiedAt < 0)
            copiedAt = clock.nsecsElapsed();
        if (status == TMCSendThread::StatusDelivered)
            ++delivered;
        TMainWait::Instance().Poke();
    };
    TDM dm(sender.get(), dir.filePath(QStringLiteral("fxnetwork.log")));
    tournament.OnSaveMatch = [&dm](TMatch *m) { dm.SaveRecord(TRecordKind::Match, m); };
    TMatch *match = tournament.Matches->Add();
    match->ID = 1;

    std::mt19937 random(7);
    std::vector<double> deliveredMs, copiedMs, exchangedMs;
    std::vector<qint64> savedAt;
    int i = 0;
    for (auto _ : state) {
        // A save at a random moment of the sender's loop.
        bool gapOver = false;
        QTimer::singleShot(int(random() % 23), [&] {
            gapOver = true;
            TMainWait::Instance().Poke();
        });
        TMainWait::Instance().Until([&] { return gapOver; }, 1000);

        const int before = delivered;
        match->Note = QStringLiteral("save %1").arg(++i);
        savedAt.push_back(QDateTime::currentMSecsSinceEpoch());
        copiedAt = -1;
        clock.start();
        match->Save();
        if (!TMainWait::Instance().Until([&] { return delivered > before; }, 10000)) {
            state.SkipWithError("no delivery within 10 s");
            break;
        }
        const qint64 deliveredAt = clock.nsecsElapsed();
        const double seconds = double(deliveredAt) / 1e9;
        state.SetIterationTime(seconds);
        deliveredMs.push_back(seconds * 1000);
        if (copiedAt >= 0) {
            copiedMs.push_back(double(copiedAt) / 1e6);
            exchangedMs.push_back(double(deliveredAt - copiedAt) / 1e6);
        }
        TMainWait::Instance().Until(
            [&] { return sender->LastStatus == TMCSendThread::StatusIdle && sender->QueuedCount() == 0; }, 10000);
    }
    sender.reset();
    CurrentTournament = nullptr;

    std::vector<double> receiptMs;
    QFile journal(journalFile);
    if (journal.open(QIODevice::ReadOnly)) {
        size_t n = 0;
        for (const QByteArray &line : journal.readAll().split('\n')) {
            if (line.isEmpty() || n >= savedAt.size())
                continue;
            const qint64 received = QJsonDocument::fromJson(line).object().value(u"received").toInteger();
            receiptMs.push_back(double(received - savedAt[n++]));
        }
    }
    state.counters["median_ms"] = Percentile(deliveredMs, 0.5);
    state.counters["p99_ms"] = Percentile(deliveredMs, 0.99);
    state.counters["max_ms"] = Percentile(deliveredMs, 1.0);
    state.counters["copied_median_ms"] = Percentile(copiedMs, 0.5);
    state.counters["copied_p99_ms"] = Percentile(copiedMs, 0.99);
    state.counters["exchange_median_ms"] = Percentile(exchangedMs, 0.5);
    state.counters["exchange_p99_ms"] = Percentile(exchangedMs, 0.99);
    state.counters["receipt_median_ms"] = Percentile(receiptMs, 0.5);
    state.counters["receipt_p99_ms"] = Percentile(receiptMs, 0.99);
}

} // namespace

BENCHMARK(BM_SaveToHost)->Iterations(Saves)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int allowed = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : -1;
    // The run's circumstances go into the report's context (the console
    // prints it on standard error, the JSON report in "context"), so that
    // standard output holds the report alone.
    auto load = [] {
        double avg[3] = {0, 0, 0};
        if (getloadavg(avg, 3) != 3)
            return std::string("unknown");
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", avg[0], avg[1], avg[2]);
        return std::string(text);
    };
    // The host process inherits the cores this one may run on.
    benchmark::AddCustomContext("cores_allowed", std::to_string(allowed));
    benchmark::AddCustomContext("load_before (1, 5, 15 min)", load());
    benchmark::AddCustomContext("station_threads", "2: the main thread and the sender's");
    benchmark::AddCustomContext("fixtra_host_threads",
                                "its accepting thread and a worker per connection served at once");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "load after (1, 5, 15 min): %s\n", load().c_str());
    return 0;
}
