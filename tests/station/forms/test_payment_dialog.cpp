// The payment dialog on its own (the organisation's types, a read-only
// payment, the two refusals, what OK and Apply write and save) and the
// match dialog's payments page: the live balance, "Pay" with OK, with
// Cancel, after an Apply, and with nothing due; "Receipt" previewing the
// row's player's receipt; the two hidden lists.

#include "station/match_builders.h"
#include "support/c_locale.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/draws/code_violation.h"
#include "model/people/payment.h"
#include "model/tournament/message_match.h"
#include "model/tournament/tournament_message.h"
#include "model/vocabulary/code_texts.h"
#include "platform/image_list.h"
#include "platform/program_helpers.h"
#include "reports/core/report_preview.h"
#include "reports/pdf_reader.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/station_icons.h"
#include "station/forms/match_properties.h"
#include "station/forms/payment_properties.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace station_test;

// Tests the payment dialog both directly, by filling it with SetPayment and pressing its buttons,
// and through the match dialog, whose "Pay" button creates a payment and opens the dialog on it.
// The tournament is a plain member without a running station, and its save and delete hooks only
// record which payments they were called for. Messages are collected in the same way, so a refusal
// can be checked by its text. Direct tests need no event loop, while Pay queues its steps ahead of
// the click because the click blocks until the modal dialog closes.
class PaymentDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        T.Sport = 2;
        T.FeeType = 1;
        // A fee of 25 per player is the starting point of every balance below.
        T.Fee1 = Currency::FromInt(25);
        // The recorded pointers are only compared with others, never followed, so it does not
        // matter whether a deleted payment still exists.
        T.OnSavePayment = [this](TPayment *p) { Saved.push_back(p); };
        T.OnDeletePayment = [this](TPayment *p) { Deleted.push_back(p); };
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        Draw = AddDraw(T, 1, QStringLiteral("Men's Singles"));
        P1 = AddPlayer(T, 1, QStringLiteral("Anna"), QStringLiteral("Alder"));
        P2 = AddPlayer(T, 2, QStringLiteral("Bea"), QStringLiteral("Birch"));
        E1 = AddEntry(T, 1, P1);
        E2 = AddEntry(T, 2, P2);
        M = AddMatch(T, 10, Draw, E1, E2, EncodeDateTime(2026, 12, 15, 10, 0));
    }
    // The hook captures this fixture, so it is replaced before the fixture goes away.
    void TearDown() override { StationMessages() = TStationMessages(); }

    // Keeps the order of the list, so a comparison also catches types that are merely out of
    // place.
    static QStringList Types(const TfrmPaymentProperties &d)
    {
        QStringList texts;
        for (int i = 0; i < d.cbPaymentType->count(); ++i)
            texts << d.cbPaymentType->itemText(i);
        return texts;
    }
    // Puts a payment straight into the tournament, past the dialog. The seconds in its date let a
    // test see that the time field does not cut them off.
    TPayment *NewPayment(TPlayer *player, Currency amount, int type)
    {
        TPayment *pay = T.Payments->Add();
        pay->SetPlayer(player);
        pay->Amount = amount;
        pay->PaymentType = type;
        pay->PaymentDate = EncodeDateTime(2026, 12, 14, 9, 30, 15);
        return pay;
    }
    // Runs Act on the payment dialog once "Pay" of the row has opened it;
    // Act must close it.
    void Pay(TfrmMatchProperties &d, int row, const std::function<void(TfrmPaymentProperties &)> &act)
    {
        Shown = false;
        // Must be queued before the click, which returns only when the payment dialog has closed.
        QTimer::singleShot(0, [this, act] {
            auto *dialog = dynamic_cast<TfrmPaymentProperties *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Shown = true;
            act(*dialog);
            // A failed ASSERT in act returns early and may leave the dialog open; rejecting it
            // lets the click return.
            if (dialog->isVisible())
                dialog->reject();
        });
        // The row counts from 0: the first player of side 1 is row 0, the first of side 2 is row
        // 2.
        d.btnPay[row]->click();
    }

    TTournament T;
    TDraw *Draw = nullptr;
    TPlayer *P1 = nullptr, *P2 = nullptr;
    TEntry *E1 = nullptr, *E2 = nullptr;
    TMatch *M = nullptr;
    std::vector<TPayment *> Saved, Deleted;
    QStringList Messages;
    bool Shown = false;
};

