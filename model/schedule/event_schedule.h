#pragma once
// TEventSchedule: the day plan of events, and its collection TEventSchedules.

#include "model/base/record_base.h"

class TTournamentDay;

class TEventSchedule : public TRecord {
public:
    int ID = -1;
    TTournamentDay *TournamentDay = nullptr;
};

class TEventSchedules : public TRecordCollection<TEventSchedule> {
public:
    using TRecordCollection<TEventSchedule>::TRecordCollection;
};
