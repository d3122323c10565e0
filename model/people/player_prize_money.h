#pragma once
// TPlayerPrizeMoney: the prize money of a player, and its collection TPlayerPrizeMoneys.

#include "model/base/record_base.h"

class TPlayerPrizeMoney : public TRecord {
public:
    int ID = -1;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TPlayerPrizeMoneys : public TRecordCollection<TPlayerPrizeMoney> {
public:
    using TRecordCollection<TPlayerPrizeMoney>::TRecordCollection;
};
