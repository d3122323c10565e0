/*
 * Keeps a membership linked to its person and its team, and answers whether it may be removed. The
 * setters update the TeamPlayers lists at both ends, so changes of person or team have to go
 * through them. Deletion relies on the same setters to undo the links before the collection drops
 * the record.
 */
#include "model/people/team_player.h"

#include "model/competition/entry.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

// The old person's list is updated while FPlayer still points to it. Null only detaches.
void TTeamPlayer::SetPlayer(TPlayer *value)
{
    if (FPlayer)
        FPlayer->TeamPlayers.RemoveItem(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->TeamPlayers.Add(this);
}

void TTeamPlayer::SetTeam(TPlayer *value)
{
    if (FTeam)
        FTeam->TeamPlayers.RemoveItem(this);
    FTeam = value;
    if (FTeam)
        FTeam->TeamPlayers.Add(this);
}

namespace {
// The team on a side of the team match: the first player of the entry of
// that side's source.
const TPlayer *SideTeam(const TMatch *match, int side)
{
    // Each link may be missing, for instance before the draw is filled; the result is then null.
    const TMatch *source = match ? (side == 1 ? match->Source1 : match->Source2) : nullptr;
    const TEntry *entry = source ? source->Entry() : nullptr;
    return entry ? entry->Player1() : nullptr;
}
} // namespace

bool TTeamPlayer::CanDelete() const
{
    if (!Tournament() || !FPlayer)
        return true;
    for (const TSubMatch *s : *Tournament()->SubMatches) {
        // The side's team must match too, because a person may play for another team as well.
        if ((s->Team1Player1 == FPlayer || s->Team1Player2 == FPlayer) && FTeam && SideTeam(s->Match, 1) == FTeam)
            return false;
        if ((s->Team2Player1 == FPlayer || s->Team2Player2 == FPlayer) && FTeam && SideTeam(s->Match, 2) == FTeam)
            return false;
    }
    return true;
}

void TTeamPlayer::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveTeamPlayer);
}

void TTeamPlayer::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Reported first, while person and team are still set; removal comes last because it frees
    // this object.
    DeleteRecord(this, &TTournamentEvents::OnDeleteTeamPlayer);
    SetPlayer(nullptr);
    SetTeam(nullptr);
    t->TeamPlayers->Remove(this);
}

TTeamPlayer *TTeamPlayers::Add()
{
    TTeamPlayer *tp = TRecordCollection<TTeamPlayer>::Add();
    // The counter only goes up, so a number is not reused after a deletion.
    tp->ID = FNextNumber++;
    return tp;
}

TTeamPlayer *TTeamPlayers::ItemByID(int id) const
{
    if (id == 0)
        return nullptr;
    for (TTeamPlayer *tp : *this)
        if (tp->ID == id)
            return tp;
    return nullptr;
}

TTeamPlayer *TTeamPlayers::ItemByTeamPlayer(const TPlayer *team, const TPlayer *player) const
{
    for (TTeamPlayer *tp : *this)
        if (tp->Team() == team && tp->Player() == player)
            return tp;
    return nullptr;
}
