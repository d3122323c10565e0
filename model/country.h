#pragma once
// TCountry: a country or region, and TCountries (the tournament's
// Countries and Counties).

#include "model/record_base.h"

#include <QString>

class TCountry {
public:
    int ID = -1;
    QString Name;
    QString DravoCode;
    // Display code.
    QString Code;
    QString ISOCode;
    int ImageIndex = -1;
};

class TCountries : public TRecordCollection<TCountry> {
public:
    using TRecordCollection<TCountry>::TRecordCollection;
};
