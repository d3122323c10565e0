// The command server in this process, with short limits: a connection that
// drips its command a byte at a time loses its slot to the whole-command
// deadline, and a caller that sends whole commands is served after it;
// connections that hold on or come back at once give way to a caller, a
// connection with many commands waiting lets others have their turn, and a
// peer that never reads its answers is closed.
#include "updater/channel/command_frame.h"
#include "updater/command_server.h"

#include "support/child_lifetime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the event loop until DONE holds or 20 s have passed.
bool RunUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// A command server at a socket of its own, recording what it handled and
// told.
struct TServed {
    QTemporaryDir Folder;
    QStringList Handled;
    QStringList Notices;
    std::function<void()> OnHandled;
    TCommandServer Server;

    explicit TServed(TCommandServer::TLimits limits = TCommandServer::TLimits{600000, 600000, 600000})
        : Server(
              [this](quint32, const QString &text) {
                  Handled << text;
                  if (OnHandled)
                      OnHandled();
                  return true;
              },
              [this](const QString &text) { Notices << text; }, limits)
    {
        QString error;
        EXPECT_TRUE(Server.Listen(Path(), &error)) << error.toStdString();
    }
    QString Path() const { return Folder.filePath("commands"); }
};

// A caller's try: it connects, sends one whole command at once and waits
// for its answer; whether it was answered 1.
bool TryCommand(const QString &path, const QByteArray &text)
{
    QLocalSocket caller;
    std::optional<quint32> answer;
    bool closed = false;
    QObject::connect(&caller, &QLocalSocket::readyRead, [&] {
        if (caller.bytesAvailable() >= AnswerSize)
            answer = DecodeAnswer(caller.read(AnswerSize));
    });
    QObject::connect(&caller, &QLocalSocket::disconnected, [&] { closed = true; });
    QObject::connect(&caller, &QLocalSocket::errorOccurred, [&] { closed = true; });
    caller.connectToServer(path);
    const QByteArray command = EncodeCommand(CommandInstallerPath, text);
    if (caller.state() == QLocalSocket::ConnectedState) {
        caller.write(command);
        caller.flush();
    } else {
        QObject::connect(&caller, &QLocalSocket::connected, [&] {
            caller.write(command);
            caller.flush();
        });
    }
    RunUntil([&] {
        if (!answer && caller.bytesAvailable() >= AnswerSize)
            answer = DecodeAnswer(caller.read(AnswerSize));
        return answer.has_value() || closed;
    });
    QObject::disconnect(&caller, nullptr, nullptr, nullptr);
    return answer == AnswerHandled;
}

// A peer on a plain socket, which reads nothing unless told.
class TRawPeer {
public:
    explicit TRawPeer(const QString &path) : FFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        Connected = FFd >= 0 && ::connect(FFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~TRawPeer()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // Sends what it can of BYTES without waiting; how much went, or -1
    // once the other end is closed.
    qsizetype Send(const QByteArray &bytes)
    {
        const ssize_t sent =
            ::send(FFd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0)
            return sent;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }
    bool Connected = false;

private:
    int FFd;
};

// Peers in processes of their own (the server tells processes apart):
// each connects, sends COMMAND (when given), reads until it is closed and
// then, with AGAIN, connects again at once, or else ends. Each child ends
// by itself after a minute at the latest, and is ended with this object.
class TPeerProcesses {
public:
    TPeerProcesses(const QString &path, int count, const QByteArray &command, bool again)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        const pid_t parent = ::getpid();
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                child_lifetime::EndWithParent(parent);
                Run(address, command, again);
            }
            if (child > 0)
                Pids.push_back(child);
        }
    }
    ~TPeerProcesses()
    {
        for (const pid_t child : Pids)
            ::kill(child, SIGKILL);
        for (const pid_t child : Pids)
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
    }
    TPeerProcesses(const TPeerProcesses &) = delete;
    TPeerProcesses &operator=(const TPeerProcesses &) = delete;

    // Whether peer I has ended (its connection was closed, without AGAIN).
    bool Ended(size_t i)
    {
        int status = 0;
        if (FEnded.count(i) == 0 && ::waitpid(Pids[i], &status, WNOHANG) == Pids[i])
            FEnded.insert(i);
        return FEnded.count(i) != 0;
    }

    std::vector<pid_t> Pids;

