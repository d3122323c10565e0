#pragma once
// TRatingSection: a band of an event's entries by rating, and its collection TRatingSections.

#include "model/base/lists.h"
#include "model/base/record_base.h"

class TRatingSection : public TRecord {
public:
    int ID = -1;
    // The entries placed in the section (kept by TEntry::SetRatingSection).
    TEntryList Entries;
};

class TRatingSections : public TRecordCollection<TRatingSection> {
public:
    using TRecordCollection<TRatingSection>::TRecordCollection;
};
