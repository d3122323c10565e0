#pragma once
// TOrderOfPlayItem: one cell of an order of play (round x 1000 + court ID),
// and TOrderOfPlayItems.

#include "model/base/record_base.h"

class TOrderOfPlay;
class TMatch;
class TSubMatch;

class TOrderOfPlayItem : public TRecord {
public:
    int ID = -1;
    int Planning = 0;
    TOrderOfPlay *OrderOfPlay = nullptr;
    TMatch *Match = nullptr;
    TSubMatch *SubMatch = nullptr;
    // Conflict marking of the cell (not stored): 0 none, 4 a conflict in
    // the same round, 3 one round apart, 2 two apart, 1 further apart.
    int Highlight = 0;

    int RoundNr() const { return Planning / 1000; }
    // Into the open batch (OOPItemListSave) or OnSaveOrderOfPlayItem.
    void Save();
};

class TOrderOfPlayItems : public TRecordCollection<TOrderOfPlayItem> {
public:
    using TRecordCollection<TOrderOfPlayItem>::TRecordCollection;
};
