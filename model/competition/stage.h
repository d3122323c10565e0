#pragma once
// TStage: a stage of an event (main draw, qualifying, reserve ...) with its
// draws and stage entries, and its collection TStages.
//
// Stage types: 1 main draw, 2 qualifying, 3 lucky losers, 4 pre-qualifying,
// 5 consolation, 8 playoff, 10 group stage, 99 extra, 9998 reserve,
// 9999 exclude (6 and 9 occur as well).

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/competition/stage_lists.h"
#include "model/draws/draw_stats.h"
#include "model/vocabulary/stage_types.h"

#include <QString>

class TEntry;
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
    TStageEntryList StageEntries;
    // Kept by the draws' Stage writers; TDraw::Delete takes a draw off.
    TDrawList Draws;
    TDrawStats DrawStats;
    // The column by which a view last sorted the stage's entries, and the
    // entry last selected there.
    int LastSortColumn = 0;
    TEntry *SelectedEntry = nullptr;

    // Order within the event; a reserve (9998) or exclude (9999) stage
    // always has its type as order, whatever is written.
    int DisplayOrder() const { return FDisplayOrder; }
    void SetDisplayOrder(int value);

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
    // Reserve or exclude.
    bool IsExclusive() const { return IsExclusiveStageType(StageType); }
    // Lucky losers.
    bool IsNonExclusive() const { return StageType == StageTypeLuckyLosers; }
    // The main draw.
    bool IsFinal() const { return StageType == StageTypeMain; }
    bool CanDelete() const { return Draws.Count() == 0 && StageEntries.Count() == 0; }
    // Counts the stage entries and draws, sums the counters of the draws
    // (each computed afresh) and derives Status.
    void CalculateStats();
    // Into the open batch (twice when saved twice), else OnSaveStage.
    void Save();
    // Leaves its event, deletes its stage entries, enters the batch or fires
    // OnDeleteStage, and is freed. For a stage that CanDelete allows.
    void Delete();

private:
    TEvent *FEvent = nullptr;
    TEventStatus FStatus = esNoRoster;
    int FDisplayOrder = 0;
    TScoringFormat *FScoringFormat = nullptr;
    TScoringFormat *FScoringFormatCons = nullptr;
};

class TStages : public TRecordCollection<TStage> {
public:
    using TRecordCollection<TStage>::TRecordCollection;

    // Exchange sort of the collection by DisplayOrder, then name ignoring
    // case.
    void Sort();
};
