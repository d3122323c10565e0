#pragma once
// TfrmSelectPlayer: "Select Player". The operator picks one player of the
// tournament by typing part of the name or of the member ID; "Show
// Matches" (the report launcher) opens it and shows the matches of the
// player chosen with OK.
//
// Every player of the tournament is listed, sorted by name; the list
// shows those whose name (in the tournament's name format) contains the
// typed text, accents and case ignored on both sides, or whose member ID
// contains the typed text in upper case exactly as the ID is stored. Up
// and Down move the list's selection from the edit as from the list; the
// selection stays on its row while the text changes, and the first row is
// selected whenever none is. OK (or a double click on a row) takes the
// selected player; with no row selected the dialog stays open.
//
// The lists point to the tournament's players and own none of them; when
// the tournament is about to be cleared and filled again, the dialog lets
// go of them and closes as cancelled.

#include "model/base/lists.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class TImageList;
class TPlayer;
class TSelectPlayerModel;
class TTournament;
class TTournamentNotifier;

class TfrmSelectPlayer : public QDialog {
public:
    static constexpr int HelpContextSelectPlayer = 9600;
    // The pictures of a player's row.
    static constexpr int ImageMale = 172;
    static constexpr int ImageFemale = 173;

    // FormCreate: every player of the tournament, sorted by name, then
    // FilterPlayers. The images are the main window's small ones (not
    // owned); with a notifier the dialog closes before a reset.
    TfrmSelectPlayer(TTournament &ATournament, QWidget *AOwner = nullptr, const TImageList *ASmallImages = nullptr,
                     TTournamentNotifier *ANotifier = nullptr);
    ~TfrmSelectPlayer() override;
    TfrmSelectPlayer(const TfrmSelectPlayer &) = delete;
    TfrmSelectPlayer &operator=(const TfrmSelectPlayer &) = delete;

    // The rows again for the edit's text (on every change of it).
    void FilterPlayers();
    // "OK" and a double click: the selected row's player, and the dialog
    // closes with OK; nothing without a selected row.
    void Button1Click();

    // The selected row, -1 when none; selects a row (none for -1) and
    // scrolls it into view.
    int SelectedRow() const;
    void SelectRow(int ARow);

    const TPlayerList &Players() const { return Playerlist; }
    const TPlayerList &FilteredPlayers() const { return FilteredPlayerList; }
    const TImageList *SmallImages() const { return FSmallImages; }

    // The chosen player; null until OK.
    TPlayer *Player = nullptr;

    QLineEdit *edtName = nullptr;
    QTableView *lvPlayer = nullptr;
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"

protected:
    // FormKeyDown: the form sees the edit's and the list's keys first.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // Let go of every player (a reset is coming).
    void ReleasePlayers();

    TPlayerList Playerlist;
    TPlayerList FilteredPlayerList;
    const TImageList *FSmallImages = nullptr;
    TSelectPlayerModel *FModel = nullptr;
};
