#include "hostlink/wire/fxmc_listener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <condition_variable>
#include <list>
#include <map>
#include <mutex>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <sys/socket.h>
#endif

namespace {

// The peer address of an accepted socket handle, before any Qt object
// owns it; null when it cannot be told.
QHostAddress PeerOf(qintptr handle)
{
    sockaddr_storage peer{};
#ifdef Q_OS_WIN
    int size = int(sizeof peer);
    if (::getpeername(SOCKET(handle), reinterpret_cast<sockaddr *>(&peer), &size) != 0)
        return QHostAddress();
#else
    socklen_t size = sizeof peer;
    if (::getpeername(int(handle), reinterpret_cast<sockaddr *>(&peer), &size) != 0)
        return QHostAddress();
#endif
    return QHostAddress(reinterpret_cast<const sockaddr *>(&peer));
}

void Refuse(qintptr handle)
{
    QTcpSocket refused;
    if (refused.setSocketDescriptor(handle))
        refused.abort();
}

} // namespace

QString TFXMCListener::PeerKey(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

// The accepting thread: its own event loop runs the QTcpServer.
class TFXMCListener::TThread : public QThread {
public:
    TThread(THandler handler, TLimits limits) : FHandler(std::move(handler)), FLimits(limits) {}

    ~TThread() override
    {
        FStopping = true;
        quit();
        wait();
    }

    bool Start(const QHostAddress &address, int port)
    {
        FAddress = address;
        FPort = port;
        start();
        std::unique_lock lock(FStartLock);
        FStartSignal.wait(lock, [this] { return FReady; });
        return FBoundPort > 0;
    }

    int BoundPort() const
    {
        std::lock_guard lock(FStartLock);
        return FBoundPort;
    }

protected:
    void run() override
    {
        TServer server(this);
        const bool ok = server.listen(FAddress, quint16(FPort));
        {
            std::lock_guard lock(FStartLock);
            FBoundPort = ok ? server.serverPort() : 0;
            FReady = true;
        }
        FStartSignal.notify_all();
        if (ok)
            exec();
        server.close();
        FStopping = true;
        for (auto &connection : FConnections)
            connection->wait();
        FConnections.clear();
    }

private:
    class TServer : public QTcpServer {
    public:
        explicit TServer(TThread *owner) : FOwner(owner) {}

    protected:
        void incomingConnection(qintptr handle) override { FOwner->Accept(handle); }

    private:
        TThread *FOwner;
    };

    // In the accepting thread.
    void Accept(qintptr handle)
    {
        FConnections.remove_if([](const std::unique_ptr<QThread> &t) { return t->isFinished(); });
        const QString peer = PeerKey(PeerOf(handle));
        {
            std::lock_guard lock(FCountLock);
            int &fromPeer = FPerAddress[peer];
            if (FStopping || FActive >= FLimits.MaxConnections || fromPeer >= FLimits.MaxPerAddress) {
                if (fromPeer == 0)
                    FPerAddress.erase(peer);
                Refuse(handle);
                return;
            }
            ++FActive;
            ++fromPeer;
        }
        std::unique_ptr<QThread> thread(QThread::create([this, handle, peer] {
            try {
                QTcpSocket socket;
                if (socket.setSocketDescriptor(handle))
                    FHandler(socket, FStopping);
            } catch (...) {
                // Nothing leaves a connection thread.
            }
            std::lock_guard lock(FCountLock);
            --FActive;
            if (--FPerAddress[peer] <= 0)
                FPerAddress.erase(peer);
        }));
        thread->start();
        FConnections.push_back(std::move(thread));
    }

    const THandler FHandler;
    const TLimits FLimits;
    QHostAddress FAddress;
    int FPort = 0;

    mutable std::mutex FStartLock;
    std::condition_variable FStartSignal;
    bool FReady = false;
    int FBoundPort = 0;

    std::atomic<bool> FStopping{false};
    std::mutex FCountLock;
    int FActive = 0;
    std::map<QString, int> FPerAddress;
    // Only the accepting thread touches the list.
    std::list<std::unique_ptr<QThread>> FConnections;
};

TFXMCListener::TFXMCListener(THandler handler, TLimits limits)
    : FThread(std::make_unique<TThread>(std::move(handler), limits))
{
}

TFXMCListener::~TFXMCListener() = default;

bool TFXMCListener::Start(const QHostAddress &address, int port)
{
    return FThread->Start(address, port);
}

int TFXMCListener::Port() const
{
    return FThread->BoundPort();
}