private:
    // The child: only plain system calls.
    [[noreturn]] static void Run(const sockaddr_un &address, const QByteArray &command, bool again)
    {
        // None of the parent's sockets stays open here (the server's ends
        // of earlier peers among them).
        ::close_range(3, ~0U, 0);
        timespec start;
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        const auto expired = [&start] {
            timespec now;
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            return now.tv_sec - start.tv_sec > 60;
        };
        while (!expired()) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
                if (!command.isEmpty())
                    ::send(fd, command.constData(), static_cast<size_t>(command.size()), MSG_NOSIGNAL);
                char answers[64];
                pollfd wait = {fd, POLLIN, 0};
                while (!expired()) {
                    if (::poll(&wait, 1, 1000) > 0 && ::read(fd, answers, sizeof answers) <= 0)
                        break;
                }
                ::close(fd);
                if (!again)
                    ::_exit(0);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
        ::_exit(0);
    }

    std::set<size_t> FEnded;
};

} // namespace

TEST(CommandServer, ConnectionsThatHoldOnGiveWayToACallerOldestFirst)
{
    TServed served;
    // Every slot taken by a peer that had one command served and then
    // holds on.
    TPeerProcesses holders(served.Path(), 0, {}, false);
    for (int i = 0; i < TCommandServer::MaxConnections; ++i) {
        TPeerProcesses one(served.Path(), 1, EncodeCommand(CommandUpAndRunning, "holder"), false);
        ASSERT_EQ(one.Pids.size(), 1u);
        holders.Pids.push_back(one.Pids.front());
        one.Pids.clear();
        ASSERT_TRUE(RunUntil([&] { return served.Handled.size() == i + 1; }));
    }
    EXPECT_EQ(served.Server.ConnectionCount(), TCommandServer::MaxConnections);
    // Callers that stay connected after their command, each served.
    std::vector<std::unique_ptr<QLocalSocket>> callers;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        callers.push_back(std::make_unique<QLocalSocket>());
        QLocalSocket &caller = *callers.back();
        caller.connectToServer(served.Path());
        caller.write(EncodeCommand(CommandInstallerPath, "/tmp/setup.run"));
        ASSERT_TRUE(RunUntil([&] { return caller.bytesAvailable() >= AnswerSize; }));
        EXPECT_EQ(DecodeAnswer(caller.read(AnswerSize)), AnswerHandled);
        // The one that waited longest gave way, and only that one.
        EXPECT_TRUE(RunUntil([&] { return holders.Ended(size_t(round)); }));
        for (size_t i = size_t(round) + 1; i < holders.Pids.size(); ++i)
            EXPECT_FALSE(holders.Ended(i)) << i;
    }
    EXPECT_EQ(served.Handled.count(QStringLiteral("/tmp/setup.run")), 3);
    EXPECT_EQ(served.Notices.size(), 3);
}

TEST(CommandServer, APeerWhoseConnectionGaveWayAndComesBackAtOnceDoesNotPushOthersOut)
{
    TServed served;
    TPeerProcesses holders(served.Path(), TCommandServer::MaxConnections, {}, true);
    ASSERT_TRUE(RunUntil([&] { return served.Server.ConnectionCount() == TCommandServer::MaxConnections; }));
    // A caller takes the place of one; that one, back at once, is turned
    // away rather than pushing out another (and in turn the caller).
    QLocalSocket caller;
    caller.connectToServer(served.Path());
    caller.write(EncodeCommand(CommandInstallerPath, "/tmp/setup.run"));
    ASSERT_TRUE(RunUntil([&] { return caller.bytesAvailable() >= AnswerSize; }));
    const QString turnedAway =
        QStringLiteral("Refused a connection: all %1 are taken and its process gave way a moment ago")
            .arg(TCommandServer::MaxConnections);
    ASSERT_TRUE(RunUntil(
        [&] { return served.Notices.contains(turnedAway) || caller.state() != QLocalSocket::ConnectedState; }));
    EXPECT_EQ(caller.state(), QLocalSocket::ConnectedState) << served.Notices.join('\n').toStdString();
    EXPECT_TRUE(served.Notices.contains(turnedAway));
    EXPECT_EQ(served.Notices.count(QStringLiteral("Closed the connection that waited longest without a command: all "
                                                  "%1 were taken")
                                       .arg(TCommandServer::MaxConnections)),
              1);
}

