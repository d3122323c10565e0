#pragma once
// The caller's side of the updater's command channel: connects to the
// running user's pmupdate and sends it commands, each with a bounded wait.
// It talks only to an updater of its own user: the socket must lie in the
// user's private folder and the server's credentials must be the user's.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLocalSocket;

class TUpdaterClient {
public:
    // SOCKETPATH empty: the running user's updater.
    explicit TUpdaterClient(QString socketPath = {});
    ~TUpdaterClient();
    TUpdaterClient(const TUpdaterClient &) = delete;
    TUpdaterClient &operator=(const TUpdaterClient &) = delete;

    bool Connect(int timeoutMs);
    void Disconnect();
    bool IsConnected() const;

    // Sends a command with TEXT as its argument and returns the answer
    // (1 handled, 0 not), or nothing when there was none in time or the
    // updater closed the connection.
    std::optional<quint32> Send(quint32 code, const QByteArray &text, int timeoutMs);
    // Sends BYTES as they are and reads an answer (tests send broken frames).
    std::optional<quint32> SendRaw(const QByteArray &bytes, int timeoutMs);
    // Whether the updater closes the connection within TIMEOUTMS.
    bool WaitForClose(int timeoutMs);

    QString Error; // the last failure

private:
    QString FSocketPath;
    std::unique_ptr<QLocalSocket> FSocket;
};
