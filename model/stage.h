#pragma once
// TStage: a stage of an event (main draw, qualifying, ...), and TStages.

#include "model/record_base.h"

#include <QString>

class TEvent;

class TStage {
public:
    int ID = -1;
    QString Name;
    TEvent *Event = nullptr;
    int StageType = 0;
    int DisplayOrder = 0;
};

class TStages : public TRecordCollection<TStage> {
public:
    using TRecordCollection<TStage>::TRecordCollection;
};