TEST(CommandServer, PeersThatComeBackAtOnceCannotKeepACallerOut)
{
    for (const int peers : {TCommandServer::MaxConnections, 64}) {
        for (const bool sendCommand : {false, true}) {
            SCOPED_TRACE(testing::Message() << peers << " peers, sending a command each time: " << sendCommand);
            TServed served;
            // Each connects again as soon as it is closed, silent or with a
            // whole command each time.
            TPeerProcesses others(served.Path(), peers,
                                  sendCommand ? EncodeCommand(CommandUpAndRunning, "peer") : QByteArray(), true);
            ASSERT_TRUE(RunUntil([&] { return served.Server.ConnectionCount() == TCommandServer::MaxConnections; }));
            int answered = 0;
            constexpr int Tries = 10;
            for (int i = 0; i < Tries; ++i)
                answered += TryCommand(served.Path(), "/tmp/setup.run") ? 1 : 0;
            EXPECT_EQ(answered, Tries);
        }
    }
}

TEST(CommandServer, PeersThatSendACommandEachTimeTheyComeBackTakeTurnsAmongThemselvesNotTheCallers)
{
    // Each peer connects, sends a whole command, holds on and, when it is
    // made to give way, connects again at once with its command.
    const struct {
        const char *Name;
        int Tries;
        int GivenWayFirst; // connections that give way before the caller sends
        int Commands;      // sent one after another, each once the one before is answered
    } cases[] = {{"a caller that sends at once", 60, 0, 1},
                 // Its command comes only after the peers have come back
                 // three times over: longer than any of them holds on.
                 {"a caller that takes its time", 20, 3 * TCommandServer::MaxConnections + 1, 1},
                 // The commands of a run, 1025, 1027, 1026 and 1028, as the
                 // caller's client sends them.
                 {"a caller that sends four commands", 20, 0, 4}};
    const QString gaveWay =
        QStringLiteral("Closed the connection that waited longest without a command: all %1 were taken")
            .arg(TCommandServer::MaxConnections);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TServed served;
        TPeerProcesses others(served.Path(), TCommandServer::MaxConnections, EncodeCommand(CommandUpAndRunning, "peer"),
                              true);
        ASSERT_TRUE(RunUntil([&] {
            return served.Server.ConnectionCount() == TCommandServer::MaxConnections &&
                   served.Handled.count(QStringLiteral("peer")) >= TCommandServer::MaxConnections;
        }));
        int answered = 0;
        for (int i = 0; i < c.Tries; ++i) {
            SCOPED_TRACE(i);
            QLocalSocket caller;
            caller.connectToServer(served.Path());
            ASSERT_TRUE(RunUntil([&] { return caller.state() != QLocalSocket::ConnectingState; }));
            const qsizetype before = served.Notices.count(gaveWay);
            if (c.GivenWayFirst > 0) {
                ASSERT_TRUE(RunUntil([&] {
                    return served.Notices.count(gaveWay) >= before + c.GivenWayFirst ||
                           caller.state() != QLocalSocket::ConnectedState;
                }));
            }
            int handled = 0;
            for (int k = 0; k < c.Commands; ++k) {
                caller.write(EncodeCommand(CommandInstallerPath, "/tmp/setup.run"));
                caller.flush();
                ASSERT_TRUE(RunUntil([&] {
                    return caller.bytesAvailable() >= AnswerSize || caller.state() != QLocalSocket::ConnectedState;
                }));
                if (caller.bytesAvailable() >= AnswerSize && DecodeAnswer(caller.read(AnswerSize)) == AnswerHandled)
                    ++handled;
            }
            if (handled == c.Commands)
                ++answered;
        }
        EXPECT_EQ(answered, c.Tries);
        EXPECT_EQ(served.Handled.count(QStringLiteral("/tmp/setup.run")), c.Tries * c.Commands);
    }
}

TEST(CommandServer, AConnectionWithManyCommandsWaitingLetsAnotherHaveItsTurn)
{
    TServed served;
    // One write of many whole commands, all there at once.
    constexpr int Many = 3000;
    QByteArray batch;
    for (int i = 0; i < Many; ++i)
        batch += EncodeCommand(CommandUpAndRunning, "bulk");
    QLocalSocket bulk;
    bulk.connectToServer(served.Path());
    ASSERT_TRUE(RunUntil([&] { return bulk.state() == QLocalSocket::ConnectedState; }));
    QLocalSocket caller;
    caller.connectToServer(served.Path());
    ASSERT_TRUE(RunUntil([&] { return caller.state() == QLocalSocket::ConnectedState; }));
    // The caller's command comes once the first of the many is served.
    served.OnHandled = [&] {
        served.OnHandled = nullptr;
        caller.write(EncodeCommand(CommandInstallerPath, "caller"));
        caller.flush();
    };
    bulk.write(batch);
    bulk.flush();
    ASSERT_TRUE(RunUntil([&] { return served.Handled.contains(QStringLiteral("caller")); }));
    EXPECT_LT(served.Handled.indexOf(QStringLiteral("caller")), Many / 2);
    // The many are all served, and answered, in the end.
    ASSERT_TRUE(RunUntil([&] { return bulk.bytesAvailable() >= qint64(Many) * AnswerSize; }));
    EXPECT_EQ(served.Handled.count(QStringLiteral("bulk")), Many);
}

