#pragma once
// TPlayerUTR: a player's UTR figures (owned by the player).

class TPlayer;
class TTournament;

class TPlayerUTR {
public:
    int ID = -1;
    TPlayer *Player = nullptr;
    double SinglesPoints = 0;
    double DoublesPoints = 0;
    double SinglesPoints2 = 0;
    double DoublesPoints2 = 0;
    // Status 1: a reliable value.
    int SinglesStatus = 0;
    int DoublesStatus = 0;
    int DoublesMasked = 0;
    int SinglesMasked = 0;

    // The tournament of its player.
    TTournament *Tournament() const;

    // Into the open batch (every time), else OnSavePlayerUTR.
    void Save();
    // Reports the deletion; the player frees the record.
    void Delete();
};
