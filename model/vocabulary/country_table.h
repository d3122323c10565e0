#pragma once
// The built-in table of 256 countries and regions. A few rows depend on the
// sport or on the organisation at the moment the table is built.

#include <QString>
#include <vector>

struct TCountryRow {
    int ID = -1;
    QString Name;
    QString DravoCode;
    QString Code;    // display code
    QString ISOCode; // may be empty
};

// The rows of the table for a sport and organisation, in ID order.
std::vector<TCountryRow> BuiltInCountryRows(int sport, int organization);
