#pragma once
// TPlayerLevelEntry: a player's levels of one level type, and its
// collection TPlayerLevelEntries. The player writer keeps the players'
// PlayerLevelEntries in step.

#include "model/base/record_base.h"

class TPlayer;
class TPlayerLevel;

class TPlayerLevelEntry : public TRecord {
public:
    int ID = -1;
    int LevelType = 0;
    // Singles, doubles and mixed levels, or none.
    TPlayerLevel *Level1 = nullptr;
    TPlayerLevel *Level2 = nullptr;
    TPlayerLevel *Level3 = nullptr;

    TPlayer *Player() const { return FPlayer; }
    void SetPlayer(TPlayer *value);
    // None of the three levels is set.
    bool IsEmpty() const { return !Level1 && !Level2 && !Level3; }

    // Into the open batch (every time), else OnSavePlayerLevelEntry.
    void Save();
    // Leaves its player, reports the deletion and frees the record.
    void Delete();

private:
    TPlayer *FPlayer = nullptr;
};

class TPlayerLevelEntries : public TRecordCollection<TPlayerLevelEntry> {
public:
    using TRecordCollection<TPlayerLevelEntry>::TRecordCollection;
};
