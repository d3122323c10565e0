#pragma once
// TTournament: the root of the model. It owns every record collection, the
// derived match lists (scheduled, unscheduled, finished and their filtered
// twins), the player and team lists, the rule and statistic vocabularies,
// the settings that the host sends and the events through which the model
// hands persistence and display requests to the program that hosts it.
// The model never touches storage: a record's Save or Delete enters the
// open batch or fires the tournament's event for its kind.
//
// The collections are declared from model/tournament_collections.def and
// the per-kind save and delete events from model/tournament_events.def.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/draws/match_list.h"
#include "model/base/picture_data.h"

#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <memory>

#define FX_COLLECTION(Name, Type) class Type;
#define FX_REPORT_COLLECTION(Name, Type) class Type;
#define FX_VOCABULARY(Name, Type) class Type;
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY
#define FX_RECORD_EVENTS(Kind, Type) class Type;
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS

class QPoint;
class TClassifyBatch;
class TDravoTransaction;
class TTournamenttime;
class TTournamentInformation;

enum TTournamentState : unsigned char { tsClosed = 0, tsOpen = 1, tsLoading = 2 };

// A set of TTournamentState.
class TTournamentStates {
public:
    bool Contains(TTournamentState s) const { return (FBits >> s) & 1u; }
    void Include(TTournamentState s) { FBits = static_cast<unsigned char>(FBits | (1u << s)); }
    void Exclude(TTournamentState s) { FBits = static_cast<unsigned char>(FBits & ~(1u << s)); }
    bool IsEmpty() const { return FBits == 0; }

private:
    unsigned char FBits = 0;
};

enum TTournamentType : int { ttRacquet = 0, ttRacquetLeague = 1, ttTeamSport = 2 };

using TPointsType = short;
using TEntryStatusSet = std::bitset<256>;

class TTournament {
public:
    TTournament();
    ~TTournament();
    TTournament(const TTournament &) = delete;
    TTournament &operator=(const TTournament &) = delete;

    // ---- owned collections ----
#define FX_COLLECTION(Name, Type) std::unique_ptr<Type> Name;
#define FX_REPORT_COLLECTION(Name, Type) std::unique_ptr<Type> Name;
#define FX_VOCABULARY(Name, Type) std::unique_ptr<Type> Name;
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY

    // ---- derived lists (they point to records, never own them) ----
    TMatchList ScheduledMatches;
    TMatchList UnscheduledMatches;
    TMatchList FinishedMatches;
    TMatchList FilteredScheduledMatches;
    TMatchList FilteredUnscheduledMatches;
    TMatchList FilteredFinishedMatches;
    TPlayerList PlayersList;
    TPlayerList TeamsList;
    TRuleList RuleList;
    TStatList StatList;
    TStatList SwissStatList;
    TReportColumnList EntryColumnList;
    std::unique_ptr<TClassifyBatch> ClassifyBatch;
    std::unique_ptr<TDravoTransaction> Transaction;
    // Records of TournamentInformations of types 1, 2 and 3; not owned.
    TTournamentInformation *TournamentInformation = nullptr;
    TTournamentInformation *MensInformation = nullptr;
    TTournamentInformation *WomensInformation = nullptr;

    // ---- plain fields ----
    int NumSets = 5;
    int DefaultScore = 0;
    TEntryStatusSet MainStatus;
    TEntryStatusSet QualStatus;
    QString ClubName;
    QString PointsName;

