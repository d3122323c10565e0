#pragma once
// TScore: the score of a match or rubber, 7 sets x 3 columns (side 1,
// side 2, tie-break points of the set). An empty set is 0, 0 with a
// tie-break of -1 (none). Access is by set 1..7 and column 1..3; an index
// outside refuses: it asserts in debug builds, writes nothing and reads 0.

#include <array>

class TScore {
public:
    static constexpr int SetCount = 7;
    static constexpr int ColumnCount = 3;

    // Every value 0 (tie-breaks included).
    TScore() = default;

    static bool ValidIndex(int setNr, int column)
    {
        return setNr >= 1 && setNr <= SetCount && column >= 1 && column <= ColumnCount;
    }
    int Get(int setNr, int column) const;
    // False (and nothing written) for an index outside the score.
    bool Set(int setNr, int column, int value);
    // The set back to 0, 0 with no tie-break (-1).
    void ClearSet(int setNr);
    // Every set cleared.
    void Clear();

    // Stored flat: set s, column c at (s - 1) x 3 + (c - 1).
    const std::array<int, SetCount * ColumnCount> &Values() const { return FValues; }

    bool operator==(const TScore &other) const = default;

private:
    std::array<int, SetCount * ColumnCount> FValues{};
};
