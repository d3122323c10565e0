#pragma once
// TDrawsPage: the main window's draws page. The events tree (leagues and
// their events) on the left, a tab per sheet of the selected event's draws
// on the right.
//
// The page makes the sheets of every draw after each import (on the
// notifier's TournamentReset) and frees them when the next one begins
// (TournamentAboutToReset), so that no sheet outlives the records it
// shows; the event selected before is found again by its ID. A sheet off
// the tabs waits, hidden, in a store widget of the page: the page owns
// every sheet through Qt parenthood, and a tab freed never takes a sheet
// with it. Every sheet follows the notifier and writes the removal record
// of an entry to the session's tournament log.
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

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDravoDraw;
class TDraw;
class TEvent;
class TMatch;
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

class TDrawsPage : public QWidget {
public:
    // Builds the page on the session's tournament and follows its
    // notifier; the pictures are the window's.
    TDrawsPage(TStationSession &ASession, const TPageImages &AImages, QWidget *AParent = nullptr);
    ~TDrawsPage() override;
    TDrawsPage(const TDrawsPage &) = delete;
    TDrawsPage &operator=(const TDrawsPage &) = delete;

    // The sheets of every draw of the tournament, in collection order.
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
    // The sheets made for the draw, in order; empty when it has none.
    std::vector<TDravoDraw *> DrawViews(const TDraw *ADraw) const;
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

    // The page's controls, for the tests.
    QTreeWidget *EventTree() const { return tvEvent; }
    QTabWidget *SheetTabs() const { return pgDraw; }

private:
    // The notifier's reset pair.
    void TournamentAboutToReset();
    void TournamentReset();
    // Before a reset: the tabs, the tree and every sheet go; the selected
    // event is remembered by its ID.
    void ReleaseDrawViews();
    // Takes every sheet off the tabs into the store.
    void DetachDrawSheets();
    void PlaceSheetOnTab(TDravoDraw *ASheet, QWidget *ATab);
    void tvEventChange(QTreeWidgetItem *AItem);

    TStationSession &FSession;
    TTournamentNotifier *const FNotifier;
    TTournament *const FTournament;
    const TPageImages FImages;

    QTreeWidget *tvEvent = nullptr;
    QTabWidget *pgDraw = nullptr;
    // The sheets of every draw, by draw, in creation order; parked in
    // FDrawSheetStore while off the tabs.
    QHash<const TDraw *, std::vector<TDravoDraw *>> FDrawViews;
    QWidget *FDrawSheetStore = nullptr;
    // The event selected before a reset, found again by its ID after it.
    int FSelectedEventID = 0;
    bool FRebuildingDrawTabs = false;
};
