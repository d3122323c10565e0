#pragma once
// TLink: a link that places entries of an earlier draw on lines of a later
// one, and its collection TLinks.

#include "model/match_list.h"
#include "model/record_base.h"

#include <QString>

class TLink {
public:
    int ID = -1;
    QString Name;
    // Kept by TMatch::SetLink.
    TMatchList Matches;
};

class TLinks : public TRecordCollection<TLink> {
public:
    using TRecordCollection<TLink>::TRecordCollection;
};
