#pragma once
// TNote: a note (on a player), and its collection TNotes.

#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TPlayer;

class TNote : public TRecord {
public:
    bool Checked = false;
    int ID = -1;
    QString Note;
    TDateTime TimeStamp = 0;
    TPlayer *Player = nullptr;
    TDateTime DueDate = 0;

    void Save();
    void Delete();
};

class TNotes : public TRecordCollection<TNote> {
public:
    using TRecordCollection<TNote>::TRecordCollection;
};
