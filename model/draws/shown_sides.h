#pragma once
// The sides of a match as every view shows them. Side 1 (entry 1, players
// 1 and 2) normally comes first and side 2 (entry 2, players 3 and 4)
// second; under the match's ReverseHomeAway side 2 comes first. Lists,
// dialogs, cards and sheets show the sides this way and map rows, score
// columns and winner buttons back to the match's own numbering when they
// write. The exchange is its own inverse: each mapping below turns the
// match's numbering into the shown one and the shown one back.

#include <QString>

#include <array>

class TEntry;
class TMatch;
class TPlayer;

// The match's side (1 or 2) shown in place ASide, which is also the place
// where the match's side ASide is shown.
int ShownSide(const TMatch &AMatch, int ASide);

// A winner code in the other numbering: 1 and 2 exchanged under
// ReverseHomeAway; none, level and any other code as they are.
int ShownWinner(const TMatch &AMatch, int AWinner);

// The match's players in the order shown: element r is the index (0 to 3,
// Player1 to Player4) of the player shown in row r.
std::array<int, 4> ShownOrder(const TMatch &AMatch);

// The player shown in row ARow (0 to 3); null for another row or a place
// without a player.
TPlayer *ShownPlayer(const TMatch &AMatch, int ARow);

// The entry shown in place ASide (1 or 2); null for another place or a
// side without an entry.
TEntry *ShownEntry(const TMatch &AMatch, int ASide);

// The score text read from the side shown first: the reverse score under
// ReverseHomeAway.
QString ShownScore(const TMatch &AMatch);
