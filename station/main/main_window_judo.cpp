// The main window's judo hooks: the "Scoreboard" button that runs the mat's
// scoreboard for the selected scheduled match and saves its result, the
// five events of the station's judo match (repaint of the operator's
// preview and of the audience window on the second monitor, clock, sound,
// next match, refresh), and the weight check and options dialogs.

#include "station/main/main_window.h"

#include "judo/contest/judo_match.h"
#include "judo/scoreboard/judo_screen.h"
#include "judo/scoreboard/monitor_output.h"
#include "judo/scoreboard/options.h"
#include "judo/weighin/weigh_in.h"
#include "judo/weighin/weight_check.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "state/configuration.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"
#include "station/pages/weigh_in_page.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

#include <exception>
#include <memory>

void TfrmMain::BuildJudoCommands()
{
    // Shown for judo only (UpdateSportActions); the "Extra" menu holds
    // nothing else.
    actCheckWeight = mnuPlayer->addAction(QStringLiteral("Check Weight..."));
    actCheckWeight->setObjectName(QStringLiteral("dxBarBtnPlayerCheckWeight"));
    actCheckWeight->setToolTip(QStringLiteral("Check Weight"));
    actCheckWeight->setShortcut(QKeySequence(Qt::Key_F4));
    actCheckWeight->setVisible(false);
    connect(actCheckWeight, &QAction::triggered, this, [this] { dxBarBtnPlayerCheckWeightClick(); });
    actExtraOptions = mnuExtra->addAction(QStringLiteral("Options"));
    actExtraOptions->setObjectName(QStringLiteral("actExtraOptions"));
    connect(actExtraOptions, &QAction::triggered, this, [this] { actExtraOptionsExecute(); });
    mnuExtra->menuAction()->setVisible(false);
    connect(FMatchesPage->ScoreboardButton(), &QPushButton::clicked, this, [this] { btnScoreboardClick(); });
}

void TfrmMain::btnScoreboardClick()
{
    // Only the scheduled list counts.
    TMatch *match = FMatchesPage->MatchList(TMatchesPage::ScheduledList)->SelectedMatch();
    if (!match)
        return;
    if (!match->Entry1() || !match->Entry2()) {
        ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Not all players are known."));
        return;
    }
    {
        // The window is freed, and forgotten by the judo match's handlers,
        // however its use ends.
        std::unique_ptr<TfrmJudoScreen> screen =
            std::make_unique<TfrmJudoScreen>(FSession.Configuration(), FSession.ProgramFolder(), this);
        frmJudoScreen = screen.get();
        struct TForget {
            TfrmJudoScreen *&Screen;
            ~TForget() { Screen = nullptr; }
        } forget{frmJudoScreen};
        screen->JudoMatch = JudoMatch;
        try {
            JudoMatch->Init(match);
            screen->exec();
            JudoMatch->SaveResult();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Scoreboard ") + match->LogInfo() + QStringLiteral(" ERROR ") +
                     QString::fromUtf8(e.what()));
            ShowStationMessage(TMsgDlgType::mtError, QString::fromUtf8(e.what()));
        }
    }
    // The audience window shows the empty board.
    JudoMatch->Init(nullptr);
    JudoMatch->Invalidate();
}

void TfrmMain::dxBarBtnPlayerCheckWeightClick()
{
    TfrmWeightCheck dialog(FTournament, StationDialogParent(this), [this](int index) { return imlSmall.Image(index); });
    dialog.exec();
}

void TfrmMain::actExtraOptionsExecute()
{
    ShowOptions();
    // A frame not made yet takes the setting when its page is shown.
    FWeighInPage->ApplySettings();
}

void TfrmMain::ShowOptions()
{
    {
        TfrmOptions dialog(FSession.Configuration(), StationDialogParent(this));
        dialog.exec();
        // The pages offered may have changed.
        FillNavBar();
    }
    JudoMatchPaintScoreBoard();
}

void TfrmMain::JudoMatchPaintScoreBoard()
{
    if (!FTournament || FTournament->Sport != SportJudo)
        return;
    if (frmJudoScreen)
        frmJudoScreen->PaintScoreboard();
    FScoreboardOutput->Update(*JudoMatch, this);
}

void TfrmMain::JudoMatchToggleMatchClock()
{
    if (frmJudoScreen)
        frmJudoScreen->ToggleMatchClock();
}

void TfrmMain::JudoMatchPlaySound()
{
    if (frmJudoScreen)
        frmJudoScreen->PlaySound();
}

void TfrmMain::JudoMatchNewMatch()
{
    if (frmJudoScreen)
        frmJudoScreen->NewMatch();
}

void TfrmMain::JudoMatchRefreshTournament()
{
    RequestTournament();
}
