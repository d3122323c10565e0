#pragma once
// TStageEntry: an entry's place in a stage, and its collection TStageEntries.

#include "model/record_base.h"

class TEntry;
class TStage;

class TStageEntry {
public:
    int ID = -1;
    int Status = 0;
    TEntry *Entry = nullptr;
    TStage *Stage = nullptr;
};

class TStageEntries : public TRecordCollection<TStageEntry> {
public:
    using TRecordCollection<TStageEntry>::TRecordCollection;
};
