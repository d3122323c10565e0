#pragma once
// TFXMCListener: the listening side of the host link, shared by the
// station's server and the test host. A thread of its own accepts
// connections and gives each to a worker thread, within two bounds:
// at most MaxConnections at once, and at most MaxPerAddress at once from
// any one peer address, so that a peer holding idle connections cannot
// keep a peer on another address from being answered. A connection beyond
// either bound waits its turn (only its socket is kept, no thread) and is
// served as soon as there is room, a peer's connections in the order they
// came.
//
// Slots go to the connections that send: a waiting connection whose
// request frame has come whole (its socket holds all of it) is served
// first, and when there is no room it takes the slot of a connection that
// has not sent its frame's length yet, else of one whose frame is not
// whole yet (the one that has held its slot longest); one that has sent
// part of its frame may take the slot of a connection that has sent
// nothing. A connection that has read its whole request keeps its slot.
// A waiting connection whose request has not come whole and that has
// waited WaitTimeoutMs without a slot to take, or one whose peer has
// closed it, is closed unanswered; when MaxWaiting
// connections wait, a new one takes the place of the oldest silent
// connection of the peer with the most waiting, or is closed.
//
// A worker serves one connection at a time and then waits for the next,
// so that a connection does not pay for starting a thread; workers beyond
// the first that have waited 30 s for a connection end.
//
// The handler runs in the worker thread with its connection: it reads
// the request with ReadRequest (which tells the listener how far the
// request has come) and must return soon after Abort is set (the frame
// reader polls it).

#include "hostlink/wire/fxmc_frame.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

class QHostAddress;
class QTcpSocket;

class TFXMCListener {
public:
    // What the listener knows of a connection it serves (see TConnection).
    struct TSlot;

    // One served connection, as its handler sees it.
    class TConnection {
    public:
        TConnection(QTcpSocket &socket, TSlot &slot) : FSocket(socket), FSlot(slot) {}
        QTcpSocket &Socket() const { return FSocket; }
        // Set when the listener stops, or when the connection has given
        // its slot up to a connection that sent more: the handler returns
        // soon.
        const std::atomic<bool> &Abort() const;
        // Reads the request frame as ReadFrame does (idleTimeoutMs bounds
        // each wait for bytes, the first ones too; totalTimeoutMs, when
        // above 0, the whole frame; Abort is polled) and tells the
        // listener how far it has come: its length, then the whole frame,
        // after which the connection keeps its slot.
        TFrameStatus ReadRequest(int idleTimeoutMs, int totalTimeoutMs, QByteArray &body);

    private:
        QTcpSocket &FSocket;
        TSlot &FSlot;
    };

    using THandler = std::function<void(TConnection &connection)>;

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
    // The connection threads waiting for a connection now.
    int IdleWorkers() const;

    // The key under which a peer's connections are counted: its IPv4
    // address (also when it arrives mapped into IPv6), else its address.
    static QString PeerKey(const QHostAddress &address);

private:
    class TThread;
    std::unique_ptr<TThread> FThread;
};
