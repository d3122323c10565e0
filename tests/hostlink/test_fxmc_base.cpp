// The transport: real exchanges with fixtra-host and with scripted peers,
// the station's listening server, the client lock and the pump thread.
#include "hostlink_test_util.h"
#include "support/address_space_bound.h"

#include "hostlink/upload_records.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/match.h"
#include "model/people/payment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>

using namespace hostlink_test;

namespace {

// In milliseconds. It serves as the client's time-out and as the station's read time-out. The
// tests allow a second or more on top of it, so a busy machine does not fail them.
constexpr int ShortTimeout = 300;

// Directs a link's outgoing side at a peer on this machine. Without it the link would keep the
// class's port 9900, where something unrelated to the test may be listening.
void PointAt(TFXMCBase &link, int port, int timeout = 2000)
{
    link.SetServerName(QStringLiteral("127.0.0.1"));
    link.SetServerPort(port);
    link.SetTimeout(timeout);
}

// Builds the Update/Tournament groups that uploaded records are placed in, and returns the inner
// one. The tests call it once per request and pass the node to every AddUpload for that request.
TXMLNode *AddUpdateTournament(TFXMCXml &xml)
{
    return xml.AddGroup(xml.AddGroup(xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
}

// A port on 127.0.0.1 that nothing listens on.
} // namespace

TEST(FXMCBase, DefaultsAreThoseOfTheClass)
{
    TFXMCBase link;
    EXPECT_FALSE(link.Enabled());
    EXPECT_EQ(link.Timeout(), 3000);
    EXPECT_EQ(link.ServerPort(), 9900);
    EXPECT_EQ(link.LocalPort(), 9901);
    EXPECT_EQ(link.ServerReadTimeout(), 10000);
    EXPECT_EQ(link.MaxConnections(), 64);
    // ListeningPort tells the port really in use, so it is 0 while the server is off. LocalPort is
    // the port asked for, and it has a value either way.
    EXPECT_EQ(link.ListeningPort(), 0);
    EXPECT_TRUE(link.Password().isEmpty());
    EXPECT_TRUE(link.TournamentCode().isEmpty());
    EXPECT_EQ(link.UpdateList.Count(), 0);
}

// ---------------------------------------------------------------------------
// Exchanges with fixtra-host

class FixtraHostExchange : public ::testing::Test {
protected:
    // Writes the document the host is started with. It has the form of a REPLY with
    // Result/Tournament inside, the same path under which the tests find the tournament in an
    // answer. The setting with value T1 is the code the host then compares with that of an update.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        TournamentFile = Dir.filePath(QStringLiteral("tournament.xml"));
        JournalFile = Dir.filePath(QStringLiteral("journal.jsonl"));
        TFXMCXml doc(QStringLiteral("REPLY"), QString(), QString());
        TXMLNode *tournament =
            doc.AddGroup(doc.AddGroup(doc.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
        doc.AddSetting(tournament, 1000, QStringLiteral("T1"));
        doc.AddSetting(tournament, 1001, QStringLiteral("Open 2024"));
        doc.AddCourt(tournament, 4, QStringLiteral("Court 4"));
        doc.SaveToFile(TournamentFile);
    }

    // Starts a host of the test's own, with the extra arguments after the usual ones. A failed
    // start is reported with EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    std::unique_ptr<THostProcess> StartHost(QStringList extra = {})
    {
        QStringList args{QStringLiteral("--password"),   QStringLiteral("secret"),
                         QStringLiteral("--tournament"), TournamentFile,
                         QStringLiteral("--journal"),    JournalFile};
        args << extra;
        auto host = std::make_unique<THostProcess>(args);
        EXPECT_GT(host->Port, 0) << "fixtra-host did not start";
        return host;
    }

    // Runs one exchange with the given credentials. They go onto the link first and are read back
    // from it for the request, so both agree. The payload, if any, is added by fill after the
    // envelope is made. The result is SendXml's own: false also when the host answered with a
    // refusal, in which case the reply still holds that answer.
    bool Send(int port, const QString &action, const QString &password, const QString &code, TFXMCXml &reply,
              const std::function<void(TFXMCXml &)> &fill = {})
    {
        Link.SetPassword(password);
        Link.SetTournamentCode(code);
        PointAt(Link, port);
        TFXMCXml request(action, Link.Password(), Link.TournamentCode());
        if (fill)
            fill(request);
        return Link.SendXml(request, reply);
    }

    // Reads the journal as one JSON object per line. A file that cannot be opened counts as an
    // empty journal, which is what a test expects if the host has recorded nothing. The empty
    // piece after the last line feed is skipped.
    QList<QJsonObject> JournalLines() const
    {
        QList<QJsonObject> out;
        QFile file(JournalFile);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }

    QTemporaryDir Dir;
    QString TournamentFile;
    QString JournalFile;
    TFXMCBase Link;
};

TEST_F(FixtraHostExchange, LoginWithRightAndWrongPassword)
{
    auto host = StartHost();
    TFXMCXml accepted;
    EXPECT_TRUE(Send(host->Port, QStringLiteral("LOGIN"), QStringLiteral("secret"), QString(), accepted));
    EXPECT_EQ(ReplyResultCode(accepted), 1);
    EXPECT_EQ(accepted.GetItemAsString(accepted.ActionNode(), QStringLiteral("ID")), u"REPLY");
    EXPECT_EQ(accepted.GetItemAsString(accepted.ActionNode(), QStringLiteral("Action")), u"LOGIN");

    TFXMCXml refused;
    // A refusal returns false just as a lost connection does. What tells them apart is the reply:
    // here it has an Action group with the host's code 3. The later checks make sure that a
    // refused client is told neither the password nor the tournament code.
    EXPECT_FALSE(Send(host->Port, QStringLiteral("LOGIN"), QStringLiteral("guess"), QString(), refused));
    ASSERT_NE(refused.ActionNode(), nullptr);
    EXPECT_EQ(ReplyResultCode(refused), 3);
    EXPECT_EQ(ResultCodeMessage(ReplyResultCode(refused)), u"Incorrect password.");
    EXPECT_FALSE(refused.NodeExists(refused.ActionNode(), QStringLiteral("Password")));
    EXPECT_FALSE(refused.NodeExists(refused.ActionNode(), QStringLiteral("Unicode")));
}

TEST_F(FixtraHostExchange, TournamentInfoCarriesTheTournamentDocument)
{
    auto host = StartHost();
    TFXMCXml reply;
    // The request names no tournament, and the host accepts that. The client learns the code from
    // the reply's Unicode item.
    ASSERT_TRUE(Send(host->Port, QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("secret"), QString(), reply));
    TXMLNode *tournament =
        reply.GetGroup(reply.GetGroup(reply.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    ASSERT_NE(tournament, nullptr);
    EXPECT_EQ(Layout(tournament), QStringList({QStringLiteral("GROUP Settings"), QStringLiteral("GROUP Courts")}));
    EXPECT_EQ(reply.GetItemAsString(reply.ActionNode(), QStringLiteral("Unicode")), u"T1");
}

TEST_F(FixtraHostExchange, UpdateForAnotherTournamentIsRefusedAndOneForThisIsJournaled)
{
    auto host = StartHost();
    TMatch match;
    match.ID = 37;
    match.SetScores(1, 1, 21);
    match.SetScores(1, 2, 15);
    match.SetScores(1, 3, -1);
    match.SetWinner(1);
    // The same fill serves both requests, so they differ in nothing but the tournament code. The
    // refusal of the first can therefore only come from T2 not being the host's T1.
    const auto fill = [&](TFXMCXml &request) { AddUpload(request, AddUpdateTournament(request), match); };

    TFXMCXml other;
    EXPECT_FALSE(
        Send(host->Port, QStringLiteral("SENDUPDATE"), QStringLiteral("secret"), QStringLiteral("T2"), other, fill));
    EXPECT_EQ(ReplyResultCode(other), 4);
    // Code 4 must mean that nothing was recorded. An update that was journaled and then refused
    // would be counted here, and again in the size check after the accepted one.
    EXPECT_TRUE(JournalLines().isEmpty());

    TFXMCXml same;
    EXPECT_TRUE(
        Send(host->Port, QStringLiteral("SENDUPDATE"), QStringLiteral("secret"), QStringLiteral("T1"), same, fill));
    const QList<QJsonObject> lines = JournalLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(u"action").toString(), u"SENDUPDATE");
    EXPECT_EQ(lines[0].value(u"group").toString(), u"Matches");
    const QJsonObject record = lines[0].value(u"record").toObject();
    EXPECT_EQ(record.value(u"ID").toInt(), 37);
    EXPECT_EQ(record.value(u"Winner").toInt(), 1);
    EXPECT_EQ(record.value(u"Sets").toArray().size(), 1);
    // The scores set with (1, 1) and (1, 2) arrive as one entry of Sets, and the second of them,
    // 15, is its T2.
    EXPECT_EQ(record.value(u"Sets").toArray()[0].toObject().value(u"T2").toInt(), 15);
}

TEST_F(FixtraHostExchange, AddRecordAnswersNewIdsByGuid)
{
    auto host = StartHost();
    TPayment first, second;
    first.GUID = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}");
    second.GUID = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000002}");
    // Both records go out with ID 0, so the GUID is the only thing by which a new ID can be
    // matched to its record. The reply has to repeat it, and the two IDs must differ.
    first.ID = second.ID = 0;
    TFXMCXml reply;
    ASSERT_TRUE(Send(host->Port, QStringLiteral("ADDRECORD"), QStringLiteral("secret"), QStringLiteral("T1"), reply,
                     [&](TFXMCXml &request) {
                         TXMLNode *t = AddUpdateTournament(request);
                         AddUpload(request, t, first, TPaymentUpload::AddRecord);
                         AddUpload(request, t, second, TPaymentUpload::AddRecord);
                     }));
    TXMLNode *payments =
        reply.XmlRoot()->SelectSingleNode(u"GROUP[@ID=\"Result\"]/GROUP[@ID=\"Tournament\"]/GROUP[@ID=\"Payments\"]");
    ASSERT_NE(payments, nullptr);
    ASSERT_EQ(payments->Nodes().Count(), 2);
    TXMLNode *a = payments->Nodes().Items(0);
    TXMLNode *b = payments->Nodes().Items(1);
    EXPECT_EQ(reply.GetItemAsString(a, QStringLiteral("GUID")), first.GUID);
    EXPECT_EQ(reply.GetItemAsString(b, QStringLiteral("GUID")), second.GUID);
    EXPECT_GT(reply.GetItemAsInteger(a, QStringLiteral("ID")), 0);
    EXPECT_NE(reply.GetItemAsInteger(a, QStringLiteral("ID")), reply.GetItemAsInteger(b, QStringLiteral("ID")));
}

TEST_F(FixtraHostExchange, InjectedFaultsGiveCode2OrTheInjectedCode)
{
    struct Case {
        const char *Name;
        QStringList Args;
        int Timeout;
        int Code;
    };
    // Every case gets a host of its own, since the faults are set by its command line. The delay
    // of 1500 ms is well past the 300 ms the client waits.
    const Case cases[] = {
        {"drop", {QStringLiteral("--drop")}, 2000, 2},
        {"slow beyond the read time-out", {QStringLiteral("--delay-ms"), QStringLiteral("1500")}, ShortTimeout, 2},
        {"fail code", {QStringLiteral("--fail-code"), QStringLiteral("7")}, 2000, 7},
    };
    for (const Case &c : cases) {
        auto host = StartHost(c.Args);
        Link.SetPassword(QStringLiteral("secret"));
        PointAt(Link, host->Port, c.Timeout);
        TFXMCXml request(QStringLiteral("LOGIN"), Link.Password(), QString());
        TFXMCXml reply;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Link.SendXml(request, reply)) << c.Name;
        // The limit lies below the 1500 ms delay on purpose: an exchange that sat waiting for the
        // slow reply would exceed it, one that gave up at its time-out does not.
        EXPECT_LT(clock.elapsed(), 1400) << c.Name;
        EXPECT_EQ(ReplyResultCode(reply), c.Code) << c.Name;
        // Code 2 in the first two cases does not come from the host: the reply was left empty, and
        // ReplyResultCode gives 2 for an empty reply. With the injected 7 the host did answer, so
        // the reply is kept although SendXml returned false.
        EXPECT_EQ(reply.IsEmpty(), c.Code == 2) << c.Name;
    }
}

TEST_F(FixtraHostExchange, FaultsHitEveryNthRequestOnly)
{
    auto host =
        StartHost({QStringLiteral("--fail-code"), QStringLiteral("2"), QStringLiteral("--every"), QStringLiteral("2")});
    // One host process counts all four requests, so they must go to the same host with nothing
    // else in between. With every second one hit, requests 1 and 3 succeed and 2 and 4 get the
    // fault.
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i) {
        TFXMCXml reply;
        Send(host->Port, QStringLiteral("PING"), QStringLiteral("secret"), QString(), reply);
        codes.push_back(ReplyResultCode(reply));
    }
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 1, 2}));
}

