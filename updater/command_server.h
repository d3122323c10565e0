#pragma once
// The updater's end of the command channel: a local socket in the private
// folder. A connection is taken only from a peer running as this user (its
// kernel credentials are checked); each command is read by its stated size
// and handed on, and its answer written back. A command whose stated size
// is too large, or whose block holds no terminating zero, is answered 0 and
// its connection closed. At most MaxConnections are served at once, and a
// connection silent for IdleTimeoutMs is closed.

#include "updater/channel/command_frame.h"

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class TCommandServer {
public:
    static constexpr int MaxConnections = 8;
    static constexpr int IdleTimeoutMs = 30000;

    using THandler = std::function<bool(quint32 code, const QString &text)>;
    // Where the server tells of a refused peer or command.
    using TNotice = std::function<void(const QString &text)>;

    TCommandServer(THandler handler, TNotice notice);
    ~TCommandServer();
    TCommandServer(const TCommandServer &) = delete;
    TCommandServer &operator=(const TCommandServer &) = delete;

    // Listens at PATH (a socket left there by an ended run is replaced).
    bool Listen(const QString &path, QString *error);

private:
    void Accept();
    void ReadCommands(QLocalSocket *socket);
    void Refuse(QLocalSocket *socket, const QString &why);

    THandler FHandler;
    TNotice FNotice;
    std::unique_ptr<QLocalServer> FServer;
    int FConnections = 0;
};
