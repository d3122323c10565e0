#pragma once
// TOrderOfPlay: the order of play of one tournament day, and TOrderOfPlays.

#include "model/base/lists.h"
#include "model/base/record_base.h"

class TCourt;
class TTournamentDay;

class TOrderOfPlay : public TRecord {
public:
    int ID = -1;
    TTournamentDay *TournamentDay = nullptr;
    // The courts of the order of play, in column order.
    TCourtList Courts;

    // Fires OnSaveOrderOfPlay.
    void Save();
    // Takes the court out of Courts and saves; nothing when it is not
    // there. Cells on that court stay.
    void RemoveCourt(TCourt *court);
};

class TOrderOfPlays : public TRecordCollection<TOrderOfPlay> {
public:
    using TRecordCollection<TOrderOfPlay>::TRecordCollection;
};