TEST(FXMCBaseClient, UnreachableHostFailsWithinTheTimeout)
{
    TFXMCBase link;
    // The system may refuse the connection at once or let the attempt run out. The test accepts
    // either, provided it ends near the time-out.
    PointAt(link, ClosedPort(), ShortTimeout);
    TFXMCXml request(QStringLiteral("LOGIN"), QStringLiteral("pw"), QString());
    TFXMCXml reply;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.SendXml(request, reply));
    EXPECT_LT(clock.elapsed(), ShortTimeout + 1000);
    EXPECT_TRUE(reply.IsEmpty());
    EXPECT_EQ(ReplyResultCode(reply), 2);
}

TEST(FXMCBaseClient, UnusableRepliesLeaveTheReplyEmpty)
{
    const auto frameOf = [](const QString &xml) { return PackFrame(xml.toUtf8()); };
    // A well-formed document with Result 1 whose action is LOGIN. The result alone must not make
    // it acceptable: a reply has to have the ID REPLY.
    TFXMCXml otherAction(QStringLiteral("LOGIN"), QString(), QString());
    otherAction.AddActionResult(QStringLiteral("LOGIN"), 1);
    const QByteArray good = frameOf(QStringLiteral("<DRAVOXML><GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">"
                                                   "REPLY</ITEM><ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM>"
                                                   "</GROUP></DRAVOXML>"));
    struct Case {
        const char *Name;
        QByteArray Reply;
    };
    // A frame is a 4-byte length followed by the packed body, so good.mid(4) is a sound body that
    // gets a false length in front. The truncated case keeps the true length and lacks the last 3
    // bytes, so the client waits for bytes that do not come.
    const Case cases[] = {
        {"no Action group", frameOf(QStringLiteral("<DRAVOXML VERSION=\"1.0\"><GROUP ID=\"Header\"/></DRAVOXML>"))},
        {"another action", PackMessage(otherAction)},
        {"no DRAVOXML root", frameOf(QStringLiteral("<OTHER><GROUP ID=\"Action\"/></OTHER>"))},
        {"no text", PackFrame(QByteArray())},
        {"body not gzip", LengthPrefix(5) + "hello"},
        {"negative length", LengthPrefix(-1) + good.mid(4)},
        {"length above the limit", LengthPrefix(MaxFrameBodySize + 1) + good.mid(4)},
        {"truncated", good.left(good.size() - 3)},
        {"closed without reply", QByteArray()},
    };
    for (const Case &c : cases) {
        // The handler gets a copy of its own because it runs outside this thread, while the main
        // thread is busy in SendXml.
        const QByteArray bytes = c.Reply;
        TRawPeer peer([bytes](QTcpSocket &socket, const QByteArray &) { socket.write(bytes); });
        TFXMCBase link;
        PointAt(link, peer.Port, 1000);
        TFXMCXml request(QStringLiteral("LOGIN"), QStringLiteral("pw"), QString());
        TFXMCXml reply;
        EXPECT_FALSE(link.SendXml(request, reply)) << c.Name;
        EXPECT_TRUE(reply.IsEmpty()) << c.Name;
    }
    // The same peer with a well-formed reply is accepted.
    TRawPeer peer([good](QTcpSocket &socket, const QByteArray &) { socket.write(good); });
    // This is the control for the table above: the peer and the link are set up in the same way,
    // so the failures there are due to the bytes sent and not to the arrangement.
    TFXMCBase link;
    PointAt(link, peer.Port, 1000);
    TFXMCXml request(QStringLiteral("LOGIN"), QStringLiteral("pw"), QString());
    TFXMCXml reply;
    EXPECT_TRUE(link.SendXml(request, reply));
}

