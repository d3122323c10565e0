#pragma once
// TTeamPlayer: the membership of a person in a team, and TTeamPlayers. The
// membership is in the TeamPlayers list of its person and of its team
// exactly when it points to them.

#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TPlayer;

class TTeamPlayer : public TRecord {
public:
    // The collection's running number of the membership (no host ID).
    int ID = -1;
    int PlayerOrder = 0;
    int WithDrawalReason = 0;
    QString WithDrawalNote;
    bool WithDrawn = false;
    TDateTime WithDrawalDate = 0;
    TPlayer *WithDrawalReplacedByPlayer = nullptr;

    TPlayer *Player() const { return FPlayer; }
    void SetPlayer(TPlayer *value);
    TPlayer *Team() const { return FTeam; }
    void SetTeam(TPlayer *value);
    // A bit set; 0 becomes 1.
    int Role() const { return FRole; }
    void SetRole(int value) { FRole = value == 0 ? 1 : value; }
    // Role bit 1 or 4 is set.
    bool IsPlayer() const { return (FRole & 1) != 0 || (FRole & 4) != 0; }
    // False when a rubber of the tournament has the person playing for
    // this team.
    bool CanDelete() const;

    void Save();
    // Reports the deletion, then takes the membership off its person and
    // team, and frees it.
    void Delete();

private:
    TPlayer *FPlayer = nullptr;
    TPlayer *FTeam = nullptr;
    int FRole = 1;
};

class TTeamPlayers : public TRecordCollection<TTeamPlayer> {
public:
    using TRecordCollection<TTeamPlayer>::TRecordCollection;

    // A new membership numbered by the collection, from 0.
    TTeamPlayer *Add();
    // Null for ID 0; else the membership with that running number.
    TTeamPlayer *ItemByID(int id) const;
    TTeamPlayer *ItemByTeamPlayer(const TPlayer *team, const TPlayer *player) const;

private:
    int FNextNumber = 0;
};
