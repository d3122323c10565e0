#pragma once
// The planning-number scheme of the draws and the exact integer logarithms
// that the structure code uses.
//
// A planning number P reads as block B = P div 100000 (0 the main draw;
// consolation draws, plates and compass sections above), row
// r = (P mod 100000) div 1000 (1 the final) and position p = P mod 1000
// (1-based). Knock-out row r holds the regular positions 1 .. 2^(r-1);
// the cell (r, p) is fed by (r+1, 2p-1) and (r+1, 2p) and sends its winner
// to (r-1, (p+1) div 2). Pools use row x 1000 + column, column 0 being the
// entry line of the row's place.

namespace DrawPlanning {

constexpr int Make(int block, int row, int position)
{
    return block * 100000 + row * 1000 + position;
}
constexpr int Block(int planning)
{
    return planning / 100000;
}
constexpr int Row(int planning)
{
    return (planning % 100000) / 1000;
}
constexpr int Position(int planning)
{
    return planning % 1000;
}
// Whether the position is beyond the 2^(row-1) regular positions of its
// row (a play-off or consolation cell in the same row).
bool BeyondRegular(int row, int position);

// 2^k for 0 <= k <= 30, else 0.
int Power2(int k);
// Smallest k with 2^k >= n; -1 for n below 1.
int CeilLog2(int n);
// log2(n) rounded to the nearest integer; -1 for n below 1.
int RoundedLog2(int n);
// log2(a) - log2(b) rounded to the nearest integer; a, b at least 1
// (answers 0 otherwise, callers guard).
int RoundedLog2Ratio(int a, int b);

// Repetitions of the pool grid of a draw type: 1 for types 2 and 4, 2 for
// 8 and 9, 3 for 12 and 13 (a repetition holds both legs of a pairing); 0
// for every other type.
int PoolRepetitions(int drawType);

} // namespace DrawPlanning
