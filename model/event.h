#pragma once
// TEvent: a category of the tournament (singles, doubles, a weight class),
// and its collection TEvents.

#include "model/currency.h"
#include "model/lists.h"
#include "model/record_base.h"

#include <QString>

class TLeague;

class TEvent {
public:
    int ID = -1;
    QString Name;
    int SortOrder = 0;
    int EventType = 0;
    int Gender = 0;
    // The entry fee of the event.
    Currency Fee;
    TLeague *League = nullptr;
    TEntryList Entries;
    TDrawList Draws;

    // The league's name, a blank and the event's name when the league's
    // name differs (ignoring case); else the event's name.
    QString FullName() const;
    bool IsDoubles() const { return EventType == 2; }
    // Recomputes the event's status from its draws; fires
    // OnEventStatusChanged only on a change.
    void UpdateStatus();
};

class TEvents : public TRecordCollection<TEvent> {
public:
    using TRecordCollection<TEvent>::TRecordCollection;
};
