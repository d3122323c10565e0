/*
 * Keeps a seeding rule's line list in step with the line's own rule pointer, and reports saves and
 * deletions through the tournament's events.
 */
#include "model/competition/seeding_rule_item.h"

#include "model/competition/seeding_rule.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TSeedingRuleItem::SetSeedingRule(TSeedingRule *value)
{
    if (FSeedingRule)
        FSeedingRule->SeedingRuleItems.Remove(this);
    FSeedingRule = value;
    if (FSeedingRule)
        FSeedingRule->SeedingRuleItems.Add(this);
}

void TSeedingRuleItem::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveSeedingRuleItem);
}

void TSeedingRuleItem::Delete()
{
    if (FSeedingRule)
        FSeedingRule->SeedingRuleItems.RemoveAll(this);
    FSeedingRule = nullptr;
    TTournament *t = Tournament();
    if (!t)
        return;
    // The event has to fire before the removal below, since the line no longer exists after it.
    DeleteRecord(this, &TTournamentEvents::OnDeleteSeedingRuleItem);
    t->SeedingRuleItems->Remove(this); // frees this line
}
