// TClub::CountHomeAway: the home and away counts of a club's teams per
// tournament day and playing time.

#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <unordered_set>

void TClub::CountHomeAway()
{
    const TTournament *t = Tournament();
    if (!t)
        return;
    for (const TPlayer *team : Teams) {
        if (!team)
            continue;
        TMatchList matches;
        team->MatchesToPlay(matches, true, false);
        // A pool lists a pairing twice, as the match and its mirror (which
        // plays the other way round under ReverseHomeAway): it counts once.
        std::unordered_set<const TMatch *> counted;
        for (const TMatch *m : matches) {
            if (!counted.insert(m).second)
                continue;
            if (const TMatch *mirror = m->GetReverseMatch())
                counted.insert(mirror);
            const TTournamentDay *day = t->TournamentDays->ItemByDate(m->PlayTime());
            if (!day)
                continue;
            TDayHomeAwayCounter *counter =
                DayHomeAwayCounters.FindIf([day](const TDayHomeAwayCounter *c) { return c->TournamentDay == day; });
            if (!counter)
                continue;
            const bool side1 = m->Player1() == team || m->Player2() == team;
            const bool side2 = m->Player3() == team || m->Player4() == team;
            if (!side1 && !side2)
                continue;
            const bool home = m->ReverseHomeAway ? side2 : side1;
            const int64_t at = ToMSecs(m->PlayTime());
            (home ? counter->Home : counter->Away) += 1;
            for (TTimeHomeAwayCounter *tc : counter->TimeHomeAwayCounters)
                if (ToMSecs(tc->Time) == at)
                    (home ? tc->Home : tc->Away) += 1;
        }
    }
}
