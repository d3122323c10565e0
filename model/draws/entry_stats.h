#pragma once
// TEntryStats: the standings record of one pool line, held by the line's
// match (TMatch::EntryStats) and filled by the pool standings.

class TEntryStats {
public:
    // A ranking set by hand (0: none) and the computed one.
    int ManualRanking = 0;
    int CalcRanking = 0;

    int Ranking() const { return ManualRanking != 0 ? ManualRanking : CalcRanking; }
};
