// The main window's report launchers: the "&Report" menu ("Matches" with
// "Matches...", "Match Cards..." and "Scoresheets...", then the selected
// match's "ScoreSheet" and "Match Sign") and the match context menu's
// "ScoreSheet" and "Match Sign". The three list commands first make sure a
// printer exists; the one-match previews need none. Every dialog and
// report is made for one use and freed when it closes.

#include "station/main/main_window.h"

#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/tournament/tournament.h"
#include "reports/cards/match_cards_dialog.h"
#include "reports/cards/select_matches.h"
#include "reports/core/report_preview.h"
#include "reports/printer_helpers.h"
#include "reports/sheets/score_sheet_report.h"
#include "reports/signs/match_sign.h"
#include "station/forms/print_matches.h"
#include "station/forms/print_score_sheets.h"
#include "station/main/match_list_view.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPrinter>

namespace {

// Prints the prepared report on the default printer.
void PrintReportOnDefaultPrinter(TReport &AReport)
{
    QPrinter printer;
    InitReportPrinter(printer);
    AReport.Print(printer);
}

} // namespace

void TfrmMain::BuildReportCommands()
{
    mnuReportMatches = mnuReport->addMenu(QStringLiteral("Matches"));
    actReportMatches = mnuReportMatches->addAction(QStringLiteral("Matches..."));
    actReportMatches->setObjectName(QStringLiteral("dxBarBtnReportMatches"));
    actReportMatches->setToolTip(QStringLiteral("Matches"));
    mnuReportMatches->addSeparator();
    actReportMatchCards = mnuReportMatches->addAction(QStringLiteral("Match Cards..."));
    actReportMatchCards->setObjectName(QStringLiteral("ReportMatchCards"));
    actReportScoresheets = mnuReportMatches->addAction(QStringLiteral("Scoresheets..."));
    actReportScoresheets->setObjectName(QStringLiteral("dxBarBtnReportScoresheets"));
    actReportScoresheets->setToolTip(QStringLiteral("Scoresheets"));
    if (imlSmall.Count() > ScoreSheetImage)
        actReportScoresheets->setIcon(QIcon(imlSmall.Image(ScoreSheetImage)));
    connect(actReportMatches, &QAction::triggered, this, [this] { dxBarBtnReportMatchesClick(); });
    connect(actReportMatchCards, &QAction::triggered, this, [this] { ReportMatchCardsExecute(); });
    connect(actReportScoresheets, &QAction::triggered, this, [this] { dxBarBtnReportScoresheetsClick(); });

    // The selected match's sheet and sign, as in its context menu.
    mnuReport->addSeparator();
    mnuReport->addAction(actScoreSheet);
    mnuReport->addAction(actMatchSign);
    if (imlSmall.Count() > ScoreSheetImage) {
        actScoreSheet->setIcon(QIcon(imlSmall.Image(ScoreSheetImage)));
        actMatchSign->setIcon(QIcon(imlSmall.Image(ScoreSheetImage)));
    }
    connect(actScoreSheet, &QAction::triggered, this, [this] { MatchScoreSheetExecute(); });
    connect(actMatchSign, &QAction::triggered, this, [this] { MatchSignExecute(); });
}

bool TfrmMain::CheckReportPrinter() const
{
    if (!PrintersInstalled)
        return CheckPrinterInstalled();
    if (PrintersInstalled())
        return true;
    ShowStationMessage(TMsgDlgType::mtInformation,
                       QCoreApplication::translate("Global", "No printers are installed on this computer"));
    return false;
}

void TfrmMain::ReportMatchCardsExecute()
{
    if (!FTournament || !CheckReportPrinter())
        return;
    PrintMatchCards(*FTournament, StationDialogParent(this));
}

void TfrmMain::dxBarBtnReportMatchesClick()
{
    if (!FTournament || !CheckReportPrinter())
        return;
    TfrmPrintMatches dialog(*FTournament, StationDialogParent(this), &imlSmall);
    dialog.exec();
}

void TfrmMain::dxBarBtnReportScoresheetsClick()
{
    if (!FTournament || !CheckReportPrinter())
        return;
    ShowPrintScoreSheets(StationDialogParent(this), *FTournament, FSession.Configuration(), FSession.ProgramFolder(),
                         &imlSmall);
}

void TfrmMain::MatchScoreSheetExecute()
{
    if (TMatch *match = ActiveMatchList()->SelectedMatch())
        PrintScoreSheet(match, true);
}

void TfrmMain::MatchSignExecute()
{
    if (TMatch *match = ActiveMatchList()->SelectedMatch())
        PrintMatchSign(match, true);
}

void TfrmMain::PrintScoreSheet(TMatch *AMatch, bool APreview)
{
    if (!AMatch || !FTournament || !CheckScoreSheetSport(FTournament->Sport))
        return;
    TMatchList list;
    list.Add(AMatch);
    TqrScoreSheet report(*FTournament, FSession.Configuration(), FSession.ProgramFolder());
    InitReportPrinter(report.Printer());
    report.SetMatchList(&list);
    // A sheet that reaches the printer marks its match printed, once, and
    // the report saves the match then, so the host learns it; a preview
    // alone marks and saves nothing.
    if (ShowReport)
        ShowReport(report, APreview);
    else if (APreview)
        PreviewReportModal(report, this);
    else
        PrintReportOnDefaultPrinter(report);
}

void TfrmMain::PrintMatchSign(TMatch *AMatch, bool APreview)
{
    if (!AMatch)
        return;
    TMatchList list;
    list.Add(AMatch);
    TqrMatchSigns report(FTournament);
    InitReportPrinter(report.Printer());
    report.Init(list);
    if (ShowReport)
        ShowReport(report, APreview);
    else if (APreview)
        PreviewReportModal(report, this);
    else
        PrintReportOnDefaultPrinter(report);
}
