#pragma once
// TFrame_WeighIn: the judo weigh-in desk's page. It lists the tournament's
// players with their registered and two weighed weights, marks a weight
// that lies outside the player's weight class, names the class that fits
// ("Auto Event", a suggestion only), takes typed weights and approvals and
// saves each changed player through its Save at once. Filters: club,
// "Not approved", events (with "[No event]"), genders and schedule blocks,
// and a search without regard to accents and case. The "Overview" tab
// shows the weight-class usage grid and the players of its crossing.
//
// The page keeps lists of the tournament's players: a page that follows the
// notifier (Follow) empties them when a reset is announced and reads the
// tournament again once it is whole; by hand, InitFrame after the
// tournament is cleared or reloaded, before the page is painted again.

#include "model/base/lists.h"

#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QModelIndex;
class QMouseEvent;
class QPixmap;
class QTabBar;
class QTableView;
class QTabWidget;
class QTreeWidget;
class TEvent;
class TPlayer;
class TTournament;
class TTournamentNotifier;
class TWeighInPlayerModel;
class TWeightUsage;

class TFrame_WeighIn : public QWidget {
public:
    // Columns of the player list.
    enum { colCheck, colPlayer, colEntryWeight, colWeight1, colWeight2, colEvent, colAutoEvent, colClub, colStartTime };
    static constexpr int ImageClub = 50, ImageMale = 172, ImageFemale = 173;

    explicit TFrame_WeighIn(QWidget *parent = nullptr);
    ~TFrame_WeighIn() override;

    // The tournament shown; InitFrame reads it.
    TTournament *Tournament = nullptr;
    // A click in the check column approves or disapproves the player.
    bool WeightApprovedCheckbox = true;
    // Shown at the cursor on a right click in the player list when set.
    QMenu *popupWeighIn = nullptr;
    // The main window's small pictures by index; none when unset.
    std::function<QPixmap(int index)> SmallImage;

    // Club filter back to "<All>", every event ticked, the players again.
    void InitFrame();
    // Follows the notifier's tournament through its resets, and its
    // players' saves and deletes wherever they are made.
    void Follow(TTournamentNotifier &notifier);
    void FillClubFilter();
    // The "Starttime" column as wide as its widest start time.
    void FitStartTimeColumn();
    void FillEventList();
    void RefreshPlayers();
    void ApplySearch();
    void ApplyEventFilter();
    void BuildBlockCheckBoxes();
    void Button2Click(); // "All"
    void Button3Click(); // "None"

    // The in-place weight editor on row `row` of the player list, in the
    // column 3 ("Weight 1") or 4 ("Weight 2").
    void StartWeightEdit(int row, int column);
    // Takes the editor's text: refused with a message (the editor stays
    // open) or stored, approved when the rule says so, saved.
    void EndWeightEdit();

    // Texts and marks of a player's row, as the list shows them.
    static QString WeightText(double weight);
    static bool WeightMarked(const TPlayer *player, double weight);
    static QString EventText(const TPlayer *player);
    static bool EventMarked(const TPlayer *player);
    static QString AutoEventText(const TPlayer *player, bool *marked = nullptr);
    static QString StartTimeText(const TPlayer *player);
    // The event of the player's first entry, or null.
    static TEvent *PlayerEvent(const TPlayer *player);

    const TPlayerList &Players() const { return PlayerList; }
    const TPlayerList &FilteredPlayers() const { return FilteredPlayerList; }
    TPlayer *EditPlayer = nullptr;
    int EditIndex = -1;

    QLineEdit *edtSearchName = nullptr;
    QComboBox *cbClubFilter = nullptr;
    QCheckBox *chkNotapproved = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTableView *lvPlayer = nullptr;
    QCheckBox *chkWeightMen = nullptr;
    QCheckBox *chkWeightWomen = nullptr;
    QLabel *lblBlock = nullptr;
    QWidget *pnlEventFilter = nullptr;
    QListWidget *lvEvent = nullptr;
    TWeightUsage *WeightUsage1 = nullptr;
    QTreeWidget *lvEntries = nullptr;
    QTabBar *TabSet1 = nullptr;
    QLineEdit *ListViewEditor = nullptr;
    std::vector<QCheckBox *> BlockCheckList;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PageControl1Change(int index);
    void TabSet1Change(int index);
    void WeightUsage1Change();
    void lvPlayerMouseDown(QMouseEvent *event);
    void lvPlayerClick(const QModelIndex &index);
    void RepaintRow(int row);
    // A listed player saved: its row again. Deleted: out of the lists (and
    // out of the editor) before it is freed.
    void PlayerSaved(const TPlayer *player);
    void PlayerDeleted(const TPlayer *player);

    TPlayerList PlayerList;
    TPlayerList FilteredPlayerList;
    TWeighInPlayerModel *FModel = nullptr;
    int FEditColumn = colWeight1;
    bool FEnding = false;
};
