#pragma once
// TOnlineEntry: an entry made online, and its collection TOnlineEntries.

#include "model/base/record_base.h"

class TOnlineEntry : public TRecord {
public:
    int ID = -1;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TOnlineEntries : public TRecordCollection<TOnlineEntry> {
public:
    using TRecordCollection<TOnlineEntry>::TRecordCollection;
};
