// The matches page after an import of 100,000 courts (a broken or hostile
// document, or a very large site): the import through the station's own
// hooks, then the page's court box filled (TMatchesPage::FillCourtCombo:
// the courts sorted, the box and the court overview filled), timed apart.
// Also the courts' sort alone on 8,000 and 100,000 courts in one location
// with shared sort orders. And the desk's wait after a login to a document
// of N courts whose IDs no cell of the order of play holds (each listed in
// an order of play: one import notice; or N courts of an ID alone), the
// main window shown: the import
// alone into a bare tournament, then the same reply imported through the
// station's hooks with the window painted after it (the lists, the court
// overview, the notice), the first login and a refresh of it timed apart;
// "beyond import ms" is what the station adds to the bare import. One
// iteration a run; take medians over --benchmark_repetitions. (The import
// takes at most 1,000,000 records of a kind: the reply of 3,800,000 courts,
// about 10 MB, is refused, and the run says so.)
//
//   QT_QPA_PLATFORM=offscreen bench_many_courts --benchmark_repetitions=5

#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"

#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

QByteArray Int(const char *id, int value)
{
    return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"Integer\">" + QByteArray::number(value) + "</ITEM>";
}

// A REPLY's text up to the tournament's first group.
const QByteArray ReplyHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                             "<GROUP ID=\"Header\"><ITEM ID=\"Version\" TYPE=\"String\">1.0</ITEM></GROUP>"
                             "<GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM>"
                             "<ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM></GROUP>"
                             "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\">";

// The reply's body (its frame without the length) loaded and imported.
void ImportBody(TTournamentImport &import, const QByteArray &body)
{
    TFXMCXml reply;
    LoadNetworkReply(reply, body);
    import.ImportTournament(reply);
}

double MsSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

QByteArray ManyCourtsReply(int courts)
{
    QByteArray text = ReplyHead + "<GROUP ID=\"Locations\"><GROUP>" + Int("ID", 1) +
                      "<ITEM ID=\"Name\" TYPE=\"String\">Hall</ITEM></GROUP></GROUP>"
                      "<GROUP ID=\"Courts\">";
    for (int i = 1; i <= courts; ++i)
        text += "<GROUP>" + Int("ID", i) + "<ITEM ID=\"Name\" TYPE=\"String\">Court " + QByteArray::number(i) +
                "</ITEM>" + Int("LocationID", 1) + Int("SortOrder", (i * 7919) % 1000) + "</GROUP>";
    return text + "</GROUP></GROUP></GROUP></DRAVOXML>";
}

