/*
 * Maintains the prize-money rows of an event: their link to it, their position text, lookup and
 * order. A row's Position2 of 0 stands for a single position, and both the text and the lookup
 * allow for that. SetEvent keeps the event's list in step with the row, and Delete relies on it
 * before the tournament's collection frees the row.
 */
#include "model/competition/event_prize_money.h"

#include "model/base/list_sort.h"
#include "model/competition/event.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

QString PrizeMoneyPositionText(int position1, int position2)
{
    if (position1 == 0)
        return QString();
    QString text = QString::number(position1);
    if (position2 != 0 && position2 != position1)
        text += QLatin1Char('/') + QString::number(position2);
    return text;
}

void TEventPrizeMoney::SetEvent(TEvent *value)
{
    if (FEvent)
        FEvent->EventPrizeMoneys.Remove(this);
    FEvent = value;
    if (FEvent)
        FEvent->EventPrizeMoneys.Add(this);
}

QString TEventPrizeMoney::PositionAsString() const
{
    return PrizeMoneyPositionText(Position1, Position2);
}

void TEventPrizeMoney::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveEventPrizeMoney);
}

void TEventPrizeMoney::Delete()
{
    // Every occurrence goes, also one that was added past the setter.
    if (FEvent)
        FEvent->EventPrizeMoneys.RemoveAll(this);
    SetEvent(nullptr);
    // Without a tournament the row has left its event, but no deletion is reported and it is not
    // freed here.
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteEventPrizeMoney);
    t->EventPrizeMoneys->Remove(this);
}

// ---------------------------------------------------------------------------
// TEventPrizeMoneyList

TEventPrizeMoney *TEventPrizeMoneyList::FindPosition(int position1, int position2) const
{
    for (TEventPrizeMoney *row : *this) {
        if (!row || row->Position1 != position1)
            continue;
        // A row stored as 3 and 0 is treated as 3 to 3, so a single position is looked up by
        // giving it twice, as FindPosition(3, 3).
        const int last = row->Position2 != 0 ? row->Position2 : row->Position1;
        if (last == position2)
            return row;
    }
    return nullptr;
}

void TEventPrizeMoneyList::Sort()
{
    ListExchangeSort(*this, [](const TEventPrizeMoney *r1, const TEventPrizeMoney *r2) {
        if (r1->Position1 != r2->Position1)
            return r1->Position1 < r2->Position1 ? -1 : 1;
        return (r1->Position2 > r2->Position2) - (r1->Position2 < r2->Position2);
    });
}
