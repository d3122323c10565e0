#pragma once
// TEventScheduleBlock: one block of a judo day plan, a group of events that
// weigh in together and fight from a common start on a set of mats, and its
// collection TEventScheduleBlocks. MakeSchedule cuts each event into parts
// (TEventPart) and places them side by side on free mats as schedule items
// (TEventScheduleItem), using the block's free mat times
// (TAvailableCourtTime).

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/schedule/event_schedule_item.h"

#include <QString>

class TCourt;
class TEventSchedule;

// A free stretch of a mat within a block.
class TAvailableCourtTime {
public:
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TCourt *Court = nullptr;

    // Whole minutes from StartTime to EndTime.
    int Duration() const;
    // The stretch holds [aStartTime, aEndTime].
    bool IsAvailable(TDateTime aStartTime, TDateTime aEndTime) const;
    void Delete() {}
};

// A block's own free mat times (owned by the block).
class TAvailableCourtTimes : public TOwnedCollection<TAvailableCourtTime> {
public:
    void Sort() {}
};

class TAvailableCourtTimesList : public TTypedList<TAvailableCourtTime> {
public:
    TAvailableCourtTime *GetAvailableCourtTime(int index) const { return Get(index); }
    // StartTime, then the court's SortOrder, name (ignoring case) and ID.
    void SortTime();
    // The court's SortOrder, name (ignoring case) and ID.
    void SortCourt();
};

class TEventScheduleBlock : public TRecord {
public:
    int ID = -1;
    // Kept by TEvent::SetBlock.
    TEventList Events;
    // The block's start; the planning uses its time of day.
    TDateTime StartTime = 0;
    // The weigh-in window.
    TDateTime WeighStart = 0;
    TDateTime WeighFinish = 0;
    // Minutes a part may last before an event is cut further.
    int MaxDuration = 0;
    // Kept by TEventPart::SetBlock.
    TEventPartList EventParts;
    // Kept by TEventScheduleItem::SetBlock.
    TEventScheduleItemList EventScheduleItems;
    // Rebuilt for each group of parts the planning places.
    TAvailableCourtTimes AvailableCourtTimes;

    // Leaves the old schedule's Blocks and joins the new one's.
    TEventSchedule *EventSchedule() const { return FEventSchedule; }
    void SetEventSchedule(TEventSchedule *value);

    // StartTime as the locale's short time.
    QString AsString() const;
    // The schedule day's text, a blank and AsString.
    QString AsDateString() const;
    // Deletes all its schedule items.
    void Clear();
    // The sum of its events' Duration.
    int TotalDuration() const;
    // Results over matches of its events' draws; 0 without matches.
    double Progress() const;
    // Cuts the block's events into parts and places them on free mats.
    void MakeSchedule();
    // Rebuilds AvailableCourtTimes for these mats from the items of every
    // block of the schedule.
    void FindAvailableCourtTimes(const TCourtList &courts);
    // Places the parts of one event side by side on neighbouring mats at
    // the earliest start that has room for all of them.
    void PlaceEventParts(const TEventPartList &parts);

    // Fires OnSaveEventScheduleBlock.
    void Save();
    // Deletes its items and parts, leaves its schedule, gives each of its
    // events no block (saving it), fires OnDeleteEventScheduleBlock and
    // frees itself.
    void Delete();

private:
    TEventSchedule *FEventSchedule = nullptr;
};

class TEventScheduleBlocks : public TRecordCollection<TEventScheduleBlock> {
public:
    using TRecordCollection<TEventScheduleBlock>::TRecordCollection;
    // By the schedule day's date, then the time of day of StartTime.
    void Sort();
};
