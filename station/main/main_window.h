#pragma once
// TfrmMain: the station's main window. It shows the run's services, which
// the station session owns (the tournament, the host link, the sender, the
// judo match of the mat): the window takes the session by reference and
// must be freed before it. Nothing is fetched from the host at start: the
// model stays empty until the operator logs in.
//
// The window is the frame: the menus and the hidden "Tournament" bar, the
// navigation pane, the caption strip, the page stack (the draws page, the
// Matches page TMatchesPage, the weigh-in page), the status bar and the
// warning bar, the login, refresh and close, and the judo hooks. The
// pages follow the notifier themselves; the window's methods that a page
// carries out (ShowMatch, FillCourtCombo, PutMatchOnCourt ...) forward to
// it. Everything tests reach is behind accessors.
//
// Main thread only; the host link's server threads and the sender thread
// reach the window only through the events it assigns.

#include "platform/image_list.h"
#include "station/pages/page_images.h"

#include <QMainWindow>
#include <QString>

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TCourt;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDravoDraw;
class TDraw;
class TEvent;
class TImageListPicture;
class TMatchList;
class TMatchListView;
class TMatchesPage;
class TNavBar;
class TPlayer;
class TfrmLogin;
class TFXMCBase;
class TFormDisplay;
class TFrame_WeighIn;
class TJudoMatch;
class TMCSendThread;
class TMatch;
class TMonitorOutput;
class TReport;
class TStationSession;
class TTournament;
class TTournamentImport;
class TTournamentNotifier;
class TfrmJudoScreen;

class TfrmMain : public QMainWindow {
public:
    // Page numbers of ActivePage.
    static constexpr int PageDraws = 1;
    static constexpr int PageMatches = 2;
    static constexpr int PageWeighIn = 3;
    // Pictures of the small image list.
    static constexpr int ImageWarning = 85;
    static constexpr int ImageConnectionIdle = 264;
    static constexpr int ImageConnectionBusy = 265;
    // The text of the warning bar.
    static QString UndeliveredWarning();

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

    // The question asked at close while changes are still queued.
    static QString UndeliveredChangesQuestion(int ACount);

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

    // ---- login, refresh and send status ----
    // "Login": the login dialog, then the refresh.
    void Button1Click();
    // Fetches and imports the tournament (after a login, "Refresh", and
    // when the judo match asks for it).
    void RequestTournament();
    // "Retry": the sender tries again.
    void btnWarningSubmitClick();
    // The login dialog, made at the first login and kept.
    TfrmLogin *LoginDialog() const { return FLoginDialog; }
    // The sender's status reports (sending, delivered, failed, idle).
    void SendThreadProcess(int AStatus);

    // ---- navigation and the sport ----
    // Shows page 1 Draws, 2 Matches or 3 Weigh In and names it in the
    // caption strip.
    void ShowPage(int APage);
    // Applies the sport to the window: icons, court words, commands.
    void ApplySport(int ASport);
    // The navigation pane's items for the sport and the settings.
    void FillNavBar();
    // The sport's commands shown or hidden.
    void UpdateSportActions();
    int CourtListIcon() const { return FCourtListIcon; }
    int MatchIcon() const { return FMatchIcon; }
    int NavigationIcon() const { return FNavigationIcon; }

    // ---- the Matches page (station/pages/matches_page.h) ----
    TMatchesPage &MatchesPage() const { return *FMatchesPage; }
    // What the window's pages borrow of its pictures.
    TPageImages PageImages() const;
    // The list view of the page shown.
    TMatchListView *ActiveMatchList() const;
    // The columns of the three match lists.
    void InitMatchColumns();
    // Search in the active list: 0 from the top, 1 "Next", -1 "Previous".
    void SearchMatch(int ADirection);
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

