#pragma once
// What the print-matches dialog prints or exports, without the dialog:
// the matches of the ticked days (a day's matches, or the unscheduled
// ones), limited to a location and, for printing, to a window of times of
// day; their print order; and the spreadsheet of them, one sheet a day
// that has matches, written with libxlsxwriter.

#include "reports/lists/match_list_texts.h"

#include "common/datetime.h"

#include <QString>

#include <vector>

class QLocale;
class TLocation;
class TMatchList;
class TReportColumnList;
class TTournament;
class TTournamentDay;

struct TPrintMatchesChoice {
    // Not owned.
    const TTournament *Tournament = nullptr;
    // The ticked day items from the top: a day, or null for the
    // unscheduled matches.
    std::vector<const TTournamentDay *> Days;
    // Null for every location.
    const TLocation *Location = nullptr;
    // The ticked fields in the order of the field list (not owned).
    const TReportColumnList *Fields = nullptr;
    // Court order instead of time order.
    bool CourtOrder = false;
    TMatchExtra Extra = meNone;
};

// The day item's matches: the day's (scheduled, then finished) or, for
// null, the unscheduled ones, less those of other locations when a
// location is chosen.
void PrintMatchesOfDay(const TPrintMatchesChoice &AChoice, const TTournamentDay *ADay, TMatchList &AMatches);
// Every ticked day's matches whose time of day lies within ATime1 ..
// ATime2 (both ends included, compared to the millisecond), in the order
// of the day items, limited to the location; not sorted.
void CollectPrintMatches(const TPrintMatchesChoice &AChoice, TDateTime ATime1, TDateTime ATime2, TMatchList &AMatches);
// Court order or time order (with the match order within a time).
void SortPrintMatches(TMatchList &AMatches, bool ACourtOrder);

// The file name the export proposes: "Matches of <tournament>" with
// " (<location>)" when a location is chosen, less the characters a file
// name cannot hold.
QString ProposedMatchesFileName(const TTournament *ATournament, const TLocation *ALocation);
// A day's sheet name: the play time as "dddd dd mmm yyyy" in the locale's
// words, or "Not scheduled" without a date.
QString MatchesSheetName(TDateTime APlayTime);
// The workbook's number format of a time of day: ALocale's short time
// format in the spreadsheet's letters, hours and minutes only ("hh:mm"
// in the C locale, whose short format has seconds).
QString SpreadsheetTimeFormat(const QLocale &ALocale);

// Writes the workbook: one sheet a ticked day item that has matches, in
// the order of the items. False, and no file written, when no item has a
// match; raises EReportExportError when the file cannot be written.
bool ExportMatchesSpreadsheet(const TPrintMatchesChoice &AChoice, const QString &AFileName);
