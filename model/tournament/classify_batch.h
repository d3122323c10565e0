#pragma once
// TClassifyBatch: defers the classification of single matches while many
// change; the matches wait in MatchListSave and are classified together
// when the outermost level commits.

#include "model/draws/match_list.h"

class TClassifyBatch {
public:
    // Matches waiting to be classified, in arrival order (duplicates
    // allowed).
    TMatchList MatchListSave;

    void BeginTransaction() { ++FUpdateCount; }
    // Closes one level; the outermost classifies the waiting matches on the
    // current tournament.
    void Commit();
    bool InTransaction() const { return FUpdateCount > 0; }

private:
    int FUpdateCount = 0;
};
