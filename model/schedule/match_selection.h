#pragma once
// Which matches a print selection takes: the checked days with a time
// window from the first day's start time to the last day's end time (both
// edges included, to the millisecond), less the matches of unchecked
// locations and events and, when asked, the completed ones; then the
// orders the selection can be printed in and the groups a printed list
// breaks its pages by. The match cards' selection dialog fills the input
// from its lists and time edits.

#include "common/datetime.h"

#include <vector>

class TEvent;
class TLocation;
class TMatch;
class TMatchList;
class TTournament;
class TTournamentDay;

// The orders of a selection, and the groups by which a printed list of it
// starts new pages (a day for the time order).
enum TMatchSelectionOrder : int {
    msoTime = 0,
    msoLocation = 1,
    msoEvent = 2,
    msoCourt = 3,
};

struct TMatchSelectionInput {
    // The checked days in list order.
    std::vector<const TTournamentDay *> Days;
    // Times of day (the date part is ignored): on the first day a match
    // earlier than FromTime is left out, on the last day one later than
    // ToTime. With one day both apply to it.
    TDateTime FromTime = 0;
    TDateTime ToTime = 0;
    // Unchecked locations (null for the matches without a location) and
    // events: their matches are left out. A location or event that is in
    // neither list keeps its matches.
    std::vector<const TLocation *> ExcludedLocations;
    std::vector<const TEvent *> ExcludedEvents;
    bool IncludeFinishedMatches = true;
};

// Fills AResult (emptied first) with the selected matches: day by day in
// the input's order, each day's matches by time and match order.
void SelectMatches(const TTournament &ATournament, const TMatchSelectionInput &AInput, TMatchList &AResult);

// Sorts the list by the order's code: time and match order (0 and any
// unknown code), location (1), event, draw and time (2), court (3).
void SortMatchSelection(TMatchList &AList, int AOrder);

// True when AMatch belongs to another group than APrevious: 0 another
// calendar day of the play time, 1 another location, 2 another event, 3
// another court. Any other code never changes the group.
bool MatchGroupChanged(const TMatch &APrevious, const TMatch &AMatch, int AGroupType);