TEST_F(PaymentDialogTest, TheTypesFollowTheOrganisation)
{
    // Organisation 0 shows the four basic types; the others add theirs at fixed places in between
    // or, like "Cheque", at the end.
    const struct {
        int Organization;
        QStringList Types;
    } cases[] = {
        {17, {"Cash", "Paypal", "Stripe", "Admin", "CreditCard", "Bank", "Cheque"}},
        {0, {"Cash", "Paypal", "CreditCard", "Bank"}},
        {31, {"Cash", "Paypal", "Active", "Stripe", "CreditCard", "Bank"}},
        {104, {"Cash", "Paypal", "CreditCard", "iDeal", "iDeal2", "Bank"}},
        {99, {"Cash", "Paypal", "PayEx", "CreditCard", "Bank"}},
    };
    for (const auto &c : cases) {
        TfrmPaymentProperties d(nullptr, c.Organization);
        EXPECT_EQ(Types(d), c.Types) << c.Organization;
    }
    TfrmPaymentProperties d(nullptr, 17);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Payment Properties"));
    // The code of a type is not its place in the list: for organisation 17, entry 3 is "Admin"
    // with code 1000 and entry 6 is "Cheque" with code 9.
    d.cbPaymentType->setCurrentIndex(3);
    EXPECT_EQ(d.SelectedPaymentType(), 1000);
    d.cbPaymentType->setCurrentIndex(6);
    EXPECT_EQ(d.SelectedPaymentType(), 9);
}

TEST_F(PaymentDialogTest, SetPaymentFillsAndOkWritesAndSaves)
{
    // Raw amounts count ten-thousandths, so 123400 is 12.34, and the -7.5 typed below becomes
    // -75000.
    TPayment *pay = NewPayment(P1, Currency::FromRaw(123400), TfrmPaymentProperties::ptCreditCard);
    pay->Code = QStringLiteral("R-7");
    pay->PayerID = QStringLiteral("NL00BANK0123");
    pay->PayerName = QStringLiteral("A. Alder");
    TfrmPaymentProperties d(nullptr, 0);
    d.SetPayment(pay);
    EXPECT_EQ(d.lblPlayer->text(), P1->FormatName());
    EXPECT_EQ(d.cbPaymentType->currentText(), QStringLiteral("CreditCard"));
    EXPECT_EQ(d.edtAmount->text(), FormatCurrencyFixed(Currency::FromRaw(123400)));
    EXPECT_EQ(d.edtCode->text(), QStringLiteral("R-7"));
    EXPECT_EQ(d.edtAccount->text(), QStringLiteral("NL00BANK0123"));
    EXPECT_EQ(d.edtAccountName->text(), QStringLiteral("A. Alder"));
    EXPECT_EQ(d.dtPaymentDate->date(), QDate(2026, 12, 14));
    EXPECT_EQ(d.dtPaymentTime->time(), QTime(9, 30, 15));
    EXPECT_TRUE(d.edtAmount->isEnabled());

    // Looked up by text, as the position of "Bank" depends on the organisation.
    d.cbPaymentType->setCurrentIndex(Types(d).indexOf(QStringLiteral("Bank")));
    d.edtAmount->setText(QStringLiteral("-7.5"));
    d.edtCode->setText(QStringLiteral("R-8"));
    d.dtPaymentDate->setDate(QDate(2026, 12, 15));
    d.dtPaymentTime->setTime(QTime(18, 5, 0));
    d.Button3->click();
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // A negative amount is a refund and is accepted.
    EXPECT_EQ(pay->Amount, Currency::FromRaw(-75000));
    EXPECT_EQ(pay->PaymentType, TfrmPaymentProperties::ptBank);
    EXPECT_EQ(pay->Code, QStringLiteral("R-8"));
    // Dates are doubles counted in days; date and time come from two fields and are joined again,
    // so a tiny rounding difference is allowed.
    EXPECT_NEAR(pay->PaymentDate, EncodeDateTime(2026, 12, 15, 18, 5, 0), 1e-9);
    // One "OK" saves once, however many fields have changed.
    ASSERT_EQ(Saved.size(), 1u);
    EXPECT_EQ(Saved[0], pay);
}

