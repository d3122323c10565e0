#pragma once
// TPlayerUTR: a player's UTR figures (owned by the player).

class TPlayer;
class TTournament;

class TPlayerUTR {
public:
    int ID = -1;
    TPlayer *Player = nullptr;

    // The tournament of its player.
    TTournament *Tournament() const;

    // Reports the deletion; the player frees the record.
    void Delete();
};
