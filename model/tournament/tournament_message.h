#pragma once
// TTournamentMessage: a message to a player, and its collection TTournamentMessages.

#include "model/base/record_base.h"

class TPlayer;

class TTournamentMessage : public TRecord {
public:
    int ID = -1;
    TPlayer *Player = nullptr;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TTournamentMessages : public TRecordCollection<TTournamentMessage> {
public:
    using TRecordCollection<TTournamentMessage>::TRecordCollection;
};
