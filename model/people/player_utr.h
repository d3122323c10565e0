#pragma once
// TPlayerUTR: a player's UTR figures (owned by the player).

class TPlayer;

class TPlayerUTR {
public:
    int ID = -1;
    TPlayer *Player = nullptr;

    // Reports the deletion; the player frees the record.
    void Delete();
};
