#pragma once
// TLocationCapacity: the courts of a location in a time slot, and its
// collection TLocationCapacities.

#include "model/base/lists.h"
#include "model/base/record_base.h"

class TLocation;
class TTournamenttime;

class TLocationCapacity : public TRecord {
public:
    int ID = -1;
    TTournamenttime *TournamentTime = nullptr;
    TLocation *Location = nullptr;
    // The courts that the location offers at the slot.
    int NumCourts = 0;
    // Courts used at this slot in this location.
    TCourtList UsedCourts;
    int PlanCourtsUsed = 0;
    int PlanCourtsAvailable = 0;
};

class TLocationCapacities : public TRecordCollection<TLocationCapacity> {
public:
    using TRecordCollection<TLocationCapacity>::TRecordCollection;
};
