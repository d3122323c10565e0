#pragma once
// TPlayer: a competitor of the tournament, a person (PlayerType 1) or a
// team (PlayerType 2), and the collection TPlayers that holds either kind
// (the tournament's Players and Teams).
//
// The player owns its list objects but none of the records they point to.
// Name, FirstName, MiddleName, MemberID and DateOfBirth are plain fields
// that everyone reads; whoever takes a value from outside (the import, an
// editor) writes it through its setter, which trims and formats it. Club
// keeps the clubs' Players and Teams lists in step and is written only
// through SetClub.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/collections.h"
#include "model/base/lists.h"
#include "model/base/picture_data.h"
#include "model/base/record_base.h"
#include "model/competition/entry_list.h"
#include "model/competition/first_match.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"

#include <QString>
#include <memory>

class TClub;
class TCountry;
class TCourt;
class TEntry;
class TEvent;
class TLeague;
class TLocation;
class TMatch;
class TMatchList;
class TParaClass;
class TPlayerLevel;
class TRankingCategory;

// The year of the local date now (what a date of birth after it is read
// against).
int CurrentLocalYear();

class TPlayer : public TRecord {
public:
    TPlayer();
    ~TPlayer();
    TPlayer(const TPlayer &) = delete;
    TPlayer &operator=(const TPlayer &) = delete;

    // The host's ID; -1 for a player created here.
    int ID = -1;
    // 1 person, 2 team.
    int PlayerType = 1;
    // Last name (the team's name for a team).
    QString Name;
    QString FirstName;
    // Middle name or name prefix ("van").
    QString MiddleName;
    // Membership number; also names the picture file.
    QString MemberID;
    // 0: not given.
    TDateTime DateOfBirth = 0;

#define FX_PLAYER_FIELD(Type, Field) Type Field{};
#include "model/people/player_fields.def"
#undef FX_PLAYER_FIELD

    // Lists of the player; they point to records owned by the tournament.
    TEntryList Entries;
    TAvailabilityList Availability;
    // For a person its teams, for a team its members.
    TTeamPlayerList TeamPlayers;
    // Rubbers in which the person plays.
    TSubMatchList SubMatches;
    TPlayerEntryFormItemList PlayerEntryFormItems;
    TPaymentList Payments;
    TTournamentMessageList TournamentMessages;
    TCodeViolationList CodeViolations;
    TRankingEntryList RankingEntries;
    TPlayerPrizeMoneyList PlayerPrizeMoneys;
    TWithdrawalList Withdrawals;
    TMatchWarningList MatchWarnings;
    TOnlineEntryList OnlineEntries;
    TPlayerLevelEntryList PlayerLevelEntries;
    TRatingEntryList RatingEntries;
    // The photograph: the file's bytes; the views decode them.
    TPictureData Picture;
    // Text of the last conflict check.
    QString Conflicts;
    // Result of MakeFirstMatches (owned).
    TOwnedCollection<TFirstMatch> FirstMatches;

    // The WTN and UTR records (owned; this player is their player).
    TPlayerWTN *PlayerWTN() const
    {
        return &FPlayerWTN;
    }
    TPlayerUTR *PlayerUTR() const
    {
        return &FPlayerUTR;
    }

    // Prize-money values computed from the inputs; read-only.
    Currency TotalAfterTaxesAndFee() const
    {
        return FTotalAfterTaxesAndFee;
    }
    Currency TotalTax() const
    {
        return FTotalTax;
    }
    Currency TotalPrizeMoney() const
    {
        return FTotalPrizeMoney;
    }
    Currency PrizeMoneyGrandTotal() const
    {
        return FPrizeMoneyGrandTotal;
    }
    Currency TotalPrizeMoneyInput() const
    {
        return FTotalPrizeMoneyInput;
    }
    Currency SinglesPrizeMoney() const
    {
        return FSinglesPrizeMoney;
    }
    Currency TotalDeductions() const
    {
        return FTotalDeductions;
    }
    Currency DoublesPrizeMoney() const
    {
        return FDoublesPrizeMoney;
    }
    Currency ExchangeRate() const
    {
        return FExchangeRate;
    }

