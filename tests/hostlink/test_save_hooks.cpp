// The save hooks: which queue each saved record joins, the queued-saves
// log, and the refusal of a score with a gap.
#include "sender_test_util.h"

#include "hostlink/save_hooks.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/base/message_service.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sender_test;

namespace {

// The guard is held for the count alone and is gone on return. The tests then read Items without
// it, which relies on the sender staying at its pause.
template <typename List>
int Queued(List &queue)
{
    TListGuard guard(queue);
    return queue.Count();
}

} // namespace

// Binds the tournament's save callbacks to the hooks under test, so a test only calls Save on a
// record and then looks at three results: the sender's queues, the log file and the messages
// shown.
class SaveHooksTest : public ::testing::Test {
protected:
    SaveHooksTest()
    {
        CurrentTournament = &T;
        TMCSendThread::TOptions options;
        options.WakeUp = Wake;
        // Never stepped after its first pause: the queues stay as the hooks
        // leave them.
        Sender = std::make_unique<TMCSendThread>(Link, T, options);
        // A fatal ASSERT cannot be used in a constructor, so a failure here is recorded and the
        // setup goes on.
        EXPECT_TRUE(Wake->Started());
        LogFile = Dir.filePath(QStringLiteral("fxnetwork.log"));
        SaveHooks = std::make_unique<TDM>(Sender.get(), LogFile);
        // The callbacks look up SaveHooks when they run, not when they are set. A test may replace
        // one of them, as the unwritable log test does.
        T.OnSaveMatch = [this](TMatch *m) { SaveHooks->SaveRecord(TRecordKind::Match, m); };
        T.OnSavePlayer = [this](TPlayer *p) { SaveHooks->SaveRecord(TRecordKind::Player, p); };
        T.OnSaveCourt = [this](TCourt *c) { SaveHooks->SaveRecord(TRecordKind::Court, c); };
        T.OnSaveMatchWarning = [this](TMatchWarning *w) { SaveHooks->SaveRecord(TRecordKind::MatchWarning, w); };
        T.OnSavePayment = [this](TPayment *p) { SaveHooks->SaveRecord(TRecordKind::Payment, p); };
        // Collects the texts instead of showing them, so that a test can compare a refusal word
        // for word.
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
    }
    // The message callback captures this fixture and must not outlive it. The sender goes while
    // the tournament, the link and CurrentTournament are still there. SaveHooks keeps its plain
    // pointer to the sender until the members are destroyed, so nothing may be saved after the
    // reset.
    ~SaveHooksTest() override
    {
        MessageService().ShowMessage = nullptr;
        Sender.reset();
        CurrentTournament = nullptr;
    }

    // The texts of the log's lines; a line whose stamp is malformed shows
    // as "?" and the line itself.
    QStringList LogTexts() const
    {
        // Group 2 is the text after the stamp: "2024/03/05 07:08:09.010: NEW payment" gives "NEW
        // payment". A stamp alone matches too and gives an empty text.
        static const QRegularExpression stamp(
            QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}(: (.*))?$"));
        QFile file(LogFile);
        // No file reads as no lines, which is what the refused scores expect after the log was
        // removed.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList out;
        // Skipping empty parts drops the piece after the last line end. A line logged with an
        // empty text is kept, because it still has its stamp.
        for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = stamp.match(line);
            out << (m.hasMatch() ? m.captured(2) : QStringLiteral("?") + line);
        }
        return out;
    }

    TMatch *NewMatch(int id)
    {
        TMatch *m = T.Matches->Add();
        m->ID = id;
        return m;
    }

    // Members are destroyed in reverse order, so the folder, the tournament and the link, declared
    // first, outlast the sender and the hooks.
    QTemporaryDir Dir;
    TTournament T;
    TFXMCBase Link;
    std::shared_ptr<TSteppedWakeUp> Wake = std::make_shared<TSteppedWakeUp>();
    std::unique_ptr<TMCSendThread> Sender;
    QString LogFile;
    std::unique_ptr<TDM> SaveHooks;
    QStringList Messages;
};

