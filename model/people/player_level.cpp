/*
 * Saves, deletes, creates and finds the playing levels of a tournament. Saving and deleting are
 * handed to the record protocol together with the matching tournament event. A deletion also
 * clears the pointers that events, leagues, ranking categories and player level entries hold, and
 * only then takes the level out of its collection. New levels are numbered on adding and are not
 * saved by that, so the caller has to do it.
 */
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/ranking_category.h"

#include "common/text_compare.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TPlayerLevel::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSavePlayerLevel);
}

// Without a tournament nothing happens at all: no report and no removal.
void TPlayerLevel::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Reported first, while the other records still point at the level.
    DeleteRecord(this, &TTournamentEvents::OnDeletePlayerLevel);
    // No event or league keeps pointing at the freed level.
    for (TEvent *e : *t->Events) {
        if (e->MaxLevel == this)
            e->MaxLevel = nullptr;
        if (e->MinLevel == this)
            e->MinLevel = nullptr;
    }
    for (TLeague *l : *t->Leagues) {
        if (l->MaxLevel == this)
            l->MaxLevel = nullptr;
        if (l->MinLevel == this)
            l->MinLevel = nullptr;
    }
    for (TRankingCategory *c : *t->RankingCategories)
        if (c->Level == this)
            c->Level = nullptr;
    for (TPlayerLevelEntry *entry : *t->PlayerLevelEntries)
        for (TPlayerLevel **level : {&entry->Level1, &entry->Level2, &entry->Level3})
            if (*level == this)
                *level = nullptr;
    // Must stay the last step, as the level may not be touched once its collection has dropped it.
    t->PlayerLevels->Remove(this);
}

TPlayerLevel *TPlayerLevels::Add()
{
    TPlayerLevel *level = TRecordCollection<TPlayerLevel>::Add();
    level->ID = Count();
    return level;
}

TPlayerLevel *TPlayerLevels::AddLevel(int ID, int LevelType, const QString &Name)
{
    TPlayerLevel *level = Add();
    level->ID = ID;
    // Goes through the setter, which stores 0 as 1. A later search with level type 0 therefore
    // finds nothing; it has to ask for 1.
    level->SetLevelType(LevelType);
    level->Name = Name;
    return level;
}

TPlayerLevel *TPlayerLevels::FindName(int levelType, const QString &name) const
{
    if (name.trimmed().isEmpty())
        return nullptr;
    for (TPlayerLevel *l : *this)
        if (l->LevelType() == levelType && SameText(l->Name, name))
            return l;
    return nullptr;
}

TPlayerLevel *TPlayerLevels::ItemByLevelTypeID(int levelType, int id) const
{
    if (id == 0)
        return nullptr;
    for (TPlayerLevel *l : *this)
        if (l->ID == id && l->LevelType() == levelType)
            return l;
    return nullptr;
}
