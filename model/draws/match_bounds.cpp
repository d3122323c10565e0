// TMatch: between which times a match has to be played, who may still turn
// up in it, and how urgently it should be scheduled. Every walk keeps the
// set of lines it has entered, so a structure from outside that loops back
// on itself ends the walk.

#include "model/draws/match.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/winners.h"

#include "common/currency.h"
#include "model/base/availability_bits.h"
#include "model/competition/entry.h"
#include "model/competition/link.h"
#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/draws/draw.h"
#include "model/people/player.h"
#include "model/schedule/availability.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <algorithm>
#include <unordered_set>

namespace {

using TVisited = std::unordered_set<const TMatch *>;

// Strict comparison: two equal moments are not later than one another, so a tie leaves the bound
// in Raise as it is.
bool Later(TDateTime a, TDateTime b)
{
    return CompareDateTime(a, b) > 0;
}

// The bound only moves up, so the order in which the lines are walked does not change the result.
void Raise(TDateTime &aTime, TDateTime t)
{
    if (Later(t, aTime))
        aTime = t;
}

// Lowering a bound: 0 is no bound yet.
void Lower(TDateTime &aTime, TDateTime t)
{
    // The first time replaces the 0 whatever it is; after that only an earlier one counts. From 0,
    // the times 14:00, 16:00 and 11:00 give 14:00, 14:00 and then 11:00. The callers pass no 0 for
    // t, which would wipe out the bound.
    if (aTime == 0 || CompareDateTime(t, aTime) < 0)
        aTime = t;
}

// Walks back through the sources and raises aTime to the latest play time that m still has to wait
// for. The walk stops at a scheduled line, which stands for what lies before it, and goes on
// through an unscheduled one.
void FirstTime(const TMatch *m, TDateTime &aTime, TVisited &visited)
{
    if (!visited.insert(m).second)
        return;
    for (const TMatch *s : {m->Source1, m->Source2}) {
        // A source that holds an entry has nothing left to be played for this line.
        if (!s || s->Entry())
            continue;
        // Without a time of its own the source passes the question on to its own sources. With
        // one, it holds m back only while it has no winner.
        if (s->PlayTime() == 0)
            FirstTime(s, aTime, visited);
        else if (s->Winner() == WinnerNone)
            Raise(aTime, s->PlayTime());
        // A loser line also waits for the match the source's winner goes on to, while that is
        // undecided: a source at 10:00 whose winner plays again at 12:00 raises the bound to
        // 12:00.
        if (m->IsLoser())
            if (const TMatch *w = s->WinnerTo; w && w->Winner() == WinnerNone)
                Raise(aTime, w->PlayTime());
    }
    // The link matters only on a line without a first source, where the path inside this draw
    // begins.
    const TLink *link = m->Link();
    if (m->Source1 || !link || !link->SourceDraw())
        return;
    const TDraw *source = link->SourceDraw();
    if (source->IsRoundRobin()) {
        // The last scheduled match of the pool stands for the whole pool; if there is none, the
        // bound stays as it was.
        if (const TMatch *last = source->LastScheduledMatch())
            Raise(aTime, last->PlayTime());
        return;
    }
    const TMatch *x = link->SourceMatch();
    if (!x)
        return;
    // The walk goes on in the source draw with the same visited set, so it can pass through
    // several linked draws.
    if (x->PlayTime() == 0)
        FirstTime(x, aTime, visited);
    else
        Raise(aTime, x->PlayTime());
}

// A loser line of a first-match consolation fed from a later round counts
// only while the line it comes from has an open feeder.
bool LoserLineCounts(const TMatch *from, const TMatch *l)
{
    // The feeder having a feeder itself is what shows that the loser comes from a later round. In
    // the other cases the line counts without asking for open feeders.
    const TDraw *d = l->Draw();
    if (d && d->Consolation == ConsolationTypeFirstMatch && l->MatchDrawType() == MatchDrawTypeConsolation &&
        l->Source1 && l->Source1->Source1)
        return from->OpenFeederCount() != 0;
    return true;
}

// The counterpart of FirstTime: walks forward along winner lines, links and loser lines and lowers
// aTime to the earliest scheduled match that follows. The recursive calls pass false for
// startRecursion, so its extra step is taken only for the line the caller asked about.
void LastTime(const TMatch *m, TDateTime &aTime, bool startRecursion, TVisited &visited)
{
    if (!visited.insert(m).second)
        return;
    // A scheduled next line bounds the time; an unscheduled one is walked.
    auto bound = [&](const TMatch *next) {
        if (next->PlayTime() != 0)
            Lower(aTime, next->PlayTime());
        else
            LastTime(next, aTime, false, visited);
    };
    // Links are looked at only where no winner line follows, since otherwise the path stays inside
    // the draw.
    if (const TMatch *w = m->WinnerTo) {
        bound(w);
    } else if (const TDraw *d = m->Draw()) {
        for (const TLink *link : d->Links) {
            if (!link || !m->CanReachLink(link))
                continue;
            for (const TMatch *target : link->Matches) {
                // A target that holds an entry is already filled and no longer waits for this
                // match.
                if (!target || target->Entry() || !link->IsLaterStage(target))
                    continue;
                // The target is walked, not timed: what bounds m is the match the target line
                // leads to.
                LastTime(target, aTime, false, visited);
                if (!target->Draw() || !target->Draw()->IsRoundRobin())
                    continue;
                // In a pool the matches themselves give the bound, as long as they are playable,
                // undecided and scheduled. Two of them at 9:00 and 13:00 leave 9:00.
                TMatchList pool;
                target->GetPouleMatches(pool);
                for (const TMatch *x : pool)
                    if (x->IsMatch() && x->IsPlayable() && x->Winner() == WinnerNone && x->PlayTime() != 0)
                        Lower(aTime, x->PlayTime());
            }
        }
    }
    const TMatch *l = m->LoserTo;
    // For the starting line its own loser line bounds the time directly, without the
    // LoserLineCounts test. Then l moves on to the line that takes the loser of the first source,
    // and that one goes through the test below.
    if (startRecursion) {
        if (l)
            bound(l);
        l = m->Source1 ? m->Source1->LoserTo : nullptr;
    }
    if (!l || !LoserLineCounts(m, l))
        return;
    // The time of a line that is no match is not used; such a line is walked on from instead.
    if (l->IsMatch() && l->PlayTime() != 0)
        Lower(aTime, l->PlayTime());
    else
        LastTime(l, aTime, false, visited);
}

// A player who can be reached along several paths is listed once, and a missing partner is
// skipped.
void AddEntryPlayers(const TEntry *entry, TPlayerList &players)
{
    if (!entry)
        return;
    for (TPlayer *p : {entry->Player1(), entry->Player2()})
        if (p && !players.Contains(p))
            players.Add(p);
}

// Declared ahead because the three functions call each other in a ring: MatchPlayers asks
// SidePlayers, which may ask LinkPlayers, which may come back to MatchPlayers.
bool MatchPlayers(const TMatch *m, TPlayerList &players, TVisited &visited);

// What a link can bring: every entry of a source pool, else the source
// match's entry or the players who may reach it.
void LinkPlayers(const TLink *link, TPlayerList &players, TVisited &visited)
{
    if (!link)
        return;
    const TDraw *source = link->SourceDraw();
    if (source && source->IsRoundRobin()) {
        TMatchList lines;
        source->GetRoundRobinEntryMatches(lines);
        for (const TMatch *line : lines)
            AddEntryPlayers(line->Entry(), players);
        return;
    }
    const TMatch *x = link->SourceMatch();
    if (!x)
        return;
    if (x->Entry())
        AddEntryPlayers(x->Entry(), players);
    else
        MatchPlayers(x, players, visited);
}

// One side of a match: resolved when its line holds an entry, was decided
// or comes through a link; otherwise the line's own match is asked.
bool SidePlayers(const TMatch *side, TPlayerList &players, TVisited &visited)
{
    if (!side)
        return false;
    if (side->Entry()) {
        AddEntryPlayers(side->Entry(), players);
        return true;
    }
    // Such a side counts as resolved even when it has no link, in which case LinkPlayers adds
    // nobody.
    if (side->Winner() != WinnerNone || side->Link()) {
        LinkPlayers(side->Link(), players, visited);
        return true;
    }
    return MatchPlayers(side, players, visited);
}

// True only when both sides were resolved. Players found on the way stay in the list even when the
// answer is false, so a false result may come with a partly filled list.
bool MatchPlayers(const TMatch *m, TPlayerList &players, TVisited &visited)
{
    if (!visited.insert(m).second)
        return false;
    const bool side1 = SidePlayers(m->Source1, players, visited);
    if (!m->Source2)
        return false;
    const bool side2 = SidePlayers(m->Source2, players, visited);
    return side1 && side2;
}

} // namespace

