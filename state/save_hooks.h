#pragma once
// TSaveHooks: where the notifier hands the save events that reach the host
// (the record kinds of the uploaded kinds' table, state/uploaded_kinds.def,
// saved outside a batch: SaveReachesHost) before it re-emits them as Qt
// signals. The station's save hooks (TDM, which queues them for the
// sender) implement it; the notifier needs nothing else of the host link.
// Main thread only.

#include "model/tournament/tournament_events.h"

class TSaveHooks {
public:
    virtual ~TSaveHooks() = default;

    // A record of a kind that reaches the host was saved; record is of
    // that kind's record type.
    virtual void SaveRecord(TRecordKind AKind, void *ARecord) = 0;

protected:
    TSaveHooks() = default;
    TSaveHooks(const TSaveHooks &) = default;
    TSaveHooks &operator=(const TSaveHooks &) = default;
};
