#pragma once
// TSeedingRule: how many seeds a draw gets for its number of entries (one
// line per entry limit), by which measure players are seeded, and whether
// seeds are spread per group and per section; and its collection
// TSeedingRules.

#include "model/base/collections.h"
#include "model/base/record_base.h"

#include <QString>

class TSeedingRuleItem;

// By which measure players are seeded.
using TSeedMethod = unsigned char;
constexpr TSeedMethod smRanking = 0;
constexpr TSeedMethod smRating = 1;
constexpr TSeedMethod smPoints = 2;
constexpr TSeedMethod smLevel = 3;
constexpr TSeedMethod smRecentForm = 4;
constexpr TSeedMethod smWTN = 5;
constexpr TSeedMethod smWTNRanking = 6;
constexpr TSeedMethod smUTR = 7;
constexpr TSeedMethod smRRPercentage = 8;

// The lines of a rule.
class TSeedingRuleItemList : public TPointerList<TSeedingRuleItem> {
public:
    TSeedingRuleItem *GetSeedingRuleItem(int index) const { return Items(index); }
    // By MaxEntries, ascending (exchange sort).
    void Sort();
};

class TSeedingRule : public TRecord {
public:
    int ID = -1;
    QString Name;
    bool IsDefault = false;
    int NumSeedsPerGroup = 1;
    bool SeedPerGroup = true;
    int NumSeedsPerSection = 2;
    bool SeedPerSection = true;
    TSeedMethod SeedMethod = smRanking;
    // Kept by TSeedingRuleItem::SetSeedingRule.
    TSeedingRuleItemList SeedingRuleItems;

    // OnSaveSeedingRule.
    void Save();
    // Deletes its lines, fires OnDeleteSeedingRule and frees itself.
    void Delete();
    // A new line of this rule with the two values, saved.
    TSeedingRuleItem *AddSeedingRule(int maxEntries, int numSeeds);
    // A rule without lines gets (8, 2), (16, 4), (32, 8), (64, 16) and
    // (128, 32) as (MaxEntries, NumSeeds).
    void InitDefaultItems();
    // Sorts the lines; then the line with the smallest MaxEntries that
    // covers numEntries. Null below 2 entries or beyond every line.
    TSeedingRuleItem *FindItem(int numEntries);
};

class TSeedingRules : public TRecordCollection<TSeedingRule> {
public:
    using TRecordCollection<TSeedingRule>::TRecordCollection;
};
