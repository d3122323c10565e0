#pragma once
// TSeedingRuleItem: a line of a seeding rule (up to MaxEntries entries,
// NumSeeds seeds), and its collection TSeedingRuleItems.

#include "model/base/record_base.h"

class TSeedingRule;

class TSeedingRuleItem : public TRecord {
public:
    int ID = -1;
    int NumSeeds = 0;
    // The largest number of entries the line covers.
    int MaxEntries = 0;

    // The writer keeps the rules' line lists.
    TSeedingRule *SeedingRule() const { return FSeedingRule; }
    void SetSeedingRule(TSeedingRule *value);

    // OnSaveSeedingRuleItem.
    void Save();
    // Leaves its rule, fires OnDeleteSeedingRuleItem and frees itself.
    void Delete();

private:
    TSeedingRule *FSeedingRule = nullptr;
};

class TSeedingRuleItems : public TRecordCollection<TSeedingRuleItem> {
public:
    using TRecordCollection<TSeedingRuleItem>::TRecordCollection;
};