TEST_F(PaymentDialogTest, RefusalsKeepThePaymentAndTheDialog)
{
    TPayment *pay = NewPayment(P1, Currency::FromInt(10), 42);
    TfrmPaymentProperties d(nullptr, 0);
    d.SetPayment(pay);
    // A type code the list does not hold: nothing selected.
    EXPECT_EQ(d.cbPaymentType->currentIndex(), -1);
    // The missing type is reported alone: the refusal stops before the amount is looked at.
    EXPECT_FALSE(d.ApplyPayment());
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Please select a payment type")});
    // From here the type is valid, so only the amount decides.
    d.cbPaymentType->setCurrentIndex(0);
    const struct {
        const char *Text;
        bool Accepted;
    } cases[] = {{"0", false}, {"0.00", false}, {"ten", false}, {"", false}, {"1e400", false}, {"12.5", true}};
    // Zero is refused in any spelling, as are text, an empty field and 1e400, which is too large
    // for a double. 12.5 is accepted and stored as raw 125000.
    for (const auto &c : cases) {
        Messages.clear();
        Saved.clear();
        // Set back each round, so a refused text can be seen to leave the amount alone.
        pay->Amount = Currency::FromInt(10);
        d.edtAmount->setText(QString::fromLatin1(c.Text));
        EXPECT_EQ(d.ApplyPayment(), c.Accepted) << c.Text;
        if (c.Accepted) {
            EXPECT_TRUE(Messages.isEmpty());
            EXPECT_EQ(pay->Amount, Currency::FromRaw(125000));
            EXPECT_EQ(Saved.size(), 1u);
        } else {
            EXPECT_EQ(Messages, QStringList{QStringLiteral("Invalid amount entered")}) << c.Text;
            EXPECT_EQ(pay->Amount, Currency::FromInt(10));
            // "Cash" is selected by now, yet the payment still has type 42: nothing is written
            // until all fields have passed.
            EXPECT_EQ(pay->PaymentType, 42);
            EXPECT_TRUE(Saved.empty());
        }
    }
    // "Apply" saves again each time and keeps the dialog open.
    Saved.clear();
    d.Button1->click();
    d.Button1->click();
    EXPECT_EQ(Saved.size(), 2u);
    // The result is Accepted only after "OK", so "Apply" must not have set it.
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(PaymentDialogTest, AnOnlinePaymentIsReadOnlyButForItsTime)
{
    TPayment *pay = NewPayment(P1, Currency::FromInt(30), TfrmPaymentProperties::ptOnline);
    TfrmPaymentProperties d(nullptr, 17);
    d.SetPayment(pay);
    EXPECT_TRUE(d.ReadOnly());
    // "Online" is not among the types organisation 17 offers; it is added at the end so that this
    // payment can show its own type.
    EXPECT_EQ(Types(d).last(), QStringLiteral("Online"));
    EXPECT_EQ(d.cbPaymentType->currentText(), QStringLiteral("Online"));
    for (QWidget *w : std::initializer_list<QWidget *>{d.cbPaymentType, d.dtPaymentDate, d.edtAmount, d.edtCode,
                                                       d.edtAccount, d.edtAccountName})
        EXPECT_FALSE(w->isEnabled());
    // The time and all the buttons stay usable, as the time may still be corrected.
    for (QWidget *w : std::initializer_list<QWidget *>{d.dtPaymentTime, d.Button4, d.Button3, d.Button1})
        EXPECT_TRUE(w->isEnabled());
    d.dtPaymentTime->setTime(QTime(11, 0, 0));
    EXPECT_TRUE(d.ApplyPayment());
    EXPECT_EQ(pay->PaymentType, TfrmPaymentProperties::ptOnline);
    // The new time is joined to the unchanged date: 14 December at 9:30:15 becomes 14 December at
    // 11:00:00.
    EXPECT_NEAR(pay->PaymentDate, EncodeDateTime(2026, 12, 14, 11, 0, 0), 1e-9);

    // A second read-only type, this time with organisation 0, whose usual list does not hold it
    // either.
    TPayment *incasso = NewPayment(P2, Currency::FromInt(30), TfrmPaymentProperties::ptIncasso);
    TfrmPaymentProperties d2(nullptr, 0);
    d2.SetPayment(incasso);
    EXPECT_TRUE(d2.ReadOnly());
    EXPECT_EQ(d2.cbPaymentType->currentText(), QStringLiteral("Incasso CLIEOP (oud)"));
}

TEST_F(PaymentDialogTest, NowThenOkDatesThePaymentNow)
{
    TPayment *pay = NewPayment(P1, Currency::FromInt(30), TfrmPaymentProperties::ptCash);
    TfrmPaymentProperties d(nullptr, 0);
    d.SetPayment(pay);
    // The clock is read on both sides of the clicks, so the stored date must fall in between.
    const TDateTime before = Now();
    d.Button4->click();
    d.Button3->click();
    const TDateTime after = Now();
    // A day is 1.0, so this is one second of slack, enough for a fraction of a second lost on the
    // way through the fields.
    const double second = 1.0 / 86400.0;
    EXPECT_GE(pay->PaymentDate, before - second);
    EXPECT_LE(pay->PaymentDate, after + second);
}

TEST_F(PaymentDialogTest, TheBalanceFollowsTheTypedDiscount)
{
    P1->Discount = Currency::FromInt(5);
    TfrmMatchProperties d(nullptr, &T);
    d.SetMatch(M);
    // Fee 25, stored discount 5.
    EXPECT_EQ(d.lblFee[0]->text(), FormatCurrencyAmount(Currency::FromInt(25)));
    EXPECT_EQ(d.lblDue[0]->text(), FormatCurrencyAmount(Currency::FromInt(20)));
    EXPECT_TRUE(d.lblDue[0]->font().bold());
    const struct {
        const char *Text;
        // What is due is the fee of 25 less the typed discount: "10" leaves 15 and "30" leaves -5.
        // An empty or unreadable text counts as no discount and gives 25, not the 20 that the
        // stored discount would give.
        int Due;
    } cases[] = {{"10", 15}, {"", 25}, {"abc", 25}, {"30", -5}, {"25", 0}};
    for (const auto &c : cases) {
        d.edtDiscount[0]->setText(QString::fromLatin1(c.Text));
        EXPECT_EQ(d.lblDue[0]->text(), FormatCurrencyAmount(Currency::FromInt(c.Due))) << c.Text;
        // Bold and red mark money still owed; at zero or below both must disappear again.
        EXPECT_EQ(d.lblDue[0]->font().bold(), c.Due > 0) << c.Text;
        EXPECT_EQ(d.lblDue[0]->palette().color(QPalette::WindowText) == QColor(Qt::red), c.Due > 0) << c.Text;
        // Typing changes the label only; the player keeps the stored discount.
        EXPECT_EQ(P1->Discount, Currency::FromInt(5));
    }
    // Nothing due: "Pay" opens nothing and makes nothing.
    d.btnPay[0]->click();
    EXPECT_EQ(P1->Payments.Count(), 0);
    EXPECT_EQ(T.Payments->Count(), 0);
    // Rows that show a player take a receipt and a payment.
    EXPECT_TRUE(d.btnKwitantie[0]->isEnabled());
    // Row 2 is for a partner, whom a singles entry does not have.
    EXPECT_FALSE(d.btnKwitantie[1]->isEnabled());
    EXPECT_TRUE(d.btnPay[0]->isEnabled());
    EXPECT_FALSE(d.btnPay[1]->isEnabled());
}

TEST_F(PaymentDialogTest, ReceiptPreviewsTheRowsPlayersReceipt)
{
    // Amounts and weights in the C locale's numbers, whatever the machine's
    // locale is.
    const TCLocale locale;
    SetApplicationTitle(QStringLiteral("FXNetwork test"));
    P2->Discount = Currency::FromInt(5);
    P2->Address = QStringLiteral("Kerkweg 3");
    TfrmMatchProperties d(nullptr, &T);
    d.SetMatch(M);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("receipt.pdf"));
    // Answers the question for a file name with a fixed path, so the export runs without a file
    // dialog.
    PreviewDialogs().AskSaveFileName = [file](QWidget *, const QString &, const QString &, const QString &) {
        return file;
    };
    // The preview, polled for from its own event loop for at most two
    // seconds, exports its pages and closes.
    TQRDravoPreview *shown = nullptr;
    int pages = 0;
    // A repeating timer rather than a single shot, because the preview need not be open at the
    // first tick.
    auto *timer = new QTimer(&d);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer, tries] {
        auto *preview = dynamic_cast<TQRDravoPreview *>(QApplication::activeModalWidget());
        // Only ticks without a preview are counted: 400 ticks of 5 ms make the two seconds. After
        // that shown stays null and the test fails below.
        if (!preview && ++*tries < 400)
            return;
        // Stopped before the export, so that no later tick can handle the same preview twice.
        timer->stop();
        if (!preview)
            return;
        shown = preview;
        pages = preview->PageCount();
        preview->Action(QStringLiteral("Export PDF"))->trigger();
        preview->close();
    });
    timer->start(5);
    // The singles players stand in rows 1 and 3.
    d.btnKwitantie[2]->click();
    // Restored before the first ASSERT, so a failure there cannot leave the hook behind for other
    // tests.
    PreviewDialogs() = TPreviewDialogs();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(pages, 1);
    const QStringList texts = PdfPageTexts(file);
    ASSERT_EQ(texts.size(), 1);
    // The receipt names both the fee of 25 and the 20 that remain after the stored discount of 5.
    for (const QString &expected :
         {QStringLiteral("Receipt"), P2->FormatName(), QStringLiteral("Kerkweg 3"),
          FormatCurrencyAmount(Currency::FromInt(20)), FormatCurrencyAmount(Currency::FromInt(25))})
        EXPECT_TRUE(texts[0].contains(expected)) << expected.toStdString();
    // The other player of the match must not appear on it.
    EXPECT_FALSE(texts[0].contains(P1->FormatName()));
    // A receipt changes nothing: no payment, the discount as stored.
    EXPECT_EQ(T.Payments->Count(), 0);
    EXPECT_EQ(P2->Discount, Currency::FromInt(5));
    EXPECT_TRUE(Saved.empty());
}

