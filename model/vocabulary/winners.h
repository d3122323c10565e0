#pragma once
// Winner codes of a match or a rubber (TMatch::Winner, TSubMatch::Winner),
// also what the winner rules of the score answer.

constexpr int WinnerNone = 0;
constexpr int WinnerSide1 = 1;
constexpr int WinnerSide2 = 2;
constexpr int WinnerLevel = 3; // a draw: neither side won

// One side won (not level, not undecided).
constexpr bool IsSideWinner(int winner)
{
    return winner == WinnerSide1 || winner == WinnerSide2;
}
