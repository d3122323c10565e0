#pragma once
// TfrmPaymentProperties: the payment dialog ("Payment Properties"). It
// edits one payment: its type, date and time, amount, code and the payer's
// account. The list of types depends on the tournament's organisation.
// "OK" and "Apply" check the input, write it into the payment and save it
// (which queues it for the host); "Cancel" writes nothing. What happens to
// a payment whose dialog is not closed with OK is the caller's decision.
//
// Two refusals leave the dialog open and the payment unchanged: no type
// selected, and an amount that is not a number or is 0. A negative amount
// is accepted (a refund).

#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TDravoComboBoxEx;
class TImageList;
class TImageListPicture;
class TPayment;

class TfrmPaymentProperties : public QDialog {
public:
    // The codes of the payment types the station knows by name.
    enum TPaymentTypeCode {
        ptCash = 1,
        ptOnline = 2,
        ptCreditCard = 3,
        ptBank = 4,
        ptIncasso = 5,
        ptPaypal = 6,
        ptActive = 7,
        ptNuPay = 8,
        ptCheque = 9,
        ptIDeal = 10,
        ptGMO = 13,
        ptMTC = 14,
        ptIDeal2 = 16,
        ptStripe = 17,
        ptPayEx = 18,
        ptAdmin = 1000
    };

    // FormCreate: the type list for the organisation. ALargeImages is the
    // main window's large image list (none: no picture).
    TfrmPaymentProperties(QWidget *AOwner, int AOrganization, const TImageList *ALargeImages = nullptr);

    // Binds the dialog to the payment (not owned) and fills it. Called
    // once, before the dialog is shown.
    void SetPayment(TPayment *aPayment);
    // Checks the input, writes it into the payment and saves it; false
    // (nothing written) when a check failed.
    bool ApplyPayment();
    // "OK", "Apply" and "Now".
    void Button3Click();
    void Button1Click();
    void Button4Click();

    // The code of the selected type; 0 when none is selected.
    int SelectedPaymentType() const;
    // True for a payment of a type that is shown but not edited.
    bool ReadOnly() const { return FReadOnly; }

    TPayment *Payment = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabGeneral = nullptr;
    TImageListPicture *ImageListPicture1 = nullptr;
    QLabel *lblPlayer = nullptr;
    TDravoComboBoxEx *cbPaymentType = nullptr;
    QDateEdit *dtPaymentDate = nullptr;
    QTimeEdit *dtPaymentTime = nullptr;
    QPushButton *Button4 = nullptr; // "Now"
    QLineEdit *edtAmount = nullptr;
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtAccount = nullptr;
    QLineEdit *edtAccountName = nullptr;

    QPushButton *Button3 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"
    QPushButton *Button1 = nullptr; // "Apply"

private:
    void FormCreate(int AOrganization, const TImageList *ALargeImages);
    void AddPaymentType(const QString &ACaption, int ACode);

    bool FReadOnly = false;
};
