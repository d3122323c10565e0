/*
 * Carries XML messages between the station and its peers in both directions. As a client, Exchange
 * packs a message, sends it over a fresh socket and turns the reply into a result with a reason
 * for failure. As a server, the listener hands each connection to TCPServerOnExecuteHandler, which
 * checks the password in the envelope before loading the rest and replies with what AnswerRequest
 * builds. Updates queued in UpdateList are taken by a pump thread and passed one at a time to
 * OnProcessUpdate on the main thread. Three locks divide the state: FLock for password and
 * tournament code, FClientLock for the client's settings and exchanges, FServerLock for the
 * listener and its settings.
 */
#include "hostlink/wire/fxmc_base.h"

#include "common/thread_order.h"

#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_listener.h"
#include "hostlink/wire/fxmc_xml.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <new>

namespace {

const QString ReplyAction = QStringLiteral("REPLY");

QByteArray MessageText(const TFXMCXml &xml)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    xml.SaveToStream(buffer);
    return text;
}

// disconnectFromHost closes in order when nothing is left to write, but with data pending Qt would
// wait for it to drain. abort then ends the connection at once and drops what remains, so a caller
// that wants its frame delivered must have finished writing it before coming here.
void CloseSocket(QTcpSocket &socket)
{
    // Everything was written or is to be dropped; nothing more is read.
    socket.disconnectFromHost();
    socket.abort();
}

} // namespace

// ---------------------------------------------------------------------------
// TFXMCUpdateList

TFXMCUpdateList::TFXMCUpdateList() = default;
TFXMCUpdateList::~TFXMCUpdateList() = default;

void TFXMCUpdateList::Add(std::unique_ptr<TFXMCXml> xml)
{
    // A null message is refused because TakeFirst returns null to say that the list is empty; a
    // stored null would look the same to the pump.
    if (!xml)
        return;
    std::lock_guard lock(FLock);
    FItems.push_back(std::move(xml));
}

int TFXMCUpdateList::Count() const
{
    std::lock_guard lock(FLock);
    return int(FItems.size());
}

std::unique_ptr<TFXMCXml> TFXMCUpdateList::TakeFirst()
{
    std::lock_guard lock(FLock);
    if (FItems.empty())
        return nullptr;
    std::unique_ptr<TFXMCXml> first = std::move(FItems.front());
    FItems.pop_front();
    return first;
}

// The items are swapped into a local deque and destroyed when the function returns, after the lock
// is released, so freeing large messages does not hold up Add or TakeFirst.
void TFXMCUpdateList::Clear()
{
    std::deque<std::unique_ptr<TFXMCXml>> items;
    {
        std::lock_guard lock(FLock);
        items.swap(FItems);
    }
}

// ---------------------------------------------------------------------------
// TFXMCThread

// One hand-over to the main thread. The pump thread waits until the main
// thread has run it or the pump is stopped; a stopped hand-over that has
// not run yet is skipped when the main thread comes to it.
struct TFXMCThread::THandOver {
    // Guards the three fields below. The main thread holds it for the whole callback, so a Stop
    // from another thread that finds the callback running returns only after it has ended.
    std::mutex Lock;
    std::condition_variable Signal;
    bool Done = false;
    bool Cancelled = false;
    // 0 none, 1 one of the program's or the library's errors, 2 anything else.
    int Error = 0;
};

TFXMCThread::TFXMCThread(TFXMCBase *owner) : FFXMCBase(owner) {}

// The thread must have left run before its members go, since run uses the locks, the signal and
// UpdateXML to its last line. Stop alone only asks; wait makes sure.
TFXMCThread::~TFXMCThread()
{
    Stop();
    wait();
    ThreadWaitedFor(this);
}

