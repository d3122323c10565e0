#pragma once
// TEventPrizeMoney: the amount an event pays for its final positions
// Position1 to Position2 (Position1 alone when Position2 is 0 or equal),
// and TEventPrizeMoneys, the tournament's collection of these rows.
//
// A row is in its event's EventPrizeMoneys exactly when its Event is that
// event (written only through SetEvent).

#include "common/currency.h"
#include "model/base/record_base.h"

#include <QString>

class TEvent;

class TEventPrizeMoney : public TRecord {
public:
    // The host's ID.
    int ID = 0;
    Currency Amount;
    int Position2 = 0;
    int Position1 = 0;

    TEvent *Event() const { return FEvent; }
    // Leaves the old event's EventPrizeMoneys and joins the end of the new
    // one's.
    void SetEvent(TEvent *value);

    // Empty when Position1 is 0; else Position1, then "/" and Position2
    // when that is neither 0 nor Position1 ("5/8", "3").
    QString PositionAsString() const;

    // OnSaveEventPrizeMoney.
    void Save();
    // Leaves its event, fires OnDeleteEventPrizeMoney and is freed.
    void Delete();

private:
    TEvent *FEvent = nullptr;
};

class TEventPrizeMoneys : public TRecordCollection<TEventPrizeMoney> {
public:
    using TRecordCollection<TEventPrizeMoney>::TRecordCollection;
};

// The position text of a prize-money row (both kinds share it).
QString PrizeMoneyPositionText(int position1, int position2);
