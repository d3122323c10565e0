#pragma once
// TFXMCBase: the station's endpoint of the host link. Its client sends one
// request to the Fixtra host per connection and waits for the reply; its
// listening server answers the requests the host sends to the station, a
// worker thread per connection at a time. It holds the password and the tournament code that
// every message carries. TFXMCThread, its pump thread, hands queued update
// documents to the main thread.
//
// Threads: SendXml runs on whichever thread calls it; the client lock makes
// exchanges follow one another. Password and TournamentCode are guarded by
// the object's own lock because the server threads read them. Assign
// OnReceiveData before the server is enabled: it runs in the connection
// threads.

#include "hostlink/wire/fxmc_listener.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QHostAddress;
class QTcpSocket;
class TFXMCBase;
class TFXMCXml;
struct TFrameReceived;

// Update documents waiting for the pump thread; every call takes the
// list's own lock.
class TFXMCUpdateList {
public:
    TFXMCUpdateList();
    ~TFXMCUpdateList();
    TFXMCUpdateList(const TFXMCUpdateList &) = delete;
    TFXMCUpdateList &operator=(const TFXMCUpdateList &) = delete;

    void Add(std::unique_ptr<TFXMCXml> xml);
    int Count() const;
    // The first document, removed from the list; nullptr when empty.
    std::unique_ptr<TFXMCXml> TakeFirst();
    void Clear();

private:
    mutable std::mutex FLock;
    std::deque<std::unique_ptr<TFXMCXml>> FItems;
};

// Takes the documents of its owner's UpdateList one at a time and hands
// each to OnProcessUpdate on the main thread, every 50 ms.
class TFXMCThread : public QThread {
public:
    explicit TFXMCThread(TFXMCBase *owner);
    // Stops the thread and waits for it.
    ~TFXMCThread() override;

    static constexpr int PollInterval = 50;

    TFXMCBase *FXMCBase() const { return FFXMCBase; }
    // Asks the loop to end; a hand-over that has not started is dropped.
    void Stop();

protected:
    void run() override;

private:
    struct THandOver;
    // The hand-over on the main thread; false when the loop must end.
    bool HandOver();

    TFXMCBase *const FFXMCBase;
    // The document being handed over.
    std::unique_ptr<TFXMCXml> UpdateXML;

    std::mutex FStopLock;
    std::condition_variable FStopSignal;
    bool FStopped = false;
    std::shared_ptr<THandOver> FPending;
};

// Why an exchange of the client came to nothing.
enum class TExchangeFailure {
    None,        // it did not fail
    NoReply,     // no connection could be made (or the request not built)
    Refused,     // a REPLY came, with a result other than 1
    Stalled,     // the host stopped sending its reply halfway (or closed)
    Cancelled,   // the caller cancelled it
    TooSlow,     // the host kept sending, too slowly for the reply's time
    TooLarge,    // the reply is larger than the station accepts
    Closed,      // the host closed the connection without a byte of reply
    Silent,      // the host sent nothing within the time-out
    Unreadable,  // the reply is no gzip member of a REPLY message
    TooDeep,     // its elements nest deeper than the station reads
    OutOfMemory, // the station ran out of memory reading it
};

class TFXMCBase {
public:
    using TOnReceiveDataEvent =
        std::function<void(TFXMCBase *Sender, const QString &Action, TFXMCXml *XMLin, TFXMCXml *XMLout)>;
    using TOnProcessUpdateEvent = std::function<void(TFXMCThread *Sender, TFXMCXml *XML)>;

    static constexpr int DefaultTimeout = 3000;
    static constexpr int DefaultServerPort = 9900;
    static constexpr int DefaultLocalPort = 9901;
    // A peer of the listening server has this long to deliver its whole
    // request; each wait for more bytes (the first ones too) is bounded by
    // Timeout.
    static constexpr int DefaultServerReadTimeout = 10000;
    // Connections served at once, and from any one peer address; more
    // wait their turn (as many as MaxConnections, for at most the server
    // read time-out), and beyond those are closed at once.
    static constexpr int DefaultMaxConnections = 64;
    static constexpr int DefaultMaxConnectionsPerAddress = 4;

    TFXMCBase();
    // Stops the server, the pump thread and frees what is left in UpdateList.
    virtual ~TFXMCBase();
    TFXMCBase(const TFXMCBase &) = delete;
    TFXMCBase &operator=(const TFXMCBase &) = delete;

    // Whether the server listens; enabling starts it on LocalAddress and
    // LocalPort. A port that cannot be bound leaves it disabled.
    bool Enabled() const;
    void SetEnabled(bool value);

    // Connect and read time-out of the client, milliseconds.
    int Timeout() const;
    void SetTimeout(int value);

    QString Password() const;
    void SetPassword(const QString &value);
    QString TournamentCode() const;
    void SetTournamentCode(const QString &value);

    QString ServerName() const;
    void SetServerName(const QString &value);
    int ServerPort() const;
    void SetServerPort(int value);

    // The listening server's port (0: any free port) and address (default
    // every address of the machine). Changing either restarts a running
    // server on the new binding.
    int LocalPort() const;
    void SetLocalPort(int value);
    QHostAddress LocalAddress() const;
    void SetLocalAddress(const QHostAddress &value);
    // The port the server listens on while enabled, else 0.
    int ListeningPort() const;

