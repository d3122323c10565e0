/*
 * Works out what each set is played to, and keeps scoring formats linked both ways with the stages
 * and league lines that use them. A league format finds the scoring format for a match type
 * through its lines, one line per type. Every setter leaves the old owner's list before joining
 * the new one's, and the Delete methods rely on this: they detach users through the setters,
 * report the deletion and only then remove the record from its collection.
 */
#include "model/competition/scoring_format.h"

#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sports.h"

#include "common/text_compare.h"
#include "model/competition/event.h"
#include "model/competition/league_scoring_format.h"
#include "model/competition/league_scoring_format_item.h"
#include "model/competition/stage.h"
#include "model/draws/match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

// Types with a fixed winning score ignore both score arguments. A type not listed here falls back
// to defaultScore without any notice, so a new set type with a score of its own needs a case.
int SetTypeScore(int setType, int formatScore, int defaultScore)
{
    switch (setType) {
    case SetTypeMatchTieBreak10:
    case SetTypeTenPoints:
    case SetTypeMatchTieBreak10SuddenDeath:
        return 10;
    case SetTypeMatchTieBreakOnePoint:
        return 1;
    case SetTypeMatchTieBreak7:
    case SetTypeSevenPoints:
    case SetTypeMatchTieBreak7SuddenDeath:
        return 7;
    case SetTypeShortSet:
    case SetTypeFastFour:
    case SetTypeFastFour111:
    case SetTypeFastFour114:
        return 4;
    case SetTypeAdvantageSet:
        return 6;
    case SetTypeProSet:
        return 8;
    case SetTypeMatchTieBreak15:
        return 15;
    case SetTypeNinePoints:
        return 9;
    case SetTypeElevenSuddenDeath:
        return 11;
    case SetTypePointTotals:
        return 21;
    case SetTypeSixteenPoints:
        return 16;
    case SetTypeFormatScore:
        return formatScore;
    case SetTypeNoScore:
        return 0;
    default:
        return defaultScore;
    }
}

// ---------------------------------------------------------------------------
// TScoringFormat

TScoringFormat::TScoringFormat(TTournament *tournament) : TRecord(tournament)
{
    // The values are copied once, so later changes to the tournament's settings do not reach
    // existing formats. Without a tournament both stay 0.
    if (TTournament *t = Tournament()) {
        NumSets = t->NumSets;
        Score = t->DefaultScore;
    }
}

void TScoringFormat::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveScoringFormat);
}

void TScoringFormat::Delete()
{
    // Each setter call takes the object out of the list being read, so Last moves on until the
    // list is empty and the loop ends.
    while (TLeagueScoringFormatItem *item = LeagueScoringFormatItems.Last())
        item->SetScoringFormat(nullptr);
    while (TStage *stage = Stages.Last())
        stage->SetScoringFormat(nullptr);
    while (TStage *stage = ConsStages.Last())
        stage->SetScoringFormatCons(nullptr);
    // Matches point to the format directly and it has no list of them, so the tournament's whole
    // match collection is searched.
    TTournament *t = Tournament();
    // No line keeps the freed format.
    if (t)
        for (TMatch *m : *t->Matches)
            if (m->ScoringFormat == this)
                m->ScoringFormat = nullptr;
    DeleteRecord(this, &TTournamentEvents::OnDeleteScoringFormat);
    if (t)
        t->ScoringFormats->Remove(this);
}

void TScoringFormat::MakeDefault()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Old defaults are cleared first, this format included if it was one, so that only this one is
    // marked at the end. Formats whose flag does not change are not saved.
    for (TScoringFormat *f : *t->ScoringFormats) {
        if (f->IsDefault) {
            f->IsDefault = false;
            f->Save();
        }
    }
    IsDefault = true;
    Save();
}

int TScoringFormat::NumSetsToWin() const
{
    // Best of 3 gives 3 / 2 + 1 = 2 and best of 5 gives 3; an unset NumSets of 0 gives 1.
    return NumSets == 1 ? 1 : NumSets / 2 + 1;
}

int TScoringFormat::SetTypeForSet(int setNum) const
{
    // Sets count from 1: with NumSets 3, sets 1 and 2 use SetType and set 3 LastSetType. The only
    // set of a one-set format is its last, so SetType plays no part there.
    return setNum == NumSets ? LastSetType : SetType;
}

int TScoringFormat::SetScore(int setNum) const
{
    const TTournament *t = Tournament();
    return SetTypeScore(SetTypeForSet(setNum), Score, t ? t->DefaultScore : 0);
}

// ---------------------------------------------------------------------------
// TScoringFormats

TScoringFormat *TScoringFormats::Add()
{
    return TRecordCollection<TScoringFormat>::Add(Tournament());
}

TScoringFormat *TScoringFormats::ItemByName(const QString &name) const
{
    return FindIf([&name](const TScoringFormat *f) { return SameText(f->Name, name); });
}

TScoringFormat *TScoringFormats::ItemByType(int numSets, int setType, int lastSetType) const
{
    return FindIf([=](const TScoringFormat *f) {
        return f->NumSets == numSets && f->SetType == setType && f->LastSetType == lastSetType;
    });
}

TScoringFormat *TScoringFormats::DefaultScoring()
{
    if (TScoringFormat *f = FindIf([](const TScoringFormat *f) { return f->IsDefault; }))
        return f;
    // The first format stands in without being marked, so its IsDefault stays false.
    if (Count() > 0)
        return Items(0);
    // Asking for the default of an empty collection therefore adds and saves a record.
    TScoringFormat *f = Add();
    f->IsDefault = true;
    f->Name = QStringLiteral("Default");
    f->Save();
    return f;
}

