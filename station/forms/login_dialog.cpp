/*
 * Builds the login window and makes one login attempt per press of "OK". The constructor places
 * the controls at fixed pixel positions and copies in the stored host name; showing the window
 * settles the focus; "OK" hands both fields to HostLogin. On acceptance the typed name goes into
 * the shared settings and the dialog closes. "OK" does nothing until FXMCBase is set.
 */
#include "station/forms/login_dialog.h"

#include "hostlink/host_login.h"
#include "state/configuration.h"
#include "views/common/dialog_buttons.h"
#include "views/common/messages.h"
#include "views/common/text_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TfrmLogin::TfrmLogin(TConfiguration &AConfiguration, QWidget *AOwner) : QDialog(AOwner), FConfiguration(AConfiguration)
{
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(254, 144);

    Label1 = new QLabel(QStringLiteral("FX Server:"), this);
    Label1->setGeometry(35, 19, 51, 13);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtFXServer = new QLineEdit(this);
    edtFXServer->setObjectName(QStringLiteral("edtFXServer"));
    edtFXServer->setGeometry(92, 16, 121, 21);
    Label2 = new QLabel(QStringLiteral("Password:"), this);
    Label2->setGeometry(36, 46, 50, 13);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setGeometry(92, 43, 121, 21);
    edtPassword->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(edtFXServer);
    Label2->setBuddy(edtPassword);

    const TDialogButtons buttons = MakeDialogButtons(this, TDialogButtonSet::OkCancel);
    Button2 = buttons.Ok;
    Button2->setGeometry(92, 111, 75, 25);
    Button2->setAutoDefault(true);
    Button1 = buttons.Cancel;
    Button1->setGeometry(173, 111, 75, 25);
    // Cancel does not become the default button by taking the focus, as a QDialog button otherwise
    // would.
    Button1->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // The design's widths were made for Tahoma.
    FitTextsToFont(this);

    FormCreate();
}

void TfrmLogin::FormCreate()
{
    edtFXServer->setText(FConfiguration.FXServer);
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!edtFXServer->text().isEmpty() && edtPassword->isEnabled())
        edtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmLogin::Button2Click()
{
    // Without a host-link object there is nobody to ask, so the dialog just stays open.
    if (!FXMCBase)
        return;
    // The dialog takes no input while the host is asked; it keeps painting.
    setEnabled(false);
    const TLoginResult result = HostLogin(*FXMCBase, edtFXServer->text(), edtPassword->text());
    // Enabled again for both outcomes and before the message: the operator may want another try,
    // and the same dialog object is shown again later.
    setEnabled(true);
    if (result.Accepted) {
        // Stored only once accepted, so a mistyped name does not replace the one kept in the
        // settings.
        FConfiguration.FXServer = edtFXServer->text();
        accept();
        return;
    }
    ShowStationMessage(TMsgDlgType::mtError, result.Message);
}