TEST(FXMCBaseClient, PeerThatNeverAnswersTimesOut)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The peer keeps the connection open and sends nothing, so only the client's time-out can end
    // the exchange. The wait has a limit of its own, and set_value at the end of the test lets the
    // handler go at once rather than after ten seconds.
    TRawPeer peer([released](QTcpSocket &, const QByteArray &) { released.wait_for(std::chrono::seconds(10)); });
    TFXMCBase link;
    PointAt(link, peer.Port, ShortTimeout);
    TFXMCXml request(QStringLiteral("PING"), QStringLiteral("pw"), QString());
    TFXMCXml reply;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.SendXml(request, reply));
    EXPECT_LT(clock.elapsed(), ShortTimeout + 1000);
    EXPECT_TRUE(reply.IsEmpty());
    release.set_value();
}

TEST(FXMCBaseClient, AHostTricklingItsReplyIsLeftWithinTheDeadline)
{
    // A whole reply, sent one byte every 100 ms: each byte comes within
    // the time-out, the reply as a whole would take half a minute; the
    // rule's grace (here as short as the time-out) lets it go. Ten bytes
    // a second is less than the stall rule's 4 KiB in 10 s: the host has
    // stopped sending, whichever of the two limits ends the wait.
    TFXMCXml answer(QStringLiteral("REPLY"), QStringLiteral("pw"), QString());
    answer.AddActionResult(QStringLiteral("PING"), FXMC_RESULT_OK);
    const QByteArray frame = PackMessage(answer);
    TRawPeer peer([frame](QTcpSocket &socket, const QByteArray &) {
        for (qsizetype i = 0; i < frame.size(); ++i) {
            // The handler also leaves when the client closes the connection: waitForDisconnected
            // then returns true within the 100 ms pause. Otherwise the peer would go on writing
            // the rest of the frame to nobody.
            if (socket.write(frame.constData() + i, 1) != 1 || !socket.waitForBytesWritten(1000))
                return;
            // The peer's own pace, not a wait for anything.
            if (socket.waitForDisconnected(100))
                return;
        }
    });
    TFXMCBase link;
    PointAt(link, peer.Port, ShortTimeout);
    // The grace has to be shortened along with the time-out, or the slow reply would be tolerated
    // for the usual grace and the bound of 3 * 300 + 1000 = 1900 ms below would not hold.
    link.SetSlowGrace(ShortTimeout);
    TFXMCXml request(QStringLiteral("PING"), QStringLiteral("pw"), QString());
    TFXMCXml reply;
    QElapsedTimer clock;
    clock.start();
    TExchangeFailure failure = TExchangeFailure::None;
    EXPECT_FALSE(link.SendXml(request, reply, nullptr, &failure));
    EXPECT_EQ(failure, TExchangeFailure::Stalled);
    EXPECT_LT(clock.elapsed(), 3 * ShortTimeout + 1000);
    EXPECT_TRUE(reply.IsEmpty());
    // The client lock is free again for another thread.
    auto other = std::async(std::launch::async, [&link] {
        link.LockClient();
        link.UnlockClient();
    });
    // The check needs a second thread. The lock is re-entrant, so this thread could take it again
    // even if SendXml had left it held.
    EXPECT_EQ(other.wait_for(std::chrono::seconds(2)), std::future_status::ready);
}

