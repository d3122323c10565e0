#pragma once
// TCourt: a court (a table, a mat) and its collection TCourts. A court
// belongs to a location, knows the match and the rubber now on it, the
// matches planned on it (kept by TMatch::SetCourt), its availability per
// tournament day and its order in court lists.

#include "common/datetime.h"
#include "model/base/availability_bits.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/match_list.h"

#include <QRect>
#include <QString>
#include <vector>

class TCourtType;
class TLocation;
class TSubMatch;

class TCourt : public TRecord {
public:
    int ID = -1;
    QString Name;
    // The match now on the court, or none.
    TMatch *Match = nullptr;
    // The matches whose Court is this court (kept by TMatch::SetCourt).
    TMatchList Matches;
    TCourtType *CourtType = nullptr;
    // The rubber now on the court, or none.
    TSubMatch *SubMatch = nullptr;
    TSubMatchList SubMatches;
    // Position in court lists.
    int SortOrder = 0;
    // The court's availability records.
    TAvailabilityList Availability;
    int CourtSurface = 0;
    // Where the court overview last drew the court.
    QRect ItemRect;
    // Per tournament day the blocked time slots (set bit: not available),
    // bit N for the day's slot N; built by SetConvertedBits.
    std::vector<TAvailabilityBits> PlanAvailability;

    // Leaves the old location's court list and joins the new one's.
    TLocation *Location() const { return FLocation; }
    void SetLocation(TLocation *value);

    // The name, followed by " - " and the location's name when the court
    // has a location.
    QString FullName() const;

    // Fires OnSaveCourt and then OnUploadCourt; courts never join the
    // save batch.
    void Save();
    // Takes the court off its location, the orders of play, the draws,
    // every match and rubber that names it and the tournament's lists,
    // deletes its availability records, fires OnDeleteCourt and frees it.
    void Delete();
    // False while any match or rubber of the tournament is on this court.
    bool CanDelete() const;
    // One of the court's matches has exactly this play time.
    bool Busy(TDateTime aTime) const;
    // False only when aTime is a time slot whose bit is set for its day.
    bool Available(TDateTime aTime) const;
    // Rebuilds PlanAvailability from the availability records.
    void SetConvertedBits();

private:
    TLocation *FLocation = nullptr;
};

class TCourts : public TRecordCollection<TCourt> {
public:
    using TRecordCollection<TCourt>::TRecordCollection;

    // Copies the court's data (not its lists, match or rubber) into the
    // court at the index.
    void SetItem(int index, const TCourt &value);
    // None for 0; else the first court whose current match has that ID.
    TCourt *FindMatch(int id) const;
    // None for 0; else the first court whose current rubber has that ID.
    TCourt *FindSubMatch(int id) const;
    // By location name (none first), SortOrder, then name; names compare
    // without regard to the case of A to Z.
    void Sort();
    // Exchange the court with its neighbour, then give every court whose
    // SortOrder differs from its position that position and save it.
    void MoveUp(TCourt *court);
    void MoveDown(TCourt *court);

private:
    void Exchange(int i, int j);
    void RenumberSortOrder();
};
