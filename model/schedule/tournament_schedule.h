#pragma once
// TTournamentSchedule: a schedule record of a match, and its collection TTourmamentSchedules.

#include "model/base/record_base.h"

class TLocation;
class TMatch;
class TTournamentDay;

class TTournamentSchedule : public TRecord {
public:
    int ID = -1;
    TMatch *Match = nullptr;
    // The day and venue the record counts for (deleting either deletes it).
    TTournamentDay *TournamentDay = nullptr;
    TLocation *Location = nullptr;

    // Clears its match's reference, fires OnDeleteTournamentSchedule and
    // frees the record.
    void Delete();
};

class TTourmamentSchedules : public TRecordCollection<TTournamentSchedule> {
public:
    using TRecordCollection<TTournamentSchedule>::TRecordCollection;
};
