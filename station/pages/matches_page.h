#pragma once
// TMatchesPage: the main window's Matches page. The court overview across
// the top, the search and filter panel below it, then the three match
// lists ("Scheduled", "Not Scheduled", "Finished") over the tournament's
// filtered lists, with the tab set that switches them. The page opens the
// match dialog for every match the tournament asks about (from the lists,
// the court overview and the draw sheets), puts matches on courts and
// frees courts, and runs the list commands ("Match Properties...", "Move
// Up", "Move Down") and the match context menu.
//
// It takes the station session and the window's pictures; the lists, the
// court overview and the page itself follow the notifier: on
// TournamentReset the page fills its filters again. What it needs of the
// window beyond that it asks through its events (OnShowPage,
// OnMatchMenuAboutToShow, OnSelectedMatchChanged). The "Login", "Refresh" and
// "Scoreboard" buttons of its panel are the window's commands: the window
// connects to them.
//
// Main thread only.

#include "station/pages/match_row_painter.h"
#include "station/pages/page_images.h"
#include "station/pages/station_page.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;
class TCourt;
class TCourtOverview;
class TDravoComboBoxEx;
class TMatch;
class TMatchListModel;
class TMatchListView;
class TStationSession;
class TTournament;

class TMatchesPage : public TStationPage {
public:
    // The lists' names, in the order of the tab set.
    static constexpr int ScheduledList = 0;
    static constexpr int UnscheduledList = 1;
    static constexpr int FinishedList = 2;

    TMatchesPage(TStationSession &ASession, const TPageImages &AImages, QWidget *AParent = nullptr);
    ~TMatchesPage() override;
    TMatchesPage(const TMatchesPage &) = delete;
    TMatchesPage &operator=(const TMatchesPage &) = delete;

    // "Matches", with the sport's match picture.
    QString Caption() const override;
    int CaptionImage() const override;

    // ---- what the page asks of the window that shows it ----
    // Asked to bring the page into view (ShowMatch).
    std::function<void(TMatchesPage *)> OnShowPage;
    // Called with the selected match (null without one) just before the
    // match context menu opens, so that the window can enable its entries.
    std::function<void(TMatch *)> OnMatchMenuAboutToShow;
    // Called when the match the page offers its commands on may have
    // changed: a list's selection, the list shown, a list filled again.
    std::function<void()> OnSelectedMatchChanged;

    // ---- the match lists ----
    // The list view of the page shown.
    TMatchListView *ActiveMatchList() const;
    // The list view of a page (ScheduledList .. FinishedList), null for
    // any other number.
    TMatchListView *MatchList(int AIndex) const;
    // The model of a list view of this page, null for any other view.
    TMatchListModel *MatchModel(const TMatchListView *AView) const;
    // The columns of the three lists for the tournament's sport and court
    // word.
    void InitMatchColumns();
    // Brings the match's row into view: the first list that holds it is
    // shown (and the page with it), the row selected and focused. Nothing
    // for a match in none of them.
    void ShowMatch(TMatch *AMatch);
    // Search in the active list: 0 from the top, 1 "Next", -1 "Previous".
    void SearchMatch(int ADirection);
    const QString &CurrentMatchSearchText() const { return MatchSearchText; }
    const TMatchRowStyle &RowStyle() const { return FRowStyle; }
    // The filters, from the model as it is now.
    void FillLocationCombo();
    void FillCourtCombo();
    // The sport's pictures: the court list icon (rows, court filter, match
    // dialog), the match icon and the court overview's free court; the
    // overview's busy courts take the busy-court overlays from then on.
    void SetSportImages(int ACourtListIcon, int AMatchIcon, int ACourtOverviewImage);

    // ---- the list commands and the match context menu ----
    // "Match Properties...", "Move Up", "Move Down" on the active list.
    void MatchPropertiesLVExecute();
    void MatchMoveUpExecute();
    void MatchMoveDownExecute();
    // The commands of other owners that open the match context menu,
    // before "Match Properties..." (they act on the active list's
    // selected match).
    void SetLeadingMatchActions(const QList<QAction *> &AActions);
    // The commands of other owners that follow "Match Properties..." in
    // the match context menu (on the active list's selected match too).
    void SetTrailingMatchActions(const QList<QAction *> &AActions);
    // The match context menu's commands, in their order (without the
    // separators), for the list.
    QList<QAction *> PopupMatchActions(const TMatchListView *AView) const;
    QAction *MatchPropertiesAction() const { return actMatchProperties; }
    QAction *MatchMoveUpAction() const { return actMatchMoveUp; }
    QAction *MatchMoveDownAction() const { return actMatchMoveDown; }

