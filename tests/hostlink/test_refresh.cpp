// The refresh against fixtra-host on 127.0.0.1: changes still queued are
// sent before the fetch; when they cannot be, the user is asked whether to
// drop them ("No" keeps the queues and the tournament, "Yes" drops them
// and imports); the fetched document (the fixture, served by
// fixtra-host --tournament) arrives as the import reads it.

#include "sender_fixture.h"
#include "support/address_space_bound.h"

#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/base/message_service.h"
#include "model/competition/event.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/tournament/tournament_information.h"
#include "state/configuration.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTimer>

namespace {

QString FixturePath()
{
    return QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml");
}

constexpr int SendTimeoutMs = 5000;

class RefreshTest : public SenderTest {
protected:
    RefreshTest()
    {
        // The host serves the fixture document, whose tournament code
        // the link carries.
        TournamentFile = FixturePath();
        Link.SetTournamentCode(QStringLiteral("FXT-2026-017"));
        Import.Hooks.EmptySendQueues = [this] {
            Calls << QStringLiteral("empty queues");
            Sender->ClearQueues();
        };
        Import.Hooks.SetTournamentCode = [this](const QString &code) { Link.SetTournamentCode(code); };
        MessageService().AskYesNo = [this](const QString &text) {
            Questions << text;
            return Answer;
        };
        // What the station shows before the refresh.
        Old = T.Matches->Add();
        Old->ID = 999;
    }
    ~RefreshTest() override { MessageService().AskYesNo = nullptr; }

    TRefreshResult Refresh()
    {
        return RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), SendTimeoutMs);
    }

    TConfiguration Configuration;
    TTournamentImport Import{T, Configuration};
    QStringList Calls;
    QStringList Questions;
    bool Answer = false;
    TMatch *Old = nullptr;
};

TEST_F(RefreshTest, QueuedChangesAreSentFirstWhenTheHostIsUp)
{
    StartHost();
    StartSender(false);
    Old->Save();
    ASSERT_EQ(Sender->QueuedCount(), 1);

    const TRefreshResult r = Refresh();
    EXPECT_EQ(r.Queued, TQueuedChanges::Sent);
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.ResultCode, 1);
    EXPECT_TRUE(Questions.isEmpty());
    const QList<QJsonObject> lines = JournalLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0][QStringLiteral("action")].toString(), "SENDUPDATE");
    EXPECT_EQ(lines[0][QStringLiteral("record")].toObject()[QStringLiteral("ID")].toInt(), 999);
    // The fixture came through the host as the import reads it.
    EXPECT_EQ(T.Matches->ItemByID(999), nullptr);
    ASSERT_NE(T.TournamentInformation, nullptr);
    EXPECT_FALSE(T.TournamentInformation->TournamentName.isEmpty());
    EXPECT_EQ(Link.TournamentCode(), "FXT-2026-017");
    EXPECT_EQ(T.EventSchedules->ItemByID(1)->NumCourts, 2);
    EXPECT_EQ(T.EventScheduleBlocks->ItemByID(1)->MaxDuration, 90);
    EXPECT_GT(T.Events->Count(), 0);
}

TEST_F(RefreshTest, NothingQueuedFetchesAtOnce)
{
    StartHost();
    StartSender(false);
    const TRefreshResult r = Refresh();
    EXPECT_EQ(r.Queued, TQueuedChanges::NoneQueued);
    EXPECT_TRUE(r.Imported);
    EXPECT_TRUE(JournalLines().isEmpty());
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(RefreshTest, NoKeepsTheQueuesAndTheTournament)
{
    // No host listens on the port: the send fails and the user is asked.
    StartHost();
    Host.reset();
    StartSender(false);
    Old->Save();
    Answer = false;

    const TRefreshResult r = Refresh();
    EXPECT_EQ(r.Queued, TQueuedChanges::Kept);
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(r.ResultCode, 0);
    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(1)});
    EXPECT_EQ(DropQueuedChangesQuestion(1), "1 change could not be delivered to Fixtra.\r\n"
                                            "Do you want to drop it and refresh the tournament?");
    EXPECT_EQ(Sender->QueuedCount(), 1);
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(RefreshTest, YesDropsTheChangesAndImports)
{
    // The host refuses the first request (the upload) and serves the
    // second (the fetch).
    StartHost(
        {QStringLiteral("--fail-code"), QStringLiteral("2"), QStringLiteral("--fail-first"), QStringLiteral("1")});
    StartSender(false);
    Old->Save();
    Answer = true;

    const TRefreshResult r = Refresh();
    EXPECT_EQ(r.Queued, TQueuedChanges::Dropped);
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.ResultCode, 1);
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(T.Matches->ItemByID(999), nullptr);
    EXPECT_TRUE(JournalLines().isEmpty());
    EXPECT_EQ(Calls, QStringList{"empty queues"});
}