TEST_F(PaymentDialogTest, PayProposesTheBalanceWithTheTypedDiscount)
{
    TfrmMatchProperties d(nullptr, &T);
    d.SetMatch(M);
    // The singles players stand in rows 1 and 3.
    d.edtDiscount[2]->setText(QStringLiteral("10"));
    TPayment *made = nullptr;
    Pay(d, 2, [&](TfrmPaymentProperties &p) {
        // The payment already exists when the dialog opens; the pointer is kept to recognise it
        // afterwards.
        made = p.Payment;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(p.lblPlayer->text(), P2->FormatName());
        EXPECT_EQ(p.cbPaymentType->currentText(), QStringLiteral("Cash"));
        // The proposal is 25 less the typed 10, although that discount has not been stored.
        EXPECT_EQ(p.edtAmount->text(), FormatCurrencyFixed(Currency::FromInt(15)));
        // The player's stored discount is not touched.
        EXPECT_EQ(P2->Discount, Currency());
        p.Button3->click();
    });
    ASSERT_TRUE(Shown);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(P2->Payments.Count(), 1);
    // The payment must be found from both sides, in the player's list and in the tournament's.
    EXPECT_EQ(P2->Payments.Get(0), made);
    EXPECT_EQ(T.Payments->IndexOf(made) >= 0, true);
    EXPECT_EQ(made->Amount, Currency::FromInt(15));
    EXPECT_EQ(made->PaymentType, TfrmPaymentProperties::ptCash);
    // A new payment has no positive ID yet and is told apart by its GUID.
    EXPECT_LE(made->ID, 0);
    EXPECT_FALSE(made->GUID.isEmpty());
    ASSERT_EQ(Saved.size(), 1u);
    EXPECT_EQ(Saved[0], made);
    // The balance with the stored discount: 25 - 15.
    EXPECT_EQ(P2->Discount, Currency());
    // The typed discount no longer counts once the payment is made; with it, 25 - 10 - 15 would
    // show 0 instead of 10.
    EXPECT_EQ(d.lblDue[2]->text(), FormatCurrencyAmount(Currency::FromInt(10)));
    EXPECT_EQ(P1->Discount, Currency());
    EXPECT_TRUE(Deleted.empty());
}