    // Moves a scheduled match before the previous (-1) or after the next
    // (1) match at the same time and saves both; true when it moved. Empty:
    // the model's TMatch::MoveUp and MoveDown with the neighbour the
    // scheduled list shows.
    std::function<bool(TMatch *, int)> MoveScheduledMatch;
    // Opens the match dialog for a match in place of the page's own
    // (TfrmMatchProperties, then the next-match-warned question, the freed
    // courts and the log lines); empty: the page's own.
    std::function<void(TMatch *)> OpenMatchDialog;

    // ---- courts ----
    // Puts the match on the court, after asking about its players on other
    // courts, a busy court and another scheduled court, and refusing a
    // court of another location than the one shown: the courts that held
    // the match and this court are saved, the change is logged, the match
    // takes the court and starts now.
    void PutMatchOnCourt(TMatch *AMatch, TCourt *ACourt);
    // Takes the match off the court (after asking when AAsk is set); a
    // match that started and has no duration gets the minutes since its
    // start and is saved. A null court only repaints.
    void FreeCourt(TCourt *ACourt, bool AAsk);
    // Every court that holds the match lets it go and is saved.
    void FreeCourtOfMatch(TMatch *AMatch);
    // The court overview's handlers (points in the overview's coordinates).
    void CourtOverview1Click();
    void CourtOverview1DblClick();
    bool CourtOverview1DragOver(const QObject *ASource) const;
    void CourtOverview1DragDrop(const QPoint &APoint);
    void CourtOverview1MouseDown(Qt::MouseButton AButton, const QPoint &APoint);
    void dxBarBtnCourtOverviewFreeCourtClick();
    QString CourtOverview1GetHintText(const TCourt *ACourt) const;
    // Where the overview was last right-clicked.
    QPoint CourtOverviewPosition() const { return CourtOverviewPos; }

    // ---- the page's controls ----
    TCourtOverview *CourtOverview() const { return CourtOverview1; }
    QMenu *CourtOverviewMenu() const { return PopupCourtoverview; }
    QAction *FreeCourtAction() const { return dxBarBtnCourtOverviewFreeCourt; }
    QLineEdit *SearchEdit() const { return edtMatchSearch; }
    QPushButton *SearchPreviousButton() const { return btnMatchSearchPrevious; }
    QPushButton *SearchNextButton() const { return btnMatchSearchNext; }
    TDravoComboBoxEx *LocationCombo() const { return cbMatchLocation; }
    TDravoComboBoxEx *CourtCombo() const { return cbMatchCourt; }
    QLabel *CourtLabel() const { return lblMatchCourt; }
    QPushButton *LoginButton() const { return Button1; }
    QPushButton *RefreshButton() const { return btnRefresh; }
    QPushButton *ScoreboardButton() const { return btnScoreboard; }
    // The tab set under the lists and the pages it switches.
    QTabBar *ListTabs() const { return TabSet1; }
    QStackedWidget *ListPages() const { return pgMatches; }

private:
    void BuildPage();
    void BuildCourtHooks();
    void ConnectMatchList(TMatchListView *AView);
    void ShowPopupMatch(TMatchListView *AView, const QPoint &AGlobalPos);
    void MoveSelectedMatch(int ADirection);
    // OnMatchProperties: the match dialog for the match, then what follows
    // it (freed courts, the next-match-warned question, the log lines).
    void TournamentMatchProperties(TMatch *AMatch);
    void WriteLog(const QString &AText) const;

    TStationSession &FSession;
    TTournament *const FTournament;
    const TPageImages FImages;
    // OnSelectedMatchChanged, when assigned.
    void SelectedMatchChanged() const;
    TMatchRowStyle FRowStyle;
    TMatchListModel *FMatchModels[3] = {nullptr, nullptr, nullptr};
    QList<QAction *> FLeadingMatchActions;
    QList<QAction *> FTrailingMatchActions;
    QPoint CourtOverviewPos;
    QString MatchSearchText;

    TCourtOverview *CourtOverview1 = nullptr;
    QMenu *PopupCourtoverview = nullptr;
    QAction *dxBarBtnCourtOverviewFreeCourt = nullptr;
    QWidget *pnlSearchMatch = nullptr;
    QLineEdit *edtMatchSearch = nullptr;
    QPushButton *btnMatchSearchPrevious = nullptr;
    QPushButton *btnMatchSearchNext = nullptr;
    TDravoComboBoxEx *cbMatchLocation = nullptr;
    QLabel *lblMatchCourt = nullptr;
    TDravoComboBoxEx *cbMatchCourt = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnScoreboard = nullptr;
    QStackedWidget *pgMatches = nullptr;
    TMatchListView *lvMatch1 = nullptr;
    TMatchListView *lvMatch2 = nullptr;
    TMatchListView *lvMatch3 = nullptr;
    QTabBar *TabSet1 = nullptr;
    QAction *actMatchProperties = nullptr;
    QAction *actMatchMoveUp = nullptr;
    QAction *actMatchMoveDown = nullptr;
};
