#pragma once
// TfrmMain: the station's main window. It shows the run's services, which
// the station session owns (the tournament, the host link, the sender, the
// judo match of the mat): the window takes the session by reference and
// must be freed before it. Nothing is fetched from the host at start: the
// model stays empty until the operator logs in.
//
// The window is the frame: the menus and the hidden "Tournament" bar, the
// navigation pane, the caption strip, the page stack (the draws page, the
// Matches page TMatchesPage, the weigh-in page), the status bar with the
// host status (THostStatus) placed in it, the login and close, and the
// judo hooks. The
// pages follow the notifier themselves; the window's methods that a page
// carries out (ShowMatch, FillCourtCombo, PutMatchOnCourt ...) forward to
// it. Everything tests reach is behind accessors.
//
// Main thread only; the host link's server threads and the sender thread
// reach the window only through the events it assigns.

#include "platform/image_list.h"
#include "station/pages/page_images.h"
#include "station/pages/station_page.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class TCourt;
class TDrawsPage;
class TImageListPicture;
class TMatchListView;
class TMatchesPage;
class TNavBar;
class THostStatus;
class TPlayer;
class TfrmLogin;
class TFormDisplay;
class TFrame_WeighIn;
class TJudoMatch;
class TMatch;
class TMonitorOutput;
class TReportLauncher;
class TStationSession;
class TWeighInPage;
class TTournament;
class TTournamentNotifier;
class TfrmJudoScreen;

class TfrmMain : public QMainWindow {
public:
    // Page numbers of ActivePage (TStationPage's).
    static constexpr int PageDraws = TStationPage::PageDraws;
    static constexpr int PageMatches = TStationPage::PageMatches;
    static constexpr int PageWeighIn = TStationPage::PageWeighIn;
    // FormCreate: builds the window on the session's services.
    explicit TfrmMain(TStationSession &ASession, QWidget *AParent = nullptr);
    // FormDestroy: the window lets go of the judo match's events and of
    // every record it shows; the session's services stay.
    ~TfrmMain() override;
    TfrmMain(const TfrmMain &) = delete;
    TfrmMain &operator=(const TfrmMain &) = delete;

    // Jumps to the match on the draws page, and to its row in the match
    // lists.
    void ShowMatchInDraw(TMatch *AMatch);
    void ShowMatch(TMatch *AMatch);

    TStationSession &Session() const { return FSession; }
    // Appends one line to this run's daily log.
    void WriteLog(const QString &AText) const;
    // The daily log file of this run, fixed at the start.
    const QString &LogFileName() const;

    TJudoMatch *CurrentJudoMatch() const { return JudoMatch; }
    TFormDisplay *ScoreboardMonitor() const;
    int CurrentPage() const { return ActivePage; }
    const TImageList &SmallImages() const { return imlSmall; }
    const TImageList &LargeImages() const { return imlLarge; }
    const TImageList &FlagImages() const { return imlFlag; }
    TTournamentNotifier &Notifier() const { return *FNotifier; }
    // Index in the small image list of the first of the six highlight
    // swatches; highlight codes 1 to 6 use it to it + 5.
    int HighlightImageBase() const { return FHighlightImageBase; }

    // ---- login and refresh ----
    // "Login": the login dialog, then the refresh.
    void Button1Click();
    // Fetches and imports the tournament (after a login, "Refresh", and
    // when the judo match asks for it): see THostStatus.
    void RequestTournament();
    // The login dialog, made at the first login and kept.
    TfrmLogin *LoginDialog() const { return FLoginDialog; }
    // What the station shows of its traffic with the host: the status
    // bar's connection button, word on sending and busy bar, the warning
    // bar, the notice balloon (station/host/host_status.h).
    THostStatus &HostStatus() const { return *FHostStatus; }

    // ---- navigation and the sport ----
    // Shows page 1 Draws, 2 Matches or 3 Weigh In and names it in the
    // caption strip (see TStationPage); nothing for any other number.
    void ShowPage(int APage);
    // The page of the number, null for any other.
    TStationPage *Page(int APage) const;
    // Applies the sport to the window: icons, court words, commands.
    void ApplySport(int ASport);
    // The navigation pane's items for the sport and the settings.
    void FillNavBar();
    // The sport's commands shown or hidden.
    void UpdateSportActions();
    int CourtListIcon() const { return FCourtListIcon; }
    int MatchIcon() const { return FMatchIcon; }