    // ---- setters ----
    // Trimmed, then by the tournament's LastNameFormat: 1 proper case,
    // 2 upper case.
    void SetName(const QString &value);
    // Trimmed, then by the tournament's FirstNameFormat.
    void SetFirstName(const QString &value);
    void SetMiddleName(const QString &value);
    void SetMemberID(const QString &value);
    // The date without its time of day; a year after the current one moves
    // back 100 years (2035 entered in 2026 is 1935).
    void SetDateOfBirth(TDateTime value);
    // The same with the current year given (a load setting thousands of
    // dates takes it once, from CurrentLocalYear).
    void SetDateOfBirth(TDateTime value, int currentYear);
    TClub *Club() const
    {
        return FClub;
    }
    // Moves a person between the clubs' Players lists, a team between
    // their Teams lists.
    void SetClub(TClub *value);

    // ---- names ----
    // "Jansen, Piet van"
    QString LFName() const;
    // "Piet van Jansen"
    QString FLName() const;
    // "Kim Jun": the last name first, without a comma.
    QString AsianName() const;
    // LFName for the tournament's PlayerNameFormat 0, FLName for 1, else empty.
    QString FormatName() const;
    QString GetFormatName() const
    {
        return FormatName();
    }
    // "Jansen, P van" (format 0), "P. van Jansen" (format 1), "Kim J. "
    // for an Asian name.
    QString InitialName() const;
    // "PvJ"; "KJ" for an Asian name.
    QString Initials() const;
    // Address label, lines separated by CR LF.
    QString AsLabel() const;
    // The number at the end of the name ("Team 12" gives 12); 0 when none.
    int FindTeamNr() const;

    // ---- ages ----
    // Whole years of 365.25 days from the date of birth to now; 0 without one.
    int Age() const;
    // Completed years at the date.
    int AgeAtDate(TDateTime aDate) const;
    // Age on 31 December of the year of the last tournament day (or of
    // the current year without days).
    int SeasonAge() const;
    // Whole years of 365.25 days at the main-draw start of the men's or
    // women's tournament information (the first day for others).
    int ITFAge() const;

    // ---- money ----
    // Entry fees of the entries plus the fees of the entry-form answers.
    Currency TotalFee() const;
    // TotalFee less the payments and the discount; may be negative.
    Currency AmountDue() const;
    // The amount due if the player had the given discount instead of its
    // own (a discount being typed); the player is not changed.
    Currency AmountDueWithDiscount(Currency ADiscount) const;
    // The amount due is above 0: the match lists mark the name and the
    // match card underlines it.
    bool OwesMoney() const;

    // ---- entries and matches ----
    // Entries with at least one draw position.
    int EventsPlayed() const;
    bool HasMatches() const;
    // No entry holds a draw position and the player plays in no rubber.
    bool CanDelete() const;
    // ---- match queries over the entries (model/people/player_queries.cpp) ----
    // Entries that still have a match to play.
    int ActiveEvents() const;
    // The first court an entry plays on now; null when none.
    TCourt *IsOnCourt() const;
    // The entries' scheduled matches on the day of aDate (see
    // TEntry::MatchesOnDate), summed / the most of one entry.
    int MatchesOnDate(TDateTime aDate, const TMatch *match) const;
    int MatchesOnDatePerEvent(TDateTime aDate, const TMatch *match) const;
    // The list afresh: every entry's scheduled matches, sorted.
    void ScheduledMatches(TMatchList &matchList) const;
    // The list afresh: every entry's matches to play, sorted.
    void MatchesToPlay(TMatchList &matchList, bool includeFinished, bool includeNotScheduled) const;
    int MaxMatchesToFinal() const;
    // ---- conflicts and first matches (model/people/player_conflicts.cpp) ----
    // Conflicts afresh: one line per pair of matches still to play that
    // are booked against each other; shown through the message service
    // with showMsg. True when a pair conflicts.
    bool CheckConflicts(bool showMsg);
    // Appends to FirstMatches (not cleared first), per entry that has no
    // draw position yet or is still active, its first match to play and
    // its state; with setWarnedStatus the player is marked warned for it.
    void MakeFirstMatches(bool setWarnedStatus);
    // The age group of the player's gender and date of birth
    // (TTournament::CalcEntryAgeGroup).
    int entryAgeGroup() const;

    // ---- tournament lists, persistence ----
    void CopyToPlayersList();
    void CopyToTeamsList();
    // Into the open batch, else OnSavePlayer / OnSaveTeam.
    void Save();
    // Unlinks the player from everything, reports the deletion and frees
    // the player: the pointer is invalid afterwards.
    void Delete();

