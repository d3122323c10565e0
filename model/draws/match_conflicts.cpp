// TMatch: when two matches are booked against each other, and which player
// still has to be told of a match's play time.

#include "model/draws/match.h"

#include "model/draws/draw.h"
#include "model/draws/match_warning.h"
#include "model/people/player.h"
#include "model/schedule/order_of_play_item.h"
#include "model/tournament/tournament.h"

#include <vector>

namespace {

// A play time that is a bare date leaves no remainder, and so does midnight, which therefore
// counts as having no time of day. At 10:30 the remainder is 37,800,000 ms.
bool HasTimeOfDay(TDateTime value)
{
    return ToMSecs(value) % static_cast<int64_t>(MSecsPerDay) != 0;
}

// The order-of-play round of the match's first cell; -1 without cells.
int FirstOrderOfPlayRound(const TMatch *match)
{
    const TOrderOfPlayItem *item = match->OrderOfPlayItems.First();
    return item ? item->RoundNr() : -1;
}

// Works on potential players, so a match whose sides are still open can share one too. An empty
// list shares nothing.
bool SharePlayer(const TMatch *a, const TMatch *b)
{
    TPlayerList playersA, playersB;
    a->GetPotentialPlayers(playersA);
    b->GetPotentialPlayers(playersB);
    for (const TPlayer *p : playersA)
        if (playersB.Contains(p))
            return true;
    return false;
}

// The player's warnings for the match, in the order of the player's list.
std::vector<TMatchWarning *> WarningsFor(const TPlayer *player, const TMatch *match)
{
    // The pointers are copied so that callers can delete warnings while they loop, without
    // depending on the player's own list.
    std::vector<TMatchWarning *> warnings;
    for (TMatchWarning *w : player->MatchWarnings)
        if (w && w->Match() == match)
            warnings.push_back(w);
    return warnings;
}

} // namespace

// ---------------------------------------------------------------------------
// Conflicts

bool TMatch::Conflicts(const TMatch *match) const
{
    // A match never conflicts with itself, nor a pool cell with its mirror:
    // both stand for one match. An unscheduled match is booked at no time.
    if (!match || match == this || match == ReverseMatch() || match->ReverseMatch() == this)
        return false;
    if (FPlayTime == 0 || match->PlayTime() == 0)
        return false;
    bool conflict;
    if (HasTimeOfDay(FPlayTime)) {
        // Only the same start, to the millisecond, counts; how long a match lasts plays no part.
        // In different draws an equal start is enough.
        if (ToMSecs(FPlayTime) != ToMSecs(match->PlayTime()))
            conflict = false;
        else if (FDraw != match->Draw())
            conflict = true;
        else
            // Two pairings of one pool at one moment collide when they
            // share a player; the lines of a bracket are told apart below.
            conflict = FDraw && FDraw->IsRoundRobin() && SharePlayer(this, match);
    } else {
        // With only a date to go by, the order-of-play round takes the place of the clock: same
        // date and same round collide. A match without cells gives -1 and collides with nothing
        // here.
        const int round = FirstOrderOfPlayRound(this);
        conflict =
            round != -1 && round == FirstOrderOfPlayRound(match) && DateOf(FPlayTime) == DateOf(match->PlayTime());
    }
    return conflict && !IsExclusiveWith(match);
}

bool TMatch::IsExclusiveWith(const TMatch *match) const
{
    // Two matches of one bracket are exclusive when neither lies on the other's path, as with two
    // semi-finals. A semi-final and the final it feeds are not. Pools and different draws never
    // count as exclusive.
    if (!match || match == this || !FDraw || FDraw != match->Draw() || FDraw->IsRoundRobin())
        return false;
    TMatchList reach;
    GetMatchesBefore(reach);
    GetMatchesAfter(reach);
    return !reach.Contains(match);
}

// ---------------------------------------------------------------------------
// Warnings

