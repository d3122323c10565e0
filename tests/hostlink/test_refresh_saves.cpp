// Changes saved while the refresh fetches the tournament, against a host
// of the test's own that holds each fetch halfway for as long as the test
// needs (no clock of the machine decides when anything happens): such a
// change reaches the host while the document is on its way; the desk is
// asked only about what the host did not take, told how many, and "Yes"
// gives up just those, once the import replaces the model.

#include "sender_fixture.h"

#include "hostlink/send_journal.h"
#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_listener.h"
#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "state/configuration.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace {

const QString SavesFixtureCode = QStringLiteral("FXT-2026-017");

QByteArray SavesFixtureFrame()
{
    QFile file(QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml"));
    return file.open(QIODevice::ReadOnly) ? PackFrame(file.readAll()) : QByteArray();
}

// A host on 127.0.0.1 that answers SENDTOURNAMENTINFO with the frame given:
// while Hold is set, its length and half its body at once, and the rest
// once an update has come while the fetch was held (unless ReleaseOnUpdate
// is cleared: then once the test releases it), or after HoldMs, so that a
// station that cannot send meanwhile still gets the document;
// SENDUPDATE and ADDRECORD are answered at once on connections of their
// own, or, while UpdatesFail, not at all. It keeps what every update
// carried. OnFetchHeld runs on the main thread (its events) once a held
// fetch has sent its first half.
class TFetchHost {
public:
    struct TUpdate {
        // The fetch that was held when it came (0: none was).
        int DuringFetch = 0;
        // The matches it carried: ID and note.
        std::vector<std::pair<int, QString>> Matches;
    };
    static constexpr int HoldMs = 10000;

    explicit TFetchHost(QByteArray frame)
        : FFrame(std::move(frame)),
          FListener([this](TFXMCListener::TConnection &connection) { Serve(connection); }, TFXMCListener::TLimits{})
    {
        if (FListener.Start(QHostAddress::LocalHost, 0))
            Port = FListener.Port();
    }

    int Port = 0;
    std::atomic<bool> Hold{true};
    std::atomic<bool> ReleaseOnUpdate{true};
    std::atomic<bool> UpdatesFail{false};
    std::function<void(int fetch)> OnFetchHeld;

    int Fetches() const
    {
        std::lock_guard lock(FLock);
        return FFetches;
    }
    std::vector<TUpdate> Updates() const
    {
        std::lock_guard lock(FLock);
        return FUpdates;
    }
    // The fetch held now sends the rest of its document.
    void Release()
    {
        {
            std::lock_guard lock(FLock);
            FReleased = true;
        }
        FUpdated.notify_all();
    }

private:
    void Serve(TFXMCListener::TConnection &connection)
    {
        QTcpSocket &socket = connection.Socket();
        QByteArray body;
        if (connection.ReadRequest(5000, 10000, body) != TFrameStatus::Ok)
            return;
        TFXMCXml request;
        hostlink_test::LoadBytes(request, UnpackFrameBody(body));
        TXMLNode *action = request.ActionNode();
        const QString actionID = action ? request.GetItemAsString(action, QStringLiteral("ID")) : QString();
        if (actionID == u"SENDTOURNAMENTINFO") {
            int fetch = 0;
            {
                std::lock_guard lock(FLock);
                fetch = ++FFetches;
            }
            if (!Hold) {
                WriteFrame(socket, FFrame, 5000);
                socket.disconnectFromHost();
                return;
            }
            const qsizetype half = 4 + (FFrame.size() - 4) / 2;
            {
                std::lock_guard lock(FLock);
                FHeld = fetch;
                FUpdatedDuringHold = false;
                FReleased = false;
            }
            socket.write(FFrame.left(half));
            socket.waitForBytesWritten(5000);
            QMetaObject::invokeMethod(
                &FMain,
                [this, fetch] {
                    if (OnFetchHeld)
                        OnFetchHeld(fetch);
                },
                Qt::QueuedConnection);
            {
                std::unique_lock lock(FLock);
                FUpdated.wait_for(lock, std::chrono::milliseconds(HoldMs),
                                  [this] { return (FUpdatedDuringHold && ReleaseOnUpdate) || FReleased; });
                FHeld = 0;
            }
            socket.write(FFrame.mid(half));
            socket.waitForBytesWritten(5000);
            socket.disconnectFromHost();
            return;
        }
        if (actionID == u"SENDUPDATE" || actionID == u"ADDRECORD") {
            if (UpdatesFail)
                return; // no answer: the connection closes
            TUpdate update;
            TXMLNode *tournament = request.GetGroup(request.GetGroup(request.XmlRoot(), QStringLiteral("Update")),
                                                    QStringLiteral("Tournament"));
            TXMLNode *matches = tournament ? request.GetGroup(tournament, QStringLiteral("Matches")) : nullptr;
            for (int i = 0; matches && i < matches->Nodes().Count(); ++i) {
                TXMLNode *match = matches->Nodes().Items(i);
                update.Matches.emplace_back(request.GetItemAsInteger(match, QStringLiteral("ID")),
                                            request.GetItemAsString(match, QStringLiteral("Note")));
            }
            {
                std::lock_guard lock(FLock);
                update.DuringFetch = FHeld;
                FUpdates.push_back(update);
                if (FHeld != 0)
                    FUpdatedDuringHold = true;
            }
            FUpdated.notify_all();
        }
        TFXMCXml reply(QStringLiteral("REPLY"), QStringLiteral("secret"), SavesFixtureCode);
        reply.AddActionResult(actionID, FXMC_RESULT_OK);
        WriteFrame(socket, PackMessage(reply), 5000);
        socket.disconnectFromHost();
    }

    const QByteArray FFrame;
    // Lives on the main thread: OnFetchHeld runs there.
    QObject FMain;
    mutable std::mutex FLock;
    std::condition_variable FUpdated;
    int FFetches = 0;
    int FHeld = 0;
    bool FUpdatedDuringHold = false;
    bool FReleased = false;
    std::vector<TUpdate> FUpdates;
    // Last: it stops (and waits for its connections) first.
    TFXMCListener FListener;
};

class RefreshSavesTest : public SenderTest {
protected:
    RefreshSavesTest()
    {
        Link.SetTournamentCode(SavesFixtureCode);
        Link.SetServerPort(Host.Port);
        // A fetch held for HoldMs is not a host that stopped sending: when
        // it fails, it fails for what the test looks at.
        Link.SetStallWindow(60000);
        Link.SetSlowGrace(60000);
        Import.Hooks.EmptySendQueues = [this] { Sender->ClearQueues(); };
        Import.Hooks.SetTournamentCode = [this](const QString &code) { Link.SetTournamentCode(code); };
        Import.Hooks.TournamentReset = [this] { Journals.SetTournament(Link.TournamentCode()); };
        MessageService().AskYesNo = [this](const QString &text) {
            Questions << text;
            return Answer;
        };
        Old = NewMatch(999);
        Journals.SetTournament(SavesFixtureCode);
    }
    ~RefreshSavesTest() override
    {
        Sender.reset();
        MessageService().AskYesNo = nullptr;
    }

    // The sender in real time, writing the journal.
    void StartJournalSender()
    {
        TMCSendThread::TOptions options;
        options.HostName = [] { return QStringLiteral("127.0.0.1"); };
        options.Journals = &Journals;
        Sender = std::make_unique<TMCSendThread>(Link, T, options);
        Sender->InstallQueueRelease(T);
        SaveHooks.SetSendThread(Sender.get());
    }

    TRefreshResult Refresh()
    {
        return RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), 5000);
    }

    // The keys of what the tournament's journal still holds.
    QStringList JournalKeys() const
    {
        QStringList keys;
        QFile file(Journals.FileNameFor(SavesFixtureCode));
        if (file.open(QIODevice::ReadOnly))
            for (const TJournalEntry &entry : ReadSendJournal(file.readAll()).Entries)
                keys << entry.Key;
        return keys;
    }

    TFetchHost Host{SavesFixtureFrame()};
    TConfiguration Configuration;
    TTournamentImport Import{T, Configuration};
    TSendJournals Journals{Dir.filePath(QStringLiteral("Queue"))};
    QStringList Questions;
    bool Answer = false;
    TMatch *Old = nullptr;
};