TEST(CommandServer, APeerThatDoesNotReadItsAnswersIsClosedAndAnotherIsServed)
{
    TServed served;
    TRawPeer peer(served.Path());
    ASSERT_TRUE(peer.Connected);
    const QByteArray command = EncodeCommand(CommandUpAndRunning, "unread");
    QByteArray batch;
    for (int i = 0; i < 1000; ++i)
        batch += command;
    // It sends as long as it may (at most this many commands) and never
    // reads.
    constexpr qint64 Bound = 1000000;
    qint64 sent = 0;
    qsizetype offset = 0;
    const QDeadlineTimer deadline(20000);
    while (sent < Bound * command.size() && !deadline.hasExpired()) {
        const qsizetype went = peer.Send(batch.mid(offset));
        if (went < 0)
            break; // closed
        sent += went;
        offset = (offset + went) % batch.size();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(served.Notices.contains(QStringLiteral("Closed a connection: more than %1 answers were not read")
                                            .arg(TCommandServer::MaxUnreadAnswers)))
        << served.Notices.join('\n').toStdString();
    // What it could make the server answer is what the system holds for
    // one socket and the small bound, not what it sent.
    EXPECT_LT(served.Handled.size(), 20000) << sent / command.size() << " commands sent";
    EXPECT_TRUE(TryCommand(served.Path(), "/tmp/setup.run"));
}

TEST(CommandServer, ConnectionsThatDripTheirCommandsAreClosedByTheWholeCommandDeadline)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList handled;
    QStringList notices;
    // The idle time is long: only the deadline of a command can close the
    // drippers within the test.
    TCommandServer server(
        [&](quint32, const QString &text) {
            handled << text;
            return true;
        },
        [&](const QString &text) { notices << text; }, TCommandServer::TLimits{600000, 300});
    QString error;
    ASSERT_TRUE(server.Listen(folder.filePath("commands"), &error)) << error.toStdString();

    // As many drippers as the server serves at once, each sending its
    // command a byte every 50 ms.
    const QByteArray command = EncodeCommand(CommandInstallerPath, "/tmp/setup.run");
    std::vector<std::unique_ptr<QLocalSocket>> drippers;
    for (int i = 0; i < TCommandServer::MaxConnections; ++i) {
        drippers.push_back(std::make_unique<QLocalSocket>());
        drippers.back()->connectToServer(folder.filePath("commands"));
    }
    qsizetype sent = 0;
    QTimer drip;
    drip.setInterval(50);
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (sent >= command.size() - 1)
            return; // the last byte never goes
        for (auto &socket : drippers)
            if (socket->state() == QLocalSocket::ConnectedState)
                socket->write(command.constData() + sent, 1);
        ++sent;
    });
    drip.start();
    EXPECT_TRUE(RunUntil([&] {
        for (auto &socket : drippers)
            if (socket->state() != QLocalSocket::UnconnectedState)
                return false;
        return true;
    })) << "sent "
        << sent << " of " << command.size() << " bytes";
    drip.stop();
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(notices.count(QStringLiteral("Closed a connection: a command was not whole within 300 ms")),
              TCommandServer::MaxConnections);

    // A caller sending whole commands is served.
    QLocalSocket caller;
    caller.connectToServer(folder.filePath("commands"));
    ASSERT_TRUE(RunUntil([&] { return caller.state() == QLocalSocket::ConnectedState; }));
    caller.write(command);
    ASSERT_TRUE(RunUntil([&] { return caller.bytesAvailable() >= AnswerSize; }));
    EXPECT_EQ(DecodeAnswer(caller.read(AnswerSize)), AnswerHandled);
    EXPECT_EQ(handled, QStringList{QStringLiteral("/tmp/setup.run")});
}
