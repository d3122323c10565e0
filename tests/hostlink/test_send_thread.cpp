// The sender thread against fixtra-host and scripted peers on 127.0.0.1:
// the update and new-record cycles, the reports, the blocked state and the
// records saved or deleted while their copy is in flight.
#include "sender_fixture.h"

#include "hostlink/wire/fxmc_frame.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <atomic>
#include <future>

using namespace hostlink_test;
using namespace sender_test;

namespace {

// These tests move the sender on pass by pass and check the statuses it reports, the lines the
// host journals and what is left in the queues. A test starts a host or a scripted peer, then the
// sender, saves records on the main thread and lets a pass run, mostly with Wake->RunLoop. An
// exchange reports three statuses, 11, its outcome and 12, so comparing Statuses with this list
// also tells how many messages went out. Where a record must change in mid-exchange, the test acts
// in the status callback or holds the peer's reply back.
const std::vector<int> OneDelivery{11, 0, 12};
// The 2 stands for a failed exchange whatever the cause: it is also reported when the peer answers
// OK but leaves out the record's GUID.
const std::vector<int> OneFailure{11, 2, 12};

std::vector<int> Repeat(const std::vector<int> &part, int times)
{
    std::vector<int> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Gives one text for each journal line, such as "SENDUPDATE Matches 31". A record without an ID
// reads as 0, which is how a new payment shows up: "ADDRECORD Payments 0".
QStringList Groups(const QList<QJsonObject> &lines)
{
    QStringList out;
    for (const QJsonObject &line : lines)
        out << line.value(u"action").toString() + QLatin1Char(' ') + line.value(u"group").toString() +
                   QLatin1Char(' ') + QString::number(line.value(u"record").toObject().value(u"ID").toInt());
    return out;
}

// A REPLY with result 1 to ADDRECORD, mapping each GUID to its ID.
QByteArray AddRecordReply(const QList<std::pair<QString, int>> &payments)
{
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    reply.AddActionResult(QStringLiteral("ADDRECORD"), FXMC_RESULT_OK);
    TXMLNode *tournament =
        reply.AddGroup(reply.AddGroup(reply.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    // The group is added even for an empty list, which makes a reply that accepts the request but
    // names no record.
    TXMLNode *group = reply.AddGroup(tournament, QStringLiteral("Payments"));
    for (const auto &[guid, id] : payments) {
        TXMLNode *child = reply.AddGroup(group, QStringLiteral("Payment"));
        reply.AddStringItem(child, QStringLiteral("GUID"), guid);
        reply.AddIntegerItem(child, QStringLiteral("ID"), id);
    }
    return PackMessage(reply);
}

} // namespace

TEST_F(SenderTest, SavedRecordsLeaveInOneUpdateWithinOneLoop)
{
    StartHost();
    StartSender();
    TMatch *match = NewMatch(31);
    match->SetScores(1, 1, 21);
    match->SetScores(1, 2, 17);
    match->Save();
    match->Save();
    NewCourt(4)->Save();
    NewPlayer(9)->Save();
    ASSERT_TRUE(Wake->RunLoop());

    EXPECT_EQ(Statuses, OneDelivery);
    // The match saved twice goes once, in its state now.
    const QList<QJsonObject> lines = JournalLines();
    EXPECT_EQ(Groups(lines),
              QStringList({QStringLiteral("SENDUPDATE Matches 31"), QStringLiteral("SENDUPDATE Courts 4"),
                           QStringLiteral("SENDUPDATE Players 9")}));
    // An equal request value on all lines shows that the three kinds of record travelled in one
    // message.
    for (const QJsonObject &line : lines)
        EXPECT_EQ(line.value(u"request"), lines[0].value(u"request"));
    EXPECT_EQ(lines[0].value(u"record").toObject().value(u"Sets").toArray().size(), 1);
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(Sender->ErrorCount, 0);
    EXPECT_EQ(Sender->LastStatus, TMCSendThread::StatusIdle);

    // Nothing queued: the next loop sends nothing.
    ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Statuses, OneDelivery);
    EXPECT_EQ(JournalLines().size(), 3);
}

// Ten matches saved twice each while the host cannot be reached, as a
// short outage (the sender retries by itself) and as a long one (sending
// stops until Retry): once the host is back it is sent each match once, in
// its last state.
TEST_F(SenderTest, AfterAnOutageEachRecordGoesOnceInItsLastState)
{
    // Two failures leave the sender trying by itself, while MaxErrors failures block it, so both
    // ways back to sending are covered.
    for (const int failures : {2, TMCSendThread::MaxErrors}) {
        SCOPED_TRACE(failures);
        StartHost();
        const int hostPort = Host->Port;
        StartSender();
        // Changed after the sender has started, so its passes meet a port where no one listens
        // while the host keeps running with an empty journal.
        Link.SetServerPort(ClosedPort());
        std::vector<TMatch *> matches;
        for (int i = 0; i < 10; ++i) {
            // The tournament keeps its matches from one round to the next, so the IDs depend on
            // the round: 200 to 209 when failures is 2.
            matches.push_back(NewMatch(100 * failures + i));
            matches.back()->SetDuration(1);
            matches.back()->Save();
        }
        for (int i = 0; i < failures; ++i)
            ASSERT_TRUE(Wake->RunLoop());
        for (TMatch *match : matches) {
            match->SetDuration(2);
            match->Save();
        }
        EXPECT_EQ(Sender->ErrorCount, failures);
        // Each save has its own entry, and failed passes remove none: 10 matches saved twice make
        // 20. They shrink to one record per match when the message is made, which is why 10 lines
        // arrive below.
        EXPECT_EQ(Sender->QueuedCount(), 20);

        Link.SetServerPort(hostPort);
        // A blocked sender does not notice that the host is back; it sends again only after its
        // count is reset.
        if (failures >= TMCSendThread::MaxErrors)
            Sender->ErrorCount = 0; // "Retry"
        ASSERT_TRUE(Wake->RunLoop());
        const QList<QJsonObject> lines = JournalLines();
        EXPECT_EQ(lines.size(), 10);
        QList<int> ids;
        for (const QJsonObject &line : lines) {
            ids << line.value(u"record").toObject().value(u"ID").toInt();
            EXPECT_EQ(line.value(u"record").toObject().value(u"Duration").toInt(), 2);
        }
        // Sorted because the test is about each match arriving once, not about the order within
        // the message.
        std::sort(ids.begin(), ids.end());
        QList<int> expected;
        for (TMatch *match : matches)
            expected << match->ID;
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(Sender->QueuedCount(), 0);
        EXPECT_EQ(Sender->ErrorCount, 0);

        // Nothing is left to go again.
        ASSERT_TRUE(Wake->RunLoop());
        EXPECT_EQ(JournalLines().size(), 10);
        // The sender ends before the host it talks to, and the hooks must not keep a pointer to
        // it. The journal, the statuses and the wake-up start afresh, so that the counts of the
        // next round begin at zero.
        Sender.reset();
        SaveHooks.SetSendThread(nullptr);
        Host.reset();
        QFile::remove(JournalFile);
        Statuses.clear();
        Wake = std::make_shared<TSteppedWakeUp>();
    }
}

TEST_F(SenderTest, NewPaymentAndWarningGoByAddRecordAndTakeTheHostIDs)
{
    StartHost();
    StartSender();
    TPlayer *player = NewPlayer(12);
    TMatch *match = NewMatch(40);
    TPayment *payment = T.Payments->Add();
    payment->SetPlayer(player);
    payment->Amount = Currency::FromDouble(12.5);
    payment->Save();
    TMatchWarning *warning = T.MatchWarnings->Add();
    warning->SetMatch(match);
    warning->SetPlayer(player);
    warning->Save();
    ASSERT_EQ(Sender->QueuedCount(), 2);
    ASSERT_TRUE(Wake->RunLoop());

    EXPECT_EQ(Statuses, OneDelivery);
    QList<QJsonObject> lines = JournalLines();
    ASSERT_EQ(lines.size(), 2);
    // The payment was saved first, yet the warning leads: the order of the groups in the message
    // does not follow the order of the saves.
    EXPECT_EQ(lines[0].value(u"group").toString(), u"MatchWarnings");
    EXPECT_EQ(lines[1].value(u"group").toString(), u"Payments");
    const QJsonObject sent = lines[1].value(u"record").toObject();
    EXPECT_EQ(sent.value(u"GUID").toString(), payment->GUID);
    // ADDRECORD spells this field playerID and SENDUPDATE spells it PlayerID, as checked further
    // down. JSON keys are case-sensitive, so the two spellings cannot stand in for each other.
    EXPECT_EQ(sent.value(u"playerID").toInt(), 12);
    EXPECT_FALSE(sent.contains(u"PlayerID"));
    EXPECT_GE(payment->ID, 1000000);
    EXPECT_GE(warning->ID, 1000000);
    EXPECT_NE(payment->ID, warning->ID);
    EXPECT_EQ(Sender->QueuedCount(), 0);

    // With its host ID the payment's next save is an update.
    payment->Amount = Currency::FromDouble(20);
    payment->Save();
    // Now that its ID is not 0, the payment is queued in PaymentList for an update and no longer
    // in NewPaymentList.
    ASSERT_EQ(Sender->PaymentList.Count(), 1);
    ASSERT_TRUE(Wake->RunLoop());
    lines = JournalLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].value(u"action").toString(), u"SENDUPDATE");
    EXPECT_EQ(lines[2].value(u"record").toObject().value(u"ID").toInt(), payment->ID);
    EXPECT_EQ(lines[2].value(u"record").toObject().value(u"PlayerID").toInt(), 12);
    EXPECT_EQ(lines[2].value(u"record").toObject().value(u"Amount").toDouble(), 20.0);
    EXPECT_EQ(Sender->QueuedCount(), 0);
}

