#pragma once
// Check-in type codes (TTournamentSettings::CheckInType, host setting
// 1003): where a player's presence at a match is kept.

// Bits 0 to 3 of the match's status byte (players 1 to 4 present); every
// code other than CheckInTypePerPlayer reads the status byte.
constexpr int CheckInTypeMatchStatus = 0;
// Each player's own CheckedIn flag.
constexpr int CheckInTypePerPlayer = 1;
