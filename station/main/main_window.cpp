#include "station/main/main_window.h"

#include "common/program_folder.h"
#include "hostlink/log_files.h"
#include "judo/contest/judo_configuration.h"
#include "judo/contest/judo_match.h"
#include "judo/scoreboard/monitor_output.h"
#include "judo/weighin/usage_grid.h"
#include "judo/weighin/weigh_in.h"
#include "model/competition/event.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_helpers.h"
#include "state/tournament_notifier.h"
#include "station/controls/image_list_picture.h"
#include "station/controls/nav_bar.h"
#include "station/controls/station_icons.h"
#include "station/host/host_status.h"
#include "station/pages/draws_page.h"
#include "station/pages/matches_page.h"
#include "station/pages/weigh_in_page.h"
#include "station/reports/report_launcher.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"
#include "views/draws/data/highlight_colors.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace {

// Five blanks before the page's word in the caption strip.
const QString CaptionIndent = QStringLiteral("     ");

QColor ColorOf(TColor AColor)
{
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

} // namespace

TfrmMain::TfrmMain(TStationSession &ASession, QWidget *AParent)
    : QMainWindow(AParent), FSession(ASession), FNotifier(&ASession.Notifier()), FTournament(&ASession.Tournament()),
      JudoMatch(&ASession.JudoMatch())
{
    FormCreate();
}

void TfrmMain::FormCreate()
{
    BuildFrame();

    // The tournament's events reach the window through the notifier only.
    connect(FNotifier, &TTournamentNotifier::SportChanged, this, [this](int sport) {
        ApplySport(sport);
        InitMatchColumns();
    });
    connect(FNotifier, &TTournamentNotifier::ShowMatch, this, [this](TMatch *match) { ShowMatch(match); });
    connect(FNotifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] { TournamentAboutToReset(); });
    connect(FNotifier, &TTournamentNotifier::TournamentReset, this, [this] { TournamentReset(); });
    InitTournamentInformation();

    // The Matches page.
    ShowPage(PageMatches);

    // The flags of the countries.
    LoadFlags();

    // Caption and navigation pane.
    UpdateCaption();
    FillNavBar();

    // The judo match of this mat: its five events are the window's.
    FScoreboardOutput = std::make_unique<TMonitorOutput>();
    FScoreboardOutput->MainWindow = this;
    JudoMatch->OnPaintScoreBoard = [this](TJudoMatch *) { JudoMatchPaintScoreBoard(); };
    JudoMatch->OnToggleMatchClock = [this](TJudoMatch *) { JudoMatchToggleMatchClock(); };
    JudoMatch->OnPlaySound = [this](TJudoMatch *) { JudoMatchPlaySound(); };
    JudoMatch->OnNewMatch = [this](TJudoMatch *) { JudoMatchNewMatch(); };
    JudoMatch->OnRefreshTournament = [this](TJudoMatch *) { JudoMatchRefreshTournament(); };
}

TfrmMain::~TfrmMain()
{
    // FormDestroy. The judo match's events go first, so that no scoreboard
    // paint reaches a half-destroyed window; then the sender's reports and
    // the session's news.
    FSession.OnNotice = nullptr;
    delete FHostStatus;
    FHostStatus = nullptr;
    JudoMatch->OnPaintScoreBoard = nullptr;
    JudoMatch->OnToggleMatchClock = nullptr;
    JudoMatch->OnPlaySound = nullptr;
    JudoMatch->OnNewMatch = nullptr;
    JudoMatch->OnRefreshTournament = nullptr;
    FScoreboardOutput.reset();
    disconnect(FNotifier, nullptr, this, nullptr);
}

