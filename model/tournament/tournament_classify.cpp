// Classification of matches into the tournament's finished, scheduled and
// unscheduled lists and their filtered twins, and the classify batch.

#include "model/draws/match.h"
#include "model/tournament/classify_batch.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/winners.h"

#include <vector>

namespace {

// The first three values index the arrays of TClassLists and the changed flags. mcNone doubles as
// the number of real lists, so it must stay last.
enum TMatchClass { mcFinished = 0, mcScheduled = 1, mcUnscheduled = 2, mcNone = 3 };

// The order of the tests decides: a match with a winner or a score status is finished even if it
// still has a play time.
TMatchClass ClassOf(const TMatch *m)
{
    if (!m->IsMatch() || !m->IsPlayable())
        return mcNone;
    if (m->Winner() != WinnerNone || m->ScoreStatus() != ScoreStatusNone)
        return mcFinished;
    if (m->PlayTime() != 0)
        return mcScheduled;
    return mcUnscheduled;
}

} // namespace

// The lists in the order in which their changes are reported.
struct TTournament::TClassLists {
    TMatchList *Full[3];
    TMatchList *Twin[3];
};

// Both rows must follow the order of TMatchClass, because FileMatch picks a list by the class
// value.
TTournament::TClassLists TTournament::ClassLists()
{
    return {{&FinishedMatches, &ScheduledMatches, &UnscheduledMatches},
            {&FilteredFinishedMatches, &FilteredScheduledMatches, &FilteredUnscheduledMatches}};
}

// A filter field that is unset lets every match through; those that are set must all agree.
bool TTournament::PassesMatchFilter(const TMatch *match) const
{
    return (!FLocationFilter || match->CalcLocation() == FLocationFilter) &&
           (!FCourtFilter || match->Court() == FCourtFilter) && (!FDrawFilter || match->Draw() == FDrawFilter);
}

// Takes the match out of all six lists before adding it to those of its current class, so filing
// it twice leaves no duplicate. Returns the class joined, or -1 for none. Flags in changed are
// only raised, never lowered, which lets ClassifyMatches gather them over many calls.
int TTournament::FileMatch(TMatch *match, bool sort, bool changed[3], bool *joinedTwin)
{
    if (joinedTwin)
        *joinedTwin = false;
    const TClassLists lists = ClassLists();
    for (int i = 0; i < 3; ++i) {
        if (lists.Full[i]->Contains(match)) {
            lists.Full[i]->RemoveAll(match);
            changed[i] = true;
        }
        lists.Twin[i]->RemoveAll(match);
    }
    const TMatchClass c = ClassOf(match);
    if (c == mcNone)
        return -1;
    lists.Full[c]->Add(match);
    if (sort)
        lists.Full[c]->Sort();
    // The same filter as the rebuild: the twins never depend on whether a
    // match was filed alone or with all others.
    if (PassesMatchFilter(match)) {
        lists.Twin[c]->Add(match);
        if (sort)
            lists.Twin[c]->Sort();
        if (joinedTwin)
            *joinedTwin = true;
    }
    // Raised even when the match returns to the list it came from, since its position there may
    // differ.
    changed[c] = true;
    return c;
}

void TTournament::ClassifyMatch(TMatch *match)
{
    if (!match)
        return;
    // Inside a transaction the match is only queued; the outermost Commit files the whole queue at
    // once.
    if (ClassifyBatch->InTransaction()) {
        ClassifyBatch->MatchListSave.Add(match);
        return;
    }
    bool changed[3] = {false, false, false};
    bool joinedTwin = false;
    const int joined = FileMatch(match, FSortHold == 0, changed, &joinedTwin);
    // Under a hold the match is filed at once, but sorting and reporting wait for the release.
    // Only the joined list needs a sort, as a removal does not disturb the order, while every
    // changed list needs a report.
    if (FSortHold > 0) {
        if (joined >= 0) {
            FSortPending[joined] = true;
            FTwinSortPending[joined] = FTwinSortPending[joined] || joinedTwin;
        }
        for (int i = 0; i < 3; ++i)
            FReportPending[i] = FReportPending[i] || changed[i];
        return;
    }
    if (OnUpdateMatchList) {
        const TClassLists lists = ClassLists();
        for (int i = 0; i < 3; ++i)
            if (changed[i])
                OnUpdateMatchList(lists.Full[i]);
    }
}

