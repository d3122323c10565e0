// The main window's player commands: "Show Matches" in the "&Player" menu,
// which the report launcher runs: the player selection, then the window of
// the chosen player's matches.

#include "station/main/main_window.h"

#include "station/controls/station_icons.h"
#include "station/reports/report_launcher.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

void TfrmMain::BuildPlayerCommands()
{
    QAction *action = mnuPlayer->addAction(QStringLiteral("Show Matches"));
    action->setObjectName(QStringLiteral("PlayerMatches"));
    action->setToolTip(QStringLiteral("Matches Of Player"));
    action->setShortcut(QKeySequence(Qt::Key_F10));
    action->setIcon(QIcon(imlSmall.Image(siPlayerMatches)));
    connect(action, &QAction::triggered, this, [this] { PlayerMatchesExecute(); });
    FReportCommands.PlayerMatches = action;
}

void TfrmMain::PlayerMatchesExecute()
{
    FReportLauncher->PlayerMatchesExecute();
}

void TfrmMain::ShowPlayerMatches(TPlayer *APlayer)
{
    FReportLauncher->ShowPlayerMatches(APlayer);
}