// A change saved during each of the fetches goes to the host while that
// fetch's document is on its way, not after it; the host took every one,
// so nothing is asked. Each document lacks the change saved during its
// fetch: the refresh fetches again, and after the last fetch keeps the
// tournament shown, which has them all. The next refresh, without a save,
// imports.
TEST_F(RefreshSavesTest, AChangeSavedDuringEachFetchReachesTheHostWhileTheDocumentComesAndIsNeverDropped)
{
    ASSERT_GT(Host.Port, 0);
    StartJournalSender();
    Host.OnFetchHeld = [this](int fetch) {
        Old->Note = QStringLiteral("saved during fetch %1").arg(fetch);
        Old->Save();
    };
    const TRefreshResult r = Refresh();

    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    EXPECT_EQ(Host.Fetches(), MaxRefreshFetches);
    const std::vector<TFetchHost::TUpdate> updates = Host.Updates();
    ASSERT_EQ(updates.size(), size_t(MaxRefreshFetches));
    for (int i = 0; i < MaxRefreshFetches; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(updates[size_t(i)].DuringFetch, i + 1);
        ASSERT_EQ(updates[size_t(i)].Matches.size(), 1u);
        EXPECT_EQ(updates[size_t(i)].Matches[0].first, 999);
        EXPECT_EQ(updates[size_t(i)].Matches[0].second, QStringLiteral("saved during fetch %1").arg(i + 1));
    }
    EXPECT_FALSE(r.Imported);
    EXPECT_TRUE(r.ChangedWhileFetched);
    EXPECT_EQ(r.ResultCode, 1);
    EXPECT_TRUE(r.DroppedChanges.isEmpty());
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_EQ(Old->Note, "saved during fetch 3");
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_TRUE(JournalKeys().isEmpty());
    EXPECT_EQ(r.ChangesWaiting, 0);
    EXPECT_EQ(FetchChangedMessage(r.ChangesWaiting),
              "Changes were saved at this station during each of the 3 fetches of the tournament. Fixtra has them, "
              "but not the tournament it sent: the current tournament, which shows them, was kept. Refresh again "
              "to fetch it.");

    Host.OnFetchHeld = nullptr;
    Host.Hold = false;
    const TRefreshResult again = Refresh();
    EXPECT_TRUE(again.Imported);
    EXPECT_EQ(T.Matches->ItemByID(999), nullptr);
}