    // ---- settings ----
    TTournamentStates State;
    bool Active = false;
    int PointsMatchWon = 3, PointsMatchLost = 0, PointsMatchDraw = 1;
    bool NoLoserPointsWalkover = false;
    int BonusPointsWon = 0, BonusPointsDraw = 0, BonusPointsLost = 0;
    int BonusPointsRubbersWon = 0, BonusPointsRubbersDraw = 0, BonusPointsRubbersLost = 0;
    int ShootoutBonus = 0;
    bool EnableBonusMatchSelection = false;
    int PointsBonusSubMatchWon = 0, PointsBonusSubMatchDraw = 0, PointsBonusSubMatchLost = 0;
    int PointsSetWon1 = 2, PointsSetWon2 = 2, PointsSetWon3 = 2;
    int PointsSetLost1 = 0, PointsSetLost2 = 0, PointsSetLost3 = 0;
    int PointsSetDraw = 1;
    int MatchPointsDifferenceWon1 = 0, MatchPointsDifferenceWon2 = 0, MatchPointsDifferenceWon3 = 0,
        MatchPointsDifferenceWon4 = 0, MatchPointsDifferenceWon5 = 0, MatchPointsDifferenceWon6 = 0,
        MatchPointsDifferenceWon7 = 0, MatchPointsDifferenceWon8 = 0;
    int MatchPointsDifferenceDraw = 0;
    int MatchPointsDifferenceLost1 = 0, MatchPointsDifferenceLost2 = 0, MatchPointsDifferenceLost3 = 0,
        MatchPointsDifferenceLost4 = 0, MatchPointsDifferenceLost5 = 0, MatchPointsDifferenceLost6 = 0,
        MatchPointsDifferenceLost7 = 0, MatchPointsDifferenceLost8 = 0;
    int SetsDifferenceWon1 = 0, SetsDifferenceWon2 = 0, SetsDifferenceWon3 = 0;
    int SetsDifferenceDraw = 0;
    int SetsDifferenceLost1 = 0, SetsDifferenceLost2 = 0, SetsDifferenceLost3 = 0;
    int PointsSubMatchWon = 2, PointsSubMatchLost = 0, PointsSubMatchDraw = 1;
    TPointsType PointsType = 0, SubPointsType = 0;
    int FeeType = 0, FeeCalculation = 0;
    Currency Fee1, Fee2, Fee3;
    int JudoCalculationType = 0, JudoCalculationWithDrawals = 0;
    bool AutoUploadResults = false;
    int AverageRating = 0;
    unsigned char Sport = 0;
    int Organization = 0;
    QString OrganizationName;
    int TournamentType = ttRacquet;
    int EntryCategory = 0, TournamentSeason = 0, TournamentYear = 0;
    int PlayerNameFormat = 0, LastNameFormat = 0, FirstNameFormat = 0;
    bool Show0_0 = false, ShowMatchNrsInDraws = false, ShowDurationInDraws = false,
         ShowRoundRobinRounds = false, ShowCourtInDraws = false, ShowLocationInDraws = false,
         ShowSeedsBold = false, ShowOfficials = false, ShowPlayerOrder = false,
         ShowReportMemberID = false, ShowByeNrs = false;
    bool RememberMaxMatches = false;
    int MaxMatchesPerDay = 0, MaxMatchesPerEventPerDay = 0, EventMaxMatchesPeriod = 0, MaxSinglesPerDay = 0;
    bool CheckNextMatchScheduled = false;
    int ScheduleMatchDuration = 0;
    int OOPExtra = 1;
    bool OfficialNeutrality = false;
    int CourtAvailability = 0;
    int CheckInType = 0;
    bool ShowFirstCheckIn = false, CheckNextMatchWarned = false, CheckSwapMatches = false;
    QString Category, Location, City, Country;
    TDateTime WeekOf = 0;
    QString Logo;
    int Region = 0;
    TPictureData LogoPicture;
    QString DrawBanner, DrawNationalLogo, TournamentWebsite;
    TPictureData ITFRegionLogo;
    int PlayerBreakTime = 30;
    TDateTime PreviousWeekDate = 0, PublishedUntil = 0;
    int ScoreSheetInfo = 0;
    QString Website, ReportAppTitle, PictureDir;
    bool UseDoublesLevel = true, UseMixedLevel = false;
    bool UseDoublesRating = true, UseMixedRating = false, RatingLowToHigh = false;
    bool UseDoublesRanking = true, UseMixedRanking = false, UseGenderLessRanking = false;
    bool UseJuniorRanking = false, UseJuniorDoublesRanking = false, UseSeniorRanking = false,
         UseSeniorDoublesRanking = false, UseSeniorMixedRanking = false, UseMixedPoints = false;
    bool UseBackNr = false, ShowForeignID = false;
    int PlayersPerCoach = 5, MaxCoaches = 5;
    int MaxTVScheduledMatches = 0, MaxTVFinishedMatches = 0, TVDisplayDays = 0;
    TDateTime TVScheduledTime1 = 0, TVScheduledTime2 = 0, TVFinishedTime1 = 0, TVFinishedTime2 = 0;
    int StatusUpdate1 = 0, StatusUpdate2 = 0;

