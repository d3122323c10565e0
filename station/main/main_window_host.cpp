// The main window's side of the traffic with the Fixtra host: the login,
// the refresh of the whole tournament with its progress, the connection
// button and the warning bar with "Retry".

#include "station/main/main_window.h"

#include "hostlink/send_thread.h"
#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "judo/weighin/usage_grid.h"
#include "judo/weighin/weigh_in.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/controls/notice_balloon.h"
#include "station/forms/login_dialog.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <functional>

QString TfrmMain::UndeliveredWarning()
{
    return QStringLiteral("WARNING - SOME DATA COULD NOT BE DELIVERED TO FIXTRA");
}

QString TfrmMain::SendingStoppedNotice(int AQueued)
{
    const QString waiting =
        AQueued == 1 ? QStringLiteral("1 change waits") : QStringLiteral("%1 changes wait").arg(AQueued);
    return QStringLiteral("Sending to Fixtra has stopped: ") + waiting + QStringLiteral(". Press Retry to send them.");
}

void TfrmMain::UpdateSendState()
{
    const bool stopped = FSendThread->ErrorCount >= TMCSendThread::MaxErrors;
    if (!stopped) {
        lblSendState->clear();
        lblSendState->hide();
        return;
    }
    lblSendState->setText(SendingStoppedNotice(FSendThread->QueuedCount()));
    lblSendState->show();
}

void TfrmMain::ReportCarriedChanges(const TRefreshResult &AResult)
{
    QStringList notices;
    if (AResult.CarriedSent > 0) {
        const QString text = CarriedChangesSentNotice(AResult.CarriedSent);
        WriteLog(text);
        notices << text;
    }
    if (AResult.CarriedDropped > 0)
        WriteLog(QStringLiteral("%1 change(s) from the last run were dropped").arg(AResult.CarriedDropped));
    for (const QString &text : AResult.JournalNotices) {
        WriteLog(text);
        notices << text;
    }
    for (const auto &[code, file] : AResult.OtherJournals) {
        if (FNamedJournals.contains(code))
            continue;
        FNamedJournals << code;
        const QString text = OtherTournamentJournalNotice(code, file);
        WriteLog(text);
        notices << text;
    }
    if (!notices.isEmpty())
        FNoticeBalloon->ShowNotice(notices.join(QStringLiteral("\n")));
}

void TfrmMain::SetConnectionImage(int AImage)
{
    FConnectionImage = AImage;
    dxBarBtnConnection->setIcon(QIcon(imlSmall.Image(AImage)));
}

void TfrmMain::ShowRefreshProgress(const QString &AText)
{
    lblRefreshProgress->setText(AText);
    lblRefreshProgress->show();
    // A busy bar: the size of the document is not known beforehand.
    prgRefresh->setRange(0, 0);
    prgRefresh->show();
}

void TfrmMain::ShowFetchProgress(const TFrameReceived &AReceived)
{
    // Until the import starts (it takes the bar over), and only once the
    // host has announced its reply.
    if (FImportProgressPainted.isValid())
        return;
    const qint64 length = AReceived.Length.load();
    if (length <= 0)
        return;
    const qint64 bytes = std::clamp<qint64>(AReceived.Bytes.load(), 0, length);
    lblRefreshProgress->setText(QStringLiteral("Fetching the tournament... %1 of %2 KB")
                                    .arg(QLocale().toString((bytes + 1023) / 1024))
                                    .arg(QLocale().toString((length + 1023) / 1024)));
    // Per mille, so that a body of any length fits the bar's range.
    prgRefresh->setRange(0, 1000);
    prgRefresh->setValue(int(bytes * 1000 / length));
}

