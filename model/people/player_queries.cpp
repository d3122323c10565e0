// A player's match queries: the sums and lists over the player's entries.

#include "model/people/player.h"

#include "model/competition/entry.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/tournament/tournament.h"

#include <algorithm>

int TPlayer::ActiveEvents() const
{
    int n = 0;
    for (const TEntry *e : Entries)
        n += e->Active() ? 1 : 0;
    return n;
}

TCourt *TPlayer::IsOnCourt() const
{
    // The first entry in list order that reports a court decides.
    for (const TEntry *e : Entries)
        if (TCourt *c = e->IsOnCourt())
            return c;
    return nullptr;
}

int TPlayer::MatchesOnDate(TDateTime aDate, const TMatch *match) const
{
    int n = 0;
    for (const TEntry *e : Entries)
        n += e->MatchesOnDate(aDate, match);
    return n;
}

// The largest count of a single entry, where MatchesOnDate adds them up: entries with 2 and 3
// matches give 3 here and 5 there.
int TPlayer::MatchesOnDatePerEvent(TDateTime aDate, const TMatch *match) const
{
    int n = 0;
    for (const TEntry *e : Entries)
        n = std::max(n, e->MatchesOnDate(aDate, match));
    return n;
}

void TPlayer::ScheduledMatches(TMatchList &matchList) const
{
    matchList.Clear();
    for (TEntry *e : Entries) {
        // Refreshes the entry's own ScheduledMatches, so it must run before the loop that copies
        // from it.
        e->GetScheduledMatches();
        for (TMatch *m : e->ScheduledMatches)
            matchList.Add(m);
    }
    matchList.Sort();
}

void TPlayer::MatchesToPlay(TMatchList &matchList, bool includeFinished, bool includeNotScheduled) const
{
    // Cleared once, before the loop, because every entry writes to the same list. Sorting waits
    // until all entries are in, so that the order runs across events.
    matchList.Clear();
    for (const TEntry *e : Entries)
        e->GetMatchesToPlay(matchList, includeFinished, includeNotScheduled);
    matchList.Sort();
}

int TPlayer::MaxMatchesToFinal() const
{
    int n = 0;
    for (const TEntry *e : Entries)
        n += e->MaxMatchesToFinal();
    return n;
}

int TPlayer::entryAgeGroup() const
{
    const TTournament *t = Tournament();
    // Without a tournament there are no rules to calculate by, and the age group is 0.
    return t ? t->CalcEntryAgeGroup(DateOfBirth, Gender) : 0;
}