TEST_F(SenderTest, FourFailuresBlockUntilResetThenEverythingQueuedArrivesOnce)
{
    StartHost(
        {QStringLiteral("--fail-code"), QStringLiteral("2"), QStringLiteral("--fail-first"), QStringLiteral("4")});
    StartSender();
    NewMatch(7)->Save();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Statuses, Repeat(OneFailure, 4));
    EXPECT_EQ(Sender->ErrorCount, 4);

    // Blocked: both cycles only wait; saves keep filling the queues.
    NewCourt(2)->Save();
    NewPlayer(5)->Save();
    T.Payments->Add()->Save();
    // Remembered so that the pauses of the four failed passes stay out of the comparison below.
    const size_t before = Wake->PauseCount();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Wake->RunLoop());
    const std::vector<int> pauses = Wake->Pauses();
    // Each blocked pass waits 100 for the update cycle, 100 for the new-record cycle and then
    // makes the loop's own pause of 20.
    EXPECT_EQ(std::vector<int>(pauses.begin() + long(before), pauses.end()),
              (std::vector<int>{100, 100, 20, 100, 100, 20, 100, 100, 20}));
    // Still the 4 * 3 statuses of the failures: a blocked pass reports nothing.
    EXPECT_EQ(Statuses.size(), 12u);
    EXPECT_TRUE(JournalLines().isEmpty());
    EXPECT_EQ(Sender->QueuedCount(), 4);

    Sender->ErrorCount = 0; // "Retry"
    ASSERT_TRUE(Wake->RunLoop());
    // One pass makes two exchanges here, the update with match, court and player and then
    // ADDRECORD with the payment. The first 12 statuses belong to the failures and are skipped.
    EXPECT_EQ(std::vector<int>(Statuses.begin() + 12, Statuses.end()), Repeat(OneDelivery, 2));
    // A further pass would show up as extra journal lines if anything delivered had stayed queued.
    ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Groups(JournalLines()),
              QStringList({QStringLiteral("SENDUPDATE Matches 7"), QStringLiteral("SENDUPDATE Courts 2"),
                           QStringLiteral("SENDUPDATE Players 5"), QStringLiteral("ADDRECORD Payments 0")}));
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(Sender->ErrorCount, 0);
}