void TFXMCThread::Stop()
{
    std::shared_ptr<THandOver> pending;
    {
        // The flag and the pending hand-over are read and set in one step with HandOver's own
        // check. Either HandOver sees FStopped and posts nothing, or its hand-over is already in
        // FPending and is cancelled below.
        std::lock_guard lock(FStopLock);
        FStopped = true;
        pending = FPending;
    }
    FStopSignal.notify_all();
    // Needed when the main thread itself stops the pump: it would wait for the pump to end while
    // the pump waits for the main thread to run the callback. Cancelling wakes the pump. FStopLock
    // is already released here, so a long callback does not keep it taken.
    if (pending) {
        std::lock_guard lock(pending->Lock);
        pending->Cancelled = true;
        pending->Signal.notify_all();
    }
}

// Returns whether the pump may go on. Blocks the pump thread until the callback has run or Stop
// has cancelled it, which keeps UpdateXML alive while the main thread uses it.
bool TFXMCThread::HandOver()
{
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object there is no event loop to post to; run then discards the update
    // and carries on.
    if (!app)
        return true;
    // Shared between this function and the posted call, because after a cancel this function
    // returns while the call may still sit in the main thread's event queue.
    auto handOver = std::make_shared<THandOver>();
    {
        std::lock_guard lock(FStopLock);
        if (FStopped)
            return false;
        FPending = handOver;
    }
    CallPostedTo(app);
    QMetaObject::invokeMethod(
        app,
        [this, handOver] {
            PostedCallBegins();
            std::lock_guard lock(handOver->Lock);
            // Once cancelled, the thread object may already be destroyed, so this check has to
            // come before any use of this. The captured handOver is still valid, as the call holds
            // its own share.
            if (handOver->Cancelled)
                return;
            try {
                if (FFXMCBase->OnProcessUpdate)
                    FFXMCBase->OnProcessUpdate(this, UpdateXML.get());
            } catch (const std::exception &) {
                handOver->Error = 1;
            } catch (...) {
                handOver->Error = 2;
            }
            // Set after a callback that threw as well; otherwise the pump would wait on until
            // Stop.
            handOver->Done = true;
            handOver->Signal.notify_all();
        },
        Qt::QueuedConnection);
    int error = 0;
    {
        std::unique_lock lock(handOver->Lock);
        handOver->Signal.wait(lock, [&] { return handOver->Done || handOver->Cancelled; });
        error = handOver->Error;
    }
    {
        std::lock_guard lock(FStopLock);
        FPending.reset();
    }
    // An error derived from std::exception (1) costs one update and the pump continues; anything
    // else (2) ends it. A cancelled hand-over gives 0 and so true, and run then leaves its loop
    // through FStopped.
    return error != 2;
}

// Takes at most one update per round and then sleeps for PollInterval, so ten queued updates need
// at least nine pauses between them. Add does not wake the pump: an update that arrives during a
// pause waits until it ends. Stop cuts the pause short.
void TFXMCThread::run()
{
    TThreadEnd end;
    for (;;) {
        {
            std::lock_guard lock(FStopLock);
            if (FStopped)
                break;
        }
        if (QCoreApplication::closingDown())
            break;
        try {
            UpdateXML.reset();
            UpdateXML = FFXMCBase->UpdateList.TakeFirst();
            if (UpdateXML) {
                const bool goOn = HandOver();
                UpdateXML.reset();
                if (!goOn)
                    break;
            }
        } catch (const std::exception &) {
            // The loop goes on after the program's and the library's errors.
        } catch (...) {
            break;
        }
        std::unique_lock lock(FStopLock);
        FStopSignal.wait_for(lock, std::chrono::milliseconds(PollInterval), [this] { return FStopped; });
    }
    UpdateXML.reset();
}

// ---------------------------------------------------------------------------
// TFXMCBase

TFXMCBase::TFXMCBase()
    : FStallWindow(ClientStallWindowMs), FStallMinBytes(ClientStallMinBytes), FSlowGrace(ClientSlowGraceMs),
      FMinReplyRate(ClientMinBytesPerSecond), FMaxReplyTime(ClientMaxReplyMs),
      FLocalAddress(std::make_unique<QHostAddress>(QHostAddress::Any))
{
    // Started last, since the pump reads UpdateList as soon as it runs and the members must be
    // ready by then.
    FThread = std::make_unique<TFXMCThread>(this);
    FThread->start();
}

