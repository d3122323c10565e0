// The listening side made safe: connections served side by side within a
// bound per peer address, the wait for a request's first bytes, requests
// answered from their envelope until the password is right, and documents
// from the network built within a memory budget.
#include "hostlink_test_util.h"

#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_listener.h"
#include "hostlink/wire/fxmc_xml.h"
#include "xml/simple_xml.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include <memory>
#include <mutex>
#include <vector>

using namespace hostlink_test;

namespace {

const QHostAddress OtherLoopback(QStringLiteral("127.0.0.2"));

// The request text of a message with action and password, then filler
// appended inside the root after the envelope.
QByteArray RequestText(const QString &action, const QString &password, const QByteArray &filler)
{
    QByteArray text = TextOf(TFXMCXml(action, password, QStringLiteral("T1")));
    const qsizetype end = text.lastIndexOf("</DRAVOXML>");
    text.insert(end, filler);
    return text;
}

// Empty elements after the envelope, 4 bytes each: by default sixteen
// MiB of them, about 16 KB packed.
QByteArray EmptyElementsFrame(const QString &password, int count = 4 * 1024 * 1024)
{
    return PackFrame(RequestText(QStringLiteral("PING"), password, QByteArray("<a/>").repeated(count)));
}

// Enough empty elements to pass their budget, few enough to build fast.
constexpr int OverBudgetCount = 256 * 1024;

// Idle connections to port from the default loopback address.
std::vector<std::unique_ptr<QTcpSocket>> HoldIdle(int port, int count)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(ConnectFrom(*socket, port, QHostAddress()));
        idle.push_back(std::move(socket));
    }
    return idle;
}

bool CanBindOtherLoopback()
{
    QTcpSocket probe;
    return probe.bind(OtherLoopback, 0);
}

int ResultOf(const TRawAnswer &answer)
{
    TFXMCXml reply;
    LoadBytes(reply, answer.Text);
    return ReplyResultCode(reply);
}

class StationListener : public ::testing::Test {
protected:
    void SetUp() override
    {
        Station.SetLocalAddress(QHostAddress::LocalHost);
        Station.SetLocalPort(0);
        Station.SetPassword(QStringLiteral("pw"));
        Station.SetTournamentCode(QStringLiteral("T1"));
        Station.OnReceiveData = [this](TFXMCBase *, const QString &action, TFXMCXml *in, TFXMCXml *) {
            std::lock_guard lock(Lock);
            Handled << action;
            TXMLNode *matches = in->XmlRoot()->SelectSingleNode(
                u"GROUP[@ID=\"Update\"]/GROUP[@ID=\"Tournament\"]/GROUP[@ID=\"Matches\"]");
            MatchesSeen = matches ? matches->Nodes().Count() : 0;
        };
    }

    void Enable()
    {
        Station.SetEnabled(true);
        ASSERT_TRUE(Station.Enabled());
        Port = Station.ListeningPort();
    }

    QStringList HandledActions()
    {
        std::lock_guard lock(Lock);
        return Handled;
    }

    TFXMCBase Station;
    int Port = 0;
    std::mutex Lock;
    QStringList Handled;
    int MatchesSeen = -1;
};

} // namespace

TEST(FXMCListener, PeerKeyTakesMappedIPv4AsIPv4)
{
    EXPECT_EQ(TFXMCListener::PeerKey(QHostAddress(QStringLiteral("::ffff:127.0.0.2"))), u"127.0.0.2");
    EXPECT_EQ(TFXMCListener::PeerKey(QHostAddress(QStringLiteral("10.1.2.3"))), u"10.1.2.3");
    EXPECT_EQ(TFXMCListener::PeerKey(QHostAddress(QStringLiteral("fe80::1"))), u"fe80::1");
}

namespace {

// A number for each thread that asks, never given twice (thread IDs and
// objects are reused once a thread has ended).
int ThreadSerial()
{
    static std::atomic<int> next{0};
    thread_local const int serial = ++next;
    return serial;
}

// A listener whose handler notes its thread and answers one byte; each
// handler waits until the exchange's connections have all come in.
struct TThreadNotingListener {
    TThreadNotingListener()
        : Listener(
              [this](TFXMCListener::TConnection &connection) {
                  QTcpSocket &socket = connection.Socket();
                  {
                      std::unique_lock lock(Lock);
                      Threads.push_back(ThreadSerial());
                      Signal.notify_all();
                      Signal.wait_for(lock, std::chrono::seconds(5), [this] { return Threads.size() >= Expected; });
                  }
                  socket.write("x", 1);
                  socket.waitForBytesWritten(3000);
              },
              TFXMCListener::TLimits{})
    {
    }

