// The matches page after an import of 100,000 courts (a broken or hostile
// document, or a very large site): the import through the station's own
// hooks, then the page's court box filled (TMatchesPage::FillCourtCombo:
// the courts sorted, the box and the court overview filled), timed apart.
// Also the courts' sort alone on 8,000 and 100,000 courts in one location
// with shared sort orders. One iteration a run; take medians over
// --benchmark_repetitions.
//
//   QT_QPA_PLATFORM=offscreen bench_many_courts --benchmark_repetitions=5

#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"

#include "station/station_run.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

QByteArray Int(const char *id, int value)
{
    return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"Integer\">" + QByteArray::number(value) + "</ITEM>";
}

QByteArray ManyCourtsReply(int courts)
{
    QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                      "<GROUP ID=\"Header\"><ITEM ID=\"Version\" TYPE=\"String\">1.0</ITEM></GROUP>"
                      "<GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM>"
                      "<ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM></GROUP>"
                      "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\">"
                      "<GROUP ID=\"Locations\"><GROUP>" +
                      Int("ID", 1) +
                      "<ITEM ID=\"Name\" TYPE=\"String\">Hall</ITEM></GROUP></GROUP>"
                      "<GROUP ID=\"Courts\">";
    for (int i = 1; i <= courts; ++i)
        text += "<GROUP>" + Int("ID", i) + "<ITEM ID=\"Name\" TYPE=\"String\">Court " + QByteArray::number(i) +
                "</ITEM>" + Int("LocationID", 1) + Int("SortOrder", (i * 7919) % 1000) + "</GROUP>";
    return text + "</GROUP></GROUP></GROUP></DRAVOXML>";
}

void BM_MatchesPageWith100000Courts(benchmark::State &state)
{
    const QByteArray body = PackFrame(ManyCourtsReply(100000)).mid(4);
    double importMs = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        TStationRun station;
        TfrmMain &window = station.Start(OfflineStationOptions(folder, nullptr));
        TTournamentImport import(station.Session->Tournament(), station.Session->Configuration());
        station.Session->InstallImportHooks(import);
        QElapsedTimer clock;
        clock.start();
        {
            TFXMCXml reply;
            LoadNetworkReply(reply, body);
            import.ImportTournament(reply);
        }
        importMs = double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        window.FillCourtCombo();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (station.Session->Tournament().Courts->Count() != 100000)
            state.SkipWithError("the courts were not imported");
    }
    state.counters["import ms"] = importMs;
}
BENCHMARK(BM_MatchesPageWith100000Courts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CourtSort(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        TTournament t;
        TLocation *hall = t.Locations->Add();
        hall->ID = 1;
        hall->Name = QStringLiteral("Hall");
        for (int i = 1; i <= count; ++i) {
            TCourt *c = t.Courts->Add();
            c->ID = i;
            c->Name = QStringLiteral("Court %1").arg(i);
            c->SetLocation(hall);
            c->SortOrder = (i * 7919) % 1000;
        }
        QElapsedTimer clock;
        clock.start();
        t.Courts->Sort();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CourtSort)->Arg(8000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
