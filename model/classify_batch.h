#pragma once
// TClassifyBatch: defers the classification of single matches while many
// change; the matches wait in MatchListSave.

#include "model/match_list.h"

class TClassifyBatch {
public:
    // Matches waiting to be classified, in arrival order.
    TMatchList MatchListSave;

    bool InTransaction() const { return FUpdateCount > 0; }

private:
    int FUpdateCount = 0;
};