// The listener goes first, so that requests stop coming in, then the pump, whose destructor waits
// for its thread. Both use this object, and the pump takes from UpdateList, so they must be gone
// before the members are destroyed.
TFXMCBase::~TFXMCBase()
{
    {
        std::lock_guard lock(FServerLock);
        StopServer();
    }
    FThread.reset();
    UpdateList.Clear();
}

bool TFXMCBase::Enabled() const
{
    std::lock_guard lock(FServerLock);
    return FServer != nullptr;
}

// Asking for the present state again changes nothing: a running server is not restarted. A failed
// start is not reported here; Enabled tells whether the server is up.
void TFXMCBase::SetEnabled(bool value)
{
    std::lock_guard lock(FServerLock);
    if (value && !FServer)
        StartServer();
    else if (!value)
        StopServer();
}

// The caller holds FServerLock and has made sure that no server is running. When the listener
// cannot start, FServer stays null and the server counts as disabled.
void TFXMCBase::StartServer()
{
    // The time-out is copied into the handler and the limits, so connections need no FServerLock
    // to read it. The read time-out and connection limits set later therefore take effect at the
    // next start.
    const int totalTimeout = FServerReadTimeout;
    auto server = std::make_unique<TFXMCListener>(
        [this, totalTimeout](TFXMCListener::TConnection &connection) {
            TCPServerOnExecuteHandler(connection, totalTimeout);
        },
        TFXMCListener::TLimits{FMaxConnections, FMaxConnectionsPerAddress, FMaxConnections, totalTimeout});
    if (server->Start(*FLocalAddress, FLocalPort))
        FServer = std::move(server);
}

void TFXMCBase::StopServer()
{
    FServer.reset();
}

// An exchange holds FClientLock while it talks to the host, so this and the other client getters
// and setters, called from another thread, can wait as long as that takes.
int TFXMCBase::Timeout() const
{
    std::lock_guard lock(FClientLock);
    return FTimeout;
}

void TFXMCBase::SetTimeout(int value)
{
    std::lock_guard lock(FClientLock);
    // Zero or a negative value restores the default, as in the other setters of times, rates and
    // limits here.
    FTimeout = value > 0 ? value : DefaultTimeout;
    // A copy the connection handlers read without FClientLock; otherwise a slow exchange with the
    // host would hold up answers to incoming requests.
    FServerIdleTimeout = FTimeout;
}

QString TFXMCBase::Password() const
{
    std::lock_guard lock(FLock);
    return FPassword;
}

void TFXMCBase::SetPassword(const QString &value)
{
    std::lock_guard lock(FLock);
    FPassword = value;
}

QString TFXMCBase::TournamentCode() const
{
    std::lock_guard lock(FLock);
    return FTournamentCode;
}

void TFXMCBase::SetTournamentCode(const QString &value)
{
    std::lock_guard lock(FLock);
    FTournamentCode = value;
}

QString TFXMCBase::ServerName() const
{
    std::lock_guard lock(FClientLock);
    return FServerName;
}

void TFXMCBase::SetServerName(const QString &value)
{
    std::lock_guard lock(FClientLock);
    FServerName = value;
}

int TFXMCBase::ServerPort() const
{
    std::lock_guard lock(FClientLock);
    return FServerPort;
}

void TFXMCBase::SetServerPort(int value)
{
    std::lock_guard lock(FClientLock);
    FServerPort = value;
}

int TFXMCBase::StallWindow() const
{
    std::lock_guard lock(FClientLock);
    return FStallWindow;
}

void TFXMCBase::SetStallWindow(int value)
{
    std::lock_guard lock(FClientLock);
    FStallWindow = value > 0 ? value : ClientStallWindowMs;
}

