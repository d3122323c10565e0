#include "updater/command_server.h"

#include "updater/channel/peer_user.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace {

// The bytes of one connection not yet read as a command.
const char *const BufferProperty = "fxCommandBuffer";
// The connection's timers, its children.
const char *const IdleTimerName = "fxIdle";
const char *const FrameTimerName = "fxFrame";

} // namespace

TCommandServer::TCommandServer(THandler handler, TNotice notice, TLimits limits)
    : FHandler(std::move(handler)), FNotice(std::move(notice)), FLimits(limits),
      FServer(std::make_unique<QLocalServer>())
{
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] { Accept(); });
}

TCommandServer::~TCommandServer()
{
    // The connections go with the server; none may call back into this one
    // while it is taken down.
    for (QLocalSocket *socket : FServer->findChildren<QLocalSocket *>())
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
    FServer->close();
    FServer.reset();
}

bool TCommandServer::Listen(const QString &path, QString *error)
{
    QLocalServer::removeServer(path);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Room for many more connections on their way in than are served, so
    // that a caller's connection is queued rather than turned away while
    // others come and go.
    FServer->setListenBacklogSize(ListenBacklog);
    if (!FServer->listen(path)) {
        *error = FServer->errorString();
        return false;
    }
    return true;
}

namespace {

// The most processes remembered as having given way.
constexpr size_t MaxGaveWay = 256;

} // namespace

void TCommandServer::Stamp(QLocalSocket *socket)
{
    for (TConnection &connection : FConnections)
        if (connection.Socket == socket) {
            connection.Stamp = ++FStamp;
            connection.Served = true;
        }
}

bool TCommandServer::GaveWayLately(qint64 pid)
{
    std::erase_if(FGaveWay, [](const auto &entry) { return entry.second.hasExpired(); });
    return pid > 0 &&
           std::any_of(FGaveWay.begin(), FGaveWay.end(), [pid](const auto &entry) { return entry.first == pid; });
}

bool TCommandServer::PushedOutLately(qint64 pid)
{
    std::erase_if(FPushedOut, [](const auto &entry) { return entry.second.hasExpired(); });
    return pid > 0 &&
           std::any_of(FPushedOut.begin(), FPushedOut.end(), [pid](const auto &entry) { return entry.first == pid; });
}

void TCommandServer::Pull(QLocalSocket *socket)
{
    // What the system holds for the socket, taken in (without waiting) and
    // served.
    if (socket->state() == QLocalSocket::ConnectedState)
        socket->waitForReadyRead(0);
    ReadCommands(socket);
}

void TCommandServer::MakeRoom()
{
    // What has come in on any connection is served first, so that a
    // caller whose command is there is not the one to go; then the
    // connection that has gone longest without a whole command gives way.
    std::vector<QLocalSocket *> sockets;
    for (const TConnection &connection : FConnections)
        sockets.push_back(connection.Socket);
    for (QLocalSocket *socket : sockets)
        if (std::any_of(FConnections.begin(), FConnections.end(),
                        [socket](const TConnection &connection) { return connection.Socket == socket; }))
            Pull(socket);
    if (FConnections.size() < size_t(MaxConnections))
        return; // one has gone meanwhile
    // A connection that has not had its first command served keeps its
    // place for a while: one that has had its turn goes before it. When
    // every one waits for its first turn, the one that came first goes.
    const auto waitsForItsTurn = [](const TConnection &connection) {
        return !connection.Served && !connection.FirstTurn.hasExpired();
    };
    const bool someMayGiveWay = !std::all_of(FConnections.begin(), FConnections.end(), waitsForItsTurn);
    // Of those that may go: one never served first, then one of a process
    // pushed out lately (a peer that comes back at once), then the rest;
    // within each, the one that has gone longest without a command.
    const auto rank = [this](const TConnection &connection) {
        if (!connection.Served)
            return 0;
        return PushedOutLately(connection.Pid) ? 1 : 2;
    };
    auto oldest = FConnections.end();
    int oldestRank = 0;
    for (auto it = FConnections.begin(); it != FConnections.end(); ++it) {
        if (someMayGiveWay && waitsForItsTurn(*it))
            continue;
        const int itsRank = rank(*it);
        if (oldest == FConnections.end() || itsRank < oldestRank ||
            (itsRank == oldestRank && it->Stamp < oldest->Stamp)) {
            oldest = it;
            oldestRank = itsRank;
        }
    }
    QLocalSocket *socket = oldest->Socket;
    if (FGaveWay.size() >= MaxGaveWay)
        FGaveWay.erase(FGaveWay.begin());
    // A process whose connection had nothing served is turned away for a
    // while; one that was served has had its turn and may come again.
    if (!oldest->Served)
        FGaveWay.emplace_back(oldest->Pid, QDeadlineTimer(GaveWayPauseMs));
    if (FPushedOut.size() >= MaxGaveWay)
        FPushedOut.erase(FPushedOut.begin());
    FPushedOut.emplace_back(oldest->Pid, QDeadlineTimer(PushedOutMemoryMs));
    FConnections.erase(oldest);
    FNotice(QStringLiteral("Closed the connection that waited longest without a command: all %1 were taken")
                .arg(MaxConnections));
    socket->flush();
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    for (QTimer *timer : socket->findChildren<QTimer *>())
        timer->stop();
    socket->abort();
    socket->deleteLater();
}

