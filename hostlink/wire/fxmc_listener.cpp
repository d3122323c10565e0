#include "hostlink/wire/fxmc_listener.h"

#include "common/thread_order.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <sys/ioctl.h>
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

// How far a connection's request has come, as the listener ranks it: a
// connection may take the slot of one that has come less far.
enum TProgress : int {
    NothingSent = 0, // no byte yet (or, served: not even the frame's length)
    PartSent = 1,    // some of the frame (served: its length)
    WholeSent = 2,   // the whole frame (served: read; the slot is kept)
    PeerClosed = 3,  // waiting: the peer has closed the connection
};

// Bytes the system holds for a socket that nothing has read yet.
qint64 PendingBytes(qintptr handle)
{
#ifdef Q_OS_WIN
    u_long count = 0;
    if (::ioctlsocket(SOCKET(handle), FIONREAD, &count) != 0)
        return 0;
    return qint64(count);
#else
    int count = 0;
    if (::ioctl(int(handle), FIONREAD, &count) != 0)
        return 0;
    return qint64(count);
#endif
}

// How far the request of a waiting connection has come, from what its
// socket holds (nothing is read from it).
TProgress WaitingProgress(qintptr handle)
{
    qint64 pending = PendingBytes(handle);
    if (pending <= 0) {
#ifndef Q_OS_WIN
        // The end of the stream with nothing before it, or an error: the
        // peer has closed it. Asked of the socket itself in one call, so
        // that bytes arriving just now are never taken for the end.
        char first;
        const ssize_t got = ::recv(int(handle), &first, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return PeerClosed;
        if (got > 0)
            pending = PendingBytes(handle);
#endif
        if (pending <= 0)
            return NothingSent;
    }
    if (pending < 4)
        return PartSent;
    char head[4];
#ifdef Q_OS_WIN
    const int got = ::recv(SOCKET(handle), head, 4, MSG_PEEK);
#else
    const ssize_t got = ::recv(int(handle), head, 4, MSG_PEEK | MSG_DONTWAIT);
#endif
    if (got < 4)
        return PartSent;
    const qint32 length = qFromBigEndian<qint32>(head);
    // A length the reader refuses at once is as good as whole: its
    // connection ends at once.
    if (length <= 0 || length > MaxFrameBodySize)
        return WholeSent;
    return pending >= 4 + qint64(length) ? WholeSent : PartSent;
}

} // namespace

// What the listener keeps of a served connection; the worker writes its
// progress, the accepting thread reads it to choose a slot to take.
struct TFXMCListener::TSlot {
    QString Peer;
    qintptr Handle = -1;
    QElapsedTimer Since;
    std::atomic<int> Progress{NothingSent};
    std::atomic<bool> Abort{false};
    // Given up to a waiting connection (its handler told to end), and
    // claimed by one in the current pass of the waiting connections.
    bool GivenUp = false;
    bool Claimed = false;
};

const std::atomic<bool> &TFXMCListener::TConnection::Abort() const
{
    return FSlot.Abort;
}

