#pragma once
// Helpers of the host-link tests: a view of a message's layout, a
// fixtra-host process, a scripted raw peer and a raw client.

#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "support/child_lifetime.h"
#include "xml/simple_xml.h"

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hostlink_test {

// "GROUP Name" or "ITEM Name Type=text" for each child of node.
inline QStringList Layout(const TXMLNode *node)
{
    QStringList out;
    if (!node)
        return out;
    for (int i = 0; i < node->Nodes().Count(); ++i) {
        const TXMLNode *c = node->Nodes().Items(i);
        if (c->Name() == u"GROUP")
            out << QStringLiteral("GROUP ") + c->AttributeAsString(u"ID");
        else if (c->Name() == u"ITEM")
            out << QStringLiteral("ITEM %1 %2=%3")
                       .arg(c->AttributeAsString(u"ID"), c->AttributeAsString(u"TYPE"), c->Text());
        else
            out << c->Name();
    }
    return out;
}

inline QByteArray TextOf(const TDravoXml &xml)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    xml.SaveToStream(buffer);
    return text;
}

inline void LoadBytes(TDravoXml &xml, const QByteArray &text)
{
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    xml.LoadFromStream(buffer);
}

// A loopback port nothing listens on (0 when none could be found).
inline int ClosedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

inline QByteArray LengthPrefix(qint32 length)
{
    QByteArray head(4, '\0');
    qToBigEndian<qint32>(length, head.data());
    return head;
}

// A gzip member whose trailer says it holds size bytes of text, without a
// deflate stream that inflates: a reader that takes the trailer's word
// makes room for size bytes before it finds the member broken.
inline QByteArray MemberClaiming(quint32 size)
{
    QByteArray body("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x00", 10);
    body += QByteArray(qsizetype(size / 1000) + 1, '\0');
    QByteArray trailer(8, '\0');
    qToLittleEndian<quint32>(size, trailer.data() + 4);
    return body + trailer;
}

// A fixtra-host process on 127.0.0.1 and a free port, killed at the end,
// and with the test process when that ends first. It is started with
// fork() and exec rather than QProcess: Qt starts a process through a raw
// clone() that the thread sanitizer's run-time cannot follow (it stops the
// test binary).
class THostProcess {
public:
    explicit THostProcess(QStringList args)
    {
        args << QStringLiteral("--port") << QStringLiteral("0") << QStringLiteral("--address")
             << QStringLiteral("127.0.0.1");
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<QByteArray> texts{QByteArray(FX_FIXTRA_HOST)};
        for (const QString &a : args)
            texts.push_back(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &t : texts)
            argv.push_back(t.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        FPid = fork();
        if (FPid == 0) {
            // Only calls that are safe after a fork, up to the exec.
            child_lifetime::EndWithParent(parent);
            if (dup2(out[1], STDOUT_FILENO) < 0)
                _exit(127);
            execve(argv[0], argv.data(), environ);
            _exit(127);
        }
        const bool started = FPid > 0;
        close(out[1]);
        if (!started) {
            FPid = -1;
            close(out[0]);
            return;
        }
        // The first line, "listening on PORT", within 10 s.
        QByteArray text;
        char buffer[256];
        pollfd waiting{out[0], POLLIN, 0};
        while (!text.contains('\n') && poll(&waiting, 1, 10000) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, n);
        }
        FOutput = out[0];
        const QByteArray line = text.left(text.indexOf('\n')).trimmed();
        if (line.startsWith("listening on "))
            Port = line.mid(13).toInt();
    }
    ~THostProcess()
    {
        if (FPid > 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
        if (FOutput >= 0)
            close(FOutput);
    }
    THostProcess(const THostProcess &) = delete;
    THostProcess &operator=(const THostProcess &) = delete;

    int Port = 0;
    qint64 Pid() const { return FPid; }

private:
    pid_t FPid = -1;
    // Kept open, so that the host's later lines never meet a closed pipe.
    int FOutput = -1;
};

// A peer on 127.0.0.1 that accepts one connection, reads what arrives
// (one frame, or until the peer stops sending) and then does what the
// test scripted with the socket.
class TRawPeer {
public:
    using TScript = std::function<void(QTcpSocket &socket, const QByteArray &received)>;

