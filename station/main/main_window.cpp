#include "station/main/main_window.h"

#include "common/program_folder.h"
#include "hostlink/configuration.h"
#include "hostlink/log_files.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "judo/contest/judo_configuration.h"
#include "judo/contest/judo_match.h"
#include "judo/scoreboard/monitor_output.h"
#include "judo/weighin/usage_grid.h"
#include "judo/weighin/weigh_in.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_helpers.h"
#include "station/controls/image_list_picture.h"
#include "station/controls/nav_bar.h"
#include "station/main/highlight_colors.h"
#include "station/main/match_list_model.h"
#include "station/main/station_icons.h"
#include "station/main/tournament_notifier.h"
#include "views/common/messages.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

TFXMCBase *HostLink = nullptr;
TMCSendThread *SendThread = nullptr;
int HighlightImageBase = 0;
TDM *DM = nullptr;

namespace {

// Five blanks before the page's word in the caption strip.
const QString CaptionIndent = QStringLiteral("     ");

QColor ColorOf(TColor AColor)
{
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

// The host's calls: the listening server has already checked the
// password (and the tournament code of SENDUPDATE) and answers REPLY
// itself; the station reads and changes nothing for them. Runs in the
// server's connection threads.
void HostReceiveData(TFXMCBase *, const QString &, TFXMCXml *, TFXMCXml *) {}

} // namespace

TfrmMain::TfrmMain(QWidget *AParent) : TfrmMain(TMainWindowOptions(), AParent) {}

TfrmMain::TfrmMain(const TMainWindowOptions &AOptions, QWidget *AParent) : QMainWindow(AParent)
{
    FormCreate(AOptions);
}

void TfrmMain::FormCreate(const TMainWindowOptions &AOptions)
{
    BuildFrame();

    // 1. The program folder, before any picture is read.
    ProgramFolder = ExecutableFolder();
    if (!AOptions.ProgramFolder.isEmpty())
        ProgramFolder = QDir(AOptions.ProgramFolder).absolutePath() + QLatin1Char('/');

    // 2. The settings.
    FSettingsFile = AOptions.SettingsFile;
    LoadSettings();

    // 3, 4. The daily log of this run, fixed now for the whole run.
    if (AOptions.LogFolder.isEmpty()) {
        LogFilename = DailyLogFileName(QDate::currentDate());
    } else {
        QDir().mkpath(AOptions.LogFolder);
        LogFilename = QDir(AOptions.LogFolder)
                          .filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    }
    WriteLog(ApplicationTitle() + QStringLiteral(" Started"));

    // 5. The tournament; the notifier is the only one that takes its slots.
    FTournament = std::make_unique<TTournament>();
    CurrentTournament = FTournament.get();
    FNotifier = std::make_unique<TTournamentNotifier>();
    FNotifier->Attach(*FTournament);
    connect(FNotifier.get(), &TTournamentNotifier::MatchProperties, this,
            [this](TMatch *match) { TournamentMatchProperties(match); });
    connect(FNotifier.get(), &TTournamentNotifier::UpdateMatchList, this,
            [this](TMatchList *list) { TournamentUpdateMatchList(list); });
    connect(FNotifier.get(), &TTournamentNotifier::ShowMatch, this, [this](TMatch *match) { ShowMatch(match); });
    connect(FNotifier.get(), &TTournamentNotifier::ShowMatchInDraw, this,
            [this](TMatch *match) { ShowMatchInDraw(match); });
    InitTournamentInformation();
    AttachMatchViews();

    // 6, 7. The Matches page and the match lists' columns.
    ShowPage(PageMatches);
    InitMatchColumns();

    // 8. The host link; its server listens from now on.
    FHostLink = std::make_unique<TFXMCBase>();
    HostLink = FHostLink.get();
    FHostLink->SetServerPort(AOptions.ServerPort);
    FHostLink->SetLocalPort(AOptions.LocalPort);
    FHostLink->SetTimeout(AOptions.Timeout);
    FHostLink->OnReceiveData = HostReceiveData;
    FHostLink->SetEnabled(true);
    if (!FHostLink->Enabled())
        WriteLog(QStringLiteral("Listening port %1 could not be opened").arg(AOptions.LocalPort));

    // 9. The flags of the countries.
    LoadFlags();

    // 10. The sender thread, running from now on.
    TMCSendThread::TOptions senderOptions;
    senderOptions.WakeUp = AOptions.SenderWakeUp;
    FSendThread = std::make_unique<TMCSendThread>(*FHostLink, senderOptions);
    SendThread = FSendThread.get();
    FSendThread->OnProcess = [this](TMCSendThread *, int status) { SendThreadProcess(status); };
    // A payment or match warning deleted while queued leaves the queues
    // before it is freed.
    FSendThread->InstallQueueRelease(*FTournament);

    // 11. Caption and navigation pane.
    UpdateCaption();
    FillNavBar();

    // 12. The judo match of this mat.
    FScoreboardOutput = std::make_unique<TMonitorOutput>();
    FScoreboardOutput->MainWindow = this;
    JudoMatch = std::make_unique<TJudoMatch>();
    JudoMatch->SettingsSource = [] { return JudoSettingsFrom(Configuration()); };
    JudoMatch->OnPaintScoreBoard = [this](TJudoMatch *) { JudoMatchPaintScoreBoard(); };
    JudoMatch->OnToggleMatchClock = [this](TJudoMatch *) { JudoMatchToggleMatchClock(); };
    JudoMatch->OnPlaySound = [this](TJudoMatch *) { JudoMatchPlaySound(); };
    JudoMatch->OnNewMatch = [this](TJudoMatch *) { JudoMatchNewMatch(); };
    JudoMatch->OnRefreshTournament = [this](TJudoMatch *) { JudoMatchRefreshTournament(); };

    // 13, 14. The highlight swatches and the idle connection picture.
    AddHighlightImages();
    SetConnectionImage(ImageConnectionIdle);
}

TfrmMain::~TfrmMain()
{
    // FormDestroy. The judo match goes first, its paint event cleared, so
    // that no scoreboard paint reaches a half-destroyed window.
    if (JudoMatch)
        JudoMatch->OnPaintScoreBoard = nullptr;
    JudoMatch.reset();
    FScoreboardOutput.reset();

    WriteLog(ApplicationTitle() + QStringLiteral(" Stopped"));

    // The sender uses the host link, the settings and the tournament: it
    // stops before any of them goes.
    if (FSendThread)
        FSendThread->Stop();
    FSendThread.reset();
    SendThread = nullptr;

    SaveSettings();

    FHostLink.reset();
    HostLink = nullptr;

    // Nothing may keep pointers into the tournament once it is freed.
    if (Frame_WeighIn1) {
        Frame_WeighIn1->WeightUsage1->ClearLists();
        Frame_WeighIn1->Tournament = nullptr;
        Frame_WeighIn1->InitFrame();
    }
    ClearMatchViews();
    FNotifier.reset();
    if (CurrentTournament == FTournament.get())
        CurrentTournament = nullptr;
    FTournament.reset();
}

void TfrmMain::BuildFrame()
{
    // The station's icons first: the frame's pictures are numbers in them.
    FillStationImages(imlSmall, imlLarge);
    FRowStyle.SmallImages = &imlSmall;
    FRowStyle.FlagImages = &imlFlag;

    setWindowTitle(QStringLiteral("Fixtra Network"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    // The menus and the hidden "Tournament" bar.
    mnuPlayer = menuBar()->addMenu(QStringLiteral("&Player"));
    mnuReport = menuBar()->addMenu(QStringLiteral("&Report"));
    mnuExtra = menuBar()->addMenu(QStringLiteral("Extra"));
    barTournament = addToolBar(QStringLiteral("Tournament"));
    barTournament->setObjectName(QStringLiteral("Tournament"));
    // dxBarBtnTournamentRefreshClick.
    barTournament->addAction(QStringLiteral("Refresh"), this, [this] { RequestTournament(); });
    barTournament->hide();

    // The status bar: the club's name and the connection button.
    lblStatusText = new QLabel(this);
    lblStatusText->setMinimumWidth(200);
    lblStatusText->setIndent(4);
    statusBar()->addWidget(lblStatusText);
    dxBarBtnConnection = new QToolButton(this);
    dxBarBtnConnection->setToolTip(QStringLiteral("Connection Active"));
    dxBarBtnConnection->setAutoRaise(true);
    dxBarBtnConnection->setIconSize(QSize(16, 16));
    statusBar()->addWidget(dxBarBtnConnection);
    // The progress of a refresh: hidden until one runs.
    lblRefreshProgress = new QLabel(this);
    prgRefresh = new QProgressBar(this);
    prgRefresh->setFixedWidth(160);
    prgRefresh->setTextVisible(false);
    statusBar()->addWidget(lblRefreshProgress);
    statusBar()->addWidget(prgRefresh);
    lblRefreshProgress->hide();
    prgRefresh->hide();

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The warning bar, hidden until a send fails.
    pnlWarning = new QFrame(central);
    pnlWarning->setObjectName(QStringLiteral("pnlWarning"));
    pnlWarning->setFixedHeight(29);
    pnlWarning->setStyleSheet(QStringLiteral("#pnlWarning { background: %1; border: 1px solid %2; }")
                                  .arg(ColorOf(0xD4D4F8).name(), ColorOf(0x6665E2).name()));
    auto *warning = new QHBoxLayout(pnlWarning);
    warning->setContentsMargins(6, 2, 6, 2);
    imgWarning = new TImageListPicture(pnlWarning);
    imgWarning->setFixedSize(16, 16);
    imgWarning->SetImageList(&imlSmall);
    imgWarning->SetImageIndex(ImageWarning);
    lblWarning = new QLabel(pnlWarning);
    btnWarningSubmit = new QPushButton(QStringLiteral("Retry"), pnlWarning);
    connect(btnWarningSubmit, &QPushButton::clicked, this, [this] { btnWarningSubmitClick(); });
    warning->addWidget(imgWarning);
    warning->addWidget(lblWarning, 1);
    warning->addWidget(btnWarningSubmit);
    pnlWarning->hide();
    outer->addWidget(pnlWarning);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    outer->addLayout(body, 1);

    // The navigation pane's place.
    pnlNavBar = new QWidget(central);
    pnlNavBar->setObjectName(QStringLiteral("pnlNavBar"));
    pnlNavBar->setFixedWidth(82);
    pnlNavBar->setAutoFillBackground(true);
    QPalette navPalette = pnlNavBar->palette();
    navPalette.setColor(QPalette::Window, navPalette.color(QPalette::Mid));
    pnlNavBar->setPalette(navPalette);
    auto *navLayout = new QVBoxLayout(pnlNavBar);
    navLayout->setContentsMargins(0, 0, 0, 0);
    dxNavBar1 = new TNavBar(pnlNavBar);
    dxNavBar1->setPalette(navPalette);
    dxNavBar1->SetImages(&imlLarge);
    dxNavBar1->OnLinkClick = [this](TNavBar *, const TNavBarItem &item) { ShowPage(item.Tag); };
    navLayout->addWidget(dxNavBar1);
    body->addWidget(pnlNavBar);

    auto *client = new QVBoxLayout;
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    body->addLayout(client, 1);

    // The caption strip: the page's picture and name.
    pnlOutlookCaption = new QWidget(central);
    pnlOutlookCaption->setFixedHeight(29);
    pnlOutlookCaption->setAutoFillBackground(true);
    QPalette captionPalette = pnlOutlookCaption->palette();
    captionPalette.setColor(QPalette::Window, captionPalette.color(QPalette::Dark));
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    pnlOutlookCaption->setPalette(captionPalette);
    auto *caption = new QHBoxLayout(pnlOutlookCaption);
    caption->setContentsMargins(6, 0, 6, 0);
    ImageListPicture2 = new TImageListPicture(pnlOutlookCaption);
    ImageListPicture2->setFixedSize(16, 16);
    ImageListPicture2->SetImageList(&imlSmall);
    lblOutlookCaption = new QLabel(pnlOutlookCaption);
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPixelSize(17);
    captionFont.setBold(true);
    lblOutlookCaption->setFont(captionFont);
    caption->addWidget(ImageListPicture2);
    caption->addWidget(lblOutlookCaption, 1);
    client->addWidget(pnlOutlookCaption);

    // The pages, without tabs: Draws, Matches, Weigh In.
    pgMain = new QStackedWidget(central);
    tabDraw = new QWidget(pgMain);
    TabMatches = new QWidget(pgMain);
    tabWeighIn = new QWidget(pgMain);
    auto *weighIn = new QVBoxLayout(tabWeighIn);
    weighIn->setContentsMargins(0, 0, 0, 0);
    Frame_WeighIn1 = new TFrame_WeighIn(tabWeighIn);
    Frame_WeighIn1->SmallImage = [this](int index) { return imlSmall.Image(index); };
    weighIn->addWidget(Frame_WeighIn1);
    BuildMatchesPage();
    BuildCourtHooks();
    BuildJudoCommands();
    pgMain->addWidget(tabDraw);
    pgMain->addWidget(TabMatches);
    pgMain->addWidget(tabWeighIn);
    client->addWidget(pgMain, 1);

    setCentralWidget(central);

    // 1148 x 700 client pixels, centred on the screen.
    resize(1148, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfrmMain::LoadSettings() const
{
    if (FSettingsFile.isEmpty()) {
        Configuration().Load();
        return;
    }
    QSettings settings(FSettingsFile, QSettings::IniFormat);
    Configuration().Load(settings);
}

void TfrmMain::SaveSettings() const
{
    if (FSettingsFile.isEmpty()) {
        Configuration().Save();
        return;
    }
    QSettings settings(FSettingsFile, QSettings::IniFormat);
    Configuration().Save(settings);
}

void TfrmMain::LoadFlags()
{
    // One strip of 21 x 14 pictures, one per flag; a country's ImageIndex
    // counts in it. Without a readable archive the list stays empty and
    // the countries show no flag.
    imlFlag.Clear();
    try {
        QImage flags;
        LoadGraphicFromDataFile(flags, QStringLiteral("flags.bmp"));
        if (!flags.isNull())
            imlFlag.AddStrip(flags);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("flags.bmp could not be read: ") + QString::fromUtf8(e.what()));
    }
}

void TfrmMain::AddHighlightImages()
{
    HighlightImageBase = imlSmall.Count();
    for (int code = 1; code <= 6; ++code) {
        QImage swatch(16, 16, QImage::Format_ARGB32);
        swatch.fill(Qt::transparent);
        {
            QPainter p(&swatch);
            p.setPen(Qt::NoPen);
            p.setBrush(ColorOf(HighlightColor(code, false)));
            p.drawRect(2, 2, 13, 13);
            p.drawRect(0, 0, 16, 16);
        }
        imlSmall.Add(QPixmap::fromImage(swatch));
    }
}

void TfrmMain::WriteLog(const QString &AText) const
{
    AppendLogLine(LogFilename, AText);
}

QString TfrmMain::UndeliveredChangesQuestion(int ACount)
{
    const QString changes =
        ACount == 1 ? QStringLiteral("1 change has") : QStringLiteral("%1 changes have").arg(ACount);
    return changes + QStringLiteral(" not been delivered to Fixtra yet and will be lost.\nQuit anyway?");
}

TFormDisplay *TfrmMain::ScoreboardMonitor() const
{
    return FScoreboardOutput ? FScoreboardOutput->Display() : nullptr;
}

bool TfrmMain::ConfirmClose()
{
    const int queued = FSendThread ? FSendThread->QueuedCount() : 0;
    if (queued == 0)
        return true;
    return AskStationQuestion(TMsgDlgType::mtWarning, UndeliveredChangesQuestion(queued));
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (FClosed) {
        event->accept();
        return;
    }
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    FClosed = true;
    // FormClose. The sender stops first, so that no hand-over of it reads
    // a record while the model is cleared; what it still holds is dropped.
    if (FSendThread) {
        FSendThread->Stop();
        FSendThread->ClearQueues();
    }
    Frame_WeighIn1->WeightUsage1->ClearLists();
    // The views let go of the records before they are freed.
    ClearMatchViews();
    FTournament->Clear();
    Frame_WeighIn1->InitFrame();
    FillCourtCombo();
    event->accept();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    // FormShow: the match lists switch to double buffering; Qt's widgets
    // are double-buffered already.
    QMainWindow::showEvent(event);
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // FormActivate: whenever the window becomes active again, the judo
    // match is repainted and paused.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && JudoMatch) {
        JudoMatch->Invalidate();
        JudoMatch->SetPause(true);
    }
}

void TfrmMain::ShowMatchInDraw(TMatch *) {}

void TfrmMain::InitTournamentInformation() {}

void TfrmMain::UpdateCaption()
{
    const TTournamentInformation *information = FTournament ? FTournament->TournamentInformation : nullptr;
    if (information)
        setWindowTitle(ApplicationTitle() + QStringLiteral(" - ") + information->TournamentName);
    else
        setWindowTitle(ApplicationTitle());
}
