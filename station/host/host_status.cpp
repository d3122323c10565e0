#include "station/host/host_status.h"

#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/controls/image_list_picture.h"
#include "station/controls/notice_balloon.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>

QString THostStatus::UndeliveredWarning()
{
    return QStringLiteral("WARNING - SOME DATA COULD NOT BE DELIVERED TO FIXTRA");
}

QString THostStatus::JournalUnwritableWarning(const QString &AReason)
{
    return QStringLiteral("Changes cannot be written to the send journal: ") + AReason +
           QStringLiteral("; they are lost if the station stops before they reach Fixtra");
}

QString THostStatus::JournalNotDurableWarning(const QString &AReason)
{
    return QStringLiteral("The disk reported an error keeping the send journal: ") + AReason +
           QStringLiteral("; the changes are in the file, but a fault of the disk or a power cut may lose them "
                          "before they reach Fixtra");
}

QString THostStatus::SendingStoppedNotice(int AWaiting)
{
    const QString waiting =
        AWaiting == 1 ? QStringLiteral("1 change waits") : QStringLiteral("%1 changes wait").arg(AWaiting);
    return QStringLiteral("Sending to Fixtra has stopped: ") + waiting + QStringLiteral(". Press Retry to send them.");
}

QString THostStatus::UndeliveredChangesQuestion(int AWaiting, bool ALost, const QString &ADiskError)
{
    const bool one = AWaiting == 1;
    QString text = one ? QStringLiteral("1 change has") : QStringLiteral("%1 changes have").arg(AWaiting);
    text += QStringLiteral(" not been delivered to Fixtra yet. ");
    if (ALost)
        text += one ? QStringLiteral("It cannot be written to the send journal and will be lost.")
                    : QStringLiteral("They cannot be written to the send journal and will be lost.");
    else if (!ADiskError.isEmpty())
        // The lines are in the file: only the disk can lose them now.
        text += (one ? QStringLiteral("It is in the send journal and is sent at the next login to this tournament; "
                                      "quitting or a crash of the station does not lose it, but the disk reported "
                                      "an error (%1): a fault of the disk or a power cut may.")
                     : QStringLiteral("They are in the send journal and are sent at the next login to this "
                                      "tournament; quitting or a crash of the station loses none of them, but the "
                                      "disk reported an error (%1): a fault of the disk or a power cut may."))
                    .arg(ADiskError);
    else
        text += one ? QStringLiteral("It is kept and sent at the next login to this tournament.")
                    : QStringLiteral("They are kept and sent at the next login to this tournament.");
    return text + QStringLiteral(" Quit anyway?");
}

THostStatus::THostStatus(TStationSession &ASession, QWidget &AFrame, const TImageList &ASmallImages,
                         THostStatusFrame AFrameHooks)
    : QObject(&AFrame), FSession(ASession), FSendThread(ASession.SendThread()), FFrame(AFrame),
      FSmallImages(ASmallImages), FFrameHooks(std::move(AFrameHooks))
{
    BuildControls(ASmallImages);
    TTournamentNotifier &notifier = FSession.Notifier();
    // While sending has stopped, the status bar and the notice count what
    // waits: a save adds to it, a deleted record leaves it.
    connect(&notifier, &TTournamentNotifier::RecordSaved, this, [this] { UpdateSendState(); });
    connect(&notifier, &TTournamentNotifier::RecordDeleted, this, [this] { UpdateSendState(); });
    connect(&notifier, &TTournamentNotifier::TournamentReset, this, [this] { UpdateSendState(); });
    // A refresh says the import has begun.
    connect(&notifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] {
        if (!FRefreshing)
            return;
        BeginImportInput();
        ShowRefreshProgress(QStringLiteral("Importing the tournament..."));
    });
    FSendThread.OnProcess = [this](TMCSendThread *, int status) { SendThreadProcess(status); };
    // A journal that cannot be written is told at once; each save tries
    // it again, and the bar goes when a write succeeds. What waits is
    // counted again at each of its steps.
    FSession.SendJournals().OnJournalChanged = [this](TSendJournal &) {
        UpdateWarningBar();
        UpdateSendState();
    };
    SetConnectionImage(ImageConnectionIdle);
}

THostStatus::~THostStatus()
{
    FSendThread.OnProcess = nullptr;
    FSession.SendJournals().OnJournalChanged = nullptr;
    disconnect(&FSession.Notifier(), nullptr, this, nullptr);
}