TEST_F(RefreshTest, YesWithTheHostDownKeepsTheTournamentAndTheChanges)
{
    StartHost();
    Host.reset();
    StartSender(false);
    Old->Save();
    Answer = true;

    const TRefreshResult r = Refresh();
    EXPECT_EQ(r.Queued, TQueuedChanges::Dropped);
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(r.ResultCode, 2);
    // Nothing replaced the model, so nothing was dropped from the queue.
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_EQ(Sender->QueuedCount(), 1);
}

TEST_F(RefreshTest, AStalledOrCancelledFetchKeepsTheTournament)
{
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "stalled");
        std::promise<void> started;
        std::future<void> sending = started.get_future();
        hostlink_test::TRawPeer peer(hostlink_test::DrippingReply(&started));
        Link.SetServerPort(peer.Port);
        // A stall is seen after a second; a cancelled fetch would wait far
        // longer for one.
        Link.SetStallWindow(cancelled ? 600000 : 1000);
        std::atomic<bool> cancel{false};
        std::thread desk;
        if (cancelled)
            desk = std::thread([&] {
                sending.wait_for(std::chrono::seconds(30));
                cancel = true;
            });
        const TRefreshResult r =
            RefreshTournament(Link, nullptr, Import, QStringLiteral("127.0.0.1"), SendTimeoutMs, &cancel);
        if (desk.joinable())
            desk.join();
        EXPECT_FALSE(r.Imported);
        EXPECT_EQ(r.ResultCode, 2);
        EXPECT_EQ(r.Stalled, !cancelled);
        EXPECT_EQ(r.Cancelled, cancelled);
        EXPECT_EQ(T.Matches->ItemByID(999), Old);
        EXPECT_TRUE(Calls.isEmpty());
    }
}

// A host that answers and closes the connection halfway through the
// document has stopped sending it: told as such, not as no connection.
TEST_F(RefreshTest, AHostThatClosesHalfwayThroughTheDocumentHasStoppedSending)
{
    hostlink_test::TRawPeer peer([](QTcpSocket &socket, const QByteArray &) {
        socket.write(hostlink_test::LengthPrefix(64 * 1024));
        socket.write(QByteArray(32 * 1024, 'x'));
        socket.waitForBytesWritten(5000);
        socket.abort();
    });
    Link.SetServerPort(peer.Port);
    const TRefreshResult r = RefreshTournament(Link, nullptr, Import, QStringLiteral("127.0.0.1"), SendTimeoutMs);
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(r.ResultCode, 2);
    EXPECT_TRUE(r.Stalled);
    EXPECT_FALSE(r.TooSlow);
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_TRUE(Calls.isEmpty());
}

// A host that keeps sending, but slowly: 1 KiB every 20 ms (some 50 KiB/s,
// far above the stall rule) of a reply announced at 64 MiB.
hostlink_test::TRawPeer::TScript SteadySlowReply()
{
    return [](QTcpSocket &socket, const QByteArray &) {
        socket.write(hostlink_test::LengthPrefix(64 * 1024 * 1024));
        const QByteArray chunk(1024, 'x');
        for (int i = 0; i < 3000; ++i) {
            if (socket.write(chunk) != chunk.size() || !socket.waitForBytesWritten(1000))
                return;
            // The peer's own pace, not a wait for anything.
            if (socket.waitForDisconnected(20))
                return;
        }
    };
}

