#pragma once
// Bye order of the bracket sizes 2 to 512, and the normalisation of the
// odd ITF draw sizes to the next bracket size.

#include <vector>

// Refills the nine lists (they are filled once on first use).
void FillByeTables();
// The bye order of a bracket of `size` lines (index 0 first), or null when
// size is not 2, 4, ..., 512.
const std::vector<int> *ByeTable(int size);
// Bye number of a position: size minus its 0-based index in the list, so
// the first entry has number `size` and the last 1; 0 for an unknown size
// or position.
int ByePositionNumber(int size, int position);
// Whether a bye match loses its round and match numbers: never.
bool IsUnnumberedByeMatch(int drawSize, int round, int position, bool &flag);
void NormaliseITFMainDrawSize(int &mainDrawSize, int &mainMaxEntries);
void NormaliseITFQualDrawSize(int &qualDrawSize, int &qualEndSize, int &qualMaxEntries);
