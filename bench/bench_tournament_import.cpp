// The station's tournament fetch on the big judo sample (2,000 judoka,
// about 5,000 matches) from its gzip frame: inflate + parse + build +
// classify, the code path of the host link (LoadNetworkReply,
// TTournamentImport), against zlib's inflate + a pugixml parse of the same
// bytes.
//
// Both sides are timed warm and in turn (one station round, one pugixml
// round, again and again). It prints each side's median and least time
// and their ratio, once on every core the process may use and once on one
// of them, with the threads each side runs on: first with the allocator
// as every program gets it, then with it tuned to keep what it was given
// (no trimming, no mapping of its own per large block), so that neither
// side faults in the pages the other gave back; the two are printed side
// by side at the end. The station itself leaves the allocator as it is. It also sets the fetch against the
// same reply loaded through the tree path (the whole text parsed as an
// element tree, as a reply the flat reader does not take is, and the
// import reading the tournament from the tree), and the memory each path
// takes at its peak.
//
//   bench_tournament_import [--players N] [--rounds N] [--profile N] [--versus-tree N]
//                           [--spelling marked|unmarked|cp1252] [--name NAME]
//                           [--save FILE] [--load FILE] [google benchmark options]
//
// --spelling: the reply's text as the sample writes it (UTF-8 with its
// mark, the default), without the mark, or without it in code page 1252;
// --name NAME gives the first player that last name (in UTF-8 on the
// command line), so that a text without the mark holds a letter beyond
// ASCII.
// --rounds N: the rounds of each side in turn (31 when not given).
// --profile N runs only the station import, N times, for a profiler;
// --profile-fill N loads the reply once and runs only the import's model
// fill of it (build + classify), N times.
// --versus-tree N runs only N rounds of the fetch and of the tree path in
// turn and prints their medians and the time the fetch saves.
// --save FILE writes the sample's gzip frame body to FILE and stops;
// --load FILE takes the sample from such a file instead of building it,
// so that a profile of --profile N shows the import alone.

#include "common/cp1252.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "hostlink/wire/read_runner.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"
#include "xml/dravo_flat.h"
#include "xml/simple_xml.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TSample {
    int Players = SampleMaxPlayers;
    int Matches = 0;
    qsizetype TextBytes = 0;
    // The frame's body as the host sends it: one gzip member.
    QByteArray Body;
};

TSample &Sample()
{
    static TSample sample;
    return sample;
}

enum class TSpelling { Marked, Unmarked, Cp1252 };

