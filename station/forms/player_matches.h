#pragma once
// TfrmPlayerMatches: "Player Matches", the matches of one player (or of
// one official) in the order given, captioned "Matches of" and the name.
// A row whose match collides in time with another match of the list (the
// model's TMatch::Conflicts) is painted red. The tool bar "Match" prints
// the player's matches ("Print": the player-matches report in the modal
// preview), opens the selected match's dialog ("Match Properties", also a
// double click), or jumps to the match and closes: "Show Match" (also
// Enter) selects its row on the main window's Matches page, the hidden
// "Show Draw" shows it on the draws page (both asked of the model, which
// the main window answers). "Close" and Esc close.
//
// The rows are filled when the window is shown and not refreshed
// afterwards. The match list stays the caller's; the window only points
// to it and to the matches, and lets go of them (and closes as cancelled)
// when the tournament is about to be cleared and filled again.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QTableView;
class QToolBar;
class TMatch;
class TMatchList;
class TOfficial;
class TPlayer;
class TPlayerMatchesModel;
class TImageList;
class TStationSession;

class TfrmPlayerMatches : public QDialog {
public:
    // Pictures of the tool bar's buttons in the small image list.
    static constexpr int ImagePrint = 98;
    static constexpr int ImageMatchProperties = 121;
    static constexpr int ImageShowDraw = 122;
    static constexpr int ImageClose = 123;
    // The columns of lvMatch.
    enum TColumn : int {
        colPicture = 0,
        colDraw,
        colRound,
        colTeam1,
        colTeam2,
        colTime,
        colCourt,
        colLocation,
        colScore,
        ColumnCount
    };
    // The row's match, and whether it collides with another one of the list.
    static constexpr int MatchRole = Qt::UserRole + 1;
    static constexpr int ConflictRole = Qt::UserRole + 2;

    // FormCreate. The session gives the tournament (its court word) and
    // the notifier; the small pictures are the tool bar's and the rows',
    // AMatchImage the sport's match picture among them. The session and
    // the pictures must outlive the window.
    TfrmPlayerMatches(TStationSession &ASession, const TImageList &ASmallImages, int AMatchImage,
                      QWidget *AOwner = nullptr);
    ~TfrmPlayerMatches() override;
    TfrmPlayerMatches(const TfrmPlayerMatches &) = delete;
    TfrmPlayerMatches &operator=(const TfrmPlayerMatches &) = delete;

    // The matches shown (not owned), the player whose they are, and an
    // official in place of a player (its name wins in the caption).
    TMatchList *MatchList = nullptr;
    TPlayer *Player = nullptr;
    TOfficial *Official = nullptr;
    // "Print": the player (null when none) and the window to open over;
    // empty: "Print" does nothing.
    std::function<void(TPlayer *, QWidget *)> OnPrint;

    // FormShow: the caption and the rows, conflicts marked, the first row
    // selected (also run when the window is shown).
    void FormShow();

    // The buttons of the tool bar.
    void dxBarBtnPrintClick();
    void dxBarBtnMatchPropertiesClick();
    void dxBarBtnShowMatchClick();
    void dxBarBtnShowDrawClick();
    void dxBarBtnCloseClick();

    // The selected row and its match (-1 and null when none).
    int SelectedRow() const;
    TMatch *SelectedMatch() const;
    void SelectRow(int ARow);
    int RowCount() const;
    TMatch *MatchAt(int ARow) const;
    // Whether the row's match collides with another one of the list.
    bool RowInConflict(int ARow) const;

    QToolBar *barMatch = nullptr;
    QAction *dxBarBtnPrint = nullptr;
    QAction *dxBarBtnMatchProperties = nullptr;
    QAction *dxBarBtnShowDraw = nullptr;
    QAction *dxBarBtnShowMatch = nullptr;
    QAction *dxBarBtnClose = nullptr;
    QTableView *lvMatch = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;
    // FormKeyDown: Enter is "Show Match", wherever the focus is.
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ReleaseMatches();

    TStationSession &FSession;
    TPlayerMatchesModel *FModel = nullptr;
};
