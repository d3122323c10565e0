#pragma once
// TTournamenttime: one time slot of a tournament day, with the counters of
// the court capacity calculation and its capacity records per location.

#include "common/datetime.h"
#include "model/base/lists.h"

class TLocation;
class TLocationCapacity;
class TTournamentDay;

using TLocationCapacityList = TTypedList<TLocationCapacity>;

class TTournamenttime {
public:
    int ID = -1;
    // Only the time of day counts; 0 marks a slot without a time.
    TDateTime Time = 0;
    TTournamentDay *TournamentDay = nullptr;
    // Courts in use at this slot.
    TCourtList UsedCourts;
    int CourtsOfSameRound = 0;
    int TotalCourtsAvailable = 0;
    int TotalCourtsUsed = 0;
    int PlanCourtsAvailable = 0;
    int PlanCourtsUsed = 0;
    // The capacity records of this slot, one per location (not owned).
    TLocationCapacityList LocationCapacityList;

    // Plan figures 0; every capacity record back to its NumCourts free.
    void ResetPlanCourts();
    // The location's NumCourts (0 without a record); for no location the
    // sum over every record.
    int GetLocationCapacity(const TLocation *location) const;
    // Nothing for no location.
    void SetLocationCapacity(TLocation *location, int capacity);
    // The slot's record for the location, created when there is none.
    TLocationCapacity *FindLocationCapacity(TLocation *location);
};
