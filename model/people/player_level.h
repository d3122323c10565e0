#pragma once
// TPlayerLevel: a playing level of a level type, and its collection
// TPlayerLevels.

#include "model/base/record_base.h"

#include <QString>

class TPlayerLevel : public TRecord {
public:
    int ID = -1;
    QString Name;

    int LevelType() const { return FLevelType; }
    // 0 becomes 1.
    void SetLevelType(int value) { FLevelType = value == 0 ? 1 : value; }

    void Save();
    void Delete();

private:
    int FLevelType = 1;
};

class TPlayerLevels : public TRecordCollection<TPlayerLevel> {
public:
    using TRecordCollection<TPlayerLevel>::TRecordCollection;

    // A new level whose ID is the count after adding.
    TPlayerLevel *Add();
    TPlayerLevel *AddLevel(int ID, int LevelType, const QString &Name);
    // Null for a name empty after trimming; else the first level of the
    // type whose name equals the untrimmed text without regard to case.
    TPlayerLevel *FindName(int levelType, const QString &name) const;
    // Null for ID 0; else the first level with that ID and level type.
    TPlayerLevel *ItemByLevelTypeID(int levelType, int id) const;
};
