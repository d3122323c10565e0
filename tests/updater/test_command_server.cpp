// The command server in this process, with short limits: a connection that
// drips its command a byte at a time loses its slot to the whole-command
// deadline, and a caller that sends whole commands is served after it.
#include "updater/channel/command_frame.h"
#include "updater/command_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs the event loop until DONE holds or 20 s have passed.
bool RunUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

} // namespace

TEST(CommandServer, ConnectionsThatDripTheirCommandsAreClosedByTheWholeCommandDeadline)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList handled;
    QStringList notices;
    // The idle time is long: only the deadline of a command can close the
    // drippers within the test.
    TCommandServer server(
        [&](quint32, const QString &text) {
            handled << text;
            return true;
        },
        [&](const QString &text) { notices << text; }, TCommandServer::TLimits{600000, 300});
    QString error;
    ASSERT_TRUE(server.Listen(folder.filePath("commands"), &error)) << error.toStdString();

    // As many drippers as the server serves at once, each sending its
    // command a byte every 50 ms.
    const QByteArray command = EncodeCommand(CommandInstallerPath, "/tmp/setup.run");
    std::vector<std::unique_ptr<QLocalSocket>> drippers;
    for (int i = 0; i < TCommandServer::MaxConnections; ++i) {
        drippers.push_back(std::make_unique<QLocalSocket>());
        drippers.back()->connectToServer(folder.filePath("commands"));
    }
    qsizetype sent = 0;
    QTimer drip;
    drip.setInterval(50);
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (sent >= command.size() - 1)
            return; // the last byte never goes
        for (auto &socket : drippers)
            if (socket->state() == QLocalSocket::ConnectedState)
                socket->write(command.constData() + sent, 1);
        ++sent;
    });
    drip.start();
    EXPECT_TRUE(RunUntil([&] {
        for (auto &socket : drippers)
            if (socket->state() != QLocalSocket::UnconnectedState)
                return false;
        return true;
    })) << "sent "
        << sent << " of " << command.size() << " bytes";
    drip.stop();
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(notices.count(QStringLiteral("Closed a connection: a command was not whole within 300 ms")),
              TCommandServer::MaxConnections);

    // A caller sending whole commands is served.
    QLocalSocket caller;
    caller.connectToServer(folder.filePath("commands"));
    ASSERT_TRUE(RunUntil([&] { return caller.state() == QLocalSocket::ConnectedState; }));
    caller.write(command);
    ASSERT_TRUE(RunUntil([&] { return caller.bytesAvailable() >= AnswerSize; }));
    EXPECT_EQ(DecodeAnswer(caller.read(AnswerSize)), AnswerHandled);
    EXPECT_EQ(handled, QStringList{QStringLiteral("/tmp/setup.run")});
}
