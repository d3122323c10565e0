// The login exchange against fixtra-host on 127.0.0.1: the right password
// is accepted, a wrong one refused with its message, no host at all
// reported as no connection; the link keeps what was typed either way.

#include "hostlink_test_util.h"

#include "hostlink/background_call.h"
#include "hostlink/host_login.h"
#include "hostlink/wire/fxmc_base.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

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

} // namespace