TEST_F(SenderTest, SuccessAfterFewerThanFourFailuresResetsTheCount)
{
    StartHost(
        {QStringLiteral("--fail-code"), QStringLiteral("2"), QStringLiteral("--fail-first"), QStringLiteral("2")});
    StartSender();
    NewMatch(8)->Save();
    ASSERT_TRUE(Wake->RunLoop());
    ASSERT_TRUE(Wake->RunLoop());
    // Two failures are below the limit, so the next pass sends without a reset by hand. The host
    // refuses only its first two requests, and the success of the third sets the count back to 0.
    EXPECT_EQ(Sender->ErrorCount, 2);
    ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Sender->ErrorCount, 0);
    EXPECT_EQ(Statuses.back(), 12);
    EXPECT_EQ(Statuses[Statuses.size() - 2], 0);
    EXPECT_EQ(JournalLines().size(), 1);
}

TEST_F(SenderTest, RecordSavedAgainAfterTheCopyStaysQueuedAndGoesAgain)
{
    StartHost();
    StartSender();
    TMatch *match = NewMatch(21);
    match->SetDuration(1);
    match->Save();
    // Status 11 comes after the copy is taken, before the message is built:
    // the message carries the new state, and the second save stays queued.
    OnStatus = [&](int status) {
        // The test for a duration of 1 lets this happen once. Without it each sending would save
        // the match again and the queue would never run empty.
        if (status == TMCSendThread::StatusSending && match->Duration() == 1) {
            match->SetDuration(2);
            match->Save();
        }
    };
    ASSERT_TRUE(Wake->RunLoop());
    QList<QJsonObject> lines = JournalLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(u"record").toObject().value(u"Duration").toInt(), 2);
    // Success removes only the entries that were copied. The second save came after the copy, so
    // its entry stays although the message already carried its state, and the same state goes out
    // once more below.
    ASSERT_EQ(Sender->MatchList.Count(), 1);

    ASSERT_TRUE(Wake->RunLoop());
    lines = JournalLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].value(u"record").toObject().value(u"Duration").toInt(), 2);
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(Statuses, Repeat(OneDelivery, 2));
}

