// Where an entry stands in the draws of its event and what it still has to
// play: matches to play (also through links into later stages), scheduled
// matches, matches on a day, activity, the court it is on, its furthest
// positions, its standing in a stage and its players' unavailability.

#include "model/competition/entry.h"

#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/winners.h"

#include "common/currency.h"
#include "model/base/availability_bits.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/draws/draw.h"
#include "model/draws/draw_final_position.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/availability.h"
#include "model/schedule/court.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <cmath>

namespace {

// A position without a draw is treated as not in a pool, which sends callers down the branch that
// follows WinnerTo or the following matches.
bool InPool(const TMatch *position)
{
    return position->Draw() && position->Draw()->IsRoundRobin();
}

// Keeps lists free of nulls and duplicates. Several positions of one entry can lead to the same
// match, and counts taken from the lists would otherwise be too high.
void AddOnce(TMatchList &list, TMatch *m)
{
    if (m && !list.Contains(m))
        list.Add(m);
}

bool SameDay(TDateTime a, TDateTime b)
{
    // The whole part of a TDateTime is the day and the fraction the time, so 45000.25 and 45000.75
    // are the same day.
    return std::floor(a) == std::floor(b);
}

bool HasMatchOfSameDraw(const TMatch *match, const TMatchList &list)
{
    for (const TMatch *m : list)
        if (m->Draw() == match->Draw())
            return true;
    return false;
}

bool HasMatchOfSameDrawPart(const TMatch *match, const TMatchList &list)
{
    for (const TMatch *m : list)
        if (m->Draw() == match->Draw() && m->MatchDrawType() == match->MatchDrawType())
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Matches to play

void TEntry::AddMatchesToPlay(const TMatch *match, TMatchList &list, bool includeFinished,
                              bool includeNotScheduled) const
{
    if (!match)
        return;
    // In a pool all playable matches of the position are taken, scheduled or not;
    // includeNotScheduled has no effect on this branch.
    if (InPool(match)) {
        TMatchList pool;
        match->GetPouleMatches(pool);
        for (TMatch *m : pool)
            if (m->IsPlayable() && (includeFinished || !m->Completed()))
                AddOnce(list, m);
        return;
    }
    TMatchList following;
    match->GetFollowingMatches(this, following, includeFinished);
    for (int i = 0; i < following.Count(); ++i) {
        TMatch *m = following.Items(i);
        if (!m->IsMatch())
            continue;
        if (m->Winner() != WinnerNone && !includeFinished)
            continue;
        // The first following match is listed even without a play time, while later ones need a
        // time or includeNotScheduled. With three unscheduled matches ahead and the flag off, only
        // the one at index 0 is added.
        if (i == 0 || m->PlayTime() != 0 || includeNotScheduled)
            AddOnce(list, m);
    }
}

bool TEntry::CanReachLink(const TLink *link) const
{
    if (!link)
        return false;
    // Filled across all positions, because AddMatchesToPlay appends; a match found from an earlier
    // position still counts for a later one.
    TMatchList reach;
    for (const TMatch *position : Matches) {
        const TDraw *d = position->Draw();
        const int type = d ? d->DrawType : DrawTypeNone;
        // Only knock-out and qualifying draws are traced match by match. A position in a draw of
        // another type, or without a draw, makes the link count as reachable at once.
        if (type != DrawTypeKnockOut && type != DrawTypeQualifying)
            return true;
        const TMatch *source = link->SourceMatch();
        if (!source)
            continue;
        if (source == position)
            return true;
        // Finished matches are left out and unscheduled ones included, since the link's source may
        // be several rounds ahead and not planned yet.
        AddMatchesToPlay(position, reach, false, true);
        if (reach.Contains(source))
            return true;
    }
    return false;
}

bool TEntry::IsInStageDraw(const TStage *stage) const
{
    if (!FEvent)
        return false;
    for (const TDraw *d : FEvent->Draws) {
        if (!d || d->Stage != stage)
            continue;
        // Positions that have a Source1 are skipped, so only places not fed by another match in
        // this way count as being in the draw.
        for (const TMatch *m : d->Matches)
            if (m && !m->Source1 && m->Entry() == this)
                return true;
    }
    return false;
}

void TEntry::GetMatchesToPlay(TMatchList &matchList, bool includeFinished, bool includeNotScheduled) const
{
    for (const TMatch *position : Matches) {
        AddMatchesToPlay(position, matchList, includeFinished, includeNotScheduled);
        const TDraw *d = position->Draw();
        if (!d)
            continue;
        // Links are followed one step only: from the draws the entry has a position in to their
        // targets, not onward from the target's own draw.
        for (const TLink *link : d->Links) {
            if (!CanReachLink(link))
                continue;
            for (const TMatch *target : link->Matches) {
                // A target that already has an entry is taken, by this entry or another, so it is
                // no longer open.
                if (!target || target->Entry())
                    continue;
                const TDraw *targetDraw = target->Draw();
                // Once the entry has a place in the target's stage, its matches there are found
                // through its own positions, and the link would only add a possible second path.
                if (targetDraw && IsInStageDraw(targetDraw->Stage))
                    continue;
                AddMatchesToPlay(target, matchList, includeFinished, includeNotScheduled);
            }
        }
    }
}

void TEntry::GetScheduledMatches()
{
    // GetMatchesToPlay only appends, so the old contents must go first. The list can include a
    // next match that has no play time yet.
    ScheduledMatches.Clear();
    GetMatchesToPlay(ScheduledMatches, false, false);
}

void TEntry::GetScheduledMatches_FirstMatch()
{
    ScheduledMatches.Clear();
    // Stricter than GetScheduledMatches: a match needs a play time and no winner, even when it is
    // the next one, and links to other draws are not followed.
    for (const TMatch *position : Matches) {
        if (InPool(position)) {
            TMatchList pool;
            position->GetPouleMatches(pool);
            for (TMatch *m : pool)
                if (m->PlayTime() != 0 && m->Winner() == WinnerNone)
                    AddOnce(ScheduledMatches, m);
            continue;
        }
        if (position->WinnerTo && position->WinnerTo->Winner() != WinnerNone)
            continue;
        TMatchList following;
        position->GetFollowingMatches(this, following, false);
        for (TMatch *m : following)
            if (m->PlayTime() != 0 && m->Winner() == WinnerNone && m->IsMatch())
                AddOnce(ScheduledMatches, m);
    }
}

int TEntry::MaxMatchesToFinal() const
{
    int n = 0;
    for (const TMatch *position : Matches) {
        // True when the entry has not moved on from this position to the next match as winner or
        // loser. Counting earlier positions too would add the same remaining rounds more than
        // once; pool positions are counted regardless.
        const bool latest = !(position->WinnerTo && position->WinnerTo->Entry() == this) &&
                            !(position->LoserTo && position->LoserTo->Entry() == this);
        if (InPool(position) || latest)
            n += position->MaxRoundsToFinal(false, false, false);
    }
    return n;
}

int TEntry::MatchesOnDate(TDateTime aDate, const TMatch *match) const
{
    const TDraw *matchDraw = match ? match->Draw() : nullptr;
    TMatchList connected;
    bool connectedFilled = false;
    int n = 0;
    // Reads ScheduledMatches as it stands, so one of the two methods that fill it must have run
    // before.
    for (const TMatch *m : ScheduledMatches) {
        if (!SameDay(m->PlayTime(), aDate))
            continue;
        const TDraw *d = m->Draw();
        // Matches of another event or stage count whenever the day fits. Within the same event and
        // stage, only matches that can go together with the given one count; without a given match
        // there is no such restriction.
        const bool sameEventStage = matchDraw && d && d->Event == matchDraw->Event && d->Stage == matchDraw->Stage;
        if (sameEventStage) {
            if (matchDraw->IsElimination()) {
                // Filled at most once, and only when a match of the same event and stage falls on
                // the day.
                if (!connectedFilled) {
                    match->GetMatchesAfter(connected);
                    match->GetMatchesBefore(connected);
                    connectedFilled = true;
                }
                if (!connected.Contains(m))
                    continue;
            } else if (d != matchDraw) {
                continue;
            }
        }
        ++n;
    }
    return n;
}

int TEntry::NumMatchesPlayedExclWalkovers() const
{
    TMatchList list;
    // Finished matches must be included here, as the loop counts only those with a winner. The
    // local list leaves ScheduledMatches untouched.
    GetMatchesToPlay(list, true, false);
    int n = 0;
    for (const TMatch *m : list) {
        const int status = m->ScoreStatus();
        if (m->Winner() != WinnerNone && status != ScoreStatusWalkover && status != ScoreStatusNoMatch &&
            status != ScoreStatusWalkoverOnAcceptance && status != ScoreStatusMedicalWalkover)
            ++n;
    }
    return n;
}

bool TEntry::Active() const
{
    for (const TMatch *position : Matches) {
        if (InPool(position)) {
            TMatchList pool;
            position->GetPouleMatches(pool);
            for (const TMatch *m : pool)
                if (m->Winner() == WinnerNone && m->IsPlayable())
                    return true;
            continue;
        }
        const TMatch *w = position->WinnerTo;
        // Outside pools only the next match matters: the entry is active while that match has
        // neither a winner nor a score status. A position without a WinnerTo adds nothing.
        if (w && w->Winner() == WinnerNone && w->ScoreStatus() == ScoreStatusNone)
            return true;
    }
    return false;
}

TCourt *TEntry::IsOnCourt() const
{
    for (const TMatch *position : Matches) {
        if (InPool(position)) {
            TMatchList pool;
            position->GetPouleMatches(pool);
            for (const TMatch *m : pool)
                if (m->Court() && m->Court()->Match == m)
                    return m->Court();
            continue;
        }
        const TMatch *w = position->WinnerTo;
        if (w && w->Court() && w->Court()->Match == w)
            return w->Court();
    }
    return nullptr;
}

void TEntry::FindInDraw(TMatchList &matchList) const
{
    for (TMatch *position : Matches) {
        const TDraw *d = position->Draw();
        if (!d)
            continue;
        switch (d->DrawType) {
        case DrawTypeRoundRobin:
        case DrawTypeRoundRobin2Times:
        case DrawTypeRoundRobin3Times:
        case DrawTypeRoundRobin4Times:
        case DrawTypeRoundRobin5Times:
        case DrawTypeRoundRobin6Times:
            if (!HasMatchOfSameDrawPart(position, matchList))
                matchList.Add(position);
            break;
        case DrawTypeCompass:
        case DrawTypeMatchPlay: {
            // One position per draw is enough here, whatever its part, whereas the other types
            // keep one per draw part. Matches already in the caller's list count as well.
            if (HasMatchOfSameDraw(position, matchList))
                break;
            TMatch *best = nullptr;
            for (TMatch *m : d->Matches) {
                if (!m || m->Entry() != position->Entry())
                    continue;
                // Planning is compared in two pieces: the higher value of Planning / 100000 wins,
                // then the lower remainder. So 300002 beats 200001 because 3 is more than 2, and
                // 300001 beats 300002 on the remainder.
                if (!best || m->Planning / 100000 > best->Planning / 100000 ||
                    (m->Planning / 100000 == best->Planning / 100000 && m->Planning % 100000 < best->Planning % 100000))
                    best = m;
            }
            if (best)
                matchList.Add(best);
            break;
        }
        case DrawTypeKnockOut:
        case DrawTypeKnockOutAllPlaces:
        case DrawTypeQualifying:
        case DrawTypeContinuous:
        case DrawTypeDoubleElimination:
        case DrawTypeKnockOutInlineConsolation: {
            if (HasMatchOfSameDrawPart(position, matchList))
                break;
            TMatch *best = nullptr;
            const int part = position->MatchDrawType();
            for (TMatch *m : d->Matches)
                if (m && m->Entry() == position->Entry() && m->MatchDrawType() == part &&
                    (!best || m->Planning < best->Planning))
                    best = m;
            // Within one part of the draw, the match with the lowest Planning that holds the entry
            // is kept.
            if (best)
                matchList.Add(best);
            break;
        }
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Standing in a stage

TDrawFinalPosition *TEntry::StageFinalPosition(const TStage *stage) const
{
    // Returns the first record found in the order of Matches, and null when no draw of the stage
    // has a final position for the entry.
    for (const TMatch *position : Matches) {
        const TDraw *d = position ? position->Draw() : nullptr;
        if (!d || d->Stage != stage || !d->DrawFinalPositionList)
            continue;
        if (TDrawFinalPosition *f = d->DrawFinalPositionList->FindEntry(this))
            return f;
    }
    return nullptr;
}

int TEntry::StageRanking(const TStage *stage) const
{
    // Stays 999 when the entry has no standings in the stage. The loop doesn't stop at a hit, so
    // the last position with standings decides.
    int ranking = 999;
    for (const TMatch *position : Matches) {
        const TDraw *d = position->Draw();
        if (d && d->Stage == stage && position->EntryStats())
            ranking = position->EntryStats()->Ranking();
    }
    return ranking;
}

// ---------------------------------------------------------------------------
// Availability

int TEntry::NotAvailablePercentage(int maxDays) const
{
    const TTournament *t = Tournament();
    // Missing data is reported as 100, fully unavailable, and so is a tournament without any
    // countable times at the end.
    if (!t || !FPlayer1)
        return 100;
    int counted = 0;
    int unavailable = 0;
    int i = -1;
    for (const TTournamentDay *day : *t->TournamentDays) {
        ++i;
        // Zero or less means all days. With maxDays 2 only the days at index 0 and 1 count.
        if (maxDays > 0 && i > maxDays - 1)
            continue;
        // SetConvertedBits is called before ConvertedBits is read in the loop below. A player
        // without a record for the day counts as available.
        TAvailability *a1 = FPlayer1->Availability.ItemByDate(day->Date);
        if (a1)
            a1->SetConvertedBits(false);
        TAvailability *a2 = FPlayer2 ? FPlayer2->Availability.ItemByDate(day->Date) : nullptr;
        if (a2)
            a2->SetConvertedBits(false);
        for (int j = 0; j < day->TournamentTimes.Count(); ++j) {
            // A time of 0 is not counted, but it still uses up its index j, so the availability
            // bits stay lined up with the list of times.
            if (day->TournamentTimes.Items(j)->Time == 0)
                continue;
            ++counted;
            // One missing partner makes the time unusable for a pair, and a time both miss still
            // counts once.
            if ((a1 && TestAvailabilityBit(a1->ConvertedBits, j)) || (a2 && TestAvailabilityBit(a2->ConvertedBits, j)))
                ++unavailable;
        }
    }
    if (counted == 0)
        return 100;
    // Multiplying by 100.0 first keeps the division in floating point; 1 of 4 times gives 25,
    // where integer division would lose the fraction.
    return static_cast<int>(RoundHalfEven(unavailable * 100.0 / counted));
}

bool TEntry::CheckConflicts(bool showMsg) const
{
    bool found = false;
    if (FPlayer1)
        found = FPlayer1->CheckConflicts(showMsg);
    if (FPlayer2)
        found = FPlayer2->CheckConflicts(showMsg) || found;
    return found;
}