    explicit TRawPeer(TScript script, int readTimeoutMs = 2000)
    {
        std::promise<int> port;
        std::future<int> portReady = port.get_future();
        FThread = std::thread([this, script, readTimeoutMs, port = std::move(port)]() mutable {
            QTcpServer server;
            if (!server.listen(QHostAddress::LocalHost, 0)) {
                port.set_value(0);
                return;
            }
            port.set_value(server.serverPort());
            if (!server.waitForNewConnection(10000))
                return;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray body;
            if (ReadFrame(*socket, readTimeoutMs, readTimeoutMs, body) == TFrameStatus::Ok)
                Received = LengthPrefix(qint32(body.size())) + body;
            script(*socket, Received);
            socket->waitForBytesWritten(2000);
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(2000);
        });
        Port = portReady.get();
    }
    ~TRawPeer() { Join(); }
    void Join()
    {
        if (FThread.joinable())
            FThread.join();
    }

    int Port = 0;
    // The whole frame that came in (length and body); empty when none did.
    QByteArray Received;

private:
    std::thread FThread;
};

// The script of a peer that announces a reply of 64 MiB and then sends one
// byte of it every 50 ms until the client goes (or two minutes have
// passed): by the link's rate rule alone a client would wait over 17
// minutes for it. started, when given, is set once the length is out.
inline TRawPeer::TScript DrippingReply(std::promise<void> *started = nullptr)
{
    return [started](QTcpSocket &socket, const QByteArray &) {
        socket.write(LengthPrefix(64 * 1024 * 1024));
        socket.waitForBytesWritten(1000);
        if (started)
            started->set_value();
        for (int i = 0; i < 2400; ++i) {
            if (socket.write("x", 1) != 1 || !socket.waitForBytesWritten(1000))
                return;
            // The peer's own pace, not a wait for anything.
            if (socket.waitForDisconnected(50))
                return;
        }
    };
}

// A peer that sends frame at a steady pace: a piece every 50 ms, so many
// bytes a second; after cutAt bytes (when below the frame's size) it
// closes the connection.
inline TRawPeer::TScript SteadyPeer(QByteArray frame, qint64 bytesPerSecond, qsizetype cutAt = -1)
{
    return [frame, bytesPerSecond, cutAt](QTcpSocket &socket, const QByteArray &) {
        const qsizetype end = cutAt >= 0 ? std::min(cutAt, frame.size()) : frame.size();
        const qsizetype piece = std::max<qsizetype>(1, qsizetype(bytesPerSecond / 20));
        QElapsedTimer clock;
        clock.start();
        for (qsizetype at = 0; at < end;) {
            // Behind the pace it catches up, ahead of it it waits.
            const qsizetype due = std::min(end, qsizetype(clock.elapsed() * bytesPerSecond / 1000) + piece);
            if (due > at) {
                if (socket.write(frame.constData() + at, due - at) != due - at || !socket.waitForBytesWritten(5000))
                    return;
                at = due;
            }
            if (socket.waitForDisconnected(50))
                return;
        }
        if (cutAt >= 0)
            socket.abort();
    };
}

// What a raw client saw after sending bytes to a server.
struct TRawAnswer {
    bool Replied = false; // a whole frame came back
    bool Closed = false;  // the server closed the connection
    QByteArray Text;      // the reply's inflated text
};

// A connection to 127.0.0.1:port from the loopback address source (null:
// the system's choice); false when source cannot be bound.
inline bool ConnectFrom(QTcpSocket &socket, int port, const QHostAddress &source, int timeoutMs = 3000)
{
    if (!source.isNull() && !socket.bind(source, 0))
        return false;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(timeoutMs);
}

inline TRawAnswer RawExchange(int port, const QByteArray &bytes, int timeoutMs = 3000,
                              const QHostAddress &source = QHostAddress())
{
    TRawAnswer answer;
    QTcpSocket socket;
    if (!source.isNull() && !socket.bind(source, 0))
        return answer;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(timeoutMs))
        return answer;
    socket.write(bytes);
    socket.waitForBytesWritten(timeoutMs);
    QByteArray body;
    const TFrameStatus status = ReadFrame(socket, timeoutMs, timeoutMs, body);
    if (status == TFrameStatus::Ok) {
        answer.Replied = true;
        answer.Text = UnpackFrameBody(body);
        if (socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForDisconnected(timeoutMs);
    }
    answer.Closed = socket.state() != QAbstractSocket::ConnectedState;
    return answer;
}

} // namespace hostlink_test
