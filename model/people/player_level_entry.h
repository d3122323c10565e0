#pragma once
// TPlayerLevelEntry: a player's level by kind, and its collection TPlayerLevelEntries.

#include "model/base/record_base.h"

class TPlayerLevel;

class TPlayerLevelEntry : public TRecord {
public:
    int ID = -1;
    int LevelType = 0;
    // Singles, doubles and mixed levels, or none.
    TPlayerLevel *Level1 = nullptr;
    TPlayerLevel *Level2 = nullptr;
    TPlayerLevel *Level3 = nullptr;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TPlayerLevelEntries : public TRecordCollection<TPlayerLevelEntry> {
public:
    using TRecordCollection<TPlayerLevelEntry>::TRecordCollection;
};
