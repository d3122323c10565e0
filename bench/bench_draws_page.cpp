// The main window's draws page walked as a desk does it after a login:
// the page shown, every event of the tree selected in turn and every tab
// of its sheets shown and painted (the page grabbed into a picture), on
// the sample generator's judo tournament as it is and with every name
// 10,000 characters long (players, clubs, locations, courts, leagues,
// events, draws and the tournament: a broken or hostile document).
//
// Both documents are imported into one offline station in turn through
// the station's own import hooks (each import is a refresh of the same
// window; it is not timed); after each, the walk is timed. The first
// round of each is not counted. It prints the machine's load, the cores
// the process may use, and per document the median and least time of
// the walk and of one sheet (the walk over the sheets shown).
//
//   QT_QPA_PLATFORM=offscreen taskset -c 5 bench_draws_page [--rounds N] [--players N] [--save FOLDER]
//
// --save FOLDER writes the page as it shows the last event of each
// document (ordinary.png, long-names.png) into the folder and stops.

#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/draws/draw.h"
#include "model/tournament/tournament.h"
#include "station/main/main_window.h"
#include "station/pages/draws_page.h"
#include "station/session/station_session.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"
#include "views/common/messages.h"

#include "reports/long_names.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int NameLength = 10000;

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Least(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// The sample's reply body as the host sends it, with long names or not.
QByteArray SampleBody(int players, bool longNames)
{
    const TSampleOptions options{players, 1};
    TTournament t;
    BuildSample(TSampleSport::Judo, t, options);
    TTournament *previous = CurrentTournament;
    CurrentTournament = &t;
    if (longNames) {
        LengthenNames(t, NameLength);
        for (TLeague *l : *t.Leagues)
            l->Name = LongName(QStringLiteral("League"), NameLength);
        int n = 0;
        for (TEvent *e : *t.Events)
            e->Name = LongName(QStringLiteral("Event%1").arg(++n), NameLength);
        for (TDraw *d : *t.Draws)
            d->Name = LongName(QStringLiteral("Draw%1").arg(d->ID), NameLength);
    }
    const QByteArray text = WriteTournamentDocument(t, {SampleTournamentCode(TSampleSport::Judo, options)});
    CurrentTournament = previous;
    return PackFrame(text).mid(4);
}

void Import(TStationRun &station, const QByteArray &body)
{
    TTournamentImport import(station.Session->Tournament(), station.Session->Configuration());
    station.Session->InstallImportHooks(import);
    TFXMCXml reply;
    LoadNetworkReply(reply, body);
    import.ImportTournament(reply);
}

struct TWalk {
    double Ms = 0;
    int Sheets = 0;
};

// The page shown, each event selected and each of its tabs shown; the
// page painted after every step.
TWalk WalkDrawsPage(TfrmMain &window, const QString &saveAs = QString())
{
    TDrawsPage &page = window.DrawsPage();
    QElapsedTimer clock;
    clock.start();
    window.ShowPage(TfrmMain::PageDraws);
    QCoreApplication::processEvents();
    QPixmap picture = page.grab();
    TWalk walk;
    QTreeWidget *tree = page.EventTree();
    std::vector<QTreeWidgetItem *> nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = tree->topLevelItem(i);
        nodes.push_back(root);
        for (int j = 0; j < root->childCount(); ++j)
            nodes.push_back(root->child(j));
    }
    for (QTreeWidgetItem *node : nodes) {
        tree->setCurrentItem(node);
        QTabWidget *tabs = page.SheetTabs();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            picture = page.grab();
            ++walk.Sheets;
        }
    }
    walk.Ms = clock.nsecsElapsed() / 1e6;
    if (!saveAs.isEmpty())
        picture.save(saveAs);
    // The next round starts from another page.
    window.ShowPage(0);
    QCoreApplication::processEvents();
    return walk;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StationMessages().ShowMessage = [](TMsgDlgType, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
    int rounds = 5;
    int players = SampleJudoPlayers;
    QString saveFolder;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--players") && i + 1 < argc)
            players = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--save") && i + 1 < argc)
            saveFolder = QString::fromLocal8Bit(argv[++i]);
    }
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int allowed = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : -1;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%d cores allowed; machine load (1, 5, 15 min): %.2f %.2f %.2f\n", allowed, load[0], load[1], load[2]);

    const QByteArray bodies[2] = {SampleBody(players, false), SampleBody(players, true)};
    const char *const names[2] = {"ordinary names", "10,000-character names"};
    QTemporaryDir folder;
    TStationRun station;
    TfrmMain &window = station.Start(OfflineStationOptions(folder, nullptr));
    window.resize(1280, 800);
    window.show();
    if (!saveFolder.isEmpty()) {
        const char *const files[2] = {"ordinary.png", "long-names.png"};
        for (int side = 0; side < 2; ++side) {
            Import(station, bodies[side]);
            WalkDrawsPage(window, QDir(saveFolder).filePath(QString::fromLatin1(files[side])));
        }
        return 0;
    }
    std::vector<double> walkMs[2], sheetMs[2];
    int sheets[2] = {0, 0};
    for (int round = 0; round <= rounds; ++round)
        for (int side = 0; side < 2; ++side) {
            Import(station, bodies[side]);
            const TWalk walk = WalkDrawsPage(window);
            sheets[side] = walk.Sheets;
            if (round == 0)
                continue;
            walkMs[side].push_back(walk.Ms);
            sheetMs[side].push_back(walk.Sheets ? walk.Ms / walk.Sheets : 0);
        }
    std::printf("judo sample, %d players, %d rounds in turn, one thread:\n", players, rounds);
    for (int side = 0; side < 2; ++side)
        std::printf("  %s: the page walked over %d sheets in %.1f ms median (least %.1f ms), "
                    "%.2f ms a sheet median\n",
                    names[side], sheets[side], Median(walkMs[side]), Least(walkMs[side]), Median(sheetMs[side]));
    std::printf("  ratio of the medians: %.2fx\n", Median(walkMs[0]) > 0 ? Median(walkMs[1]) / Median(walkMs[0]) : 0);
    getloadavg(load, 3);
    std::printf("machine load after (1, 5, 15 min): %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    return 0;
}
