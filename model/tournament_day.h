#pragma once
// TTournamentDay: a playing day of the tournament, and TTournamentDays.

#include "model/datetime.h"
#include "model/record_base.h"

class TTournamentDay {
public:
    int ID = -1;
    TDateTime Date = 0;
};

class TTournamentDays : public TRecordCollection<TTournamentDay> {
public:
    using TRecordCollection<TTournamentDay>::TRecordCollection;
};
