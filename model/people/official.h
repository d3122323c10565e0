#pragma once
// TOfficial: an official (umpire, referee), and its collection TOfficials.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/match_list.h"

#include <QString>

class TClub;
class TCountry;

class TOfficial : public TRecord {
public:
    // Its start and end date today's (Today()).
    TOfficial();
    // The same with today given: a load that makes many officials reads
    // the clock once.
    explicit TOfficial(TDateTime today);

    int ID = 0;
    // Last name.
    QString Name;
    // The official's match assignments (kept by TMatchOfficial::SetOfficial).
    TMatchOfficialList MatchOfficials;
    QString Email;
    QString PhoneHome;
    QString PhoneOffice;
    QString Mobile;
    TMatchList Matches;
    TCountry *Country = nullptr;
    QString FirstName;
    QString MiddleName;
    int Certification = 0;
    int ITFfunction = 0;
    bool WorkedQualies = false;
    QString Remarks;
    bool Evaluation = false;
    TSubMatchList SubMatches;
    QString State;
    QString OfficialID;
    int Gender = 0;
    int ChairUmpireCertification = 0;
    int RefereeCertification = 0;
    int ChiefUmpireCertification = 0;
    TClub *Club = nullptr;

    TDateTime StartDate() const { return FStartDate; }
    // A value of exactly 0 becomes today's date.
    void SetStartDate(TDateTime value);
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime value);

    // "Jansen, Piet van"
    QString LFName() const;
    // "Piet van Jansen"
    QString FLName() const;
    // "P. van Jansen"
    QString InitialName() const;

    void Save();
    // Reports the deletion, clears every reference to the official
    // (matches, match assignments) and frees it.
    void Delete();

private:
    TDateTime FEndDate = 0;
    TDateTime FStartDate = 0;
};

class TOfficials : public TRecordCollection<TOfficial> {
public:
    using TRecordCollection<TOfficial>::TRecordCollection;

    // Null for a last name empty after trimming; else the first official
    // with that last and first name, without regard to case.
    TOfficial *ItemByName(const QString &lastName, const QString &firstName) const;
    // Null for an empty text (not trimmed); else the first official whose
    // official ID equals it without regard to case.
    TOfficial *ItemByOfficialID(const QString &officialID) const;
};
