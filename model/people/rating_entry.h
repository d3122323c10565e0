#pragma once
// TRatingEntry: a player's ratings of one rating type, and its collection
// TRatingEntries. The player writer keeps the players' RatingEntries in
// step.

#include "model/base/record_base.h"

class TPlayer;

class TRatingEntry : public TRecord {
public:
    int ID = -1;
    int RatingType = 0;
    // Singles, doubles and mixed ratings; 0: none.
    double Rating1 = 0;
    double Rating2 = 0;
    double Rating3 = 0;

    TPlayer *Player() const { return FPlayer; }
    void SetPlayer(TPlayer *value);

    // Into the open batch (every time), else OnSaveRatingEntry.
    void Save();
    // Leaves its player, reports the deletion and frees the record.
    void Delete();

private:
    TPlayer *FPlayer = nullptr;
};

class TRatingEntries : public TRecordCollection<TRatingEntry> {
public:
    using TRecordCollection<TRatingEntry>::TRecordCollection;
};