    // ---- the report launchers ----
    // The picture of the score sheet and match sign commands.
    static constexpr int ScoreSheetImage = 217;
    // Whether the computer has a printer, for the commands that print
    // lists; empty: the system's printers. Either way a computer without
    // one is told so and the command stops.
    std::function<bool()> PrintersInstalled;
    // Where the one-match score sheet and match sign go (APreview: the
    // preview, else the printer); empty: the modal preview or the default
    // printer.
    std::function<void(TReport &, bool APreview)> ShowReport;
    // The printer check of the list commands.
    bool CheckReportPrinter() const;
    // "Match Cards...": the match selection, then the cards' options and
    // their preview, the preview's file exports hidden meanwhile.
    void ReportMatchCardsExecute();
    // "Matches...": the matches-per-day print and spreadsheet dialog.
    void dxBarBtnReportMatchesClick();
    // "Scoresheets...": the score sheet dialog, the preview's file
    // exports hidden meanwhile.
    void dxBarBtnReportScoresheetsClick();
    // "ScoreSheet" and "Match Sign" on the selected match of the list
    // shown (nothing without one): its preview, no printer needed.
    void MatchScoreSheetExecute();
    void MatchSignExecute();
    // The match's score sheet or match sign alone, previewed or printed.
    void PrintScoreSheet(TMatch *AMatch, bool APreview);
    void PrintMatchSign(TMatch *AMatch, bool APreview);
    QMenu *mnuReportMatches = nullptr;
    QAction *actReportMatches = nullptr;
    QAction *actReportMatchCards = nullptr;
    QAction *actReportScoresheets = nullptr;
    // ---- the player's matches (main_window_players.cpp) ----
    // "Show Matches" (F10): the player selection, then the chosen player's
    // matches.
    void PlayerMatchesExecute();
    // The window of the player's matches still to play (the finished and
    // the unscheduled left out), sorted; nothing for no player.
    void ShowPlayerMatches(TPlayer *APlayer);
    // The picture of "Show Matches" in the small image list.
    static constexpr int PlayerMatchesImage = 198;
    QAction *PlayerMatches = nullptr;
    // Adds "Show Matches" to the "&Player" menu (while the frame is built).
    void BuildPlayerCommands();
    // ---- the draws page (main_window_draws.cpp) ----
    // The events tree (leagues and their events) on the left, a tab per
    // sheet of the selected event's draws on the right. The window makes
    // every draw's sheets after each import and frees them before the
    // next; a sheet off its tab waits, hidden, in a store of the window.
    // Every sheet follows the notifier and writes the removal record of
    // an entry to the session's tournament log.
    void CreateDrawViews();
    void AddDrawViews(TDraw *ADraw);
    void FillEventTree();
    // Selects the tree node whose data is the event (or league) and puts
    // the event's sheets on the tabs; nothing selected for null.
    void SelectEvent(const void *AObject);
    void RefreshDrawTabs();
    // The draws page shown, the match's event selected and the match
    // selected on the first tab's sheet that holds it.
    void MatchShowInDrawExecute();
    // The sheets made for the draw, in order; empty when it has none.
    std::vector<TDravoDraw *> DrawViews(const TDraw *ADraw) const;
    // The event of the selected tree node; null for a league or none.
    TEvent *SelectedEvent() const;
    // A draw's first sheet lent to another window (the round-robin
    // results): Lend places it in the borrower, the loan's end gives it
    // back to the tab it came from, also when the borrower goes first or
    // the borrowing ends by an exception. A sheet freed by a reset in
    // between is not given back.
    class TDrawSheetLoan {
    public:
        TDrawSheetLoan(QWidget *AStore, TDravoDraw *ASheet, QWidget *ABorrower);
        ~TDrawSheetLoan();
        TDrawSheetLoan(const TDrawSheetLoan &) = delete;
        TDrawSheetLoan &operator=(const TDrawSheetLoan &) = delete;
        // The sheet, null once it was given back or freed.
        TDravoDraw *Sheet() const;
        // Gives the sheet back now (once).
        void GiveBack();

    private:
        QPointer<QWidget> FStore;
        QPointer<TDravoDraw> FSheet;
        QPointer<QWidget> FHome;
        QMetaObject::Connection FBorrowerGone;
    };
    // The loan of the draw's first sheet to the borrower; null when the
    // draw has no sheet.
    std::unique_ptr<TDrawSheetLoan> LendDrawSheet(TDraw *ADraw, QWidget *ABorrower);
    QTreeWidget *tvEvent = nullptr;
    QTabWidget *pgDraw = nullptr;
    QAction *actMatchShowInDraw = nullptr;

    // ---- round-robin results (main_window_round_robin.cpp) ----
    // "Round Robin Results...": for the selected match of the list shown,
    // when its draw is a pool with a sheet, the results window on the
    // pool's first sheet, borrowed from the draws page and given back to
    // its tab however the window ends; the opening is logged.
    void actMatchRoundRobinResultsExecute();

