#pragma once
// TReportLauncher: what the station's report commands run. The "&Report"
// menu's list commands ("Matches...", "Match Cards...", "Scoresheets...")
// first make sure a printer exists, then open their dialogs; the selected
// match's "ScoreSheet" and "Match Sign" preview that one match and need no
// printer; "Show Matches" of the "&Player" menu picks a player and opens
// the window of that player's matches, whose "Print" previews them here.
//
// The launcher is given the session (the tournament and its notifier),
// the window's small pictures and the window it opens over: its dialogs
// open over StationDialogParent of that window, its previews over the
// window itself. It keeps no record between commands: the match and the
// player are handed to each one, and every dialog, report and list it
// makes is made for one use and freed when it closes (also when a step
// fails). The window that owns the launcher outlives it.
//
// Main thread only.

#include <functional>
#include <memory>

class QWidget;
class TImageList;
class TMatch;
class TfrmPlayerMatches;
class TPlayer;
class TReport;
class TStationSession;

class TReportLauncher {
public:
    TReportLauncher(TStationSession &ASession, const TImageList &ASmallImages, QWidget &AOwner);
    TReportLauncher(const TReportLauncher &) = delete;
    TReportLauncher &operator=(const TReportLauncher &) = delete;

    TStationSession &Session() const { return FSession; }
    const TImageList &SmallImages() const { return FSmallImages; }
    // The sport's picture of a match in the small list, as the window
    // shows it now (CurrentMatchImage; 16 while that is empty).
    int MatchImage() const;
    std::function<int()> CurrentMatchImage;
    // The pictures of the events' states (the window's large list) for the
    // match selection's events list; none: the list shows no pictures.
    const TImageList *EventStatusImages = nullptr;

    // Whether the computer has a printer, for the commands that print
    // lists; empty: the system's printers. Either way a computer without
    // one is told so and the command stops.
    std::function<bool()> PrintersInstalled;
    // Where the one-match score sheet and match sign and the player's
    // matches go (APreview: the preview, else the printer); empty: the
    // modal preview or the default printer.
    std::function<void(TReport &, bool APreview)> ShowReport;
    // The printer check of the list commands.
    bool CheckReportPrinter() const;

    // "Match Cards...": the match selection, then the cards' options and
    // their preview, the preview's file exports hidden meanwhile.
    void ReportMatchCardsExecute();
    // "Matches...": the matches-per-day print and spreadsheet dialog.
    void dxBarBtnReportMatchesClick();
    // "Scoresheets...": the score sheet dialog, the preview's file
    // exports hidden meanwhile.
    void dxBarBtnReportScoresheetsClick();
    // "ScoreSheet" and "Match Sign" on the selected match (nothing
    // without one): its preview, no printer needed.
    void MatchScoreSheetExecute(TMatch *ASelected);
    void MatchSignExecute(TMatch *ASelected);
    // The match's score sheet or match sign alone, previewed or printed.
    void PrintScoreSheet(TMatch *AMatch, bool APreview);
    void PrintMatchSign(TMatch *AMatch, bool APreview);

    // "Show Matches": the player selection, then the chosen player's
    // matches.
    void PlayerMatchesExecute();
    // The window of the player's matches still to play (the finished and
    // the unscheduled left out), sorted; nothing for no player.
    void ShowPlayerMatches(TPlayer *APlayer);
    // That window, not yet filled, over AParent: the launcher's small
    // pictures and the sport's match picture, its "Print" answered by
    // PreviewPlayerMatches.
    std::unique_ptr<TfrmPlayerMatches> MakePlayerMatches(QWidget *AParent);
    // "Print" of that window: the player-matches report of the player (of
    // no one for null) in the modal preview over AParent, on the default
    // printer's paper.
    void PreviewPlayerMatches(TPlayer *APlayer, QWidget *AParent);

private:
    // Where a dialog of the launcher opens.
    QWidget *DialogParent() const;
    // The prepared report to ShowReport, the modal preview or the default
    // printer.
    void Show(TReport &AReport, bool APreview, QWidget *AParent);

    TStationSession &FSession;
    const TImageList &FSmallImages;
    QWidget *const FOwner;
};