int TFXMCBase::SlowGrace() const
{
    std::lock_guard lock(FClientLock);
    return FSlowGrace;
}

void TFXMCBase::SetSlowGrace(int value)
{
    std::lock_guard lock(FClientLock);
    FSlowGrace = value > 0 ? value : ClientSlowGraceMs;
}

qint64 TFXMCBase::MinReplyRate() const
{
    std::lock_guard lock(FClientLock);
    return FMinReplyRate;
}

void TFXMCBase::SetMinReplyRate(qint64 value)
{
    std::lock_guard lock(FClientLock);
    FMinReplyRate = value > 0 ? value : ClientMinBytesPerSecond;
}

int TFXMCBase::MaxReplyTime() const
{
    std::lock_guard lock(FClientLock);
    return FMaxReplyTime;
}

void TFXMCBase::SetMaxReplyTime(int value)
{
    std::lock_guard lock(FClientLock);
    FMaxReplyTime = value > 0 ? value : ClientMaxReplyMs;
}

qint64 TFXMCBase::StallMinBytes() const
{
    std::lock_guard lock(FClientLock);
    return FStallMinBytes;
}

void TFXMCBase::SetStallMinBytes(qint64 value)
{
    std::lock_guard lock(FClientLock);
    FStallMinBytes = value > 0 ? value : ClientStallMinBytes;
}

int TFXMCBase::LocalPort() const
{
    std::lock_guard lock(FServerLock);
    return FLocalPort;
}

void TFXMCBase::SetLocalPort(int value)
{
    std::lock_guard lock(FServerLock);
    // An unchanged port must not restart the server, as that would end the connections it has.
    if (FLocalPort == value)
        return;
    FLocalPort = value;
    // The old listener is closed before the new one is tried. If the new port cannot be opened,
    // the server stays off and the old port is not taken up again.
    if (FServer) {
        StopServer();
        StartServer();
    }
}

QHostAddress TFXMCBase::LocalAddress() const
{
    std::lock_guard lock(FServerLock);
    return *FLocalAddress;
}

void TFXMCBase::SetLocalAddress(const QHostAddress &value)
{
    std::lock_guard lock(FServerLock);
    if (*FLocalAddress == value)
        return;
    *FLocalAddress = value;
    if (FServer) {
        StopServer();
        StartServer();
    }
}

int TFXMCBase::ListeningPort() const
{
    std::lock_guard lock(FServerLock);
    // Taken from the running listener, not from FLocalPort; 0 means that no server is running.
    return FServer ? FServer->Port() : 0;
}

int TFXMCBase::ServerReadTimeout() const
{
    std::lock_guard lock(FServerLock);
    return FServerReadTimeout;
}

void TFXMCBase::SetServerReadTimeout(int value)
{
    std::lock_guard lock(FServerLock);
    FServerReadTimeout = value > 0 ? value : DefaultServerReadTimeout;
}

int TFXMCBase::MaxConnections() const
{
    std::lock_guard lock(FServerLock);
    return FMaxConnections;
}

void TFXMCBase::SetMaxConnections(int value)
{
    std::lock_guard lock(FServerLock);
    FMaxConnections = value > 0 ? value : DefaultMaxConnections;
}

int TFXMCBase::MaxConnectionsPerAddress() const
{
    std::lock_guard lock(FServerLock);
    return FMaxConnectionsPerAddress;
}

void TFXMCBase::SetMaxConnectionsPerAddress(int value)
{
    std::lock_guard lock(FServerLock);
    FMaxConnectionsPerAddress = value > 0 ? value : DefaultMaxConnectionsPerAddress;
}

// Lets a caller join several steps, such as setting name and port and then sending, into one that
// other threads cannot break into. The mutex is recursive, so the setters and SendXml can be
// called by the holder. Each LockClient needs its UnlockClient on the same thread; ClientGuard
// does the same by scope.
void TFXMCBase::LockClient()
{
    FClientLock.lock();
}

void TFXMCBase::UnlockClient()
{
    FClientLock.unlock();
}

