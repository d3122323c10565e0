#pragma once
// TStat: a statistic column of pool tables, and the vocabulary TStats.

#include "model/base/record_base.h"

#include <QString>

class TStat : public TRecord {
public:
    bool Visible = true;
    int StatID = 0;
    QString Title;
    // Column heading.
    QString Caption;
    int Columns = 1;
    int Width = 45;
    // A combined column shows these two statistics side by side.
    int StatIDLeft = 0;
    int StatIDRight = 0;
};

class TStats : public TRecordCollection<TStat> {
public:
    using TRecordCollection<TStat>::TRecordCollection;
    // The first statistic with that StatID; null for 0 or when none.
    TStat *ItemByID(int id) const
    {
        if (id == 0)
            return nullptr;
        return FindIf([id](const TStat *s) { return s->StatID == id; });
    }
};
