#pragma once
// TEvent: a category of the tournament (singles, doubles, a weight class),
// and its collection TEvents.

#include "model/currency.h"
#include "model/lists.h"
#include "model/record_base.h"

#include <QString>

class TEventScheduleBlock;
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
    // The block of the day plan the event is scheduled in; moves the event
    // between the blocks' Events lists.
    TEventScheduleBlock *Block() const { return FBlock; }
    void SetBlock(TEventScheduleBlock *value);

private:
    TEventScheduleBlock *FBlock = nullptr;
};

class TEvents : public TRecordCollection<TEvent> {
public:
    using TRecordCollection<TEvent>::TRecordCollection;
};
