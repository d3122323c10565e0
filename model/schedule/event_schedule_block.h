#pragma once
// TEventScheduleBlock: a block of the day plan, and its collection TEventScheduleBlocks.

#include "model/base/lists.h"
#include "model/base/record_base.h"

class TEventSchedule;

class TEventScheduleBlock : public TRecord {
public:
    int ID = -1;
    TEventSchedule *EventSchedule = nullptr;
    // Kept by TEvent::SetBlock.
    TEventList Events;
};

class TEventScheduleBlocks : public TRecordCollection<TEventScheduleBlock> {
public:
    using TRecordCollection<TEventScheduleBlock>::TRecordCollection;
};
