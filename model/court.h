#pragma once
// TCourt: a court (a table, a mat) and its collection TCourts.

#include "model/match_list.h"
#include "model/record_base.h"

#include <QString>

class TLocation;
class TSubMatch;

class TCourt {
public:
    int ID = -1;
    QString Name;
    int SortOrder = 0;
    TLocation *Location = nullptr;
    // The match and the rubber now on the court.
    TMatch *Match = nullptr;
    TSubMatch *SubMatch = nullptr;
    // Kept by TMatch::SetCourt.
    TMatchList Matches;
};

class TCourts : public TRecordCollection<TCourt> {
public:
    using TRecordCollection<TCourt>::TRecordCollection;
};
