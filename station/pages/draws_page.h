#pragma once
// TDrawsPage: the main window's draws page. The events tree (leagues and
// their events) on the left, a tab per sheet of the selected event's draws
// on the right.
//
// The page makes a draw's sheets the first time they are needed: its
// event selected (the tabs put up), a match of it shown in its draw, its
// sheet lent. An import (the notifier's TournamentReset) makes none; the
// event selected before is found again by its ID, and only its sheets are
// made again. When the next import begins (TournamentAboutToReset) every
// sheet lets go of its records at once and leaves the page's lists; the
// widgets themselves are freed a few at a time from the event loop, so
// that the new tournament's lists paint first. A sheet off the tabs
// waits, hidden, in a store widget of the page: the page owns every sheet
// through Qt parenthood, and a tab freed never takes a sheet with it.
// Every sheet follows the notifier and writes the removal record of an
// entry to the session's tournament log.
//
// The page also answers the model's request to show a match in its draw,
// and lends a draw's first sheet to the round-robin results window.
//
// Main thread only. The session and the window's pictures outlive the
// page.

#include "station/pages/page_images.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QIcon;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TDravoDraw;
class TDraw;
class TEvent;
class TMatch;
class TReport;
class TStationSession;
class TTournament;
class TTournamentNotifier;

// A draw's first sheet lent to another window (the round-robin results):
// the loan places it in the borrower, its end gives it back to the tab it
// came from, also when the borrower goes first or the borrowing ends by an
// exception. A sheet freed by a reset in between is not given back.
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

// The caption of the sheet's tab in the tab widget: the sheet's tab name
// with every "&" doubled; a name wider than the tab widget ends in an
// ellipsis within its width, and only that much of it is ever measured.
QString DrawTabCaption(const TDravoDraw &ASheet, const QTabWidget &ATabs);

class TDrawsPage : public QWidget {
public:
    // Builds the page on the session's tournament and follows its
    // notifier; the pictures are the window's.
    TDrawsPage(TStationSession &ASession, const TPageImages &AImages, QWidget *AParent = nullptr);
    ~TDrawsPage() override;
    TDrawsPage(const TDrawsPage &) = delete;
    TDrawsPage &operator=(const TDrawsPage &) = delete;

    // The sheets of every draw of the tournament, in collection order (the
    // page itself makes a draw's only when they are first needed).
    void CreateDrawViews();
    // The sheets of one draw, in the order of its plans (nothing for null
    // or a draw that has them already).
    void AddDrawViews(TDraw *ADraw);
    // The tree built again from the model, the selected node kept.
    void FillEventTree();
    // Selects the tree node whose data is the event (or league) and puts
    // the event's sheets on the tabs; nothing selected for null.
    void SelectEvent(const void *AObject);
    // The selected event's sheets on the tabs ("No draws" without one).
    void RefreshDrawTabs();
    // The draws page shown, the match's event selected and the match
    // selected on the first tab's sheet that holds it.
    void ShowMatchInDraw(TMatch *AMatch);
    // The draw's sheets, in order, made now when they were not yet; empty
    // for null.
    std::vector<TDravoDraw *> DrawViews(TDraw *ADraw);
    // The sheets made for the draw so far; empty when none were.
    std::vector<TDravoDraw *> MadeDrawViews(const TDraw *ADraw) const;
    // The event of the selected tree node; null for a league or none.
    TEvent *SelectedEvent() const;
    // The loan of the draw's first sheet to the borrower; null when the
    // draw has no sheet.
    std::unique_ptr<TDrawSheetLoan> LendDrawSheet(TDraw *ADraw, QWidget *ABorrower);

    // Whether "Round Robin Results..." applies to the match: its draw is a
    // pool with a sheet.
    bool CanShowRoundRobinResults(const TMatch *AMatch) const;
    // "Round Robin Results...": when the match's draw is a pool with a
    // sheet, the results window on the pool's first sheet, borrowed from
    // the page and given back to its tab however the window ends; the
    // opening is logged.
    void ShowRoundRobinResults(TMatch *AMatch);

