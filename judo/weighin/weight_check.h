#pragma once
// TfrmWeightCheck: the modal "Weigh-In" dialog of the judo desk. It lists
// the players entered in the ticked events with their two weighed weights,
// their events and club; a row's check box approves the player, a typed
// weight is stored and approves the player when the weight-class rule
// holds for the class of the first entry. Each change saves the player.
// F3 puts the focus into the search box.

#include "model/base/lists.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QPixmap;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TTournament;

class TfrmWeightCheck : public QDialog {
public:
    enum { colApproved, colWeight, colWeight2, colEvent, colClub };

    TfrmWeightCheck(TTournament *tournament, QWidget *parent = nullptr,
                    std::function<QPixmap(int index)> smallImage = nullptr);

    void FillEventList();
    void RefreshPlayers();
    void ApplySearch();
    void Button2Click(); // "All"
    void Button3Click(); // "None"
    void StartWeightEdit(int row, int column);
    void EndWeightEdit();

    const TPlayerList &Players() const { return PlayerList; }
    const TPlayerList &FilteredPlayers() const { return FilteredPlayerList; }

    QLineEdit *edtSearchName = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTreeWidget *lvPlayer = nullptr;
    QListWidget *lvEvent = nullptr;
    QLineEdit *ListViewEditor = nullptr;
    QTreeWidgetItem *LItem = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lvPlayerItemChecked(QTreeWidgetItem *item, int column);

    TTournament *FTournament;
    std::function<QPixmap(int)> FSmallImage;
    TPlayerList PlayerList;
    TPlayerList FilteredPlayerList;
    int FEditColumn = colWeight;
    bool FEnding = false;
};
