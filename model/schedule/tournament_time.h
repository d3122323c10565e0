#pragma once
// TTournamenttime: one time slot of a tournament day, with the counters of
// the court capacity calculation and its capacity records per location;
// TLocationCapacityList, the records of a slot or of a location.

#include "common/datetime.h"
#include "model/base/lists.h"

#include <QString>

class TLocation;
class TLocationCapacity;
class TTournamentDay;

// Capacity records, not owned.
class TLocationCapacityList : public TTypedList<TLocationCapacity> {
public:
    // The first record of the location; none for no location.
    TLocationCapacity *ItemByLocation(const TLocation *location) const;
    // NumCourts summed over the records whose slot has a time.
    int TotalCapacity() const;
};

class TTournamenttime {
public:
    int ID = -1;
    // Only the time of day counts; 0 marks a slot without a time.
    TDateTime Time = 0;
    TTournamentDay *TournamentDay = nullptr;
    // Courts in use at this slot.
    TCourtList UsedCourts;
    int CourtsOfSameRound = 0;
    int TotalCourtsUsed = 0;
    int PlanCourtsUsed = 0;
    int AvailableCourts = 0;
    bool Updated = false;
    TDateTime NominationStart = 0;
    TDateTime NominationEnd = 0;
    // The capacity records of this slot, one per location (not owned; kept
    // by TLocationCapacity::SetTournamentTime).
    TLocationCapacityList LocationCapacityList;

    // The stored counts, read as 0 while the slot has no time.
    int PlanCourtsAvailable() const { return Time == 0 ? 0 : FPlanCourtsAvailable; }
    void SetPlanCourtsAvailable(int value) { FPlanCourtsAvailable = value; }
    int TotalCourtsAvailable() const { return Time == 0 ? 0 : FTotalCourtsAvailable; }
    void SetTotalCourtsAvailable(int value) { FTotalCourtsAvailable = value; }
    int TotalCourtsFree() const { return TotalCourtsAvailable() - TotalCourtsUsed; }
    int PlanCourtsFree() const { return PlanCourtsAvailable() - PlanCourtsUsed; }

    // The time in the tournament's time style; empty without a time.
    QString AsString() const;
    // The day's date with the slot's time of day.
    TDateTime DateTime() const;

    // Fires OnSaveTournamentTime.
    void Save();
    // Fires OnDeleteTournamentTime, unlinks the slot's capacity records
    // (they stay in the tournament's collection) and the day frees the slot.
    void Delete();

    // Plan figures 0; every capacity record back to its NumCourts free.
    void ResetPlanCourts();
    // The location's NumCourts (0 without a record); for no location the
    // sum over every record that has a location.
    int GetLocationCapacity(const TLocation *location) const;
    // Nothing for no location. A new record is made when there is none;
    // Updated tells whether NumCourts changed.
    void SetLocationCapacity(TLocation *location, int capacity);
    // The slot's record for the location, made when there is none.
    TLocationCapacity *FindLocationCapacity(TLocation *location);
    int LocationPlanCourtsFree(TLocation *location);

private:
    int FPlanCourtsAvailable = 0;
    int FTotalCourtsAvailable = 0;
};
