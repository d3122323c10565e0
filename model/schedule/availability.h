#pragma once
// TAvailability: the availability of one object on one day (96 quarter-hour
// bits), and TAvailabilities.

#include "common/datetime.h"
#include "model/base/availability_bits.h"
#include "model/base/record_base.h"

class TAvailability : public TRecord {
public:
    int ID = -1;
    TDateTime Date = 0;
    // The quarter hours of the day in which the object is not available.
    TAvailabilityBits AvailabilityBits{};
    // Bit j set: slot j of the tournament day of Date counts as not
    // available; filled by SetConvertedBits.
    TAvailabilityBits ConvertedBits{};

    // Maps the quarter hours onto the time slots of the tournament day of
    // Date: a slot is marked when at least a tenth of its quarter hours are
    // set. With applyMatchDuration, earlier slots whose match would still
    // run when the object becomes unavailable are marked too.
    void SetConvertedBits(bool applyMatchDuration);
    // Into the open batch (AvailabilityListDelete, off AvailabilityListSave)
    // or OnDeleteAvailability; then removed from the collection and freed.
    // The owner's Availability list is the caller's to update.
    void Delete();
};

class TAvailabilities : public TRecordCollection<TAvailability> {
public:
    using TRecordCollection<TAvailability>::TRecordCollection;
};