TEST_F(RefreshTest, AFetchThatCannotEndWellSaysWhatHappenedAndKeepsTheTournament)
{
    struct TCase {
        const char *Name;
        hostlink_test::TRawPeer::TScript Peer;
        int SlowGraceMs, MaxReplyMs;
        bool TRefreshResult::*Flag;
    } cases[] = {
        // Sending all along, at a rate that the announced length would let
        // hold the fetch for over twenty minutes.
        {"too slow on average", SteadySlowReply(), 300, 600000, &TRefreshResult::TooSlow},
        {"too slow in all", SteadySlowReply(), 600000, 500, &TRefreshResult::TooSlow},
        {"too large",
         [](QTcpSocket &socket, const QByteArray &) {
             socket.write(hostlink_test::LengthPrefix(MaxFrameBodySize + 1));
             socket.write(QByteArray(4096, 'x'));
         },
         0, 0, &TRefreshResult::TooLarge},
        // A whole reply from a host that answered, with more elements
        // before its Result than its size allows.
        {"elements before the result",
         [](QTcpSocket &socket, const QByteArray &) {
             QByteArray empty;
             for (int i = 0; i < 400000; ++i)
                 empty += "<E/>";
             socket.write(PackFrame("<?xml version=\"1.0\"?><DRAVOXML><GROUP ID=\"Action\">" + empty +
                                    "<ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM><ITEM ID=\"Result\" "
                                    "TYPE=\"Integer\">1</ITEM></GROUP><GROUP ID=\"Result\"/></DRAVOXML>"));
             socket.waitForBytesWritten(10000);
         },
         0, 0, &TRefreshResult::TooLarge},
    };
    for (const TCase &k : cases) {
        SCOPED_TRACE(k.Name);
        hostlink_test::TRawPeer peer(k.Peer);
        Link.SetServerPort(peer.Port);
        Link.SetSlowGrace(k.SlowGraceMs);
        Link.SetMaxReplyTime(k.MaxReplyMs);
        TFrameReceived received;
        QElapsedTimer clock;
        clock.start();
        const TRefreshResult r =
            RefreshTournament(Link, nullptr, Import, QStringLiteral("127.0.0.1"), SendTimeoutMs, nullptr, &received);
        // Well within the stall rule's ten seconds, let alone the length.
        EXPECT_LT(clock.elapsed(), 60000);
        EXPECT_FALSE(r.Imported);
        EXPECT_EQ(r.ResultCode, 2);
        EXPECT_TRUE(r.*k.Flag);
        EXPECT_FALSE(r.Stalled);
        EXPECT_FALSE(r.Cancelled);
        EXPECT_EQ(T.Matches->ItemByID(999), Old);
        EXPECT_TRUE(Calls.isEmpty());
        if (k.Flag == &TRefreshResult::TooSlow) {
            // The bar was told what came.
            EXPECT_EQ(received.Length.load(), 64 * 1024 * 1024);
            EXPECT_GT(received.Bytes.load(), 0);
        }
    }
}

// A reply to SENDTOURNAMENTINFO around its tournament's content, with
// what stands between its Action group and its Result.
QByteArray TournamentReply(const QByteArray &content, const QByteArray &beforeResult = {})
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                      "<GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM>"
                      "<ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM></GROUP>") +
           beforeResult + "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\">" + content + "</GROUP></GROUP></DRAVOXML>";
}

QByteArray Nested(const char *name, int levels)
{
    return (QByteArray("<") + name + ">").repeated(levels) + (QByteArray("</") + name + ">").repeated(levels);
}

// A peer that answers with these bytes, as they are.
hostlink_test::TRawPeer::TScript Answering(const QByteArray &bytes)
{
    return [bytes](QTcpSocket &socket, const QByteArray &) {
        socket.write(bytes);
        socket.waitForBytesWritten(10000);
        // Until the station has read it and closed.
        socket.waitForDisconnected(10000);
    };
}