    // The least progress the client asks of a reply once its first bytes
    // have come (within Timeout): StallMinBytes within every StallWindow
    // ms, or it gives up (TExchangeFailure::Stalled).
    int StallWindow() const;
    void SetStallWindow(int value);
    qint64 StallMinBytes() const;
    void SetStallMinBytes(qint64 value);
    // The bound on a reply's whole frame, counted from the request sent:
    // within SlowGrace ms plus what has come at MinReplyRate bytes a
    // second (ClientMinBytesPerSecond), never beyond MaxReplyTime ms, or
    // it gives up (TExchangeFailure::TooSlow). Together with the stall
    // window and the time-out for the first bytes, the one rule a reply
    // is read by (TFrameProgressRule).
    int SlowGrace() const;
    void SetSlowGrace(int value);
    qint64 MinReplyRate() const;
    void SetMinReplyRate(qint64 value);
    int MaxReplyTime() const;
    void SetMaxReplyTime(int value);

    // Limits of the listening server, applied when it starts.
    int ServerReadTimeout() const;
    void SetServerReadTimeout(int value);
    int MaxConnections() const;
    void SetMaxConnections(int value);
    int MaxConnectionsPerAddress() const;
    void SetMaxConnectionsPerAddress(int value);

    TFXMCUpdateList UpdateList;

    TOnReceiveDataEvent OnReceiveData;
    TOnProcessUpdateEvent OnProcessUpdate;

    // Sends AData to ServerName:ServerPort and waits for the reply. True
    // only for a REPLY with Result 1. AReturnData (an empty message)
    // receives every REPLY, whatever its result, and stays empty otherwise.
    // Never raises.
    bool SendXml(TFXMCXml &AData, TFXMCXml &AReturnData);
    // The same exchange, ended as soon as cancel turns true (it is polled
    // while connecting, sending and reading); failure, when given, says
    // why it failed; received, when given, follows the reply's body as it
    // comes (for a progress bar on another thread).
    bool SendXml(TFXMCXml &AData, TFXMCXml &AReturnData, const std::atomic<bool> *cancel, TExchangeFailure *failure,
                 TFrameReceived *received = nullptr);
    // The same exchange for a reply that may be long on its way (the
    // tournament), to serverName (set as ServerName under the same hold of
    // the client lock), letting go of the client lock once the reply's
    // length has come: the host has then written the whole reply, so the
    // exchanges that go while its body comes (the sender's) reach the host
    // after the request and are not in the reply. The caller must not hold
    // the client lock itself.
    bool FetchXml(const QString &serverName, TFXMCXml &AData, TFXMCXml &AReturnData, const std::atomic<bool> *cancel,
                  TExchangeFailure *failure, TFrameReceived *received = nullptr);

    // The client lock, held by every exchange and by the writers of
    // ServerName, ServerPort and Timeout. A caller that sets the host and
    // then sends holds it across both; it is re-entrant.
    void LockClient();
    void UnlockClient();
    std::unique_lock<std::recursive_mutex> ClientGuard();

protected:
    // Answers the one request of an accepted connection, in its thread;
    // the peer has readTimeout ms to deliver it, and the connection's
    // Abort ends the wait.
    void TCPServerOnExecuteHandler(TFXMCListener::TConnection &connection, int readTimeout = DefaultServerReadTimeout);

private:
    // SendXml; with serverName, FetchXml.
    bool Exchange(TFXMCXml &AData, TFXMCXml &AReturnData, const std::atomic<bool> *cancel, TExchangeFailure *failure,
                  TFrameReceived *received, const QString *serverName);
    // The reply text for a loaded request (empty: no text).
    QByteArray AnswerRequest(TFXMCXml &request);
    // Whether a request carries the station's password; never before a
    // login (an empty password).
    static bool PresentsPassword(TFXMCXml &request, const QString &password);
    void StartServer();
    void StopServer();

    mutable std::recursive_mutex FClientLock;
    int FTimeout = DefaultTimeout;
    // Timeout as the server threads read it, without the client lock.
    std::atomic<int> FServerIdleTimeout{DefaultTimeout};
    QString FServerName;
    int FServerPort = DefaultServerPort;
    // From ClientStallWindowMs and ClientStallMinBytes (fxmc_frame.h).
    int FStallWindow;
    qint64 FStallMinBytes;
    // From ClientSlowGraceMs and ClientMaxReplyMs.
    int FSlowGrace;
    qint64 FMinReplyRate;
    int FMaxReplyTime;

    mutable std::mutex FLock;
    QString FPassword;
    QString FTournamentCode;

    mutable std::mutex FServerLock;
    int FLocalPort = DefaultLocalPort;
    std::unique_ptr<QHostAddress> FLocalAddress;
    int FServerReadTimeout = DefaultServerReadTimeout;
    int FMaxConnections = DefaultMaxConnections;
    int FMaxConnectionsPerAddress = DefaultMaxConnectionsPerAddress;
    std::unique_ptr<TFXMCListener> FServer;

    std::unique_ptr<TFXMCThread> FThread;
};
