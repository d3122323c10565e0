#pragma once
// TfrmLogin: the login to the Fixtra host. The operator types the host's
// name or address and the password; "OK" sends LOGIN through the host-link
// object (HostLogin) and closes with the OK result only when the host
// accepts, after storing the host name as the setting FXServer (in memory:
// it is written with the settings). A refusal is shown with its message
// and the dialog stays open for another try. The main window makes it once
// and keeps it (it is only closed).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TConfiguration;
class TFXMCBase;

class TfrmLogin : public QDialog {
public:
    // The settings whose FXServer it shows and, on success, sets.
    explicit TfrmLogin(TConfiguration &AConfiguration, QWidget *AOwner = nullptr);

    // The host-link object to log in with; set before the dialog is shown.
    TFXMCBase *FXMCBase = nullptr;

    QLabel *Label1 = nullptr;
    QLineEdit *edtFXServer = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edtPassword = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    // FormShow: with a stored host name the password field takes the focus.
    void showEvent(QShowEvent *event) override;

private:
    // FormCreate: the stored host name into edtFXServer.
    void FormCreate();
    // "OK": the login.
    void Button2Click();

    TConfiguration &FConfiguration;
};
