#pragma once
// The score sheets report: one detail band a page holding the score sheet
// component, filled from a list of matches (or of team rubbers) one band
// at a time; tennis gives two bands (faces) a match. A run to the printer
// marks every sheet it drew as printed and saves the match, so that the
// change goes to the host; a preview run marks nothing.

#include "reports/core/report.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

class TMatch;
class TMatchList;
class TConfiguration;
class TQRTelFormulier;
class TSubMatch;
class TSubMatchList;
class TPrintedMarks;
class TTournament;

// The text that refuses a sport without a score sheet: "There is no score
// sheet for judo." and the like.
QString NoScoreSheetText(int ASport);
// True when the sport has a score sheet; otherwise the operator is told
// NoScoreSheetText (an information message) and the result is false.
bool CheckScoreSheetSport(int ASport);

// What the exports write of the sheets: a row a sheet with the event,
// the round, the number, the date, the time, the court, each side's
// players with their origins (a side without an entry by its caption) and
// the officials, under these captions.
QStringList ScoreSheetTableCaptions(const TTournament &ATournament);
QVariantList ScoreSheetTableRow(const TQRTelFormulier &AForm);

class TqrScoreSheet : public TReport {
public:
    // The page follows the tournament's sport: portrait for squash, table
    // tennis and sport 4, landscape for the others. The settings give the
    // shading of each run; the program folder holds the table tennis
    // sheet's header and footer pictures.
    TqrScoreSheet(TTournament &ATournament, const TConfiguration &AConfiguration, const QString &AProgramFolder);
    ~TqrScoreSheet() override;

    // The current run goes to the printer.
    bool IsPrinted = false;
    TMatchList *MatchList = nullptr;
    TSubMatchList *SubMatchList = nullptr;
    // The station's memory of the marks it queued; each mark a print puts
    // on is told to it (none: nothing is told).
    TPrintedMarks *PrintedMarks = nullptr;
    int index = 0;
    TMatch *Match = nullptr;
    TSubMatch *SubMatch = nullptr;
    TReportBand *DetailBand1 = nullptr;
    TQRTelFormulier *QRTelFormulier1 = nullptr;

    void SetMatchList(TMatchList *AList);
    void SetSubMatchList(TSubMatchList *AList);

    void QuickRepBeforePrint(TReport &ASender);
    void QuickRepNeedData(bool &AMoreData);
    // After a print the service printed: marks and saves each sheet of
    // the list whose every page it printed, once.
    void QuickRepAfterPrint(TReport &ASender);
    // For a print the service has not printed yet: what to mark once it
    // has, by the sheets' IDs, in the tournament shown then (nothing when
    // another tournament was fetched meanwhile); says how many it marked.
    std::function<QString()> MarksOfFollowedPrint();
    // Clears the component's names, origins and back numbers and fills
    // them from the match (sides exchanged with ReverseHomeAway) or from
    // the rubber.
    void FillPlayerFields(const TMatch &AMatch);
    void FillPlayerFields(const TSubMatch &ASubMatch);

private:
    void FillTournamentTexts(bool AWithTitles);
    void Advance();

    TTournament &FTournament;
    const TConfiguration &FConfiguration;
    // The sheets the final pass of the current run drew, in order, each
    // with the pages it printed on: a sheet is marked printed only when
    // each of its pages reached the printer.
    struct TDrawnSheet {
        TMatch *Match = nullptr;
        TSubMatch *SubMatch = nullptr;
        std::vector<int> Pages;
    };
    void SheetBandPrinted();
    // The sheets of the list the last printer run put on paper whole,
    // taken once (none for a preview run).
    std::vector<TDrawnSheet> TakePrintedSheets();
    std::vector<TDrawnSheet> FDrawnSheets;
    // The sheet's size on A4 in its own orientation, in report units.
    double FDesignWidth = 1;
    double FDesignHeight = 1;
    // The item the next detail band draws.
    TMatch *FBandMatch = nullptr;
    TSubMatch *FBandSubMatch = nullptr;
};
