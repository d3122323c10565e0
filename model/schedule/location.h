#pragma once
// TLocation: a venue with its address, courts, matches, capacity records
// and availability, and its collection TLocations.

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/match_list.h"
#include "model/schedule/tournament_time.h"

#include <QString>

class TCountry;

class TLocation : public TRecord {
public:
    int ID = -1;
    QString Name;
    int LocationNr = 0;
    // The venue's identifiers in other systems.
    QString ForeignID;
    QString LocationID;
    QString ClubID;
    QString Address;
    QString PostalCode;
    QString City;
    QString State;
    QString Phone;
    QString Contact;
    QString Description;
    QString ExtraInfo;
    TCountry *Country = nullptr;
    double Latitude = 0;
    double Longitude = 0;
    // Kept by TCourt::SetLocation.
    TCourtList Courts;
    // Kept by TMatch::SetLocation.
    TMatchList Matches;
    // Kept by TLocationCapacity::SetLocation.
    TLocationCapacityList LocationCapacityList;
    // Filled by TAvailability::LinkToObject (object type 5).
    TAvailabilityList Availability;

    // Fires OnSaveLocation, then OnUploadLocation.
    void Save();
    // Every court can be deleted and no match of the tournament is placed
    // here.
    bool CanDelete() const;
    // Deletes the courts, unlinks the capacity records, deletes the
    // availability records and the tournament schedules of the venue,
    // takes it off the draws (each saved), events, clubs, matches and the
    // location filter, fires OnDeleteLocation and frees the location.
    void Delete();
};

class TLocations : public TRecordCollection<TLocation> {
public:
    using TRecordCollection<TLocation>::TRecordCollection;

    // Names compare without regard to the case of A to Z.
    TLocation *ItemByName(const QString &name) const;
    // None for an empty or blank argument; otherwise the first whose
    // ForeignID equals it (untrimmed) without regard to the case of A to Z.
    TLocation *ItemByForeignID(const QString &foreignID) const;
};
