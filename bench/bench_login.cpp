// What the desk waits for at a login: the login exchange, the tournament
// fetched from a fixtra-host process on 127.0.0.1 and imported into the
// model, and the main window's lists painted (the window shown on the
// offscreen platform), against a plain fetch of the same reply: the
// login and the tournament request over a blocking QTcpSocket, zlib's
// inflate of the reply's gzip member and a pugixml parse of its text.
//
// The judo sample of 2,000 and of 400 players, each served by a host of
// its own. Both sides run in turn (station, plain, station, plain ...)
// against the same host; every station round after the first is a
// refresh of the same window, so it also frees the tournament shown
// before, as a second login does. It prints each side's median and least
// time, their ratio, and the station's median split into the part until
// the refresh returned (fetch and import) and the paint after it.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 0-2 bench_login [--rounds N] [--players N]
//                                                        [--draws-shown] [--fetch-phases]
//
// --rounds N: rounds of each side (9 when not given); --players N: only
// that sample; --draws-shown: the draws page is shown with the largest
// event selected while the refresh runs (its sheets made again after it);
// --fetch-phases: first the link's exchange alone, and a plain exchange
// with the station's unpacking and loading of its reply, timed apart;
// --document FILE: that tournament document instead of the samples.

#include "hostlink/hostlink_test_util.h"

#include "hostlink/host_login.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/main/main_window.h"
#include "station/pages/draws_page.h"
#include "station/session/station_session.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtEndian>

#include <pugixml.hpp>
#include <zlib.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int WaitMs = 20000;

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

// Paints of the window's visible lists since it was armed.
class TListPaints : public QObject {
public:
    void Arm(QWidget &window)
    {
        for (QObject *o : std::as_const(FWatched))
            o->removeEventFilter(this);
        FWatched.clear();
        FPainted.clear();
        for (QAbstractItemView *view : window.findChildren<QAbstractItemView *>())
            if (view->isVisible()) {
                view->viewport()->installEventFilter(this);
                FWatched.append(view->viewport());
            }
    }
    bool AllPainted() const { return FPainted.size() == FWatched.size(); }
    qsizetype Count() const { return FWatched.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !FPainted.contains(watched))
            FPainted.append(watched);
        return false;
    }

private:
    QObjectList FWatched;
    QObjectList FPainted;
};

// Runs the events until done() or the time is up; false then.
template <typename F>
bool RunEventsUntil(F done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > WaitMs)
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Whatever the last round left to the event loop (deferred frees, the
// sender's turns) done before the next round starts.
void Settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// ---- the plain side ----

QByteArray Frame(const QString &action)
{
    TFXMCXml request(action, QStringLiteral("secret"), QString());
    return PackMessage(request);
}

// One exchange on a fresh connection: the request's frame out, the
// reply's body in.
bool PlainExchange(int port, const QByteArray &frame, QByteArray &body)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(frame);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(WaitMs))
            return false;
    QByteArray head;
    while (head.size() < 4) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(WaitMs))
            return false;
        head += socket.read(4 - head.size());
    }
    const qint32 length = qFromBigEndian<qint32>(head.constData());
    if (length <= 0 || length > MaxFrameBodySize)
        return false;
    body.resize(length);
    qint64 got = 0;
    while (got < length) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(WaitMs))
            return false;
        got += socket.read(body.data() + got, length - got);
    }
    socket.disconnectFromHost();
    return true;
}

// zlib's own gzip reader into storage of the trailer's size.
bool Inflate(const QByteArray &body, QByteArray &text)
{
    if (body.size() < 18)
        return false;
    const quint32 size = qFromLittleEndian<quint32>(body.constData() + body.size() - 4);
    text.resize(qsizetype(size));
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef *>(text.data());
    z.avail_out = uInt(size);
    const int ret = inflate(&z, Z_FINISH);
    const uLong out = z.total_out;
    inflateEnd(&z);
    return ret == Z_STREAM_END && out == size;
}

struct TPlain {
    QByteArray LoginFrame = Frame(QStringLiteral("LOGIN"));
    QByteArray FetchFrame = Frame(QStringLiteral("SENDTOURNAMENTINFO"));
};

