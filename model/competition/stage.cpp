#include "model/competition/stage.h"

#include "model/vocabulary/stage_types.h"

#include "model/base/list_sort.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <algorithm>
#include <set>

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

namespace {
// The counters of one draw: its real matches (both sides fed) and the
// distinct entries on its cells.
void AddDrawCounters(const TDraw *draw, TDrawStats &stats)
{
    std::set<const TEntry *> entries;
    for (const TMatch *m : draw->Matches) {
        if (m->Entry())
            entries.insert(m->Entry());
        if (!m->Source1 || !m->Source2)
            continue;
        ++stats.NumMatches;
        if (m->Completed())
            ++stats.NumResults;
        else if (m->PlayTime() != 0)
            ++stats.NumScheduled;
        else
            ++stats.NumNotScheduled;
    }
    stats.NumEntriesInDraw += static_cast<int>(entries.size());
}
} // namespace

void TStage::CalculateStats()
{
    DrawStats.Clear();
    DrawStats.NumEntries = StageEntries.Count();
    DrawStats.NumDraws = Draws.Count();
    for (const TDraw *d : Draws)
        AddDrawCounters(d, DrawStats);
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
    while (TStageEntry *se = StageEntries.First()) {
        se->Delete();
        StageEntries.RemoveAll(se);
    }
    // No scoring format keeps pointing at the freed stage.
    SetScoringFormat(nullptr);
    SetScoringFormatCons(nullptr);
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
// TStageList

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
    for (const TStage *s : *this)
        if (!IsExclusiveStageType(s->StageType))
            highest = std::max(highest, s->DisplayOrder);
    return std::max(highest + 1, 1);
}

void TStageList::Sort()
{
    ListExchangeSort(*this, [](const TStage *a, const TStage *b) {
        const int ea = a->Event() ? a->Event()->SortOrder : 0;
        const int eb = b->Event() ? b->Event()->SortOrder : 0;
        if (ea != eb)
            return ea < eb ? -1 : 1;
        return (a->DisplayOrder > b->DisplayOrder) - (a->DisplayOrder < b->DisplayOrder);
    });
}

TStage *TStageList::LastStage(bool ignoreNoDraws) const
{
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