void THostStatus::BuildControls(const TImageList &ASmallImages)
{
    dxBarBtnConnection = new QToolButton(&FFrame);
    dxBarBtnConnection->setToolTip(QStringLiteral("Connection Active"));
    dxBarBtnConnection->setAutoRaise(true);
    dxBarBtnConnection->setIconSize(QSize(16, 16));
    // Says when sending has stopped, how many changes wait and that Retry
    // sends them; empty otherwise.
    lblSendState = new QLabel(&FFrame);
    lblSendState->setObjectName(QStringLiteral("lblSendState"));
    lblSendState->setStyleSheet(QStringLiteral("#lblSendState { color: #B00000; font-weight: bold; }"));
    lblSendState->hide();
    FNoticeBalloon = new TNoticeBalloon(&FFrame);
    // The progress of a refresh: hidden until one runs.
    lblRefreshProgress = new QLabel(&FFrame);
    prgRefresh = new QProgressBar(&FFrame);
    prgRefresh->setFixedWidth(160);
    prgRefresh->setTextVisible(false);
    btnRefreshCancel = new QPushButton(QStringLiteral("Cancel"), &FFrame);
    connect(btnRefreshCancel, &QPushButton::clicked, this, [this] {
        FRefreshCancel = true;
        btnRefreshCancel->setEnabled(false);
    });
    lblRefreshProgress->hide();
    prgRefresh->hide();
    btnRefreshCancel->hide();

    // The warning bar, hidden until a send fails; placed over its strip.
    pnlWarning = new QFrame(&FFrame);
    pnlWarning->setObjectName(QStringLiteral("pnlWarning"));
    pnlWarning->setStyleSheet(QStringLiteral("#pnlWarning { background: #F8D4D4; border: 1px solid #E26566; }"));
    auto *warning = new QHBoxLayout(pnlWarning);
    warning->setContentsMargins(6, 2, 6, 2);
    imgWarning = new TImageListPicture(pnlWarning);
    imgWarning->setFixedSize(16, 16);
    imgWarning->SetImageList(&ASmallImages);
    imgWarning->SetImageIndex(ImageWarning);
    lblWarning = new QLabel(pnlWarning);
    btnWarningSubmit = new QPushButton(QStringLiteral("Retry"), pnlWarning);
    connect(btnWarningSubmit, &QPushButton::clicked, this, [this] { Retry(); });
    warning->addWidget(imgWarning);
    warning->addWidget(lblWarning, 1);
    warning->addWidget(btnWarningSubmit);
    pnlWarning->hide();
}

void THostStatus::Place(QStatusBar &AStatusBar, QWidget &AStrip)
{
    AStatusBar.addWidget(dxBarBtnConnection);
    AStatusBar.addWidget(lblSendState);
    AStatusBar.addWidget(lblRefreshProgress);
    AStatusBar.addWidget(prgRefresh);
    AStatusBar.addWidget(btnRefreshCancel);
    // The bar lies over the strip, in the strip's parent, so that nothing
    // of the layout moves when it shows.
    if (FStrip)
        FStrip->removeEventFilter(this);
    FStrip = &AStrip;
    pnlWarning->setParent(AStrip.parentWidget() ? AStrip.parentWidget() : &AStrip);
    pnlWarning->hide();
    AStrip.installEventFilter(this);
    PlaceWarningBar();
}

bool THostStatus::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FStrip) {
        const QEvent::Type type = AEvent->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
            PlaceWarningBar();
    }
    return QObject::eventFilter(AWatched, AEvent);
}

void THostStatus::PlaceWarningBar()
{
    if (!FStrip)
        return;
    QRect area = FStrip->geometry();
    if (pnlWarning->parentWidget() == FStrip)
        area.moveTopLeft(QPoint(0, 0));
    area.setHeight(std::max(area.height(), pnlWarning->sizeHint().height()));
    pnlWarning->setGeometry(area);
    pnlWarning->raise();
}

void THostStatus::UpdateWarningBar()
{
    QStringList texts;
    if (FSendFailed)
        texts << UndeliveredWarning();
    const TSendJournal *journal = FSendThread.CurrentJournal();
    if (journal && journal->SyncFailed())
        texts << JournalNotDurableWarning(journal->WriteError());
    else if (journal && journal->WriteFailed())
        texts << JournalUnwritableWarning(journal->WriteError());
    if (texts.isEmpty()) {
        pnlWarning->hide();
        return;
    }
    lblWarning->setText(texts.join(u'\n'));
    // "Retry" sends again; it does nothing for the journal.
    btnWarningSubmit->setVisible(FSendFailed);
    PlaceWarningBar();
    pnlWarning->show();
}