TEST(FXMCBaseClient, AHostThatStallsAfterAnnouncingALargeReplyIsLeftSoon)
{
    TRawPeer peer(DrippingReply());
    TFXMCBase link;
    // The rule in force by default: at least 4096 bytes in every 10 seconds. Only the window is
    // shortened below, to one second, so the test need not sit through the full one.
    EXPECT_EQ(link.StallWindow(), 10000);
    EXPECT_EQ(link.StallMinBytes(), 4096);
    PointAt(link, peer.Port);
    link.SetStallWindow(1000);
    TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("pw"), QString());
    TFXMCXml reply;
    TExchangeFailure failure = TExchangeFailure::None;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.SendXml(request, reply, nullptr, &failure));
    EXPECT_EQ(failure, TExchangeFailure::Stalled);
    // About one window; far below what the announced length allows.
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_TRUE(reply.IsEmpty());
}

TEST(FXMCBaseClient, ASlowHostThatKeepsSendingIsWaitedFor)
{
    // A reply of about 64 KiB that does not pack, sent 4 KiB every 100 ms:
    // slower than the link, but ten times the least progress asked for.
    TFXMCXml answer(QStringLiteral("REPLY"), QStringLiteral("pw"), QString());
    answer.AddActionResult(QStringLiteral("SENDTOURNAMENTINFO"), FXMC_RESULT_OK);
    QByteArray noise;
    // The fixed seed gives the same text on every run. The letters come from the upper bits of the
    // generator, as the low bits of one of this kind repeat after few steps.
    quint32 seed = 12345;
    for (int i = 0; i < 48 * 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char('A' + (seed >> 16) % 26));
    }
    answer.AddStringItem(answer.ActionNode(), QStringLiteral("Noise"), QString::fromLatin1(noise));
    const QByteArray frame = PackMessage(answer);
    // A random letter out of 26 carries about 4.7 bits, so 48 KiB of them pack to about 28 KiB.
    // The check ensures that the text did not shrink to a frame that is sent in a chunk or two.
    ASSERT_GT(frame.size(), 24 * 1024);
    TRawPeer peer([frame](QTcpSocket &socket, const QByteArray &) {
        for (qsizetype at = 0; at < frame.size(); at += 4096) {
            const qsizetype n = std::min<qsizetype>(4096, frame.size() - at);
            if (socket.write(frame.constData() + at, n) != n || !socket.waitForBytesWritten(1000))
                return;
            if (socket.waitForDisconnected(100))
                return;
        }
    });
    TFXMCBase link;
    PointAt(link, peer.Port, 10000);
    // The window must receive 4096 bytes within 4 seconds. The peer sends that much with each
    // chunk, ten times a second.
    link.SetStallWindow(4000);
    TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("pw"), QString());
    TFXMCXml reply;
    // The variable starts with a failure, so the check for None proves that SendXml writes it on
    // success as well. A start value of None would prove nothing.
    TExchangeFailure failure = TExchangeFailure::Stalled;
    EXPECT_TRUE(link.SendXml(request, reply, nullptr, &failure));
    EXPECT_EQ(failure, TExchangeFailure::None);
    EXPECT_EQ(reply.GetItemAsString(reply.ActionNode(), QStringLiteral("Noise")), QString::fromLatin1(noise));
}

// A REPLY whose frame is about bytes long (text that does not pack).
QByteArray NoiseReplyFrame(int bytes, QString *noiseOut = nullptr)
{
    // Builds the reply for tests that depend on how long a frame takes to send. The text can be
    // handed back through noiseOut, so a test can compare what arrived with what was sent.
    TFXMCXml answer(QStringLiteral("REPLY"), QStringLiteral("pw"), QString());
    answer.AddActionResult(QStringLiteral("SENDTOURNAMENTINFO"), FXMC_RESULT_OK);
    QByteArray noise;
    // Each byte asked for takes 1.7 letters: 1.7 times 4.7 bits is about 8 bits, so the packed
    // size comes out near the request. The product bytes * 17 is computed as an int and must stay
    // below 2^31, which allows about 126 million bytes.
    quint32 seed = 4711;
    // About 4.7 bits of each letter survive packing.
    for (int i = 0; i < bytes * 17 / 10; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char('A' + (seed >> 16) % 26));
    }
    answer.AddStringItem(answer.ActionNode(), QStringLiteral("Noise"), QString::fromLatin1(noise));
    if (noiseOut)
        *noiseOut = QString::fromLatin1(noise);
    return PackMessage(answer);
}

// A host slower than the least rate, steadily: its reply is waited for as
// long as the one rule lets it (the first bytes within the time-out, then
// what came at the least rate after the grace), not by an older deadline
// of the time-out plus the announced length at that rate. The pace is the
// test's: a reply of 2 s at the least rate, sent at half of it, takes 4 s,
// where the older deadline (a time-out of 1 s here) ended at 3 s; the
// rule lets it run to 20 s.
TEST(FXMCBaseClient, AHostSendingSteadilyBelowTheLeastRateIsWaitedForByTheRule)
{
    struct TPace {
        int FrameBytes;
        qint64 BytesPerSecond;
    } paces[] = {{int(ClientMinBytesPerSecond * 2), ClientMinBytesPerSecond / 2}};
    for (const TPace &pace : paces) {
        SCOPED_TRACE(pace.BytesPerSecond);
        QString noise;
        const QByteArray frame = NoiseReplyFrame(pace.FrameBytes, &noise);
        // The frame must not come out much shorter than planned, or it would arrive too early to
        // tell the two rules apart. Nine tenths of 2 seconds' worth, sent at half the rate, still
        // takes 3.6 s, which is past the older deadline of 3 s.
        ASSERT_GT(frame.size(), pace.FrameBytes * 9 / 10);
        TRawPeer peer(SteadyPeer(frame, pace.BytesPerSecond));
        TFXMCBase link;
        PointAt(link, peer.Port, 1000);
        TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("pw"), QString());
        TFXMCXml reply;
        TExchangeFailure failure = TExchangeFailure::Stalled;
        EXPECT_TRUE(link.SendXml(request, reply, nullptr, &failure));
        EXPECT_EQ(failure, TExchangeFailure::None);
        EXPECT_EQ(reply.GetItemAsString(reply.ActionNode(), QStringLiteral("Noise")), noise);
    }
}

