/*
 * Holds one connection to the updater at a time and exchanges commands over it with blocking
 * waits, reading one answer for each. Connect must succeed before Send or SendRaw, which otherwise
 * fail at once. Connecting and sending leave the reason of a failure in Error, which a later
 * success does not clear.
 */
#include "updater/channel/updater_client.h"

#include "updater/channel/command_frame.h"
#include "updater/channel/peer_user.h"
#include "updater/channel/private_folder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>

TUpdaterClient::TUpdaterClient(QString socketPath) : FSocketPath(std::move(socketPath)) {}

TUpdaterClient::~TUpdaterClient() = default;

bool TUpdaterClient::Connect(int timeoutMs)
{
    Disconnect();
    QString path = FSocketPath;
    if (path.isEmpty()) {
        // Only the default path gets the folder check; a path given to the constructor relies on
        // the peer check below.
        const QString folder = PrivateFolderPath();
        if (!IsPrivateFolder(folder, &Error))
            return false;
        path = CommandSocketPath(folder);
    }
    FSocket = std::make_unique<QLocalSocket>();
    FSocket->connectToServer(path);
    if (!FSocket->waitForConnected(timeoutMs)) {
        Error = FSocket->errorString();
        FSocket.reset();
        return false;
    }
    // Compared before any command is written, so that no command goes to another user's process
    // listening at the path.
    if (PeerUserId(FSocket->socketDescriptor()) != OwnUserId()) {
        Error = QStringLiteral("The updater at %1 does not run as this user.").arg(path);
        FSocket.reset();
        return false;
    }
    return true;
}

void TUpdaterClient::Disconnect()
{
    if (FSocket) {
        FSocket->abort();
        FSocket.reset();
    }
}

bool TUpdaterClient::IsConnected() const
{
    return FSocket && FSocket->state() == QLocalSocket::ConnectedState;
}

std::optional<quint32> TUpdaterClient::Send(quint32 code, const QByteArray &text, int timeoutMs)
{
    return SendRaw(EncodeCommand(code, text), timeoutMs);
}

std::optional<quint32> TUpdaterClient::SendRaw(const QByteArray &bytes, int timeoutMs)
{
    if (!IsConnected()) {
        Error = QStringLiteral("Not connected.");
        return std::nullopt;
    }
    // One clock covers both sending and waiting: with 1000 ms given and 300 spent on writing, the
    // answer has 700 left.
    QElapsedTimer clock;
    clock.start();
    FSocket->write(bytes);
    while (FSocket->bytesToWrite() > 0) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || !FSocket->waitForBytesWritten(left)) {
            Error = QStringLiteral("The command could not be sent.");
            return std::nullopt;
        }
    }
    // The answer may arrive in pieces, so it is decoded only once AnswerSize bytes are there.
    while (FSocket->bytesAvailable() < AnswerSize) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || !FSocket->waitForReadyRead(left)) {
            Error = QStringLiteral("No answer.");
            return std::nullopt;
        }
    }
    return DecodeAnswer(FSocket->read(AnswerSize));
}

bool TUpdaterClient::WaitForClose(int timeoutMs)
{
    if (!FSocket)
        return true;
    // Tested before the wait, since waitForDisconnected returns false on a socket that is already
    // unconnected.
    if (FSocket->state() == QLocalSocket::UnconnectedState)
        return true;
    return FSocket->waitForDisconnected(timeoutMs);
}
