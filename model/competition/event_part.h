#pragma once
// TEventPart: a part of an event in the day plan, and its collection TEventParts.

#include "model/base/record_base.h"

class TEvent;
class TEventScheduleItem;

class TEventPart : public TRecord {
public:
    int ID = -1;
    TEvent *Event = nullptr;
    // Null while the part is not scheduled.
    TEventScheduleItem *EventScheduleItem = nullptr;
};

class TEventParts : public TRecordCollection<TEventPart> {
public:
    using TRecordCollection<TEventPart>::TRecordCollection;
};
