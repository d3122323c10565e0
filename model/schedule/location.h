#pragma once
// TLocation: a venue with courts, and its collection TLocations.

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/match_list.h"

#include <QString>

class TLocation : public TRecord {
public:
    int ID = -1;
    QString Name;
    TCourtList Courts;
    // Kept by TMatch::SetLocation.
    TMatchList Matches;
};

class TLocations : public TRecordCollection<TLocation> {
public:
    using TRecordCollection<TLocation>::TRecordCollection;
};
