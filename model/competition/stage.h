#pragma once
// TStage: a stage of an event (main draw, qualifying, reserve ...) with its
// draws and stage entries, and its collection TStages.
//
// Stage types: 1 main draw, 2 qualifying, 3 lucky losers, 4 pre-qualifying,
// 5 consolation, 8 playoff, 10 group stage, 99 extra, 9998 reserve,
// 9999 exclude (6 and 9 occur as well).

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/draw_stats.h"
#include "model/vocabulary/stage_types.h"

#include <QString>

class TEvent;
class TScoringFormat;

class TStage : public TRecord {
public:
    TStage() = default;
    TStage(const TStage &) = delete;
    TStage &operator=(const TStage &) = delete;

    int ID = -1;
    QString Name;
    int StageType = 0;
    int DrawGroup = 0;
    // Order within the event; a reserve (9998) or exclude (9999) stage has
    // its type as order.
    int DisplayOrder = 0;
    TStageEntryList StageEntries;
    TDrawList Draws;
    TDrawStats DrawStats;

    TEvent *Event() const { return FEvent; }
    // Leaves the old event's Stages, joins the new one's.
    void SetEvent(TEvent *value);
    TEventStatus Status() const { return FStatus; }
    // Scoring formats of the main lines and of the play-off and
    // consolation lines; the writers keep the formats' stage lists.
    TScoringFormat *ScoringFormat() const { return FScoringFormat; }
    void SetScoringFormat(TScoringFormat *value);
    TScoringFormat *ScoringFormatCons() const { return FScoringFormatCons; }
    void SetScoringFormatCons(TScoringFormat *value);

    // False for lucky losers, reserve and exclude.
    bool CanHaveDraws() const { return StageTypeCanHaveDraws(StageType); }
    bool CanDelete() const { return Draws.Count() == 0 && StageEntries.Count() == 0; }
    // Sums the counters of the stage's draws and derives Status.
    void CalculateStats();
    // Into the open batch, else OnSaveStage.
    void Save();
    // Leaves its event, deletes its stage entries, enters the batch or fires
    // OnDeleteStage, and is freed. For a stage that CanDelete allows.
    void Delete();

private:
    TEvent *FEvent = nullptr;
    TEventStatus FStatus = esNoRoster;
    TScoringFormat *FScoringFormat = nullptr;
    TScoringFormat *FScoringFormatCons = nullptr;
};

class TStages : public TRecordCollection<TStage> {
public:
    using TRecordCollection<TStage>::TRecordCollection;
};
