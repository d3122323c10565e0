#include "model/base/lists.h"

#include "model/vocabulary/sports.h"

#include "common/text_compare.h"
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
// TEntryList

TEntry *TEntryList::FindEvent(const TEvent *event) const
{
    if (!event)
        return nullptr;
    for (TEntry *e : *this)
        if (e && e->Event() == event)
            return e;
    return nullptr;
}

TEntry *TEntryList::FindPlayer(const TPlayer *player1, const TPlayer *player2) const
{
    if (!player1 && !player2)
        return nullptr;
    for (TEntry *e : *this) {
        if (!e)
            continue;
        if ((e->Player1() == player1 && e->Player2() == player2) ||
            (e->Player1() == player2 && e->Player2() == player1))
            return e;
    }
    return nullptr;
}

void TEntryList::SortEventOrder()
{
    const TTournament *t = Count() > 0 && First() ? First()->Tournament() : nullptr;
    if (!t)
        return;
    const TEvents &events = *t->Events;
    ListExchangeSort(*this, [&](const TEntry *e1, const TEntry *e2) {
        return events.IndexOf(e1->Event()) - events.IndexOf(e2->Event());
    });
}

void TEntryList::SortDrawFinalPosition(TStage *stage)
{
    ListExchangeSort(*this, [&](const TEntry *e1, const TEntry *e2) {
        const TDrawFinalPosition *f1 = e1->StageFinalPosition(stage);
        const TDrawFinalPosition *f2 = e2->StageFinalPosition(stage);
        if (!f1 || !f2)
            return 0;
        int r = f1->Position1 - f2->Position1;
        return r != 0 ? r : f1->Position2 - f2->Position2;
    });
}

// ---------------------------------------------------------------------------
// TSubMatchList

TSubMatch *TSubMatchList::ItemByMatchType(int matchType, int matchTypeNo) const
{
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
        if (int r = (t1 > t2) - (t1 < t2))
            return r;
        if (int r = MatchIDOf(s1) - MatchIDOf(s2))
            return r;
        if (int r = MatchTypeRank(s1) - MatchTypeRank(s2))
            return r;
        if (int r = s1->MatchTypeNo - s2->MatchTypeNo)
            return r;
        return s1->MatchOrder - s2->MatchOrder;
    });
}

void TSubMatchList::SortDateCourtTime()
{
    ListExchangeSort(*this, [](const TSubMatch *s1, const TSubMatch *s2) {
        const TDateTime t1 = PlayTimeOf(s1);
        const TDateTime t2 = PlayTimeOf(s2);
        if (int r = DateOf(t1) - DateOf(t2))
            return Sign(r);
        if (s1->Court && s2->Court) {
            if (int r = s1->Court->SortOrder - s2->Court->SortOrder)
                return r;
            if (int r = CompareText(s1->Court->Name, s2->Court->Name))
                return r;
        }
        return CompareTimeOfDay(t1, t2);
    });
}

// ---------------------------------------------------------------------------
// TOrderOfPlayItemList

namespace {
TDateTime ItemDate(const TOrderOfPlayItem *item)
{
    if (item && item->OrderOfPlay && item->OrderOfPlay->TournamentDay)
        return item->OrderOfPlay->TournamentDay->Date;
    return 0;
}
} // namespace

TOrderOfPlayItem *TOrderOfPlayItemList::ItemByDate(TDateTime date) const
{
    const int day = DateOf(date);
    for (TOrderOfPlayItem *item : *this)
        if (item && DateOf(ItemDate(item)) == day)
            return item;
    return nullptr;
}

TOrderOfPlayItem *TOrderOfPlayItemList::LastScheduledItem() const
{
    TOrderOfPlayItem *last = nullptr;
    TDateTime lastDate = 0;
    for (TOrderOfPlayItem *item : *this) {
        if (!item)
            continue;
        const TDateTime d = ItemDate(item);
        if (!last || DateOf(d) > DateOf(lastDate)) {
            last = item;
            lastDate = d;
        }
    }
    return last;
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
