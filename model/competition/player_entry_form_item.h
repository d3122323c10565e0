#pragma once
// TPlayerEntryFormItem: a player's answer to a question of the entry form,
// and TPlayerEntryFormItems, the tournament's collection of the answers.
//
// An answer is in its player's and its question's PlayerEntryFormItems
// exactly when its Player and EntryFormItem are those: both are written
// only through their setters. The fees of a player's answers are part of
// the player's TotalFee (TPlayerEntryFormItemList::TotalFee).

#include "model/base/record_base.h"

#include <QString>

class TEntryFormItem;
class TPlayer;

class TPlayerEntryFormItem : public TRecord {
public:
    // The host's ID.
    int ID = 0;
    // The answer to a quantity or a yes/no question (above 0: yes).
    int Quantity = 0;
    // The answer to a text question.
    QString Text;

    TPlayer *Player() const { return FPlayer; }
    // Leaves the old player's PlayerEntryFormItems and joins the end of
    // the new one's.
    void SetPlayer(TPlayer *value);
    TEntryFormItem *EntryFormItem() const { return FEntryFormItem; }
    // The same for the questions' PlayerEntryFormItems.
    void SetEntryFormItem(TEntryFormItem *value);

    // Into the open batch (PlayerEntryFormItemListSave, again when saved
    // again), else OnSavePlayerEntryFormItem.
    void Save();
    // Leaves its player and question, leaves the batch, fires
    // OnDeletePlayerEntryFormItem (never batched) and is freed.
    void Delete();

private:
    TPlayer *FPlayer = nullptr;
    TEntryFormItem *FEntryFormItem = nullptr;
};

class TPlayerEntryFormItems : public TRecordCollection<TPlayerEntryFormItem> {
public:
    using TRecordCollection<TPlayerEntryFormItem>::TRecordCollection;
};
