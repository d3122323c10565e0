// The login exchange against fixtra-host on 127.0.0.1: the right password
// is accepted, a wrong one refused with its message, no host at all
// reported as no connection; the link keeps what was typed either way.

#include "hostlink_test_util.h"
#include "support/address_space_bound.h"

#include "hostlink/background_call.h"
#include "hostlink/host_login.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using hostlink_test::THostProcess;

TEST(HostLogin, RightWrongAndNoHost)
{
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret")});
    ASSERT_GT(host.Port, 0);
    // A port with nothing behind it.
    int closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    struct TCase {
        int Port;
        QString Password;
        bool Accepted;
        int Code;
        QString Message;
    };
    const TCase cases[] = {
        {host.Port, QStringLiteral("secret"), true, 1, QString()},
        {host.Port, QStringLiteral("wrong"), false, 3, QStringLiteral("Incorrect password.")},
        {host.Port, QString(), false, 3, QStringLiteral("Incorrect password.")},
        {closedPort, QStringLiteral("secret"), false, 2, QStringLiteral("No connection could be made.")},
    };
    for (const TCase &c : cases) {
        TFXMCBase link;
        link.SetServerPort(c.Port);
        link.SetTimeout(2000);
        const TLoginResult r = HostLogin(link, QStringLiteral("127.0.0.1"), c.Password);
        EXPECT_EQ(r.Accepted, c.Accepted) << c.Port << " " << qPrintable(c.Password);
        EXPECT_EQ(r.ResultCode, c.Code) << qPrintable(c.Password);
        EXPECT_EQ(r.Message, c.Message) << qPrintable(c.Password);
        // What was typed stays in the link, accepted or not.
        EXPECT_EQ(link.ServerName(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(link.Password(), c.Password);
    }
}

// A host that was reached but gave no usable answer is told as it was,
// not as one that could not be connected to.
TEST(HostLogin, EachWayAnAnswerFailsIsToldAsItWas)
{
    using hostlink_test::TRawPeer;
    const auto answering = [](QByteArray bytes) -> TRawPeer::TScript {
        return [bytes](QTcpSocket &socket, const QByteArray &) {
            socket.write(bytes);
            socket.waitForBytesWritten(10000);
            socket.waitForDisconnected(10000);
        };
    };
    const QByteArray deep = QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000);
    const auto error = [](const QString &text) {
        TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
        reply.AddActionResult(QStringLiteral("LOGIN"), FXMC_RESULT_ERROR, text);
        return PackMessage(reply);
    };
    struct TCase {
        const char *Name;
        TRawPeer::TScript Peer;
        QString Message;
    };
    const TCase cases[] = {
        {"closed without a byte", [](QTcpSocket &socket, const QByteArray &) { socket.abort(); },
         QStringLiteral("The host closed the connection without answering.")},
        {"nothing sent", [](QTcpSocket &socket, const QByteArray &) { socket.waitForDisconnected(10000); },
         QStringLiteral("The host did not answer within 0.5 s.")},
        {"a frame of garbage", answering(hostlink_test::LengthPrefix(6) + "123456"),
         QStringLiteral("The host's reply could not be read.")},
        {"nested too deep", answering(PackFrame("<DRAVOXML>" + deep + "</DRAVOXML>")),
         QStringLiteral("The host's reply nests its elements deeper than the station reads.")},
        // The host answered: its own words, on one line.
        {"its error", answering(error(QStringLiteral("The tournament is locked"))),
         QStringLiteral("The host answered with an error: The tournament is locked.")},
        {"its error on lines", answering(error(QStringLiteral("Closed.\r\n\tTry later!\x01"))),
         QStringLiteral("The host answered with an error: Closed. Try later!")},
        {"its error without words", answering(error(QString())), QStringLiteral("The host answered with an error.")},
        {"its error at length", answering(error(QString(500, u'x'))),
         QStringLiteral("The host answered with an error: ") + QString(HostErrorTextLength - 1, u'x') + QChar(0x2026)},
        // A character of two UTF-16 units where the words are cut goes
        // whole, not its first half.
        {"its error cut at a character of two units",
         answering(error(QString(HostErrorTextLength - 2, u'x') + QStringLiteral("\U0001F600 and more"))),
         QStringLiteral("The host answered with an error: ") + QString(HostErrorTextLength - 2, u'x') + QChar(0x2026)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TRawPeer peer(c.Peer);
        TFXMCBase link;
        link.SetServerPort(peer.Port);
        link.SetTimeout(500);
        const TLoginResult r = HostLogin(link, QStringLiteral("127.0.0.1"), QStringLiteral("secret"));
        EXPECT_FALSE(r.Accepted);
        EXPECT_EQ(r.ResultCode, 2);
        EXPECT_EQ(r.Message.toStdString(), c.Message.toStdString());
    }
}

TEST(HostLogin, TheCallingThreadKeepsProcessingEventsWhileItWaits)
{
    // A queued call posted before the wait runs during it, on the
    // calling thread.
    std::promise<void> ran;
    std::future<void> ranSignal = ran.get_future();
    bool callFinished = false;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            ranOn = std::this_thread::get_id();
            ran.set_value();
        },
        Qt::QueuedConnection);
    bool sawIt = false;
    RunWhileWaiting([&] {
        // The call waits (bounded) for the posted call to have run.
        sawIt = ranSignal.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        callFinished = true;
    });
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(ranOn, caller);
    EXPECT_TRUE(callFinished);

    // A failure of the call reaches the caller.
    EXPECT_THROW(RunWhileWaiting([] { throw std::runtime_error("broken"); }), std::runtime_error);
}

// Where no thread can be made (no memory for its stack), the call runs
// on the calling thread rather than never.
TEST(HostLogin, WhereNoThreadCanBeMadeTheCallRunsOnTheCallingThread)
{
    // Threads that take the stacks the C library keeps from threads that
    // ended, so that the next thread needs a new one.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::thread> holders;
    for (int i = 0; i < 16; ++i)
        holders.emplace_back([released] { released.wait_for(std::chrono::seconds(60)); });
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    bool active = false;
    {
        TAddressSpaceBound bound(1024 * 1024);
        active = bound.Active();
        if (active)
            RunWhileWaiting([&] { ranOn = std::this_thread::get_id(); });
    }
    release.set_value();
    for (std::thread &holder : holders)
        holder.join();
    if (!active)
        GTEST_SKIP() << "no bound on the address space here";
    EXPECT_EQ(ranOn, caller);
}

} // namespace
