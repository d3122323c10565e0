#pragma once
// TRatingEntry: a player's rating by kind, and its collection TRatingEntries.

#include "model/base/record_base.h"

class TRatingEntry : public TRecord {
public:
    int ID = -1;
    int RatingType = 0;
    // Singles, doubles and mixed ratings; 0: none.
    double Rating1 = 0;
    double Rating2 = 0;
    double Rating3 = 0;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TRatingEntries : public TRecordCollection<TRatingEntry> {
public:
    using TRecordCollection<TRatingEntry>::TRecordCollection;
};
