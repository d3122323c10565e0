#pragma once
// TPlayerEntryFormItem: a player's answer to an entry-form question.

#include "model/base/record_base.h"

#include <QString>

class TEntryFormItem;
class TPlayer;

class TPlayerEntryFormItem : public TRecord {
public:
    int ID = -1;
    int Quantity = 0;
    TEntryFormItem *EntryFormItem = nullptr;
    TPlayer *Player = nullptr;
    QString Text;

    // Takes the answer off its player, reports the deletion and frees it.
    void Delete();
};

class TPlayerEntryFormItems : public TRecordCollection<TPlayerEntryFormItem> {
public:
    using TRecordCollection<TPlayerEntryFormItem>::TRecordCollection;
};
