#pragma once
// TEventSubMatch: a rubber of an event's team matches, and its collection TEventSubMatches.

#include "model/base/record_base.h"

class TEventSubMatch : public TRecord {
public:
    int ID = -1;
    // The rubber's match type (1, 2, 11, 12 and 101 are singles rubbers).
    int MatchType = 0;
};

class TEventSubMatches : public TRecordCollection<TEventSubMatch> {
public:
    using TRecordCollection<TEventSubMatch>::TRecordCollection;
};
