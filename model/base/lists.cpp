/*
 * Finds and orders the rubbers, order of play items and availabilities in the model's lists.
 * Lookups by key walk from the front, skip null entries and return the first hit or null. The
 * sorts pass ListExchangeSort a comparer that tries its keys in turn; they reorder the list
 * itself, so an index taken before a sort may point to another item after it. The comparers read
 * their items directly, so a list must hold no null entries when it is sorted.
 */
#include "model/base/lists.h"

#include "model/vocabulary/sports.h"

#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/base/list_sort.h"
#include "model/competition/entry.h"
#include "model/competition/entry_form_item.h"
#include "model/competition/event.h"
#include "model/competition/player_entry_form_item.h"
#include "model/competition/stage.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/draw_final_position.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/people/player.h"
#include "model/people/team_player.h"
#include "model/schedule/availability.h"
#include "model/schedule/court.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

// TPlayerList: model/people/player_list.cpp

// ---------------------------------------------------------------------------
// TSubMatchList

TSubMatch *TSubMatchList::ItemByMatchType(int matchType, int matchTypeNo) const
{
    // Type 0 stands for no type; without this test it would find a rubber whose own type is still
    // 0.
    if (matchType == 0)
        return nullptr;
    for (TSubMatch *s : *this)
        if (s && s->MatchType == matchType && s->MatchTypeNo == matchTypeNo)
            return s;
    return nullptr;
}

namespace {
// Rank of a rubber's match type in the sport's play order, lower first:
// in badminton 1 to 5 keep their value; in every other sport 1 and 2 swap
// and 3 and 4 swap. 101 and 102 keep theirs; any other type ranks 999.
int MatchTypeRank(const TSubMatch *s)
{
    const int matchType = s->MatchType;
    const TTournament *t = s->Tournament();
    // Without a tournament the rubber is ranked as in the other sports.
    const bool badminton = t && t->Sport == SportBadminton;
    switch (matchType) {
    case 1:
        return badminton ? 1 : 2;
    case 2:
        return badminton ? 2 : 1;
    case 3:
        return badminton ? 3 : 4;
    case 4:
        return badminton ? 4 : 3;
    case 5:
    case 101:
    case 102:
        return matchType;
    default:
        return 999;
    }
}
// A rubber without a match gives 0, which puts it ahead of those whose match has a positive ID.
int MatchIDOf(const TSubMatch *s)
{
    return s->Match ? s->Match->ID : 0;
}
TDateTime PlayTimeOf(const TSubMatch *s)
{
    return s->Match ? s->Match->PlayTime() : 0;
}
// The time of day of two values (-1, 0, 1); less than a millisecond apart
// is equal.
int CompareTimeOfDay(TDateTime a, TDateTime b)
{
    return CompareDateTime(TimeOf(a), TimeOf(b));
}
} // namespace

// Rubbers of one match share its play time and ID, so among them the match type decides: types 3
// and 1 give 2, and type 1 goes first. MatchTypeNo is not compared, so rubbers of one type remain
// equal.
void TSubMatchList::Sort()
{
    ListExchangeSort(*this, [](const TSubMatch *s1, const TSubMatch *s2) {
        if (int r = CompareDateTimeDayEnd(PlayTimeOf(s1), PlayTimeOf(s2)))
            return r;
        if (int r = MatchIDOf(s1) - MatchIDOf(s2))
            return r;
        return s1->MatchType - s2->MatchType;
    });
}

// The match ID comes first to keep the rubbers of a match together. MatchOrder then outweighs the
// sport's order, which decides where the orders are equal: outside badminton type 2 (rank 1) then
// goes before type 1 (rank 2).
void TSubMatchList::SortPlayOrder()
{
    ListExchangeSort(*this, [](const TSubMatch *s1, const TSubMatch *s2) {
        if (int r = MatchIDOf(s1) - MatchIDOf(s2))
            return r;
        if (int r = s1->MatchOrder - s2->MatchOrder)
            return r;
        if (int r = MatchTypeRank(s1) - MatchTypeRank(s2))
            return r;
        return s1->MatchTypeNo - s2->MatchTypeNo;
    });
}

void TSubMatchList::SortMatchTypeOrder()
{
    ListExchangeSort(*this, [](const TSubMatch *s1, const TSubMatch *s2) {
        const int64_t t1 = ToMSecs(PlayTimeOf(s1));
        const int64_t t2 = ToMSecs(PlayTimeOf(s2));
        // The times are compared, not subtracted, since a difference in milliseconds can exceed an
        // int: 30 days are already 2,592,000,000.
        if (int r = (t1 > t2) - (t1 < t2))
            return r;
        if (int r = MatchIDOf(s1) - MatchIDOf(s2))
            return r;
        if (int r = MatchTypeRank(s1) - MatchTypeRank(s2))
            return r;
        if (int r = s1->MatchTypeNo - s2->MatchTypeNo)
            return r;
        // MatchOrder is the last key here, while SortPlayOrder tries it before the type.
        return s1->MatchOrder - s2->MatchOrder;
    });
}

void TSubMatchList::SortDateCourtTime()
{
    ListExchangeSort(*this, [](const TSubMatch *s1, const TSubMatch *s2) {
        const TDateTime t1 = PlayTimeOf(s1);
        const TDateTime t2 = PlayTimeOf(s2);
        // Whole days are compared first, so that the time of day cannot outweigh the court.
        if (int r = DateOf(t1) - DateOf(t2))
            return Sign(r);
        if (s1->Court && s2->Court) {
            if (int r = s1->Court->SortOrder - s2->Court->SortOrder)
                return r;
            if (int r = CompareText(s1->Court->Name, s2->Court->Name))
                return r;
        }
        // The days are equal by now, which leaves the time within the day: 09:00 goes before 14:00
        // on the same court.
        return CompareTimeOfDay(t1, t2);
    });
}