TEST_F(SenderTest, RecordSavedDuringTheExchangeStaysQueuedAndGoesWithTheNext)
{
    const auto accepted = [] {
        TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
        reply.AddActionResult(QStringLiteral("SENDUPDATE"), FXMC_RESULT_OK);
        return PackMessage(reply);
    }();
    // The peer sets arrived once the request is in and then holds its reply until release, which
    // gives the test a window with the message surely in flight. The wait of 10 s keeps a failed
    // test from hanging.
    std::atomic<bool> arrived{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto first = std::make_unique<TRawPeer>([&, accepted](QTcpSocket &socket, const QByteArray &) {
        arrived = true;
        TMainWait::Instance().Poke();
        released.wait_for(std::chrono::seconds(10));
        socket.write(accepted);
    });
    Link.SetServerPort(first->Port);
    StartSender();
    TMatch *match = NewMatch(22);
    match->SetDuration(1);
    match->Save();
    // Taken before the step, so that a higher count later proves that the sender has finished this
    // pass and is pausing again.
    const size_t paused = Wake->PauseCount();
    // Step lets the pass begin without waiting for its end. RunLoop would wait for a pass that
    // cannot finish until the reply is released further down.
    Wake->Step();
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return arrived.load(); }, 10000));
    match->SetDuration(2);
    match->Save();
    release.set_value();
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return Statuses.size() == 3; }, 10000));
    EXPECT_EQ(Statuses, OneDelivery);
    // The reply confirms the state with duration 1. Removing the match altogether at this point
    // would lose the save made during the exchange.
    ASSERT_EQ(Sender->MatchList.Count(), 1);
    // Back in its pause before the next pass is stepped.
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return Wake->PauseCount() > paused; }, 10000));
    first.reset();

    TRawPeer second([accepted](QTcpSocket &socket, const QByteArray &) { socket.write(accepted); });
    Link.SetServerPort(second.Port);
    ASSERT_TRUE(Wake->RunLoop());
    second.Join();
    TFXMCXml request;
    LoadNetworkMessage(request, UnpackFrameBody(second.Received.mid(4)));
    // The scripted peer keeps no journal, so the request itself is unpacked to see which state was
    // sent.
    TXMLNode *matches =
        request.XmlRoot()->SelectSingleNode(u"GROUP[@ID=\"Update\"]/GROUP[@ID=\"Tournament\"]/GROUP[@ID=\"Matches\"]");
    ASSERT_NE(matches, nullptr);
    ASSERT_EQ(matches->Nodes().Count(), 1);
    EXPECT_EQ(request.GetItemAsInteger(matches->Nodes().Items(0), QStringLiteral("Duration")), 2);
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(Statuses, Repeat(OneDelivery, 2));
}

