#include "model/competition/stage_entry.h"

#include "model/vocabulary/stage_types.h"

#include "model/competition/entry.h"
#include "model/competition/stage.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <algorithm>

void TStageEntry::SetEntry(TEntry *value)
{
    if (FEntry)
        FEntry->StageEntries.RemoveItem(this);
    FEntry = value;
    if (FEntry)
        FEntry->StageEntries.Add(this);
}

void TStageEntry::SetStage(TStage *value)
{
    if (FStage)
        FStage->StageEntries.RemoveItem(this);
    FStage = value;
    if (FStage)
        FStage->StageEntries.Add(this);
}

void TStageEntry::Save()
{
    SaveRecord(this, &TDravoTransaction::StageEntryListSave, &TTournamentEvents::OnSaveStageEntry, TBatchAdd::Once);
}

void TStageEntry::Delete()
{
    SetEntry(nullptr);
    SetStage(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    // Nothing collected may point at the freed record.
    DeleteRecord(this, &TDravoTransaction::StageEntryListDelete, &TDravoTransaction::StageEntryListSave,
                 &TTournamentEvents::OnDeleteStageEntry);
    t->StageEntries->Remove(this);
}

QString TStageEntry::Seed() const
{
    if (Seed1 == 0)
        return QString();
    QString s = QString::number(Seed1);
    if (Seed2 != 0)
        s += u'/' + QString::number(Seed2);
    return s;
}

// ---------------------------------------------------------------------------

TStageEntry *TStageEntryList::FindEntry(const TEntry *entry) const
{
    for (TStageEntry *se : *this)
        if (se->Entry() == entry)
            return se;
    return nullptr;
}

TStageEntry *TStageEntryList::FindStage(const TStage *stage) const
{
    if (!stage)
        return nullptr;
    for (TStageEntry *se : *this)
        if (se->Stage() == stage)
            return se;
    return nullptr;
}

TStageEntry *TStageEntryList::FindStageType(int stageType) const
{
    if (stageType == StageTypeNone)
        return nullptr;
    for (TStageEntry *se : *this)
        if (se->Stage() && se->Stage()->StageType == stageType)
            return se;
    return nullptr;
}