void MakeSample(int players, TSpelling spelling, const QString &name)
{
    TSample &s = Sample();
    s.Players = players;
    QByteArray text;
    {
        TTournament t;
        BuildJudoSample(t, {players, 1});
        s.Matches = t.Matches->Count();
        if (!name.isEmpty() && t.Players->Count() > 0)
            t.Players->Items(0)->SetName(name);
        text = WriteTournamentDocument(t, {SampleTournamentCode(TSampleSport::Judo, {players, 1})});
    }
    if (spelling != TSpelling::Marked && text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    if (spelling == TSpelling::Cp1252)
        text = EncodeCp1252(QString::fromUtf8(text));
    s.TextBytes = text.size();
    s.Body = PackFrame(text).mid(4);
    malloc_trim(0);
}

// The sample from a file that --save wrote: its counts are taken from
// the text itself.
bool LoadSample(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TSample &s = Sample();
    s.Body = file.readAll();
    const QByteArray text = UnpackFrameBody(s.Body);
    s.TextBytes = text.size();
    s.Players = int(text.count("<GROUP ID=\"Player\">"));
    s.Matches = int(text.count("<GROUP ID=\"Match\">"));
    return s.TextBytes > 0;
}

// The station's side: what TFXMCBase does with a reply frame, then the
// refresh's import into the station's tournament. The reply is freed by
// the caller, as the pugixml document is.
void StationImport(TTournament &t, TFXMCXml &reply)
{
    LoadNetworkReply(reply, Sample().Body);
    TConfiguration configuration;
    TTournamentImport import(t, configuration);
    import.ImportTournament(reply);
}

// The tree path on the same reply: the body inflated, the whole text
// loaded as an element tree (nothing deferred, no flat read), then the
// import, which reads the tournament from the reply's tree.
void TreeImport(TTournament &t, TFXMCXml &reply)
{
    QByteArray text = UnpackFrameBody(Sample().Body);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    reply.LoadFromStream(buffer);
    TConfiguration configuration;
    TTournamentImport import(t, configuration);
    import.ImportTournament(reply);
}

// The anchor's inflate: zlib's own gzip reader (its CRC-32 and size
// check included) into storage of the trailer's size, in one call. It
// does not go through the station's reader, so that the anchor stays what
// it is whatever inflater the station uses.
QByteArray ZlibInflate(const QByteArray &body)
{
    const quint32 size = qFromLittleEndian<quint32>(body.constData() + body.size() - 4);
    QByteArray text(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        std::abort();
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef *>(text.data());
    z.avail_out = uInt(size);
    const int ret = inflate(&z, Z_FINISH);
    const uLong out = z.total_out;
    inflateEnd(&z);
    if (ret != Z_STREAM_END || out != size) {
        std::fprintf(stderr, "zlib could not inflate the sample\n");
        std::abort();
    }
    return text;
}

void PugixmlParse(pugi::xml_document &doc)
{
    const QByteArray text = ZlibInflate(Sample().Body);
    doc.load_buffer(text.constData(), static_cast<size_t>(text.size()));
}

// One import into a tournament of its own: its milliseconds (the
// tournament and reply made and freed outside them).
double StationRound()
{
    auto t = std::make_unique<TTournament>();
    auto reply = std::make_unique<TFXMCXml>();
    CurrentTournament = t.get();
    QElapsedTimer timer;
    timer.start();
    StationImport(*t, *reply);
    const double ms = timer.nsecsElapsed() / 1e6;
    CurrentTournament = nullptr;
    return ms;
}

double TreeRound()
{
    auto t = std::make_unique<TTournament>();
    auto reply = std::make_unique<TFXMCXml>();
    CurrentTournament = t.get();
    QElapsedTimer timer;
    timer.start();
    TreeImport(*t, *reply);
    const double ms = timer.nsecsElapsed() / 1e6;
    CurrentTournament = nullptr;
    return ms;
}

double PugixmlRound()
{
    auto doc = std::make_unique<pugi::xml_document>();
    QElapsedTimer timer;
    timer.start();
    PugixmlParse(*doc);
    return timer.nsecsElapsed() / 1e6;
}

// The cores this process may run on (taskset's).
int CoresToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : -1;
}

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The least of the rounds.
double Least(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

// The cores of set, in order.
std::vector<int> CoresOf(const cpu_set_t &set)
{
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set))
            cores.push_back(c);
    return cores;
}

// The threads the station's side reads on: the caller's (which inflates,
// reads and fills the model), and the second part's (a thread of
// ReadRunner's) when the text is large enough to be read in two parts and
// the process may run on more than one core.
int StationThreads()
{
    return 1 + (Sample().TextBytes >= 2 * 1024 * 1024 && CoresToRunOn() > 1 ? 1 : 0);
}

// The medians of one SideBySide run.
struct TSideBySide {
    double Station = 0;
    double Pugixml = 0;
};