// The reply's IDs go to the sender's own tournament, whatever other
// tournament is open meanwhile.
TEST_F(SenderTest, AddRecordReplyNamesTheSendersOwnTournament)
{
    StartHost();
    StartSender();
    TTournament other;
    // The other tournament has no payments, so looking up the reply's GUID there would find
    // nothing and the pass would end as a failure.
    CurrentTournament = &other;
    TPayment *payment = T.Payments->Add();
    payment->SetPlayer(NewPlayer(12));
    payment->Save();
    ASSERT_TRUE(Wake->RunLoop());

    EXPECT_EQ(Statuses, OneDelivery);
    EXPECT_GE(payment->ID, 1000000);
    EXPECT_EQ(Sender->QueuedCount(), 0);
    // The other tournament ends with this test, so the global pointer has to leave it first.
    CurrentTournament = &T;
}

TEST_F(SenderTest, AddRecordReplyWithoutTheGuidKeepsTheRecordQueuedAsAFailure)
{
    TRawPeer peer([](QTcpSocket &socket, const QByteArray &) { socket.write(AddRecordReply({})); });
    Link.SetServerPort(peer.Port);
    StartSender();
    TPayment *payment = T.Payments->Add();
    payment->Save();
    ASSERT_TRUE(Wake->RunLoop());
    peer.Join();
    // Shows that the request did arrive, so the failure comes from the content of the reply and
    // not from the connection.
    EXPECT_FALSE(peer.Received.isEmpty());
    EXPECT_EQ(Statuses, OneFailure);
    EXPECT_EQ(Sender->ErrorCount, 1);
    // With its ID still 0 the payment remains a new record, and the next pass has to send it by
    // ADDRECORD again.
    EXPECT_EQ(payment->ID, 0);
    ASSERT_EQ(Sender->NewPaymentList.Count(), 1);
    EXPECT_EQ(Sender->NewPaymentList.Items(0), payment);
}

TEST_F(SenderTest, PaymentDeletedWhileInFlightIsNotTouchedByTheReply)
{
    std::atomic<bool> arrived{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QString guid;
    // Both payments are made before the peer, because its reply is built in advance and needs
    // their GUIDs.
    TPayment *payment = T.Payments->Add();
    // Copied, since the payment is deleted below and its pointer must not be used after that.
    guid = payment->GUID;
    TPayment *other = T.Payments->Add();
    const QByteArray reply = AddRecordReply({{guid, 77}, {other->GUID, 78}});
    TRawPeer peer([&, reply](QTcpSocket &socket, const QByteArray &) {
        arrived = true;
        TMainWait::Instance().Poke();
        released.wait_for(std::chrono::seconds(10));
        socket.write(reply);
    });
    Link.SetServerPort(peer.Port);
    StartSender();
    payment->Save();
    other->Save();
    Wake->Step();
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return arrived.load(); }, 10000));
    // Deleted on the main thread while the reply naming it is still held back. The reply then has
    // an ID for a record that is gone, which must be passed over.
    payment->Delete();
    release.set_value();
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return Statuses.size() == 3; }, 10000));
    // A GUID in the reply without a record here is no failure, unlike a sent record whose GUID is
    // not in the reply.
    EXPECT_EQ(Statuses, OneDelivery);
    EXPECT_EQ(other->ID, 78);
    EXPECT_EQ(T.Payments->ItemByGUID(guid), nullptr);
    EXPECT_EQ(Sender->QueuedCount(), 0);
}

TEST_F(SenderTest, StopEndsTheLoopWhileAHandOverWaits)
{
    StartHost();
    StartSender(false);
    NewMatch(3)->Save();
    // The main thread runs no events here: a hand-over the sender asks for
    // can only run inside Stop, and sends nothing there.
    Sender->Stop();
    // Stop has waited for the thread to end, so the checks below cannot race with a last pass.
    EXPECT_TRUE(Sender->isFinished());
    EXPECT_TRUE(Statuses.empty());
    EXPECT_EQ(Sender->QueuedCount(), 1);
    EXPECT_TRUE(JournalLines().isEmpty());
}

