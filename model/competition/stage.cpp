/*
 * Keeps stages tied to their events, numbers them in display order and sums the progress of their
 * draws. SetEvent maintains the event's stage list, and SetDisplayOrder pins reserve and exclude
 * stages to their type as order, a rule on which the renumbering in CheckDisplayOrder and MoveBy
 * builds. Both renumbering methods save only stages whose order changes. Deleting a stage detaches
 * it from its event, stage entries, scoring formats and draws before it is reported and freed.
 */
#include "model/competition/stage.h"

#include "model/vocabulary/stage_types.h"

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/message_service.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <QCoreApplication>

#include <algorithm>

// ---------------------------------------------------------------------------
// TStage

void TStage::SetEvent(TEvent *value)
{
    if (FEvent)
        FEvent->Stages.RemoveItem(this);
    FEvent = value;
    if (FEvent)
        FEvent->Stages.Add(this);
}

void TStage::SetDisplayOrder(int value)
{
    FDisplayOrder = value;
    // StageType must be set before this is called: for a reserve stage a value of 3 is replaced by
    // 9998, but a type assigned later leaves the order as it was.
    if (IsExclusiveStageType(StageType))
        FDisplayOrder = StageType;
}

void TStage::CalculateStats()
{
    // The counters below are added up with +=, so old totals must go first or a second call would
    // double them.
    DrawStats.Clear();
    DrawStats.NumEntries = StageEntries.Count();
    DrawStats.NumDraws = Draws.Count();
    for (TDraw *d : Draws) {
        d->CalculateStats();
        const TDrawStats &ds = *d->DrawStats;
        DrawStats.NumScheduled += ds.NumScheduled;
        DrawStats.NumNotScheduled += ds.NumNotScheduled;
        DrawStats.NumMatches += ds.NumMatches;
        DrawStats.NumResults += ds.NumResults;
        DrawStats.NumEntriesInDraw += ds.NumEntriesInDraw;
    }
    DrawStats.CalculateProgress();
    FStatus = DrawStatsToEventStatus(DrawStats);
}

void TStage::Save()
{
    SaveRecord(this, &TDravoTransaction::StageListSave, &TTournamentEvents::OnSaveStage);
}

void TStage::Delete()
{
    SetEvent(nullptr);
    TTournament *t = Tournament();
    // Takes the first entry afresh on each pass, because Delete takes the entry off this list and
    // would upset an iterator.
    while (TStageEntry *se = StageEntries.First()) {
        se->Delete();
        StageEntries.RemoveAll(se);
    }
    // No scoring format keeps pointing at the freed stage.
    SetScoringFormat(nullptr);
    SetScoringFormatCons(nullptr);
    // Without a tournament the stage is detached but neither reported nor freed.
    if (!t)
        return;
    // No draw keeps pointing at the freed stage.
    for (TDraw *d : *t->Draws)
        if (d->Stage == this)
            d->Stage = nullptr;
    DeleteRecord(this, &TDravoTransaction::StageListDelete, &TDravoTransaction::StageListSave,
                 &TTournamentEvents::OnDeleteStage);
    t->Stages->Remove(this); // frees this stage
}

// ---------------------------------------------------------------------------
// TStages

void TStages::Sort()
{
    const int n = Count();
    for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Both items are fetched anew in the inner loop, since a swap puts another stage at i.
            const TStage *a = Items(i);
            const TStage *b = Items(j);
            int r = (a->DisplayOrder() > b->DisplayOrder()) - (a->DisplayOrder() < b->DisplayOrder());
            if (r == 0)
                r = CompareText(a->Name, b->Name);
            if (r > 0)
                std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
        }
    }
}

// ---------------------------------------------------------------------------
// TStageList

TStage *TStageList::ItemByID(int id) const
{
    if (id == 0)
        return nullptr;
    for (TStage *s : *this)
        if (s->ID == id)
            return s;
    return nullptr;
}

TStage *TStageList::ItemByStageType(int stageType) const
{
    for (TStage *s : *this)
        if (s->StageType == stageType)
            return s;
    return nullptr;
}

int TStageList::NewStageOrder() const
{
    int highest = 0;
    // Reserve and exclude stages are passed over, or their 9998 and 9999 would set the next
    // number. Orders 1, 2 and 9998 give 3; an empty list gives 1.
    for (const TStage *s : *this)
        if (!IsExclusiveStageType(s->StageType))
            highest = std::max(highest, s->DisplayOrder());
    return std::max(highest + 1, 1);
}

void TStageList::Sort()
{
    ListExchangeSort(*this, [](const TStage *a, const TStage *b) {
        const int ea = a->Event() ? a->Event()->SortOrder : 0;
        const int eb = b->Event() ? b->Event()->SortOrder : 0;
        if (ea != eb)
            return ea < eb ? -1 : 1;
        return (a->DisplayOrder() > b->DisplayOrder()) - (a->DisplayOrder() < b->DisplayOrder());
    });
}

void TStageList::CheckDisplayOrder()
{
    Sort();
    for (int i = 0; i < Count(); ++i) {
        TStage *s = GetStage(i);
        // Orders 2, 5 and 9998 become 1, 2 and 9998. The type is used for exclusive stages because
        // SetDisplayOrder would force it anyway; comparing with i + 1 would save them on every
        // call.
        const int order = IsExclusiveStageType(s->StageType) ? s->StageType : i + 1;
        if (s->DisplayOrder() != order) {
            s->SetDisplayOrder(order);
            s->Save();
        }
    }
}

void TStageList::MoveUp(TStage *stage)
{
    MoveBy(stage, -1);
}

void TStageList::MoveDown(TStage *stage)
{
    MoveBy(stage, +1);
}

void TStageList::MoveBy(TStage *stage, int step)
{
    const int i = IndexOf(stage);
    if (i < 0)
        return;
    const int j = i + step;
    // Relies on Items giving null for an index outside the list, such as -1 when the first stage
    // is moved up.
    const TStage *neighbour = Items(j);
    if (stage->IsExclusive() || (neighbour && neighbour->IsExclusive())) {
        ShowModelMessage(QCoreApplication::translate("TStageList", "You cannot move the reserve or exclude stage."));
        return;
    }
    if (!neighbour)
        return;
    Exchange(i, j);
    for (int k = 0; k < Count(); ++k) {
        TStage *s = GetStage(k);
        if (s->IsExclusive() || s->DisplayOrder() == k)
            continue;
        s->SetDisplayOrder(k);
        s->Save();
    }
}

TStage *TStageList::LastStage(bool ignoreNoDraws) const
{
    // The first stage in list order that passes wins, so the result depends on how the list is
    // sorted.
    for (TStage *s : *this) {
        if (!s->CanHaveDraws() || s->StageType == StageTypeConsolation || s->StageType == StageType6 ||
            s->StageType == StageType9)
            continue;
        if (ignoreNoDraws && s->Draws.Count() == 0)
            continue;
        return s;
    }
    return nullptr;
}
