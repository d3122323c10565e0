/*
 * Chooses a number of seeds from the size of the entry, using lines that each hold an upper limit
 * and a seed count. Lines may be added in any order, because FindItem sorts them before it
 * searches.
 */
#include "model/competition/seeding_rule.h"

#include "model/base/list_sort.h"
#include "model/competition/seeding_rule_item.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

// ---------------------------------------------------------------------------
// TSeedingRuleItemList

void TSeedingRuleItemList::Sort()
{
    const int n = Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (Items(i)->MaxEntries > Items(j)->MaxEntries)
                Exchange(i, j);
}

// ---------------------------------------------------------------------------
// TSeedingRule

void TSeedingRule::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveSeedingRule);
}

void TSeedingRule::Delete()
{
    while (TSeedingRuleItem *item = SeedingRuleItems.First()) {
        // Taking the line out of the list before deleting it makes sure the loop moves on and
        // never meets a freed line.
        SeedingRuleItems.RemoveAll(item);
        item->Delete();
    }
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteSeedingRule);
    t->SeedingRules->Remove(this); // frees this rule
}

TSeedingRuleItem *TSeedingRule::AddSeedingRule(int maxEntries, int numSeeds)
{
    TTournament *t = Tournament();
    if (!t)
        return nullptr;
    TSeedingRuleItem *item = t->SeedingRuleItems->Add();
    item->SetSeedingRule(this);
    item->MaxEntries = maxEntries;
    item->NumSeeds = numSeeds;
    item->Save();
    return item;
}

void TSeedingRule::InitDefaultItems()
{
    // A rule with even one line is left untouched, so the defaults never mix with lines already
    // there.
    if (SeedingRuleItems.Count() > 0)
        return;
    for (const auto &[maxEntries, numSeeds] : {std::pair{8, 2}, {16, 4}, {32, 8}, {64, 16}, {128, 32}})
        AddSeedingRule(maxEntries, numSeeds);
}

TSeedingRuleItem *TSeedingRule::FindItem(int numEntries)
{
    SeedingRuleItems.Sort();
    if (numEntries < 2)
        return nullptr;
    // The ascending order makes the first fit the tightest: with the default lines, 20 entries
    // pass over 8 and 16 and get (32, 8), while 129 get null.
    for (TSeedingRuleItem *item : SeedingRuleItems)
        if (item->MaxEntries >= numEntries)
            return item;
    return nullptr;
}
