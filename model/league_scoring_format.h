#pragma once
// TLeagueScoringFormat: a scoring format of a league, and its collection TLeagueScoringFormats.

#include "model/lists.h"
#include "model/record_base.h"

class TLeagueScoringFormat {
public:
    int ID = -1;
    // Kept by TEvent::SetLeagueScoringFormat.
    TEventList Events;
};

class TLeagueScoringFormats : public TRecordCollection<TLeagueScoringFormat> {
public:
    using TRecordCollection<TLeagueScoringFormat>::TRecordCollection;
};
