#pragma once
// Whether a player of a match is present at the tournament: the rule the
// match dialog shows, the match lists paint and the order of play uses
// (TMatch::IsComplete). Under check-in type 1 the player's own CheckedIn
// flag counts (false for a place without a player); otherwise the match's
// Status bit of the player's place.

class TMatch;

// APlace 0..3 is the match's Player1 .. Player4 (Status bits 0..3); any
// other place is not present.
bool IsPlayerPresent(const TMatch &AMatch, int APlace);
