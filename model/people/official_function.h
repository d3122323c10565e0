#pragma once
// TOfficialfunction: a function an official can have in a match, and its
// collection TOfficialFunctions.

#include "model/base/record_base.h"

#include <QString>

class TOfficialfunction : public TRecord {
public:
    int ID = 0;
    QString Name;

    void Save();
    // Reports the deletion, clears the match assignments' references to the
    // function and frees it.
    void Delete();
};

class TOfficialFunctions : public TRecordCollection<TOfficialfunction> {
public:
    using TRecordCollection<TOfficialfunction>::TRecordCollection;
};
