#include "hostlink/wire/fxmc_listener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <set>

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
        if (ok) {
            {
                std::lock_guard lock(FCountLock);
                FServer = &server;
            }
            // Waiting connections whose time is up are closed even when
            // no connection ends.
            QTimer expiry;
            QObject::connect(&expiry, &QTimer::timeout, &server, [this] { StartWaiting(); });
            expiry.start(ExpiryCheckMs);
            exec();
            std::lock_guard lock(FCountLock);
            FServer = nullptr;
        }
        server.close();
        FStopping = true;
        for (const TWaiting &w : FWaiting)
            Refuse(w.Handle);
        FWaiting.clear();
        {
            std::lock_guard lock(FJobLock);
            FWorkersEnd = true;
        }
        FJobSignal.notify_all();
        for (auto &connection : FConnections)
            connection->wait();
        FConnections.clear();
    }

private:
    static constexpr int ExpiryCheckMs = 100;
    static constexpr int IdleWorkerMs = 30000;

    class TServer : public QTcpServer {
    public:
        explicit TServer(TThread *owner) : FOwner(owner) {}

    protected:
        void incomingConnection(qintptr handle) override { FOwner->Accept(handle); }

    private:
        TThread *FOwner;
    };

    // A connection given to the workers.
    struct TJob {
        qintptr Handle = -1;
        QString Peer;
    };

    // A connection waiting for its turn: accepted, not yet served.
    struct TWaiting {
        qintptr Handle;
        QString Peer;
        QElapsedTimer Since;
    };

    // Whether a connection of peer may be served now (FCountLock held).
    bool HasRoom(const QString &peer) const
    {
        const auto it = FPerAddress.find(peer);
        return FActive < FLimits.MaxConnections && (it == FPerAddress.end() || it->second < FLimits.MaxPerAddress);
    }

    // In the accepting thread.
    void Accept(qintptr handle)
    {
        FConnections.remove_if([](const std::unique_ptr<QThread> &t) { return t->isFinished(); });
        const QString peer = PeerKey(PeerOf(handle));
        if (FStopping) {
            Refuse(handle);
            return;
        }
        // A peer's connections are served in the order they came.
        bool waitingBefore = false;
        for (const TWaiting &w : FWaiting)
            waitingBefore |= w.Peer == peer;
        bool room = false;
        {
            std::lock_guard lock(FCountLock);
            room = !waitingBefore && HasRoom(peer);
        }
        if (room) {
            Serve(handle, peer);
            return;
        }
        if (int(FWaiting.size()) >= FLimits.MaxWaiting) {
            Refuse(handle);
            return;
        }
        TWaiting waiting{handle, peer, QElapsedTimer()};
        waiting.Since.start();
        FWaiting.push_back(std::move(waiting));
    }

    // In the accepting thread: closes the waiting connections whose time
    // is up, then serves the others in order while there is room.
    void StartWaiting()
    {
        FConnections.remove_if([](const std::unique_ptr<QThread> &t) { return t->isFinished(); });
        std::set<QString> passed; // peers with an earlier connection still waiting
        for (auto it = FWaiting.begin(); it != FWaiting.end();) {
            if (FStopping || it->Since.hasExpired(FLimits.WaitTimeoutMs)) {
                Refuse(it->Handle);
                it = FWaiting.erase(it);
                continue;
            }
            bool room = false;
            if (!passed.count(it->Peer)) {
                std::lock_guard lock(FCountLock);
                room = HasRoom(it->Peer);
            }
            if (!room) {
                passed.insert(it->Peer);
                ++it;
                continue;
            }
            const qintptr handle = it->Handle;
            const QString peer = it->Peer;
            it = FWaiting.erase(it);
            Serve(handle, peer);
        }
    }

    // In the accepting thread: the connection goes to a worker that waits
    // for one, or to a new worker when none is idle.
    void Serve(qintptr handle, const QString &peer)
    {
        {
            std::lock_guard lock(FCountLock);
            ++FActive;
            ++FPerAddress[peer];
        }
        bool idleWorker = false;
        {
            std::lock_guard lock(FJobLock);
            FJobs.push_back(TJob{handle, peer});
            idleWorker = FIdleWorkers >= int(FJobs.size());
        }
        if (idleWorker) {
            FJobSignal.notify_one();
            return;
        }
        std::unique_ptr<QThread> thread(QThread::create([this] { Work(); }));
        thread->start();
        FConnections.push_back(std::move(thread));
    }

    // A worker's loop: one connection after another, until the listener
    // stops or no connection came for IdleWorkerMs (the last idle worker
    // stays, so that the next connection finds a thread).
    void Work()
    {
        for (;;) {
            TJob job;
            {
                std::unique_lock lock(FJobLock);
                ++FIdleWorkers;
                while (FJobs.empty()) {
                    const bool woken = FJobSignal.wait_for(lock, std::chrono::milliseconds(IdleWorkerMs),
                                                           [this] { return FWorkersEnd || !FJobs.empty(); });
                    if (FJobs.empty() && (FWorkersEnd || (!woken && FIdleWorkers > 1))) {
                        --FIdleWorkers;
                        return;
                    }
                }
                --FIdleWorkers;
                job = std::move(FJobs.front());
                FJobs.pop_front();
            }
            Answer(job);
        }
    }

    // In a worker: serves one connection and gives its room back.
    void Answer(const TJob &job)
    {
        try {
            QTcpSocket socket;
            if (socket.setSocketDescriptor(job.Handle))
                FHandler(socket, FStopping);
        } catch (...) {
            // Nothing leaves a connection thread.
        }
        // What the socket left for this thread's (never running) event
        // loop is delivered now rather than piling up.
        QCoreApplication::sendPostedEvents();
        std::lock_guard lock(FCountLock);
        --FActive;
        if (--FPerAddress[job.Peer] <= 0)
            FPerAddress.erase(job.Peer);
        // The next waiting connection is served at once.
        if (FServer)
            QMetaObject::invokeMethod(
                FServer, [this] { StartWaiting(); }, Qt::QueuedConnection);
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
    // Guards the counts and FServer, which the connection threads reach.
    std::mutex FCountLock;
    int FActive = 0;
    std::map<QString, int> FPerAddress;
    TServer *FServer = nullptr;
    // The connections given to the workers and not yet taken, the workers
    // waiting for one, and the end of the workers (the listener stopped).
    std::mutex FJobLock;
    std::condition_variable FJobSignal;
    std::deque<TJob> FJobs;
    int FIdleWorkers = 0;
    bool FWorkersEnd = false;
    // Only the accepting thread touches these; FConnections are the
    // workers.
    std::list<std::unique_ptr<QThread>> FConnections;
    std::list<TWaiting> FWaiting;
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
