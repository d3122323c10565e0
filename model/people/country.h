#pragma once
// TCountry: a country or region, and TCountries (the tournament's
// Countries and Counties). The built-in table of countries is built into
// the tournament's Countries by InitCountries each time a tournament is
// loaded, so that the host only sends a country's DravoCode.

#include "model/base/record_base.h"

#include <QHash>
#include <QString>

class TCountry : public TRecord {
public:
    int ID = -1;
    QString Name;
    // Display code: shown on screen and printouts, and names the flag picture.
    QString Code;
    // Index of the flag picture; the built-in table sets it to the ID.
    int ImageIndex = -1;
    // ISO 3166-1 alpha-3 code; empty where none applies.
    QString ISOCode;
    // The maker's code, the one the host sends.
    QString DravoCode;

    // Countries are never saved or deleted one by one: both do nothing.
    void Save() {}
    void Delete() {}
};

class TCountries : public TRecordCollection<TCountry> {
public:
    using TRecordCollection<TCountry>::TRecordCollection;

    // Copies the fields of value into the item at index; nothing for an
    // index out of range.
    void SetItem(int index, const TCountry &value);

    // The finders answer null for a text that is empty after trimming
    // blanks; otherwise the first country whose field equals the untrimmed
    // text without regard to the case of A to Z.
    TCountry *FindCode(const QString &countryCode) const;
    TCountry *FindDravoCode(const QString &dravoCode) const;
    TCountry *FindISOCode(const QString &isoCode) const;
    TCountry *FindName(const QString &name) const;

private:
    TCountry *FindText(const QString &text, QString TCountry::*field) const;
};

// A snapshot index over one code field of the countries, for callers that
// look up many codes at once (an import): Find answers what the finder of
// that field answers at the time of building. It does not follow later
// changes of the table.
class TCountryIndex {
public:
    TCountryIndex(const TCountries &countries, QString TCountry::*field);
    TCountry *Find(const QString &text) const;

private:
    // By the field folded to upper case in A to Z; the first one stays.
    QHash<QString, TCountry *> FItems;
};

// Appends a country to the tournament's Countries, ImageIndex = ID.
TCountry *AddCountry(TTournament &tournament, int ID, const QString &Name, const QString &DravoCode,
                     const QString &Code, const QString &ISOCode);
// Empties the tournament's Countries and adds the built-in rows in ID
// order, chosen by its Sport and Organization at this moment; players,
// clubs and officials lose their pointers into the old table.
void InitCountries(TTournament &tournament);