void THostStatus::UpdateSendState()
{
    const bool stopped = FSendThread.ErrorCount >= TMCSendThread::MaxErrors;
    if (!stopped) {
        lblSendState->clear();
        lblSendState->hide();
        return;
    }
    const QString text = SendingStoppedNotice(WaitingCount());
    lblSendState->setText(text);
    lblSendState->show();
    if (FBalloonShowsStopped && !FNoticeBalloon->isHidden())
        FNoticeBalloon->UpdateText(text);
}

int THostStatus::WaitingCount() const
{
    return FSendThread.Waiting().Records;
}

QString THostStatus::CloseQuestion() const
{
    const TMCSendThread::TWaiting waiting = FSendThread.Waiting();
    if (waiting.Records == 0)
        return QString();
    const TSendJournal *journal = FSendThread.CurrentJournal();
    const bool lost = waiting.OutsideJournal > 0 || !journal || (journal->WriteFailed() && !journal->SyncFailed());
    return UndeliveredChangesQuestion(waiting.Records, lost,
                                      journal && journal->SyncFailed() ? journal->WriteError() : QString());
}

void THostStatus::ShowNotice(const QString &AText)
{
    FBalloonShowsStopped = false;
    FNoticeBalloon->ShowNotice(AText);
    // A dialog in front keeps the frame's corner in sight, and its own
    // corner holds its buttons: only a main window of its own (the
    // preview) gets a balloon, above its status bar.
    auto *front = qobject_cast<QMainWindow *>(QApplication::activeModalWidget());
    if (front && front != FFrame.window())
        TNoticeBalloon::Of(*front).ShowNotice(AText);
}

void THostStatus::ReportCarriedChanges(const TRefreshResult &AResult)
{
    QStringList notices;
    if (AResult.CarriedSent > 0) {
        const QString text = CarriedChangesSentNotice(AResult.CarriedSent);
        FSession.WriteLog(text);
        notices << text;
    }
    if (AResult.CarriedDropped > 0)
        FSession.WriteLog(QStringLiteral("%1 change(s) from the last run were dropped").arg(AResult.CarriedDropped));
    for (const QString &change : AResult.DroppedChanges)
        FSession.WriteLog(DroppedChangeLogLine(change));
    for (const QString &text : AResult.JournalNotices) {
        FSession.WriteLog(text);
        notices << text;
    }
    // A damaged journal: the desk reads the short notice (a few lost
    // changes named, the rest counted), the daily log each of them, once.
    // A lost payment names its player as the imported tournament has him.
    for (const TJournalDamage &damage : AResult.JournalDamages) {
        FSession.WriteLog(DamagedJournalLogText(damage, &FSession.Tournament()));
        notices << DamagedJournalNotice(damage, &FSession.Tournament());
    }
    for (const auto &[code, file] : AResult.OtherJournals) {
        if (FNamedJournals.contains(code))
            continue;
        FNamedJournals << code;
        const QString text = OtherTournamentJournalNotice(code, file);
        FSession.WriteLog(text);
        notices << text;
    }
    if (!notices.isEmpty()) {
        FBalloonShowsStopped = false;
        FNoticeBalloon->ShowNotice(notices.join(QStringLiteral("\n")));
    }
}

void THostStatus::SetConnectionImage(int AImage)
{
    FConnectionImage = AImage;
    dxBarBtnConnection->setIcon(QIcon(FSmallImages.Image(AImage)));
}

void THostStatus::ShowRefreshProgress(const QString &AText)
{
    lblRefreshProgress->setText(AText);
    lblRefreshProgress->show();
    // A busy bar: the size of the document is not known beforehand.
    prgRefresh->setRange(0, 0);
    prgRefresh->show();
}

void THostStatus::ShowFetchProgress(const TFrameReceived &AReceived)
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

void THostStatus::ShowImportProgress(int ADone, int ATotal)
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
    // while the import builds the new tournament (the frame is disabled
    // besides). What waits to be painted now is the bar and its text: the
    // pages show the tournament again once it is built, and are painted
    // then.
    QCoreApplication::sendPostedEvents(&FFrame, QEvent::UpdateRequest);
}

void THostStatus::HideRefreshProgress()
{
    FImportProgressPainted.invalidate();
    lblRefreshProgress->hide();
    prgRefresh->hide();
    btnRefreshCancel->hide();
}