// ---------------------------------------------------------------------------
// TLeagueScoringFormatItem

void TLeagueScoringFormatItem::SetLeagueScoringFormat(TLeagueScoringFormat *value)
{
    if (FLeagueScoringFormat)
        FLeagueScoringFormat->LeagueScoringFormatItems.RemoveItem(this);
    FLeagueScoringFormat = value;
    if (FLeagueScoringFormat)
        FLeagueScoringFormat->LeagueScoringFormatItems.Add(this);
}

void TLeagueScoringFormatItem::SetScoringFormat(TScoringFormat *value)
{
    if (FScoringFormat)
        FScoringFormat->LeagueScoringFormatItems.RemoveItem(this);
    FScoringFormat = value;
    if (FScoringFormat)
        FScoringFormat->LeagueScoringFormatItems.Add(this);
}

void TLeagueScoringFormatItem::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveLeagueScoringFormatItem);
}

void TLeagueScoringFormatItem::Delete()
{
    // Both owners' lists must drop the line before Remove, or they would keep a pointer to a freed
    // record.
    SetLeagueScoringFormat(nullptr);
    SetScoringFormat(nullptr);
    DeleteRecord(this, &TTournamentEvents::OnDeleteLeagueScoringFormatItem);
    if (TTournament *t = Tournament())
        t->LeagueScoringFormatItems->Remove(this);
}

TLeagueScoringFormatItem *TLeagueScoringFormatItems::Add()
{
    return TRecordCollection<TLeagueScoringFormatItem>::Add(Tournament());
}

TLeagueScoringFormatItem *TLeagueScoringFormatItemList::FindMatchType(int matchType) const
{
    for (TLeagueScoringFormatItem *item : *this)
        if (item->MatchType == matchType)
            return item;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TLeagueScoringFormat

void TLeagueScoringFormat::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveLeagueScoringFormat);
}

void TLeagueScoringFormat::Delete()
{
    // Events merely lose their reference, while the lines are deleted with the format. Each item's
    // Delete leaves the list through SetLeagueScoringFormat, which ends the loop.
    DetachEvents();
    while (TLeagueScoringFormatItem *item = LeagueScoringFormatItems.Last())
        item->Delete();
    DeleteRecord(this, &TTournamentEvents::OnDeleteLeagueScoringFormat);
    if (TTournament *t = Tournament())
        t->LeagueScoringFormats->Remove(this);
}

TScoringFormat *TLeagueScoringFormat::MatchTypeScoringFormat(int matchType) const
{
    // A null result means either that the match type has no line or that its line has no format
    // set.
    TLeagueScoringFormatItem *item = LeagueScoringFormatItems.FindMatchType(matchType);
    return item ? item->ScoringFormat() : nullptr;
}

void TLeagueScoringFormat::InitDefaultItems()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Makes 11 types, or 12 for badminton, where 103 follows 102. Types that already have a line
    // are skipped below, so a second call adds nothing.
    std::vector<int> matchTypes = {1, 2, 3, 4, 5, 101, 102};
    if (t->Sport == SportBadminton)
        matchTypes.push_back(103);
    for (int mt : {11, 12, 13, 14})
        matchTypes.push_back(mt);
    for (int mt : matchTypes) {
        if (LeagueScoringFormatItems.FindMatchType(mt))
            continue;
        TLeagueScoringFormatItem *item = t->LeagueScoringFormatItems->Add();
        // The owner is set before Save, so the line already names it when it is reported. No
        // scoring format is assigned here.
        item->SetLeagueScoringFormat(this);
        item->MatchType = mt;
        item->Save();
    }
}

TLeagueScoringFormat *TLeagueScoringFormats::Add()
{
    return TRecordCollection<TLeagueScoringFormat>::Add(Tournament());
}

TLeagueScoringFormat *TLeagueScoringFormats::DefaultScoring()
{
    if (TLeagueScoringFormat *f = FindIf([](const TLeagueScoringFormat *f) { return f->IsDefault; }))
        return f;
    if (Count() > 0)
        return Items(0);
    TLeagueScoringFormat *f = Add();
    f->IsDefault = true;
    f->Name = QStringLiteral("Default");
    f->Save();
    return f;
}

void TLeagueScoringFormat::DetachEvents()
{
    while (TEvent *e = Events.Last())
        e->SetLeagueScoringFormat(nullptr);
}

// ---------------------------------------------------------------------------
// The writers of the records that name a format keep the format's lists.

void TStage::SetScoringFormat(TScoringFormat *value)
{
    // A stage using one format for both kinds of matches stands in its Stages and its ConsStages,
    // so the two setters each maintain their own list.
    if (FScoringFormat)
        FScoringFormat->Stages.RemoveItem(this);
    FScoringFormat = value;
    if (FScoringFormat)
        FScoringFormat->Stages.Add(this);
}

void TStage::SetScoringFormatCons(TScoringFormat *value)
{
    if (FScoringFormatCons)
        FScoringFormatCons->ConsStages.RemoveItem(this);
    FScoringFormatCons = value;
    if (FScoringFormatCons)
        FScoringFormatCons->ConsStages.Add(this);
}

int SetTypeOf(const TScoringFormat *format, int setNum)
{
    return format ? format->SetTypeForSet(setNum) : SetTypeDefault;
}
