#pragma once
// TPlayerWTN: a player's WTN figures (owned by the player).

class TPlayer;
class TTournament;

class TPlayerWTN {
public:
    int ID = -1;
    int WTNSinglesConfidence = 0;
    double WTNSinglesPoints = 0;
    int WTNDoublesConfidence = 0;
    double WTNDoublesPoints = 0;
    TPlayer *Player = nullptr;

    // The tournament of its player.
    TTournament *Tournament() const;

    // Into the open batch (every time), else OnSavePlayerWTN.
    void Save();
    // Reports the deletion; the player frees the record.
    void Delete();
};