    // ---- settings with side effects ----
    int NumDrawsChanged() const { return FNumDrawsChanged; }
    void SetNumDrawsChanged(int value);
    int NumResultsAutoPublished() const { return FNumResultsAutoPublished; }
    void SetNumResultsAutoPublished(int value);
    bool ShowPartnersAlpha() const { return FShowPartnersAlpha; }
    void SetShowPartnersAlpha(bool value);
    int ShowWomenFirst() const { return FShowWomenFirst; }
    void SetShowWomenFirst(int value);
    bool BalanceHomeAway() const { return FBalanceHomeAway; }
    void SetBalanceHomeAway(bool value);
    const QString &StandingRules() const { return FStandingRules; }
    // Stores the text; the rules it names (a comma list of rule IDs) become
    // active and move to the front of RuleList in its order.
    void SetStandingRules(const QString &value);
    TLocation *LocationFilter() const { return FLocationFilter; }
    void SetLocationFilter(TLocation *value);
    TCourt *CourtFilter() const { return FCourtFilter; }
    void SetCourtFilter(TCourt *value);
    TDraw *DrawFilter() const { return FDrawFilter; }
    void SetDrawFilter(TDraw *value);

    // ---- operations ----
    // Empties every record collection, the derived lists, the open batch's
    // lists, the classification batch and the filters; fires no delete
    // event. Settings, sport and vocabularies stay.
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
    bool IsUpdating() const { return FUpdateCount > 0; }
    // Records a change of the published state and fires
    // OnTournamentStatusChanged; nothing while updating.
    void UpdateStatus(int updateType, TMatch *match);
    void UpdateStatus(int updateType, TSubMatch *subMatch);
    void UpdateStatus(int updateType, TDraw *draw);
    void ResetStatus();
    // Fills MainStatus and QualStatus for the current sport.
    void InitEntryStatus();
    // Marks the players of every match and rubber now on a court.
    void InitIsPlaying();
    TTournamentInformation *EventTournamentInformation(TEvent *event) const;
    Currency CalculateEntryFee(const TEntryList &entryList) const;
    Currency CalculateFee(const TEntryList &entryList, const TPlayerEntryFormItemList &playerEntryFormItems) const;
    // Fill the standing-rule and statistic vocabularies.
    void InitRules();
    void InitStats();
    // Sets the sport: its points word, sets, usual winning score, the
    // standing rules and statistic columns offered for the sport and the
    // tournament type; then fires OnChangeSport.
    void InitSport(int aSport, TTournamentType tournamentType);
    // Rebuilds the three filtered lists from the full lists.
    void FilterMatchLists();

    // Files one match into the scheduled, unscheduled or finished list and
    // its filtered twin, or defers it to the open classify batch.
    void ClassifyMatch(TMatch *match);
    // Files every match of the list in one pass: each changed list is
    // sorted once and reported once.
    void ClassifyMatches(const TMatchList &matchList);
    // Rebuilds the six lists from all matches.
    void ClassifyAllMatches();