// The login, the fetch, the inflate and the parse; the document freed
// after the clock stopped.
double PlainRound(int port, TPlain &plain)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray body;
    if (!PlainExchange(port, plain.LoginFrame, body))
        return -1;
    if (!PlainExchange(port, plain.FetchFrame, body))
        return -1;
    QByteArray text;
    if (!Inflate(body, text))
        return -1;
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(text.constData(), size_t(text.size())))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// ---- the station's side ----

struct TStationRound {
    double Total = -1;
    double Refresh = -1;
    // When the login was answered, the import began (after the views let
    // go of the old tournament) and ended (after they bound the new one).
    double Login = -1;
    double ImportBegan = -1;
    double ImportEnded = -1;
};

TStationRound StationRound(TStationRun &station, TListPaints &paints)
{
    TfrmMain &window = *station.Window;
    TStationRound r;
    QElapsedTimer clock;
    TTournamentNotifier &notifier = station.Session->Notifier();
    // Connected last: they run after every view's own slot.
    const QMetaObject::Connection began = QObject::connect(&notifier, &TTournamentNotifier::TournamentAboutToReset,
                                                           [&] { r.ImportBegan = clock.nsecsElapsed() / 1e6; });
    const QMetaObject::Connection ended = QObject::connect(&notifier, &TTournamentNotifier::TournamentReset,
                                                           [&] { r.ImportEnded = clock.nsecsElapsed() / 1e6; });
    clock.start();
    const TLoginResult login = HostLogin(station.HostLink(), QStringLiteral("127.0.0.1"), QStringLiteral("secret"));
    r.Login = clock.nsecsElapsed() / 1e6;
    if (login.Accepted)
        window.RequestTournament();
    r.Refresh = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(began);
    QObject::disconnect(ended);
    if (!login.Accepted)
        return r;
    paints.Arm(window);
    if (!RunEventsUntil([&] { return paints.AllPainted(); }))
        return r;
    r.Total = clock.nsecsElapsed() / 1e6;
    return r;
}

// The draws page with the event of the most draws selected.
void ShowLargestEvent(TfrmMain &window)
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    TEvent *largest = nullptr;
    for (TEvent *e : *t->Events)
        if (!largest || e->Draws.Count() > largest->Draws.Count())
            largest = e;
    window.ShowPage(TfrmMain::PageDraws);
    window.DrawsPage().SelectEvent(largest);
}

