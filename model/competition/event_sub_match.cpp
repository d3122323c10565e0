/*
 * Defines the rubbers of a team event and applies or tests candidate play orders on a match. Each
 * definition sits in its event's list and in the tournament's collection, and has to leave both
 * when deleted. A play-order list finds the match's rubbers by match type and number; CheckMatch
 * tests it without changing the match, and SetMatchPlayOrder writes it.
 */
#include "model/competition/event_sub_match.h"

#include "model/base/list_sort.h"
#include "model/competition/event.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/code_texts.h"

// ---------------------------------------------------------------------------
// TEventSubMatch

void TEventSubMatch::SetEvent(TEvent *value)
{
    if (FEvent)
        FEvent->EventSubMatches.RemoveItem(this);
    FEvent = value;
    if (FEvent)
        FEvent->EventSubMatches.Add(this);
}

QString TEventSubMatch::MatchTypeName() const
{
    QString s = MatchTypeAbbreviation(MatchType);
    if (MatchTypeNo != 0)
        s += QString::number(MatchTypeNo);
    return s;
}

void TEventSubMatch::Save()
{
    SaveRecord(this, &TDravoTransaction::EventSubMatchListSave, &TTournamentEvents::OnSaveEventSubMatch,
               TBatchAdd::Once);
}

void TEventSubMatch::Delete()
{
    if (FEvent)
        FEvent->EventSubMatches.RemoveAll(this);
    // Cleared directly, since RemoveAll has already taken every occurrence out of the event's
    // list.
    FEvent = nullptr;
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::EventSubMatchListSave, &TTournamentEvents::OnDeleteEventSubMatch);
    t->EventSubMatches->Remove(this); // frees this definition
}

// ---------------------------------------------------------------------------
// TEventSubMatchList

void TEventSubMatchList::SortMatchOrder()
{
    ListExchangeSort(*this, [](const TEventSubMatch *a, const TEventSubMatch *b) {
        // Rubbers with the same order fall back to type and number: of two with order 0 and type
        // 1, number 1 comes before number 2.
        if (int r = a->matchOrder - b->matchOrder)
            return r;
        if (int r = a->MatchType - b->MatchType)
            return r;
        return a->MatchTypeNo - b->MatchTypeNo;
    });
}

void TEventSubMatchList::SortMatchType()
{
    ListExchangeSort(*this, [](const TEventSubMatch *a, const TEventSubMatch *b) {
        if (int r = a->MatchType - b->MatchType)
            return r;
        return a->MatchTypeNo - b->MatchTypeNo;
    });
}

// ---------------------------------------------------------------------------
// Play-order lists

void TMatchPlayerOrderList::AddPlayOrder(int matchType, int matchTypeNo, int playOrder)
{
    // Triples should be added in playing order, because CheckMatch compares them as stored and
    // does not look at PlayOrder.
    FItems.push_back({matchType, matchTypeNo, playOrder});
}

void TMatchPlayerOrderList::SetMatchPlayOrder(TMatch *match) const
{
    if (!match)
        return;
    for (const TMatchPlayOrder &o : FItems) {
        TSubMatch *s = match->SubMatches.ItemByMatchType(o.MatchType, o.MatchTypeNo);
        // Triples that match no rubber are passed over, and unchanged rubbers are not saved again.
        if (!s || s->MatchOrder == o.PlayOrder)
            continue;
        s->MatchOrder = o.PlayOrder;
        s->Save();
    }
    match->SubMatches.SortPlayOrder();
}

bool TMatchPlayerOrderList::CheckMatch(const TMatch *match) const
{
    // Agrees with the loop below, which has no pair to test when there are fewer than two triples.
    if (!match)
        return FItems.size() < 2;
    // Tests each triple against the one before it. For rubbers A, B, C the pairs are A-B and B-C,
    // so A and C may share a player.
    for (size_t i = 1; i < FItems.size(); ++i) {
        const TSubMatch *a = match->SubMatches.ItemByMatchType(FItems[i - 1].MatchType, FItems[i - 1].MatchTypeNo);
        const TSubMatch *b = match->SubMatches.ItemByMatchType(FItems[i].MatchType, FItems[i].MatchTypeNo);
        if (!a || !b || a->NumSamePlayers(b) != 0)
            return false;
    }
    return true;
}

TMatchPlayerOrderList *TMatchPlayerOrderListCollection::Add()
{
    // Each list is allocated separately, so the returned pointer stays valid when the vector
    // grows; the collection keeps ownership.
    FItems.push_back(std::make_unique<TMatchPlayerOrderList>());
    return FItems.back().get();
}

TMatchPlayerOrderList *TMatchPlayerOrderListCollection::GetDefault() const
{
    for (const auto &list : FItems)
        if (list->IsDefault)
            return list.get();
    return nullptr;
}