    // ---- other ----
    // Reads <PictureDir>/<MemberID>.jpg into Picture when the member ID is
    // made of letters, digits, '-' and '_' only and the file lies in the
    // picture folder and is smaller than 70 KiB; otherwise nothing changes.
    void LoadPicture();
    // Whole minutes of rest left at the time now after the player's last
    // match; 0 when none.
    int BreakTime(TDateTime now) const;

    // The rating of a rating type for a match type (1 singles, 2 doubles,
    // 3 mixed) from the first rating entry of that type; 0 when none.
    double FindPlayerRating(int ratingType, int matchType) const;
    // The level of a level type for a match type from the first level
    // entry of that type; null when none.
    TPlayerLevel *FindPlayerLevel(int levelType, int matchType) const;
    // ---- rankings, ratings and seeding values (model/people/rankings_player.cpp) ----
    // None of these changes the model; without an event each gives 0,
    // empty text or null.
    // The stored ranking that counts in the event (junior or senior
    // rankings by the event's ages when the tournament uses them); 0 when
    // unranked.
    int EventRanking(const TEvent *event) const;
    // The rank in the ranking list of the event's gender, type, ages, level
    // and para class; 0 when none. WheelSeedRank is doubled for a woman in
    // an event open to both; BeachSeedRank is Rank.
    int Rank(const TEvent *event) const;
    int WheelSeedRank(const TEvent *event) const;
    int BeachSeedRank(const TEvent *event) const
    {
        return Rank(event);
    }
    // The first positive rank in the lists of the event's minimum age and
    // 5, 10, 15 years older; else the one 15 years older.
    int SeniorSeedRank(const TEvent *event) const;
    int EventAcceptRanking(const TEvent *) const
    {
        return 0;
    }
    // EventRanking in the event of the team's first entry; 0 without one.
    int TeamRanking(const TPlayer *team) const;
    // The junior seeding ranking against the band of the professional one;
    // 999999 when neither gives a value. The event takes no part.
    int VirtualSeedRanking(const TEvent *event) const;
    // The interleaved junior / professional seeding group (JuniorProPriorityGroup).
    int RankingGroup() const;
    // The ranking list that counts for the player in the event; null when none.
    TRankingCategory *EventRankingCategory(const TEvent *event) const;

    double EventPoints(const TEvent *event) const;
    // The best of the own age band's points and 0.7, 0.4, 0.1 times those
    // 5, 10, 15 years older.
    double SeniorSeedPoints(const TEvent *event) const;
    // SeniorSeedPoints, or the singles band's points when higher.
    double SeniorSeedPointsDoubles(const TEvent *event) const;
    // Points of the overall age group lists.
    double OAGPoints(const TEvent *event) const;
    double SiOAGPoints(const TEvent *event) const;
    double DoOAGPoints(const TEvent *event) const;

    // The rating (to 4 decimals) and the level that count in the event;
    // 0 / null when none.
    double EventRating(const TEvent *event) const;
    TPlayerLevel *EventLevel(const TEvent *event) const;
    // A team's rating: the LTA points of its first numPlayers members by
    // rating, averaged over those that score.
    double LTATeamRating(int numPlayers) const;

    double EventWTN(const TEvent *event) const;
    int EventWTNConfidence(const TEvent *event) const;
    double EventUTR(const TEvent *event) const;
    // 9999 for a status 0.
    int EventUTRStatus(const TEvent *event) const;

    // Texts; empty for 0 or none.
    QString EventRankingAsString(const TEvent *event) const;
    QString RankAsString(const TEvent *event) const;
    QString EventPointsAsString(const TEvent *event) const;
    QString EventRatingAsString(const TEvent *event) const;
    QString EventLevelAsString(const TEvent *event) const;
    QString EventWTNAsString(const TEvent *event) const;
    QString EventWTNConfAsString(const TEvent *event) const;
    QString EventUTRAsString(const TEvent *event) const;
    QString Rating1AsString() const;
    QString Rating2AsString() const;
    QString Rating3AsString() const;
    QString RatingPAsString() const;
    QString Points1AsString() const;
    QString Points2AsString() const;
    QString Points3AsString() const;
    QString WTN1AsString() const;
    QString WTN2AsString() const;
    QString UTR1AsString() const;
    QString UTR2AsString() const;

