#pragma once
// TTournamentDay: a playing day of the tournament with its time slots, and
// TTournamentDays.

#include "common/datetime.h"
#include "model/base/collections.h"
#include "model/base/record_base.h"
#include "model/schedule/tournament_time.h"

class TTournamentDay : public TRecord {
public:
    int ID = -1;
    TDateTime Date = 0;
    // The day's time slots in slot order; owned by the day.
    TOwnedCollection<TTournamenttime> TournamentTimes;

    // Appends a time slot of this day at the time of day of aTime.
    TTournamenttime *AddTime(TDateTime aTime);
};

class TTournamentDays : public TRecordCollection<TTournamentDay> {
public:
    using TRecordCollection<TTournamentDay>::TRecordCollection;
    // The first day whose date is the date part of the argument; none
    // when there is no such day.
    TTournamentDay *ItemByDate(TDateTime date) const;
};
