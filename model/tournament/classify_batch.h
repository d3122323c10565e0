#pragma once
// TClassifyBatch: defers the classification of single matches while many
// change; the matches wait in MatchListSave and are classified together
// when the outermost level commits.

#include "model/base/batch_guard.h"
#include "model/draws/match_list.h"

class TTournament;

class TClassifyBatch {
public:
    // The tournament whose matches the outermost Commit classifies.
    explicit TClassifyBatch(TTournament *tournament = nullptr) : FTournament(tournament) {}
    TClassifyBatch(const TClassifyBatch &) = delete;
    TClassifyBatch &operator=(const TClassifyBatch &) = delete;

    // Matches waiting to be classified, in arrival order (duplicates
    // allowed).
    TMatchList MatchListSave;

    void BeginTransaction() { ++FUpdateCount; }
    // Closes one level; the outermost classifies the waiting matches on the
    // batch's tournament.
    void Commit();
    bool InTransaction() const { return FUpdateCount > 0; }
    TTournament *Tournament() const { return FTournament; }

private:
    TTournament *FTournament;
    int FUpdateCount = 0;
};

// Holds one level of the classify batch open for a scope.
using TClassifyBatchGuard = TBatchGuard<TClassifyBatch>;