// aTime is both input and result: a time passed in acts as a floor and is never lowered.
void TMatch::FindMatchFirstTime(TDateTime &aTime) const
{
    TVisited visited;
    FirstTime(this, aTime, visited);
}

// Pass 0 in aTime to start without a bound; another value acts as a ceiling that can only come
// down.
void TMatch::FindMatchLastTime(TDateTime &aTime, bool startRecursion) const
{
    TVisited visited;
    LastTime(this, aTime, startRecursion, visited);
}

bool TMatch::FindMatchPlayers(TPlayerList &players) const
{
    TVisited visited;
    return MatchPlayers(this, players, visited);
}

bool TMatch::FindLinkPlayers(TPlayerList &players, const TLink *link) const
{
    // Starting with this match as visited keeps a link that leads back here from adding the
    // match's own players.
    TVisited visited{this};
    LinkPlayers(link, players, visited);
    return true;
}

int TMatch::NotAvailablePercentage() const
{
    return NotAvailablePercentage(Today());
}

// The share of the remaining time slots in which at least one of the players has his availability
// bit set. It is 0 while an entry or the tournament is missing, and 100 when no slot is left.
int TMatch::NotAvailablePercentage(TDateTime today) const
{
    TTournament *t = Tournament();
    if (!Entry1() || !Entry2() || !t)
        return 0;
    TAvailability scratch;
    scratch.SetTournament(t);
    const TPlayer *players[] = {Player1(), Player2(), Player3(), Player4()};
    int slotCount = 0;
    int flagged = 0;
    for (const TTournamentDay *day : *t->TournamentDays) {
        // Only the date parts are compared, so the whole of today still counts.
        if (DateOf(day->Date) < DateOf(today))
            continue;
        scratch.Date = day->Date;
        // The scratch object is used again for each day; without clearing, one day's bits would
        // carry over to the next.
        ClearAvailabilityBits(scratch.AvailabilityBits);
        for (const TPlayer *p : players)
            if (p)
                if (const TAvailability *a = p->Availability.ItemByDate(day->Date))
                    OrAvailabilityBits(scratch.AvailabilityBits, a->AvailabilityBits);
        scratch.SetConvertedBits(false);
        for (int j = 0; j < day->TournamentTimes.Count(); ++j) {
            // A slot without a time is not counted, but j still moves on, because it is also the
            // position of the slot's bit.
            if (day->TournamentTimes.Items(j)->Time == 0)
                continue;
            ++slotCount;
            if (TestAvailabilityBit(scratch.ConvertedBits, j))
                ++flagged;
        }
    }
    if (slotCount == 0)
        return 100;
    // Halves go to the even number: 1 of 8 slots is 12.5 and gives 12, 3 of 8 is 37.5 and gives
    // 38.
    return static_cast<int>(RoundHalfEven(flagged * 100.0 / slotCount));
}

int TMatch::CalculateSchedulePriority()
{
    return CalculateSchedulePriority(Today());
}

// Adds up seeding, availability and the longest way to the final among the players, and stores the
// sum in SchedulePriority as well as returning it. A seeded entry, 50 percent and at most 3
// matches give 4 + 12 + 12 = 28.
int TMatch::CalculateSchedulePriority(TDateTime today)
{
    const TEntry *seedEntry = Entry1() ? Entry1() : Entry2();
    int priority = 0;
    if (seedEntry && FDraw) {
        const TStageEntry *se = seedEntry->StageEntries.FindStage(FDraw->Stage);
        if (se && se->Seed1 != 0)
            priority = 4;
    }
    // Integer division turns 0 to 100 percent into 0 to 25 points.
    priority += NotAvailablePercentage(today) / 4;
    int most = 0;
    for (const TPlayer *p : {Player1(), Player2(), Player3(), Player4()})
        if (p)
            most = std::max(most, p->MaxMatchesToFinal());
    priority += 4 * most;
    SchedulePriority = priority;
    return priority;
}
