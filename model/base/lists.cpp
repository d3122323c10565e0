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
#include "model/draws/match_warning.h"
#include "model/draws/sub_match.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/people/team_player.h"
#include "model/schedule/availability.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

namespace {
int Compare3(double a, double b)
{
    return (a > b) - (a < b);
}
} // namespace

// ---------------------------------------------------------------------------
// TPlayerList

namespace {
int ComparePlayerName(const TPlayer *p1, const TPlayer *p2)
{
    int r = CompareText(p1->Name, p2->Name);
    return r != 0 ? r : CompareText(p1->FirstName, p2->FirstName);
}
} // namespace

void TPlayerList::SortRating(int matchType)
{
    const TTournament *t = Count() > 0 && First() ? First()->Tournament() : nullptr;
    const bool lowToHigh = t && t->RatingLowToHigh;
    const int sign = SortAscending ? 1 : -1;
    ListQuickSort(*this, [&](const TPlayer *p1, const TPlayer *p2) {
        double r1 = p1->FindPlayerRating(1, matchType);
        double r2 = p2->FindPlayerRating(1, matchType);
        if (!lowToHigh) {
            if (r1 == 0)
                r1 = 999999;
            if (r2 == 0)
                r2 = 999999;
        }
        int r = Compare3(r1, r2);
        if (lowToHigh)
            r = -r;
        if (r == 0)
            r = ComparePlayerName(p1, p2);
        if (r == 0)
            r = p1->ID - p2->ID;
        return sign * r;
    });
}

void TPlayerList::SortRating1()
{
    SortRating(1);
}

void TPlayerList::SortRating2()
{
    SortRating(2);
}

void TPlayerList::SortEventRanking(TEvent *event)
{
    const int sign = SortAscending ? 1 : -1;
    ListQuickSort(*this, [&](const TPlayer *p1, const TPlayer *p2) {
        int r = 0;
        if (event) {
            int k1 = p1->EventRanking(event);
            int k2 = p2->EventRanking(event);
            r = (k1 == 0 ? 999999 : k1) - (k2 == 0 ? 999999 : k2);
        }
        if (r == 0)
            r = ComparePlayerName(p1, p2);
        if (r == 0)
            r = p1->ID - p2->ID;
        return sign * r;
    });
}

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
// TDrawList

void TDrawList::SortFinalPositions()
{
    ListExchangeSort(*this, [](const TDraw *d1, const TDraw *d2) {
        int e1 = d1->Event ? d1->Event->ID : 0;
        int e2 = d2->Event ? d2->Event->ID : 0;
        if (int r = e1 - e2)
            return r;
        int s1 = d1->Stage ? d1->Stage->DisplayOrder() : 0;
        int s2 = d2->Stage ? d2->Stage->DisplayOrder() : 0;
        if (int r = s1 - s2)
            return r;
        if (int r = d1->Position - d2->Position)
            return r;
        return CompareText(d1->Name, d2->Name);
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
// Rank of a rubber's match type in the sport's play order.
int MatchTypeRank(const TSubMatch *s)
{
    const int matchType = s->MatchType;
    const TTournament *t = s->Tournament();
    static const int sport2[] = {1, 2, 3, 4, 5, 101, 102};
    static const int other[] = {2, 1, 4, 3, 5, 101, 102};
    const bool isSport2 = t && t->Sport == SportBadminton;
    const int *order = isSport2 ? sport2 : other;
    for (int i = 0; i < 7; ++i)
        if (order[i] == matchType)
            return i;
    return 7;
}
int MatchIDOf(const TSubMatch *s)
{
    return s->Match ? s->Match->ID : 0;
}
} // namespace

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
        TDateTime t1 = s1->Match ? s1->Match->PlayTime() : 0;
        TDateTime t2 = s2->Match ? s2->Match->PlayTime() : 0;
        if (int r = Compare3(t1, t2))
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

// ---------------------------------------------------------------------------
// Money lists

Currency TPaymentList::Total() const
{
    Currency total;
    for (const TPayment *p : *this)
        if (p)
            total += p->Amount;
    return total;
}

Currency TCodeViolationList::TotalFines() const
{
    Currency total;
    for (const TCodeViolation *c : *this)
        if (c)
            total += c->Fine;
    return total;
}

Currency TPlayerEntryFormItemList::TotalFee() const
{
    Currency total;
    for (const TPlayerEntryFormItem *answer : *this) {
        if (!answer || !answer->EntryFormItem)
            continue;
        const TEntryFormItem *q = answer->EntryFormItem;
        if (q->FieldType == 1)
            total += q->Fee * answer->Quantity;
        else if (q->FieldType == 3 && answer->Quantity > 0)
            total += q->Fee;
    }
    return total;
}

// ---------------------------------------------------------------------------
// TMatchWarningList

void TMatchWarningList::Sort()
{
    ListExchangeSort(
        *this, [](const TMatchWarning *w1, const TMatchWarning *w2) { return Compare3(w1->TimeStamp, w2->TimeStamp); });
}

TMatchWarning *TMatchWarningList::LastConfirmation(const TMatch *match)
{
    if (!match)
        return nullptr;
    Sort();
    for (int i = Count() - 1; i >= 0; --i) {
        TMatchWarning *w = Get(i);
        if (w && w->Match == match && w->Status == 100)
            return w;
    }
    return nullptr;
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
// TTeamPlayerList, TAvailabilityList

TTeamPlayer *TTeamPlayerList::FindPlayer(const TPlayer *player) const
{
    if (!player)
        return nullptr;
    for (TTeamPlayer *t : *this)
        if (t && t->Player() == player)
            return t;
    return nullptr;
}

TAvailability *TAvailabilityList::ItemByDate(TDateTime date) const
{
    const int day = DateOf(date);
    for (TAvailability *a : *this)
        if (a && DateOf(a->Date) == day)
            return a;
    return nullptr;
}