std::unique_lock<std::recursive_mutex> TFXMCBase::ClientGuard()
{
    return std::unique_lock<std::recursive_mutex>(FClientLock);
}

bool TFXMCBase::SendXml(TFXMCXml &AData, TFXMCXml &AReturnData)
{
    return SendXml(AData, AReturnData, nullptr, nullptr);
}

// Sends to the host name already set and keeps the client lock until the reply has been read or
// given up, so these exchanges run one after another.
bool TFXMCBase::SendXml(TFXMCXml &AData, TFXMCXml &AReturnData, const std::atomic<bool> *cancel,
                        TExchangeFailure *failure, TFrameReceived *received)
{
    return Exchange(AData, AReturnData, cancel, failure, received, nullptr);
}

// Names its host for this exchange, but the name also stays as the ServerName for later calls.
// Unlike SendXml, it can let go of the client lock while the reply is still coming in.
bool TFXMCBase::FetchXml(const QString &serverName, TFXMCXml &AData, TFXMCXml &AReturnData,
                         const std::atomic<bool> *cancel, TExchangeFailure *failure, TFrameReceived *received)
{
    return Exchange(AData, AReturnData, cancel, failure, received, &serverName);
}

// Runs in two stages: the talk with the host under the client lock, then loading and judging the
// reply without it. The variable why holds the reason that done reports if the exchange ends
// there, so each step sets it before it can fail. A null serverName means the stored host and the
// lock kept throughout.
bool TFXMCBase::Exchange(TFXMCXml &AData, TFXMCXml &AReturnData, const std::atomic<bool> *cancel,
                         TExchangeFailure *failure, TFrameReceived *received, const QString *serverName)
{
    TExchangeFailure why = TExchangeFailure::NoReply;
    const auto done = [&](bool ok) {
        if (failure)
            *failure = ok ? TExchangeFailure::None : why;
        return ok;
    };
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    try {
        // Packed before the lock is taken, so that the work on a large message does not delay
        // other exchanges.
        const QByteArray frame = PackMessage(AData);
        QByteArray body;
        bool whole = false;
        {
            std::unique_lock lock(FClientLock);
            if (serverName)
                FServerName = *serverName;
            QTcpSocket socket;
            socket.connectToHost(FServerName, quint16(FServerPort));
            // Connecting, sending and the reply's first bytes each within
            // the time-out; then the reply by the one rule of its progress
            // (ClientStallMinBytes within every stall window, the whole
            // within the grace plus what has come at the least rate, never
            // beyond the longest reply time), so that a host trickling its
            // bytes lets go of the client lock, whatever length it
            // announced.
            const bool connected = socket.waitForConnected(FTimeout) && !cancelled();
            // A host that takes the connection and drops it before it has
            // the request closed it without an answer.
            const bool asked = connected && WriteFrame(socket, frame, FTimeout);
            if (connected && !asked)
                why = TExchangeFailure::Closed;
            if (asked) {
                // The limits are copied while the lock is surely held; the hook below can release
                // it before the reply has been read, and other threads may then change the fields.
                TFrameProgressRule rule;
                rule.MinBytes = FStallMinBytes;
                rule.WindowMs = FStallWindow;
                rule.GraceMs = FSlowGrace;
                rule.MinAverageRate = FMinReplyRate;
                rule.MaxMs = FMaxReplyTime;
                rule.Received = received;
                if (serverName)
                    rule.Announced = [&lock] { lock.unlock(); };
                const TFrameStatus status = ReadFrame(socket, FTimeout, 0, body, cancel, rule);
                whole = status == TFrameStatus::Ok;
                // A host that closes the connection halfway through its
                // reply has stopped sending it, as one that stalls.
                switch (status) {
                case TFrameStatus::Stalled:
                case TFrameStatus::ClosedHalfway:
                    why = TExchangeFailure::Stalled;
                    break;
                case TFrameStatus::TooSlow:
                    why = TExchangeFailure::TooSlow;
                    break;
                case TFrameStatus::TooLarge:
                    why = TExchangeFailure::TooLarge;
                    break;
                case TFrameStatus::Closed:
                    why = TExchangeFailure::Closed;
                    break;
                case TFrameStatus::TimedOut:
                    why = TExchangeFailure::Silent;
                    break;
                case TFrameStatus::BadLength:
                    why = TExchangeFailure::Unreadable;
                    break;
                // Ok goes on to the loading below. Aborted keeps NoReply for now, which the check
                // of the cancel flag turns into Cancelled when the caller asked for it.
                case TFrameStatus::Ok:
                case TFrameStatus::Aborted:
                    break;
                }
            }
            // A cancel outranks whatever reason the broken connection gave. If the reply had
            // already come whole, it is still used, and the steps below replace this reason with
            // their own.
            if (cancelled())
                why = TExchangeFailure::Cancelled;
            CloseSocket(socket);
        }
        // AReturnData has not been touched up to here, so on these failures it still holds what
        // the caller passed in.
        if (!whole)
            return done(false);
        // The reply is loaded where the caller reads it; anything but a
        // REPLY leaves it empty again.
        // The host answered: whatever goes wrong now is of its reply (or
        // of the station's memory), not of the connection.
        try {
            LoadNetworkReply(AReturnData, body);
        } catch (const EFrameTooLarge &) {
            AReturnData.Clear();
            why = TExchangeFailure::TooLarge;
            return done(false);
        } catch (const EReplyOverBudget &) {
            // More than its size lets the station take.
            AReturnData.Clear();
            why = TExchangeFailure::TooLarge;
            return done(false);
        } catch (const EReplyTooDeep &) {
            AReturnData.Clear();
            why = TExchangeFailure::TooDeep;
            return done(false);
        } catch (const std::bad_alloc &) {
            AReturnData.Clear();
            why = TExchangeFailure::OutOfMemory;
            return done(false);
        } catch (...) {
            // A broken gzip member, or a text that is no message.
            AReturnData.Clear();
            why = TExchangeFailure::Unreadable;
            return done(false);
        }
        TXMLNode *action = AReturnData.ActionNode();
        if (!action || AReturnData.GetItemAsString(action, QStringLiteral("ID")) != ReplyAction) {
            AReturnData.Clear();
            why = TExchangeFailure::Unreadable;
            return done(false);
        }
        // Set first because done(false) reports it, while done(true) reports None. A refused reply
        // is not cleared, unlike an unreadable one, so the caller can still read what the host
        // said in it.
        why = TExchangeFailure::Refused;
        return done(AReturnData.GetItemAsInteger(action, QStringLiteral("Result")) == FXMC_RESULT_OK);
    } catch (const std::bad_alloc &) {
        AReturnData.Clear();
        why = TExchangeFailure::OutOfMemory;
        return done(false);
    } catch (...) {
        AReturnData.Clear();
        why = TExchangeFailure::NoReply;
        return done(false);
    }
}