// Rounds of the station import and of inflate + pugixml parse, one of
// each in turn, after a few of each to warm both: their medians, least
// times and ratios, on the cores the process may use now.
TSideBySide SideBySide(int rounds, const char *where)
{
    for (int round = 0; round < 3; ++round) {
        StationRound();
        PugixmlRound();
    }
    std::vector<double> station, pugixml;
    for (int round = 0; round < rounds; ++round) {
        station.push_back(StationRound());
        pugixml.push_back(PugixmlRound());
    }
    const double sm = Median(station), pm = Median(pugixml);
    const double sl = Least(station), pl = Least(pugixml);
    std::printf("%s (%d cores; station on up to %d threads, pugixml on 1), %d rounds in turn:\n"
                "  median: station import %.1f ms, inflate + pugixml parse %.1f ms, ratio %.2fx\n"
                "  least:  station import %.1f ms, inflate + pugixml parse %.1f ms, ratio %.2fx\n",
                where, CoresToRunOn(), StationThreads(), rounds, sm, pm, sm / pm, sl, pl, sl / pl);
    return {sm, pm};
}

// The in-turn rounds on every core given and then on the first of them
// alone (the second left at zero where the process has one core only).
struct TAllocatorFigures {
    TSideBySide All;
    TSideBySide One;
};

TAllocatorFigures SideBySideOnCores(int rounds, const char *allocator)
{
    TAllocatorFigures figures;
    const std::string all = std::string(allocator) + ", all cores";
    figures.All = SideBySide(rounds, all.c_str());
    cpu_set_t given;
    CPU_ZERO(&given);
    if (sched_getaffinity(0, sizeof(given), &given) == 0 && CPU_COUNT(&given) > 1) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(CoresOf(given).front(), &one);
        // Threads started later (the read runner's) take the caller's set.
        if (sched_setaffinity(0, sizeof(one), &one) == 0) {
            const std::string single = std::string(allocator) + ", one core";
            figures.One = SideBySide(rounds, single.c_str());
            sched_setaffinity(0, sizeof(given), &given);
        }
    }
    return figures;
}

// Memory freed stays with the allocator and large blocks come from its
// heap: no side of the comparison faults in pages the other gave back.
void TuneAllocator()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

void PrintAllocatorRow(const char *where, const TSideBySide &standard, const TSideBySide &tuned)
{
    if (standard.Pugixml <= 0 || tuned.Pugixml <= 0)
        return;
    std::printf("  %-10s %8.1f %8.1f %6.2fx   %8.1f %8.1f %6.2fx\n", where, standard.Station, standard.Pugixml,
                standard.Station / standard.Pugixml, tuned.Station, tuned.Pugixml, tuned.Station / tuned.Pugixml);
}

// The fetch and the tree path, one of each in turn (so that a machine
// whose speed drifts weighs on both alike), after a few rounds of each to
// warm the heap: their medians and what the fetch saves.
void VersusTree(int rounds)
{
    for (int round = 0; round < 3; ++round) {
        StationRound();
        TreeRound();
    }
    std::vector<double> fetch, tree;
    for (int round = 0; round < rounds; ++round) {
        fetch.push_back(StationRound());
        tree.push_back(TreeRound());
    }
    const double fetchMedian = Median(fetch);
    const double treeMedian = Median(tree);
    std::printf("in turn, median of %d rounds on %d cores: fetch (flat reader) %.1f ms, tree path %.1f ms: "
                "saves %.1f ms, ratio %.2fx\n",
                rounds, CoresToRunOn(), fetchMedian, treeMedian, treeMedian - fetchMedian, treeMedian / fetchMedian);
}

