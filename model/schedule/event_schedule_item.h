#pragma once
// TEventScheduleItem: a stretch of one mat in a judo day plan that holds
// the parts of an event placed there, and its collection
// TEventScheduleItems.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TCourt;
class TEventScheduleBlock;
class TEventScheduleItem;

class TEventScheduleItemList : public TTypedList<TEventScheduleItem> {
public:
    TEventScheduleItem *GetEventScheduleItem(int index) const { return Get(index); }
    // By StartTime.
    void SortTime();
};

class TEventScheduleItem : public TRecord {
public:
    int ID = -1;
    // Times of day on the block's schedule day.
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    // The mat.
    TCourt *Court = nullptr;
    // Kept by TEventPart::SetEventScheduleItem.
    TEventPartList EventParts;

    // Leaves the old block's EventScheduleItems and joins the new one's.
    TEventScheduleBlock *Block() const { return FBlock; }
    void SetBlock(TEventScheduleBlock *value);

    // Its parts one after the other on its mat: the first stays, each
    // further part gets an item of its own that starts when the previous
    // one ends.
    void Split();
    QString Name() const { return QString(); }
    void EventProperties() {}
    void ShowDebugInfo() {}

    // Fires OnSaveEventScheduleItem.
    void Save();
    // Leaves its block and mat, lets its parts go (each saved), fires
    // OnDeleteEventScheduleItem and frees itself.
    void Delete();

private:
    TEventScheduleBlock *FBlock = nullptr;
};

class TEventScheduleItems : public TRecordCollection<TEventScheduleItem> {
public:
    using TRecordCollection<TEventScheduleItem>::TRecordCollection;
};
