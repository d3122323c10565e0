#pragma once
// TLeague: a league that groups events, and its collection TLeagues.

#include "model/record_base.h"

#include <QString>

class TLeague {
public:
    int ID = -1;
    QString Name;
};

class TLeagues : public TRecordCollection<TLeague> {
public:
    using TRecordCollection<TLeague>::TRecordCollection;
};
