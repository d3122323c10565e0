#pragma once
// The player-matches report: for each player of a list the matches still
// to play, as a block of the common page header with the player's name in
// its title, an optional address block, a caption row and a row a match.
// A block that fits on a page is never split over two; blocks that share
// a page are separated by a line, or each player gets a page of his own.

#include "reports/core/report.h"

#include "model/draws/match_list.h"

class TPlayerList;
class TQRDravoFooter;
class TQRDravoHeader;
class TTournament;

class TqrPlayerMatches : public TReport {
public:
    // The tournament of the header and footer (not owned).
    explicit TqrPlayerMatches(TTournament *ATournament);

    // The players to print, in order; the list stays the caller's and must
    // outlive the printing.
    void Init(const TPlayerList *APlayerList);

    bool ShowAddress = false;
    bool OnePlayerPerPage = false;

    TReportBand *DetailBand1 = nullptr;
    TReportBand *AddressBand = nullptr;
    TReportBand *QRGroup1 = nullptr;
    TReportBand *QRSubDetail1 = nullptr;
    TReportBand *PagefooterBand1 = nullptr;
    TQRDravoHeader *QRDravoHeader1 = nullptr;
    TQRDravoFooter *QRDravoFooter1 = nullptr;
    TReportLabel *lblName = nullptr;
    TReportLabel *lblAddress = nullptr;
    TReportLabel *lblCity = nullptr;
    TReportLabel *lblCountry = nullptr;
    TReportLabel *lblCourtCaption = nullptr;
    TReportLabel *lblEvent = nullptr;
    TReportLabel *lblRound = nullptr;
    TReportLabel *lblTime = nullptr;
    TReportLabel *lblTeam1 = nullptr;
    TReportLabel *lblTeam2 = nullptr;
    TReportLabel *lblCourt = nullptr;
    TReportLabel *lblLocation = nullptr;

private:
    void qrSpelerWedstrijdBeforePrint();
    void QuickRepNeedData(bool &AMoreData);
    void QRSubDetail1NeedData(bool &AMoreData);
    void DetailBand1BeforePrint();
    // The time column as wide as the widest time text of the players'
    // rows (at least its design width); the teams make room for it.
    void LayOutTimeColumn();
    TReportLabel *Team1Caption = nullptr;
    TReportLabel *Team2Caption = nullptr;
    TReportLabel *TeamsDash = nullptr;

    const TPlayerList *PlayerList = nullptr;
    TMatchList MatchList;
    int PlayerIndex = 0;
    int MatchIndex = 0;
};