    // Connects count clients at once, waits for each one's byte and then
    // for their workers to be back waiting (a client reads its answer
    // before its worker has returned to the pool).
    bool Exchange(int count)
    {
        {
            std::lock_guard lock(Lock);
            Expected = Threads.size() + size_t(count);
        }
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            if (!ConnectFrom(*clients.back(), Listener.Port(), QHostAddress()))
                return false;
        }
        for (auto &client : clients)
            if (!client->waitForReadyRead(5000) || client->read(1) != "x")
                return false;
        QDeadlineTimer deadline(10000);
        while (Listener.IdleWorkers() < count) {
            if (deadline.hasExpired())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::mutex Lock;
    std::condition_variable Signal;
    std::vector<int> Threads;
    size_t Expected = 0;
    TFXMCListener Listener;
};

} // namespace

TEST(FXMCListener, ConnectionsOneAfterAnotherShareOneWorker)
{
    // Each exchange waits for its workers to be back waiting, so a
    // connection after it finds one; a thread per connection would use a
    // new thread every time.
    constexpr int Runs = 20;
    TThreadNotingListener noting;
    ASSERT_TRUE(noting.Listener.Start(QHostAddress::LocalHost, 0));
    for (int i = 0; i < Runs; ++i)
        ASSERT_TRUE(noting.Exchange(1)) << i;
    // Connections at once get workers of their own, which stay for the
    // connections after them.
    ASSERT_TRUE(noting.Exchange(3));
    for (int i = 0; i < Runs; ++i)
        ASSERT_TRUE(noting.Exchange(1)) << i;

    std::lock_guard lock(noting.Lock);
    ASSERT_EQ(noting.Threads.size(), size_t(2 * Runs + 3));
    const auto first = noting.Threads.begin();
    const std::set<int> before(first, first + Runs);
    EXPECT_EQ(before.size(), 1u);
    const std::set<int> atOnce(first + Runs, first + Runs + 3);
    EXPECT_EQ(atOnce.size(), 3u);
    std::set<int> seen(first, first + Runs + 3);
    int reused = 0;
    for (auto it = first + Runs + 3; it != noting.Threads.end(); ++it)
        reused += seen.count(*it) > 0;
    EXPECT_EQ(reused, Runs);
}

TEST(FXMCListener, StoppingEndsIdleWorkersAtOnce)
{
    auto noting = std::make_unique<TThreadNotingListener>();
    ASSERT_TRUE(noting->Listener.Start(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(noting->Exchange(4));
    // Four idle workers wait for connections; the listener's end must not
    // wait for their idle time to run out.
    auto ended = std::async(std::launch::async, [&noting] { noting.reset(); });
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ended.wait();
}

TEST_F(StationListener, DefaultsBoundEachAddressAndTheFirstBytes)
{
    EXPECT_EQ(Station.MaxConnectionsPerAddress(), 4);
    EXPECT_EQ(Station.MaxConnections(), 64);
    EXPECT_EQ(Station.Timeout(), 3000);
}

TEST_F(StationListener, IdleConnectionsFromOneAddressLeaveRoomForAnother)
{
    if (!CanBindOtherLoopback())
        GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    Station.SetTimeout(500);
    Enable();
    const QByteArray ping = PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString()));
    // Four idle connections from 127.0.0.1 fill its share.
    auto idle = HoldIdle(Port, 4);
    QElapsedTimer clock;
    clock.start();
    // Another address is served at once.
    const TRawAnswer other = RawExchange(Port, ping, 3000, OtherLoopback);
    ASSERT_TRUE(other.Replied);
    EXPECT_LT(clock.elapsed(), 400);
    EXPECT_EQ(ResultOf(other), 1);

    // A fifth from 127.0.0.1 waits its turn: it is answered once an idle
    // one has been dropped after its first-bytes wait.
    clock.restart();
    const TRawAnswer fifth = RawExchange(Port, ping, 5000);
    ASSERT_TRUE(fifth.Replied);
    EXPECT_EQ(ResultOf(fifth), 1);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(StationListener, TwentyClientsOnOneAddressAreAllAnswered)
{
    Enable();
    const QByteArray ping = PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString()));
    constexpr int Clients = 20;
    constexpr int Requests = 50;
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c)
        clients.emplace_back([&] {
            for (int r = 0; r < Requests; ++r) {
                const TRawAnswer a = RawExchange(Port, ping, 5000);
                if (a.Replied && ResultOf(a) == 1)
                    ++answered;
            }
        });
    for (std::thread &t : clients)
        t.join();
    EXPECT_EQ(answered.load(), Clients * Requests);
    EXPECT_EQ(HandledActions().size(), Clients * Requests);
}

