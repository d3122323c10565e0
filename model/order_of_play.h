#pragma once
// TOrderOfPlay: the order of play of one tournament day, and TOrderOfPlays.

#include "model/record_base.h"

class TTournamentDay;

class TOrderOfPlay {
public:
    int ID = -1;
    TTournamentDay *TournamentDay = nullptr;
};

class TOrderOfPlays : public TRecordCollection<TOrderOfPlay> {
public:
    using TRecordCollection<TOrderOfPlay>::TRecordCollection;
};