TFrameStatus TFXMCListener::TConnection::ReadRequest(int idleTimeoutMs, int totalTimeoutMs, QByteArray &body)
{
    constexpr int SliceMs = 50;
    const QDeadlineTimer total =
        totalTimeoutMs > 0 ? QDeadlineTimer(totalTimeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    // The frame's length first: until it has come, this connection is
    // the first to give its slot up.
    QDeadlineTimer idle(idleTimeoutMs);
    while (FSocket.bytesAvailable() < 4) {
        if (FSlot.Abort)
            return TFrameStatus::Aborted;
        if (FSocket.state() != QAbstractSocket::ConnectedState)
            return TFrameStatus::Closed;
        const qint64 left = std::min(idle.remainingTime(), total.isForever() ? qint64(SliceMs) : total.remainingTime());
        if (left <= 0)
            return TFrameStatus::TimedOut;
        const qint64 before = FSocket.bytesAvailable();
        if (FSocket.waitForReadyRead(int(std::min<qint64>(left, SliceMs))) || FSocket.bytesAvailable() > before) {
            idle = QDeadlineTimer(idleTimeoutMs);
        } else if (FSocket.error() != QAbstractSocket::SocketTimeoutError &&
                   FSocket.state() != QAbstractSocket::ConnectedState) {
            return TFrameStatus::Closed;
        }
    }
    FSlot.Progress = PartSent;
    int rest = 0;
    if (!total.isForever()) {
        const qint64 left = total.remainingTime();
        if (left <= 0)
            return TFrameStatus::TimedOut;
        rest = int(left);
    }
    const TFrameStatus status = ReadFrame(FSocket, idleTimeoutMs, rest, body, &FSlot.Abort);
    if (status == TFrameStatus::Ok)
        FSlot.Progress = WholeSent;
    return status;
}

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
        ThreadWaitedFor(this);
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

    int IdleWorkers()
    {
        std::lock_guard lock(FJobLock);
        return FIdleWorkers;
    }

protected:
    void run() override
    {
        TThreadEnd end;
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
        {
            std::lock_guard lock(FCountLock);
            for (const std::shared_ptr<TSlot> &slot : FSlots)
                slot->Abort = true;
        }
        for (const TWaiting &w : FWaiting)
            Refuse(w.Handle);
        FWaiting.clear();
        {
            std::lock_guard lock(FJobLock);
            FWorkersEnd = true;
        }
        FJobSignal.notify_all();
        for (auto &connection : FConnections) {
            connection->wait();
            ThreadWaitedFor(connection.get());
        }
        FConnections.clear();
    }

private:
    // How often the waiting connections are looked at (whose request has
    // come whole, whose time is up) when no connection ends.
    static constexpr int ExpiryCheckMs = 50;
    static constexpr int IdleWorkerMs = 30000;
    // A served connection keeps its slot this long before another may
    // take it, so that its worker has read what was there when it began
    // and said how far it came (on a loaded machine that can take far
    // longer than the read itself; a working client then lost its slot).
    static constexpr int MinHoldMs = 1000;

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
        std::shared_ptr<TSlot> Slot;
    };

    // A connection waiting for its turn: accepted, not yet served.
    struct TWaiting {
        qintptr Handle;
        QString Peer;
        QElapsedTimer Since;
        TProgress Progress = NothingSent; // as last looked at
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
        if (int(FWaiting.size()) >= FLimits.MaxWaiting && !DropSilentWaiting(peer)) {
            Refuse(handle);
            return;
        }
        TWaiting waiting{handle, peer, QElapsedTimer()};
        waiting.Since.start();
        FWaiting.push_back(std::move(waiting));
    }

    // In the accepting thread, with MaxWaiting connections waiting: closes
    // the oldest waiting connection that has sent nothing of the peer with
    // the most waiting, when that peer has more waiting than peer; false
    // when there is none to close.
    bool DropSilentWaiting(const QString &peer)
    {
        std::map<QString, int> counts;
        for (const TWaiting &w : FWaiting)
            ++counts[w.Peer];
        auto most = counts.end();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (most == counts.end() || it->second > most->second)
                most = it;
        if (most == counts.end() || most->second <= counts[peer] + 1)
            return false;
        for (auto it = FWaiting.begin(); it != FWaiting.end(); ++it)
            if (it->Peer == most->first && WaitingProgress(it->Handle) == NothingSent) {
                Refuse(it->Handle);
                FWaiting.erase(it);
                return true;
            }
        return false;
    }

    // In the accepting thread (FCountLock held): for a waiting connection
    // of peer that has sent as far as progress, a slot to wait for: one
    // already given up and not yet claimed, else one taken now from a
    // connection that has come less far (the least far, then the one
    // that has held its slot longest). Only the peer's own slots when the
    // peer has its whole share. False when there is none.
    bool ClaimSlot(const QString &peer, TProgress progress)
    {
        const auto own = FPerAddress.find(peer);
        const bool ownOnly = own != FPerAddress.end() && own->second >= FLimits.MaxPerAddress;
        for (const std::shared_ptr<TSlot> &slot : FSlots)
            if (slot->GivenUp && !slot->Claimed && (!ownOnly || slot->Peer == peer)) {
                slot->Claimed = true;
                return true;
            }
        TSlot *victim = nullptr;
        int victimProgress = progress;
        for (const std::shared_ptr<TSlot> &slot : FSlots) {
            if (slot->GivenUp || (ownOnly && slot->Peer != peer) || !slot->Since.hasExpired(MinHoldMs))
                continue;
            const int p = slot->Progress;
            // (What its socket holds unread, its worker is about to read.)
            if (p < victimProgress && !(p == NothingSent && PendingBytes(slot->Handle) > 0)) {
                victim = slot.get();
                victimProgress = p;
            }
        }
        if (!victim)
            return false;
        victim->GivenUp = true;
        victim->Claimed = true;
        victim->Abort = true;
        return true;
    }

    // In the accepting thread: closes the waiting connections that their
    // peers closed, then serves the others while there is room, those
    // whose request has come whole first, then those that have sent part
    // of it, then the rest, each in the order they came (so a peer's
    // connections are served in that order as far as they have sent). A
    // connection that has sent something and finds no room takes a slot
    // from one that has sent less (ClaimSlot); one whose request has not
    // come whole, that has waited WaitTimeoutMs and found no slot to
    // take, is closed.
    void StartWaiting()
    {
        FConnections.remove_if([](const std::unique_ptr<QThread> &t) { return t->isFinished(); });
        for (auto it = FWaiting.begin(); it != FWaiting.end();) {
            it->Progress = FStopping ? PeerClosed : WaitingProgress(it->Handle);
            if (it->Progress == PeerClosed) {
                Refuse(it->Handle);
                it = FWaiting.erase(it);
            } else {
                ++it;
            }
        }
        if (FWaiting.empty())
            return;
        std::set<QString> passed; // peers with a connection that found no room
        {
            std::lock_guard lock(FCountLock);
            for (const std::shared_ptr<TSlot> &slot : FSlots)
                slot->Claimed = false;
        }
        for (const TProgress progress : {WholeSent, PartSent, NothingSent}) {
            for (auto it = FWaiting.begin(); it != FWaiting.end();) {
                if (it->Progress != progress) {
                    ++it;
                    continue;
                }
                bool room = false;
                bool claimed = false;
                if (!passed.count(it->Peer)) {
                    std::lock_guard lock(FCountLock);
                    room = HasRoom(it->Peer);
                    if (!room && progress != NothingSent)
                        claimed = ClaimSlot(it->Peer, progress);
                }
                if (room) {
                    const qintptr handle = it->Handle;
                    const QString peer = it->Peer;
                    it = FWaiting.erase(it);
                    Serve(handle, peer);
                    continue;
                }
                if (!claimed && progress != WholeSent && it->Since.hasExpired(FLimits.WaitTimeoutMs)) {
                    Refuse(it->Handle);
                    it = FWaiting.erase(it);
                    continue;
                }
                if (!claimed)
                    passed.insert(it->Peer);
                ++it;
            }
        }
    }

    // In the accepting thread: the connection goes to a worker that waits
    // for one, or to a new worker when none is idle.
    void Serve(qintptr handle, const QString &peer)
    {
        auto slot = std::make_shared<TSlot>();
        slot->Peer = peer;
        slot->Handle = handle;
        slot->Since.start();
        {
            std::lock_guard lock(FCountLock);
            ++FActive;
            ++FPerAddress[peer];
            FSlots.push_back(slot);
        }
        bool idleWorker = false;
        {
            std::lock_guard lock(FJobLock);
            FJobs.push_back(TJob{handle, std::move(slot)});
            idleWorker = FIdleWorkers >= int(FJobs.size());
        }
        if (idleWorker) {
            FJobSignal.notify_one();
            return;
        }
        std::unique_ptr<QThread> thread(QThread::create([this] {
            TThreadEnd end;
            Work();
        }));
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
            if (socket.setSocketDescriptor(job.Handle)) {
                TConnection connection(socket, *job.Slot);
                FHandler(connection);
            }
            // Done: no slot to take any more (and its handle is closed
            // next).
            job.Slot->Progress = WholeSent;
        } catch (...) {
            // Nothing leaves a connection thread.
        }
        // What the socket left for this thread's (never running) event
        // loop is delivered now rather than piling up.
        QCoreApplication::sendPostedEvents();
        std::lock_guard lock(FCountLock);
        --FActive;
        if (--FPerAddress[job.Slot->Peer] <= 0)
            FPerAddress.erase(job.Slot->Peer);
        FSlots.remove(job.Slot);
        // The next waiting connection is served at once.
        if (FServer) {
            CallPostedTo(FServer);
            QMetaObject::invokeMethod(
                FServer,
                [this] {
                    PostedCallBegins();
                    StartWaiting();
                },
                Qt::QueuedConnection);
        }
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
    // Guards the counts, the slots and FServer, which the connection
    // threads reach.
    std::mutex FCountLock;
    int FActive = 0;
    std::map<QString, int> FPerAddress;
    std::list<std::shared_ptr<TSlot>> FSlots;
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

int TFXMCListener::IdleWorkers() const
{
    return FThread->IdleWorkers();
}