TEST_F(StationListener, IdlePeersOnFourOtherAddressesLeaveRoomForAWorkingOne)
{
    const QHostAddress others[] = {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QStringLiteral("127.0.0.3")),
                                   QHostAddress(QStringLiteral("127.0.0.4")),
                                   QHostAddress(QStringLiteral("127.0.0.5"))};
    for (const QHostAddress &a : others) {
        QTcpSocket probe;
        if (!probe.bind(a, 0))
            GTEST_SKIP() << "other loopback addresses cannot be bound here";
    }
    Enable();
    // Sixteen idle connections, four from each of four addresses.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (const QHostAddress &a : others)
        for (int i = 0; i < 4; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            ASSERT_TRUE(ConnectFrom(*idle.back(), Port, a));
        }
    QElapsedTimer clock;
    clock.start();
    const TRawAnswer working =
        RawExchange(Port, PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString())), 3000);
    ASSERT_TRUE(working.Replied);
    EXPECT_EQ(ResultOf(working), 1);
    EXPECT_LT(clock.elapsed(), 1000);
}

namespace {

// Connections that hold the listener's slots from given source addresses,
// on a thread of their own: idle ones send nothing; dripping ones send a
// frame's length and then one byte every 500 ms. A closed one connects
// again at once, until the end.
class THolders {
public:
    THolders(int port, std::vector<QHostAddress> sources, bool drip)
    {
        std::promise<void> ready;
        std::future<void> connected = ready.get_future();
        FThread = std::thread([this, port, sources = std::move(sources), drip, ready = std::move(ready)]() mutable {
            std::vector<std::unique_ptr<QTcpSocket>> sockets(sources.size());
            QElapsedTimer clock;
            clock.start();
            qint64 nextDrip = 0;
            bool first = true;
            while (!FStop) {
                const bool dripNow = drip && clock.elapsed() >= nextDrip;
                for (size_t i = 0; i < sockets.size(); ++i) {
                    auto &s = sockets[i];
                    if (s && s->state() != QAbstractSocket::ConnectedState)
                        s.reset();
                    if (!s) {
                        s = std::make_unique<QTcpSocket>();
                        if (!ConnectFrom(*s, port, sources[i], 1000)) {
                            s.reset();
                            continue;
                        }
                        if (drip)
                            s->write(LengthPrefix(1000));
                    } else if (dripNow) {
                        s->write("x", 1);
                    }
                    s->flush();
                    s->waitForReadyRead(0);
                    s->readAll();
                }
                if (dripNow)
                    nextDrip = clock.elapsed() + 500;
                if (first) {
                    first = false;
                    ready.set_value();
                }
                QThread::msleep(20);
            }
        });
        connected.wait();
    }
    ~THolders()
    {
        FStop = true;
        FThread.join();
    }

private:
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

std::vector<QHostAddress> Repeated(const QHostAddress &address, int count)
{
    return std::vector<QHostAddress>(size_t(count), address);
}

} // namespace

TEST_F(StationListener, AWorkingClientIsServedWhilePeersOnItsAddressHoldTheSlots)
{
    // With the link's time-outs of the station: an idle slot is given up
    // after 3 s, a dripping one after the 10 s of a whole request, and a
    // request waits 10 s at most. Eighteen holders from the client's own
    // address, four times its share.
    Enable();
    const QByteArray ping = PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString()));
    for (const bool drip : {false, true}) {
        SCOPED_TRACE(drip ? "dripping" : "idle");
        THolders holders(Port, Repeated(QHostAddress::LocalHost, 18), drip);
        for (int i = 0; i < 3; ++i) {
            const TRawAnswer answer = RawExchange(Port, ping, 5000);
            ASSERT_TRUE(answer.Replied) << i;
            EXPECT_EQ(ResultOf(answer), 1);
        }
    }
}

