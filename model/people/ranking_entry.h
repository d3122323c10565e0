#pragma once
// TRankingEntry: a player's rank in a ranking list, and its collection
// TRankingEntries. The writers of the list and the player keep their
// RankingEntries in step.

#include "model/base/record_base.h"

#include <QString>

class TPlayer;
class TRankingCategory;

class TRankingEntry : public TRecord {
public:
    int ID = -1;
    // 0: unranked.
    int Rank = 0;
    double Points = 0;

    TRankingCategory *RankingCategory() const { return FRankingCategory; }
    void SetRankingCategory(TRankingCategory *value);
    TPlayer *Player() const { return FPlayer; }
    void SetPlayer(TPlayer *value);

    // Into the open batch (once), else OnSaveRankingEntry.
    void Save();
    // Leaves its list and player, then the batch's delete list or
    // OnDeleteRankingEntry, and is freed.
    void Delete();
    // The points with 2 decimals (4 for organisation 69); empty for 0.
    QString PointsAsString() const;

private:
    TRankingCategory *FRankingCategory = nullptr;
    TPlayer *FPlayer = nullptr;
};

class TRankingEntries : public TRecordCollection<TRankingEntry> {
public:
    using TRecordCollection<TRankingEntry>::TRecordCollection;
};
