#pragma once
// TRatingSection: a band of an event's entries by rating, and its
// collection TRatingSections. The event writer keeps the events'
// RatingSections in step; TEntry::SetRatingSection keeps Entries.

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/competition/entry_list.h"

class TEvent;

class TRatingSection : public TRecord {
public:
    TRatingSection() = default;
    TRatingSection(const TRatingSection &) = delete;
    TRatingSection &operator=(const TRatingSection &) = delete;

    int ID = -1;
    // Upper and lower bound.
    double Rating2 = 0;
    double Rating1 = 0;
    // The entries placed in the section (kept by TEntry::SetRatingSection).
    TEntryList Entries;

    TEvent *Event() const { return FEvent; }
    void SetEvent(TEvent *value);

    // With entries: Rating1 becomes the average rating of the first entry,
    // Rating2 that of the last (in the order the caller gave Entries).
    void Recalculate();
    // OnSaveRatingSection.
    void Save();
    // Leaves its event, its entries leave it; OnDeleteRatingSection, then
    // freed.
    void Delete();

private:
    TEvent *FEvent = nullptr;
};

class TRatingSections : public TRecordCollection<TRatingSection> {
public:
    using TRecordCollection<TRatingSection>::TRecordCollection;
    // The collection by Rating1, lowest first (exchange sort).
    void Sort();
    // Each takes the other's collection position.
    void ExchangeItems(int index1, int index2);
};
