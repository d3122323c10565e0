#pragma once
// TTournamentInformation: the administrative data of the tournament (type 1),
// of its men's (2) or women's (3) half, or the record that carries the
// organization (5): names and identifiers, dates, referee and director,
// circuit and category, prize money with its currency and the prize table
// derived from it, taxes and exchange rate. TTournamentInformations is the
// tournament's collection; Init makes the three standard records exist.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

#include <array>

enum TPrizeMoneyCurrency { pmUSD = 0, pmEUR = 1 };

class TTournamentInformation : public TRecord {
public:
    // Kept by TEvent::SetTournamentInformation.
    TEventList Events;
    // 1 men, 2 women (the men's and women's records).
    int Gender = 0;
    int ID = -1;
    // 1 general, 2 men's, 3 women's, 5 the organization's record.
    int TournamentInformationType = 0;
    int Organization = 0;
    QString TournamentID;
    QString TournamentName;
    QString ApplicationCode;
    int ITFKeyType = 0;
    TDateTime DownloadDate = 0;
    QString WebCode;
    QString LinkCode;
    QString Unicode;
    QString WebID;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    bool Hospitality = false;
    QString CircuitID;
    QString Circuit;
    QString RefereeTitle;
    QString Referee;
    QString Director;
    TDateTime MainDrawStart = 0;
    TDateTime QualDrawStart = 0;
    TDateTime AcceptProRankingDate = 0;
    TDateTime SeedProRankingDate = 0;
    // The currency text of the prize money.
    QString currency;
    double ExchangeRate = 0;
    double ResidentTax = 0;
    double NonResidentTax = 0;
    int Category = 0;
    // Prize per player by main-draw round: index 6 the final back to index
    // 0 for round 7; indexes 11 to 7 for rounds 101 to 105.
    std::array<double, 12> MainPrizes{};
    // Prize per player by qualifying round: index 2 for round 1001 back to
    // index 0 for round 1003.
    std::array<double, 3> QualPrizes{};

    // Total prize money in whole currency units; writing it refills the
    // prize table.
    int PrizeMoney() const { return FPrizeMoney; }
    void SetPrizeMoney(int value);
    TPrizeMoneyCurrency PrizeMoneyCurrency() const { return FPrizeMoneyCurrency; }
    void SetPrizeMoneyCurrency(TPrizeMoneyCurrency value);

    // The prize money as a whole number, followed by "+H" with hospitality.
    QString PrizeMoneyAsString() const;
    // The prize of a round: 1 (the final) to 7 and 101 to 105 from the main
    // table, 1001 to 1003 from the qualifying table; 0 for any other round.
    double RoundMoney(int round) const;
    // Copies the fixed table of the currency, gender and prize money into
    // MainPrizes and QualPrizes; a combination without a table leaves both
    // as they are.
    void SetPrizeMoneyTable();

    // Fires OnSaveTournamentInformation; never batched.
    void Save();
    // Its events lose it, OnDeleteTournamentInformation fires, and the
    // record is freed. The tournament's three references are cleared when
    // they name it.
    void Delete();

private:
    int FPrizeMoney = 0;
    TPrizeMoneyCurrency FPrizeMoneyCurrency = pmUSD;
};

class TTournamentInformations : public TRecordCollection<TTournamentInformation> {
public:
    using TRecordCollection<TTournamentInformation>::TRecordCollection;

    // Null for 0; else the first record of that type.
    TTournamentInformation *ItemByType(int informationType) const;
    // Null for the empty text; else the first record whose TournamentID
    // equals it without regard to the case of A to Z.
    TTournamentInformation *ItemByTournamentID(const QString &tournamentID) const;
    // As ItemByTournamentID, of that type only.
    TTournamentInformation *ItemByTypeTournamentID(int informationType, const QString &tournamentID) const;
    // Makes the general, men's and women's records exist (a men's or
    // women's record made here gets the circuit "ITF World Tennis Tour"
    // and its gender) and stores them as the tournament's
    // TournamentInformation, MensInformation and WomensInformation.
    // Records found are left as they are; nothing is saved.
    void Init();
    // The Organization of the last record of type 5; -1 when there is none.
    int TournamentOrganization() const;
};
