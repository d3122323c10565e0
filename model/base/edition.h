#pragma once
// The federation edition the model runs as: 0 (the station's, for the whole
// run) or one of the federation layouts 1, 2 and 5 to 8, which change texts
// and rules of a few records.

inline int TournamentEdition = 0;

constexpr bool IsFederationEdition(int edition)
{
    return edition == 1 || edition == 2 || (edition >= 5 && edition <= 8);
}
