#pragma once
// TDravoTransaction: the tournament's save and delete batch. While it is
// open, the Save and Delete of the record kinds that have a list here
// collect the record or its ID instead of firing the tournament's events.

#include "model/lists.h"
#include "model/match_list.h"

#include <vector>

class TDravoTransaction {
public:
#define FX_DELETE_LIST(Name) std::vector<int> Name;
#define FX_SAVE_LIST(Name, ListType) ListType Name;
#include "model/transaction_lists.def"
#undef FX_DELETE_LIST
#undef FX_SAVE_LIST

    bool InTransaction() const { return FUpdateCount > 0; }
    // Opens one more level.
    void BeginTransaction() { ++FUpdateCount; }

    // Empties every list (the records are not touched): nothing collected
    // may point at a record that the tournament frees.
    void ClearLists();

private:
    int FUpdateCount = 0;
};
