// The tournament's first-match lists: per player the first match to play in
// each entry, or the scheduled matches a player has not been told of yet.

#include "model/tournament/tournament.h"

#include "model/competition/first_match.h"
#include "model/draws/match.h"
#include "model/people/player.h"

void TTournament::MakeFirstMatchList(const TPlayerList &playerList, bool setWarnedStatus, bool emailOnly)
{
    for (TPlayer *team : *Teams)
        team->FirstMatches.Clear();
    for (TPlayer *p : *Players)
        p->FirstMatches.Clear();
    for (TPlayer *p : playerList) {
        if (!p || (emailOnly && p->Email.trimmed().isEmpty()))
            continue;
        p->MakeFirstMatches(setWarnedStatus);
    }
}

void TTournament::MakeNotWarnedList(const TPlayerList &playerList)
{
    for (TPlayer *p : *Players)
        p->FirstMatches.Clear();
    for (TMatch *m : ScheduledMatches) {
        if (!m)
            continue;
        TPlayer *players[] = {m->Player1(), m->Player2(), m->Player3(), m->Player4()};
        for (int i = 0; i < 4; ++i) {
            TPlayer *p = players[i];
            if (!p || !playerList.Contains(p) || m->IsPlayerWarned(p))
                continue;
            TFirstMatch *fm = p->FirstMatches.Add();
            fm->Match = m;
            fm->Player = p;
            fm->Entry = i < 2 ? m->Entry1() : m->Entry2();
            fm->Status = fmScheduled;
        }
    }
}
