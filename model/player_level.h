#pragma once
// TPlayerLevel: a playing level, and its collection TPlayerLevels.

#include "model/record_base.h"

#include <QString>

class TPlayerLevel {
public:
    int ID = -1;
    QString Name;
    int LevelType = 0;
};

class TPlayerLevels : public TRecordCollection<TPlayerLevel> {
public:
    using TRecordCollection<TPlayerLevel>::TRecordCollection;
};
