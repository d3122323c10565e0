// Walks of the draw graph around one match: what comes before it, what
// follows it, and what an entry on a line can still reach. Every walk keeps
// the set of lines it has entered, so a structure from outside that loops
// back on itself ends the walk instead of the program.

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/winners.h"

#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"

#include <algorithm>
#include <unordered_set>

namespace {

using TVisited = std::unordered_set<const TMatch *>;

// A loser line of a first-match consolation whose feeders are all filled
// receives nobody.
bool LoserLineOpen(const TMatch *line)
{
    // The feeder count is asked only for a consolation line of a first-match consolation draw
    // whose first source has a source of its own. A line without a draw, or one fed by nothing
    // further back, counts as open.
    const TDraw *d = line->Draw();
    if (line->MatchDrawType() == MatchDrawTypeConsolation && d && d->Consolation == ConsolationTypeFirstMatch &&
        line->Source1 && line->Source1->Source1)
        return line->OpenFeederCount() != 0;
    return true;
}

// Depth first towards the sources. A real match is listed, and a line that is no match is walked
// through without being listed. The list is a stop as well as the result: a match the caller
// already put in it is not walked behind.
void MatchesBefore(const TMatch *m, TMatchList &list, TVisited &visited)
{
    if (!visited.insert(m).second)
        return;
    for (TMatch *source : {m->Source1, m->Source2}) {
        if (!source)
            continue;
        TMatch *before = source;
        // A loser line stands for whoever lost a match. Its first source is one of the two sides
        // of that match, so the side's WinnerTo is the match itself.
        if (source->IsLoser())
            before = source->Source1 ? source->Source1->WinnerTo : nullptr;
        if (!before || list.Contains(before))
            continue;
        if (before->IsMatch())
            list.Add(before);
        MatchesBefore(before, list, visited);
    }
    const TLink *link = m->Link();
    if (m->Entry() || !link || !link->SourceDraw())
        return;
    const TDraw *source = link->SourceDraw();
    // A place in a round robin depends on the pool as a whole, so the real matches of the source
    // draw are all listed, and the walk goes no further back.
    if (source->IsRoundRobin()) {
        for (TMatch *x : source->Matches)
            if (x && x->IsMatch() && !list.Contains(x))
                list.Add(x);
        return;
    }
    TMatch *x = link->SourceMatch();
    if (!x || list.Contains(x))
        return;
    if (x->IsMatch())
        list.Add(x);
    MatchesBefore(x, list, visited);
}

void MatchesAfter(const TMatch *m, TMatchList &list, TVisited &visited)
{
    if (!visited.insert(m).second)
        return;
    for (TMatch *next : {m->WinnerTo, m->LoserTo}) {
        if (!next || list.Contains(next))
            continue;
        if (next->IsMatch())
            list.Add(next);
        MatchesAfter(next, list, visited);
    }
    const TDraw *d = m->Draw();
    // A line with a WinnerTo still leads on inside its draw; the links out of the draw are taken
    // up by the line where that road ends.
    if (m->WinnerTo || !d)
        return;
    for (const TLink *link : d->Links) {
        if (!link || link->SourceMatch() != m)
            continue;
        for (const TMatch *target : link->Matches)
            if (target && !target->Entry())
                MatchesAfter(target, list, visited);
    }
    // Then all links of the draw, whatever match they start from: when one leads into a round
    // robin, the playable undecided matches of the target's pool are listed, without walking on
    // from them.
    for (const TLink *link : d->Links) {
        if (!link)
            continue;
        for (const TMatch *target : link->Matches) {
            if (!target || !target->Draw() || !target->Draw()->IsRoundRobin())
                continue;
            TMatchList pool;
            target->GetPouleMatches(pool);
            for (TMatch *x : pool)
                if (x->IsMatch() && x->IsPlayable() && x->Winner() == WinnerNone && !list.Contains(x))
                    list.Add(x);
        }
    }
}

void FollowingMatches(const TMatch *m, const TEntry *entry, TMatchList &list, bool includeFinished, TVisited &visited)
{
    if (!visited.insert(m).second)
        return;
    if (TMatch *w = m->WinnerTo) {
        // A next match decided with someone else as its entry ends the walk from this line, the
        // loser's road included; one decided with this entry is walked through. So if the entry
        // won the next match and lost the one after, the first is listed and the second only with
        // includeFinished.
        if (w->Winner() != WinnerNone && w->Entry() != entry) {
            if (includeFinished && !list.Contains(w))
                list.Add(w);
            return;
        }
        if (!list.Contains(w)) {
            list.Add(w);
            FollowingMatches(w, entry, list, includeFinished, visited);
        }
    }
    TMatch *l = m->LoserTo;
    // The loser's road is taken while its line is undecided or already holds the entry, and not
    // when LoserLineOpen finds that nobody can arrive there.
    if (l && (l->Winner() == WinnerNone || l->Entry() == entry) && !list.Contains(l) && LoserLineOpen(l)) {
        list.Add(l);
        FollowingMatches(l, entry, list, includeFinished, visited);
    }
}

// R(line): 1 for a playable match still to count, plus the longer of the
// winner's and the loser's road.
int RemainingElimination(const TMatch *m, bool countFinished, TVisited &onPath)
{
    if (!m || !m->Draw() || !m->Draw()->IsElimination() || !onPath.insert(m).second)
        return 0;
    int n = m->IsPlayable() && (countFinished || m->Winner() == WinnerNone) ? 1 : 0;
    // An undecided playable match with 2 matches on the winner's road and 1 on the loser's gives 1
    // + max(2, 1) = 3.
    n += std::max(RemainingElimination(m->WinnerTo, countFinished, onPath),
                  RemainingElimination(m->LoserTo, countFinished, onPath));
    // The set holds just the road being followed, so a line where two roads meet is counted on
    // both; only a loop is cut.
    onPath.erase(m);
    return n;
}

int RoundsToFinal(const TMatch *m, bool countFinished, bool rrLink1Only, bool countForwardLinks, TVisited &onPath)
{
    const TDraw *d = m->Draw();
    if (!d || !onPath.insert(m).second)
        return 0;
    int n = 0;
    if (d->IsRoundRobin()) {
        for (const TMatch *x : d->Matches)
            if (x && (x->Source1 == m || x->Source2 == m) && x->IsMatch() &&
                (!countFinished || x->Winner() == WinnerNone))
                ++n;
    } else {
        // A fresh set is needed: m is already in onPath, and RemainingElimination returns 0 for a
        // line it finds in the set it is given.
        TVisited path;
        n = RemainingElimination(m, countFinished, path);
    }
    if (countForwardLinks) {
        int best = 0;
        for (const TLink *link : d->Links) {
            if (!link)
                continue;
            // This limit holds for the first draw only, since the recursion below passes false for
            // it.
            if (rrLink1Only && d->IsRoundRobin() && link->SourceRanking != 1)
                continue;
            if (link->SourceRanking <= 0)
                continue;
            for (const TMatch *l : link->Matches)
                if (l && !l->Entry() && link->IsLaterStage(l))
                    best = std::max(best, RoundsToFinal(l, countFinished, false, true, onPath));
        }
        // With 3 matches in this draw and links that lead to 2 and 1 more, best is 2 and the
        // result 5.
        n += best;
    }
    onPath.erase(m);
    return n;
}

void OtherRoundRobinMatches(const TMatch *m, TMatchList &list, bool includeLinks, TVisited &visited)
{
    const TDraw *d = m->Draw();
    if (!d || !d->IsRoundRobin() || !visited.insert(m).second)
        return;
    // Once for each of this cell's sources that the other cell has: a cell
    // of the same pairing (a pool that meets more than once) comes twice.
    for (TMatch *x : d->Matches) {
        if (!x || x == m || !x->IsMatch())
            continue;
        for (const TMatch *source : {m->Source1, m->Source2})
            if (source && (x->Source1 == source || x->Source2 == source))
                list.Add(x);
    }
    if (!includeLinks)
        return;
    for (const TLink *link : d->Links) {
        if (!link)
            continue;
        for (const TMatch *target : link->Matches) {
            if (!target || target->Entry() || !link->IsLaterStage(target))
                continue;
            if (target->Draw() && target->Draw()->IsRoundRobin())
                OtherRoundRobinMatches(target, list, true, visited);
            else
                MatchesAfter(target, list, visited);
        }
    }
}

// The real matches of the same round in the draws of the event's stage;
// sameRound tells whether a cell belongs to the round.
template <typename SameRound>
void SameRoundMatches(const TMatch *m, TMatchList &list, bool onlyThisDraw, SameRound sameRound)
{
    // Cleared here, whereas the walks above add to what the caller's list holds.
    list.Clear();
    const TDraw *d = m->Draw();
    if (!d)
        return;
    // Types 0 and 1 count as the same; any other type matches itself alone, so 0 goes with 1 but
    // not with 2.
    auto compatible = [](int a, int b) { return a == b || (a == 0 && b == 1) || (a == 1 && b == 0); };
    auto scan = [&](const TDraw *draw) {
        for (TMatch *x : draw->Matches)
            if (x && x->IsMatch() && sameRound(x) && compatible(x->MatchDrawType(), m->MatchDrawType()))
                list.Add(x);
    };
    if (onlyThisDraw || !d->Event) {
        scan(d);
        return;
    }
    for (const TDraw *draw : d->Event->Draws)
        if (draw && d->IsSameStage(draw))
            scan(draw);
}

} // namespace