void THostStatus::SetFetchInput(bool AEnabled)
{
    if (FFrameHooks.SetFetchInput)
        FFrameHooks.SetFetchInput(AEnabled);
    dxBarBtnConnection->setEnabled(AEnabled);
    btnRefreshCancel->setEnabled(!AEnabled);
    btnRefreshCancel->setVisible(!AEnabled);
}

void THostStatus::BeginImportInput()
{
    // The import builds the new tournament on this thread: nothing is
    // left to cancel.
    btnRefreshCancel->hide();
    if (FFrameHooks.BeginImportInput)
        FFrameHooks.BeginImportInput();
}

void THostStatus::RequestTournament()
{
    // A timer that fires while the host is asked (the judo match asks for
    // refreshes) waits for this refresh.
    if (FRefreshing)
        return;
    FRefreshing = true;
    // The frame takes no input while the tournament is fetched but the
    // busy bar's Cancel; it keeps painting, and the busy picture and the
    // progress show.
    FRefreshCancel = false;
    SetFetchInput(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetConnectionImage(ImageConnectionBusy);
    ShowRefreshProgress(QStringLiteral("Fetching the tournament..."));

    // The import starts once the document is in: the reset's begin says
    // so in the progress.
    TTournamentImport importer(FSession.Tournament(), FSession.Configuration());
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
        result = RefreshTournament(FSession.HostLink(), &FSendThread, importer, FSession.Configuration().FXServer,
                                   RefreshSendTimeoutMs, &FRefreshCancel, &received);
    } catch (const std::bad_alloc &) {
        // The import says so itself while the tournament shown is kept;
        // this is memory run out anywhere else in the refresh.
        failure = QStringLiteral("The station ran out of memory during the refresh.");
    } catch (const std::exception &e) {
        // A document the import refuses (or any other failure inside it)
        // must not leave the frame disabled nor reach the event loop.
        failure = QString::fromUtf8(e.what());
    }

    fetchProgress.stop();
    HideRefreshProgress();
    SetConnectionImage(ImageConnectionIdle);
    QApplication::restoreOverrideCursor();
    SetFetchInput(true);
    FFrame.setEnabled(true);
    FRefreshing = false;

    UpdateSendState();
    if (failure.isEmpty())
        ReportCarriedChanges(result);
    if (!failure.isEmpty()) {
        FSession.WriteLog(QStringLiteral("Refresh Tournament - ") + failure);
        // The views were bound again to whatever the model holds now when
        // the import's reset ended.
        ShowStationMessage(TMsgDlgType::mtError, failure);
    } else if (result.Imported) {
        FSession.WriteLog(QStringLiteral("Refresh Tournament - OK"));
    } else if (result.ChangedWhileFetched) {
        FSession.WriteLog(QStringLiteral("Refresh Tournament - CHANGED WHILE FETCHED"));
        ShowStationMessage(TMsgDlgType::mtInformation, FetchChangedMessage(result.ChangesWaiting));
    } else if (const QString words = FetchFailureMessage(result.Failure, FSession.HostLink().Timeout());
               !words.isEmpty()) {
        // How the fetch ended, in its own words.
        FSession.WriteLog(QStringLiteral("Refresh Tournament - ") + FetchFailureLogWord(result.Failure));
        ShowStationMessage(result.Cancelled ? TMsgDlgType::mtInformation : TMsgDlgType::mtError, words);
    } else if (result.Queued != TQueuedChanges::Kept) {
        FSession.WriteLog(QStringLiteral("Refresh Tournament - ERRORCODE %1").arg(result.ResultCode));
        ShowStationMessage(TMsgDlgType::mtError, FetchResultCodeMessage(result));
    }
}

void THostStatus::SendThreadProcess(int AStatus)
{
    switch (AStatus) {
    case TMCSendThread::StatusDelivered:
        FSendFailed = false;
        UpdateWarningBar();
        UpdateSendState();
        break;
    case TMCSendThread::StatusFailed:
        FSendFailed = true;
        UpdateWarningBar();
        UpdateSendState();
        // The failure that stops the sender is told once, plainly.
        if (FSendThread.ErrorCount == TMCSendThread::MaxErrors) {
            FBalloonShowsStopped = true;
            FNoticeBalloon->ShowNotice(SendingStoppedNotice(WaitingCount()));
        }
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

void THostStatus::Retry()
{
    FSendThread.ErrorCount = 0;
    FBalloonShowsStopped = false;
    FNoticeBalloon->HideNotice();
    UpdateSendState();
}
