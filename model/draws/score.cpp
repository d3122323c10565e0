/*
 * Keeps the three values of each set in one flat array and checks the set and column before any
 * access.
 */
#include "model/draws/score.h"

#include <QtGlobal>

namespace {
// Checks nothing itself, so callers validate first; set 2, column 3 gives 1 * 3 + 2 = 5.
size_t Position(int setNr, int column)
{
    return static_cast<size_t>((setNr - 1) * TScore::ColumnCount + (column - 1));
}
} // namespace

int TScore::Get(int setNr, int column) const
{
    const bool valid = ValidIndex(setNr, column);
    Q_ASSERT_X(valid, "TScore::Get", "set or column outside the score");
    return valid ? FValues[Position(setNr, column)] : 0;
}

bool TScore::Set(int setNr, int column, int value)
{
    const bool valid = ValidIndex(setNr, column);
    Q_ASSERT_X(valid, "TScore::Set", "set or column outside the score");
    if (!valid)
        return false;
    FValues[Position(setNr, column)] = value;
    return true;
}

void TScore::ClearSet(int setNr)
{
    if (setNr < 1 || setNr > SetCount)
        return;
    FValues[Position(setNr, 1)] = 0;
    FValues[Position(setNr, 2)] = 0;
    // -1 means no tie-break; a default-constructed score holds 0 here, so operator== finds it
    // unequal to a cleared one.
    FValues[Position(setNr, 3)] = -1;
}

void TScore::Clear()
{
    for (int s = 1; s <= SetCount; ++s)
        ClearSet(s);
}
