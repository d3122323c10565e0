#pragma once
// TClassifyBatch: defers the classification of single matches while many
// change; the matches wait in MatchListSave and are classified together
// when the outermost level commits.

#include "model/draws/match_list.h"

#include <exception>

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

// Holds one level of the classify batch open for a scope: BeginTransaction
// on construction, Commit on leaving the scope, also by an exception.
class TClassifyBatchGuard {
public:
    explicit TClassifyBatchGuard(TClassifyBatch &batch) : FBatch(batch) { FBatch.BeginTransaction(); }
    // Leaving the scope normally commits, and an error of the commit
    // handler reaches the caller. Leaving it by an exception still commits
    // (what was collected is delivered, the nesting count stays right); an
    // error of the handler is then dropped, as another is on its way.
    ~TClassifyBatchGuard() noexcept(false)
    {
        if (std::uncaught_exceptions() > FExceptions) {
            try {
                FBatch.Commit();
            } catch (...) {
            }
            return;
        }
        FBatch.Commit();
    }
    TClassifyBatchGuard(const TClassifyBatchGuard &) = delete;
    TClassifyBatchGuard &operator=(const TClassifyBatchGuard &) = delete;

private:
    TClassifyBatch &FBatch;
    int FExceptions = std::uncaught_exceptions();
};
