#pragma once
// TAvailability: the availability of one object on one day (96 quarter-hour
// bits), and TAvailabilities.

#include "common/datetime.h"
#include "model/base/availability_bits.h"
#include "model/base/record_base.h"

#include <QString>

// The kinds of object an availability record describes.
constexpr int AvailabilityObjectPlayer = 1;
constexpr int AvailabilityObjectCourt = 3;
constexpr int AvailabilityObjectEvent = 4;
constexpr int AvailabilityObjectLocation = 5;

class TAvailability : public TRecord {
public:
    int ID = -1;
    // 1 player, 3 court, 4 event, 5 location; other values link to nothing.
    int ObjectType = 0;
    // The host ID of the object.
    int ObjectID = 0;
    TDateTime Date = 0;
    // The quarter hours of the day in which the object is not available.
    TAvailabilityBits AvailabilityBits{};
    // Bit j set: slot j of the tournament day of Date counts as not
    // available; filled by SetConvertedBits.
    TAvailabilityBits ConvertedBits{};

    // 96 characters, "1" for a set bit, "0" for a clear one.
    QString AsBitString() const;
    // Each stretch of set quarter hours as its start time, "-", its end
    // time (23:59 for midnight) and a blank, in the tournament's time
    // style (which writes 00:00 as nothing); empty when no bit is set.
    QString AsString() const;
    // Appends the record to its object's Availability list; nothing for an
    // unknown object or kind.
    void LinkToObject();
    // Maps the quarter hours onto the time slots of the tournament day of
    // Date: a slot is marked when at least a tenth of its quarter hours are
    // set. With applyMatchDuration, earlier slots whose match would still
    // run when the object becomes unavailable are marked too.
    void SetConvertedBits(bool applyMatchDuration);
    // Into the open batch (AvailabilityListSave) or OnSaveAvailability.
    void Save();
    // Into the open batch (AvailabilityListDelete, off AvailabilityListSave)
    // or OnDeleteAvailability; then removed from the collection and freed.
    // The owner's Availability list is the caller's to update.
    void Delete();
};

class TAvailabilities : public TRecordCollection<TAvailability> {
public:
    using TRecordCollection<TAvailability>::TRecordCollection;
};
