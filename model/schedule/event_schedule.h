#pragma once
// TEventSchedule: the judo day plan of one tournament day with the number
// of mats it may use, and its collection TEventSchedules. The day is cut
// into blocks (TEventScheduleBlock, model/schedule/event_schedule_block.h).

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

class TCourt;
class TEventScheduleBlock;
class TTournamentDay;

// Blocks of a schedule; never owns them.
class TEventScheduleBlockList : public TTypedList<TEventScheduleBlock> {
public:
    TEventScheduleBlock *GetBlock(int index) const { return Get(index); }
    // By the schedule day's date, then the time of day of StartTime.
    void Sort();
};

class TEventSchedule : public TRecord {
public:
    int ID = -1;
    // The planned day; a plain reference.
    TTournamentDay *TournamentDay = nullptr;
    // How many of the tournament's courts (mats) the day may use for an
    // event without location.
    int NumCourts = 0;
    // Kept by TEventScheduleBlock::SetEventSchedule.
    TEventScheduleBlockList Blocks;
    // A view showing the schedule may note itself here; never owned.
    void *DravoEventSchedule = nullptr;

    // Deletes every block's schedule items; the parts stay.
    void Clear();
    // Some item of some block holds at least one part.
    bool IsUsed() const;
    // 09:00 without blocks; else the earliest block start, but not later
    // than 23:45.
    TDateTime StartTime() const;
    // Always 23:00.
    TDateTime EndTime() const;
    bool CourtIsUsed(const TCourt *) const { return false; }
    void RemoveCourt(TCourt *) {}

    // Fires OnSaveEventSchedule.
    void Save();
    // Deletes its blocks, fires OnDeleteEventSchedule and frees itself.
    void Delete();
};

class TEventSchedules : public TRecordCollection<TEventSchedule> {
public:
    using TRecordCollection<TEventSchedule>::TRecordCollection;
    // The first schedule of that day; null when none.
    TEventSchedule *ItemByDay(const TTournamentDay *tournamentDay) const;
    void Sort() {}
};