// Three changes the host does not take before the fetch: the question says
// how many, and "Yes" gives up just those three (named as the desk knows
// them, a payment by its amount and player, and gone from the journal once
// the import replaced the model); none goes to the host afterwards, while a
// change saved during the fetch does, and is not given up.
TEST_F(RefreshSavesTest, YesDropsOnlyTheChangesTheHostDidNotTakeAndNamesEach)
{
    ASSERT_GT(Host.Port, 0);
    StartJournalSender();
    Host.UpdatesFail = true;
    TMatch *second = NewMatch(998);
    TMatch *during = NewMatch(997);
    TPlayer *player = NewPlayer(12);
    player->Name = QStringLiteral("Jansen");
    player->FirstName = QStringLiteral("Jan");
    Old->Note = QStringLiteral("not taken");
    Old->Save();
    second->Note = QStringLiteral("not taken either");
    second->Save();
    TPayment *payment = T.Payments->Add();
    payment->SetPlayer(player);
    payment->Amount = Currency::FromInt(25);
    payment->Save();
    const QString paymentLabel =
        QStringLiteral("The new payment of %1 for %2").arg(FormatCurrencyFixed(payment->Amount), player->FormatName());
    ASSERT_FALSE(player->FormatName().isEmpty());
    Answer = true;
    Host.OnFetchHeld = [&](int fetch) {
        if (fetch != 1)
            return;
        // The host is back, and the desk saves a change meanwhile.
        Host.UpdatesFail = false;
        Host.Hold = false;
        during->Note = QStringLiteral("saved during the fetch");
        during->Save();
    };
    const TRefreshResult r = Refresh();

    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(3)});
    EXPECT_EQ(DropQueuedChangesQuestion(2), "2 changes could not be delivered to Fixtra.\r\n"
                                            "Do you want to drop them and refresh the tournament?");
    EXPECT_EQ(DropQueuedChangesQuestion(1), "1 change could not be delivered to Fixtra.\r\n"
                                            "Do you want to drop it and refresh the tournament?");
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.Queued, TQueuedChanges::Dropped);
    QStringList dropped = r.DroppedChanges;
    dropped.sort();
    EXPECT_EQ(dropped.join(u'|').toStdString(),
              (paymentLabel + QStringLiteral("|The result of match 998|The result of match 999")).toStdString());
    EXPECT_EQ(DroppedChangeLogLine(QStringLiteral("The result of match 999")),
              "The result of match 999 was not delivered to Fixtra and was dropped");
    // The change saved during the fetch went, while the document came;
    // the three given up never did.
    const std::vector<TFetchHost::TUpdate> updates = Host.Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].DuringFetch, 1);
    ASSERT_EQ(updates[0].Matches.size(), 1u);
    EXPECT_EQ(updates[0].Matches[0].first, 997);
    EXPECT_EQ(Host.Fetches(), 2);
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_TRUE(JournalKeys().isEmpty());
}

