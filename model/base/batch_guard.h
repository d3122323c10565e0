#pragma once
// TBatchGuard: holds one level of a batch (anything with BeginTransaction
// and Commit: the save batch, the classify batch) open for a scope.
//
// Leaving the scope normally commits, and an error of the commit handler
// reaches the caller. Leaving it by an exception still commits (what was
// collected is delivered, the nesting count stays right); an error of the
// handler is then dropped, as another is already on its way.

#include <exception>

template <typename Batch>
class TBatchGuard {
public:
    explicit TBatchGuard(Batch &batch) : FBatch(batch) { FBatch.BeginTransaction(); }
    ~TBatchGuard() noexcept(false)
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
    TBatchGuard(const TBatchGuard &) = delete;
    TBatchGuard &operator=(const TBatchGuard &) = delete;

private:
    Batch &FBatch;
    int FExceptions = std::uncaught_exceptions();
};
