// The main window's player commands: "Show Matches" in the "&Player" menu
// picks a player in the selection dialog and opens the window of that
// player's matches. Both are made for one use and freed when they close.

#include "station/main/main_window.h"

#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "station/forms/player_matches.h"
#include "station/forms/select_player.h"
#include "views/common/messages.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

void TfrmMain::BuildPlayerCommands()
{
    PlayerMatches = mnuPlayer->addAction(QStringLiteral("Show Matches"));
    PlayerMatches->setObjectName(QStringLiteral("PlayerMatches"));
    PlayerMatches->setToolTip(QStringLiteral("Matches Of Player"));
    PlayerMatches->setShortcut(QKeySequence(Qt::Key_F10));
    PlayerMatches->setIcon(QIcon(imlSmall.Image(PlayerMatchesImage)));
    connect(PlayerMatches, &QAction::triggered, this, [this] { PlayerMatchesExecute(); });
}

void TfrmMain::PlayerMatchesExecute()
{
    TfrmSelectPlayer dialog(*FTournament, StationDialogParent(this), &imlSmall, FNotifier);
    if (dialog.exec() == QDialog::Accepted && dialog.Player)
        ShowPlayerMatches(dialog.Player);
}

void TfrmMain::ShowPlayerMatches(TPlayer *APlayer)
{
    if (!APlayer)
        return;
    // The list outlives the window that points to it.
    TMatchList matches;
    TfrmPlayerMatches window(*this, StationDialogParent(this));
    window.Player = APlayer;
    APlayer->MatchesToPlay(matches, false, false);
    matches.Sort();
    window.MatchList = &matches;
    window.exec();
}