// A host that closes the connection halfway through its reply has answered
// and stopped sending: told as a stall, not as no connection.
TEST(FXMCBaseClient, AHostThatClosesHalfwayThroughItsReplyHasStoppedSending)
{
    const QByteArray frame = NoiseReplyFrame(64 * 1024);
    // At is the number of bytes sent before the close. With 2 the cut falls inside the 4-byte
    // length, with 4 exactly between length and body, and with half the frame inside the body. One
    // byte received is what separates Stalled from Closed.
    struct TCut {
        qsizetype At;
        TExchangeFailure Failure;
    } cuts[] = {
        {2, TExchangeFailure::Stalled},
        {4, TExchangeFailure::Stalled},
        {frame.size() / 2, TExchangeFailure::Stalled},
        // One that closes before its first byte closed without an answer.
        {0, TExchangeFailure::Closed},
    };
    for (const TCut &cut : cuts) {
        SCOPED_TRACE(cut.At);
        TRawPeer peer(SteadyPeer(frame, 1024 * 1024, cut.At));
        TFXMCBase link;
        PointAt(link, peer.Port);
        TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("pw"), QString());
        TFXMCXml reply;
        TExchangeFailure failure = TExchangeFailure::None;
        // The cut replies arrive at 1 MiB a second, so the exchange ends because of the close and
        // not because the reply is slow.
        EXPECT_FALSE(link.SendXml(request, reply, nullptr, &failure));
        EXPECT_EQ(failure, cut.Failure);
        EXPECT_TRUE(reply.IsEmpty());
    }
}

// A reply the station has no memory to read is told as such: the same
// reply read with memory to spare is a broken one.
TEST(FXMCBaseClient, AReplyTheStationHasNoMemoryForIsToldSo)
{
    // The body claims to unpack to 250,000,000 bytes, although little is sent. Whether the station
    // can provide room for the claim decides which failure it reports for these same bytes.
    const QByteArray body = hostlink_test::MemberClaiming(250u * 1000 * 1000);
    for (const bool bounded : {false, true}) {
        SCOPED_TRACE(bounded ? "memory runs out" : "memory to spare");
        TRawPeer peer([body](QTcpSocket &socket, const QByteArray &) {
            socket.write(hostlink_test::LengthPrefix(qint32(body.size())) + body);
            socket.waitForBytesWritten(10000);
            // The peer waits for the client to close first, so the end of the handler cannot cut
            // the frame short and turn the case into a closed connection.
            socket.waitForDisconnected(10000);
        });
        TFXMCBase link;
        PointAt(link, peer.Port);
        TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("pw"), QString());
        TFXMCXml reply;
        TExchangeFailure failure = TExchangeFailure::None;
        bool sent = true;
        {
            // The bound exists only around the exchange. Leaving the block lifts it before the
            // checks, which may need memory themselves to report a failure. The peer and its frame
            // are set up before it takes hold.
            std::optional<TAddressSpaceBound> bound;
            if (bounded) {
                // 96 MiB is far less than the 250,000,000 bytes claimed, so the attempt to make
                // room for them has to fail.
                bound.emplace(96 * 1024 * 1024);
                if (!bound->Active())
                    GTEST_SKIP() << "no bound on the address space here";
            }
            sent = link.SendXml(request, reply, nullptr, &failure);
        }
        EXPECT_FALSE(sent);
        EXPECT_EQ(failure, bounded ? TExchangeFailure::OutOfMemory : TExchangeFailure::Unreadable);
        EXPECT_TRUE(reply.IsEmpty());
    }
}

TEST(FXMCBaseClient, ACancelledExchangeEndsWithoutWaitingForTheHost)
{
    std::promise<void> started;
    std::future<void> sending = started.get_future();
    TRawPeer peer(DrippingReply(&started));
    TFXMCBase link;
    PointAt(link, peer.Port);
    // Only the cancel can end this one soon.
    link.SetStallWindow(600000);
    std::atomic<bool> cancel{false};
    TExchangeFailure failure = TExchangeFailure::None;
    auto exchange = std::async(std::launch::async, [&] {
        TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("pw"), QString());
        TFXMCXml reply;
        return link.SendXml(request, reply, &cancel, &failure);
    });
    // Cancelling only after the peer has begun its reply makes sure that the exchange is broken
    // off while reading, and not before it has connected.
    ASSERT_EQ(sending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    cancel = true;
    ASSERT_EQ(exchange.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(exchange.get());
    // The other thread writes failure inside SendXml. Reading it here is in order because get()
    // above has waited for that thread's result.
    EXPECT_EQ(failure, TExchangeFailure::Cancelled);
}

// ---------------------------------------------------------------------------
// The station's listening server

class StationServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Station.SetLocalAddress(QHostAddress::LocalHost);
        // Port 0 lets the system pick a free port, so tests running at the same time do not
        // collide. The real number is known only after SetEnabled, from ListeningPort. The
        // address, time-out, credentials and handler are all set before that, so the first request
        // already meets them.
        Station.SetLocalPort(0);
        Station.SetServerReadTimeout(ShortTimeout);
        Station.SetPassword(QStringLiteral("pw"));
        Station.SetTournamentCode(QStringLiteral("T1"));
        Station.OnReceiveData = [this](TFXMCBase *sender, const QString &action, TFXMCXml *in, TFXMCXml *out) {
            EXPECT_EQ(sender, &Station);
            EXPECT_NE(in, nullptr);
            EXPECT_NE(out, nullptr);
            // The station calls its handler outside the main thread. Whatever the handler shares
            // with a test therefore needs HandlerLock, and the tests read the list through
            // Handled, which copies it under that lock.
            EXPECT_NE(QThread::currentThread(), QCoreApplication::instance()->thread());
            std::lock_guard lock(HandlerLock);
            HandlerActions << action;
            // The action is recorded before the exception, so a failing request still counts as
            // handled. The station turns the exception into Result 2 with its text as the Message
            // item.
            if (action == u"FAIL")
                throw EFXError("Handler failed.");
        };
        Station.SetEnabled(true);
        ASSERT_TRUE(Station.Enabled());
        Port = Station.ListeningPort();
        ASSERT_GT(Port, 0);
    }

    // Sends the request as plain bytes instead of using SendXml, so a test sees the answer exactly
    // as it came, and also whether the station closed the connection afterwards.
    TRawAnswer Request(const QString &action, const QString &password, const QString &code)
    {
        return RawExchange(Port, PackMessage(TFXMCXml(action, password, code)));
    }

    QStringList Handled()
    {
        std::lock_guard lock(HandlerLock);
        return HandlerActions;
    }

    TFXMCBase Station;
    int Port = 0;
    std::mutex HandlerLock;
    QStringList HandlerActions;
};