    // Asked to bring the page into view (ShowMatchInDraw); the window
    // shows it, which puts the tabs up again. Empty: the tabs are only
    // put up again.
    std::function<void(TDrawsPage *)> OnShowPage;

    // ---- a sheet on paper and in a file ----
    // The sheet shown on the current tab; null without one.
    TDravoDraw *ShownSheet() const;
    // "Print..." (the printer chosen, then the pages printed) and
    // "Preview..." of any sheet of a draw, shown or not: the report of the
    // sheet with its page header on every page, through the report
    // preview. Nothing for null.
    void PrintDrawSheet(TDravoDraw *ASheet, bool APreview);
    // "Export HTML..." and "Export XSL..." (also the sheet's
    // Ctrl+Alt+Shift+Z): the sheet's table as an HTML page or as an XSL
    // style sheet, to the file the save dialog gives ("draw.html" or
    // "draw.xsl" proposed); a file that cannot be written is reported.
    void ExportDrawSheetHTML(TDravoDraw *ASheet);
    void ExportDrawSheetXSL(TDravoDraw *ASheet);
    // Where the sheet's report goes in place of the preview or the
    // printer (tests); empty: "Preview..." opens the modal preview,
    // "Print..." the preview's printer choice and print.
    std::function<void(TReport &AReport, bool APreview)> OnSheetReport;
    // The save dialog of the exports: the file name chosen, empty when
    // cancelled; empty: the system's dialog.
    std::function<QString(const QString &ATitle, const QString &AFilter, const QString &AProposed)> AskSaveFileName;
    // The page's line for the window's status bar: the shown sheet's zoom
    // while it is not 100 %, else empty; asked whenever it may change.
    std::function<void(const QString &AText)> OnStatusText;
    // The status text now, and OnStatusText told it (the window calls it
    // when it shows another page).
    QString StatusText() const;
    void UpdateStatusText() const;

    // The page's controls, for the tests.
    QTreeWidget *EventTree() const { return tvEvent; }
    QTabWidget *SheetTabs() const { return pgDraw; }

protected:
    void showEvent(QShowEvent *AEvent) override;
    void hideEvent(QHideEvent *AEvent) override;

private:
    // The page's own entries on the sheet's menu and its hooks.
    void AddSheetCommands(TDravoDraw *ASheet);
    void WriteSheetFile(TDravoDraw *ASheet, bool AXSL);
    // The notifier's reset pair.
    void TournamentAboutToReset();
    void TournamentReset();
    // Before a reset: the tabs, the tree and every sheet go; the selected
    // event is remembered by its ID.
    void ReleaseDrawViews();
    // Takes every sheet off the tabs into the store.
    void DetachDrawSheets();
    // Frees a few of the sheets let go of at the last reset, and asks the
    // event loop for another turn while any are left.
    void FreeRetiredSheets();
    void PlaceSheetOnTab(TDravoDraw *ASheet, QWidget *ATab);
    void tvEventChange(QTreeWidgetItem *AItem);
    // The picture of the event's state (the window's large list).
    QIcon EventTreeIcon(const TEvent *AEvent) const;

    TStationSession &FSession;
    TTournamentNotifier *const FNotifier;
    TTournament *const FTournament;
    const TPageImages FImages;

    QTreeWidget *tvEvent = nullptr;
    QTabWidget *pgDraw = nullptr;
    // The sheets made so far, by draw, in creation order; parked in
    // FDrawSheetStore while off the tabs.
    QHash<const TDraw *, std::vector<TDravoDraw *>> FDrawViews;
    QWidget *FDrawSheetStore = nullptr;
    // Sheets let go of at a reset, waiting in the store to be freed.
    std::vector<QPointer<TDravoDraw>> FRetiredSheets;
    QTimer *FRetireTimer = nullptr;
    // The event selected before a reset, found again by its ID after it.
    int FSelectedEventID = 0;
    bool FRebuildingDrawTabs = false;
    // The sheets offer "Debug Info" (the environment's FXNETWORK_DEBUG).
    bool FShowDebugCommands = false;
};