void TfrmMain::ShowImportProgress(int ADone, int ATotal)
{
    BeginImportInput();
    const bool last = ADone >= ATotal;
    if (!last && FImportProgressPainted.isValid() && FImportProgressPainted.elapsed() < ImportProgressPaintInterval)
        return;
    FImportProgressPainted.start();
    const QString text = QStringLiteral("Importing the tournament...");
    if (lblRefreshProgress->text() != text)
        lblRefreshProgress->setText(text);
    prgRefresh->setRange(0, std::max(ATotal, 1));
    prgRefresh->setValue(std::clamp(ADone, 0, std::max(ATotal, 1)));
    prgRefresh->update();
    // Paint only: no timer, no hand-over of the sender and no input runs
    // while the import builds the new tournament (the window is disabled
    // besides). What waits to be painted now is the bar and its text: the
    // pages show the tournament again once it is built, and are painted
    // then.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void TfrmMain::HideRefreshProgress()
{
    FImportProgressPainted.invalidate();
    lblRefreshProgress->hide();
    prgRefresh->hide();
    btnRefreshCancel->hide();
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
    dxBarBtnConnection->setEnabled(AEnabled);
    btnRefreshCancel->setEnabled(!AEnabled);
    btnRefreshCancel->setVisible(!AEnabled);
}

void TfrmMain::BeginImportInput()
{
    // The import builds the new tournament on this thread: nothing is
    // left to cancel, and the window takes no input at all.
    btnRefreshCancel->hide();
    // The pages and bars were disabled for the fetch and look it already:
    // of the frame only the status bar changes, and only it repaints.
    FDisablingForImport = true;
    setEnabled(false);
    FDisablingForImport = false;
}

void TfrmMain::Button1Click()
{
    if (!FLoginDialog)
        FLoginDialog = new TfrmLogin(FSession.Configuration(), this);
    FLoginDialog->FXMCBase = FHostLink;
    if (FLoginDialog->exec() == QDialog::Accepted) {
        WriteLog(QStringLiteral("Login OK"));
        FLoginDialog->close();
        RequestTournament();
        return;
    }
    WriteLog(QStringLiteral("Login FAILED"));
    FLoginDialog->close();
}

void TfrmMain::RequestTournament()
{
    // A timer that fires while the host is asked (the judo match asks for
    // refreshes) waits for this refresh.
    if (FRefreshing)
        return;
    FRefreshing = true;
    // The window takes no input while the tournament is fetched but the
    // busy bar's Cancel; it keeps painting, and the busy picture and the
    // progress show.
    FRefreshCancel = false;
    SetFetchInput(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetConnectionImage(ImageConnectionBusy);
    ShowRefreshProgress(QStringLiteral("Fetching the tournament..."));

    // The import starts once the document is in: the window's reset slot
    // says so in the progress.
    TTournamentImport importer(*FTournament, FSession.Configuration());
    FSession.InstallImportHooks(importer);
    importer.Hooks.Progress = [this](int done, int total) { ShowImportProgress(done, total); };

    // The reply's bytes as they come, in the busy bar (its length is
    // known once the host has begun to send).
    TFrameReceived received;
    QTimer fetchProgress;
    fetchProgress.setInterval(FetchProgressInterval);
    connect(&fetchProgress, &QTimer::timeout, this, [this, &received] { ShowFetchProgress(received); });
    fetchProgress.start();

    TRefreshResult result;
    QString failure;
    try {
        result = RefreshTournament(*FHostLink, FSendThread, importer, FSession.Configuration().FXServer,
                                   RefreshSendTimeoutMs, &FRefreshCancel, &received);
    } catch (const std::exception &e) {
        // A document the import refuses (or any other failure inside it)
        // must not leave the window disabled nor reach the event loop.
        failure = QString::fromUtf8(e.what());
    }

    fetchProgress.stop();
    HideRefreshProgress();
    SetConnectionImage(ImageConnectionIdle);
    QApplication::restoreOverrideCursor();
    SetFetchInput(true);
    setEnabled(true);
    FRefreshing = false;

    UpdateSendState();
    if (failure.isEmpty())
        ReportCarriedChanges(result);
    if (!failure.isEmpty()) {
        WriteLog(QStringLiteral("Refresh Tournament - ") + failure);
        // The views were bound again to whatever the model holds now when
        // the import's reset ended.
        ShowStationMessage(TMsgDlgType::mtError, failure);
    } else if (result.Imported) {
        WriteLog(QStringLiteral("Refresh Tournament - OK"));
    } else if (result.Cancelled) {
        WriteLog(QStringLiteral("Refresh Tournament - CANCELLED"));
        ShowStationMessage(TMsgDlgType::mtInformation, FetchCancelledMessage());
    } else if (result.Stalled) {
        WriteLog(QStringLiteral("Refresh Tournament - STALLED"));
        ShowStationMessage(TMsgDlgType::mtError, FetchStalledMessage());
    } else if (result.TooSlow) {
        WriteLog(QStringLiteral("Refresh Tournament - TOO SLOW"));
        ShowStationMessage(TMsgDlgType::mtError, FetchTooSlowMessage());
    } else if (result.TooLarge) {
        WriteLog(QStringLiteral("Refresh Tournament - TOO LARGE"));
        ShowStationMessage(TMsgDlgType::mtError, FetchTooLargeMessage());
    } else if (result.Queued != TQueuedChanges::Kept) {
        WriteLog(QStringLiteral("Refresh Tournament - ERRORCODE %1").arg(result.ResultCode));
        ShowStationMessage(TMsgDlgType::mtError, ResultCodeMessage(result.ResultCode));
    }
}

void TfrmMain::SendThreadProcess(int AStatus)
{
    switch (AStatus) {
    case TMCSendThread::StatusDelivered:
        pnlWarning->hide();
        UpdateSendState();
        break;
    case TMCSendThread::StatusFailed:
        lblWarning->setText(UndeliveredWarning());
        pnlWarning->show();
        UpdateSendState();
        // The failure that stops the sender is told once, plainly.
        if (FSendThread->ErrorCount == TMCSendThread::MaxErrors)
            FNoticeBalloon->ShowNotice(SendingStoppedNotice(FSendThread->QueuedCount()));
        break;
    case TMCSendThread::StatusSending:
        SetConnectionImage(ImageConnectionBusy);
        break;
    case TMCSendThread::StatusIdle:
        SetConnectionImage(ImageConnectionIdle);
        break;
    default:
        break;
    }
}

void TfrmMain::btnWarningSubmitClick()
{
    FSendThread->ErrorCount = 0;
    UpdateSendState();
    FNoticeBalloon->HideNotice();
}
