#pragma once
// TRule: a standing rule of the pools, and the vocabulary TRules.

#include "model/base/record_base.h"

#include <QString>

class TRule : public TRecord {
public:
    bool Active = false;
    int RuleID = 0;
    QString Caption;
};

class TRules : public TRecordCollection<TRule> {
public:
    using TRecordCollection<TRule>::TRecordCollection;
    // The first rule with that RuleID; null for 0 or when none has it.
    TRule *ItemByID(int id) const
    {
        if (id == 0)
            return nullptr;
        return FindIf([id](const TRule *r) { return r->RuleID == id; });
    }
};