TEST_F(PaymentDialogTest, ACancelledPaymentIsDeletedAlsoAfterApply)
{
    TfrmMatchProperties d(nullptr, &T);
    d.SetMatch(M);
    // Both rounds use the same match dialog, so the second also shows that the first left nothing
    // behind.
    for (bool applyFirst : {false, true}) {
        Saved.clear();
        Deleted.clear();
        TPayment *made = nullptr;
        Pay(d, 0, [&](TfrmPaymentProperties &p) {
            made = p.Payment;
            if (applyFirst)
                p.Button1->click();
            p.Button2->click();
        });
        ASSERT_TRUE(Shown);
        EXPECT_EQ(Saved.size(), applyFirst ? 1u : 0u);
        // The delete hook is called in both rounds, also for a payment that was never saved.
        ASSERT_EQ(Deleted.size(), 1u);
        EXPECT_EQ(Deleted[0], made);
        EXPECT_EQ(P1->Payments.Count(), 0);
        EXPECT_EQ(T.Payments->Count(), 0);
        // With the payment gone the whole fee is due again.
        EXPECT_EQ(d.lblDue[0]->text(), FormatCurrencyAmount(Currency::FromInt(25)));
    }
}

TEST_F(PaymentDialogTest, TheHiddenPagesListTheMatchsViolationsAndMessages)
{
    TCodeViolation *v = T.CodeViolations->Add();
    v->SetMatch(M);
    v->SetPlayer(P1);
    v->Step = 2;
    v->Code = 3;
    TTournamentMessage *message = T.TournamentMessages->Add();
    message->SetPlayer(P2);
    message->MessageType = mtSMS;
    message->Created = EncodeDateTime(2026, 12, 15, 9, 0);
    // A message does not point to a match itself; this link object joins the two, and the list is
    // filled through it.
    TMessageMatch *link = T.MessageMatches->Add();
    link->SetTournamentMessage(message);
    link->SetMatch(M);
    TfrmMatchProperties d(nullptr, &T);
    // The violation and the message are added before this call, which fills the lists.
    d.SetMatch(M);
    // The pages are hidden, yet their lists are filled all the same.
    EXPECT_FALSE(d.PageControl1->isTabVisible(TfrmMatchProperties::pgCodeViolation));
    EXPECT_FALSE(d.PageControl1->isTabVisible(TfrmMatchProperties::pgMessages));
    ASSERT_EQ(d.lvCodeViolation->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = d.lvCodeViolation->topLevelItem(0);
    EXPECT_EQ(row->text(0), P1->LFName());
    // Step 2 gives the penalty name and code 3 the reason, so the two numbers differ to expose
    // swapped columns.
    EXPECT_EQ(row->text(1), PenaltyName(2));
    EXPECT_EQ(row->text(2), CodeViolationReasonCode(3));
    ASSERT_EQ(d.lvMessage->topLevelItemCount(), 1);
    row = d.lvMessage->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("SMS"));
    EXPECT_EQ(row->text(2), P2->FormatName());
    EXPECT_FALSE(row->text(3).isEmpty());
}

