#pragma once
// TFixtureItem: a dated round of a fixture, and its collection
// TFixtureItems.

#include "common/datetime.h"
#include "model/base/record_base.h"

class TFixture;

class TFixtureItem : public TRecord {
public:
    int ID = -1;
    int Round = 0;
    // The date and time the round is played.
    TDateTime PlayTime = 0;

    TFixture *Fixture() const { return FFixture; }
    // Moves the item between the fixtures' FixtureItems lists.
    void SetFixture(TFixture *value);

    // Fires OnSaveFixtureItem.
    void Save();
    // Leaves its fixture, fires OnDeleteFixtureItem and frees the record.
    void Delete();

private:
    TFixture *FFixture = nullptr;
};

class TFixtureItems : public TRecordCollection<TFixtureItem> {
public:
    using TRecordCollection<TFixtureItem>::TRecordCollection;
};
