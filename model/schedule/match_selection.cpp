/*
 * Picks the matches for a printout, orders them and tells where a printed group ends.
 * SelectMatches asks the tournament for the matches of one day at a time, drops those that fail a
 * filter, sorts the rest and appends them, so the result is not sorted across days.
 * SortMatchSelection can then reorder the list as a whole, and MatchGroupChanged compares
 * neighbours in it. Both take the same codes; with different ones a group can come up in several
 * pieces.
 */
#include "model/schedule/match_selection.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <algorithm>

namespace {

// Gives whole milliseconds since midnight, 52,200,000 for 14:30, so a match exactly on an edge of
// the window compares as equal.
int64_t TimeOfDayMSecs(TDateTime AValue)
{
    return ToMSecs(AValue) - ToMSecs(DateOf(AValue));
}

const TEvent *EventOfMatch(const TMatch &AMatch)
{
    return AMatch.Draw() ? AMatch.Draw()->Event : nullptr;
}

template <class T>
bool Contains(const std::vector<const T *> &AList, const T *AItem)
{
    return std::find(AList.begin(), AList.end(), AItem) != AList.end();
}

} // namespace

void SelectMatches(const TTournament &ATournament, const TMatchSelectionInput &AInput, TMatchList &AResult)
{
    AResult.Clear();
    if (AInput.Days.empty())
        return;
    // The edges go by position in the list, not by date.
    const TTournamentDay *firstDay = AInput.Days.front();
    const TTournamentDay *lastDay = AInput.Days.back();
    const int64_t from = TimeOfDayMSecs(AInput.FromTime);
    const int64_t to = TimeOfDayMSecs(AInput.ToTime);
    TMatchList dayMatches;
    for (const TTournamentDay *day : AInput.Days) {
        if (!day)
            continue;
        ATournament.GetMatchesPerDay(day, dayMatches);
        TMatchList kept;
        for (TMatch *match : dayMatches) {
            const int64_t time = TimeOfDayMSecs(match->PlayTime());
            // With three days and a window from 14:00 to 18:00, the first day loses what starts
            // before 14:00, the second keeps all times and the third loses what starts after
            // 18:00.
            if (day == firstDay && time < from)
                continue;
            if (day == lastDay && time > to)
                continue;
            if (Contains(AInput.ExcludedLocations, const_cast<const TLocation *>(match->CalcLocation())))
                continue;
            if (Contains(AInput.ExcludedEvents, EventOfMatch(*match)))
                continue;
            if (!AInput.IncludeFinishedMatches && match->Completed())
                continue;
            kept.Add(match);
        }
        kept.SortTimeMatchOrder();
        for (TMatch *match : kept)
            AResult.Add(match);
    }
}

void SortMatchSelection(TMatchList &AList, int AOrder)
{
    switch (AOrder) {
    case msoLocation:
        AList.SortLocation();
        break;
    case msoEvent:
        AList.SortEventDrawTime();
        break;
    case msoCourt:
        AList.SortCourt();
        break;
    default:
        AList.SortTimeMatchOrder();
        break;
    }
}

bool MatchGroupChanged(const TMatch &APrevious, const TMatch &AMatch, int AGroupType)
{
    switch (AGroupType) {
    case msoTime:
        return DateOf(APrevious.PlayTime()) != DateOf(AMatch.PlayTime());
    case msoLocation:
        return APrevious.CalcLocation() != AMatch.CalcLocation();
    case msoEvent:
        return EventOfMatch(APrevious) != EventOfMatch(AMatch);
    case msoCourt:
        return APrevious.Court() != AMatch.Court();
    default:
        return false;
    }
}
