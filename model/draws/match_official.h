#pragma once
// TMatchOfficial: an official working in a match in a function, and its
// collection TMatchOfficials. The assignment is in its match's and its
// official's MatchOfficials lists exactly when it points to them.

#include "model/base/record_base.h"

class TMatch;
class TOfficial;
class TOfficialfunction;

class TMatchOfficial : public TRecord {
public:
    int ID = 0;
    TOfficialfunction *OfficialFunction = nullptr;

    TMatch *Match() const { return FMatch; }
    void SetMatch(TMatch *value);
    TOfficial *Official() const { return FOfficial; }
    void SetOfficial(TOfficial *value);

    void Save();
    // Reports the deletion, then takes the assignment off its match and
    // official, and frees it.
    void Delete();

private:
    TMatch *FMatch = nullptr;
    TOfficial *FOfficial = nullptr;
};

class TMatchOfficials : public TRecordCollection<TMatchOfficial> {
public:
    using TRecordCollection<TMatchOfficial>::TRecordCollection;
};
