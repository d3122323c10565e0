// TMatch: the writers of its time, result and officials, its date and court
// from the order of play or its rubbers, its place among the matches of a
// time slot, whether its players are present, and the player's next match
// of the day.

#include "model/draws/match.h"

#include "model/vocabulary/check_in_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/sub_match.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/people/player_presence.h"
#include "model/schedule/court.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The day of the cell's order of play; 0 without one.
TDateTime ItemDate(const TOrderOfPlayItem *item)
{
    // Each link of the chain may be null. The callers read 0 as "no date", so an unattached cell
    // counts the same as a missing one.
    if (item && item->OrderOfPlay && item->OrderOfPlay->TournamentDay)
        return item->OrderOfPlay->TournamentDay->Date;
    return 0;
}

// The court of an order-of-play cell (its planning number mod 1000).
TCourt *ItemCourt(const TOrderOfPlayItem *item)
{
    return item ? item->Court() : nullptr;
}

// The order-of-play cells of the match's rubbers, each once.
std::vector<TOrderOfPlayItem *> RubberOrderOfPlayItems(const TMatch *match)
{
    std::vector<TOrderOfPlayItem *> items;
    // Several rubbers may share one cell, so the linear search drops repeats. The cells stay in
    // the order in which the rubbers first name them.
    for (const TSubMatch *rubber : match->SubMatches)
        if (rubber)
            for (TOrderOfPlayItem *item : rubber->OrderOfPlayItems)
                if (item && std::find(items.begin(), items.end(), item) == items.end())
                    items.push_back(item);
    return items;
}

bool IsDoublesMatch(const TMatch *match)
{
    const TDraw *d = match->Draw();
    return d && d->Event && d->Event->IsDoubles();
}

} // namespace

// ---------------------------------------------------------------------------
// Writers

void TMatch::SetPlayTime(TDateTime value)
{
    // An unchanged time returns early, so the match is not marked as modified and PrevPlayTime
    // stays as it is.
    if (value == FPlayTime)
        return;
    // Only a real time is remembered. When a match goes from 10:00 to 0 and then to 11:00,
    // PrevPlayTime stays at 10:00, because the step away from 0 does not overwrite it.
    if (FPlayTime != 0 && UpdatePreviousPlayTime)
        PrevPlayTime = FPlayTime;
    FPlayTime = value;
    // A match that is cleared and then set to its old time again has not moved. Going from 10:00
    // to 0 and back to 10:00 ends with PrevPlayTime 0.
    if (value == PrevPlayTime)
        PrevPlayTime = 0;
    SetModified(true);
}

// Keeps the link in both directions: the former official's list loses the match before the pointer
// is replaced, and the new official's list gains it. Null only detaches.
void TMatch::SetOfficial1(TOfficial *value)
{
    if (FOfficial1)
        FOfficial1->Matches.RemoveItem(this);
    FOfficial1 = value;
    if (FOfficial1)
        FOfficial1->Matches.Add(this);
}

void TMatch::SetOfficial2(TOfficial *value)
{
    if (FOfficial2)
        FOfficial2->Matches.RemoveItem(this);
    FOfficial2 = value;
    if (FOfficial2)
        FOfficial2->Matches.Add(this);
}

// ---------------------------------------------------------------------------
// Date and court

void TMatch::SetPlayTimeFromOOP()
{
    // The cleared state is saved first. If no scheduled cell is found below, date and court keep
    // their empty values and the match ends up unscheduled.
    SetPlayTime(0);
    SetCourt(nullptr);
    SetLocation(nullptr);
    Save();
    TDateTime date = 0;
    TCourt *court = nullptr;
    if (const TOrderOfPlayItem *item = OrderOfPlayItems.LastScheduledItem()) {
        // Only the day is taken from the order of play, so the match gets no time of day here.
        date = DateOf(ItemDate(item));
        court = ItemCourt(item);
    }
    SetPlayTime(date);
    SetCourt(court);
    // Must follow SetPlayTime, because the order number is looked up among the matches at the new
    // time.
    CalculateMatchOrder();
    Save();
    // The reverse match follows the date but gets neither court nor location. The test against
    // this keeps a match that is its own mirror from losing the court just set.
    TMatch *mirror = ReverseMatch();
    if (mirror && mirror != this) {
        mirror->SetPlayTime(date);
        mirror->SetCourt(nullptr);
        mirror->SetLocation(nullptr);
        mirror->Save();
    }
}