TEST_F(SaveHooksTest, EachKindJoinsItsQueueAndWritesItsLine)
{
    TMatch *match = NewMatch(5);
    // Saves of one record are not merged: three saves make three queue entries and three log
    // lines.
    for (int i = 0; i < 3; ++i)
        match->Save();
    TPlayer *player = T.Players->Add();
    player->ID = 8;
    player->Save();
    TCourt *court = T.Courts->Add();
    court->ID = 3;
    court->Save();
    TMatchWarning *known = T.MatchWarnings->Add();
    known->ID = 12;
    known->Save();
    TMatchWarning *made = T.MatchWarnings->Add();
    // The ID picks the queue: this warning with -1 counts as new, while the one with 12 counts as
    // known. For the payment below, 0 is new and 57 is known.
    made->ID = -1;
    made->Save();
    TPayment *payment = T.Payments->Add();
    payment->ID = 0;
    payment->Save();
    payment->ID = 57;
    payment->Save();

    // The comparison is exact, including the order of the saves and the space that ends the line
    // of the new warning.
    EXPECT_EQ(LogTexts(), QStringList({
                              QStringLiteral("Saved match 5"),
                              QStringLiteral("Saved match 5"),
                              QStringLiteral("Saved match 5"),
                              QStringLiteral("Saved player 8"),
                              QStringLiteral("Saved Court 3"),
                              QStringLiteral("Saved matchwarning 12"),
                              QStringLiteral("NEW matchwarning "),
                              QStringLiteral("NEW payment"),
                              QStringLiteral("Saved payment 57"),
                          }));
    EXPECT_EQ(Queued(Sender->MatchList), 3);
    EXPECT_EQ(Sender->MatchList.Items(2), match);
    EXPECT_EQ(Queued(Sender->PlayerList), 1);
    EXPECT_EQ(Queued(Sender->CourtList), 1);
    ASSERT_EQ(Queued(Sender->MatchWarningList), 1);
    EXPECT_EQ(Sender->MatchWarningList.Items(0), known);
    ASSERT_EQ(Queued(Sender->NewMatchWarningList), 1);
    EXPECT_EQ(Sender->NewMatchWarningList.Items(0), made);
    ASSERT_EQ(Queued(Sender->NewPaymentList), 1);
    ASSERT_EQ(Queued(Sender->PaymentList), 1);
    // The same payment object now stands in both payment queues, since it was saved once before
    // and once after it got its ID.
    EXPECT_EQ(Sender->PaymentList.Items(0), payment);
    // 3 matches, 1 player, 1 court, 2 warnings and 2 payments make 9.
    EXPECT_EQ(Sender->QueuedCount(), 9);
    EXPECT_TRUE(Messages.isEmpty());

    Sender->ClearQueues();
    EXPECT_EQ(Sender->QueuedCount(), 0);
}

TEST_F(SaveHooksTest, DeletedPaymentAndWarningLeaveTheirQueues)
{
    // Without this a deleted record would stay queued. One Delete has to take out every entry of
    // its record, here both of the payment's.
    Sender->InstallQueueRelease(T);
    TPayment *payment = T.Payments->Add();
    payment->Save();
    payment->Save();
    TMatchWarning *warning = T.MatchWarnings->Add();
    warning->ID = 4;
    warning->Save();
    ASSERT_EQ(Sender->QueuedCount(), 3);
    payment->Delete();
    warning->Delete();
    EXPECT_EQ(Sender->QueuedCount(), 0);
}

TEST_F(SaveHooksTest, DeletedMatchCourtAndPlayerLeaveTheirQueues)
{
    struct Case {
        const char *Kind;
        std::function<void()> SaveTwice;
        std::function<void()> Delete;
    };
    Sender->InstallQueueRelease(T);
    TMatch *match = NewMatch(5);
    TCourt *court = T.Courts->Add();
    court->ID = 3;
    TPlayer *player = T.Players->Add();
    player->ID = 8;
    const Case cases[] = {
        {"match", [&] { match->Save(), match->Save(); }, [&] { match->Delete(); }},
        {"court", [&] { court->Save(), court->Save(); }, [&] { court->Delete(); }},
        {"player", [&] { player->Save(), player->Save(); }, [&] { player->Delete(); }},
    };
    for (const Case &c : cases) {
        c.SaveTwice();
        // Exactly 2 also shows that the case before left nothing behind, as all cases share one
        // sender.
        ASSERT_EQ(Sender->QueuedCount(), 2) << c.Kind;
        c.Delete();
        EXPECT_EQ(Sender->QueuedCount(), 0) << c.Kind;
    }
    // Counts cannot be negative, so a sum of 0 means that each list is empty.
    EXPECT_EQ(T.Matches->Count() + T.Courts->Count() + T.Players->Count(), 0);
}

TEST_F(SaveHooksTest, ReleaseHooksOutliveTheSenderHarmlessly)
{
    Sender->InstallQueueRelease(T);
    TMatch *match = NewMatch(5);
    match->Save();
    // The hooks hold a plain pointer to the sender, so it is cleared before the sender goes.
    SaveHooks->SetSendThread(nullptr);
    Sender.reset();
    // The release callbacks are still installed on the tournament, and this Delete runs them with
    // no sender left.
    match->Delete();
    EXPECT_EQ(T.Matches->Count(), 0);
}

