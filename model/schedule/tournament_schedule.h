#pragma once
// TTournamentSchedule: a schedule record of a match, and its collection TTourmamentSchedules.

#include "model/base/record_base.h"

class TMatch;

class TTournamentSchedule : public TRecord {
public:
    int ID = -1;
    TMatch *Match = nullptr;

    // Clears its match's reference, fires OnDeleteTournamentSchedule and
    // frees the record.
    void Delete();
};

class TTourmamentSchedules : public TRecordCollection<TTournamentSchedule> {
public:
    using TRecordCollection<TTournamentSchedule>::TRecordCollection;
};