void TMatch::CalculateMatchOrder()
{
    const TTournament *t = Tournament();
    if (FPlayTime == 0 || !t)
        return;
    TMatchList slot;
    // Times are compared in whole milliseconds, so tiny rounding differences in the date value do
    // not split a slot.
    for (TMatch *m : *t->Matches)
        if (ToMSecs(m->PlayTime()) == ToMSecs(FPlayTime))
            slot.Add(m);
    slot.SortTimeMatchOrder();
    // Places the match after the last one of the sorted slot: if that one has order 4, this match
    // gets 5. An empty slot starts at 1.
    matchOrder = slot.Count() > 0 ? slot.Last()->matchOrder + 1 : 1;
}

void TMatch::CalculatePlayTimeFromSubMatches()
{
    TDateTime date = 0;
    for (const TOrderOfPlayItem *item : RubberOrderOfPlayItems(this)) {
        const TDateTime d = ItemDate(item);
        // Keeps the earliest day of the rubbers' cells; 0 in date means that none has been found
        // yet. Cells on the 12th, the 10th and the 11th give the 10th.
        if (d != 0 && (date == 0 || DateOf(d) < DateOf(date)))
            date = DateOf(d);
    }
    TCourtList rubberCourts;
    for (const TSubMatch *rubber : SubMatches)
        if (rubber && rubber->Court && !rubberCourts.Contains(rubber->Court))
            rubberCourts.Add(rubber->Court);
    TCourt *first = rubberCourts.Count() > 0 ? rubberCourts.First() : nullptr;
    // A court that one of the rubbers still uses is kept. Otherwise the match takes the court of
    // the first rubber that has one, or none.
    if (!FCourt || !rubberCourts.Contains(FCourt)) {
        SetCourt(first);
        Save();
    }
    if (FPlayTime != date) {
        SetPlayTime(date);
        Save();
        TMatch *mirror = ReverseMatch();
        // The mirror is written only if its date differs, which avoids a needless save.
        if (mirror && mirror != this && mirror->PlayTime() != date) {
            mirror->SetPlayTime(date);
            mirror->Save();
        }
    }
}

// ---------------------------------------------------------------------------
// The order within a time slot

namespace {
// The scheduled lists order a time slot by the order-of-play cell, in table
// tennis then by the table, and only then by the match order. Two matches
// can exchange their places when those keys are equal or, for two cells,
// exchanged with the match order.
bool PlacesCanBeExchanged(const TMatch *a, const TMatch *b, int sport)
{
    const bool cellA = a->OrderOfPlayItems.LastScheduledItem() != nullptr;
    const bool cellB = b->OrderOfPlayItems.LastScheduledItem() != nullptr;
    // A match without a cell sorts with planning 0, and there is no second cell to exchange with,
    // so swapping match orders could not change the places.
    if (cellA != cellB)
        return false;
    // The table is compared before the match order, so matches at different tables would keep
    // their places.
    if (sport == SportTableTennis && a->Court() != b->Court())
        return false;
    return true;
}
} // namespace

