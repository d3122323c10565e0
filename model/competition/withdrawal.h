#pragma once
// TWithDrawal: a withdrawal or retirement, and its collection TWithdrawals.

#include "model/base/record_base.h"

class TWithDrawal : public TRecord {
public:
    int ID = -1;

    // Reports the deletion and frees the record; the lists of the players
    // no longer hold it.
    void Delete();
};

class TWithdrawals : public TRecordCollection<TWithDrawal> {
public:
    using TRecordCollection<TWithDrawal>::TRecordCollection;
};
