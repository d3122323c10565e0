/*
 * Keeps a row's template pointer and the template's row list in step, through attaching, moving
 * and deletion.
 */
#include "model/competition/fixture_template_item.h"

#include "model/competition/fixture_template.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TFixtureTemplateItem::SetFixtureTemplate(TFixtureTemplate *value)
{
    // The old list is left before the pointer changes, since the pointer is the only way back to
    // it.
    if (FFixtureTemplate)
        FFixtureTemplate->FixtureTemplateItems.Remove(this);
    FFixtureTemplate = value;
    if (FFixtureTemplate)
        FFixtureTemplate->FixtureTemplateItems.Add(this);
}

void TFixtureTemplateItem::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveFixtureTemplateItem);
}

void TFixtureTemplateItem::Delete()
{
    // Leaving the list comes first, so the template never holds a freed row.
    if (FFixtureTemplate)
        FFixtureTemplate->FixtureTemplateItems.RemoveAll(this);
    FFixtureTemplate = nullptr;
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteFixtureTemplateItem);
    t->FixtureTemplateItems->Remove(this); // frees this row
}
