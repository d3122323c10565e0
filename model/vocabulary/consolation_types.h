#pragma once
// Consolation kinds of a draw (TDraw::Consolation, the wire value
// "ConsolationTypeID").

constexpr int ConsolationTypeNone = 0;
constexpr int ConsolationTypeFirstRound = 1;
constexpr int ConsolationTypeFirstMatch = 2;
constexpr int ConsolationTypeFullFeedIn = 3;
constexpr int ConsolationTypeCustom = 4;
constexpr int ConsolationTypeTriplePlate = 5;
constexpr int ConsolationTypeRepechageSemiFinalists = 6;
constexpr int ConsolationTypeRepechageAllRounds = 7;

// The repechage ladders: the losers to the semi-finalists, or to every
// round's winners, play on for third place.
constexpr bool IsRepechageConsolation(int consolation)
{
    return consolation == ConsolationTypeRepechageSemiFinalists || consolation == ConsolationTypeRepechageAllRounds;
}
