// The main window's side of the Matches page: the page in the page stack,
// the commands of other areas that open its match context menu ("ScoreSheet",
// "Round Robin Results...", "Match Sign"), and the window's methods that
// the page carries out.

#include "station/main/main_window.h"

#include "station/pages/draws_page.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"

#include <QAction>
#include <QPushButton>
#include <QStackedWidget>

TPageImages TfrmMain::PageImages() const
{
    TPageImages images;
    images.Small = &imlSmall;
    images.Large = &imlLarge;
    images.Flags = &imlFlag;
    images.HighlightImageBase = FHighlightImageBase;
    return images;
}

void TfrmMain::BuildMatchesPage()
{
    // The commands on the selected match that other areas run; like the
    // round-robin results the score sheet and match sign launchers act on
    // ActiveMatchList()->SelectedMatch().
    actScoreSheet = new QAction(QStringLiteral("ScoreSheet"), this);
    actRoundRobinResults = new QAction(QStringLiteral("Round Robin Results..."), this);
    actRoundRobinResults->setVisible(false);
    actMatchSign = new QAction(QStringLiteral("Match Sign"), this);
    connect(actRoundRobinResults, &QAction::triggered, this, [this] { actMatchRoundRobinResultsExecute(); });

    FMatchesPage = new TMatchesPage(FSession, PageImages(), pgMain);
    FMatchesPage->OnShowPage = [this](TMatchesPage *page) { ShowPage(page->Number()); };
    FMatchesPage->OnMatchMenuAboutToShow = [this](TMatch *match) {
        UpdateRoundRobinAction(match);
        UpdateShowDrawAction();
    };
    FMatchesPage->OnSelectedMatchChanged = [this] { UpdateShowDrawAction(); };
    AddPage(FMatchesPage);
    FMatchesPage->SetLeadingMatchActions({actScoreSheet, actRoundRobinResults, actMatchSign});
    connect(FMatchesPage->LoginButton(), &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(FMatchesPage->RefreshButton(), &QPushButton::clicked, this, [this] { RequestTournament(); });
}

TMatchListView *TfrmMain::ActiveMatchList() const
{
    return FMatchesPage->ActiveMatchList();
}

void TfrmMain::InitMatchColumns()
{
    FMatchesPage->InitMatchColumns();
}

void TfrmMain::FillLocationCombo()
{
    FMatchesPage->FillLocationCombo();
}

void TfrmMain::FillCourtCombo()
{
    FMatchesPage->FillCourtCombo();
}

void TfrmMain::ShowMatch(TMatch *AMatch)
{
    FMatchesPage->ShowMatch(AMatch);
}

void TfrmMain::PutMatchOnCourt(TMatch *AMatch, TCourt *ACourt)
{
    FMatchesPage->PutMatchOnCourt(AMatch, ACourt);
}

void TfrmMain::FreeCourt(TCourt *ACourt, bool AAsk)
{
    FMatchesPage->FreeCourt(ACourt, AAsk);
}

void TfrmMain::FreeCourtOfMatch(TMatch *AMatch)
{
    FMatchesPage->FreeCourtOfMatch(AMatch);
}

void TfrmMain::UpdateRoundRobinAction(TMatch *AMatch)
{
    actRoundRobinResults->setEnabled(FDrawsPage->CanShowRoundRobinResults(AMatch));
}
