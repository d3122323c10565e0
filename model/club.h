/*
 * A plain club record whose fields callers set directly; it starts with ID -1 and without a
 * district.
 */
#pragma once
// TClub: a club, and its collection TClubs.

#include "model/lists.h"
#include "model/record_base.h"

#include <QString>

class TDistrict;

class TClub {
public:
    int ID = -1;
    QString Name;
    QString Abbreviation;
    TDistrict *District = nullptr;
    TPaymentList Payments;
};

class TClubs : public TRecordCollection<TClub> {
public:
    using TRecordCollection<TClub>::TRecordCollection;
};