TEST_F(StationServer, AnswersPerTheFailureTable)
{
    struct Case {
        const char *Name;
        QString Action, Password, Code;
        int Result;             // 0: no Result item
        const char *ActionItem; // nullptr: no Action item
        bool Credentials;       // the station's password and code in the reply
        const char *Message;
    };
    // The first case is wrong in both respects and gets 3, not 4, so the password is judged before
    // the tournament. The empty codes of the later cases pass: a code is refused when it names
    // another tournament, not when it is absent.
    const Case cases[] = {
        {"wrong password, other tournament", "SENDUPDATE", "nope", "T2", 3, nullptr, false, nullptr},
        {"no password", "PING", "", "T1", 3, nullptr, false, nullptr},
        {"other tournament", "SENDUPDATE", "pw", "T2", 4, "SENDUPDATE", true, nullptr},
        {"update for this tournament", "SENDUPDATE", "pw", "T1", 1, "SENDUPDATE", true, nullptr},
        {"ping", "PING", "pw", "", 1, "PING", true, nullptr},
        {"tournament info", "SENDTOURNAMENTINFO", "pw", "", 1, "SENDTOURNAMENTINFO", true, nullptr},
        {"handler error", "FAIL", "pw", "", 2, "FAIL", true, "Handler failed."},
    };
    for (const Case &c : cases) {
        const TRawAnswer answer = Request(c.Action, c.Password, c.Code);
        ASSERT_TRUE(answer.Replied) << c.Name;
        EXPECT_TRUE(answer.Closed) << c.Name;
        TFXMCXml reply;
        LoadBytes(reply, answer.Text);
        ASSERT_NE(reply.ActionNode(), nullptr) << c.Name;
        TXMLNode *a = reply.ActionNode();
        EXPECT_EQ(reply.GetItemAsString(a, QStringLiteral("ID")), u"REPLY") << c.Name;
        EXPECT_EQ(reply.GetItemAsInteger(a, QStringLiteral("Result")), c.Result) << c.Name;
        EXPECT_EQ(reply.GetItemAsString(a, QStringLiteral("Action")), QString::fromUtf8(c.ActionItem)) << c.Name;
        // A missing item and an empty one both read as an empty text, and fromUtf8 of a null
        // pointer is empty too. NodeExists is what tells that the item is really absent.
        EXPECT_EQ(reply.NodeExists(a, QStringLiteral("Action")), c.ActionItem != nullptr) << c.Name;
        EXPECT_EQ(reply.GetItemAsString(a, QStringLiteral("Password")), c.Credentials ? u"pw" : u"") << c.Name;
        EXPECT_EQ(reply.GetItemAsString(a, QStringLiteral("Unicode")), c.Credentials ? u"T1" : u"") << c.Name;
        EXPECT_EQ(reply.GetItemAsString(a, QStringLiteral("Message")), QString::fromUtf8(c.Message)) << c.Name;
        // No payload: the envelope alone.
        EXPECT_EQ(Layout(reply.XmlRoot()), QStringList({QStringLiteral("GROUP Header"), QStringLiteral("GROUP Action"),
                                                        QStringLiteral("GROUP Client")}))
            << c.Name;
    }
    // The handler saw four of the seven requests. The three refused ones, two by password and one
    // by tournament, must not reach it.
    EXPECT_EQ(Handled(), QStringList({QStringLiteral("SENDUPDATE"), QStringLiteral("PING"),
                                      QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("FAIL")}));
}

TEST_F(StationServer, BeforeLoginEveryRequestGetsResult3)
{
    // An empty password on the station means that nobody has logged in yet. It must not match a
    // request whose password is empty as well, which is the first of the two tried.
    Station.SetPassword(QString());
    for (const QString &password : {QString(), QStringLiteral("pw")}) {
        const TRawAnswer answer = Request(QStringLiteral("PING"), password, QString());
        ASSERT_TRUE(answer.Replied);
        TFXMCXml reply;
        LoadBytes(reply, answer.Text);
        EXPECT_EQ(ReplyResultCode(reply), 3);
        EXPECT_FALSE(reply.NodeExists(reply.ActionNode(), QStringLiteral("Unicode")));
    }
    EXPECT_TRUE(Handled().isEmpty());
}

TEST_F(StationServer, RequestWithoutActionGetsTheEnvelopeOnly)
{
    // The Header and Client groups are there and only the Action group is missing. The station
    // still replies, but with the ID alone: there is no Result item, so the code reads as 0, and
    // the raw text must not contain the station's password.
    const TRawAnswer answer = RawExchange(
        Port, PackFrame("<DRAVOXML VERSION=\"1.0\"><GROUP ID=\"Header\"/><GROUP ID=\"Client\"/></DRAVOXML>"));
    ASSERT_TRUE(answer.Replied);
    TFXMCXml reply;
    LoadBytes(reply, answer.Text);
    ASSERT_NE(reply.ActionNode(), nullptr);
    EXPECT_EQ(Layout(reply.ActionNode()), QStringList({QStringLiteral("ITEM ID String=REPLY")}));
    EXPECT_EQ(ReplyResultCode(reply), 0);
    EXPECT_FALSE(answer.Text.contains("pw"));
    EXPECT_TRUE(Handled().isEmpty());
}