    // ---- the Matches page (station/pages/matches_page.h) ----
    TMatchesPage &MatchesPage() const { return *FMatchesPage; }
    // What the window's pages borrow of its pictures.
    TPageImages PageImages() const;
    // The list view of the page shown.
    TMatchListView *ActiveMatchList() const;
    // The columns of the three match lists.
    void InitMatchColumns();
    // The filters, from the model as it is now.
    void FillLocationCombo();
    void FillCourtCombo();
    // Enables "Round Robin Results..." for a pool match whose draw has a
    // sheet.
    void UpdateRoundRobinAction(TMatch *AMatch);
    // The match on a court, a court freed, the courts of a match freed:
    // see TMatchesPage.
    void PutMatchOnCourt(TMatch *AMatch, TCourt *ACourt);
    void FreeCourt(TCourt *ACourt, bool AAsk);
    void FreeCourtOfMatch(TMatch *AMatch);
    // The commands of the match context menu before "Match Properties...".
    QAction *ScoreSheetAction() const { return actScoreSheet; }
    QAction *RoundRobinResultsAction() const { return actRoundRobinResults; }
    QAction *MatchSignAction() const { return actMatchSign; }

    // ---- judo hooks ----
    // "Scoreboard": the mat's scoreboard for the selected scheduled match;
    // its result is saved when the window closes.
    void btnScoreboardClick();
    // "Check Weight...": the weight check dialog.
    void dxBarBtnPlayerCheckWeightClick();
    // "Options": the options dialog, then the weigh-in page's approval
    // setting.
    void actExtraOptionsExecute();
    void ShowOptions();
    // The scoreboard window while it is open, null otherwise.
    TfrmJudoScreen *JudoScreen() const { return frmJudoScreen; }
    // "Check Weight..." and "Options".
    QAction *CheckWeightAction() const { return actCheckWeight; }
    QAction *ExtraOptionsAction() const { return actExtraOptions; }

    // ---- the report commands (main_window_reports.cpp, main_window_players.cpp) ----
    // What the "&Report" menu, "Show Matches" of the "&Player" menu and the
    // match lists' "ScoreSheet" and "Match Sign" run; made with the frame.
    TReportLauncher &ReportLauncher() const { return *FReportLauncher; }
    // The commands' entries: the "&Report" menu's "Matches" with
    // "Matches...", "Match Cards..." and "Scoresheets...", then the
    // selected match's sheet and sign (the match context menu's own), and
    // "Show Matches" (F10).
    struct TReportCommands {
        QMenu *mnuReportMatches = nullptr;
        QAction *actReportMatches = nullptr;
        QAction *actReportMatchCards = nullptr;
        QAction *actReportScoresheets = nullptr;
        QAction *actScoreSheet = nullptr;
        QAction *actMatchSign = nullptr;
        QAction *PlayerMatches = nullptr;
    };
    const TReportCommands &ReportCommands() const { return FReportCommands; }
    // The launcher's commands; those of the selected match take the match
    // the list shown has selected.
    void ReportMatchCardsExecute();
    void dxBarBtnReportMatchesClick();
    void dxBarBtnReportScoresheetsClick();
    void MatchScoreSheetExecute();
    void MatchSignExecute();
    void PrintScoreSheet(TMatch *AMatch, bool APreview);
    void PlayerMatchesExecute();
    void ShowPlayerMatches(TPlayer *APlayer);
    // ---- the draws page (station/pages/draws_page.h) ----
    // The page in the page stack; the window's names below forward to it.
    TDrawsPage &DrawsPage() const { return *FDrawsPage; }
    void SelectEvent(const void *AObject);
    // "Show Draw" (F11, in the "&Report" menu and after "Match
    // Properties..." in the match context menu): ShowMatchInDraw with the
    // selected match of the list shown; disabled without one.
    void MatchShowInDrawExecute();
    // Enables "Show Draw" by the selected match of the list shown.
    void UpdateShowDrawAction();
    QAction *ShowInDrawAction() const { return actMatchShowInDraw; }

    // ---- round-robin results ----
    // "Round Robin Results...": the draws page's results window for the
    // selected match of the list shown.
    void actMatchRoundRobinResultsExecute();

    // ---- the window's frame ----
    QMenu *PlayerMenu() const { return mnuPlayer; }
    QMenu *ReportMenu() const { return mnuReport; }
    QMenu *ExtraMenu() const { return mnuExtra; }
    QToolBar *TournamentBar() const { return barTournament; }
    TNavBar *NavBar() const { return dxNavBar1; }
    // The caption strip's text.
    QLabel *CaptionLabel() const { return lblOutlookCaption; }
    // The pages, without tabs, in the order of their numbers: Draws,
    // Matches, Weigh In.
    QStackedWidget *PageStack() const { return pgMain; }
    // The weigh-in page's frame, made when the page is first shown or
    // asked for (TWeighInPage::Frame).
    TFrame_WeighIn *WeighInFrame();
    // Whether the weigh-in frame has been made yet.
    bool WeighInFrameMade() const;