// Exchanges this match with its neighbour in the shown list, and returns false without changing
// any order or cell if that is impossible. The neighbour must have the same play time, since the
// time is the first sort key and no exchange of orders gets past it.
bool TMatch::MoveWithin(bool up, const TMatchList &shown)
{
    TTournament *t = Tournament();
    if (!t)
        return false;
    // The neighbour is the one the sorted list shows.
    t->SortHeldMatchLists();
    const int index = shown.IndexOf(this);
    // The match has to be in the shown list and in the tournament's scheduled list; the shown list
    // may be a filtered one.
    if (index < 0 || !t->ScheduledMatches.Contains(this))
        return false;
    const int neighbourIndex = up ? index - 1 : index + 1;
    if (neighbourIndex < 0 || neighbourIndex >= shown.Count())
        return false;
    TMatch *neighbour = shown[neighbourIndex];
    if (!neighbour || ToMSecs(neighbour->PlayTime()) != ToMSecs(FPlayTime))
        return false;
    if (!PlacesCanBeExchanged(this, neighbour, t->Sport))
        return false;
    const int own = matchOrder;
    matchOrder = neighbour->matchOrder;
    neighbour->matchOrder = own;
    // Two equal orders would swap without effect, so this match steps past its neighbour. If both
    // have 5, moving up gives 4 and moving down gives 6.
    if (own == matchOrder)
        matchOrder = up ? own - 1 : own + 1;
    // The scheduled lists order a time slot by the order of play before the
    // match order: two matches in different cells of the order of play
    // exchange their cells too, or the lists would not show the move and a
    // second move would exchange the orders back.
    TOrderOfPlayItem *ownCell = OrderOfPlayItems.LastScheduledItem();
    TOrderOfPlayItem *neighbourCell = neighbour->OrderOfPlayItems.LastScheduledItem();
    const bool exchangeCells = ownCell && neighbourCell && ownCell->Planning != neighbourCell->Planning;
    if (exchangeCells)
        std::swap(ownCell->Planning, neighbourCell->Planning);
    {
        // The lists are reported once, after both saves and both sorts.
        std::function<void(TMatchList *)> held = std::move(t->OnUpdateMatchList);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep
        // the saves and sorts silent.
        t->OnUpdateMatchList = nullptr;
        // Puts the callback back when the block ends, also when a save throws. It is declared
        // after held and therefore destroyed before it, so the reference is still valid.
        struct TRestore {
            TTournament *T;
            std::function<void(TMatchList *)> &Held;
            ~TRestore() { T->OnUpdateMatchList = std::move(Held); }
        } restore{t, held};
        Save();
        neighbour->Save();
        // The cells are saved only if their planning numbers were exchanged.
        if (exchangeCells) {
            ownCell->Save();
            neighbourCell->Save();
        }
        t->FilteredScheduledMatches.Sort();
        t->ScheduledMatches.Sort();
    }
    if (t->OnUpdateMatchList)
        t->OnUpdateMatchList(&t->ScheduledMatches);
    return true;
}

bool TMatch::MoveUp()
{
    const TTournament *t = Tournament();
    return t && MoveWithin(true, t->ScheduledMatches);
}

bool TMatch::MoveDown()
{
    const TTournament *t = Tournament();
    return t && MoveWithin(false, t->ScheduledMatches);
}

bool TMatch::MoveUp(const TMatchList &AShown)
{
    return MoveWithin(true, AShown);
}

bool TMatch::MoveDown(const TMatchList &AShown)
{
    return MoveWithin(false, AShown);
}

namespace {
// The scheduled matches at the match's time, by time and match order.
TMatchList SameSlotMatches(const TMatch *match)
{
    // The result is a separate list, so the callers can count places in it while their moves
    // reorder the scheduled list.
    TMatchList slot;
    const TTournament *t = match->Tournament();
    if (!t)
        return slot;
    for (TMatch *m : t->ScheduledMatches)
        if (m && ToMSecs(m->PlayTime()) == ToMSecs(match->PlayTime()))
            slot.Add(m);
    slot.SortTimeMatchOrder();
    return slot;
}
} // namespace

void TMatch::MoveCompleteMatch()
{
    // Moves a match whose players have all arrived ahead of the incomplete matches directly before
    // it. Matches without a time or with a winner stay where they are.
    if (FPlayTime == 0 || FWinner != WinnerNone || !IsComplete())
        return;
    const TMatchList slot = SameSlotMatches(this);
    const int index = slot.IndexOf(this);
    int passed = 0;
    // Counts back to the nearest complete match. In a slot of complete, incomplete, incomplete,
    // this one, passed becomes 2 and the match lands second. If the match is not in the slot,
    // index is -1 and the loop does not run.
    for (int i = index - 1; i >= 0; --i) {
        if (slot[i]->IsComplete())
            break;
        ++passed;
    }
    // Each MoveUp gains one place. The first refusal ends the series, for instance when only one
    // of the two matches has a cell.
    for (int i = 0; i < passed; ++i)
        if (!MoveUp())
            break;
}

// The counterpart of MoveCompleteMatch: a match with a player missing falls behind the complete
// matches directly after it.
void TMatch::MoveIncompleteMatch()
{
    if (FPlayTime == 0 || IsComplete())
        return;
    const TMatchList slot = SameSlotMatches(this);
    const int index = slot.IndexOf(this);
    // Without this return an index of -1 would start the scan below at the first match of the
    // slot.
    if (index < 0)
        return;
    int passed = 0;
    for (int i = index + 1; i < slot.Count(); ++i) {
        // Stops at the next incomplete match, so the incomplete ones keep their order among
        // themselves.
        if (!slot[i]->IsComplete())
            break;
        ++passed;
    }
    for (int i = 0; i < passed; ++i)
        if (!MoveDown())
            break;
}

