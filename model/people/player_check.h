#pragma once
// TPlayerCheck: a check remark on a player (no ID, never saved), and the
// report collection TPlayerCheckList.

#include "model/base/record_base.h"

#include <QString>

class TPlayer;

class TPlayerCheck : public TRecord {
public:
    TPlayer *Player = nullptr;
    QString Comment;
};

class TPlayerCheckList : public TRecordCollection<TPlayerCheck> {
public:
    using TRecordCollection<TPlayerCheck>::TRecordCollection;
};