// Answers in a fixed order of checks: no Action group gives a bare reply, a wrong password a
// refusal without the action's ID, a SENDUPDATE for another tournament its own refusal, and the
// rest goes to OnReceiveData. Runs on the listener's side, not on the main thread's hand-over.
QByteArray TFXMCBase::AnswerRequest(TFXMCXml &request)
{
    QString password, tournamentCode;
    {
        // Both values are copied together, so one request is judged and answered with a matching
        // pair even if they are changed meanwhile, and FLock is free again while OnReceiveData
        // runs.
        std::lock_guard lock(FLock);
        password = FPassword;
        tournamentCode = FTournamentCode;
    }
    TXMLNode *action = request.ActionNode();
    // The station's password and code go only to a caller who presented
    // the password; before a login nobody can.
    const bool accepted = PresentsPassword(request, password);
    std::unique_ptr<TFXMCXml> reply = accepted ? std::make_unique<TFXMCXml>(ReplyAction, password, tournamentCode)
                                               : std::make_unique<TFXMCXml>(ReplyAction, QString(), QString());
    try {
        if (!action) {
            // No Action group: the envelope alone.
        } else if (!accepted) {
            reply->AddActionResult(QString(), FXMC_RESULT_WRONG_PASSWORD);
        } else {
            const QString actionID = request.GetItemAsString(action, QStringLiteral("ID"));
            // Only SENDUPDATE is bound to the tournament: its Unicode item must equal the
            // tournament code. Other actions with the right password pass whatever that item
            // holds.
            if (actionID == QLatin1String("SENDUPDATE") &&
                request.GetItemAsString(action, QStringLiteral("Unicode")) != tournamentCode) {
                reply->AddActionResult(actionID, FXMC_RESULT_WRONG_TOURNAMENT);
            } else {
                try {
                    if (OnReceiveData)
                        OnReceiveData(this, actionID, &request, reply.get());
                    // Added after the handler returns, since an exception from it has to become an
                    // error result instead. What the handler had put into the reply before
                    // throwing stays in it.
                    reply->AddActionResult(actionID, FXMC_RESULT_OK);
                } catch (const std::exception &e) {
                    reply->AddActionResult(actionID, FXMC_RESULT_ERROR, QString::fromUtf8(e.what()));
                } catch (...) {
                    reply->AddActionResult(actionID, FXMC_RESULT_ERROR, QStringLiteral("Unknown error"));
                }
            }
        }
    } catch (...) {
        // The reply goes out as far as it was built.
    }
    return MessageText(*reply);
}

