/*
 * Links prize money rows to their event and player, and sums and orders lists of such rows. The
 * two setters keep both sides of a link in step, and Delete goes through them to detach a row
 * before the tournament's collection drops it. The list sums share one helper and differ only in
 * the test they pass to it.
 */
#include "model/people/player_prize_money.h"

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/competition/event.h"
#include "model/competition/event_prize_money.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TPlayerPrizeMoney::SetEvent(TEvent *value)
{
    // The old list is left first, while FEvent still names its event. Setting the same event again
    // moves the row to the end of that list.
    if (FEvent)
        FEvent->PlayerPrizeMoneys.Remove(this);
    FEvent = value;
    if (FEvent)
        FEvent->PlayerPrizeMoneys.Add(this);
}

void TPlayerPrizeMoney::SetPlayer(TPlayer *value)
{
    if (FPlayer)
        FPlayer->PlayerPrizeMoneys.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->PlayerPrizeMoneys.Add(this);
}

QString TPlayerPrizeMoney::PositionAsString() const
{
    return PrizeMoneyPositionText(Position1, Position2);
}

void TPlayerPrizeMoney::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSavePlayerPrizeMoney);
}

void TPlayerPrizeMoney::Delete()
{
    // Every occurrence goes, also one that was added past the setters.
    if (FEvent)
        FEvent->PlayerPrizeMoneys.RemoveAll(this);
    SetEvent(nullptr);
    if (FPlayer)
        FPlayer->PlayerPrizeMoneys.RemoveAll(this);
    SetPlayer(nullptr);
    // A row outside a tournament is unlinked by now, but nothing is reported or removed from a
    // collection.
    TTournament *t = Tournament();
    if (!t)
        return;
    // The report needs a live row, so it comes before the collection's Remove, which frees it.
    // Nothing may touch the row after that.
    DeleteRecord(this, &TTournamentEvents::OnDeletePlayerPrizeMoney);
    t->PlayerPrizeMoneys->Remove(this);
}

// ---------------------------------------------------------------------------
// TPlayerPrizeMoneyList

namespace {

// The sum over the rows that pass the test.
template <typename Pred>
Currency SumRows(const TPlayerPrizeMoneyList &list, Pred pred)
{
    Currency total;
    for (const TPlayerPrizeMoney *row : list)
        if (row && pred(row))
            total += row->Amount;
    return total;
}

} // namespace

// A null event finds the first row that has no event.
TPlayerPrizeMoney *TPlayerPrizeMoneyList::FindEvent(const TEvent *event) const
{
    for (TPlayerPrizeMoney *row : *this)
        if (row && row->Event() == event)
            return row;
    return nullptr;
}

Currency TPlayerPrizeMoneyList::SinglesPrizeMoney() const
{
    return SumRows(*this, [](const TPlayerPrizeMoney *row) { return row->Event() && !row->Event()->IsDoubles(); });
}

Currency TPlayerPrizeMoneyList::DoublesPrizeMoney() const
{
    return SumRows(*this, [](const TPlayerPrizeMoney *row) {
        return row->Event() && row->Event()->IsDoubles() && row->Event()->Gender != 3;
    });
}

Currency TPlayerPrizeMoneyList::MixedPrizeMoney() const
{
    return SumRows(*this, [](const TPlayerPrizeMoney *row) {
        return row->Event() && row->Event()->IsDoubles() && row->Event()->Gender == 3;
    });
}

// Counts rows without an event too, which the three sums above leave out. With 100 in singles, 50
// in mixed and 20 without an event, the total is 170 while the three sums add up to 150.
Currency TPlayerPrizeMoneyList::Total() const
{
    return SumRows(*this, [](const TPlayerPrizeMoney *) { return true; });
}

void TPlayerPrizeMoneyList::Sort()
{
    ListExchangeSort(*this, [](const TPlayerPrizeMoney *r1, const TPlayerPrizeMoney *r2) {
        const TEvent *e1 = r1->Event();
        const TEvent *e2 = r2->Event();
        // Rows without an event come before all rows that have one.
        if (!e1 != !e2)
            return e1 ? 1 : -1;
        if (e1 && e2) {
            if (e1->SortOrder != e2->SortOrder)
                return e1->SortOrder < e2->SortOrder ? -1 : 1;
            if (int r = CompareText(e1->Name, e2->Name))
                return r;
        }
        // Within an event the better position leads: 1 to 2 comes before 3 to 4, and 3 to 4 before
        // 3 to 8.
        if (r1->Position1 != r2->Position1)
            return r1->Position1 < r2->Position1 ? -1 : 1;
        return (r1->Position2 > r2->Position2) - (r1->Position2 < r2->Position2);
    });
}
