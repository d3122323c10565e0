// Classification of single matches into the tournament's match lists.

#include "model/classify_batch.h"
#include "model/match.h"
#include "model/tournament.h"

void TTournament::ClassifyMatch(TMatch *match)
{
    if (!match)
        return;
    // While a batch is open the match is only noted; no list changes and no event fires.
    if (ClassifyBatch->InTransaction()) {
        ClassifyBatch->MatchListSave.Add(match);
        return;
    }
    TLocation *location = match->CalcLocation();

    // Both arrays share one index: 0 finished, 1 scheduled, 2 unscheduled.
    TMatchList *full[] = {&FinishedMatches, &ScheduledMatches, &UnscheduledMatches};
    TMatchList *twin[] = {&FilteredFinishedMatches, &FilteredScheduledMatches, &FilteredUnscheduledMatches};
    bool changed[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        // A result below 0 means the match was not in that list.
        changed[i] = full[i]->Remove(match) >= 0;
        twin[i]->Remove(match);
    }

    if (match->IsMatch() && match->IsPlayable()) {
        // A winner or score status outranks a play time: a match with both counts as finished.
        const int c = (match->Winner() != 0 || match->ScoreStatus() != 0) ? 0 : (match->PlayTime() != 0 ? 1 : 2);
        full[c]->Add(match);
        full[c]->Sort();
        const bool passes = (!FLocationFilter || location == FLocationFilter)
            && (!FCourtFilter || match->Court() == FCourtFilter);
        if (passes) {
            twin[c]->Add(match);
            twin[c]->Sort();
        }
        changed[c] = true;
    }

    // Fires after all lists are settled; a match moving from unscheduled to scheduled reports
    // both.
    if (OnUpdateMatchList)
        for (int i = 0; i < 3; ++i)
            if (changed[i])
                OnUpdateMatchList(full[i]);
}
