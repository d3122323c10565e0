// The road of one result from the match dialog: after a login to
// fixtra-host serving the badminton sample, a result typed into the dialog
// opened from the main window goes up as one SENDUPDATE (the match with
// its sets, winner and status, the players' last time on court, the freed
// court), the winner moves on in the draw, the lists reclassify and the
// window logs the change; a result changed afterwards goes up again, the
// later round follows, and the next-match-warned question marks the new
// winner for the next match.

#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"
#include "station/log_texts.h"

#include "hostlink/save_hooks.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/draws/match.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/score_edit_box.h"
#include "station/forms/login_dialog.h"
#include "station/forms/match_properties.h"
#include "station/forms/next_match_warned.h"
#include "station/forms/payment_properties.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_model.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using hostlink_test::THostProcess;

// Runs a whole station window against a real host process and checks what the host wrote to its
// journal. Login and EnterResult open modal dialogs, so each arms a zero timer first, and the
// timer works the dialog from inside its own event loop. Changes stay in the sender's queue until
// the test calls RunLoop on the stepped wake-up. A test can therefore check the queue before
// anything is sent, and then the journal afterwards.
class MatchDialogHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.Timeout = 3000;
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        // The test and the sender share this object, which is how RunLoop lets the test decide
        // when a pass takes place.
        Options.SenderWakeUp = WakeUp;
        // Messages and questions go into one list, so a single check for an empty list shows that
        // neither came up.
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [this](TMsgDlgType, const QString &text) {
            Messages << text;
            return true;
        };
    }
    void TearDown() override
    {
        // The window stops while the replaced message functions are still in place, so nothing it
        // reports on the way out opens a real box and blocks the test.
        Window.Stop();
        StationMessages() = TStationMessages();
    }

    void Login(int hostPort)
    {
        // The port is known only once the host runs, so it is filled in here and must be set
        // before Start takes the options.
        Options.ServerPort = hostPort;
        Window.Start(Options);
        ASSERT_TRUE(WakeUp->Started());
        // Armed before the click at the end, because that click does not return until the login
        // dialog closes.
        QTimer::singleShot(0, [this] {
            TfrmLogin *dialog = Window->LoginDialog();
            ASSERT_NE(dialog, nullptr);
            dialog->edtFXServer->setText(QStringLiteral("127.0.0.1"));
            dialog->edtPassword->setText(QStringLiteral("secret"));
            dialog->Button2->click();
            // The first click may already finish the login. The second button is pressed only if
            // the dialog is still open.
            if (dialog->isVisible())
                dialog->Button1->click();
        });
        Window->Button1Click();
    }

    // Opens the match's dialog as the lists do; Fill runs on the dialog
    // once it is shown, then "OK" is pressed. When the next-match-warned
    // question follows, Warned runs on it and "OK" is pressed there too.
    void EnterResult(TMatch *match, const std::function<void(TfrmMatchProperties &)> &fill,
                     const std::function<void(TfrmNextMatchWarned &)> &warned = {})
    {
        // Cleared for each call, so the flag tells about this result and not an earlier one.
        WarnedShown = false;
        QTimer::singleShot(0, [this, fill, warned] {
            auto *dialog = dynamic_cast<TfrmMatchProperties *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            // Armed before "OK" is pressed, since the question would open its own modal loop and
            // nothing after it could reach it. If no question comes, the cast gives null and the
            // timer does nothing.
            QTimer::singleShot(0, [this, warned] {
                auto *next = dynamic_cast<TfrmNextMatchWarned *>(QApplication::activeModalWidget());
                if (!next)
                    return;
                WarnedShown = true;
                if (warned)
                    warned(*next);
                next->Button3->click();
            });
            dialog->Button3->click();
            // A refused result leaves the dialog open.
            if (dialog->isVisible())
                dialog->Button2->click();
        });
        match->Properties();
    }

    // Reads the whole file anew on each call, one JSON object per line. A caller that wants only
    // the new lines has to remember the earlier count. A file that cannot be opened gives an empty
    // list.
    QList<QJsonObject> Journal() const
    {
        QList<QJsonObject> lines;
        QFile file(JournalFile);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QJsonDocument::fromJson(line).object();
        return lines;
    }
    QStringList Log() const { return LogTexts(Window->LogFileName()); }

    // Declared first and so destroyed last: the station's files and the journal lie in it.
    QTemporaryDir Folder;
    QString JournalFile;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
    TStationRun Window;
    QStringList Messages;
    bool WarnedShown = false;
};

