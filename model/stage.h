#pragma once
// TStage: a stage of an event (main draw, qualifying, ...), and TStages.

#include "model/lists.h"
#include "model/record_base.h"

#include <QString>

class TEvent;
class TScoringFormat;

class TStage {
public:
    int ID = -1;
    QString Name;
    TEvent *Event = nullptr;
    int StageType = 0;
    int DisplayOrder = 0;
    // The stage's stage entries (kept by the stage entries' Stage writer).
    TStageEntryList StageEntries;

    // Scoring formats of the main lines and of the play-off and
    // consolation lines; the writers keep the formats' stage lists.
    TScoringFormat *ScoringFormat() const { return FScoringFormat; }
    void SetScoringFormat(TScoringFormat *value);
    TScoringFormat *ScoringFormatCons() const { return FScoringFormatCons; }
    void SetScoringFormatCons(TScoringFormat *value);

private:
    TScoringFormat *FScoringFormat = nullptr;
    TScoringFormat *FScoringFormatCons = nullptr;
};

class TStages : public TRecordCollection<TStage> {
public:
    using TRecordCollection<TStage>::TRecordCollection;
};