void TfrmMain::BuildFrame()
{
    // The station's icons first: the frame's pictures are numbers in them;
    // the highlight swatches follow them, before any page borrows the list.
    FillStationImages(imlSmall, imlLarge);
    AddHighlightImages();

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
    // The host status: the connection button, the word on sending and
    // the refresh's busy bar follow the club's name; its warning bar lies
    // over the caption strip (placed below, once the strip is made).
    BuildHostStatus();

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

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
    FHostStatus->Place(*statusBar(), *pnlOutlookCaption);

    // The pages, without tabs, in the order of their numbers: Draws,
    // Matches, Weigh In.
    pgMain = new QStackedWidget(central);
    // The weigh-in page's frame comes when the page is first shown.
    FWeighInPage = new TWeighInPage(FSession, PageImages(), pgMain);
    AddPage(FWeighInPage);
    BuildMatchesPage();
    BuildJudoCommands();
    BuildReportCommands();
    BuildDrawsPage();
    for (TStationPage *page : FPages)
        pgMain->addWidget(page);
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

void TfrmMain::AddPage(TStationPage *APage)
{
    Q_ASSERT(APage && APage->Number() >= 1 && APage->Number() <= TStationPage::PageCount);
    Q_ASSERT(!FPages[APage->Number() - 1]);
    FPages[APage->Number() - 1] = APage;
}

TStationPage *TfrmMain::Page(int APage) const
{
    if (APage < 1 || APage > TStationPage::PageCount)
        return nullptr;
    return FPages[APage - 1];
}

TFrame_WeighIn *TfrmMain::WeighInFrame()
{
    return FWeighInPage->Frame();
}

bool TfrmMain::WeighInFrameMade() const
{
    return FWeighInPage->FrameMade();
}

void TfrmMain::AfterFirstPaint(std::function<void()> AStep)
{
    if (FFirstPainted)
        AStep();
    else
        FAfterFirstPaint.push_back(std::move(AStep));
}

bool TfrmMain::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !FFirstPainted) {
        FFirstPainted = true;
        // Queued: the paint goes to the screen first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::vector<std::function<void()>> steps = std::move(FAfterFirstPaint);
                FAfterFirstPaint.clear();
                for (const std::function<void()> &step : steps)
                    step();
            },
            Qt::QueuedConnection);
    }
    return handled;
}

void TfrmMain::LoadFlags()
{
    // One strip of 21 x 14 pictures, one per flag; a country's ImageIndex
    // counts in it. The strip is read when a flag is first needed (a list
    // or sheet shows a country, or its count is asked). Without a readable
    // archive the list stays empty and the countries show no flag.
    imlFlag.SetLoader([this](TImageList &list) {
        try {
            QImage flags;
            LoadGraphicFromDataFile(flags, QStringLiteral("flags.bmp"));
            if (!flags.isNull())
                list.AddStrip(flags);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("flags.bmp could not be read: ") + QString::fromUtf8(e.what()));
        }
    });
}

void TfrmMain::AddHighlightImages()
{
    FHighlightImageBase = imlSmall.Count();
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
    FSession.WriteLog(AText);
}

const QString &TfrmMain::LogFileName() const
{
    return FSession.LogFileName();
}

TFormDisplay *TfrmMain::ScoreboardMonitor() const
{
    return FScoreboardOutput ? FScoreboardOutput->Display() : nullptr;
}

bool TfrmMain::ConfirmClose()
{
    const QString question = FHostStatus->CloseQuestion();
    if (question.isEmpty())
        return true;
    return AskStationQuestion(TMsgDlgType::mtWarning, question);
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
    // FormClose: the session stops the sender and clears the model; the
    // views let go of their records and bind to the empty model through
    // the notifier's reset pair.
    FSession.Close();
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
    // The frame's own picture (its background around the pages) looks the
    // same taking input or not: disabled for the import, it does not paint
    // itself and every page again, only the widgets whose state changed do.
    if (event->type() == QEvent::EnabledChange && FDisablingForImport)
        return;
    QMainWindow::changeEvent(event);
    // FormActivate: whenever the window becomes active again, the judo
    // match is repainted and paused.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        JudoMatch->Invalidate();
        JudoMatch->SetPause(true);
    }
}

void TfrmMain::TournamentAboutToReset()
{
    // The Matches page, the weigh-in and the draws page follow the
    // notifier themselves; the host status tells a refresh's import.
}

void TfrmMain::TournamentReset()
{
    // The pages follow the notifier themselves.
    lblStatusText->setText(FTournament->ClubName);
    FillNavBar();
    UpdateSportActions();
    UpdateCaption();
}

void TfrmMain::InitTournamentInformation()
{
    // The general, men's and women's records exist from the start, so the
    // caption and whoever reads the tournament's information find one.
    FTournament->TournamentInformations->Init();
}

void TfrmMain::UpdateCaption()
{
    // Before a tournament with a name is open the title stands alone, with
    // no dash left hanging after it.
    const TTournamentInformation *information = FTournament ? FTournament->TournamentInformation : nullptr;
    if (information && !information->TournamentName.isEmpty())
        setWindowTitle(ApplicationTitle() + QStringLiteral(" - ") + information->TournamentName);
    else
        setWindowTitle(ApplicationTitle());
}
