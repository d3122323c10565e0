#pragma once
// TClub: a club, and its collection TClubs. A person is in its club's
// Players list and a team in its Teams list exactly when its Club is that
// club (kept by TPlayer::SetClub); a club is in its district's Clubs list
// exactly when its District is that district.

#include "common/currency.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/home_away_counter.h"

#include <QString>
#include <array>

class TCountry;
class TDistrict;
class TLocation;
class TTournamentDay;

class TClub : public TRecord {
public:
    int ID = -1;
    QString Name;
    // The club's own number or code.
    QString ClubID;
    TPlayerList Players;
    TPlayerList Teams;
    TDayHomeAwayCounters DayHomeAwayCounters;
    QString Website;
    QString Email;
    QString Fax;
    QString Mobile;
    QString PostalCode;
    QString Phone;
    QString City;
    QString Address;
    QString Contact;
    TLocation *Location = nullptr;
    QString FaxPrivate;
    QString PhonePrivate;
    QString Address2;
    QString Address3;
    QString State;
    TCountry *Country = nullptr;
    QString ExternalLink;
    QString ForeignID;
    TPaymentList Payments;
    // Short name.
    QString Abbreviation;
    QString Memo;

    TDistrict *District() const { return FDistrict; }
    // Moves the club between the districts' Clubs lists.
    void SetDistrict(TDistrict *value);
    // Courts by index 1 to 7; 0 (and nothing written) outside that range.
    int GetNumCourts(int index) const;
    void SetNumCourts(int index, int value);

    // The abbreviation, or the name when there is none.
    QString DisplayName() const;
    // The entry fee of all entries of the club's persons (no entry-form fees).
    Currency TotalFee() const;
    // TotalFee less the club's payments.
    Currency AmountDue() const;
    // The entries of the club's persons in events scheduled on the day.
    int JudoPlayers(const TTournamentDay *tournamentDay) const;
    // JudoPlayers over the tournament's PlayersPerCoach, rounded up, and at
    // most its MaxCoaches.
    int CoachCards(const TTournamentDay *tournamentDay) const;
    // No players and no teams.
    bool CanDelete() const;
    // Adds each team's matches to play (finished ones too, unscheduled
    // ones not) to the day counter of the match's tournament day and to
    // the time counters of its play time: Home when the team plays on the
    // home side (side 1, side 2 under ReverseHomeAway), else Away; a pool
    // pairing listed with its mirror counts once. The counters are not
    // reset first (TDayHomeAwayCounters::Init does that).
    void CountHomeAway();

    // Into the open batch, else OnSaveClub.
    void Save();
    // Deletes the club's payments, reports the deletion, clears every
    // reference to the club and frees it: the pointer is invalid afterwards.
    void Delete();

private:
    TDistrict *FDistrict = nullptr;
    std::array<int, 7> FNumCourts{};
};

class TClubs : public TRecordCollection<TClub> {
public:
    using TRecordCollection<TClub>::TRecordCollection;

    // The text finders answer null for a text that is empty after trimming;
    // otherwise the first club whose field equals the untrimmed text
    // without regard to case.
    TClub *ItemByForeignID(const QString &foreignID) const { return FindForeignID(foreignID); }
    TClub *FindName(const QString &name) const;
    TClub *FindForeignID(const QString &foreignID) const;
    TClub *FindClubID(const QString &clubID) const;
    TClub *FindAbbreviation(const QString &abbreviation) const;
};
