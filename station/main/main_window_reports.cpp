// The main window's report commands: the "&Report" menu ("Matches" with
// "Matches...", "Match Cards..." and "Scoresheets...", then the selected
// match's "ScoreSheet" and "Match Sign") and the match context menu's
// "ScoreSheet" and "Match Sign". The window builds the entries; the
// report launcher runs them, given the match the list shown has selected.

#include "station/main/main_window.h"

#include "station/controls/station_icons.h"
#include "station/pages/match_list_view.h"
#include "station/reports/report_launcher.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

void TfrmMain::BuildReportCommands()
{
    // The launcher first: the entries of both menus run it.
    FReportLauncher = std::make_unique<TReportLauncher>(FSession, imlSmall, *this);
    FReportLauncher->CurrentMatchImage = [this] { return MatchIcon(); };
    FReportLauncher->EventStatusImages = &imlLarge;
    BuildPlayerCommands();

    TReportCommands &c = FReportCommands;
    c.mnuReportMatches = mnuReport->addMenu(QStringLiteral("Matches"));
    c.actReportMatches = c.mnuReportMatches->addAction(QStringLiteral("Matches..."));
    c.actReportMatches->setObjectName(QStringLiteral("dxBarBtnReportMatches"));
    c.actReportMatches->setToolTip(QStringLiteral("Matches"));
    c.mnuReportMatches->addSeparator();
    c.actReportMatchCards = c.mnuReportMatches->addAction(QStringLiteral("Match Cards..."));
    c.actReportMatchCards->setObjectName(QStringLiteral("ReportMatchCards"));
    c.actReportScoresheets = c.mnuReportMatches->addAction(QStringLiteral("Scoresheets..."));
    c.actReportScoresheets->setObjectName(QStringLiteral("dxBarBtnReportScoresheets"));
    c.actReportScoresheets->setToolTip(QStringLiteral("Scoresheets"));
    if (imlSmall.Count() > siScoreSheet)
        c.actReportScoresheets->setIcon(QIcon(imlSmall.Image(siScoreSheet)));
    connect(c.actReportMatches, &QAction::triggered, this, [this] { dxBarBtnReportMatchesClick(); });
    connect(c.actReportMatchCards, &QAction::triggered, this, [this] { ReportMatchCardsExecute(); });
    connect(c.actReportScoresheets, &QAction::triggered, this, [this] { dxBarBtnReportScoresheetsClick(); });

    // The selected match's sheet and sign, as in its context menu.
    c.actScoreSheet = actScoreSheet;
    c.actMatchSign = actMatchSign;
    mnuReport->addSeparator();
    mnuReport->addAction(c.actScoreSheet);
    mnuReport->addAction(c.actMatchSign);
    if (imlSmall.Count() > siScoreSheet) {
        c.actScoreSheet->setIcon(QIcon(imlSmall.Image(siScoreSheet)));
        c.actMatchSign->setIcon(QIcon(imlSmall.Image(siScoreSheet)));
    }
    connect(c.actScoreSheet, &QAction::triggered, this, [this] { MatchScoreSheetExecute(); });
    connect(c.actMatchSign, &QAction::triggered, this, [this] { MatchSignExecute(); });
}

void TfrmMain::ReportMatchCardsExecute()
{
    FReportLauncher->ReportMatchCardsExecute();
}

void TfrmMain::dxBarBtnReportMatchesClick()
{
    FReportLauncher->dxBarBtnReportMatchesClick();
}

void TfrmMain::dxBarBtnReportScoresheetsClick()
{
    FReportLauncher->dxBarBtnReportScoresheetsClick();
}

void TfrmMain::MatchScoreSheetExecute()
{
    FReportLauncher->MatchScoreSheetExecute(ActiveMatchList()->SelectedMatch());
}

void TfrmMain::MatchSignExecute()
{
    FReportLauncher->MatchSignExecute(ActiveMatchList()->SelectedMatch());
}

void TfrmMain::PrintScoreSheet(TMatch *AMatch, bool APreview)
{
    FReportLauncher->PrintScoreSheet(AMatch, APreview);
}