void TMatch::GetMatchesBefore(TMatchList &matchList) const
{
    TVisited visited;
    MatchesBefore(this, matchList, visited);
}

void TMatch::GetMatchesAfter(TMatchList &matchList) const
{
    TVisited visited;
    MatchesAfter(this, matchList, visited);
}

void TMatch::GetFollowingMatches(const TEntry *entry, TMatchList &matchList, bool includeFinished) const
{
    TVisited visited;
    FollowingMatches(this, entry, matchList, includeFinished, visited);
}

TMatch *TMatch::LoserNextMatch() const
{
    if (!Source1 || !Source1->LoserTo)
        return nullptr;
    return Source1->LoserTo->WinnerTo;
}

bool TMatch::CanReachLink(const TLink *link) const
{
    if (!link)
        return false;
    // Outside knock-out and qualifying draws the position in the draw is not examined, and a link
    // counts as reachable.
    if (!FDraw || (FDraw->DrawType != DrawTypeKnockOut && FDraw->DrawType != DrawTypeQualifying))
        return true;
    const TMatch *source = link->SourceMatch();
    if (!source)
        return false;
    if (source == this)
        return true;
    TMatchList reach;
    // With a null entry, a decided match that holds an entry stops the walk, so a source that lies
    // behind it is not found on that road.
    GetFollowingMatches(nullptr, reach, false);
    return reach.Contains(source);
}

int TMatch::MaxRoundsToFinal(bool countFinishedMatches, bool rrLink1Only, bool countForwardLinks) const
{
    TVisited onPath;
    return RoundsToFinal(this, countFinishedMatches, rrLink1Only, countForwardLinks, onPath);
}

void TMatch::GetOtherRoundRobinMatches(TMatchList &matchList, bool includeLinks) const
{
    TVisited visited;
    OtherRoundRobinMatches(this, matchList, includeLinks, visited);
}

void TMatch::MatchesInSameRound(TMatchList &matchList, bool onlyThisDraw) const
{
    SameRoundMatches(this, matchList, onlyThisDraw, [this](const TMatch *x) { return x->RoundNr == RoundNr; });
}

void TMatch::MatchesInSameRoundName(TMatchList &matchList, bool onlyThisDraw) const
{
    SameRoundMatches(this, matchList, onlyThisDraw, [this](const TMatch *x) { return x->RoundName == RoundName; });
}
