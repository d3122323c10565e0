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
    // The courts that the location offers at the slot.
    int NumCourts = 0;
    // Whether the last SetLocationCapacity changed NumCourts.
    bool Updated = false;
    // Courts used at this slot in this location.
    TCourtList UsedCourts;
    int PlanCourtsUsed = 0;

    // Each setter leaves the old owner's LocationCapacityList and joins the
    // new one's.
    TTournamenttime *TournamentTime() const { return FTournamentTime; }
    void SetTournamentTime(TTournamenttime *value);
    TLocation *Location() const { return FLocation; }
    void SetLocation(TLocation *value);

    // Read as 0 while the slot has no time.
    int PlanCourtsAvailable() const;
    void SetPlanCourtsAvailable(int value) { FPlanCourtsAvailable = value; }
    int PlanCourtsFree() const { return PlanCourtsAvailable() - PlanCourtsUsed; }

    // Nothing is stored of a capacity.
    void Save() {}
    // Unlinks the record from its slot and location; it stays in the
    // collection.
    void Delete();

private:
    TTournamenttime *FTournamentTime = nullptr;
    TLocation *FLocation = nullptr;
    int FPlanCourtsAvailable = 0;
};

class TLocationCapacities : public TRecordCollection<TLocationCapacity> {
public:
    using TRecordCollection<TLocationCapacity>::TRecordCollection;
};