// An offline station in a folder of its own, its main window shown at
// 1280 x 800, its events processed.
struct TShownStation {
    TShownStation() : Window(Station.Start(OfflineStationOptions(Folder, nullptr)))
    {
        Window.resize(1280, 800);
        Window.show();
        QCoreApplication::processEvents();
    }
    QTemporaryDir Folder;
    TStationRun Station;
    TfrmMain &Window;
};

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
        ImportBody(import, body);
        importMs = MsSince(clock);
        clock.start();
        window.FillCourtCombo();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (station.Session->Tournament().Courts->Count() != 100000)
            state.SkipWithError("the courts were not imported");
    }
    state.counters["import ms"] = importMs;
}
BENCHMARK(BM_MatchesPageWith100000Courts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Courts with IDs from 3,000,000 on, named C0, C1 ..., each listed in the
// one order of play; or (named false) courts of an ID alone, as few bytes
// a court as a host can send.
QByteArray WideCourtsReply(int courts, bool named)
{
    QByteArray text = ReplyHead + "<GROUP ID=\"Settings\"><GROUP>" + Int("ID", 1000) +
                      "<ITEM ID=\"Value\" TYPE=\"String\">WIDE</ITEM></GROUP></GROUP>"
                      "<GROUP ID=\"Courts\">";
    text.reserve(qsizetype(courts) * (named ? 140 : 50));
    for (int i = 0; i < courts; ++i)
        text += named ? "<GROUP>" + Int("ID", 3000000 + i) + "<ITEM ID=\"Name\" TYPE=\"String\">C" +
                            QByteArray::number(i) + "</ITEM></GROUP>"
                      : "<GROUP>" + Int("ID", 3000000 + i) + "</GROUP>";
    if (!named)
        return text + "</GROUP></GROUP></GROUP></DRAVOXML>";
    text += "</GROUP><GROUP ID=\"OrderOfPlays\"><GROUP>" + Int("ID", 1) + "<GROUP ID=\"OrderOfPlayCourts\">";
    for (int i = 0; i < courts; ++i)
        text += "<GROUP>" + Int("CourtID", 3000000 + i) + "</GROUP>";
    return text + "</GROUP></GROUP></GROUP></GROUP></GROUP></DRAVOXML>";
}

void BM_LoginToWideCourts(benchmark::State &state)
{
    const int courts = int(state.range(0));
    const QByteArray body = PackFrame(WideCourtsReply(courts, state.range(1) != 0)).mid(4);
    try {
        TTournament probe;
        TConfiguration configuration;
        TTournamentImport import(probe, configuration);
        ImportBody(import, body);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    double bareMs = 0, loginMs = 0, refreshMs = 0, paintLoginMs = 0, paintRefreshMs = 0;
    int notices = 0;
    bool imported = true;
    for (auto _ : state) {
        {
            // The import alone.
            TTournament bare;
            TConfiguration configuration;
            TTournamentImport import(bare, configuration);
            QElapsedTimer clock;
            clock.start();
            ImportBody(import, body);
            bareMs = MsSince(clock);
            imported = imported && bare.Courts->Count() == courts;
        }
        TShownStation shown;
        TStationRun &station = shown.Station;
        TfrmMain &window = shown.Window;
        StationMessages().ShowMessage = [&notices](TMsgDlgType, const QString &) { ++notices; };
        for (double *total : {&loginMs, &refreshMs}) {
            TTournamentImport import(station.Session->Tournament(), station.Session->Configuration());
            station.Session->InstallImportHooks(import);
            QElapsedTimer clock;
            clock.start();
            ImportBody(import, body);
            const double importMs = MsSince(clock);
            // The notice, the lists, the court overview: the window whole.
            QCoreApplication::processEvents();
            (void)window.grab();
            *total = MsSince(clock);
            (total == &loginMs ? paintLoginMs : paintRefreshMs) = *total - importMs;
        }
        StationMessages() = TStationMessages();
        imported = imported && station.Session->Tournament().Courts->Count() == courts;
        state.SetIterationTime(loginMs / 1e3);
    }
    if (!imported)
        state.SkipWithError("the courts were not imported");
    state.counters["bare import ms"] = bareMs;
    state.counters["login ms"] = loginMs;
    state.counters["login beyond import ms"] = loginMs - bareMs;
    state.counters["login paint ms"] = paintLoginMs;
    state.counters["refresh ms"] = refreshMs;
    state.counters["refresh beyond import ms"] = refreshMs - bareMs;
    state.counters["refresh paint ms"] = paintRefreshMs;
    state.counters["notices shown"] = notices;
    state.counters["reply MB"] = double(body.size()) / 1e6;
}
BENCHMARK(BM_LoginToWideCourts)
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Args({3800000, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// What the window adds to a tournament of N courts (of no location, named
// C0, C1 ...) whatever the import admits: the model filled between the
// notifier's reset pair as an import fills it, the window painted after.
void BM_WindowWithCourts(benchmark::State &state)
{
    const int courts = int(state.range(0));
    for (auto _ : state) {
        TShownStation shown;
        TStationRun &station = shown.Station;
        TfrmMain &window = shown.Window;
        TTournament &t = station.Session->Tournament();
        station.Session->Notifier().BeginReset();
        t.Courts->Reserve(courts);
        for (int i = 0; i < courts; ++i) {
            TCourt *c = t.Courts->Add();
            c->ID = 3000000 + i;
            c->Name = QStringLiteral("C%1").arg(i);
        }
        QElapsedTimer clock;
        clock.start();
        station.Session->Notifier().EndReset();
        QCoreApplication::processEvents();
        (void)window.grab();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        clock.start();
        // A repaint of the whole window, as after a court is saved.
        (void)window.grab();
        state.counters["repaint ms"] = MsSince(clock);
        clock.start();
        t.Courts->Sort();
        state.counters["sort again ms"] = MsSince(clock);
        clock.start();
        window.FillCourtCombo();
        state.counters["court box again ms"] = MsSince(clock);
    }
}
BENCHMARK(BM_WindowWithCourts)
    ->Arg(100000)
    ->Arg(3800000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
