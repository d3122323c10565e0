#pragma once
// The sort values of the rankings and levels that an entry or a player
// may lack: a missing one sorts after every one that is there.

// The order of a player without a ranking (a ranking of 0).
inline constexpr int Unranked = 999999;
// The order of an entry without a level.
inline constexpr int NoLevel = 99999;

// The ranking as it sorts: 0 (none) after every real one.
constexpr int OrUnranked(int ranking)
{
    return ranking == 0 ? Unranked : ranking;
}