TEST_F(SaveHooksTest, SavesInsideABatchReachNeitherQueueNorLog)
{
    TMatch *match = NewMatch(6);
    TPayment *payment = T.Payments->Add();
    {
        TTransactionGuard batch(*T.Transaction);
        match->Save();
        payment->Save();
        EXPECT_EQ(Sender->QueuedCount(), 0);
        // Emptied before the guard ends, so the checks after the block show that neither save
        // comes through late.
        T.Transaction->ClearLists();
    }
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(LogFile));
}

TEST_F(SaveHooksTest, ScoreWithAnEmptySetBeforeAScoredOneIsRefused)
{
    struct Case {
        const char *Name;
        std::vector<std::pair<int, int>> Sets;
        bool Refused;
    };
    // A set counts as scored once either side has points, so 0-21 is a score and only 0-0 is
    // empty. In 21-15, 0-0, 21-10 the third set is scored after an empty second, which is refused;
    // in 21-15, 0-0, 0-0 nothing scored follows the gap, which is accepted. The last case puts the
    // gap at set six, so the check has to reach the seventh set.
    const Case cases[] = {
        {"no set scored", {}, false},
        {"sets in order", {{21, 15}, {15, 21}, {21, 19}}, false},
        {"empty sets at the end", {{21, 15}, {0, 0}, {0, 0}}, false},
        {"one side's score is a score", {{0, 21}, {0, 5}}, false},
        {"gap in the middle", {{21, 15}, {0, 0}, {21, 10}}, true},
        {"first set empty", {{0, 0}, {21, 15}}, true},
        {"gap before the seventh", {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 1}}, true},
    };
    int id = 100;
    for (const Case &c : cases) {
        // The messages, the log and the queues carry over between cases, so all three are emptied
        // for each one.
        Messages.clear();
        QFile::remove(LogFile);
        Sender->ClearQueues();
        TMatch *match = NewMatch(++id);
        for (size_t s = 0; s < c.Sets.size(); ++s) {
            // Sets and sides are numbered from 1, the vector from 0.
            match->SetScores(int(s) + 1, 1, c.Sets[s].first);
            match->SetScores(int(s) + 1, 2, c.Sets[s].second);
        }
        match->Save();
        if (c.Refused) {
            EXPECT_EQ(Messages, QStringList(QStringLiteral("The score of match %1 has a set without a score before a "
                                                           "set with a score. The result is not sent to Fixtra: "
                                                           "enter the sets in order.")
                                                .arg(id)))
                << c.Name;
            EXPECT_EQ(Sender->QueuedCount(), 0) << c.Name;
            EXPECT_TRUE(LogTexts().isEmpty()) << c.Name;
        } else {
            EXPECT_TRUE(Messages.isEmpty()) << c.Name;
            EXPECT_EQ(Queued(Sender->MatchList), 1) << c.Name;
            EXPECT_EQ(LogTexts(), QStringList(QStringLiteral("Saved match %1").arg(id))) << c.Name;
        }
    }
}

TEST_F(SaveHooksTest, LogFileIsCreatedAndAnUnwritableOneLosesTheLineOnly)
{
    ASSERT_FALSE(QFileInfo::exists(LogFile));
    SaveHooks->Log(QStringLiteral("first"));
    SaveHooks->Log(QString());
    EXPECT_EQ(LogTexts(), QStringList({QStringLiteral("first"), QString()}));

    TDM lost(Sender.get(), Dir.filePath(QStringLiteral("missing/folder/fxnetwork.log")));
    TMatch *match = NewMatch(7);
    // Takes the place of the fixture's callback and refers to a local object, so no match may be
    // saved once this test's body has ended.
    T.OnSaveMatch = [&lost](TMatch *m) { lost.SaveRecord(TRecordKind::Match, m); };
    match->Save();
    EXPECT_EQ(Queued(Sender->MatchList), 1);
    // The missing folders are not created for the log, and the match was queued all the same.
    EXPECT_FALSE(QFileInfo::exists(lost.LogFileName()));
}

TEST(QueuedSavesLog, LineAndFileName)
{
    // Single digits show the padding: month 3 becomes 03 and 10 milliseconds become 010.
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9, 10));
    EXPECT_EQ(QueuedSavesLogLine(when, QStringLiteral("NEW payment")), u"2024/03/05 07:08:09.010: NEW payment");
    // With an empty text the colon and the space are left out as well.
    EXPECT_EQ(QueuedSavesLogLine(when, QString()), u"2024/03/05 07:08:09.010");
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QFileInfo log(QueuedSavesLogFileName());
    // completeBaseName cuts only the last suffix, so a program named a.b.exe would log to a.b.log,
    // in its own folder.
    EXPECT_EQ(log.fileName(), program.completeBaseName() + QStringLiteral(".log"));
    EXPECT_EQ(log.absolutePath(), program.absolutePath());
}