void BM_StationImport(benchmark::State &state)
{
    for (auto _ : state) {
        auto t = std::make_unique<TTournament>();
        auto reply = std::make_unique<TFXMCXml>();
        CurrentTournament = t.get();
        StationImport(*t, *reply);
        benchmark::DoNotOptimize(t->FinishedMatches.Count());
        state.PauseTiming();
        CurrentTournament = nullptr;
        reply.reset();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["matches"] = Sample().Matches;
}
BENCHMARK(BM_StationImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PugixmlParse(benchmark::State &state)
{
    for (auto _ : state) {
        auto doc = std::make_unique<pugi::xml_document>();
        PugixmlParse(*doc);
        benchmark::DoNotOptimize(doc->first_child());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, keeping each benchmark's real time per iteration.
class TRecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                Milliseconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Milliseconds;
};

// Kilobytes of the process's resident set: now, and at its peak since the
// last reset.
long StatusKB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// What one run of fn takes above what the process held before it, at its
// peak; -1 when the system cannot tell.
template <typename Fn>
long PeakKB(Fn fn)
{
    malloc_trim(0);
    const long before = StatusKB("VmRSS:");
    if (!ResetPeak())
        return -1;
    fn();
    return StatusKB("VmHWM:") - before;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int players = SampleMaxPlayers;
    int rounds = 31;
    int profileRuns = 0;
    int profileFillRuns = 0;
    int versusTreeRounds = 0;
    const char *savePath = nullptr;
    const char *loadPath = nullptr;
    TSpelling spelling = TSpelling::Marked;
    QString name;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--players") == 0 && i + 1 < argc)
            players = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc)
            profileRuns = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--profile-fill") == 0 && i + 1 < argc)
            profileFillRuns = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--versus-tree") == 0 && i + 1 < argc)
            versusTreeRounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            savePath = argv[++i];
        else if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc)
            loadPath = argv[++i];
        else if (std::strcmp(argv[i], "--spelling") == 0 && i + 1 < argc) {
            const char *how = argv[++i];
            if (std::strcmp(how, "unmarked") == 0)
                spelling = TSpelling::Unmarked;
            else if (std::strcmp(how, "cp1252") == 0)
                spelling = TSpelling::Cp1252;
            else if (std::strcmp(how, "marked") != 0) {
                std::fprintf(stderr, "--spelling is marked, unmarked or cp1252\n");
                return 1;
            }
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            name = QString::fromUtf8(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    if (loadPath) {
        if (!LoadSample(loadPath)) {
            std::fprintf(stderr, "cannot read a sample from %s\n", loadPath);
            return 1;
        }
    } else {
        MakeSample(SamplePlayerCount(TSampleSport::Judo, {players, 1}), spelling, name);
    }
    const TSample &s = Sample();
    if (savePath) {
        QFile file(QString::fromLocal8Bit(savePath));
        if (!file.open(QIODevice::WriteOnly) || file.write(s.Body) != s.Body.size()) {
            std::fprintf(stderr, "cannot write %s\n", savePath);
            return 1;
        }
        return 0;
    }
    if (profileRuns > 0 || profileFillRuns > 0)
        TuneAllocator();
    if (profileRuns > 0) {
        QElapsedTimer timer;
        timer.start();
        for (int run = 0; run < profileRuns; ++run)
            StationRound();
        std::printf("%d station imports: %.1f ms each\n", profileRuns, timer.nsecsElapsed() / 1e6 / profileRuns);
        return 0;
    }
    if (profileFillRuns > 0) {
        TFXMCXml reply;
        LoadNetworkReply(reply, s.Body);
        std::vector<double> ms;
        for (int run = 0; run < profileFillRuns; ++run) {
            auto t = std::make_unique<TTournament>();
            CurrentTournament = t.get();
            TConfiguration configuration;
            TTournamentImport import(*t, configuration);
            QElapsedTimer timer;
            timer.start();
            import.ImportTournament(reply);
            ms.push_back(timer.nsecsElapsed() / 1e6);
            CurrentTournament = nullptr;
        }
        std::printf("%d model fills: median %.2f ms, least %.2f ms\n", profileFillRuns, Median(ms), Least(ms));
        return 0;
    }
    std::printf("judo sample: %d players, %d matches, %lld bytes of text, %lld bytes in its gzip frame\n", s.Players,
                s.Matches, static_cast<long long>(s.TextBytes), static_cast<long long>(s.Body.size()));
    if (versusTreeRounds > 0) {
        TuneAllocator();
        VersusTree(versusTreeRounds);
        return 0;
    }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("machine load (1, 5, 15 min): %.2f %.2f %.2f\n", load[0], load[1], load[2]);

    // The allocator as it comes first, then tuned for the rest of the run.
    const TAllocatorFigures standard = SideBySideOnCores(rounds, "default allocator");
    TuneAllocator();
    const TAllocatorFigures tuned = SideBySideOnCores(rounds, "tuned allocator (mallopt)");

    const long stationKB = PeakKB(StationRound);
    const long pugixmlKB = PeakKB(PugixmlRound);

    // Google Benchmark's runs: all of one side, then all of the other.
    TRecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double station = reporter.Milliseconds["BM_StationImport"];
    const double pugixml = reporter.Milliseconds["BM_PugixmlParse"];
    if (station > 0 && pugixml > 0)
        std::printf("\none side after the other: station import %.1f ms, inflate + pugixml parse %.1f ms, "
                    "ratio %.2fx\n",
                    station, pugixml, station / pugixml);

    // Where the station's time goes: each phase's least time over a few
    // runs (the reply's load reads its tournament flat: that read is also
    // timed on its own).
    constexpr int PhaseRuns = 10;
    double inflateMs = 1e9, zlibMs = 1e9, replyMs = 1e9, flatMs = 1e9, importMs = 1e9, bothMs = 1e9;
    for (int run = 0; run < PhaseRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            TFXMCXml whole;
            LoadNetworkReply(whole, s.Body);
            bothMs = std::min(bothMs, timer.nsecsElapsed() / 1e6);
        }
        timer.restart();
        ZlibInflate(s.Body);
        zlibMs = std::min(zlibMs, timer.nsecsElapsed() / 1e6);
        timer.restart();
        const QByteArray text = UnpackFrameBody(s.Body);
        inflateMs = std::min(inflateMs, timer.nsecsElapsed() / 1e6);
        TFXMCXml reply;
        timer.restart();
        LoadNetworkMessage(reply, text);
        replyMs = std::min(replyMs, timer.nsecsElapsed() / 1e6);
        if (const TXMLNode *node = ReplyTournamentNode(reply); node && node->ContentDeferred()) {
            TDravoFlatDoc flat(reply.LocalFormatSettings, ReadRunner());
            qsizetype from = 0;
            qsizetype to = 0;
            const QByteArray source = node->DeferredSource(from, to);
            qsizetype end = 0;
            timer.restart();
            flat.ParseContent(source, from, end);
            flatMs = std::min(flatMs, timer.nsecsElapsed() / 1e6);
        }
        TTournament t;
        CurrentTournament = &t;
        TConfiguration configuration;
        TTournamentImport import(t, configuration);
        timer.restart();
        import.ImportTournament(reply);
        importMs = std::min(importMs, timer.nsecsElapsed() / 1e6);
        CurrentTournament = nullptr;
    }
    VersusTree(rounds);
    std::printf("the anchor's zlib inflate (least of %d runs): %.1f ms\n", PhaseRuns, zlibMs);
    std::printf("station phases (least of %d runs): inflate %.1f ms, reply load %.1f ms (of which the "
                "tournament's flat read %.1f ms), import (build + classify) %.1f ms; inflate and reply load "
                "together (the fetch's LoadNetworkReply) %.1f ms\n",
                PhaseRuns, inflateMs, replyMs, flatMs, importMs, bothMs);
    std::printf("peak memory above the idle process: station import %ld KB, pugixml %ld KB\n", stationKB, pugixmlKB);
    std::printf("\nmedians in turn, ms (station import, inflate + pugixml parse, ratio):\n"
                "  %-10s %26s   %26s\n",
                "", "default allocator", "tuned allocator");
    PrintAllocatorRow("all cores", standard.All, tuned.All);
    PrintAllocatorRow("one core", standard.One, tuned.One);
    std::printf("(target: the one-core ratio at most 1.3x)\n");
    if (getloadavg(load, 3) == 3)
        std::printf("machine load at the end (1, 5, 15 min): %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident set of the whole run (sample building included): %ld KB\n", usage.ru_maxrss);
    return 0;
}