void TTournament::ClassifyMatches(const TMatchList &matchList)
{
    // The argument may be a list that filing changes (or the batch's).
    const TMatchList matches(matchList);
    bool changed[3] = {false, false, false};
    for (TMatch *m : matches)
        if (m)
            FileMatch(m, false, changed);
    // No joinedTwin is collected here, so the twin of each changed list is marked for sorting too.
    if (FSortHold > 0) {
        for (int i = 0; i < 3; ++i)
            if (changed[i])
                FSortPending[i] = FTwinSortPending[i] = FReportPending[i] = true;
        return;
    }
    const TClassLists lists = ClassLists();
    for (int i = 0; i < 3; ++i) {
        // One sort per changed list after all matches are filed, instead of one per match.
        if (changed[i]) {
            lists.Full[i]->Sort();
            lists.Twin[i]->Sort();
        }
    }
    if (OnUpdateMatchList)
        for (int i = 0; i < 3; ++i)
            if (changed[i])
                OnUpdateMatchList(lists.Full[i]);
}

// Rebuilds the three full lists from Matches. Unlike the other two classify methods it ignores a
// hold: it sorts and reports right away.
void TTournament::ClassifyAllMatches()
{
    const TClassLists lists = ClassLists();
    for (TMatchList *l : lists.Full)
        l->Clear();
    // Each match is classed once; the lists get their room before they
    // are filled.
    std::vector<unsigned char> classes;
    classes.reserve(static_cast<size_t>(Matches->Count()));
    int counts[mcNone + 1] = {0, 0, 0, 0};
    for (TMatch *m : *Matches) {
        const TMatchClass c = ClassOf(m);
        classes.push_back(static_cast<unsigned char>(c));
        ++counts[c];
    }
    for (int c = mcFinished; c < mcNone; ++c)
        lists.Full[c]->Reserve(counts[c]);
    size_t i = 0;
    // The second pass walks Matches in the same order as the first, so i keeps each match paired
    // with its stored class.
    for (TMatch *m : *Matches) {
        const int c = classes[i++];
        if (c != mcNone)
            lists.Full[c]->Add(m);
    }
    FinishedMatches.Sort();
    UnscheduledMatches.Sort();
    ScheduledMatches.SortTimeMatchOrder();
    FilterMatchLists();
    if (OnUpdateMatchList)
        for (TMatchList *l : lists.Full)
            OnUpdateMatchList(l);
}

// Holds nest; each call needs its own ReleaseMatchListSorts.
void TTournament::HoldMatchListSorts()
{
    ++FSortHold;
}

// Sorts what is pending without ending the hold. The report flags stay set for the release.
void TTournament::SortHeldMatchLists()
{
    const TClassLists lists = ClassLists();
    for (int i = 0; i < 3; ++i) {
        if (FSortPending[i])
            lists.Full[i]->Sort();
        if (FTwinSortPending[i])
            lists.Twin[i]->Sort();
        FSortPending[i] = FTwinSortPending[i] = false;
    }
}

void TTournament::ReleaseMatchListSorts()
{
    // A release without a hold is ignored. With two holds, the first release lowers the count from
    // 2 to 1 and returns; the second reaches 0 and goes on to sort and report.
    if (FSortHold <= 0 || --FSortHold > 0)
        return;
    SortHeldMatchLists();
    bool report[3];
    // The flags are copied and cleared before any handler runs, so changes a handler leaves
    // pending are not wiped afterwards.
    for (int i = 0; i < 3; ++i) {
        report[i] = FReportPending[i];
        FReportPending[i] = false;
    }
    if (OnUpdateMatchList) {
        const TClassLists lists = ClassLists();
        for (int i = 0; i < 3; ++i)
            if (report[i])
                OnUpdateMatchList(lists.Full[i]);
    }
}

// ---------------------------------------------------------------------------

void TClassifyBatch::Commit()
{
    // Only the call that ends the outermost transaction files the queue, which is then emptied
    // even when there is no tournament.
    --FUpdateCount;
    if (FUpdateCount > 0)
        return;
    if (MatchListSave.Count() > 0 && FTournament)
        FTournament->ClassifyMatches(MatchListSave);
    MatchListSave.Clear();
}