// During one fetch the host takes a change and then no longer answers,
// so a second change saved during it is not taken: the desk is asked
// about the second alone, and "Yes" gives it up. The document of that
// fetch was written before the host took the first change, so it is not
// imported: the tournament is fetched again, and the document that
// replaces the model is one fetched after the change the host took.
TEST_F(RefreshSavesTest, AfterYesTheDocumentImportedIsFetchedAfterTheChangeTheHostTookDuringTheFetch)
{
    ASSERT_GT(Host.Port, 0);
    StartJournalSender();
    TMatch *second = NewMatch(998);
    Host.ReleaseOnUpdate = false;
    Answer = true;
    // Once the host has taken the first change, it stops answering and
    // the desk saves the second; once that has failed, the fetch goes on.
    int stage = 0;
    Sender->OnProcess = [&](TMCSendThread *, int status) {
        if (stage == 1 && status == TMCSendThread::StatusDelivered) {
            stage = 2;
            Host.UpdatesFail = true;
            QTimer::singleShot(0, [&] {
                second->Note = QStringLiteral("not taken");
                second->Save();
            });
        } else if (stage == 2 && status == TMCSendThread::StatusFailed) {
            stage = 3;
            Host.Hold = false;
            Host.Release();
        }
    };
    Host.OnFetchHeld = [&](int fetch) {
        if (fetch != 1)
            return;
        stage = 1;
        Old->Note = QStringLiteral("taken during the fetch");
        Old->Save();
    };
    const TRefreshResult r = Refresh();

    EXPECT_EQ(stage, 3);
    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(1)});
    const std::vector<TFetchHost::TUpdate> updates = Host.Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].DuringFetch, 1);
    ASSERT_EQ(updates[0].Matches.size(), 1u);
    EXPECT_EQ(updates[0].Matches[0], (std::pair{999, QStringLiteral("taken during the fetch")}));
    EXPECT_EQ(Host.Fetches(), 2);
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.DroppedChanges, QStringList{"The result of match 998"});
    EXPECT_TRUE(JournalKeys().isEmpty());
}

// During the last fetch the host takes a change and then no longer
// answers, so a second change saved during it is not taken. That fetch's
// document lacks the change the host took, so no answer could have it
// imported: the desk is not asked to drop the second change "and refresh",
// which neither answer would do. The change waits, queued and in the
// journal, and the desk is told so, not that the host has every change.
TEST_F(RefreshSavesTest, AChangeNotTakenDuringALastFetchThatIsNotImportedWaitsAndIsToldWithoutAQuestion)
{
    ASSERT_GT(Host.Port, 0);
    StartJournalSender();
    TMatch *second = NewMatch(998);
    Host.ReleaseOnUpdate = false;
    Answer = true;
    int held = 0;
    bool failed = false;
    Sender->OnProcess = [&](TMCSendThread *, int status) {
        if (status == TMCSendThread::StatusDelivered && held > 0 && held < MaxRefreshFetches) {
            Host.Release();
        } else if (status == TMCSendThread::StatusDelivered && held == MaxRefreshFetches && !failed) {
            Host.UpdatesFail = true;
            QTimer::singleShot(0, [&] {
                second->Note = QStringLiteral("not taken");
                second->Save();
            });
        } else if (status == TMCSendThread::StatusFailed && held == MaxRefreshFetches && !failed) {
            failed = true;
            Host.Release();
        }
    };
    Host.OnFetchHeld = [&](int fetch) {
        held = fetch;
        Old->Note = QStringLiteral("saved during fetch %1").arg(fetch);
        Old->Save();
    };
    const TRefreshResult r = Refresh();

    EXPECT_TRUE(failed);
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    EXPECT_EQ(Host.Fetches(), MaxRefreshFetches);
    const std::vector<TFetchHost::TUpdate> updates = Host.Updates();
    ASSERT_EQ(updates.size(), size_t(MaxRefreshFetches));
    EXPECT_EQ(updates.back().Matches, (std::vector<std::pair<int, QString>>{{999, "saved during fetch 3"}}));
    EXPECT_FALSE(r.Imported);
    EXPECT_TRUE(r.ChangedWhileFetched);
    EXPECT_EQ(r.ChangesWaiting, 1);
    EXPECT_TRUE(r.DroppedChanges.isEmpty());
    EXPECT_EQ(T.Matches->ItemByID(998), second);
    EXPECT_EQ(Sender->QueuedRecords(), 1);
    EXPECT_EQ(JournalKeys(), QStringList{"M998"});
    EXPECT_EQ(FetchChangedMessage(1),
              "Changes were saved at this station during each of the 3 fetches of the tournament. The tournament "
              "Fixtra sent does not show them: the current tournament, which shows them, was kept. Refresh again "
              "to fetch it. 1 change could not be delivered to Fixtra and waits to be sent.");
    EXPECT_EQ(FetchChangedMessage(2).toStdString(),
              "Changes were saved at this station during each of the 3 fetches of the tournament. The tournament "
              "Fixtra sent does not show them: the current tournament, which shows them, was kept. Refresh again "
              "to fetch it. 2 changes could not be delivered to Fixtra and wait to be sent.");
}

