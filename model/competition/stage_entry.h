#pragma once
// TStageEntry: an entry's admission to a stage (its status there, seeds and
// chip), and its collection TStageEntries.

#include "model/base/record_base.h"

#include <QString>

class TEntry;
class TStage;

class TStageEntry : public TRecord {
public:
    // Tie-break among entries that the seeding cannot tell apart.
    int SeedTB = 0;
    int ID = -1;
    // Status of the entry in the stage (wild card, qualifier, ...).
    int Status = 0;
    int Seed2 = 0;
    int Seed1 = 0;
    int RandomTag = 0;
    int Chip = 0;

    // The writers keep the entry's and the stage's stage-entry lists.
    TEntry *Entry() const { return FEntry; }
    void SetEntry(TEntry *value);
    TStage *Stage() const { return FStage; }
    void SetStage(TStage *value);

    // Into the open batch (once), else OnSaveStageEntry.
    void Save();
    // Leaves its entry and stage, is reported (batch or OnDeleteStageEntry)
    // and freed.
    void Delete();
    // "3", "3/4", or empty when unseeded.
    QString Seed() const;
    // The short text of Status ("WC", "DA" ...); empty for an unknown code.
    QString StatusString() const;
    // StatusString, but empty for the plain acceptances "DA" and "QA".
    QString StatusName() const;
    // Asks the program to open the stage entry's properties
    // (OnStageEntryProperties).
    void Properties();

private:
    TEntry *FEntry = nullptr;
    TStage *FStage = nullptr;
};

class TStageEntries : public TRecordCollection<TStageEntry> {
public:
    using TRecordCollection<TStageEntry>::TRecordCollection;
};