    // ---- planning grid (model/planning_grid.cpp) ----
    // A grid position: X the slot index within the day, Y the day index;
    // (-1, -1) no position, X -1 with Y >= 0 the day without a slot. A
    // date-time of exactly 0 finds nothing.
    QPoint DateTimeToXY(TDateTime aDateTime) const;
    // The last slot of the day not later than the time, else the last
    // slot of the previous day.
    QPoint DateTimeToNotBeforeXY(TDateTime aDateTime) const;
    // The first slot of the day not earlier than the time (to the minute),
    // else the first slot of the next day.
    QPoint DateTimeToNotAfterXY(TDateTime aDateTime) const;
    // The slot at exactly that date and time; none otherwise.
    TTournamenttime *DateTimeToTournamentTime(TDateTime aDateTime) const;
    // Fills every slot's available and used court counts, overall, for
    // the courts being planned and per location.
    void CalculateCourtAvailability(const TCourtList *planCourts, TLocation *location);

    // ---- persistence events ----
#define FX_RECORD_EVENTS(Kind, Type)                                         \
    std::function<void(Type *)> OnSave##Kind;                                \
    std::function<void(Type *)> OnDelete##Kind;
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS
    std::function<void(TMatchList *)> OnSaveMatchList;
    std::function<void(int actionGroup, int action, const QString &log, int data)> OnSaveTournamentLog;

    // ---- notification and request events ----
    std::function<void(TTournament *sender)> OnChangeSport;
    std::function<void()> OnBeginTransaction;
    std::function<void()> OnCommitTransaction;
    std::function<void(TMatch *)> OnPlanEvent;
    std::function<void(TMatch *)> OnShowMatch;
    std::function<void(TMatch *)> OnShowMatchInDraw;
    std::function<void(TMatch *)> OnShowOOPMatch;
    std::function<void(TMatch *)> OnMatchProperties;
    std::function<void(TEntry *)> OnEntryProperties;
    std::function<void(TStageEntry *)> OnStageEntryProperties;
    std::function<void(TOrderOfPlayItem *)> OnOOPCellProperties;
    std::function<void(TOrderOfPlayItem *)> OnOOPMatchProperties;
    std::function<void(TOrderOfPlayItem *)> OnOOPSubMatchProperties;
    std::function<void(TMatch *)> OnReplacePartner;
    using TSelectEntryEvent = std::function<void(TMatch *match, TStageEntryList *stageEntries,
                                                 TStageEntryList *allEntries, TLinkList *links)>;
    TSelectEntryEvent OnSelectEntry;
    TSelectEntryEvent OnSelectConsolationEntry;
    std::function<void(TMatchList *)> OnUpdateMatchList;
    std::function<void(TDraw *)> OnInvalidateDraw;
    std::function<void(TEvent *)> OnEventStatusChanged;
    std::function<void()> OnTournamentStatusChanged;
    std::function<void(int valueID)> OnTournamentValueChanged;
    std::function<void(TDraw *, QStringList *drawTemplate)> OnReadDrawTemplate;
    std::function<void(TLocation *)> OnUploadLocation;
    std::function<void(TCourt *)> OnUploadCourt;
    std::function<void(TMatch *)> OnUploadMatch;
    std::function<void(TSubMatch *)> OnUploadSubMatch;

private:
    struct TClassLists;
    TClassLists ClassLists();
    // The location, court and draw filter of the twins.
    bool PassesMatchFilter(const TMatch *match) const;
    // Takes the match off the six lists and files it anew; notes the full
    // lists that changed (finished, scheduled, unscheduled).
    void FileMatch(TMatch *match, bool sort, bool changed[3]);

    void DestroyOwned();
    bool CanFireValueChanged() const { return State.Contains(tsOpen) && !IsUpdating(); }

    int FUpdateCount = 0;
    int FNumDrawsChanged = 0;
    int FNumResultsAutoPublished = 0;
    bool FShowPartnersAlpha = true;
    int FShowWomenFirst = 0;
    bool FBalanceHomeAway = false;
    QString FStandingRules;
    TLocation *FLocationFilter = nullptr;
    TCourt *FCourtFilter = nullptr;
    TDraw *FDrawFilter = nullptr;
};

// The one tournament of the program; set by whoever creates it. The model
// reaches the tournament only through it.
extern TTournament *CurrentTournament;

// The sport's words for a court: capitalised singular, lower-case
// singular, capitalised plural, lower-case plural ("Court", "Table", "Mat").
extern QString CourtWords[4];
