#pragma once
// TEventPart: a part of an event in the judo day plan, and its collection
// TEventParts. An event too long for its block's MaxDuration is cut into
// parts that run side by side on neighbouring mats.

#include "model/base/record_base.h"

class TEvent;
class TEventScheduleBlock;
class TEventScheduleItem;

class TEventPart : public TRecord {
public:
    int ID = -1;
    // 1..TotalParts.
    int PartNr = 0;
    int TotalParts = 0;
    // Minutes planned (a multiple of 15), and before that rounding.
    int Duration = 0;
    int ActualDuration = 0;

    // Each setter leaves the old owner's EventParts and joins the new one's.
    TEvent *Event() const { return FEvent; }
    void SetEvent(TEvent *value);
    TEventScheduleBlock *Block() const { return FBlock; }
    void SetBlock(TEventScheduleBlock *value);
    // Null while the part is not placed.
    TEventScheduleItem *EventScheduleItem() const { return FEventScheduleItem; }
    void SetEventScheduleItem(TEventScheduleItem *value);

    // Fires OnSaveEventPart.
    void Save();
    // Leaves its event, item and block, fires OnDeleteEventPart and frees
    // itself.
    void Delete();

private:
    TEvent *FEvent = nullptr;
    TEventScheduleBlock *FBlock = nullptr;
    TEventScheduleItem *FEventScheduleItem = nullptr;
};

class TEventParts : public TRecordCollection<TEventPart> {
public:
    using TRecordCollection<TEventPart>::TRecordCollection;
    // The event's Duration (longest first), its ID, then PartNr.
    void Sort();
};
