/*
 * Keeps planning records that each stand for a whole round through one reference match. Setting
 * the match maintains a link in both directions; from it the round's filtered matches are fetched,
 * and Calculate counts them into figures that stay unchanged until it runs again. Saving and
 * deleting go through the tournament's record events, and the collection and the loose list share
 * one display order.
 */
#include "model/schedule/tournament_schedule.h"

#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

namespace {

int CompareDisplayOrder(const TTournamentSchedule *s1, const TTournamentSchedule *s2)
{
    if (s1->Location && s2->Location)
        if (int c = CompareOrder(s1->Location->ID, s2->Location->ID))
            return c;
    return CompareOrder(s1->SortOrder, s2->SortOrder);
}

int CompareSchedule(const TTournamentSchedule *s1, const TTournamentSchedule *s2)
{
    // A record without a day counts as date 0 and so sorts ahead of the dated ones.
    const int d1 = s1->TournamentDay ? DateOf(s1->TournamentDay->Date) : 0;
    const int d2 = s2->TournamentDay ? DateOf(s2->TournamentDay->Date) : 0;
    if (int c = CompareOrder(d1, d2))
        return c;
    return CompareDisplayOrder(s1, s2);
}

} // namespace

void TTournamentSchedule::SetMatch(TMatch *value)
{
    // Another record may have taken over the match since; its link must survive, so only a link to
    // this record is cleared.
    if (FMatch && FMatch->TournamentSchedule == this)
        FMatch->TournamentSchedule = nullptr;
    FMatch = value;
    if (FMatch)
        FMatch->TournamentSchedule = this;
}

void TTournamentSchedule::GetMatches(TMatchList &matchList) const
{
    matchList.Clear();
    if (!FMatch)
        return;
    FMatch->MatchesInSameRoundName(matchList, true);
    matchList.FilterMatches(MatchFilter);
}

void TTournamentSchedule::Calculate()
{
    NumMatches = 0;
    NumScheduled = 0;
    if (!FMatch)
        return;
    TMatchList matches;
    GetMatches(matches);
    for (const TMatch *m : matches) {
        // Matches that are not playable count in neither figure: of 8 matches with 2 not playable
        // and 3 of the rest timed, the result is 6 and 3.
        if (!m || !m->IsPlayable())
            continue;
        ++NumMatches;
        if (m->PlayTime() != 0)
            ++NumScheduled;
    }
}

void TTournamentSchedule::Save()
{
    SaveRecord(this, &TDravoTransaction::TournamentScheduleListSave, &TTournamentEvents::OnSaveTournamentSchedule);
}

void TTournamentSchedule::Delete()
{
    // The match must let go before the record is freed, or it would keep a dangling pointer.
    SetMatch(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::TournamentScheduleListSave, &TTournamentEvents::OnDeleteTournamentSchedule);
    // This frees the record, so it comes last.
    t->TournamentSchedules->Remove(this);
}

void TTourmamentSchedules::Find(const TMatch *match, TTournamentScheduleList &tournamentScheduleList) const
{
    tournamentScheduleList.Clear();
    if (!match)
        return;
    for (TTournamentSchedule *s : *this) {
        const TMatch *m = s->Match();
        if (m && m->Draw() == match->Draw() && m->RoundName == match->RoundName)
            tournamentScheduleList.Add(s);
    }
}

void TTourmamentSchedules::Sort()
{
    for (int i = 0; i < Count(); ++i)
        for (int j = i + 1; j < Count(); ++j)
            if (CompareSchedule(Items(i), Items(j)) > 0) {
                // Exchange i and j.
                Move(j, i);
                Move(i + 1, j);
            }
}

void TTournamentScheduleList::SortDisplayOrder()
{
    ListExchangeSort(*this, CompareDisplayOrder);
}