// Every way a fetch can end short of a tournament is told in its own
// words, each saying that the tournament shown was kept; "No connection
// could be made." only where none could.
TEST_F(RefreshTest, EveryWayAFetchEndsIsToldInItsOwnWordsAndTheTournamentIsKept)
{
    int closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    QByteArray garbage = hostlink_test::LengthPrefix(4096);
    quint32 seed = 99;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += char(seed >> 24);
    }
    const QByteArray match = "<GROUP ID=\"Matches\"><GROUP ID=\"Match\"><ITEM ID=\"ID\" TYPE=\"Integer\">1</ITEM>";
    // A reply of many elements in UTF-16 without its mark: as UTF-8 every
    // tag of it opens an element (its names start with a zero byte).
    const QString wide = QString::fromUtf8(TournamentReply(QByteArray("<GROUP ID=\"Clubs\"/>").repeated(1200)).mid(3));
    const QByteArray utf16(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    const QString kept = QStringLiteral(" The current tournament was kept.");
    TFXMCXml error(QStringLiteral("REPLY"), QString(), QString());
    error.AddActionResult(QStringLiteral("SENDTOURNAMENTINFO"), FXMC_RESULT_ERROR,
                          QStringLiteral("The tournament is locked."));
    struct TCase {
        const char *Name;
        hostlink_test::TRawPeer::TScript Peer; // none: no host at all
        TExchangeFailure Failure;
        QString Words;
        int TimeoutMs = 2000;
        int StallWindowMs = 0;
        int SlowGraceMs = 0;
    };
    const TCase cases[] = {
        {"no host", {}, TExchangeFailure::NoReply, QStringLiteral("No connection could be made.")},
        {"its error", Answering(PackMessage(error)), TExchangeFailure::Refused,
         QStringLiteral("The host answered with an error: The tournament is locked.") + kept},
        {"closed without a byte", [](QTcpSocket &socket, const QByteArray &) { socket.abort(); },
         TExchangeFailure::Closed,
         QStringLiteral("The host closed the connection without sending the tournament.") + kept},
        {"nothing sent", [](QTcpSocket &socket, const QByteArray &) { socket.waitForDisconnected(10000); },
         TExchangeFailure::Silent, QStringLiteral("The host did not answer within 0.3 s.") + kept, 300},
        {"a frame of garbage", Answering(garbage), TExchangeFailure::Unreadable,
         QStringLiteral("The host's reply could not be read.") + kept},
        {"a length below one", Answering(hostlink_test::LengthPrefix(-1) + garbage), TExchangeFailure::Unreadable,
         QStringLiteral("The host's reply could not be read.") + kept},
        {"a text that is no message", Answering(PackFrame("not a message at all")), TExchangeFailure::Unreadable,
         QStringLiteral("The host's reply could not be read.") + kept},
        {"UTF-16 without its mark", Answering(PackFrame(utf16)), TExchangeFailure::Unreadable,
         QStringLiteral("The host's reply could not be read.") + kept},
        {"a message that is no reply",
         Answering(PackMessage(TFXMCXml(QStringLiteral("PING"), QStringLiteral("secret"), QString()))),
         TExchangeFailure::Unreadable, QStringLiteral("The host's reply could not be read.") + kept},
        {"1,000,000 elements nested in the tournament", Answering(PackFrame(TournamentReply(Nested("a", 1000000)))),
         TExchangeFailure::TooDeep,
         QStringLiteral("The tournament document nests its elements deeper than the station reads (more than 256 "
                        "levels).") +
             kept},
        {"300 levels in a match",
         Answering(PackFrame(TournamentReply(match + Nested("GROUP", 300) + "</GROUP></GROUP>"))),
         TExchangeFailure::TooDeep,
         QStringLiteral("The tournament document nests its elements deeper than the station reads (more than 256 "
                        "levels).") +
             kept},
        {"2,000 levels before the result", Answering(PackFrame(TournamentReply(QByteArray(), Nested("x", 2000)))),
         TExchangeFailure::TooDeep,
         QStringLiteral("The tournament document nests its elements deeper than the station reads (more than 256 "
                        "levels).") +
             kept},
        // The grace ends first, at half the stall window: the same words as
        // the window's.
        {"the length, then nothing",
         [](QTcpSocket &socket, const QByteArray &) {
             socket.write(hostlink_test::LengthPrefix(64 * 1024));
             socket.waitForBytesWritten(1000);
             socket.waitForDisconnected(10000);
         },
         TExchangeFailure::Stalled, QStringLiteral("The host stopped sending the tournament.") + kept, 2000, 1000, 500},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<hostlink_test::TRawPeer> peer;
        if (c.Peer) {
            peer = std::make_unique<hostlink_test::TRawPeer>(c.Peer);
            Link.SetServerPort(peer->Port);
        } else {
            Link.SetServerPort(closedPort);
        }
        Link.SetTimeout(c.TimeoutMs);
        Link.SetStallWindow(c.StallWindowMs);
        Link.SetSlowGrace(c.SlowGraceMs);
        const TRefreshResult r = RefreshTournament(Link, nullptr, Import, QStringLiteral("127.0.0.1"), SendTimeoutMs);
        EXPECT_FALSE(r.Imported);
        EXPECT_EQ(r.ResultCode, 2);
        EXPECT_EQ(r.Failure, c.Failure);
        const QString words = c.Failure == TExchangeFailure::NoReply || c.Failure == TExchangeFailure::Refused
                                  ? FetchResultCodeMessage(r)
                                  : FetchFailureMessage(r.Failure, Link.Timeout());
        EXPECT_EQ(words.toStdString(), c.Words.toStdString());
        EXPECT_EQ(T.Matches->ItemByID(999), Old);
        EXPECT_TRUE(Calls.isEmpty());
    }
}

