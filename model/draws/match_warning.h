#pragma once
// TMatchWarning: a player warned for a match, and TMatchWarnings.

#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TPlayer;
class TMatch;

class TMatchWarning : public TRecord {
public:
    int ID = -1;
    QString GUID;
    TPlayer *Player = nullptr;
    TMatch *Match = nullptr;
    QString DrawName;
    TDateTime PlayTime = 0;
    // 0 pending, 100 confirmed, 9 and 10 other states.
    int Status = 0;
    TDateTime TimeStamp = 0;

    // Into the open batch (MatchWarningListSave) or OnSaveMatchWarning.
    void Save();
    // Off its match; into the open batch (MatchWarningListDelete, off
    // MatchWarningListSave) or OnDeleteMatchWarning; then freed.
    void Delete();
};

class TMatchWarnings : public TRecordCollection<TMatchWarning> {
public:
    using TRecordCollection<TMatchWarning>::TRecordCollection;
};