    // ---- the window's frame ----
    // The connection button's picture now (264 idle, 265 busy).
    int ConnectionImage() const { return FConnectionImage; }
    QMenu *PlayerMenu() const { return mnuPlayer; }
    QMenu *ReportMenu() const { return mnuReport; }
    QMenu *ExtraMenu() const { return mnuExtra; }
    QToolBar *TournamentBar() const { return barTournament; }
    // The warning bar, hidden until a send fails, with its text and "Retry".
    QFrame *WarningBar() const { return pnlWarning; }
    QLabel *WarningLabel() const { return lblWarning; }
    QPushButton *RetryButton() const { return btnWarningSubmit; }
    // The status bar's club name and connection button.
    QLabel *StatusText() const { return lblStatusText; }
    QToolButton *ConnectionButton() const { return dxBarBtnConnection; }
    // Shown while a tournament is fetched and imported.
    QLabel *RefreshProgressLabel() const { return lblRefreshProgress; }
    QProgressBar *RefreshProgressBar() const { return prgRefresh; }
    TNavBar *NavBar() const { return dxNavBar1; }
    // The caption strip's picture and text.
    TImageListPicture *CaptionPicture() const { return ImageListPicture2; }
    QLabel *CaptionLabel() const { return lblOutlookCaption; }
    // The pages, without tabs: Draws, Matches, Weigh In.
    QStackedWidget *PageStack() const { return pgMain; }
    TFrame_WeighIn *WeighInFrame() const { return Frame_WeighIn1; }

protected:
    // FormClose.
    void closeEvent(QCloseEvent *event) override;
    // FormShow.
    void showEvent(QShowEvent *event) override;
    // FormActivate, on every activation.
    void changeEvent(QEvent *event) override;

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
    void SetConnectionImage(int AImage);
    void ShowRefreshProgress(const QString &AText);
    // How far the import has read (the import's progress hook): the bar
    // shows it and the window paints, taking no other event.
    void ShowImportProgress(int ADone, int ATotal);
    void HideRefreshProgress();
    // The notifier's reset pair: the window's own records let go, and its
    // filters, navigation pane, commands and caption built again.
    void TournamentAboutToReset();
    void TournamentReset();

    // The events tree, the sheets' tabs and "Show Draw".
    void BuildDrawsPage();
    // Before a reset: the tabs, the tree and every sheet go; the selected
    // event is remembered by its ID.
    void ReleaseDrawViews();
    // Takes every sheet off the tabs into the store.
    void DetachDrawSheets();
    void PlaceSheetOnTab(TDravoDraw *ASheet, QWidget *ATab);
    void tvEventChange(QTreeWidgetItem *AItem);
    // The judo commands: "Check Weight...", "Options", "Scoreboard".
    void BuildJudoCommands();
    // The "&Report" menu and the selected match's report commands.
    void BuildReportCommands();

    // ---- the judo match's five events ----
    void JudoMatchPaintScoreBoard();
    void JudoMatchToggleMatchClock();
    void JudoMatchPlaySound();
    void JudoMatchNewMatch();
    void JudoMatchRefreshTournament();

    // ---- the frame's controls ----
    QFrame *pnlWarning = nullptr;
    TImageListPicture *imgWarning = nullptr;
    QLabel *lblWarning = nullptr;
    QPushButton *btnWarningSubmit = nullptr;
    QMenu *mnuPlayer = nullptr;
    QMenu *mnuReport = nullptr;
    QMenu *mnuExtra = nullptr;
    QToolBar *barTournament = nullptr;
    QLabel *lblStatusText = nullptr;
    QToolButton *dxBarBtnConnection = nullptr;
    QLabel *lblRefreshProgress = nullptr;
    QProgressBar *prgRefresh = nullptr;
    TNavBar *dxNavBar1 = nullptr;
    // The navigation pane's place, 82 pixels wide, left of the pages.
    QWidget *pnlNavBar = nullptr;
    QWidget *pnlOutlookCaption = nullptr;
    TImageListPicture *ImageListPicture2 = nullptr;
    QLabel *lblOutlookCaption = nullptr;
    QStackedWidget *pgMain = nullptr;
    QWidget *tabDraw = nullptr;
    TMatchesPage *FMatchesPage = nullptr;
    QWidget *tabWeighIn = nullptr;
    TFrame_WeighIn *Frame_WeighIn1 = nullptr;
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
    int FConnectionImage = ImageConnectionIdle;
    // A refresh is running (the window waits for the host meanwhile).
    bool FRefreshing = false;

    TImageList imlSmall{16, 16};
    TImageList imlLarge{32, 32};
    TImageList imlFlag{21, 14};

    // The session and its services, which outlive the window.
    TStationSession &FSession;
    TTournamentNotifier *const FNotifier;
    TTournament *const FTournament;
    TFXMCBase *const FHostLink;
    TMCSendThread *const FSendThread;
    TJudoMatch *const JudoMatch;
    int FHighlightImageBase = 0;

    std::unique_ptr<TMonitorOutput> FScoreboardOutput;
    TfrmJudoScreen *frmJudoScreen = nullptr;
    int ActivePage = PageMatches;
    bool FClosed = false;

    // The sheets of every draw, by draw, in creation order; parked in
    // FDrawSheetStore while off the tabs.
    QHash<const TDraw *, std::vector<TDravoDraw *>> FDrawViews;
    QWidget *FDrawSheetStore = nullptr;
    // The event selected before a reset, found again by its ID after it.
    int FSelectedEventID = 0;
    bool FRebuildingDrawTabs = false;
};
