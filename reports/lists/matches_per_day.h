#pragma once
// The matches-per-day report: a landscape list of matches, one row a
// match, with the columns the print dialog chose laid out at run time
// (columns that do not fit the line wrap onto a second one). In time
// order every playing day starts a page of its own, whose header names
// the day; a line separates the time slots (in court order, the courts).
// The winner of a match stands first, in bold, and the score is read from
// that side. An optional banner picture of the tournament closes every
// page under the footer.

#include "reports/core/report.h"
#include "reports/lists/match_list_texts.h"

#include <QString>

#include <functional>
#include <vector>

class TLocation;
class TMatch;
class TMatchList;
class TQRDravoFooter;
class TQRDravoHeader;
class TQRDravoImage;
class TReportColumnList;
class TTournament;

// The group key the report's day band uses: the day of the match being
// printed ("ddd ddddd"), as the report function of that name yields it.
inline constexpr const char *GroupMatchPerDayFunction = "GROUPMATCHPERDAY";
// The report functions known by name (registered once, at start); an
// unknown name yields an empty text and false from ReportFunctionKnown.
bool ReportFunctionKnown(const QString &AName);
QString CallReportFunction(const QString &AName);
// The day text of the match being printed; empty between reports.
QString CurrentMatchDay();

// Design widths are pixels at 96 per inch; report units are 0.1 mm.
double DesignPixelsToUnits(double APixels);
// The width of a text in the font, in pixels at 96 per inch.
double DesignTextWidth(const QFont &AFont, const QString &AText);
// The same, measured only as far as ALimit pixels (a width above ALimit
// for a longer text).
double DesignTextWidthUpTo(const QFont &AFont, const QString &AText, double ALimit);

class TqrMatchesPerDay : public TReport {
public:
    // The tournament of the header, footer and banner (not owned).
    explicit TqrMatchesPerDay(TTournament *ATournament);

    // The matches to print, already in print order; the list stays the
    // caller's and must outlive the printing.
    void Init(const TMatchList *AMatchList);

    // 0 time order, 1 court order: decides the row lines and the page
    // breaks by day.
    int VolgordeVeld = 0;
    bool ShowCountry = false;
    bool ShowMemberID = false;
    bool ShowClub = false;
    bool ShowState = false;
    bool ShowSeed = false;
    // The location the list is limited to (not owned); names itself in
    // the title.
    TLocation *Location = nullptr;

    // Adds a caption and a cell label per column, in order, for the
    // matches about to be printed: the widths of the draw and court
    // columns follow those matches' texts, the sides grow for the extra
    // information, and a column that does not fit the line starts a new
    // line (both bands grow by a row).
    void AddColumns(const TReportColumnList &AColumns, const TMatchList &AMatches);
    // The text of a cell label (its Tag is the column ID) for the current
    // match; " " without one.
    void LabelPrint(TReportLabel *ASender, QString &AValue);

    TReportBand *PageHeaderBand1 = nullptr;
    TReportBand *ColumnHeaderBand1 = nullptr;
    TReportBand *QRGroup1 = nullptr;
    TReportBand *DetailBand1 = nullptr;
    TReportBand *PageFooterBand1 = nullptr;
    TReportBand *FooterBannerBand = nullptr;
    TQRDravoHeader *QRDravoHeader1 = nullptr;
    TQRDravoFooter *QRDravoFooter1 = nullptr;
    TQRDravoImage *QRDravoImage1 = nullptr;
    // The font template of the run-time labels (8 pt).
    QFont LabelFont;

private:
    // A column of AddColumns: its width and its two labels.
    struct TPlacedColumn {
        double Width = 0;
        TReportLabel *Caption = nullptr;
        TReportLabel *Cell = nullptr;
        bool RightAligned = false;
    };
    // Puts the columns in rows across the band of the report's paper.
    void PlaceColumns();
    void qrWedstrijdenBeforePrint();
    void QuickRepNeedData(bool &AMoreData);
    TMatchExtra Extra() const;
    QString TitleOf(const TMatch *AMatch) const;

    TTournament *FTournament = nullptr;
    TMatch *Match = nullptr;
    const TMatchList *MatchList = nullptr;
    int index = 0;
    std::vector<TPlacedColumn> FColumns;
    double FPlacedWidth = -1;
    double FHeaderHeight = 0;
    double FDetailHeight = 0;
};
