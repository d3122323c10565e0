#pragma once
// TFirstMatch: a player's first match to play in one entry, as found by
// TPlayer::MakeFirstMatches. Owned by the player's FirstMatches list.

class TEntry;
class TMatch;
class TPlayer;

enum TFirstMatchStatus { fmNoDrawMade, fmNotInDraw, fmNotScheduled, fmScheduled, fmLost };

class TFirstMatch {
public:
    TMatch *Match = nullptr;
    TPlayer *Player = nullptr;
    TEntry *Entry = nullptr;
    TFirstMatchStatus Status = fmNotInDraw;
};
