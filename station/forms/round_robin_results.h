#pragma once
// TfrmRoundRobinResults: the results of a round-robin pool entered by
// clicking. The window shows a pool's draw sheet, borrowed from the main
// window's draws page (TDrawsPage::LendDrawSheet, whose loan gives it back),
// on a tab; a left click on a pairing cell gives the player (or team) of
// the cell's row a 1-0 win: the rule and the save are the model's
// (model/draws/round_robin_result.h), the window asks before it overwrites
// another result and warns when the finished pool has tied places.
//
// The tool bar "Standings" shows "Close" only: "Calculate", "Manual",
// "Move Up" and "Move Down" have no action here and are not shown.
//
// Freeing the window takes every sheet off its tabs first (the sheets
// belong to whoever lent them) and lets go of their mouse handler.

#include <QDialog>
#include <QList>
#include <QPointer>

class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
class TClock;
class TCustomDravoTable;
class TDravoDraw;
class TImageList;

class TfrmRoundRobinResults : public QDialog {
public:
    // ASmallImages: the main window's small pictures for the tool bar
    // (none: no pictures); AClock: the time of the results entered.
    TfrmRoundRobinResults(QWidget *AOwner, const TImageList *ASmallImages, const TClock &AClock);
    ~TfrmRoundRobinResults() override;
    TfrmRoundRobinResults(const TfrmRoundRobinResults &) = delete;
    TfrmRoundRobinResults &operator=(const TfrmRoundRobinResults &) = delete;

    // Puts the sheet on a new tab (captioned with its tab name, every "&"
    // doubled) and takes its mouse clicks.
    void SetDravoDraw(TDravoDraw *ADravoDraw);
    // The sheet set last; null once it has gone.
    TDravoDraw *DravoDraw() const;

    // The sheet's mouse handler: a left click on a pairing cell enters its
    // row's 1-0 win (after asking when another result would be replaced),
    // then repaints the sheet and warns when the pool ends tied.
    void DravoDrawMouseDown(TCustomDravoTable *ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, int X,
                            int Y);
    // "Close": closes the window with the OK result.
    void dxBarBtnCloseClick();

    // The question before another result is replaced (%1: its score).
    static QString OverwriteQuestion(const QString &AScore);
    // The warning after the last result of a pool with tied places.
    static QString TiedWarning();

    QTabWidget *pgDraw = nullptr;
    QToolBar *barStandings = nullptr;
    QAction *dxBarBtnCalculate = nullptr;
    QAction *dxBarBtnManual = nullptr;
    QAction *dxBarBtnMoveUp = nullptr;
    QAction *dxBarBtnMoveDown = nullptr;
    QAction *dxBarBtnClose = nullptr;
    // Lists the four standings commands; attached to no control.
    QMenu *PopupMenu1 = nullptr;

private:
    QAction *AddButton(const QString &ACaption, int AImage, bool AToggle);
    // Takes every sheet off the tabs and frees the tabs.
    void ReleaseSheets();

    const TImageList *FSmallImages;
    const TClock &FClock;
    QPointer<TDravoDraw> FDravoDraw;
    // Every sheet handed in, to let go of their handlers at the end.
    QList<QPointer<TDravoDraw>> FSheets;
};
