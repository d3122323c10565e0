#pragma once
// TTournamentDay: a playing day of the tournament with its time slots, and
// TTournamentDays, which gives every day the same number of slots.

#include "common/datetime.h"
#include "model/base/collections.h"
#include "model/base/record_base.h"
#include "model/schedule/tournament_time.h"

#include <QString>

class TTournamentDay : public TRecord {
public:
    int ID = -1;
    // Only the date part counts.
    TDateTime Date = 0;
    // The day's time slots in slot order; owned by the day.
    TOwnedCollection<TTournamenttime> TournamentTimes;
    bool AllowAvailability = false;
    TDateTime StartAvailability = 0;
    TDateTime EndAvailability = 0;

    // Appends a time slot of this day at the time of day of aTime.
    TTournamenttime *AddTime(TDateTime aTime);
    // PlanCourtsFree summed over the slots.
    int FreeCourts() const;
    // PlanCourtsUsed summed over the slots while the tournament's
    // CourtAvailability is 0, 1 or 2; else 0.
    int UsedCourts() const;
    // The date in the tournament's date style; empty without a date.
    QString AsString() const;
    // False while any match of the tournament is planned on this date.
    bool CanDelete() const;

    // Fires OnSaveTournamentDay.
    void Save();
    // Deletes the day's orders of play, event schedules, tournament
    // schedules and slots, fires OnDeleteTournamentDay and frees the day.
    void Delete();
};

class TTournamentDays : public TRecordCollection<TTournamentDay> {
public:
    using TRecordCollection<TTournamentDay>::TRecordCollection;

    // A new day with NrOfTimesPerDay slots; the other days keep theirs.
    TTournamentDay *Add();
    // The number of slots of every day; a negative count is 0. Setting it
    // adds slots to each day or deletes its last ones.
    int NrOfTimesPerDay() const { return FNrOfTimesPerDay; }
    void SetNrOfTimesPerDay(int value);
    // The first day whose date is the date part of the argument; none
    // when there is no such day.
    TTournamentDay *ItemByDate(TDateTime date) const;
    // The first slot with the ID over every day; none for 0.
    TTournamenttime *TimeByID(int id) const;
    // Exchange sort by date.
    void Sort();

private:
    int FNrOfTimesPerDay = 0;
};

// Exchange sort of a day's slots by Time, a slot without a time last.
void SortTournamentTimes(TOwnedCollection<TTournamenttime> &times);
