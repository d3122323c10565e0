// Start -> first paint of the station program against a bare Qt window.
//
// Both programs are started as child processes, interleaved (station,
// bare, station, bare ...), offscreen, each in a fresh home folder (so the
// station's settings, daily log and send journals start empty, as on a
// first start), with the station's listening port set to any free one.
// Neither program is changed for the measurement: both start with the
// small probe startup_flush_probe preloaded, which writes one byte to a
// pipe after the process's first flush of a window's backing store (its
// first paint reaching the screen). The time runs from just before the
// child is spawned (so the program's loading and linking count) to the
// moment that byte is read; then the child's thread count is read from
// /proc and the child is killed.
//
// Counters: the median milliseconds of each side, the ratio of the
// medians, the threads each side runs at its first paint. The rounds are
// FX_STARTUP_ROUNDS (default 15), after one warm-up round of each that is
// not counted. FX_STARTUP_OTHER_STATION may name another build of the
// station program (an earlier one, say): it then runs as a third side in
// each round, so that two builds are compared under the same load.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct TStart {
    double Milliseconds = -1; // < 0: no first paint within the time-out
    int Threads = 0;
};

int ThreadsOf(pid_t APid)
{
    std::ifstream status("/proc/" + std::to_string(APid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::atoi(line.c_str() + 8);
    return 0;
}

// The environment of the children: this one's, with the platform, the
// probe and the folders replaced. The probe writes to descriptor 3.
std::vector<std::string> ChildEnvironment(const QString &AHome)
{
    const char *replaced[] = {
        "QT_QPA_PLATFORM=", "LD_PRELOAD=",      "FX_FIRST_FLUSH_FD=",    "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
        "XDG_CACHE_HOME=",  "XDG_RUNTIME_DIR=", "FXNETWORK_LISTEN_PORT="};
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        bool keep = true;
        for (const char *r : replaced)
            if (std::strncmp(*e, r, std::strlen(r)) == 0)
                keep = false;
        if (keep)
            env.emplace_back(*e);
    }
    const std::string home = AHome.toStdString();
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back(std::string("LD_PRELOAD=") + FX_FLUSH_PROBE);
    env.emplace_back("FX_FIRST_FLUSH_FD=3");
    env.emplace_back("HOME=" + home);
    env.emplace_back("XDG_CONFIG_HOME=" + home + "/config");
    env.emplace_back("XDG_DATA_HOME=" + home + "/data");
    env.emplace_back("XDG_CACHE_HOME=" + home + "/cache");
    env.emplace_back("XDG_RUNTIME_DIR=" + home + "/run");
    env.emplace_back("FXNETWORK_LISTEN_PORT=0");
    return env;
}

// Starts the program and waits (at most ten seconds) for its first paint.
TStart StartToFirstPaint(const char *AProgram)
{
    TStart result;
    QTemporaryDir home;
    if (!home.isValid())
        return result;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::vector<std::string> env = ChildEnvironment(home.path());
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int painted[2];
    if (pipe2(painted, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, painted[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = AProgram;
    char *argv[] = {program.data(), nullptr};

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, AProgram, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(painted[1]);
    if (spawned != 0) {
        close(painted[0]);
        return result;
    }

    // The probe's byte, or the pipe's end when the child dies first.
    pollfd fd{painted[0], POLLIN, 0};
    char byte = 0;
    if (poll(&fd, 1, 10000) == 1 && read(painted[0], &byte, 1) == 1) {
        result.Milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        result.Threads = ThreadsOf(pid);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(painted[0]);
    return result;
}

double Median(std::vector<double> AValues)
{
    if (AValues.empty())
        return 0;
    std::sort(AValues.begin(), AValues.end());
    const size_t n = AValues.size();
    return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

int Rounds()
{
    const QByteArray text = qgetenv("FX_STARTUP_ROUNDS");
    const int rounds = text.isEmpty() ? 15 : text.toInt();
    return std::clamp(rounds, 1, 200);
}

void BM_StartToFirstPaint(benchmark::State &state)
{
    const QByteArray otherName = qgetenv("FX_STARTUP_OTHER_STATION");
    const char *other = otherName.isEmpty() ? nullptr : otherName.constData();
    std::vector<double> station;
    std::vector<double> bare;
    std::vector<double> otherStation;
    int stationThreads = 0;
    int bareThreads = 0;
    int otherThreads = 0;
    for (auto _ : state) {
        // One warm-up round of each, not counted.
        StartToFirstPaint(FX_STATION_PROGRAM);
        StartToFirstPaint(FX_BARE_WINDOW);
        if (other)
            StartToFirstPaint(other);
        for (int round = 0; round < Rounds(); ++round) {
            const TStart a = StartToFirstPaint(FX_STATION_PROGRAM);
            const TStart b = StartToFirstPaint(FX_BARE_WINDOW);
            const TStart c = other ? StartToFirstPaint(other) : TStart{0, 0};
            if (a.Milliseconds < 0 || b.Milliseconds < 0 || c.Milliseconds < 0) {
                state.SkipWithError("a program showed no first paint within 10 s");
                return;
            }
            station.push_back(a.Milliseconds);
            bare.push_back(b.Milliseconds);
            stationThreads = a.Threads;
            bareThreads = b.Threads;
            std::printf("round %2d: station %7.2f ms (%d threads)  bare window %7.2f ms (%d threads)", round + 1,
                        a.Milliseconds, a.Threads, b.Milliseconds, b.Threads);
            if (other) {
                otherStation.push_back(c.Milliseconds);
                otherThreads = c.Threads;
                std::printf("  other station %7.2f ms (%d threads)", c.Milliseconds, c.Threads);
            }
            std::printf("\n");
        }
    }
    const double a = Median(station);
    const double b = Median(bare);
    state.counters["station_ms"] = a;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["station_threads"] = stationThreads;
    state.counters["bare_threads"] = bareThreads;
    state.counters["rounds"] = static_cast<double>(station.size());
    if (other) {
        const double c = Median(otherStation);
        state.counters["other_station_ms"] = c;
        state.counters["other_ratio"] = b > 0 ? c / b : 0;
        state.counters["other_station_threads"] = otherThreads;
    }
}

BENCHMARK(BM_StartToFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