TEST_F(PaymentDialogTest, TheMessageListShowsEachStatusAsItsPicture)
{
    TImageList small(16, 16), large(32, 32);
    FillStationImages(small, large);
    // 0 to 3 and 100 have a picture; 7 stands for a status without one.
    const int statuses[] = {0, 1, 2, 3, 100, 7};
    for (int status : statuses) {
        TTournamentMessage *message = T.TournamentMessages->Add();
        message->SetPlayer(P1);
        message->Status = status;
        TMessageMatch *link = T.MessageMatches->Add();
        link->SetTournamentMessage(message);
        link->SetMatch(M);
    }
    TMatchDialogImages images;
    images.Small = &small;
    images.Large = &large;
    TfrmMatchProperties d(nullptr, &T, images);
    d.SetMatch(M);
    // Equal counts allow row i to be compared with statuses[i] below, as the rows follow the order
    // in which the messages were added.
    ASSERT_EQ(d.lvMessage->topLevelItemCount(), int(std::size(statuses)));
    QList<QImage> pictures;
    for (int i = 0; i < d.lvMessage->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = d.lvMessage->topLevelItem(i);
        // The status is shown by the picture alone, without text beside it.
        EXPECT_TRUE(row->text(0).isEmpty()) << statuses[i];
        // One fixed pixel format with an alpha channel makes the pictures comparable and lets the
        // test look for transparent pixels.
        const QImage picture = row->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        // An unknown status gets no icon at all, so it is left out of the comparisons that follow.
        if (statuses[i] == 7) {
            EXPECT_TRUE(row->icon(0).isNull());
            continue;
        }
        ASSERT_FALSE(row->icon(0).isNull()) << statuses[i];
        // Statuses 0 to 3 are offsets from the first status picture; 100 takes the next place,
        // offset 4.
        EXPECT_EQ(MessageStatusImageIndex(images, statuses[i]),
                  siMessageStatus0 + (statuses[i] == 100 ? 4 : statuses[i]));
        // Each status has a picture of its own, and none is blank.
        bool drawn = false;
        // Ends at the first pixel that is not fully transparent; a blank picture would leave drawn
        // false.
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << statuses[i];
        // Comparing with the earlier pictures only is enough to cover each pair once.
        for (const QImage &other : pictures)
            EXPECT_NE(picture, other) << statuses[i];
        pictures << picture;
    }
    EXPECT_EQ(MessageStatusImageIndex(images, 100), siMessageStatus100);
}

} // namespace
