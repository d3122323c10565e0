#pragma once
// TTeamPlayer: the membership of a player in a team, and TTeamPlayers.

#include "model/record_base.h"

class TPlayer;

class TTeamPlayer {
public:
    int ID = -1;
    TPlayer *Player = nullptr;
    TPlayer *Team = nullptr;
    int PlayerOrder = 0;
    bool WithDrawn = false;
};

class TTeamPlayers : public TRecordCollection<TTeamPlayer> {
public:
    using TRecordCollection<TTeamPlayer>::TRecordCollection;
};
