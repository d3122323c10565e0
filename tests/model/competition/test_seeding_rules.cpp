// Seeding rules: their default lines and which line covers a number of
// entries.

#include "model/competition/seeding_rule.h"

#include "model/competition/seeding_rule_item.h"

#include "model/model_fixture.h"

#include <vector>

namespace {

// Checks how a seeding rule chooses the line for a number of entries. A rule holds lines with a
// MaxEntries limit and a seed count; FindItem sorts them and returns the smallest limit that still
// fits. InitDefaultItems fills an empty rule, and deleting a rule deletes the lines it holds at
// that moment. Lines are also kept in T.SeedingRuleItems, so the tests check both lists.
class SeedingRuleTest : public ModelTest {
protected:
    // Reads the limits in the list's current order without sorting, so a test can see whether
    // FindItem rearranged the lines.
    static std::vector<int> MaxEntries(const TSeedingRule *rule)
    {
        std::vector<int> v;
        for (const TSeedingRuleItem *item : rule->SeedingRuleItems)
            v.push_back(item->MaxEntries);
        return v;
    }
};

TEST_F(SeedingRuleTest, ANewRuleSeedsByRankingTwoPerSection)
{
    TSeedingRule *rule = T.SeedingRules->Add();
    EXPECT_EQ(rule->ID, -1);
    EXPECT_EQ(rule->NumSeedsPerGroup, 1);
    EXPECT_TRUE(rule->SeedPerGroup);
    EXPECT_EQ(rule->NumSeedsPerSection, 2);
    EXPECT_TRUE(rule->SeedPerSection);
    EXPECT_EQ(rule->SeedMethod, smRanking);
    EXPECT_FALSE(rule->IsDefault);
}

TEST_F(SeedingRuleTest, FindItemWithTheDefaultLines)
{
    TSeedingRule *rule = T.SeedingRules->Add();
    int saved = 0;
    T.OnSaveSeedingRuleItem = [&](TSeedingRuleItem *) { ++saved; };
    rule->InitDefaultItems();
    // The second call finds lines already present and adds nothing, so five saves are counted
    // rather than ten.
    rule->InitDefaultItems();
    EXPECT_EQ(saved, 5);
    EXPECT_EQ(MaxEntries(rule), (std::vector<int>{8, 16, 32, 64, 128}));
    struct Case {
        int entries;
        int maxEntries, numSeeds; // 0: none
    };
    // The limit is inclusive: 8 entries use the line for 8, while 9 move to the line for 16 with 4
    // seeds. Fewer than two entries find no line although 8 would cover them, and 129 exceeds the
    // last limit.
    const Case cases[] = {{-3, 0, 0}, {1, 0, 0},    {2, 8, 2},      {8, 8, 2},
                          {9, 16, 4}, {33, 64, 16}, {128, 128, 32}, {129, 0, 0}};
    for (const Case &c : cases) {
        const TSeedingRuleItem *item = rule->FindItem(c.entries);
        if (c.maxEntries == 0) {
            EXPECT_EQ(item, nullptr) << c.entries;
            continue;
        }
        ASSERT_TRUE(item) << c.entries;
        EXPECT_EQ(item->MaxEntries, c.maxEntries) << c.entries;
        EXPECT_EQ(item->NumSeeds, c.numSeeds) << c.entries;
    }
}

TEST_F(SeedingRuleTest, FindItemSortsTheLinesFirst)
{
    TSeedingRule *rule = T.SeedingRules->Add();
    rule->AddSeedingRule(32, 8);
    TSeedingRuleItem *small = rule->AddSeedingRule(8, 2);
    // Two lines share the limit 8. FindItem(5) returns the one added first, with 2 seeds, and
    // leaves the list itself sorted.
    rule->AddSeedingRule(8, 3);
    EXPECT_EQ(rule->FindItem(5), small);
    EXPECT_EQ(MaxEntries(rule), (std::vector<int>{8, 8, 32}));
    // A rule with lines keeps them.
    rule->InitDefaultItems();
    EXPECT_EQ(rule->SeedingRuleItems.Count(), 3);
}

TEST_F(SeedingRuleTest, DeletingARuleDeletesItsLines)
{
    TSeedingRule *rule = T.SeedingRules->Add();
    TSeedingRule *other = T.SeedingRules->Add();
    rule->InitDefaultItems();
    TSeedingRuleItem *moved = rule->SeedingRuleItems.First();
    // Moving one of the five lines before the delete shows that ownership follows SetSeedingRule:
    // four lines go with the rule, and the moved one survives under the other rule.
    moved->SetSeedingRule(other);
    EXPECT_EQ(rule->SeedingRuleItems.Count(), 4);
    EXPECT_EQ(moved->SeedingRule(), other);
    std::vector<TSeedingRule *> deleted;
    int linesDeleted = 0;
    T.OnDeleteSeedingRule = [&](TSeedingRule *r) { deleted.push_back(r); };
    T.OnDeleteSeedingRuleItem = [&](TSeedingRuleItem *) { ++linesDeleted; };
    rule->Delete();
    EXPECT_EQ(deleted, std::vector<TSeedingRule *>{rule});
    EXPECT_EQ(linesDeleted, 4);
    EXPECT_EQ(T.SeedingRules->Count(), 1);
    EXPECT_EQ(T.SeedingRuleItems->Count(), 1);
    moved->Delete();
    EXPECT_EQ(other->SeedingRuleItems.Count(), 0);
    EXPECT_EQ(T.SeedingRuleItems->Count(), 0);
}

} // namespace
