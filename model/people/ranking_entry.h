#pragma once
// TRankingEntry: a player's rank in a ranking list, and its collection TRankingEntries.

#include "model/base/record_base.h"

class TRankingEntry : public TRecord {
public:
    int ID = -1;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TRankingEntries : public TRecordCollection<TRankingEntry> {
public:
    using TRecordCollection<TRankingEntry>::TRecordCollection;
};
