#include "updater/command_server.h"

#include "updater/channel/peer_user.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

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
    if (!FServer->listen(path)) {
        *error = FServer->errorString();
        return false;
    }
    return true;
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
        if (FConnections >= MaxConnections) {
            FNotice(QStringLiteral("Refused a connection: too many at once"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++FConnections;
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
            --FConnections;
            socket->deleteLater();
        });
        ReadCommands(socket);
    }
}

void TCommandServer::ReadCommands(QLocalSocket *socket)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    QByteArray buffer = socket->property(BufferProperty).toByteArray();
    for (;;) {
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
        if (socket->state() != QLocalSocket::ConnectedState)
            return;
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