// A scheduled first-round match between two entries whose winner goes on
// to a match that waits for it.
TMatch *PlayableMatch(TTournament &t)
{
    for (int i = 0; i < t.ScheduledMatches.Count(); ++i) {
        TMatch *m = t.ScheduledMatches.Get(i);
        // Reversed matches are left out so that the side shown first is side 1 of the match. The
        // scores typed into the dialog can then be compared directly with the sets the host
        // received.
        if (m->Winner() == 0 && m->Entry1() && m->Entry2() && m->WinnerTo && !m->ReverseHomeAway &&
            m->WinnerTo->Winner() == 0)
            return m;
    }
    return nullptr;
}

TEST_F(MatchDialogHostTest, AResultReachesTheHostInOneUpdateAndMovesTheWinnerOn)
{
    const QString sample = Folder.filePath(QStringLiteral("badminton.xml"));
    {
        // The inner block closes the file, and so flushes it, before the host process reads it.
        QFile file(sample);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteSampleDocument(TSampleSport::Badminton, TSampleOptions{}));
    }
    JournalFile = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), sample,
                       QStringLiteral("--journal"), JournalFile});
    ASSERT_GT(host.Port, 0);
    Login(host.Port);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    TTournament &t = *CurrentTournament;
    ASSERT_EQ(t.Sport, 2);
    // The login itself leaves nothing queued, so what is found in the queue later comes from the
    // result.
    ASSERT_EQ(Window.SendThread().QueuedCount(), 0);
    // Switched off for the first result, so that EnterResult must not meet the question. It is
    // switched on again for the second.
    t.CheckNextMatchWarned = false;

    TMatch *match = PlayableMatch(t);
    ASSERT_NE(match, nullptr);
    TMatch *next = match->WinnerTo;
    TEntry *side1 = match->Entry1();
    TEntry *side2 = match->Entry2();
    // The match is on a court.
    ASSERT_GT(t.Courts->Count(), 0);
    TCourt *court = t.Courts->Items(0);
    // A court that already holds a match gives it up first. Then court and match are linked in
    // both directions, as the dialog has to undo the court's side.
    if (court->Match)
        court->Match->SetCourt(nullptr);
    court->Match = match;
    match->SetCourt(court);
    const int finishedBefore = t.FinishedMatches.Count();

    EnterResult(match, [](TfrmMatchProperties &d) {
        d.ScoreEditBox1->Score.Set(1, 1, 21);
        d.ScoreEditBox1->Score.Set(1, 2, 15);
        d.ScoreEditBox1->Score.Set(2, 1, 21);
        d.ScoreEditBox1->Score.Set(2, 2, 18);
        d.SetWinnerFromScore();
        d.udShuttles->setValue(3);
    });
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_FALSE(WarnedShown);
    ASSERT_EQ(match->Winner(), 1);
    // The winner moved on; the court is free; the lists reclassified.
    EXPECT_EQ(match->Entry(), side1);
    // Either side is accepted, because the chosen match may feed side 1 or side 2 of the next one.
    EXPECT_TRUE(next->Entry1() == side1 || next->Entry2() == side1);
    EXPECT_EQ(court->Match, nullptr);
    EXPECT_LT(t.ScheduledMatches.IndexOf(match), 0);
    EXPECT_GE(t.FinishedMatches.IndexOf(match), 0);
    EXPECT_EQ(t.FinishedMatches.Count(), finishedBefore + 1);
    // The page's list must show as many rows as the filtered list has, which may be fewer than all
    // finished matches.
    EXPECT_EQ(Window->MatchesPage().MatchModel(Window->MatchesPage().MatchList(2))->rowCount(),
              t.FilteredFinishedMatches.Count());
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Match winner updated (old:0)") + match->LogInfo()))
        << qPrintable(log.join(u'\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("Court %1 free by match winner ").arg(court->Name) + match->LogInfo()));

    // One pass of the sender: one SENDUPDATE with everything queued.
    ASSERT_GT(Window.SendThread().QueuedCount(), 0);
    ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Window.SendThread().QueuedCount(), 0);
    QList<QJsonObject> lines = Journal();
    ASSERT_FALSE(lines.isEmpty());
    // Collects the request numbers of all lines. Match, court and players arrive as separate
    // records, and a single number in the set shows that they travelled in one request.
    std::set<qint64> requests;
    QJsonObject sent;
    bool courtSent = false, playerSent = false;
    for (const QJsonObject &line : lines) {
        EXPECT_EQ(line.value(u"action").toString(), QStringLiteral("SENDUPDATE"));
        requests.insert(line.value(u"request").toInteger());
        const QJsonObject record = line.value(u"record").toObject();
        const QString group = line.value(u"group").toString();
        if (group == u"Matches" && record.value(u"ID").toInt() == match->ID)
            sent = record;
        if (group == u"Courts" && record.value(u"ID").toInt() == court->ID)
            courtSent = record.value(u"MatchID").toInt() == 0;
        if (group == u"Players" && record.value(u"ID").toInt() == side1->Player1()->ID)
            playerSent = !record.value(u"LastTimeOnCourt").toString().isEmpty();
    }
    EXPECT_EQ(requests.size(), 1u);
    ASSERT_FALSE(sent.isEmpty()) << qPrintable(QJsonDocument(lines.first()).toJson());
    EXPECT_EQ(sent.value(u"Winner").toInt(), 1);
    EXPECT_EQ(sent.value(u"ScoreStatus").toInt(), 0);
    EXPECT_EQ(sent.value(u"Shuttles").toInt(), 3);
    // The match keeps its court in the record, although the court itself is sent with MatchID 0.
    // The court is free, but where the match was played is not lost.
    EXPECT_EQ(sent.value(u"CourtID").toInt(), court->ID);
    EXPECT_TRUE(courtSent);
    EXPECT_TRUE(playerSent);
    const QJsonArray sets = sent.value(u"Sets").toArray();
    // Only the two played sets are sent. The third, left at 0-0, does not appear.
    ASSERT_EQ(sets.size(), 2) << QJsonDocument(sent).toJson(QJsonDocument::Compact).constData();
    EXPECT_EQ(sets[0].toObject().value(u"T1").toInt(), 21);
    EXPECT_EQ(sets[0].toObject().value(u"T2").toInt(), 15);
    EXPECT_EQ(sets[1].toObject().value(u"T1").toInt(), 21);
    EXPECT_EQ(sets[1].toObject().value(u"T2").toInt(), 18);

    // The result changed: side 2 won after all. It goes up again, the next
    // match now holds side 2, and the question marks its players.
    t.CheckNextMatchWarned = true;
    // Without a play time the next match would get no warning, so one is set an hour after this
    // match: 1/24 of a day.
    if (next->PlayTime() == 0)
        next->SetPlayTime(match->PlayTime() + 1.0 / 24.0);
    // Lines from here on belong to the second result. Counting from the start would find the first
    // update again.
    const int linesBefore = static_cast<int>(lines.size());
    EnterResult(
        match,
        [](TfrmMatchProperties &d) {
            d.ScoreEditBox1->Score.Set(1, 1, 15);
            d.ScoreEditBox1->Score.Set(1, 2, 21);
            d.ScoreEditBox1->Score.Set(2, 1, 18);
            d.ScoreEditBox1->Score.Set(2, 2, 21);
            d.rgTeam2->setChecked(true);
        },
        [](TfrmNextMatchWarned &w) { w.chkWarned->setChecked(true); });
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_TRUE(WarnedShown);
    EXPECT_EQ(match->Winner(), 2);
    EXPECT_EQ(match->Entry(), side2);
    EXPECT_TRUE(next->Entry1() == side2 || next->Entry2() == side2);
    // The former winner must be taken out of the next match, and not just joined there by the new
    // one.
    EXPECT_FALSE(next->Entry1() == side1 || next->Entry2() == side1);
    EXPECT_TRUE(next->IsPlayerWarned(side2->Player1()));
    EXPECT_TRUE(Log().contains(QStringLiteral("Match winner updated (old:1)") + match->LogInfo()));

    ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Window.SendThread().QueuedCount(), 0);
    lines = Journal();
    bool resent = false, warningSent = false;
    for (int i = linesBefore; i < lines.size(); ++i) {
        const QJsonObject record = lines[i].value(u"record").toObject();
        const QString group = lines[i].value(u"group").toString();
        if (group == u"Matches" && record.value(u"ID").toInt() == match->ID)
            resent = record.value(u"Winner").toInt() == 2;
        // The group's name is compared without regard to case, and the record is recognised by the
        // player it warns.
        if (group.compare(u"MatchWarnings", Qt::CaseInsensitive) == 0 &&
            record.value(u"PlayerID").toInt() == side2->Player1()->ID)
            warningSent = true;
    }
    EXPECT_TRUE(resent);
    EXPECT_TRUE(warningSent);
}