// ---------------------------------------------------------------------------
// TOrderOfPlayItemList

namespace {
// Checks each link from the item to its day. Callers ask this before they use ItemDate, whose 0
// would otherwise pass for a real day.
bool HasDay(const TOrderOfPlayItem *item)
{
    return item && item->OrderOfPlay && item->OrderOfPlay->TournamentDay;
}

TDateTime ItemDate(const TOrderOfPlayItem *item)
{
    if (item && item->OrderOfPlay && item->OrderOfPlay->TournamentDay)
        return item->OrderOfPlay->TournamentDay->Date;
    return 0;
}
} // namespace

// Both sides are cut to whole days, so the time of day in date does not matter. An item without a
// day is no match, even for a date of 0.
TOrderOfPlayItem *TOrderOfPlayItemList::ItemByDate(TDateTime date) const
{
    const int day = DateOf(date);
    for (TOrderOfPlayItem *item : *this)
        if (HasDay(item) && DateOf(ItemDate(item)) == day)
            return item;
    return nullptr;
}

TOrderOfPlayItem *TOrderOfPlayItemList::LastScheduledItem() const
{
    TOrderOfPlayItem *last = nullptr;
    int lastDay = 0;
    for (TOrderOfPlayItem *item : *this) {
        if (!HasDay(item))
            continue;
        const int d = DateOf(ItemDate(item));
        // The first dated item is taken whatever its day; after that a strictly later day is
        // needed, so among items of the latest day the one nearest the front is returned.
        if (!last || d > lastDay) {
            last = item;
            lastDay = d;
        }
    }
    return last;
}

TOrderOfPlayItem *TOrderOfPlayItemList::ItemByPlanning(int planning) const
{
    for (TOrderOfPlayItem *item : *this)
        if (item && item->Planning == planning)
            return item;
    return nullptr;
}

// Courts are compared by address. A null court therefore finds an item of that round that has no
// court.
TOrderOfPlayItem *TOrderOfPlayItemList::ItemByCourtRound(const TCourt *court, int roundNr) const
{
    for (TOrderOfPlayItem *item : *this)
        if (item && item->Court() == court && item->RoundNr() == roundNr)
            return item;
    return nullptr;
}

// Items with a day come first, the latest day at the front; those without one follow and are
// ordered among themselves by Planning.
void TOrderOfPlayItemList::SortDate()
{
    ListExchangeSort(*this, [](const TOrderOfPlayItem *a, const TOrderOfPlayItem *b) {
        const bool da = HasDay(a), db = HasDay(b);
        if (da != db)
            return da ? -1 : 1;
        const int dayA = da ? DateOf(ItemDate(a)) : 0, dayB = db ? DateOf(ItemDate(b)) : 0;
        if (dayA != dayB)
            return dayA > dayB ? -1 : 1;
        // Just the last three digits of Planning count, the higher first: 1012 goes before 2005,
        // as 12 is more than 5.
        return (b->Planning % 1000) - (a->Planning % 1000);
    });
}

void TOrderOfPlayItemList::SortRound()
{
    ListExchangeSort(*this, [](const TOrderOfPlayItem *a, const TOrderOfPlayItem *b) {
        const int r = a->RoundNr() - b->RoundNr();
        if (r != 0)
            return r;
        // Both court positions are looked up in the order of play of a, so the items sorted
        // together should belong to one order of play. If it is missing, both positions are -1 and
        // the items are equal.
        const TCourtList *courts = a->OrderOfPlay ? &a->OrderOfPlay->Courts : nullptr;
        const int pa = courts ? courts->IndexOf(a->Court()) : -1;
        const int pb = courts ? courts->IndexOf(b->Court()) : -1;
        return pa - pb;
    });
}

// ---------------------------------------------------------------------------
// TAvailabilityList

TAvailability *TAvailabilityList::ItemByDate(TDateTime date) const
{
    const int day = DateOf(date);
    for (TAvailability *a : *this)
        if (a && DateOf(a->Date) == day)
            return a;
    return nullptr;
}

// Earliest first, by the full value with its time of day. DaysAsString relies on this rising
// order.
void TAvailabilityList::Sort()
{
    ListExchangeSort(*this, [](const TAvailability *a, const TAvailability *b) {
        return a->Date < b->Date ? -1 : a->Date > b->Date ? 1 : 0;
    });
}

// Sorts the list as a side effect, then joins neighbouring days into periods. Days 10, 11, 11 and
// 13 give two: 11 extends the first, its duplicate changes nothing, and 13 is beyond 11 + 1, so it
// closes 10 - 11 and opens 13 - 13.
QString TAvailabilityList::DaysAsString()
{
    Sort();
    QString text;
    int first = 0, last = 0;
    // Reads first and last by reference, so it must run before they are set to the next period. A
    // single day is written on both sides of the dash, and each period ends with a carriage
    // return.
    auto append = [&text, &first, &last] {
        text += FormatDisplayDate(first, 2) + QStringLiteral(" - ") + FormatDisplayDate(last, 2) + QChar(13);
    };
    for (const TAvailability *a : *this) {
        const int day = DateOf(a->Date);
        // While first is 0 no period is open, so the first day starts one without writing
        // anything.
        if (first == 0) {
            first = last = day;
        } else if (day > last + 1) {
            append();
            first = last = day;
        } else {
            last = day;
        }
    }
    // The loop writes a period when a later one begins, so the last is still open here. An empty
    // list has none and gives an empty text.
    if (first != 0)
        append();
    return text;
}
