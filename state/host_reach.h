#pragma once
// Which record kinds' saves reach the host (the record kinds of the
// uploaded kinds' table, uploaded_kinds.def): the notifier hands those to
// the save hooks, which queue them for the sender. A change to a record of
// any other kind stays at the station, so a command that changes only such
// a record is not offered there.

#include "model/tournament/tournament_events.h"

bool SaveReachesHost(TRecordKind AKind);