TEST_F(SenderTest, RealTimeLoopDeliversWithoutBeingStepped)
{
    StartHost();
    StartSender(false);
    NewMatch(11)->Save();
    // The sender needs the main thread's events for its hand-overs, so the test waits through
    // Until; a plain sleep here would hold the sender up.
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return Statuses.size() >= 3; }, 10000));
    EXPECT_EQ(Statuses, OneDelivery);
    EXPECT_EQ(Groups(JournalLines()), QStringList(QStringLiteral("SENDUPDATE Matches 11")));
}

TEST_F(SenderTest, ASaveWakesTheSenderWhichSendsWhatIsQueuedInOneUpdate)
{
    StartHost();
    // Its pauses between passes end only at a wake.
    StartSender(false, std::make_shared<TWakeOnlyWakeUp>());
    NewMatch(21)->Save();
    NewCourt(4)->Save(); // in the same turn of the main thread: one update
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return Statuses.size() >= 3; }, 10000));
    EXPECT_EQ(Statuses, OneDelivery);
    EXPECT_EQ(Groups(JournalLines()),
              QStringList({QStringLiteral("SENDUPDATE Matches 21"), QStringLiteral("SENDUPDATE Courts 4")}));
    // Saved after the first delivery, when the earlier wakes may be used up: this save has to wake
    // the sender itself. Six statuses are two exchanges of three.
    NewPlayer(9)->Save();
    ASSERT_TRUE(TMainWait::Instance().Until([&] { return Statuses.size() >= 6; }, 10000));
    EXPECT_EQ(Statuses, Repeat(OneDelivery, 2));
    EXPECT_EQ(Sender->QueuedCount(), 0);
}

TEST_F(SenderTest, AfterAFailedSendTheLoopWaitsItsWholeIntervalWhateverIsSaved)
{
    StartHost(
        {QStringLiteral("--fail-code"), QStringLiteral("2"), QStringLiteral("--fail-first"), QStringLiteral("1")});
    StartSender();
    // ForWork holds one value for each pause, true where a wake may end it; back() is the latest
    // one.
    EXPECT_EQ(Wake->ForWork().back(), true); // nothing failed yet
    NewMatch(5)->Save();
    EXPECT_EQ(Wake->Wakes(), 1);
    ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Statuses, OneFailure);
    // After a failure the sender makes a plain pause of full length, so a stream of saves cannot
    // turn into a stream of immediate retries against a host in trouble.
    EXPECT_EQ(Wake->Pauses().back(), TMCSendThread::LoopInterval);
    EXPECT_EQ(Wake->ForWork().back(), false);
    ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Statuses, (std::vector<int>{11, 2, 12, 11, 0, 12}));
    // The success restores the pause that a save can cut short.
    EXPECT_EQ(Wake->ForWork().back(), true);
}

TEST(SenderWakeUp, AWakeEndsThePauseForWorkOnlyAndIsNotLost)
{
    std::unique_ptr<TSenderWakeUp> wake = SystemSenderWakeUp();
    // A wake before the pause ends it at once.
    wake->Wake();
    // The pause would last 60 s and the test waits 10 s, so being ready in time can only come from
    // the wake.
    auto woken = std::async(std::launch::async, [&] { wake->PauseForWork(60000); });
    EXPECT_EQ(woken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // A wake during the pause ends it.
    auto waiting = std::async(std::launch::async, [&] { wake->PauseForWork(60000); });
    // Still pausing after 20 ms: the first wake was used up by the first pause and does not end a
    // second one.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    wake->Wake();
    EXPECT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // A plain pause lasts its time however often the sender is woken.
    wake->Wake();
    QElapsedTimer clock;
    clock.start();
    wake->Pause(30);
    // One less than the pause of 30, since elapsed() counts in whole milliseconds and the rounding
    // may cost one.
    EXPECT_GE(clock.elapsed(), 29);
    wake->Interrupt();
    wake->PauseForWork(60000); // returns at once after Interrupt
}
