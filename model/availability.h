#pragma once
// TAvailability: the availability of one object on one day (96 quarter-hour
// bits), and TAvailabilities.

#include "model/datetime.h"
#include "model/record_base.h"

class TAvailability {
public:
    int ID = -1;
    TDateTime Date = 0;
    unsigned char AvailabilityBits[12] = {};

    // Reports the deletion (into the open batch, else the event) and frees
    // the record; the owner's availability list is the caller's to update.
    void Delete();
};

class TAvailabilities : public TRecordCollection<TAvailability> {
public:
    using TRecordCollection<TAvailability>::TRecordCollection;
};
