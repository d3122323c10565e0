// The station's listener while peers hold its slots: how many of a working
// client's requests are answered, and how soon, while attackers on loopback
// keep connections open that send nothing (idle) or send a frame's length
// and then one byte a second (drip), reconnecting as soon as they are
// closed. The station listens on 127.0.0.1 with its default limits (64
// connections, 4 an address, the link's 3 s time-out, 10 s for a whole
// request); the client sends PING with the right password, one request
// every 250 ms, each waiting up to 15 s for its reply.
//
//   bench_listener_load [--case idle|drip|spread] [--requests N]
//
// Cases: idle (18 idle connections from the client's own address), drip
// (18 dripping ones from the client's address), spread (64 dripping ones,
// 4 from each of 127.0.0.2 to 127.0.0.17). Without --case all three run.
// Linux only (raw sockets bound to loopback addresses for the attackers).

#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int ClientSpacingMs = 250;
constexpr int ClientWaitMs = 15000;
// A client of the link gives up on its reply after this long.
constexpr qint64 LinkTimeoutMs = 3000;
constexpr int DripEveryMs = 1000;

// One attacking connection: a raw socket bound to its source address.
struct TAttacker {
    std::string Source;
    int Fd = -1;
    qint64 NextDrip = 0;
    int Sent = 0;
};

int Connect(const std::string &source, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Keeps the attackers' connections open (a closed one is opened again at
// once) until stop is set; drippers send a length of 1000 and then one
// byte every DripEveryMs.
void Attack(std::vector<TAttacker> &attackers, int port, bool drip, const std::atomic<bool> &stop,
            std::atomic<int> &reconnects)
{
    QElapsedTimer clock;
    clock.start();
    while (!stop) {
        const qint64 now = clock.elapsed();
        for (TAttacker &a : attackers) {
            if (a.Fd >= 0) {
                pollfd p{a.Fd, POLLIN, 0};
                char buffer[256];
                if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t got = ::recv(a.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (got <= 0) {
                        ::close(a.Fd);
                        a.Fd = -1;
                        ++reconnects;
                    }
                }
            }
            if (a.Fd < 0) {
                a.Fd = Connect(a.Source, port);
                a.Sent = 0;
                a.NextDrip = now;
                if (a.Fd < 0)
                    continue;
            }
            if (drip && now >= a.NextDrip) {
                if (a.Sent == 0) {
                    const unsigned char length[4] = {0, 0, 0x03, 0xE8};
                    ::send(a.Fd, length, 4, MSG_NOSIGNAL | MSG_DONTWAIT);
                } else {
                    ::send(a.Fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                }
                ++a.Sent;
                a.NextDrip = now + DripEveryMs;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (TAttacker &a : attackers)
        if (a.Fd >= 0)
            ::close(a.Fd);
}

// One request of the client: the time to its reply, -1 when none came.
qint64 Request(int port, const QByteArray &frame)
{
    QElapsedTimer clock;
    clock.start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(ClientWaitMs))
        return -1;
    socket.write(frame);
    socket.waitForBytesWritten(ClientWaitMs);
    QByteArray body;
    const int left = int(std::max<qint64>(ClientWaitMs - clock.elapsed(), 1));
    if (ReadFrame(socket, left, left, body) != TFrameStatus::Ok)
        return -1;
    TFXMCXml reply;
    try {
        LoadNetworkMessage(reply, UnpackFrameBody(body));
    } catch (...) {
        return -1;
    }
    return ReplyResultCode(reply) == 1 ? clock.elapsed() : -1;
}

void RunCase(const char *name, const std::vector<std::string> &sources, bool drip, int requests)
{
    TFXMCBase station;
    station.SetLocalAddress(QHostAddress::LocalHost);
    station.SetLocalPort(0);
    station.SetPassword(QStringLiteral("pw"));
    station.SetEnabled(true);
    const int port = station.ListeningPort();
    if (port <= 0) {
        std::printf("%s: the station does not listen\n", name);
        return;
    }
    std::vector<TAttacker> attackers;
    for (const std::string &s : sources)
        attackers.push_back({s});
    std::atomic<bool> stop{false};
    std::atomic<int> reconnects{0};
    std::thread attack([&] { Attack(attackers, port, drip, stop, reconnects); });
    // The attackers hold their slots before the client starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const QByteArray ping = PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString()));
    std::vector<qint64> times(size_t(requests), -1);
    std::vector<std::thread> clients;
    for (int i = 0; i < requests; ++i) {
        clients.emplace_back([&, i] { times[size_t(i)] = Request(port, ping); });
        std::this_thread::sleep_for(std::chrono::milliseconds(ClientSpacingMs));
    }
    for (std::thread &t : clients)
        t.join();
    stop = true;
    attack.join();

    std::vector<qint64> answered;
    int inTime = 0;
    for (qint64 t : times)
        if (t >= 0) {
            answered.push_back(t);
            inTime += t <= LinkTimeoutMs;
        }
    std::sort(answered.begin(), answered.end());
    const qint64 median = answered.empty() ? -1 : answered[answered.size() / 2];
    const qint64 slowest = answered.empty() ? -1 : answered.back();
    std::printf("%-40s answered %2d of %2d within 3 s, %2d within 15 s; median %5lld ms, slowest %5lld ms"
                " (attackers reconnected %d times)\n",
                name, inTime, requests, int(answered.size()), static_cast<long long>(median),
                static_cast<long long>(slowest), reconnects.load());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::string only;
    int requests = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--case") == 0)
            only = argv[i + 1];
        else if (std::strcmp(argv[i], "--requests") == 0)
            requests = std::atoi(argv[i + 1]);
    }
    const std::vector<std::string> own(18, "127.0.0.1");
    std::vector<std::string> spread;
    for (int a = 2; a <= 17; ++a)
        for (int i = 0; i < 4; ++i)
            spread.push_back("127.0.0." + std::to_string(a));
    if (only.empty() || only == "idle")
        RunCase("18 idle from the client's address", own, false, requests > 0 ? requests : 18);
    if (only.empty() || only == "drip")
        RunCase("18 dripping from the client's address", own, true, requests > 0 ? requests : 18);
    if (only.empty() || only == "spread")
        RunCase("64 dripping from 16 other addresses", spread, true, requests > 0 ? requests : 19);
    return 0;
}
