#pragma once
// TDrawFormatItem: one rule of a draw format (up to MaxEntries entries the
// event is drawn with this composition), its collection TDrawFormatItems
// and the list TDrawFormatItemList that a format keeps of its items.

#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TDrawFormat;

class TDrawFormatItem : public TRecord {
public:
    int ID = 0;
    // Consolation kind of the draws made by the item.
    int Consolation = 0;
    // Draw type code of the draws made by the item.
    int DrawType = 1;
    // Largest pool.
    int MaxGroupSize = 5;
    // The item applies up to this number of entries.
    int MaxEntries = 10;
    // Composition code (model/vocabulary/draw_compositions.h).
    int DrawComposition = 0;
    // Places played off.
    int PlayoffSize = 0;

    // The format the item belongs to. The writer takes the item off both
    // lists of the old format and files it in the new format's list of its
    // stage: MainDrawFormatItems for stage type 1, else QualDrawFormatItems.
    TDrawFormat *DrawFormat() const { return FDrawFormat; }
    void SetDrawFormat(TDrawFormat *value);
    // 1 the main draw, any other value the qualifying; 0 is written as 1,
    // and the item is filed again in its format.
    int StageType() const { return FStageType; }
    void SetStageType(int value);
    // Method of filling the pools (1 or 2); 0 is written as 1 in judo and
    // as 2 in the other sports.
    int GroupMethod() const { return FGroupMethod; }
    void SetGroupMethod(int value);
    // 0 is written as 4.
    int NumQualifiers() const { return FNumQualifiers; }
    void SetNumQualifiers(int value);
    // Places per pool that go on to the play-off; 0 is written as 1.
    int NumToPlayoff() const { return FNumToPlayoff; }
    void SetNumToPlayoff(int value);

    // Compositions 1, 3, 4, 6 and 7.
    bool IsRoundRobin() const;
    // The composition's name, then " (", the consolation kind's name and
    // ")" when the item has a consolation kind.
    QString FullName() const;

    // OnSaveDrawFormatItem; draw formats do not go through the save batch.
    void Save();
    // Leaves its format, fires OnDeleteDrawFormatItem and is freed.
    void Delete();

private:
    TDrawFormat *FDrawFormat = nullptr;
    int FStageType = 1;
    int FGroupMethod = 2;
    int FNumQualifiers = 4;
    int FNumToPlayoff = 1;
};

class TDrawFormatItems : public TRecordCollection<TDrawFormatItem> {
public:
    using TRecordCollection<TDrawFormatItem>::TRecordCollection;
};

class TDrawFormatItemList : public TTypedList<TDrawFormatItem> {
public:
    TDrawFormatItem *GetDrawFormatItem(int index) const { return Get(index); }
    void SetDrawFormatItem(int index, TDrawFormatItem *item) { Put(index, item); }
    // Exchange sort by MaxEntries ascending.
    void Sort();
};
