#pragma once
// TDrawFormat: a draw format, and its collection TDrawFormats.

#include "model/base/lists.h"
#include "model/base/record_base.h"

class TDrawFormat : public TRecord {
public:
    int ID = -1;
    // Kept by TEvent::SetDrawFormat and TLeague::SetDrawFormat.
    TEventList Events;
    TLeagueList Leagues;
};

class TDrawFormats : public TRecordCollection<TDrawFormat> {
public:
    using TRecordCollection<TDrawFormat>::TRecordCollection;
};
