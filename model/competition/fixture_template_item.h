#pragma once
// TFixtureTemplateItem: a row of a fixture template, and its collection
// TFixtureTemplateItems.

#include "model/base/record_base.h"

class TFixtureTemplate;

class TFixtureTemplateItem : public TRecord {
public:
    int ID = -1;
    int Round = 0;
    // Home and away team numbers, 1 to the template's DrawSize.
    int Team1 = 0;
    int Team2 = 0;
    // Location code; 0 lets Execute choose a location.
    int Location = 0;
    // Leg number, 1 to the template's Stages.
    int Stage = 0;
    int RowNr = 0;
    int matchNr = 0;

    // The writer keeps the templates' row lists.
    TFixtureTemplate *FixtureTemplate() const { return FFixtureTemplate; }
    void SetFixtureTemplate(TFixtureTemplate *value);

    // OnSaveFixtureTemplateItem.
    void Save();
    // Leaves its template, fires OnDeleteFixtureTemplateItem and frees
    // itself.
    void Delete();

private:
    TFixtureTemplate *FFixtureTemplate = nullptr;
};

class TFixtureTemplateItems : public TRecordCollection<TFixtureTemplateItem> {
public:
    using TRecordCollection<TFixtureTemplateItem>::TRecordCollection;
};