// An empty station password matches nothing, so a request with an empty Password item is refused
// too, instead of passing because both are empty.
bool TFXMCBase::PresentsPassword(TFXMCXml &request, const QString &password)
{
    TXMLNode *action = request.ActionNode();
    return action && !password.isEmpty() && request.GetItemAsString(action, QStringLiteral("Password")) == password;
}

void TFXMCBase::TCPServerOnExecuteHandler(TFXMCListener::TConnection &connection, int readTimeout)
{
    QTcpSocket &AContext = connection.Socket();
    try {
        // The first bytes, and each later pause, within the link's
        // time-out; the whole request within readTimeout.
        const int idleTimeout = std::min(FServerIdleTimeout.load(), readTimeout);
        QByteArray body;
        if (connection.ReadRequest(idleTimeout, readTimeout, body) != TFrameStatus::Ok) {
            CloseSocket(AContext);
            return;
        }
        // The request is read as far as its envelope first; the rest only
        // once its password is known to be right.
        bool complete = false;
        const QByteArray envelope = UnpackFramePrefix(body, complete);
        QByteArray replyText;
        TFXMCXml request;
        bool loaded = true;
        try {
            // Loads what the unpacked beginning gives; fits tells whether the envelope load took
            // it all. If complete and fits are both true, the request is already whole and is not
            // loaded a second time.
            const bool fits = LoadNetworkEnvelope(request, envelope);
            // With a wrong password the envelope alone goes on, which is enough for AnswerRequest
            // to refuse it. That function checks the password again against its own copy, so this
            // check decides only how much is loaded.
            if (request.HasRoot() && !(complete && fits) && PresentsPassword(request, Password()))
                LoadNetworkRequest(request, complete ? envelope : UnpackFrameBody(body, MaxRequestTextSize));
        } catch (...) {
            // A request that throws while loading skips AnswerRequest and gets a frame with empty
            // text, whereas one without a root is closed with no frame.
            loaded = false;
        }
        if (loaded) {
            if (!request.HasRoot()) {
                // "Invalid XML Document": not answered.
                CloseSocket(AContext);
                return;
            }
            replyText = AnswerRequest(request);
        }
        WriteFrame(AContext, PackFrame(replyText), idleTimeout);
    } catch (...) {
        // Broken frames and failed writes end the connection unanswered.
    }
    CloseSocket(AContext);
}