bool RunSample(int players, int rounds, bool drawsShown, bool fetchPhases, const QString &document = QString())
{
    QTemporaryDir folder;
    const QString fileName = document.isEmpty() ? folder.filePath(QStringLiteral("sample.xml")) : document;
    qsizetype textBytes = QFileInfo(fileName).size();
    if (document.isEmpty()) {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray text = WriteSampleDocument(TSampleSport::Judo, TSampleOptions{players, 1});
        textBytes = text.size();
        file.write(text);
    }
    hostlink_test::THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), fileName});
    if (host.Port <= 0) {
        std::fprintf(stderr, "fixtra-host did not start\n");
        return false;
    }

    TStationOptions options;
    options.LocalPort = 0;
    options.ServerPort = host.Port;
    options.Timeout = WaitMs;
    PutStationFilesIn(options, folder);
    options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
    TStationRun station;
    TfrmMain &window = station.Start(options);
    window.resize(1280, 800);
    window.show();
    station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
    TListPaints paints;

    if (fetchPhases) {
        std::vector<double> fetch, raw, unpack, load;
        TPlain probe;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer c;
            c.start();
            TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("secret"), QString());
            TFXMCXml reply;
            station.HostLink().SetServerName(QStringLiteral("127.0.0.1"));
            station.HostLink().SetPassword(QStringLiteral("secret"));
            station.HostLink().SendXml(request, reply);
            fetch.push_back(c.nsecsElapsed() / 1e6);
            c.start();
            QByteArray body;
            PlainExchange(host.Port, probe.FetchFrame, body);
            raw.push_back(c.nsecsElapsed() / 1e6);
            c.start();
            const QByteArray text = UnpackFrameBody(body);
            unpack.push_back(c.nsecsElapsed() / 1e6);
            c.start();
            TFXMCXml loaded;
            LoadNetworkReply(loaded, body);
            load.push_back(c.nsecsElapsed() / 1e6);
        }
        std::printf("fetch phases (medians of 7): the link's SendXml %.1f ms; a plain exchange %.1f ms, "
                    "UnpackFrameBody %.1f ms, LoadNetworkReply %.1f ms\n",
                    Median(fetch), Median(raw), Median(unpack), Median(load));
    }
    TPlain plain;
    // A first round of each, not counted: the host's and the station's
    // first-time costs (the window's first paint, the fonts).
    if (StationRound(station, paints).Total < 0 || PlainRound(host.Port, plain) < 0) {
        std::fprintf(stderr, "the first round failed\n");
        return false;
    }
    const int matches = CurrentTournament ? int(CurrentTournament->Matches->Count()) : 0;
    const int draws = CurrentTournament ? int(CurrentTournament->Draws->Count()) : 0;
    Settle();

    std::vector<double> station_ms, refresh_ms, plain_ms, login_ms, began_ms, ended_ms;
    for (int i = 0; i < rounds; ++i) {
        if (drawsShown)
            ShowLargestEvent(window);
        Settle();
        const TStationRound s = StationRound(station, paints);
        Settle();
        const double p = PlainRound(host.Port, plain);
        if (s.Total < 0 || p < 0) {
            std::fprintf(stderr, "round %d failed\n", i + 1);
            return false;
        }
        station_ms.push_back(s.Total);
        refresh_ms.push_back(s.Refresh);
        login_ms.push_back(s.Login);
        began_ms.push_back(s.ImportBegan);
        ended_ms.push_back(s.ImportEnded);
        plain_ms.push_back(p);
    }
    const double sm = Median(station_ms), pm = Median(plain_ms);
    if (!document.isEmpty())
        std::printf("%s (%d courts):\n", qPrintable(document), int(CurrentTournament->Courts->Count()));
    std::printf("judo sample, %d players (%d matches, %d draws, %.1f MB of text), %d rounds in turn%s:\n"
                "  median: station %.1f ms (refresh returned at %.1f ms, lists painted %.1f ms later), "
                "plain fetch %.1f ms, ratio %.2fx\n"
                "  least:  station %.1f ms, plain fetch %.1f ms, ratio %.2fx\n"
                "  station's medians: login answered at %.1f ms, import began at %.1f ms, ended at %.1f ms; "
                "%lld lists painted\n",
                players, matches, draws, textBytes / 1e6, rounds,
                drawsShown ? ", the draws page showing the largest event" : "", sm, Median(refresh_ms),
                sm - Median(refresh_ms), pm, pm > 0 ? sm / pm : 0, Least(station_ms), Least(plain_ms),
                Least(plain_ms) > 0 ? Least(station_ms) / Least(plain_ms) : 0, Median(login_ms), Median(began_ms),
                Median(ended_ms), (long long)paints.Count());
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No message box may stop a round: a failure is reported as one.
    StationMessages().ShowMessage = [](TMsgDlgType, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };

    int rounds = 9;
    int only = 0;
    bool drawsShown = false;
    bool fetchPhases = false;
    QString document;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--players") && i + 1 < argc)
            only = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--draws-shown"))
            drawsShown = true;
        else if (!std::strcmp(argv[i], "--fetch-phases"))
            fetchPhases = true;
        else if (!std::strcmp(argv[i], "--document") && i + 1 < argc)
            document = QString::fromLocal8Bit(argv[++i]);
    }
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int allowed = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : -1;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%d cores of %d; machine load (1, 5, 15 min): %.2f %.2f %.2f\n"
                "station: the main thread (login wait, import, paint), the fetch's worker and the read "
                "runner's thread, the sender's thread; plain fetch: the main thread only; fixtra-host: "
                "its own process, a thread per connection\n",
                allowed, int(sysconf(_SC_NPROCESSORS_ONLN)), load[0], load[1], load[2]);
    std::fflush(stdout);
    bool ok = true;
    if (!document.isEmpty())
        return RunSample(0, rounds, drawsShown, fetchPhases, document) ? 0 : 1;
    for (int players : {2000, 400})
        if (only == 0 || only == players)
            ok = RunSample(players, rounds, drawsShown, fetchPhases) && ok;
    getloadavg(load, 3);
    std::printf("machine load after (1, 5, 15 min): %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    return ok ? 0 : 1;
}