TEST_F(StationListener, AWorkingClientIsServedWhileDrippingPeersHoldEverySlot)
{
    std::vector<QHostAddress> sources;
    for (int a = 2; a <= 17; ++a)
        for (int i = 0; i < 4; ++i)
            sources.emplace_back(QStringLiteral("127.0.0.%1").arg(a));
    for (int a = 2; a <= 17; ++a) {
        QTcpSocket probe;
        if (!probe.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(a)), 0))
            GTEST_SKIP() << "other loopback addresses cannot be bound here";
    }
    Enable();
    const QByteArray ping = PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString()));
    THolders holders(Port, sources, true);
    for (int i = 0; i < 3; ++i) {
        const TRawAnswer answer = RawExchange(Port, ping, 5000);
        ASSERT_TRUE(answer.Replied) << i;
        EXPECT_EQ(ResultOf(answer), 1);
    }
}

TEST(FXMCListener, ARequestReadWholeKeepsItsSlot)
{
    // Four requests from one address are read whole and held in their
    // handlers; a fifth, whole as well, takes none of their slots and is
    // served once one of them is done.
    std::mutex lock;
    std::condition_variable signal;
    int reading = 0;
    bool release = false;
    TFXMCListener listener(
        [&](TFXMCListener::TConnection &connection) {
            QByteArray body;
            if (connection.ReadRequest(3000, 10000, body) != TFrameStatus::Ok)
                return;
            std::unique_lock held(lock);
            ++reading;
            signal.notify_all();
            signal.wait_for(held, std::chrono::seconds(20), [&] { return release || connection.Abort(); });
            const bool aborted = connection.Abort();
            held.unlock();
            WriteFrame(connection.Socket(), PackFrame(aborted ? "aborted" : "answered"), 3000);
        },
        TFXMCListener::TLimits{});
    ASSERT_TRUE(listener.Start(QHostAddress::LocalHost, 0));
    const QByteArray frame = PackFrame("request");
    std::vector<std::future<TRawAnswer>> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(std::async(std::launch::async, [&] { return RawExchange(listener.Port(), frame, 20000); }));
    {
        std::unique_lock wait(lock);
        ASSERT_TRUE(signal.wait_for(wait, std::chrono::seconds(10), [&] { return reading == 4; }));
    }
    auto fifth = std::async(std::launch::async, [&] { return RawExchange(listener.Port(), frame, 20000); });
    // Long enough for the fifth to have taken a slot if it could.
    EXPECT_EQ(fifth.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    {
        std::lock_guard hold(lock);
        release = true;
    }
    signal.notify_all();
    for (auto &h : held) {
        const TRawAnswer a = h.get();
        ASSERT_TRUE(a.Replied);
        EXPECT_EQ(a.Text, "answered");
    }
    const TRawAnswer last = fifth.get();
    ASSERT_TRUE(last.Replied);
    EXPECT_EQ(last.Text, "answered");
}

TEST_F(StationListener, ASilentPeerIsDroppedAfterTheLinkTimeout)
{
    Station.SetTimeout(300);
    Station.SetServerReadTimeout(10000);
    Enable();
    QElapsedTimer clock;
    clock.start();
    const TRawAnswer silent = RawExchange(Port, QByteArray(), 5000);
    EXPECT_FALSE(silent.Replied);
    EXPECT_TRUE(silent.Closed);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(StationListener, EmptyElementsAreAnsweredFromTheEnvelopeBeforeThePasswordCheck)
{
    Enable();
    const QByteArray wrong = EmptyElementsFrame(QStringLiteral("guess"));
    EXPECT_LT(wrong.size(), 64 * 1024);
    QElapsedTimer clock;
    clock.start();
    const TRawAnswer refused = RawExchange(Port, wrong, 3000);
    ASSERT_TRUE(refused.Replied);
    EXPECT_EQ(ResultOf(refused), 3);
    // Only the envelope was read: far quicker than building 4M elements.
    EXPECT_LT(clock.elapsed(), 3000);

    // Before login every request is answered the same way.
    Station.SetPassword(QString());
    const TRawAnswer early = RawExchange(Port, EmptyElementsFrame(QString()), 3000);
    ASSERT_TRUE(early.Replied);
    EXPECT_EQ(ResultOf(early), 3);
    EXPECT_TRUE(HandledActions().isEmpty());
}

TEST_F(StationListener, WithThePasswordADocumentBeyondItsBudgetGetsAnEmptyReply)
{
    Enable();
    const TRawAnswer answer = RawExchange(Port, EmptyElementsFrame(QStringLiteral("pw"), OverBudgetCount), 5000);
    ASSERT_TRUE(answer.Replied);
    EXPECT_TRUE(answer.Text.isEmpty());
    EXPECT_TRUE(HandledActions().isEmpty());
}

TEST_F(StationListener, ARequestLongerThanTheEnvelopeIsReadWholeWithThePassword)
{
    Enable();
    TFXMCXml request(QStringLiteral("SENDUPDATE"), QStringLiteral("pw"), QStringLiteral("T1"));
    TXMLNode *tournament =
        request.AddGroup(request.AddGroup(request.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    for (int i = 1; i <= 3000; ++i) {
        TXMLNode *match = request.AddMatch(tournament, i, 7, 1000 + i);
        request.AddStringItem(match, QStringLiteral("Score"), QStringLiteral("21-15 18-21 21-19"));
    }
    ASSERT_GT(TextOf(request).size(), EnvelopePrefixSize);
    const TRawAnswer answer = RawExchange(Port, PackMessage(request), 5000);
    ASSERT_TRUE(answer.Replied);
    EXPECT_EQ(ResultOf(answer), 1);
    EXPECT_EQ(HandledActions(), QStringList{QStringLiteral("SENDUPDATE")});
    std::lock_guard lock(Lock);
    EXPECT_EQ(MatchesSeen, 3000);
}

// ---------------------------------------------------------------------------
// The memory budget of documents from the network

TEST(NetworkMemoryBudget, RealMessagesFitAndEmptyElementsDoNot)
{
    // A tournament document in shape: records of typed items.
    TFXMCXml doc(QStringLiteral("REPLY"), QStringLiteral("pw"), QStringLiteral("T1"));
    TXMLNode *tournament =
        doc.AddGroup(doc.AddGroup(doc.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    TXMLNode *players = doc.AddGroup(tournament, QStringLiteral("Players"));
    TXMLNode *matches = doc.AddGroup(tournament, QStringLiteral("Matches"));
    for (int n = 0; n < 2000; ++n) {
        TXMLNode *p = doc.AddPlayer(players, n + 1);
        doc.AddStringItem(p, QStringLiteral("FirstName"), QStringLiteral("Jan"));
        doc.AddStringItem(p, QStringLiteral("LastName"), QStringLiteral("de Vries-%1").arg(n));
        doc.AddIntegerItem(p, QStringLiteral("ClubID"), n % 250);
        doc.AddBooleanItem(p, QStringLiteral("Present"), n % 3 == 0);
        doc.AddFloatItem(p, QStringLiteral("Weight"), 60.5);
        TXMLNode *m = doc.AddMatch(matches, n + 1, n / 64, 1000 + n % 64);
        doc.AddIntegerItem(m, QStringLiteral("Winner"), n % 3);
        doc.AddIntegerItem(m, QStringLiteral("CourtID"), n % 12);
        doc.AddSet(m, 10, 0, -1);
    }
    const QByteArray text = TextOf(doc);
    TSimpleXML real;
    {
        QByteArray copy = text;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        real.LoadFromStream(in);
    }
    const double realFactor = double(real.MemoryUsed()) / double(text.size());
    // Room to spare for real messages...
    EXPECT_LT(realFactor, NetworkMemoryFactor / 2.0) << realFactor;
    TFXMCXml loaded;
    EXPECT_NO_THROW(LoadNetworkMessage(loaded, text));
    EXPECT_TRUE(loaded.HasRoot());

    // ... none for a text of empty elements.
    const QByteArray empty = "<DRAVOXML>" + QByteArray("<a/>").repeated(1 << 20) + "</DRAVOXML>";
    TFXMCXml refused;
    EXPECT_THROW(LoadNetworkMessage(refused, empty), EXMLError);
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_LE(refused.XmlDoc()->MemoryUsed(), 0);
}

// ---------------------------------------------------------------------------
// The test host

class TestHostListener : public ::testing::Test {
protected:
    std::unique_ptr<THostProcess> StartHost()
    {
        auto host = std::make_unique<THostProcess>(QStringList{QStringLiteral("--password"), QStringLiteral("secret")});
        EXPECT_GT(host->Port, 0) << "fixtra-host did not start";
        return host;
    }

    static QByteArray Login(const QString &password)
    {
        return PackMessage(TFXMCXml(QStringLiteral("LOGIN"), password, QString()));
    }
};

TEST_F(TestHostListener, ASlowClientDoesNotDelayAnotherLogin)
{
    auto host = StartHost();
    // The slow client has sent half a frame and waits.
    QTcpSocket slow;
    ASSERT_TRUE(ConnectFrom(slow, host->Port, QHostAddress()));
    const QByteArray frame = Login(QStringLiteral("secret"));
    slow.write(frame.left(frame.size() / 2));
    ASSERT_TRUE(slow.waitForBytesWritten(1000));

    QElapsedTimer clock;
    clock.start();
    const TRawAnswer other = RawExchange(host->Port, Login(QStringLiteral("secret")), 3000);
    ASSERT_TRUE(other.Replied);
    EXPECT_EQ(ResultOf(other), 1);
    EXPECT_LT(clock.elapsed(), 3000);

    // The slow client's frame, completed, is answered as well.
    slow.write(frame.mid(frame.size() / 2));
    QByteArray body;
    ASSERT_EQ(ReadFrame(slow, 3000, 3000, body), TFrameStatus::Ok);
    TFXMCXml reply;
    LoadBytes(reply, UnpackFrameBody(body));
    EXPECT_EQ(ReplyResultCode(reply), 1);
}

TEST_F(TestHostListener, IdleConnectionsFromOneAddressLeaveRoomForAnother)
{
    if (!CanBindOtherLoopback())
        GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    auto host = StartHost();
    auto idle = HoldIdle(host->Port, 5);
    QElapsedTimer clock;
    clock.start();
    const TRawAnswer other = RawExchange(host->Port, Login(QStringLiteral("secret")), 3000, OtherLoopback);
    ASSERT_TRUE(other.Replied);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(ResultOf(other), 1);
}

TEST_F(TestHostListener, TwentyClientsOnOneAddressAreAllAnswered)
{
    auto host = StartHost();
    const QByteArray login = Login(QStringLiteral("secret"));
    constexpr int Clients = 20;
    constexpr int Requests = 50;
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c)
        clients.emplace_back([&] {
            for (int r = 0; r < Requests; ++r) {
                const TRawAnswer a = RawExchange(host->Port, login, 5000);
                if (a.Replied && ResultOf(a) == 1)
                    ++answered;
            }
        });
    for (std::thread &t : clients)
        t.join();
    EXPECT_EQ(answered.load(), Clients * Requests);
}

TEST_F(TestHostListener, EmptyElementsAreAnsweredFromTheEnvelope)
{
    auto host = StartHost();
    // The frame is made before the clock starts: packing its sixteen MiB is
    // the client's work, not the host's.
    const QByteArray wrong = EmptyElementsFrame(QStringLiteral("guess"));
    QElapsedTimer clock;
    clock.start();
    const TRawAnswer refused = RawExchange(host->Port, wrong, 3000);
    ASSERT_TRUE(refused.Replied);
    EXPECT_EQ(ResultOf(refused), 3);
    // Only the envelope was read: far quicker than building 4M elements.
    EXPECT_LT(clock.elapsed(), 3000);
    // With the password, the document beyond its budget is not answered.
    const TRawAnswer dropped =
        RawExchange(host->Port, EmptyElementsFrame(QStringLiteral("secret"), OverBudgetCount), 5000);
    EXPECT_FALSE(dropped.Replied);
    // The host goes on serving.
    EXPECT_TRUE(RawExchange(host->Port, Login(QStringLiteral("secret")), 3000).Replied);
}

#ifdef Q_OS_LINUX
namespace {

// A field of a process's status, in KiB (-1 when it cannot be read).
qint64 ProcessStatusKiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

TEST_F(TestHostListener, AFrameThatInflatesFarWithThePasswordStaysWithinTheRequestBudget)
{
    auto host = StartHost();
    // Sixty-four MiB of empty elements after the envelope, some 64 KB on
    // the wire.
    const QByteArray frame = EmptyElementsFrame(QStringLiteral("secret"), 16 * 1024 * 1024);
    ASSERT_LT(frame.size(), 80 * 1024);
    ASSERT_TRUE(RawExchange(host->Port, Login(QStringLiteral("secret")), 3000).Replied);
    const qint64 before = ProcessStatusKiB(host->Pid(), "VmHWM:");
    ASSERT_GT(before, 0);
    const TRawAnswer dropped = RawExchange(host->Port, frame, 20000);
    EXPECT_FALSE(dropped.Replied);
    // The host goes on serving, having taken no more than a few times the
    // request's bound of text.
    EXPECT_TRUE(RawExchange(host->Port, Login(QStringLiteral("secret")), 3000).Replied);
    EXPECT_LT(ProcessStatusKiB(host->Pid(), "VmHWM:") - before, 12 * MaxRequestTextSize / 1024);
}
#endif

TEST(TestHost, ATournamentFileCutShortIsRefusedAtStart)
{
    QFile fixture(QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray whole = fixture.readAll();
    const qsizetype cut = whole.indexOf("<GROUP ID=\"Players\">") + 400;
    ASSERT_GT(cut, 400);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("cut.xml"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.left(cut));
    file.close();

    QProcess host;
    child_lifetime::EndWithTest(host);
    host.start(QStringLiteral(FX_FIXTRA_HOST),
               {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--port"), QStringLiteral("0"),
                QStringLiteral("--tournament"), fileName});
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(host.readAllStandardOutput().isEmpty());
    const QString error = QString::fromUtf8(host.readAllStandardError());
    EXPECT_TRUE(error.startsWith(QStringLiteral("fixtra-host: ") + fileName + QStringLiteral(" is cut short:")))
        << qPrintable(error);
    EXPECT_TRUE(error.contains(QStringLiteral("GROUP"))) << qPrintable(error);

    // The whole file is served.
    THostProcess served(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), fixture.fileName()});
    EXPECT_GT(served.Port, 0);
}

// ---------------------------------------------------------------------------
// Measurement, run on demand (--gtest_also_run_disabled_tests): the peak
// memory the station's listener adds for one 16 KB frame of empty
// elements, against building the whole document as the listener used to
// before any password check.

#ifdef Q_OS_LINUX
namespace {

qint64 StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Resets the peak to the current resident size; the growth of the peak
// from here.
qint64 ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return StatusKiB("VmRSS:");
}

} // namespace

TEST_F(StationListener, DISABLED_MeasurePeakMemoryOfAnEmptyElementsFrame)
{
    Enable();
    const QByteArray frame = EmptyElementsFrame(QStringLiteral("guess"));
    const qint64 before = ResetPeak();
    const TRawAnswer refused = RawExchange(Port, frame, 10000);
    const qint64 listenerGrowth = StatusKiB("VmHWM:") - before;
    ASSERT_TRUE(refused.Replied);

    QByteArray body = frame.mid(4);
    const qint64 base = ResetPeak();
    {
        // What the listener did before: the whole text, parsed without bound.
        TFXMCXml whole;
        LoadBytes(whole, UnpackFrameBody(body));
    }
    const qint64 wholeGrowth = StatusKiB("VmHWM:") - base;

    const qint64 budgetBase = ResetPeak();
    {
        TFXMCXml bounded;
        EXPECT_THROW(LoadNetworkMessage(bounded, UnpackFrameBody(body)), EXMLError);
    }
    const qint64 budgetGrowth = StatusKiB("VmHWM:") - budgetBase;

    std::printf("frame %lld bytes, inflating to %lld bytes\n", (long long)frame.size(),
                (long long)UnpackFrameBody(body).size());
    std::printf("peak growth, listener before the password check: %lld KiB\n", (long long)listenerGrowth);
    std::printf("peak growth, whole document without a budget:    %lld KiB\n", (long long)wholeGrowth);
    std::printf("peak growth, whole document within its budget:   %lld KiB\n", (long long)budgetGrowth);
    std::printf("element cost %lld bytes, attribute cost %lld bytes, budget factor %lld\n",
                (long long)TSimpleXML::ElementCost(), (long long)TSimpleXML::AttributeCost(),
                (long long)NetworkMemoryFactor);
}
#endif