// A change saved while the desk is asked (a print job the print service
// finished marks its sheets meanwhile), which the host does not take
// either, was not asked about: "Yes" does not give it up with the change
// it asked about. It is asked about in its turn, once the document has
// come; "No" keeps both, queued and in the journal, and the tournament.
TEST_F(RefreshSavesTest, YesGivesUpOnlyWhatItAskedAboutNotAChangeSavedWhileItAsked)
{
    ASSERT_GT(Host.Port, 0);
    StartJournalSender();
    Host.UpdatesFail = true;
    Host.Hold = false;
    TMatch *printed = NewMatch(997);
    Old->Note = QStringLiteral("not taken");
    Old->Save();
    MessageService().AskYesNo = [&](const QString &text) {
        Questions << text;
        if (Questions.size() > 1)
            return false;
        printed->ScoreSheetPrinted = true;
        printed->Save();
        return true;
    };
    const TRefreshResult r = Refresh();

    EXPECT_EQ(Questions, (QStringList{DropQueuedChangesQuestion(1), DropQueuedChangesQuestion(1)}));
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(r.Queued, TQueuedChanges::Kept);
    EXPECT_TRUE(r.DroppedChanges.isEmpty());
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_EQ(Sender->QueuedRecords(), 2);
    QStringList keys = JournalKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"M997", "M999"}));
}

// "Yes" and then a document the import refuses: nothing replaced the
// model, so nothing is given up; the changes wait, queued and in the
// journal, as before the refresh.
TEST_F(RefreshSavesTest, YesAndARefusedDocumentKeepTheChanges)
{
    ASSERT_GT(Host.Port, 0);
    StartJournalSender();
    Host.UpdatesFail = true;
    Host.Hold = false;
    Old->Note = QStringLiteral("not taken");
    Old->Save();
    Answer = true;
    Import.MemoryCeiling = 1024;
    EXPECT_THROW(Refresh(), ETournamentImportError);
    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(1)});
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_EQ(Sender->QueuedCount(), 1);
    EXPECT_EQ(JournalKeys(), QStringList{"M999"});

    // Once the host takes it, it goes.
    Host.UpdatesFail = false;
    Import.MemoryCeiling = ImportMemoryCeiling();
    Sender->ErrorCount = 0;
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.Queued, TQueuedChanges::Sent);
    const std::vector<TFetchHost::TUpdate> updates = Host.Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].Matches[0].second, "not taken");
}

// A change saved during the last fetch that the host does not take is
// asked about alone; "No" keeps it, the changes the host took before it
// stay taken, and the tournament stays.
TEST_F(RefreshSavesTest, AChangeSavedDuringTheLastFetchThatTheHostDoesNotTakeIsAskedAboutAlone)
{
    ASSERT_GT(Host.Port, 0);
    StartJournalSender();
    Host.OnFetchHeld = [this](int fetch) {
        if (fetch == MaxRefreshFetches)
            Host.UpdatesFail = true;
        Old->Note = QStringLiteral("saved during fetch %1").arg(fetch);
        Old->Save();
        // The last fetch is not held for an update that cannot come.
        if (fetch == MaxRefreshFetches)
            Host.Release();
    };
    Answer = false;
    const TRefreshResult r = RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), 1000);
    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(1)});
    EXPECT_EQ(r.Queued, TQueuedChanges::Kept);
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(Host.Updates().size(), size_t(MaxRefreshFetches - 1));
    EXPECT_EQ(T.Matches->ItemByID(999), Old);
    EXPECT_EQ(JournalKeys(), QStringList{"M999"});
}

} // namespace
