#pragma once
// The updater's end of the command channel: a local socket in the private
// folder. A connection is taken only from a peer running as this user (its
// kernel credentials are checked); each command is read by its stated size
// and handed on, and its answer written back. A command whose stated size
// is too large, or whose block holds no terminating zero, is answered 0 and
// its connection closed. At most MaxConnections are served at once; when
// all are taken, the connection that has gone longest without a whole
// command (counted from its start) gives way to the new one, so that
// connections that hold on, send now and then or come back at once cannot
// keep a caller out. A new connection has its turn first: until its first
// command is served, or FirstCommandMs have passed since it came, another
// gives way in its place (only when every connection waits so does the
// one that came first go), so that peers that come back at once with a
// command each time take turns among themselves and cannot push out a
// caller still sending its own; a process whose connection gave way before it sent
// a whole command is not let in again for GaveWayPauseMs while all are
// taken, so that silent connections that come back at once do not push
// one another, and a caller, out in turn. Among the connections that may
// give way, one that never had a command served goes first, then one of
// a process whose connection gave way within PushedOutMemoryMs, and only
// then the others: peers that are pushed out and come back at once take
// their turns from one another, not from a caller between the commands
// of its run. A
// connection is closed when IdleTimeoutMs pass
// without a whole command, and when a command is not whole within
// FrameTimeoutMs of its first byte, so that a peer that sends a byte now
// and then cannot hold a slot. A connection is served at most
// MaxCommandsPerTurn commands before the others have their turn, and a
// peer that leaves more than MaxUnreadAnswers answers unread is read no
// more and closed: what it sends cannot grow the updater's memory.

#include "updater/channel/command_frame.h"

#include <QDeadlineTimer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLocalServer;
class QLocalSocket;

// How long a connection may be silent, how long one command may take
// from its first byte to its last, and how long a new connection keeps its
// place, while it has no command served, against connections that have
// had theirs.
struct TCommandServerLimits {
    int IdleTimeoutMs = 30000;
    int FrameTimeoutMs = 5000;
    int FirstCommandMs = 1000;
};

class TCommandServer {
public:
    static constexpr int MaxConnections = 8;
    static constexpr int MaxCommandsPerTurn = 16;
    static constexpr int MaxUnreadAnswers = 64;
    static constexpr int ListenBacklog = 256;
    static constexpr int GaveWayPauseMs = 1000;
    static constexpr int PushedOutMemoryMs = 10000;
    using TLimits = TCommandServerLimits;
    static constexpr int IdleTimeoutMs = TLimits().IdleTimeoutMs;
    static constexpr int FrameTimeoutMs = TLimits().FrameTimeoutMs;
    static constexpr int FirstCommandMs = TLimits().FirstCommandMs;

    using THandler = std::function<bool(quint32 code, const QString &text)>;
    // Where the server tells of a refused peer or command.
    using TNotice = std::function<void(const QString &text)>;

    TCommandServer(THandler handler, TNotice notice, TLimits limits = TLimits());
    ~TCommandServer();
    TCommandServer(const TCommandServer &) = delete;
    TCommandServer &operator=(const TCommandServer &) = delete;

    // Listens at PATH (a socket left there by an ended run is replaced).
    bool Listen(const QString &path, QString *error);
    // The connections served now.
    int ConnectionCount() const { return static_cast<int>(FConnections.size()); }

private:
    void Accept();
    void MakeRoom();
    void Pull(QLocalSocket *socket);
    void ReadCommands(QLocalSocket *socket);
    bool AnswersUnread(QLocalSocket *socket);
    void Refuse(QLocalSocket *socket, const QString &why);
    void Stamp(QLocalSocket *socket);
    bool GaveWayLately(qint64 pid);
    bool PushedOutLately(qint64 pid);

    THandler FHandler;
    TNotice FNotice;
    TLimits FLimits;
    std::unique_ptr<QLocalServer> FServer;
    struct TConnection {
        QLocalSocket *Socket;
        qint64 Pid;               // the peer's process
        quint64 Stamp;            // when it began or last had a whole command served (a larger count is later)
        bool Served;              // it has had a whole command served
        QDeadlineTimer FirstTurn; // until when it keeps its place while not served
    };
    std::vector<TConnection> FConnections;
    quint64 FStamp = 0;
    // The processes whose connection gave way lately, and until when they
    // wait while all are taken.
    std::vector<std::pair<qint64, QDeadlineTimer>> FGaveWay;
    // The processes whose connection gave way to make room, served or not,
    // and until when that is remembered.
    std::vector<std::pair<qint64, QDeadlineTimer>> FPushedOut;
};