// ---------------------------------------------------------------------------
// Presence and state

bool TMatch::IsComplete() const
{
    // Positions 0 and 2 are needed in every match, positions 1 and 3 only in doubles.
    const bool doubles = IsDoublesMatch(this);
    if (!IsPlayerPresent(*this, 0) || !IsPlayerPresent(*this, 2))
        return false;
    if (doubles && (!IsPlayerPresent(*this, 1) || !IsPlayerPresent(*this, 3)))
        return false;
    return true;
}

bool TMatch::ReadyToPlay() const
{
    // A match is ready if its players are present, it has no winner, it is not already on court
    // and none of its players is playing at the moment.
    if (!IsComplete() || FWinner != WinnerNone || OnCourt())
        return false;
    const bool doubles = IsDoublesMatch(this);
    const TPlayer *players[] = {Player1(), Player2(), Player3(), Player4()};
    for (int i = 0; i < 4; ++i) {
        if (!doubles && (i == 1 || i == 3))
            continue;
        if (players[i] && IsPlayerPresent(*this, i) && players[i]->IsPlaying)
            return false;
    }
    return true;
}

bool TMatch::OnCourt() const
{
    // Having a court assigned is not enough: the court must also name this match as its current
    // one.
    return FCourt && FCourt->Match == this;
}

bool TMatch::IsEntryWinner(const TEntry *entry) const
{
    if (!entry)
        return false;
    return (Entry1() == entry && FWinner == WinnerSide1) || (Entry2() == entry && FWinner == WinnerSide2);
}

// Returns true when the official is not neutral, that is, when a present player shares the
// official's country or club. Without an official the result is false.
bool TMatch::CheckOfficalNeutrality(const TOfficial *official) const
{
    if (!official)
        return false;
    const TPlayer *players[] = {Player1(), Player2(), Player3(), Player4()};
    for (int i = 0; i < 4; ++i) {
        const TPlayer *p = players[i];
        if (!p || !IsPlayerPresent(*this, i))
            continue;
        // The official's own country is tested first, so a missing country on both sides does not
        // count as a match. The club is treated the same way.
        if (official->Country && p->Country == official->Country)
            return true;
        if (official->Club && p->Club() == official->Club)
            return true;
    }
    return false;
}

void TMatch::SwapHomeAway()
{
    ReverseHomeAway = !ReverseHomeAway;
    Save();
    TMatch *mirror = ReverseMatch();
    if (mirror && mirror != this) {
        // The mirror's own flag is flipped rather than copied, so two matches with opposite flags
        // stay opposite.
        mirror->ReverseHomeAway = !mirror->ReverseHomeAway;
        mirror->Save();
    }
}

// ---------------------------------------------------------------------------
// The next match of the day

TMatch *TMatch::PlayerNextMatchOnThisDay(const TPlayer *player) const
{
    // Starts from the player's scheduled matches, strikes out those that cannot come next, and
    // returns the earliest of the rest, or null if none is left.
    if (!player)
        return nullptr;
    TMatchList matches;
    player->ScheduledMatches(matches);
    const TOrderOfPlayItem *ownItem = OrderOfPlayItems.ItemByDate(FPlayTime);
    const double ownTime = TimeOf(FPlayTime);
    // Runs backwards so that a deletion does not shift the entries still to be checked.
    for (int i = matches.Count() - 1; i >= 0; --i) {
        const TMatch *m = matches[i];
        bool remove = m == this || DateOf(m->PlayTime()) != DateOf(FPlayTime) ||
                      ToMSecs(TimeOf(m->PlayTime())) < ToMSecs(ownTime);
        // Matches with the same time, such as those with only a date, are told apart by their
        // order-of-play round. With this match in round 3, one in round 2 is dropped; one in round
        // 3 or without a cell is kept.
        if (!remove && ownItem) {
            const TOrderOfPlayItem *item = m->OrderOfPlayItems.ItemByDate(m->PlayTime());
            remove = item && item->RoundNr() < ownItem->RoundNr();
        }
        if (remove)
            matches.Delete(i);
    }
    matches.SortTime();
    return matches.Count() > 0 ? matches.First() : nullptr;
}