// "Pay" on the match dialog: the payment of the balance goes up by
// ADDRECORD and comes back with its host ID, also when the match dialog is
// cancelled afterwards; a payment cancelled after "Apply" leaves the model
// and the sender's queues and never reaches the host.
TEST_F(MatchDialogHostTest, APaymentMadeAtTheDeskReachesTheHostByAddRecord)
{
    const QString sample = Folder.filePath(QStringLiteral("badminton.xml"));
    {
        QFile file(sample);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteSampleDocument(TSampleSport::Badminton, TSampleOptions{}));
    }
    JournalFile = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), sample,
                       QStringLiteral("--journal"), JournalFile});
    ASSERT_GT(host.Port, 0);
    Login(host.Port);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    TTournament &t = *CurrentTournament;
    ASSERT_EQ(Window.SendThread().QueuedCount(), 0);
    t.CheckNextMatchWarned = false;
    TMatch *match = PlayableMatch(t);
    ASSERT_NE(match, nullptr);
    TPlayer *player = match->Entry1()->Player1();
    ASSERT_NE(player, nullptr);
    // The sample's fees; without any the desk charges one of its own.
    if (player->AmountDue() <= Currency()) {
        t.FeeType = 1;
        t.Fee1 = t.Fee2 = t.Fee3 = Currency::FromInt(20);
        player->Discount = Currency();
    }
    const Currency due = player->AmountDue();
    ASSERT_GT(due, Currency());
    const int paymentsBefore = t.Payments->Count();
    const int playerPaymentsBefore = player->Payments.Count();

    // Pay with the payment dialog's action, then cancel the match dialog.
    auto payInDialog = [match](const std::function<void(TfrmPaymentProperties &)> &act) {
        QTimer::singleShot(0, [act] {
            auto *dialog = dynamic_cast<TfrmMatchProperties *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Button 0 pays for row 1, so that row must hold the player whose balance is checked
            // below.
            ASSERT_EQ(dialog->Players[0], dialog->Match->Entry1()->Player1());
            QTimer::singleShot(0, [act] {
                auto *payment = dynamic_cast<TfrmPaymentProperties *>(QApplication::activeModalWidget());
                ASSERT_NE(payment, nullptr);
                act(*payment);
                // If the action left the payment dialog open, it is closed here, or the click on
                // btnPay would not return.
                if (payment->isVisible())
                    payment->reject();
            });
            dialog->btnPay[0]->click();
            dialog->Button2->click();
        });
        match->Properties();
    };
    QString guid;
    TPayment *made = nullptr;
    payInDialog([&](TfrmPaymentProperties &p) {
        // The payment already exists with its GUID when the dialog opens. Both are kept, as the
        // dialog is gone by the time they are checked.
        made = p.Payment;
        guid = made->GUID;
        EXPECT_EQ(p.edtAmount->text(), FormatCurrencyFixed(due));
        EXPECT_EQ(p.cbPaymentType->currentText(), QStringLiteral("Cash"));
        p.edtCode->setText(QStringLiteral("DESK-1"));
        p.Button3->click();
    });
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(t.Payments->Count(), paymentsBefore + 1);
    EXPECT_EQ(player->Payments.Count(), playerPaymentsBefore + 1);
    EXPECT_EQ(player->AmountDue(), Currency());
    // No ID from the host yet. It arrives with the answer to ADDRECORD, so after the sender's pass
    // the same object has one above zero.
    EXPECT_LE(made->ID, 0);
    ASSERT_EQ(Window.SendThread().QueuedCount(), 1);
    ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Window.SendThread().QueuedCount(), 0);
    EXPECT_GT(made->ID, 0);
    QList<QJsonObject> lines = Journal();
    int added = 0;
    for (const QJsonObject &line : lines) {
        if (line.value(u"group").toString() != u"Payments")
            continue;
        const QJsonObject record = line.value(u"record").toObject();
        EXPECT_EQ(line.value(u"action").toString(), QStringLiteral("ADDRECORD"));
        // Until the host has given an ID, the GUID is what ties the record to the payment. It is
        // compared in upper case, so the way it is written does not matter.
        EXPECT_EQ(record.value(u"GUID").toString().toUpper(), guid.toUpper());
        EXPECT_EQ(record.value(u"Code").toString(), QStringLiteral("DESK-1"));
        ++added;
    }
    EXPECT_EQ(added, 1) << lines.size();

    // Apply, then Cancel: queued, then gone from the queue and the model.
    t.FeeType = 1;
    // Raises the fee above what was just paid, so that the player owes something again and a
    // second payment can be made.
    t.Fee1 = t.Fee2 = t.Fee3 = due + Currency::FromInt(50);
    const Currency second = player->AmountDue();
    ASSERT_GT(second, Currency());
    int queuedAfterApply = -1;
    payInDialog([&](TfrmPaymentProperties &p) {
        p.Button1->click();
        // Read while the dialog is still open, because the "Cancel" that follows takes the payment
        // out of the queue again. The starting value of -1 would show that this action never ran.
        queuedAfterApply = Window.SendThread().QueuedCount();
        p.Button2->click();
    });
    EXPECT_EQ(queuedAfterApply, 1);
    EXPECT_EQ(Window.SendThread().QueuedCount(), 0);
    EXPECT_EQ(t.Payments->Count(), paymentsBefore + 1);
    EXPECT_EQ(player->Payments.Count(), playerPaymentsBefore + 1);
    EXPECT_EQ(player->AmountDue(), second);
    ASSERT_TRUE(WakeUp->RunLoop());
    // The sender had its pass and the journal did not grow, so the cancelled payment left no trace
    // at the host.
    EXPECT_EQ(Journal().size(), lines.size());
}

} // namespace
