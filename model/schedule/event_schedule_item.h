#pragma once
// TEventScheduleItem: a start time of the day plan, and its collection TEventScheduleItems.

#include "common/datetime.h"
#include "model/base/record_base.h"

class TEventScheduleBlock;

class TEventScheduleItem : public TRecord {
public:
    int ID = -1;
    // Time of day.
    TDateTime StartTime = 0;
    TEventScheduleBlock *Block = nullptr;
};

class TEventScheduleItems : public TRecordCollection<TEventScheduleItem> {
public:
    using TRecordCollection<TEventScheduleItem>::TRecordCollection;
};