TMatchWarning *TMatch::CheckMatchPlayerWarnings(TPlayer *player)
{
    // Finds the warning that fits the current play time, or makes one. The result is null for a
    // decided match and where there is nothing to tell.
    if (!player)
        return nullptr;
    // New warnings for another play time are out of date. They go before the winner is tested, so
    // a decided match loses them too.
    for (TMatchWarning *w : WarningsFor(player, this))
        if (w->Status == mwsNew && w->PlayTime != FPlayTime)
            w->Delete();
    if (FWinner != 0)
        return nullptr;
    // Sorting matters because the loop below overwrites its finds: the last warning in sorted
    // order wins.
    player->MatchWarnings.Sort();
    TMatchWarning *confirmed = nullptr;
    TMatchWarning *pending = nullptr;
    for (TMatchWarning *w : WarningsFor(player, this)) {
        if (w->Status == mwsConfirmed)
            confirmed = w;
        else if (w->PlayTime == FPlayTime)
            pending = w;
    }
    if (confirmed && confirmed->PlayTime == FPlayTime)
        return confirmed;
    if (pending)
        return pending;
    // Without a time and without an earlier confirmation there is nothing to tell. If the player
    // had confirmed 10:00 and the time is now 0, a new warning with time 0 is made.
    if (!confirmed && FPlayTime == 0)
        return nullptr;
    TTournament *t = Tournament();
    if (!t)
        return nullptr;
    // The new warning is added to the tournament's list and saved once all its fields are filled
    // in.
    TMatchWarning *w = t->MatchWarnings->Add();
    w->SetPlayer(player);
    w->SetMatch(this);
    w->DrawName = DrawName();
    w->PlayTime = FPlayTime;
    w->TimeStamp = Now();
    w->Status = mwsNew;
    w->Save();
    return w;
}

// Keeps at most three warnings of the player for this match: the last confirmed one, the last
// other one and the last with a host status. The rest are deleted.
void TMatch::CleanMatchWarnings(TPlayer *player)
{
    if (!player)
        return;
    const std::vector<TMatchWarning *> warnings = WarningsFor(player, this);
    TMatchWarning *confirmed = nullptr;
    TMatchWarning *other = nullptr;
    TMatchWarning *host = nullptr;
    // Walking backwards makes the first find of each kind the last one in the list.
    for (auto it = warnings.rbegin(); it != warnings.rend(); ++it) {
        TMatchWarning *w = *it;
        if (w->Status == mwsConfirmed) {
            if (!confirmed)
                confirmed = w;
        } else if (!other) {
            other = w;
        }
        if ((w->Status == mwsHost9 || w->Status == mwsHost10) && !host)
            host = w;
    }
    // A confirmation stamped after the other warning settles it. If that warning has a host status
    // it can still be kept through host.
    if (confirmed && other && CompareDateTime(confirmed->TimeStamp, other->TimeStamp) > 0)
        other = nullptr;
    for (TMatchWarning *w : warnings)
        if (w != confirmed && w != other && w != host)
            w->Delete();
}

// All players are checked before any are cleaned, so the cleaning already weighs warnings just
// made. Empty places are passed over by both methods.
void TMatch::CheckMatchWarnings()
{
    TPlayer *players[] = {Player1(), Player2(), Player3(), Player4()};
    for (TPlayer *p : players)
        CheckMatchPlayerWarnings(p);
    for (TPlayer *p : players)
        CleanMatchWarnings(p);
}

// A confirmation holds for one play time: moving the match from 10:00 to 11:00 makes this false
// again.
bool TMatch::IsPlayerWarned(TPlayer *player) const
{
    if (!player)
        return false;
    const TMatchWarning *c = player->MatchWarnings.LastConfirmation(this);
    return c && c->PlayTime == FPlayTime;
}

void TMatch::SetPlayerWarned(TPlayer *player, bool warned)
{
    if (!player || !IsPlayerConfirmed(player))
        return;
    // May create the warning that is then marked, so a player without one can be set as warned
    // directly.
    TMatchWarning *w = CheckMatchPlayerWarnings(player);
    if (!w)
        return;
    // Taking the mark back leaves the two host statuses alone; another status returns to new.
    if (warned)
        w->Status = mwsConfirmed;
    else if (w->Status != mwsNew && w->Status != mwsHost9 && w->Status != mwsHost10)
        w->Status = mwsNew;
    w->Save();
    // Cleaning comes after the new status is set, so that this warning is weighed as a confirmed
    // one.
    if (warned)
        CleanMatchWarnings(player);
}

// Tests whether the player is one of the four in the match, by identity; no warning is looked at.
bool TMatch::IsPlayerConfirmed(const TPlayer *player) const
{
    return player && (player == Player1() || player == Player2() || player == Player3() || player == Player4());
}