    // ---- eligibility flags, fines and prize money (model/people/player_flags.cpp) ----
    // The warning lines of the player's standing (each ended by a carriage
    // return alone) and their severity (0 nothing, 1 .. 3 rising); under
    // organisations 83, 102 and 126 the statement of fines and wild cards.
    // The entry may be null.
    QString Flags(const TEntry *entry) const;
    int FlagStatus(const TEntry *entry) const;
    QString ITFFlags(const TEntry *entry) const;
    int ITFFlagStatus(const TEntry *entry) const;
    // Concurrency names another tournament than this one.
    bool HasCommittedTournament() const;
    bool IPINVisible() const;
    // MemberID when IPINVisible, else empty.
    QString IPINDisplay() const;
    // The short code of each code violation's reason, each ended by CR LF.
    QString CodeViolationAsString() const;
    // ITFSinglesStatus from the first singles entry's stages; saves the
    // player when it changed.
    void CalculateSinglesStatus();
    // The computed prize-money fields from the inputs, the exchange rate
    // of the player's half of the tournament, the taxes and deductions.
    void CalculatePrizeMoney();

    // ---- list columns (model/people/player_columns.cpp) ----
    // Share of the time slots (from today on with fromToday) in which the
    // player is unavailable, in whole percent; 100 when no slot counts.
    int NotAvailablePercentage(bool fromToday) const;
    // The text of a player-list column by its ID; empty for an ID without
    // a column. Column 99 sorts the entry list into event order.
    QString GetStringValue(int value);
    // The number behind a column (ID, rankings, back number, memberships);
    // 0 for an ID without one.
    int GetIntegerValue(int value) const;

    // Judo weigh-in (model/judo_weights.cpp); none of these changes the model.
    // Weight2, else Weight, else entryWeight: only an exact 0 falls through.
    double CurrentWeight() const;
    // The league whose gender and age window fit; null when none.
    TLeague *CalculateJudoLeague() const;
    // The tightest weight class of the league that holds the current weight;
    // null for no league or when none fits.
    TEvent *CalculateJudoEvent(const TLeague *league) const;
    // The weight class in the player's own league; null without gender,
    // date of birth, weight or league.
    TEvent *CalculateJudoEvent() const;

private:
    // The points in the lists of minimum ages a, a + 5, a + 10, a + 15
    // weighted 1, 0.7, 0.4, 0.1; the best of them (at least 0).
    double SeniorAgeBandPoints(int gender, int gameType, int minAge, int maxAge, int rankingType,
                               int rankingEdition) const;
    // Points / rank in FindCategory's list for these arguments.
    double CategoryPoints(int gender, int gameType, int minAge, int maxAge, const TPlayerLevel *level,
                          const TParaClass *paraClass) const;
    int CategoryRank(int gender, int gameType, int minAge, int maxAge, const TPlayerLevel *level,
                     const TParaClass *paraClass) const;

    TClub *FClub = nullptr;
    // Part of the player, made and freed with it; the getters hand them out
    // for writing.
    mutable TPlayerWTN FPlayerWTN;
    mutable TPlayerUTR FPlayerUTR;
    Currency FTotalAfterTaxesAndFee;
    Currency FTotalTax;
    Currency FTotalPrizeMoney;
    Currency FPrizeMoneyGrandTotal;
    Currency FTotalPrizeMoneyInput;
    Currency FSinglesPrizeMoney;
    Currency FTotalDeductions;
    Currency FDoublesPrizeMoney;
    Currency FExchangeRate;
};

class TPlayers : public TRecordCollection<TPlayer> {
public:
    using TRecordCollection<TPlayer>::TRecordCollection;

    // A new player at the end; HasAsianName starts true under organisation 69.
    TPlayer *Add();

    // Null for ID 0. A binary search that assumes ascending IDs, then a
    // linear scan from the start.
    TPlayer *ItemByID(int id) const;
    // Null for a text that is empty after trimming; otherwise the first
    // player whose member ID (foreign ID) equals the untrimmed text
    // without regard to case.
    TPlayer *ItemByMemberID(const QString &memberID) const;
    TPlayer *ItemByForeignID(const QString &foreignID) const;
    // Null for 0.
    TPlayer *ItemByOnlineEntrantID(int onlineEntrantID) const;
    // Null for an empty last name; otherwise the first player with these
    // last, first and middle names, without regard to case.
    TPlayer *ItemByName(const QString &lastName, const QString &firstName, const QString &middleName) const;
    // As ItemByName, of a player with an entry in the event.
    TPlayer *ItemByNameEvent(const QString &lastName, const QString &firstName, const QString &middleName,
                             const TEvent *event) const;
};
