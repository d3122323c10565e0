/*
 * Edits one payment in a dialog whose type list is built for the given organisation. FormCreate
 * makes the controls and the list, SetPayment copies the payment into them, and ApplyPayment
 * checks the input, copies it back and saves. The list has to exist before SetPayment, which
 * searches it for the payment's type. Type codes travel inside the combo box items, and a selected
 * code of 0 stands for no type.
 */
#include "station/forms/payment_properties.h"

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/people/club.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/vocabulary/organisations.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/image_list_picture.h"
#include "views/common/dialog_buttons.h"
#include "views/common/messages.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cstdint>

namespace {

constexpr int HelpContextPaymentDialog = 6006;
constexpr int HelpContextPaymentPages = 9400;
constexpr int ImagePayment = 54;

} // namespace

TfrmPaymentProperties::TfrmPaymentProperties(QWidget *AOwner, int AOrganization, const TImageList *ALargeImages)
    : QDialog(AOwner)
{
    FormCreate(AOrganization, ALargeImages);
}

// Leaves the dialog complete but without a payment; until SetPayment has supplied one,
// ApplyPayment returns false without a message.
void TfrmPaymentProperties::FormCreate(int AOrganization, const TImageList *ALargeImages)
{
    setWindowTitle(QStringLiteral("Payment Properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", HelpContextPaymentDialog);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    PageControl1 = new QTabWidget(this);
    PageControl1->setProperty("HelpContext", HelpContextPaymentPages);
    PageControl1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(PageControl1, 1);

    TabGeneral = new QWidget(PageControl1);
    PageControl1->addTab(TabGeneral, QStringLiteral("General"));
    auto *page = new QVBoxLayout(TabGeneral);
    page->setContentsMargins(8, 8, 8, 8);
    auto *top = new QHBoxLayout;
    ImageListPicture1 = new TImageListPicture(TabGeneral);
    ImageListPicture1->setFixedSize(32, 32);
    ImageListPicture1->SetImageList(ALargeImages);
    ImageListPicture1->SetImageIndex(ImagePayment);
    top->addWidget(ImageListPicture1, 0, Qt::AlignTop);
    lblPlayer = new QLabel(QStringLiteral("Amount:"), TabGeneral);
    top->addWidget(lblPlayer, 1);
    page->addLayout(top);

    auto *form = new QFormLayout;
    cbPaymentType = new TDravoComboBoxEx(TabGeneral);
    // Keeps the types in the order in which they are added below.
    cbPaymentType->SetSorted(false);
    form->addRow(QStringLiteral("Type:"), cbPaymentType);
    auto *when = new QHBoxLayout;
    dtPaymentDate = new QDateEdit(TabGeneral);
    dtPaymentDate->setCalendarPopup(true);
    dtPaymentTime = new QTimeEdit(TabGeneral);
    dtPaymentTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Button4 = new QPushButton(QStringLiteral("Now"), TabGeneral);
    when->addWidget(dtPaymentDate);
    when->addWidget(dtPaymentTime);
    when->addWidget(Button4);
    form->addRow(QStringLiteral("Date:"), when);
    edtAmount = new QLineEdit(TabGeneral);
    edtAmount->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Amount:"), edtAmount);
    edtCode = new QLineEdit(TabGeneral);
    form->addRow(QStringLiteral("Code:"), edtCode);
    edtAccount = new QLineEdit(TabGeneral);
    form->addRow(QStringLiteral("Account:"), edtAccount);
    edtAccountName = new QLineEdit(TabGeneral);
    form->addRow(QStringLiteral("Name:"), edtAccountName);
    page->addLayout(form);
    page->addStretch(1);

    const TDialogButtons buttons = AddDialogButtons(this, layout);
    Button3 = buttons.Ok;
    Button2 = buttons.Cancel;
    Button1 = buttons.Apply;
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

    // The types in the host's order, those of other organisations left out.
    const int o = AOrganization;
    // For OrganisationCounties the list starts Cash, Paypal, Stripe, Admin, CreditCard and ends
    // Bank, Cheque, with the two iDeal types before Bank if TakesIdealPayments accepts that
    // organisation.
    cbPaymentType->BeginUpdate();
    AddPaymentType(QStringLiteral("Cash"), ptCash);
    AddPaymentType(QStringLiteral("Paypal"), ptPaypal);
    if (o == OrganisationMonthEndAges) {
        AddPaymentType(QStringLiteral("Active"), ptActive);
        AddPaymentType(QStringLiteral("Stripe"), ptStripe);
    }
    if (o == OrganisationCounties) {
        AddPaymentType(QStringLiteral("Stripe"), ptStripe);
        AddPaymentType(QStringLiteral("Admin"), ptAdmin);
    }
    if (o == OrganisationNuPay)
        AddPaymentType(QStringLiteral("NuPay"), ptNuPay);
    if (o == OrganisationAsianNames)
        AddPaymentType(QStringLiteral("GMO"), ptGMO);
    if (o == OrganisationMtc)
        AddPaymentType(QStringLiteral("MTC"), ptMTC);
    if (o == OrganisationPayEx)
        AddPaymentType(QStringLiteral("PayEx"), ptPayEx);
    AddPaymentType(QStringLiteral("CreditCard"), ptCreditCard);
    if (TakesIdealPayments(o)) {
        AddPaymentType(QStringLiteral("iDeal"), ptIDeal);
        AddPaymentType(QStringLiteral("iDeal2"), ptIDeal2);
    }
    AddPaymentType(QStringLiteral("Bank"), ptBank);
    if (o == OrganisationCounties)
        AddPaymentType(QStringLiteral("Cheque"), ptCheque);
    cbPaymentType->EndUpdate();
    // Starts without a selection, so a type has to be set by SetPayment or by the user before
    // ApplyPayment accepts the input.
    cbPaymentType->setCurrentIndex(-1);
}

// The item's object pointer carries the type code itself, not an address: ptAdmin is stored as a
// pointer with the value 1000. It must be cast back to an integer and not dereferenced or freed.
void TfrmPaymentProperties::AddPaymentType(const QString &ACaption, int ACode)
{
    cbPaymentType->AddItem(ACaption, -1, reinterpret_cast<void *>(static_cast<intptr_t>(ACode)));
}

// Using 0 for "no selection" works because the type codes start at 1; a new type must not get the
// code 0.
int TfrmPaymentProperties::SelectedPaymentType() const
{
    return static_cast<int>(ComboSelectedObject(cbPaymentType, 0));
}

void TfrmPaymentProperties::SetPayment(TPayment *aPayment)
{
    Payment = aPayment;
    if (!Payment)
        return;
    // A player takes precedence over a club. With neither, the label keeps the text it got in
    // FormCreate.
    if (Payment->Player())
        lblPlayer->setText(Payment->Player()->FormatName());
    else if (Payment->Club())
        lblPlayer->setText(Payment->Club()->Name);
    edtAmount->setText(FormatCurrencyFixed(Payment->Amount));
    edtCode->setText(Payment->Code);
    // Types the station never offers, shown only for payments that have them.
    if (Payment->PaymentType == ptOnline) {
        // The extra type must be added before the search below, or the payment's type would not be
        // found. A second call of SetPayment would add it again, and FReadOnly is not set back to
        // false.
        AddPaymentType(QStringLiteral("Online"), ptOnline);
        FReadOnly = true;
    } else if (Payment->PaymentType == ptIncasso) {
        AddPaymentType(QStringLiteral("Incasso CLIEOP (oud)"), ptIncasso);
        FReadOnly = true;
    }
    // A type that is not in this organisation's list leaves -1: the box shows no type, and
    // ApplyPayment asks for one instead of keeping the old code.
    int selected = -1;
    for (int i = 0; i < cbPaymentType->count(); ++i)
        if (static_cast<int>(reinterpret_cast<intptr_t>(cbPaymentType->ItemObject(i))) == Payment->PaymentType) {
            selected = i;
            break;
        }
    cbPaymentType->setCurrentIndex(selected);
    // PaymentDate holds day and time in one value; it is split over two editors here and joined
    // again in ApplyPayment.
    dtPaymentDate->setDate(ToQDate(Payment->PaymentDate));
    dtPaymentTime->setTime(ToQTime(Payment->PaymentDate));
    edtAccount->setText(Payment->PayerID);
    edtAccountName->setText(Payment->PayerName);
    if (FReadOnly) {
        cbPaymentType->setEnabled(false);
        dtPaymentDate->setEnabled(false);
        edtAmount->setEnabled(false);
        edtCode->setEnabled(false);
        edtAccount->setEnabled(false);
        edtAccountName->setEnabled(false);
    }
}

// Both checks come before the first assignment, so a refused input leaves the payment as it was.
// The type is checked first; with both wrong, the user sees just the message about the type.
bool TfrmPaymentProperties::ApplyPayment()
{
    if (!Payment)
        return false;
    const int type = SelectedPaymentType();
    if (cbPaymentType->currentIndex() < 0 || type == 0) {
        ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Please select a payment type"));
        if (cbPaymentType->isEnabled())
            cbPaymentType->setFocus();
        return false;
    }
    Currency amount;
    // The comparison with zero is reached only after the text was parsed, so an unparsed amount is
    // not looked at.
    if (!ParseCurrencyText(edtAmount->text(), amount) || amount == Currency()) {
        ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Invalid amount entered"));
        // A disabled field cannot take the focus, and SetPayment disables this one for read-only
        // payments.
        if (edtAmount->isEnabled())
            edtAmount->setFocus();
        return false;
    }
    Payment->Amount = amount;
    Payment->PaymentType = type;
    // The day comes from one editor and the time from the other. TimeOf reduces the second term to
    // a time of day, so the sum stays on the chosen day.
    Payment->PaymentDate = FromQDate(dtPaymentDate->date()) + TimeOf(FromQTime(dtPaymentTime->time()));
    Payment->Code = edtCode->text();
    Payment->PayerID = edtAccount->text();
    Payment->PayerName = edtAccountName->text();
    // Saving comes last so that it sees all six new values together.
    Payment->Save();
    return true;
}

// Closes the dialog only after a successful save; after a refusal the user can correct the input
// and try again.
void TfrmPaymentProperties::Button3Click()
{
    if (ApplyPayment())
        accept();
}

// The result can be ignored: ApplyPayment has already shown its message, and the dialog stays open
// either way.
void TfrmPaymentProperties::Button1Click()
{
    ApplyPayment();
}

// Reads the clock once for both editors. Two readings around midnight could join 23:59:59 with the
// next day's date. The payment itself changes only through ApplyPayment.
void TfrmPaymentProperties::Button4Click()
{
    const QDateTime now = QDateTime::currentDateTime();
    dtPaymentDate->setDate(now.date());
    dtPaymentTime->setTime(now.time());
}
