#pragma once
// Sport codes (TTournamentSettings::Sport, 0 .. 16, sent by the host).
// Sports the model has no rule of its own for are carried by number.

constexpr int SportTennis = 0;
constexpr int SportSquash = 1;
constexpr int SportBadminton = 2;
constexpr int SportTableTennis = 3;
constexpr int SportVolleyball = 4;
constexpr int SportJudo = 13;
constexpr int SportTennisVariant = 15;    // scored and ranked as tennis
constexpr int SportBadmintonVariant = 16; // scored and ranked as badminton
constexpr int SportHighest = 16;

// Sets in games to 6 with tie-breaks, the tennis standing rules and stages.
constexpr bool IsTennisScored(int sport)
{
    return sport == SportTennis || sport == SportTennisVariant;
}
