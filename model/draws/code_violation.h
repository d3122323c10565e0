#pragma once
// TCodeViolation: a code violation with its fine, and TCodeViolations.

#include "common/currency.h"
#include "model/base/record_base.h"

class TCodeViolation : public TRecord {
public:
    int ID = -1;
    int Code = 0;
    Currency Fine;

    // Takes the violation off every match and player list, reports the
    // deletion and frees it.
    void Delete();
};

class TCodeViolations : public TRecordCollection<TCodeViolation> {
public:
    using TRecordCollection<TCodeViolation>::TRecordCollection;
};
