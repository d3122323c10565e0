/*
 * Links an entry to a stage and orders the lists of such links. SetEntry and SetStage keep the
 * lists on both sides in step with the pointers, and Delete uses them to detach the record before
 * it is reported and freed. The list's sorts run through an exchange sort, several of them over
 * chained comparers. CheckSeedTB draws random numbers for stage entries whose seeding keys are
 * equal and stores them in SeedTB, which CompareSeedTB reads.
 */
#include "model/competition/stage_entry.h"

#include "model/vocabulary/entry_statuses.h"
#include "model/vocabulary/stage_types.h"

#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/vocabulary/code_texts.h"

#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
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
    // Both lists are left first, while the pointers to them are still set; this happens even
    // without a tournament, when nothing is reported or freed.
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
    // Seed1 decides alone: 3 and 0 give "3", 3 and 4 give "3/4", 0 and 4 give an empty text.
    if (Seed1 == 0)
        return QString();
    QString s = QString::number(Seed1);
    if (Seed2 != 0)
        s += u'/' + QString::number(Seed2);
    return s;
}

QString TStageEntry::StatusString() const
{
    return EntryStatusCode(Status);
}

QString TStageEntry::StatusName() const
{
    if (Status == EntryStatusDirectAcceptance || Status == EntryStatusQualifyingAcceptance)
        return QString();
    return StatusString();
}

void TStageEntry::Properties()
{
    TTournament *t = Tournament();
    if (t && t->OnStageEntryProperties)
        t->OnStageEntryProperties(this);
}

// ---------------------------------------------------------------------------
// TStageEntryList

TStageEntry *TStageEntryList::FindEntry(const TEntry *entry) const
{
    for (TStageEntry *se : *this)
        if (se->Entry() == entry)
            return se;
    return nullptr;
}

TStageEntry *TStageEntryList::FindStage(const TStage *stage) const
{
    // A null stage would otherwise match a stage entry that belongs to no stage.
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

int TStageEntryList::NumCompleteEntries() const
{
    int n = 0;
    for (const TStageEntry *se : *this)
        if (se->Entry() && se->Entry()->IsComplete())
            ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Comparers

namespace {
int SeedValue(int seed)
{
    // Unseeded entries, stored as 0, count as 999 and so follow seeds 1 to 998.
    return seed == 0 ? 999 : seed;
}

} // namespace

int TStageEntryList::CompareSeedTB(const TStageEntry *a, const TStageEntry *b)
{
    return a->SeedTB - b->SeedTB;
}

int TStageEntryList::CompareSeed(const TStageEntry *a, const TStageEntry *b)
{
    const int r = SeedValue(a->Seed1) - SeedValue(b->Seed1);
    if (r != 0)
        return r;
    // An entry seeded 3/4 comes before one seeded 3: the missing second seed counts as 999, and 4
    // - 999 is negative.
    return SeedValue(a->Seed2) - SeedValue(b->Seed2);
}

// The accept keys are the entry list's, asked about the stage entries'
// entries.
int TStageEntryList::CompareAcceptType(const TStageEntry *a, const TStageEntry *b)
{
    return CompareStageEntryEntries<&TEntryList::CompareAcceptType>(a, b);
}

int TStageEntryList::CompareAcceptPosition(const TStageEntry *a, const TStageEntry *b)
{
    return CompareStageEntryEntries<&TEntryList::CompareAcceptPosition>(a, b);
}

int TStageEntryList::CompareAcceptTypeEuropeImport(const TStageEntry *a, const TStageEntry *b)
{
    return CompareStageEntryEntries<&TEntryList::CompareAcceptTypeEuropeImport>(a, b);
}

// ---------------------------------------------------------------------------
// Sorts

void TStageEntryList::SortChain(std::initializer_list<TStageEntryCompare> chain)
{
    ListExchangeSort(*this, [&chain](const TStageEntry *a, const TStageEntry *b) {
        // The first comparer that gives a non-zero result decides; stage entries equal under the
        // whole chain, or compared with an empty chain, count as equal.
        for (TStageEntryCompare compare : chain)
            if (const int r = compare(a, b))
                return r;
        return 0;
    });
}

void TStageEntryList::Sort()
{
    ListExchangeSort(*this, [](const TStageEntry *a, const TStageEntry *b) {
        const int da = a->Stage() ? a->Stage()->DisplayOrder() : 0;
        const int db = b->Stage() ? b->Stage()->DisplayOrder() : 0;
        return CompareOrder(da, db);
    });
}

void TStageEntryList::SortAcceptType()
{
    SortChain({&CompareAcceptType, &CompareAcceptPosition});
}

void TStageEntryList::SortRandom()
{
    // The tags are drawn before sorting because a comparison must give the same answer each time
    // it is asked. Old tags are overwritten, and two equal tags leave that pair undecided.
    for (TStageEntry *se : *this)
        se->RandomTag = RandomBetween(1, 10000);
    ListExchangeSort(
        *this, [](const TStageEntry *a, const TStageEntry *b) { return CompareOrder(a->RandomTag, b->RandomTag); });
}

void TStageEntryList::CheckSeedTB(const std::function<TSeedTieKeys(const TStageEntry *)> &keys)
{
    // Ranking groups outside 1 to 998 get no tie-break: such stage entries are passed over and
    // their SeedTB stays as it was.
    auto tieable = [](const TSeedTieKeys &k) { return k.RankingGroup >= 1 && k.RankingGroup <= 998; };
    for (TStageEntry *e : *this) {
        const TSeedTieKeys key = keys(e);
        if (!tieable(key))
            continue;
        // A separate list takes the shuffle, so the order of the list being walked is not
        // disturbed. With keys A, B, A, the two A entries receive 1 and 2 in random order and B
        // keeps its SeedTB.
        TStageEntryList tied;
        tied.Add(e);
        for (TStageEntry *other : *this)
            if (other != e && keys(other) == key)
                tied.Add(other);
        if (tied.Count() < 2)
            continue;
        tied.SortRandom();
        int n = 0;
        for (TStageEntry *member : tied) {
            member->SeedTB = ++n;
            member->Save();
        }
    }
}