void TCommandServer::Accept()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        const qint64 peer = PeerUserId(socket->socketDescriptor());
        if (peer != OwnUserId()) {
            FNotice(QStringLiteral("Refused a connection of user %1").arg(peer));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const qint64 pid = PeerProcessId(socket->socketDescriptor());
        if (FConnections.size() >= size_t(MaxConnections) && GaveWayLately(pid)) {
            FNotice(QStringLiteral("Refused a connection: all %1 are taken and its process gave way a moment ago")
                        .arg(MaxConnections));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        while (FConnections.size() >= size_t(MaxConnections))
            MakeRoom();
        FConnections.push_back({socket, pid, ++FStamp, false, QDeadlineTimer(FLimits.FirstCommandMs)});
        socket->setReadBufferSize(CommandHeaderSize + MaxCommandDataSize);
        // The idle time runs from the connection and from each whole
        // command, not from each byte; a command's own time from its first
        // byte.
        auto *idle = new QTimer(socket);
        idle->setObjectName(QString::fromLatin1(IdleTimerName));
        idle->setSingleShot(true);
        idle->setInterval(FLimits.IdleTimeoutMs);
        QObject::connect(idle, &QTimer::timeout, socket, [this, socket] {
            FNotice(QStringLiteral("Closed a connection: no command within %1 ms").arg(FLimits.IdleTimeoutMs));
            socket->abort();
        });
        idle->start();
        auto *frame = new QTimer(socket);
        frame->setObjectName(QString::fromLatin1(FrameTimerName));
        frame->setSingleShot(true);
        frame->setInterval(FLimits.FrameTimeoutMs);
        QObject::connect(frame, &QTimer::timeout, socket, [this, socket] {
            FNotice(QStringLiteral("Closed a connection: a command was not whole within %1 ms")
                        .arg(FLimits.FrameTimeoutMs));
            socket->abort();
        });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { ReadCommands(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
            std::erase_if(FConnections,
                          [socket](const TConnection &connection) { return connection.Socket == socket; });
            socket->deleteLater();
        });
        Pull(socket);
    }
}

bool TCommandServer::AnswersUnread(QLocalSocket *socket)
{
    if (socket->bytesToWrite() <= qint64(MaxUnreadAnswers) * AnswerSize)
        return false;
    FNotice(QStringLiteral("Closed a connection: more than %1 answers were not read").arg(MaxUnreadAnswers));
    socket->abort();
    return true;
}

void TCommandServer::ReadCommands(QLocalSocket *socket)
{
    if (socket->state() != QLocalSocket::ConnectedState || AnswersUnread(socket))
        return;
    QByteArray buffer = socket->property(BufferProperty).toByteArray();
    for (int served = 0;; ++served) {
        if (served == MaxCommandsPerTurn) {
            // The others have their turn; this one goes on after them.
            QTimer::singleShot(0, socket, [this, socket] { ReadCommands(socket); });
            break;
        }
        // Never more than one frame's worth is held outside the socket.
        const qsizetype room = CommandHeaderSize + qsizetype(MaxCommandDataSize) - buffer.size();
        if (room > 0 && socket->bytesAvailable() > 0)
            buffer.append(socket->read(room));
        TCommand command;
        const TFrameStatus status = ReadCommandFrame(buffer, command);
        if (status == TFrameStatus::NeedMore)
            break;
        if (status == TFrameStatus::TooLarge) {
            Refuse(socket, QStringLiteral("Refused a command: its stated size is too large"));
            return;
        }
        if (status == TFrameStatus::Unterminated) {
            Refuse(socket, QStringLiteral("Refused a command: its text is not terminated inside its stated size"));
            return;
        }
        const bool handled = FHandler(command.Code, QFile::decodeName(command.Text));
        socket->write(EncodeAnswer(handled ? AnswerHandled : AnswerNotHandled));
        socket->flush();
        if (socket->state() != QLocalSocket::ConnectedState || AnswersUnread(socket))
            return;
        Stamp(socket);
        if (auto *idle = socket->findChild<QTimer *>(QString::fromLatin1(IdleTimerName)))
            idle->start();
        if (auto *frame = socket->findChild<QTimer *>(QString::fromLatin1(FrameTimerName)))
            frame->stop();
    }
    socket->setProperty(BufferProperty, buffer);
    // A command begun and not whole yet has its own time, from its first
    // byte; the time does not start again with later bytes.
    if (auto *frame = socket->findChild<QTimer *>(QString::fromLatin1(FrameTimerName))) {
        if (buffer.isEmpty() && socket->bytesAvailable() == 0)
            frame->stop();
        else if (!frame->isActive())
            frame->start();
    }
}

void TCommandServer::Refuse(QLocalSocket *socket, const QString &why)
{
    FNotice(why);
    socket->write(EncodeAnswer(AnswerNotHandled));
    socket->flush();
    socket->disconnectFromServer();
}
