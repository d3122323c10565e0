/*
 * Chooses between two sources of presence, the player's own flag and a bit of the match status,
 * once places outside 0 to 3 are turned away.
 */
#include "model/people/player_presence.h"

#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/check_in_types.h"

bool IsPlayerPresent(const TMatch &AMatch, int APlace)
{
    if (APlace < 0 || APlace > 3)
        return false;
    const TTournament *tournament = AMatch.Tournament();
    if (tournament && tournament->CheckInType == CheckInTypePerPlayer) {
        const TPlayer *players[] = {AMatch.Player1(), AMatch.Player2(), AMatch.Player3(), AMatch.Player4()};
        return players[APlace] && players[APlace]->CheckedIn;
    }
    // A match without a tournament also ends here. Status 5 has bits 1 and 4 set, so places 0 and
    // 2 are present.
    return (AMatch.Status & (1 << APlace)) != 0;
}