    // Runs the step once the window has been painted for the first time,
    // after the paint reached the screen (at once when it has been).
    // Work that nothing shown needs waits here, so that the window
    // appears sooner.
    void AfterFirstPaint(std::function<void()> AStep);
    bool FirstPainted() const { return FFirstPainted; }

protected:
    // FormClose.
    void closeEvent(QCloseEvent *event) override;
    // FormShow.
    void showEvent(QShowEvent *event) override;
    // FormActivate, on every activation.
    void changeEvent(QEvent *event) override;
    // Notes the first paint.
    bool event(QEvent *event) override;

private:
    void FormCreate();
    void BuildFrame();
    void LoadFlags();
    void AddHighlightImages();
    // Whether the window may close: asks when changes are still queued.
    bool ConfirmClose();

    // ---- the steps the window's areas fill ----
    // Makes sure the tournament's information records exist before the
    // caption is built (the collection's own Init makes the three standard
    // records once it has one).
    void InitTournamentInformation();
    // The caption: the title, then the tournament's name once one is open.
    void UpdateCaption();
    // The Matches page and the commands of other areas on its matches.
    void BuildMatchesPage();
    // The page in the table under its number; the stack takes the pages in
    // the order of their numbers once all are made.
    void AddPage(TStationPage *APage);
    // The host status, placed in the status bar and over the caption
    // strip.
    void BuildHostStatus();
    // While the tournament is fetched the window takes no input but the
    // status bar; once the import begins it takes none at all.
    void SetFetchInput(bool AEnabled);
    void BeginImportInput();
    // The notifier's reset pair: the window's own records let go, and its
    // filters, navigation pane, commands and caption built again.
    void TournamentAboutToReset();
    void TournamentReset();

    // The draws page in the page stack, and "Show Draw".
    void BuildDrawsPage();
    // The judo commands: "Check Weight...", "Options", "Scoreboard".
    void BuildJudoCommands();
    // The report launcher, the "&Report" menu, the selected match's report
    // commands and "Show Matches" in the "&Player" menu.
    void BuildReportCommands();
    void BuildPlayerCommands();
    std::unique_ptr<TReportLauncher> FReportLauncher;
    TReportCommands FReportCommands;

    // ---- the judo match's five events ----
    void JudoMatchPaintScoreBoard();
    void JudoMatchToggleMatchClock();
    void JudoMatchPlaySound();
    void JudoMatchNewMatch();
    void JudoMatchRefreshTournament();

    // ---- the frame's controls ----
    QMenu *mnuPlayer = nullptr;
    QMenu *mnuReport = nullptr;
    QMenu *mnuExtra = nullptr;
    QToolBar *barTournament = nullptr;
    QLabel *lblStatusText = nullptr;
    THostStatus *FHostStatus = nullptr;
    TNavBar *dxNavBar1 = nullptr;
    // The navigation pane's place, 82 pixels wide, left of the pages.
    QWidget *pnlNavBar = nullptr;
    QWidget *pnlOutlookCaption = nullptr;
    TImageListPicture *ImageListPicture2 = nullptr;
    QLabel *lblOutlookCaption = nullptr;
    QStackedWidget *pgMain = nullptr;
    TMatchesPage *FMatchesPage = nullptr;
    TWeighInPage *FWeighInPage = nullptr;
    // The pages by number (index Number() - 1).
    std::array<TStationPage *, TStationPage::PageCount> FPages{};
    bool FFirstPainted = false;
    std::vector<std::function<void()>> FAfterFirstPaint;
    QAction *actScoreSheet = nullptr;
    QAction *actRoundRobinResults = nullptr;
    QAction *actMatchSign = nullptr;
    QAction *actCheckWeight = nullptr;
    QAction *actExtraOptions = nullptr;

    TfrmLogin *FLoginDialog = nullptr;
    int FCourtListIcon = 32;
    int FMatchIcon = 16;
    int FNavigationIcon = 16;
    int FCourtOverviewImage = 14;
    // The frame is being disabled for the import: its own look stays.
    bool FDisablingForImport = false;
    // The windows of the frame that take no input while a fetch runs.
    QList<QPointer<QWidget>> FFetchDisabledWindows;

    TImageList imlSmall{16, 16};
    TImageList imlLarge{32, 32};
    TImageList imlFlag{21, 14};

    // The session and its services, which outlive the window.
    TStationSession &FSession;
    TTournamentNotifier *const FNotifier;
    TTournament *const FTournament;
    TJudoMatch *const JudoMatch;
    int FHighlightImageBase = 0;

    std::unique_ptr<TMonitorOutput> FScoreboardOutput;
    TfrmJudoScreen *frmJudoScreen = nullptr;
    int ActivePage = PageMatches;
    bool FClosed = false;

    TDrawsPage *FDrawsPage = nullptr;
    QAction *actMatchShowInDraw = nullptr;
};