TEST_F(StationServer, ARequestWithThePasswordIsReadWithinItsBudget)
{
    // A PING with the right password and filler before the root's end tag.
    auto ping = [](const QByteArray &filler) {
        QByteArray text = "<DRAVOXML VERSION=\"1.0\"><GROUP ID=\"Header\"/><GROUP ID=\"Action\">"
                          "<ITEM ID=\"ID\" TYPE=\"String\">PING</ITEM>"
                          "<ITEM ID=\"Password\" TYPE=\"String\">pw</ITEM></GROUP>";
        return text + filler + "</DRAVOXML>";
    };
    struct Case {
        const char *Name;
        QByteArray Text;
        bool Handled;
    };
    // One empty group is 15 characters. A thousand of them are 15,000 bytes and pass; 200,000 are
    // 3,000,000 bytes of text, which at 14 times that would take about 42 MB as a tree. The third
    // case is a single text that reaches the bound by itself, with the tags on top.
    const Case cases[] = {
        {"a little filler", ping(QByteArray("<GROUP ID=\"x\"/>").repeated(1000)), true},
        // Each empty group costs about 14 times its text as a tree.
        {"empty groups past the budget", ping(QByteArray("<GROUP ID=\"x\"/>").repeated(200'000)), false},
        {"a text past its bound", ping("<GROUP ID=\"x\">" + QByteArray(MaxRequestTextSize, 'a') + "</GROUP>"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // The list is emptied for each case, so the check below concerns this request alone.
            // The lock is needed because the station's threads append to the same list.
            std::lock_guard lock(HandlerLock);
            HandlerActions.clear();
        }
        const TRawAnswer answer = RawExchange(Port, PackFrame(c.Text), 5000);
        EXPECT_TRUE(answer.Closed);
        EXPECT_EQ(Handled(), c.Handled ? QStringList({QStringLiteral("PING")}) : QStringList());
        // A request that is not read gets a reply without text.
        if (!c.Handled) {
            EXPECT_TRUE(answer.Text.isEmpty());
        }
    }
}

// A request without the byte-order mark, in UTF-8, longer than the part
// read for its envelope: its password, beyond ASCII, is the station's
// wherever that part ends, also inside a character (which would make the
// part no UTF-8, and read in the ANSI code page).
TEST_F(StationServer, AnUnmarkedRequestIsReadAsUtf8WhereverItsEnvelopePartEnds)
{
    // The letter beyond ASCII makes the encoding visible: it is two bytes in UTF-8, which the ANSI
    // code page would read as two other characters, and the password would no longer match.
    Station.SetPassword(QStringLiteral("p\u00e4ss"));
    for (const qsizetype into : {0, 1, 2}) {
        SCOPED_TRACE(into);
        // A character of 3 bytes that the part's end cuts after into bytes
        // (0: before it).
        QByteArray text = "<DRAVOXML VERSION=\"1.0\"><GROUP ID=\"Header\"/><GROUP ID=\"Action\">"
                          "<ITEM ID=\"ID\" TYPE=\"String\">PING</ITEM>"
                          "<ITEM ID=\"Password\" TYPE=\"String\">p\xC3\xA4ss</ITEM></GROUP><GROUP ID=\"x\">";
        // The filler stops "into" bytes short of the part's end, so that many bytes of the 3-byte
        // character fall inside the part. With 1, the part ends after E2, and 80 99 follow beyond
        // it. The size used is that of the text before this line adds to it.
        text += QByteArray(EnvelopePrefixSize - into - text.size(), 'a') + "\xE2\x80\x99" + QByteArray(100, 'b') +
                "</GROUP></DRAVOXML>";
        // The whole text is valid, so if the station saw anything but UTF-8, it would be due to
        // the place of the cut.
        ASSERT_TRUE(text.isValidUtf8());
        {
            std::lock_guard lock(HandlerLock);
            HandlerActions.clear();
        }
        const TRawAnswer answer = RawExchange(Port, PackFrame(text), 5000);
        ASSERT_TRUE(answer.Replied);
        TFXMCXml reply;
        LoadBytes(reply, answer.Text);
        EXPECT_EQ(ReplyResultCode(reply), FXMC_RESULT_OK);
        EXPECT_EQ(Handled(), QStringList{QStringLiteral("PING")});
    }
}

TEST_F(StationServer, RefusesBrokenFramesWithoutHarm)
{
    const QByteArray good = PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString()));
    struct Case {
        const char *Name;
        QByteArray Bytes;
    };
    // These frames are dropped without any reply, unlike a readable request with a wrong password.
    // The silent and the truncated one keep the station waiting for bytes, so only its read
    // time-out of 300 ms ends them.
    const Case cases[] = {
        {"zero length", LengthPrefix(0)},
        {"negative length", LengthPrefix(-100) + good.mid(4)},
        {"oversized", LengthPrefix(MaxFrameBodySize + 1) + good.mid(4)},
        {"truncated", good.left(good.size() - 5)},
        {"silent", QByteArray()},
        {"not gzip", LengthPrefix(5) + "hello"},
        {"no DRAVOXML root", PackFrame("<?xml version=\"1.0\"?><root/>")},
    };
    for (const Case &c : cases) {
        QElapsedTimer clock;
        clock.start();
        const TRawAnswer answer = RawExchange(Port, c.Bytes, 3000);
        EXPECT_FALSE(answer.Replied) << c.Name;
        EXPECT_TRUE(answer.Closed) << c.Name;
        // The limit of 1800 ms lies below the 3000 ms that RawExchange waits, so a connection the
        // station left open would fail here too.
        EXPECT_LT(clock.elapsed(), ShortTimeout + 1500) << c.Name;
    }
    EXPECT_TRUE(Handled().isEmpty());
    // A correct request must still be answered after all the broken ones, which shows that none of
    // them used up or stopped the server.
    const TRawAnswer after = RawExchange(Port, good);
    EXPECT_TRUE(after.Replied);
}

TEST_F(StationServer, ClosesConnectionsBeyondTheCap)
{
    Station.SetEnabled(false);
    Station.SetMaxConnections(2);
    // The longer read time-out keeps the four idle connections alive during the test. It also
    // makes the result clear: the fifth is closed within 2.5 s, so that cannot be a time-out of 5
    // s.
    Station.SetServerReadTimeout(5000);
    Station.SetEnabled(true);
    // The server was switched off and on with local port 0, so the system may have given it a
    // different port.
    Port = Station.ListeningPort();
    // Two served and two waiting their turn fill the cap.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, quint16(Port));
        ASSERT_TRUE(idle.back()->waitForConnected(2000));
    }
    QElapsedTimer clock;
    clock.start();
    const TRawAnswer fifth = RawExchange(Port, QByteArray(), 3000);
    EXPECT_FALSE(fifth.Replied);
    EXPECT_TRUE(fifth.Closed);
    EXPECT_LT(clock.elapsed(), 2500);
    idle.clear();
    // Once the idle connections are gone the server answers again.
    bool replied = false;
    const QByteArray good = PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("pw"), QString()));
    // The station notices the closed connections in its own time, so the request is repeated
    // instead of relying on one fixed pause. A refused attempt is expected here and does not fail
    // the test.
    for (int attempt = 0; attempt < 40 && !replied; ++attempt) {
        replied = RawExchange(Port, good, 1000).Replied;
        if (!replied)
            QThread::msleep(50);
    }
    EXPECT_TRUE(replied);
}

TEST_F(StationServer, PortInUseLeavesTheServerDisabled)
{
    TFXMCBase second;
    second.SetLocalAddress(QHostAddress::LocalHost);
    second.SetLocalPort(Port);
    second.SetEnabled(true);
    // A port that cannot be opened raises no exception. The caller has to look at Enabled after
    // SetEnabled(true) to learn whether the server runs.
    EXPECT_FALSE(second.Enabled());
    EXPECT_EQ(second.ListeningPort(), 0);
}

