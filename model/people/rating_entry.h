#pragma once
// TRatingEntry: a player's rating by kind, and its collection TRatingEntries.

#include "model/base/record_base.h"

class TRatingEntry : public TRecord {
public:
    int ID = -1;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TRatingEntries : public TRecordCollection<TRatingEntry> {
public:
    using TRecordCollection<TRatingEntry>::TRecordCollection;
};
