#pragma once
// TPlayerPrizeMoney: the amount a player won in an event for the final
// positions Position1 to Position2, and TPlayerPrizeMoneys, the
// tournament's collection of these rows.
//
// A row is in its event's and its player's PlayerPrizeMoneys exactly when
// its Event and Player are those: both are written only through their
// setters.

#include "common/currency.h"
#include "model/base/record_base.h"

#include <QString>

class TEvent;
class TPlayer;

class TPlayerPrizeMoney : public TRecord {
public:
    // The host's ID.
    int ID = 0;
    Currency Amount;
    int Position2 = 0;
    int Position1 = 0;

    TEvent *Event() const { return FEvent; }
    // Leaves the old event's PlayerPrizeMoneys and joins the end of the
    // new one's.
    void SetEvent(TEvent *value);
    TPlayer *Player() const { return FPlayer; }
    // The same for the players' PlayerPrizeMoneys.
    void SetPlayer(TPlayer *value);

    // As TEventPrizeMoney::PositionAsString.
    QString PositionAsString() const;

    // OnSavePlayerPrizeMoney.
    void Save();
    // Leaves its event and player, fires OnDeletePlayerPrizeMoney and is
    // freed.
    void Delete();

private:
    TEvent *FEvent = nullptr;
    TPlayer *FPlayer = nullptr;
};

class TPlayerPrizeMoneys : public TRecordCollection<TPlayerPrizeMoney> {
public:
    using TRecordCollection<TPlayerPrizeMoney>::TRecordCollection;
};
