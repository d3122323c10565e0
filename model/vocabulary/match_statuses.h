#pragma once
// The status byte of a match (TMatch::Status), a set of bits: which
// players are present at the match, and which were told of its play time.

constexpr int MatchStatusNone = 0;
constexpr int MatchStatusPlayer1Present = 0x01; // side 1, first player
constexpr int MatchStatusPlayer2Present = 0x02; // side 1, partner
constexpr int MatchStatusPlayer3Present = 0x04; // side 2, first player
constexpr int MatchStatusPlayer4Present = 0x08; // side 2, partner
constexpr int MatchStatusPlayer1Warned = 0x10;
constexpr int MatchStatusPlayer2Warned = 0x20;
constexpr int MatchStatusPlayer3Warned = 0x40;
constexpr int MatchStatusPlayer4Warned = 0x80;
