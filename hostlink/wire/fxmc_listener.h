#pragma once
// TFXMCListener: the listening side of the host link, shared by the
// station's server and the test host. A thread of its own accepts
// connections and gives each to a worker thread, within two bounds:
// at most MaxConnections at once, and at most MaxPerAddress at once from
// any one peer address, so that a peer holding idle connections cannot
// keep a peer on another address from being answered. A connection beyond
// either bound waits its turn (only its socket is kept, no thread) and is
// served as soon as there is room, a peer's connections in the order they
// came; one that waited WaitTimeoutMs, or that finds MaxWaiting others
// waiting, is closed unanswered.
//
// A worker serves one connection at a time and then waits for the next,
// so that a connection does not pay for starting a thread; workers beyond
// the first that have waited 30 s for a connection end.
//
// The handler runs in the worker thread with the connected socket
// and a flag that is set when the listener stops; it must return soon
// after the flag is set (the frame reader polls it).

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

class QHostAddress;
class QTcpSocket;

class TFXMCListener {
public:
    using THandler = std::function<void(QTcpSocket &socket, const std::atomic<bool> &stopping)>;

    static constexpr int DefaultMaxConnections = 64;
    static constexpr int DefaultMaxPerAddress = 4;
    static constexpr int DefaultMaxWaiting = 256;
    static constexpr int DefaultWaitTimeoutMs = 10000;

    struct TLimits {
        int MaxConnections = DefaultMaxConnections;
        int MaxPerAddress = DefaultMaxPerAddress;
        int MaxWaiting = DefaultMaxWaiting;
        int WaitTimeoutMs = DefaultWaitTimeoutMs;
    };

    TFXMCListener(THandler handler, TLimits limits);
    // Stops listening and waits for every connection thread.
    ~TFXMCListener();
    TFXMCListener(const TFXMCListener &) = delete;
    TFXMCListener &operator=(const TFXMCListener &) = delete;

    // Listens on address:port (0: any free port); waits until it listens
    // or failed to. False when the port cannot be bound.
    bool Start(const QHostAddress &address, int port);
    // The bound port while listening, else 0.
    int Port() const;

    // The key under which a peer's connections are counted: its IPv4
    // address (also when it arrives mapped into IPv6), else its address.
    static QString PeerKey(const QHostAddress &address);

private:
    class TThread;
    std::unique_ptr<TThread> FThread;
};
