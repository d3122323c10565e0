/*
 * Runs the report commands, each building its lists, dialogs and reports as locals that live until
 * the modal call returns. The list commands pass the printer check before opening a dialog. The
 * single-match and player reports are filled first and then all go through Show(), which alone
 * chooses between the ShowReport handler, the modal preview and the printer. Showing a player's
 * matches comes back here for its print button, through the callback set in MakePlayerMatches().
 */
#include "station/reports/report_launcher.h"

#include "model/base/lists.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "reports/cards/match_cards_dialog.h"
#include "reports/core/report_preview.h"
#include "reports/lists/player_matches.h"
#include "reports/printer_helpers.h"
#include "reports/sheets/score_sheet_report.h"
#include "reports/signs/match_sign.h"
#include "station/controls/station_icons.h"
#include "station/forms/player_matches.h"
#include "station/forms/print_matches.h"
#include "station/forms/print_score_sheets.h"
#include "station/forms/select_player.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <QCoreApplication>
#include <QPrinter>

TReportLauncher::TReportLauncher(TStationSession &ASession, const TImageList &ASmallImages, QWidget &AOwner)
    : FSession(ASession), FSmallImages(ASmallImages), FOwner(&AOwner)
{
}

int TReportLauncher::MatchImage() const
{
    return CurrentMatchImage ? CurrentMatchImage() : int(siTennis);
}

QWidget *TReportLauncher::DialogParent() const
{
    return StationDialogParent(FOwner);
}

void TReportLauncher::Show(TReport &AReport, bool APreview, QWidget *AParent)
{
    // A set handler takes both previews and prints, so AParent matters only to the modal preview.
    if (ShowReport) {
        ShowReport(AReport, APreview);
    } else if (APreview) {
        PreviewReportModal(AReport, AParent);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        InitReportPrinter(printer);
        const TPrintResult result = PrintReportOnPrinter(AReport, printer);
        // A cancelled print also has Played false, but the user chose that, so only a real failure
        // brings up the message.
        if (!result.Played && !result.Cancelled)
            ShowStationMessage(TMsgDlgType::mtError, result.Error);
    }
}

bool TReportLauncher::CheckReportPrinter() const
{
    // Without a handler the answer is CheckPrinterInstalled()'s alone; the message below belongs
    // to the handler's answer.
    if (!PrintersInstalled)
        return CheckPrinterInstalled();
    if (PrintersInstalled())
        return true;
    ShowStationMessage(TMsgDlgType::mtInformation,
                       QCoreApplication::translate("Global", "No printers are installed on this computer"));
    return false;
}

void TReportLauncher::ReportMatchCardsExecute()
{
    if (!CheckReportPrinter())
        return;
    PrintMatchCards(FSession.Tournament(), DialogParent(), EventStatusImages);
}

void TReportLauncher::dxBarBtnReportMatchesClick()
{
    if (!CheckReportPrinter())
        return;
    TfrmPrintMatches dialog(FSession.Tournament(), DialogParent(), &FSmallImages);
    dialog.exec();
}

void TReportLauncher::dxBarBtnReportScoresheetsClick()
{
    if (!CheckReportPrinter())
        return;
    ShowPrintScoreSheets(DialogParent(), FSession.Tournament(), FSession.Configuration(), FSession.ProgramFolder(),
                         &FSmallImages, &FSession.PrintedMarks(), &FSession.PrintJobs());
}

void TReportLauncher::MatchScoreSheetExecute(TMatch *ASelected)
{
    if (ASelected)
        PrintScoreSheet(ASelected, true);
}

void TReportLauncher::MatchSignExecute(TMatch *ASelected)
{
    if (ASelected)
        PrintMatchSign(ASelected, true);
}

void TReportLauncher::PrintScoreSheet(TMatch *AMatch, bool APreview)
{
    TTournament &tournament = FSession.Tournament();
    // The null test comes first, and a sport that fails the check ends the command before a report
    // is made.
    if (!AMatch || !CheckScoreSheetSport(tournament.Sport))
        return;
    // The report is given a pointer to this list, so the list is declared first: locals go in
    // reverse order, and the report is gone before its list.
    TMatchList list;
    list.Add(AMatch);
    TqrScoreSheet report(tournament, FSession.Configuration(), FSession.ProgramFolder());
    InitReportPrinter(report.Printer());
    report.SetMatchList(&list);
    // Both belong to the session, so a job that is still followed after this report is gone can
    // still reach them.
    report.PrintedMarks = &FSession.PrintedMarks();
    report.PrintJobs = &FSession.PrintJobs();
    // A sheet the print service has printed marks its match printed, once
    // (a job still printing when the desk goes on marks it then), and the
    // report saves the match then, so the host learns it; a preview alone
    // marks and saves nothing.
    Show(report, APreview, FOwner);
}

void TReportLauncher::PrintMatchSign(TMatch *AMatch, bool APreview)
{
    if (!AMatch)
        return;
    TMatchList list;
    list.Add(AMatch);
    // Unlike the score sheet, the sign has no sport check: a match of any sport gets one.
    TqrMatchSigns report(&FSession.Tournament());
    InitReportPrinter(report.Printer());
    report.Init(list);
    Show(report, APreview, FOwner);
}

void TReportLauncher::PlayerMatchesExecute()
{
    TfrmSelectPlayer dialog(FSession.Tournament(), DialogParent(), &FSmallImages, &FSession.Notifier());
    // Accepting the dialog with no player chosen does nothing, the same as cancelling it.
    if (dialog.exec() == QDialog::Accepted && dialog.Player)
        ShowPlayerMatches(dialog.Player);
}

void TReportLauncher::ShowPlayerMatches(TPlayer *APlayer)
{
    if (!APlayer)
        return;
    // The list outlives the window that points to it.
    TMatchList matches;
    std::unique_ptr<TfrmPlayerMatches> window = MakePlayerMatches(DialogParent());
    window->Player = APlayer;
    // The list is filled and sorted before the window gets its pointer, so the window never sees
    // it half made.
    APlayer->MatchesToPlay(matches, false, false);
    matches.Sort();
    window->MatchList = &matches;
    window->exec();
}

std::unique_ptr<TfrmPlayerMatches> TReportLauncher::MakePlayerMatches(QWidget *AParent)
{
    // The match picture is read once, here: a window already open keeps the number it was made
    // with.
    auto window = std::make_unique<TfrmPlayerMatches>(FSession, FSmallImages, MatchImage(), AParent);
    // The callback holds this launcher, so the window must not outlive it. The window passes
    // itself or another widget as AOver, which becomes the preview's parent.
    window->OnPrint = [this](TPlayer *APlayer, QWidget *AOver) { PreviewPlayerMatches(APlayer, AOver); };
    return window;
}

void TReportLauncher::PreviewPlayerMatches(TPlayer *APlayer, QWidget *AParent)
{
    // The report and its list of one player go whatever the preview does.
    TPlayerList players;
    // For null the list stays empty and the report is still prepared and shown, with no player in
    // it.
    if (APlayer)
        players.Add(APlayer);
    TqrPlayerMatches report(&FSession.Tournament());
    InitReportPrinter(report.Printer());
    report.Init(&players);
    Show(report, true, AParent);
}