// A reply the station runs out of memory reading: told as such, the
// tournament kept.
TEST_F(RefreshTest, AFetchTheStationHasNoMemoryForIsToldSoAndTheTournamentIsKept)
{
    const QByteArray body = hostlink_test::MemberClaiming(250u * 1000 * 1000);
    hostlink_test::TRawPeer peer(Answering(hostlink_test::LengthPrefix(qint32(body.size())) + body));
    Link.SetServerPort(peer.Port);
    TRefreshResult r;
    {
        TAddressSpaceBound bound(96 * 1024 * 1024);
        if (!bound.Active())
            GTEST_SKIP() << "no bound on the address space here";
        r = RefreshTournament(Link, nullptr, Import, QStringLiteral("127.0.0.1"), SendTimeoutMs);
    }
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(r.ResultCode, 2);
    EXPECT_EQ(r.Failure, TExchangeFailure::OutOfMemory);
    EXPECT_EQ(FetchFailureMessage(r.Failure, Link.Timeout()).toStdString(),
              "The station ran out of memory reading the tournament. The current tournament was kept.");
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(RefreshTest, ABlockedSenderTriesOnceMore)
{
    StartHost();
    StartSender(false);
    Sender->ErrorCount = TMCSendThread::MaxErrors;
    Old->Save();
    EXPECT_TRUE(Sender->SendQueued(SendTimeoutMs));
    EXPECT_EQ(Sender->ErrorCount.load(), 0);
    EXPECT_EQ(JournalLines().size(), 1);
}

// The event loop runs while the document is on its way (timers, the
// scoreboard, the sender's hand-overs): a change saved then is not emptied
// with the queues by the import.
TEST_F(RefreshTest, ASaveWhileTheDocumentIsOnItsWayIsSentAndTheTournamentFetchedAgain)
{
    // Every answer comes a second late: the save comes during the fetch.
    StartHost({QStringLiteral("--delay-ms"), QStringLiteral("1000")});
    StartSender(false);
    QTimer::singleShot(0, [this] {
        Old->Note = QStringLiteral("during the fetch");
        Old->Save();
    });
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.Queued, TQueuedChanges::Sent);
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 999).value(u"Note").toString(), "during the fetch");
}

TEST_F(RefreshTest, ASaveWhileTheDocumentIsOnItsWayThatCannotBeSentIsAskedAbout)
{
    StartHost({QStringLiteral("--delay-ms"), QStringLiteral("1000")});
    // The sender sends nothing unless the test steps it: the change made
    // during the fetch cannot go.
    StartSender(true);
    QTimer::singleShot(0, [this] { Old->Save(); });
    Answer = false;
    const TRefreshResult r = RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), 500);
    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(1)});
    EXPECT_EQ(r.Queued, TQueuedChanges::Kept);
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(Sender->QueuedCount(), 1);
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_TRUE(Calls.isEmpty());

    // "Yes": dropped, and the tournament imported.
    Answer = true;
    const TRefreshResult again = RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), 500);
    EXPECT_EQ(again.Queued, TQueuedChanges::Dropped);
    EXPECT_TRUE(again.Imported);
    EXPECT_EQ(Sender->QueuedCount(), 0);
}

TEST(TournamentFixture, IsServedWithByteOrderMarkAndDeclaration)
{
    // fixtra-host answers with the file's Tournament group in a reply it
    // writes itself: the body of the frame starts with the UTF-8 byte
    // order mark and the XML declaration, as the import's reader expects.
    hostlink_test::THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0) << "fixtra-host did not start";
    TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), QStringLiteral("secret"), QString());
    const QByteArray frame = PackMessage(request);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(host.Port));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(frame);
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    QByteArray body;
    ASSERT_EQ(ReadFrame(socket, 5000, 5000, body), TFrameStatus::Ok);
    const QByteArray text = UnpackFrameBody(body);
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\"")) << text.left(60).toStdString();
    TFXMCXml reply;
    hostlink_test::LoadBytes(reply, text);
    EXPECT_NE(ReplyTournamentNode(reply), nullptr);
}

} // namespace
