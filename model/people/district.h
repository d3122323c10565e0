#pragma once
// TDistrict: a district that groups clubs, and its collection TDistricts.

#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TDistrict : public TRecord {
public:
    int ID = -1;
    QString Name;
    QString Code;
    // The clubs whose district this is (kept by TClub::SetDistrict).
    TClubList Clubs;
    QString Abbreviation;

    // The abbreviation, or the name when there is none.
    QString DisplayName() const;
    // No clubs.
    bool CanDelete() const { return Clubs.Count() == 0; }
    void Save();
    // Reports the deletion, clears the clubs' references to the district
    // and frees it.
    void Delete();
};

class TDistricts : public TRecordCollection<TDistrict> {
public:
    using TRecordCollection<TDistrict>::TRecordCollection;

    // Null for a text empty after trimming; else the first district whose
    // name (code) equals the untrimmed text without regard to case.
    TDistrict *FindName(const QString &name) const;
    TDistrict *FindDistrictCode(const QString &code) const;
};
