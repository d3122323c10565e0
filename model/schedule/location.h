#pragma once
// TLocation: a venue with courts, and its collection TLocations.

#include "model/lists.h"
#include "model/match_list.h"
#include "model/record_base.h"

#include <QString>

class TLocation {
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
