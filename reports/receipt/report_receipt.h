#pragma once
// The receipt: one band a player of a list, with the tournament's name,
// the player's name and address, the amount charged (the total fee less
// the discount; payments made are not taken off), the entry fee, the
// events entered (those without matches yet in parentheses) and the
// entry-form items that add to the fee, each beside its fee. The item
// lines are exactly what the total fee charges for the entry form
// (EntryFormCharges), so entry fee and item fees add up to the total fee.
// Under the band's line: the time of printing, the tournament's club name
// and website, and the application title.
//
// The band is 44.7 mm high; a player with more charged items than its
// item box holds gets a band as high as the lines need, with the bottom
// row moved down with it, so that no charged line is lost.

#include "reports/core/report.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

class QWidget;
class TPlayer;
class TPlayerList;
class TReportMemo;
class TTournament;

// The events line of a player: the full name of each entry's event and a
// blank, in entry order; an entry without matches yet as "(", the name and
// ") ". Entries without an event are passed over.
QString ReceiptEventsLine(const TPlayer &APlayer);
// The events line's parts, one an event, as the line joins them.
QStringList ReceiptEventTexts(const TPlayer &APlayer);
// The events line broken between events into lines no wider than
// AWidth report units in AFont (an event wider than that alone is cut
// when printed); no line for a player without events.
QStringList ReceiptEventLines(const TPlayer &APlayer, const QFont &AFont, double AWidth);
// The item lines and, at the same index, the fee lines of a player's
// charged entry-form items: the item's FieldName, a blank and the units
// in parentheses; the amount in the locale's currency format. A player
// with a discount gets a last line "Discount" with the amount taken off,
// so that the fee lines and the entry fee add up to the amount charged.
void ReceiptExtraItems(const TPlayer &APlayer, QStringList &AItems, QStringList &AFees);
// The same, with each fee line's amount (for the exports) in AAmounts.
void ReceiptExtraItems(const TPlayer &APlayer, QStringList &AItems, QStringList &AFees, QVariantList &AAmounts);

class TqrReceipt : public TReport {
public:
    // The tournament whose name, club and website are printed (not owned).
    explicit TqrReceipt(TTournament *ATournament);

    // The players to print, in order; the list stays the caller's and must
    // outlive the printing. A null player prints an empty band.
    void Init(const TPlayerList *aPlayerList);

    // The time printed on each receipt; the current time when not valid.
    QDateTime PrintTime;

    // The band's height and its item boxes' height, in report units.
    static constexpr double DetailHeight = 447;
    static constexpr double ExtraItemsHeight = 206;

    TReportBand *DetailBand1 = nullptr;
    TReportLabel *QRLabel1 = nullptr;
    TReportLabel *lblAmount = nullptr;
    TReportLabel *lblTournament = nullptr;
    TReportLabel *lblEvents = nullptr;
    // The events line's further lines, when it takes more than one.
    TReportMemo *lblEventsMore = nullptr;
    TReportLabel *lblEntryFee = nullptr;
    TReportLabel *lblPlayer = nullptr;
    TReportMemo *lblExtraItems = nullptr;
    TReportMemo *lblExtraItemsFee = nullptr;
    TReportLabel *lblAddress = nullptr;
    TReportLabel *lblCity = nullptr;
    TReportLabel *lblCountry = nullptr;
    TReportLabel *lblApp = nullptr;
    TReportLabel *QRSysData2 = nullptr;
    TReportLabel *lblLic = nullptr;
    TReportLabel *lblWeb = nullptr;

private:
    void QuickRepBeforePrint();
    void QuickRepNeedData(bool &AMoreData);
    void FillBand(const TPlayer *APlayer);
    // The band as high as its events' and item lines need, the bottom row
    // below them.
    void FitBand();

    TTournament *FTournament = nullptr;
    const TPlayerList *PlayerList = nullptr;
    int index = 0;
};

// The "Receipt" command: the receipt of one player previewed modally (with
// printing and the exports from the preview), on the default printer's
// paper.
void PreviewReceipt(TTournament *ATournament, TPlayer *APlayer, QWidget *AParent);
