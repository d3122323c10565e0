// The frame's side of the traffic with the Fixtra host: the login dialog,
// and what the frame takes of input while the host status (THostStatus)
// fetches the tournament.

#include "station/main/main_window.h"

#include "station/forms/login_dialog.h"
#include "station/host/host_status.h"
#include "station/session/station_session.h"

#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

#include <utility>

void TfrmMain::BuildHostStatus()
{
    THostStatusFrame hooks;
    hooks.SetFetchInput = [this](bool enabled) { SetFetchInput(enabled); };
    hooks.BeginImportInput = [this] { BeginImportInput(); };
    FHostStatus = new THostStatus(FSession, *this, imlSmall, std::move(hooks));
    // The session's news for the desk (a print's) show in its balloon.
    FSession.OnNotice = [this](const QString &text) {
        if (FHostStatus)
            FHostStatus->ShowNotice(text);
    };
}

void TfrmMain::SetFetchInput(bool AEnabled)
{
    // Everything of the frame but the status bar, and in the status bar
    // everything but the busy bar with its Cancel; the windows the frame
    // owns (a dialog, the scoreboard) take none either.
    if (!AEnabled) {
        FFetchDisabledWindows.clear();
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isEnabled()) {
                child->setEnabled(false);
                FFetchDisabledWindows.append(child);
            }
    } else {
        for (const QPointer<QWidget> &child : std::as_const(FFetchDisabledWindows))
            if (child)
                child->setEnabled(true);
        FFetchDisabledWindows.clear();
    }
    menuBar()->setEnabled(AEnabled);
    barTournament->setEnabled(AEnabled);
    if (centralWidget())
        centralWidget()->setEnabled(AEnabled);
    lblStatusText->setEnabled(AEnabled);
}

void TfrmMain::BeginImportInput()
{
    // The import builds the new tournament on this thread: the window
    // takes no input at all. The pages and bars were disabled for the
    // fetch and look it already: of the frame only the status bar changes,
    // and only it repaints.
    FDisablingForImport = true;
    setEnabled(false);
    FDisablingForImport = false;
}

void TfrmMain::RequestTournament()
{
    FHostStatus->RequestTournament();
}

void TfrmMain::Button1Click()
{
    if (!FLoginDialog)
        FLoginDialog = new TfrmLogin(FSession.Configuration(), this);
    FLoginDialog->FXMCBase = &FSession.HostLink();
    if (FLoginDialog->exec() == QDialog::Accepted) {
        WriteLog(QStringLiteral("Login OK"));
        FLoginDialog->close();
        RequestTournament();
        return;
    }
    WriteLog(QStringLiteral("Login FAILED"));
    FLoginDialog->close();
}