TEST_F(StationServer, ChangingTheLocalPortMovesTheServer)
{
    // A new port on a running server takes effect at once: the station listens there without being
    // switched off and on by the caller. Port still holds the old number until it is read again
    // below, and the first request uses that to show that the old port is dead.
    Station.SetLocalPort(ClosedPort());
    ASSERT_TRUE(Station.Enabled());
    EXPECT_NE(Station.ListeningPort(), Port);
    EXPECT_TRUE(Request(QStringLiteral("PING"), QStringLiteral("pw"), QString()).Replied == false);
    Port = Station.ListeningPort();
    EXPECT_TRUE(Request(QStringLiteral("PING"), QStringLiteral("pw"), QString()).Replied);
    Station.SetEnabled(false);
    EXPECT_FALSE(Request(QStringLiteral("PING"), QStringLiteral("pw"), QString()).Replied);
}

TEST_F(StationServer, ClientToStationExchangeSucceeds)
{
    TFXMCBase host;
    host.SetPassword(QStringLiteral("pw"));
    host.SetTournamentCode(QStringLiteral("T1"));
    PointAt(host, Port);
    // Both ends are of the same class here. The sending one is not enabled, since an object needs
    // no listening server to send.
    TFXMCXml request(QStringLiteral("SENDUPDATE"), host.Password(), host.TournamentCode());
    TFXMCXml reply;
    EXPECT_TRUE(host.SendXml(request, reply));
    EXPECT_EQ(ReplyResultCode(reply), 1);
}

// ---------------------------------------------------------------------------
// The client lock

TEST_F(StationServer, ExchangesFromTwoThreadsNeverInterleave)
{
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};
    // The handler is replaced only while the server is off, because the station's threads call it.
    Station.SetEnabled(false);
    Station.OnReceiveData = [&](TFXMCBase *, const QString &, TFXMCXml *, TFXMCXml *) {
        const int now = ++inFlight;
        int seen = maxInFlight.load();
        // Raises the maximum without a lock. A failed exchange loads the current maximum into
        // seen, so the loop ends as soon as the value is stored or another thread has stored one
        // at least as large.
        while (now > seen && !maxInFlight.compare_exchange_weak(seen, now)) {
        }
        // Keep the exchange open long enough for another to overlap it.
        QThread::msleep(20);
        --inFlight;
    };
    Station.SetEnabled(true);
    // Both threads share this one link, which is the point: it is the link's own lock that must
    // keep their exchanges apart. The total of 10 shows that the waiting thread's requests are
    // delayed and not lost.
    TFXMCBase client;
    PointAt(client, Station.ListeningPort());
    std::atomic<int> accepted{0};
    const auto worker = [&] {
        for (int i = 0; i < 5; ++i) {
            TFXMCXml request(QStringLiteral("PING"), QStringLiteral("pw"), QString());
            TFXMCXml reply;
            if (client.SendXml(request, reply))
                ++accepted;
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    EXPECT_EQ(accepted.load(), 10);
    EXPECT_EQ(maxInFlight.load(), 1);
}

TEST_F(StationServer, HeldClientLockMakesOtherExchangesWait)
{
    TFXMCBase client;
    // Declared outside the block so that the guard goes first. The destructor of a future from
    // std::async waits for its thread; inside the block, it would wait for an exchange that itself
    // waits for the guard.
    std::future<bool> sent;
    {
        auto guard = client.ClientGuard();
        // The holder sets the host and may send itself (the lock is re-entrant).
        client.SetServerName(QStringLiteral("127.0.0.1"));
        // Name, port and time-out are changed while the lock is held, so the other thread's
        // exchange cannot start with half of them set.
        client.SetServerPort(Port);
        client.SetTimeout(2000);
        TFXMCXml own(QStringLiteral("PING"), QStringLiteral("pw"), QString());
        TFXMCXml ownReply;
        EXPECT_TRUE(client.SendXml(own, ownReply));
        sent = std::async(std::launch::async, [&client] {
            TFXMCXml request(QStringLiteral("PING"), QStringLiteral("pw"), QString());
            TFXMCXml reply;
            return client.SendXml(request, reply);
        });
        // Still waiting after 200 ms, although the station is free and answers quickly: the held
        // lock is what stops it. It goes on once the block ends.
        EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    }
    ASSERT_EQ(sent.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(sent.get());
}

// ---------------------------------------------------------------------------
// The pump thread

TEST(FXMCThread, HandsQueuedDocumentsToTheMainThread)
{
    TFXMCBase link;
    QStringList seen;
    link.OnProcessUpdate = [&](TFXMCThread *sender, TFXMCXml *xml) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        ASSERT_NE(sender, nullptr);
        EXPECT_EQ(sender->FXMCBase(), &link);
        seen << xml->GetItemAsString(xml->ActionNode(), QStringLiteral("ID"));
        // An exception from the handler must not stop the pump: the second document still has to
        // arrive after the first one failed.
        if (seen.size() == 1)
            throw EFXError("ignored");
    };
    link.UpdateList.Add(std::make_unique<TFXMCXml>(QStringLiteral("ONE"), QString(), QString()));
    link.UpdateList.Add(std::make_unique<TFXMCXml>(QStringLiteral("TWO"), QString(), QString()));
    QElapsedTimer clock;
    clock.start();
    // The documents are handed over through the main thread's event loop, so they arrive only
    // while it processes events. Sleeping here instead would leave both undelivered.
    while (seen.size() < 2 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(seen, QStringList({QStringLiteral("ONE"), QStringLiteral("TWO")}));
    EXPECT_EQ(link.UpdateList.Count(), 0);
}

TEST(FXMCThread, FreeingTheObjectWithAPendingHandOverDoesNotWait)
{
    QElapsedTimer clock;
    clock.start();
    {
        TFXMCBase link;
        bool called = false;
        link.OnProcessUpdate = [&](TFXMCThread *, TFXMCXml *) { called = true; };
        link.UpdateList.Add(std::make_unique<TFXMCXml>(QStringLiteral("ONE"), QString(), QString()));
        link.UpdateList.Add(std::make_unique<TFXMCXml>(QStringLiteral("TWO"), QString(), QString()));
        // Two poll intervals give the pump time to pick up a document. Sleeping runs no events, so
        // the hand-over stays pending and the handler has not been called when the block frees the
        // link.
        QThread::msleep(2 * TFXMCThread::PollInterval);
        EXPECT_FALSE(called);
    }
    // The queued hand-over runs after the object is gone and does nothing.
    QCoreApplication::processEvents();
    // If the link's destructor waited for the hand-over to be carried out, it would wait for the
    // very thread it runs on, and the test would hang.
    EXPECT_LT(clock.elapsed(), 2000);
}
