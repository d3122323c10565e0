#pragma once
// TTournament: the root of the model. It owns every record collection, the
// derived match lists (scheduled, unscheduled, finished and their filtered
// twins), the player and team lists, the rule and statistic vocabularies,
// the settings that the host sends and the events through which the model
// hands persistence and display requests to the program that hosts it.
// The model never touches storage: a record's Save or Delete enters the
// open batch or fires the tournament's event for its kind.
//
// The collections are declared from model/tournament/tournament_collections.def.

#include "model/base/lists.h"
#include "model/draws/match_list.h"
#include "model/tournament/queue_release.h"
#include "model/tournament/tournament_events.h"
#include "model/tournament/tournament_settings.h"

#include <QString>
#include <exception>
#include <memory>

#define FX_COLLECTION(Name, Type) class Type;
#define FX_REPORT_COLLECTION(Name, Type) class Type;
#define FX_VOCABULARY(Name, Type) class Type;
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY
class QPoint;
class TClassifyBatch;
class TDravoTransaction;
class TTournamenttime;
class TTournamentDay;
class TEventWinnerList;
class TTournamentInformation;

// The settings (TTournamentSettings) and the events (TTournamentEvents) are
// public bases of their own headers: t->PointsMatchWon, t->OnSaveMatch.
class TTournament : public TTournamentSettings, public TTournamentEvents {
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
    // Installed by the host link: a deleted match, court, player, payment
    // or match warning leaves its send queues before it is freed.
    TQueueRelease QueueRelease;
    // What the import that filled the tournament counted for the records
    // it made and their texts (0 when none did): the next import counts it
    // too, since this tournament is held until the new one replaces it.
    qint64 ImportedMemory = 0;
    // Records of TournamentInformations of types 1, 2 and 3; not owned.
    TTournamentInformation *TournamentInformation = nullptr;
    TTournamentInformation *MensInformation = nullptr;
    TTournamentInformation *WomensInformation = nullptr;

    // ---- settings with side effects ----
    int NumDrawsChanged() const
    {
        return FNumDrawsChanged;
    }
    void SetNumDrawsChanged(int value);
    int NumResultsAutoPublished() const
    {
        return FNumResultsAutoPublished;
    }
    void SetNumResultsAutoPublished(int value);
    bool ShowPartnersAlpha() const
    {
        return FShowPartnersAlpha;
    }
    void SetShowPartnersAlpha(bool value);
    int ShowWomenFirst() const
    {
        return FShowWomenFirst;
    }
    void SetShowWomenFirst(int value);
    bool BalanceHomeAway() const
    {
        return FBalanceHomeAway;
    }
    void SetBalanceHomeAway(bool value);
    const QString &StandingRules() const
    {
        return FStandingRules;
    }
    // Stores the text; the rules it names (a comma list of rule IDs) become
    // active and move to the front of RuleList in its order.
    void SetStandingRules(const QString &value);
    TLocation *LocationFilter() const
    {
        return FLocationFilter;
    }
    void SetLocationFilter(TLocation *value);
    TCourt *CourtFilter() const
    {
        return FCourtFilter;
    }
    void SetCourtFilter(TCourt *value);
    TDraw *DrawFilter() const
    {
        return FDrawFilter;
    }
    void SetDrawFilter(TDraw *value);

    // ---- operations ----
    // Empties every record collection, the derived lists, the open batch's
    // lists, the classification batch and the filters; fires no delete
    // event. Settings, sport and vocabularies stay.
    void Clear();
    // A tournament built beside this one becomes this one: every record
    // collection, the derived lists, the vocabularies, the settings (the
    // open state aside), the filters and the information records change
    // places with other's, and each record then belongs to the tournament
    // that holds it. The events, the queue release, the batches and the
    // update state stay where they are; both batches are emptied first.
    void SwapContent(TTournament &other);
    // The settings of other (the open state aside) and its plain settings
    // with side effects, copied without their effects: the start of a
    // tournament built beside other.
    void CopySettingsFrom(const TTournament &other);
    void BeginUpdate()
    {
        ++FUpdateCount;
    }
    void EndUpdate()
    {
        --FUpdateCount;
    }
    bool IsUpdating() const
    {
        return FUpdateCount > 0;
    }
    // Records a change of the published state and fires
    // OnTournamentStatusChanged; nothing while updating.
    void UpdateStatus(int updateType, TMatch *match);
    void UpdateStatus(int updateType, TSubMatch *subMatch);
    void UpdateStatus(int updateType, TDraw *draw);
    void ResetStatus();
    // Fills MainStatus and QualStatus for the current sport.
    void InitEntryStatus();
    // Marks the players of every match and rubber now on a court;
    // OnPlayingChanged when a player's mark changed.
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
    // While held, a match classified is still filed into its list and twin
    // at once, but the lists it joined are sorted, and the changed lists
    // reported (OnUpdateMatchList), only when the outermost hold ends: the
    // many saves of one use case (a result moves its winner and loser on
    // and saves each line it changes) sort and report each list once.
    // Holds nest (TMatchListSortGuard).
    void HoldMatchListSorts();
    void ReleaseMatchListSorts();
    bool MatchListSortsHeld() const
    {
        return FSortHold > 0;
    }
    // Sorts what a hold left unsorted, keeping its reports for the
    // release: for a step that reads a list's order while a hold is open.
    void SortHeldMatchLists();

    // ---- first matches (model/tournament/tournament_first_matches.cpp) ----
    // Empties the first matches of every team and player, then lets each
    // listed player (with an e-mail address when emailOnly) make its own.
    void MakeFirstMatchList(const TPlayerList &playerList, bool setWarnedStatus, bool emailOnly);
    // Empties the first matches of every player; then one record per
    // scheduled match and listed player of it who is not yet warned of it.
    void MakeNotWarnedList(const TPlayerList &playerList);

    // ---- queries and statistics (model/tournament/tournament_queries.cpp) ----
    // Each match list is emptied first. The unscheduled matches and the
    // finished ones without a play date.
    void GetNotScheduleMatches(TMatchList &matchList) const;
    // The scheduled, then the finished matches on the day's date; sorted.
    void GetMatchesPerDay(const TTournamentDay *aDay, TMatchList &matchList) const;
    // The real matches at exactly the slot's date and time; sorted.
    void GetMatchesPerTime(const TTournamenttime *aTime, TMatchList &matchList) const;
    // The scheduled, then the finished matches on a court of the location.
    void GetMatchesPerLocation(const TLocation *aLocation, TMatchList &matchList) const;
    // The playable real matches of the event's draws, by event, draw, time.
    void GetMatchesPerEvent(const TEvent *event, TMatchList &matchList) const;
    // The decided real matches of every draw of every event, in event,
    // draw and match order.
    void MakePressOverview(TMatchList &matchList) const;
    // The players of the teams placed in the draw (by the team's DrawID).
    void GetTennisKidsPlayers(const TDraw *draw, TPlayerList &drawPlayerList) const;
    // Per-round match times (aType 1 durations, else shuttles) of the main
    // and the qualifying draws of each event, with a total item.
    void MakeEventStatistics(int aType);
    // Entries, matches, results and matches per day of each event, with a
    // total item; MatchesPerDay holds the days, the unplanned and the sum.
    void MakeEventInfoList();
    // Start, end, duration, delay and empty time per court and day.
    void MakeDailyMatchDataList();
    // The entries at the final positions of each event's last-stage draws.
    void MakeEventWinnerList(TEventWinnerList &eventWinnerList, bool semis, bool consWinner, bool consRunnerUp);
    // "<first day>" or "<first day> - <last day>"; empty without days.
    QString PlayingDates() const;
    // Whole days since the last tournament day; 0 until then.
    int DaysPastLastDay() const;
    int DaysPastLastDay(TDateTime now) const;
    // Today lies within the tournament days.
    bool IsPlaying() const;
    bool IsPlaying(TDateTime now) const;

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
    // The age group (12, 14, 16, 18, 21, 30, 35 ... 90; 0 for none) of a
    // player born on dob, at the last tournament day (31 December of its
    // year for adults) in the tournament year when one is set.
    int CalcEntryAgeGroup(TDateTime dob, int gender) const;
    // Fills every slot's available and used court counts, overall, for
    // the courts being planned and per location.
    void CalculateCourtAvailability(const TCourtList *planCourts, TLocation *location);

private:
    struct TClassLists;
    TClassLists ClassLists();
    // The location, court and draw filter of the twins.
    bool PassesMatchFilter(const TMatch *match) const;
    // Takes the match off the six lists and files it anew; notes the full
    // lists that changed (finished, scheduled, unscheduled).
    // Returns the class list joined (0 finished, 1 scheduled, 2
    // unscheduled), -1 when the match is in none.
    // joinedTwin (when given) tells whether it joined the twin too.
    int FileMatch(TMatch *match, bool sort, bool changed[3], bool *joinedTwin = nullptr);

    void DestroyOwned();
    bool CanFireValueChanged() const
    {
        return State.Contains(tsOpen) && !IsUpdating();
    }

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
    // The hold of the lists' sorts: its depth, the class lists (finished,
    // scheduled, unscheduled) and the twins to sort, the lists to report.
    int FSortHold = 0;
    bool FSortPending[3] = {false, false, false};
    bool FTwinSortPending[3] = {false, false, false};
    bool FReportPending[3] = {false, false, false};
};

// Holds the sorts of the tournament's match lists for a scope (nothing for
// no tournament); leaving it, also by an exception, releases the hold. An
// error of a report while an exception is already on its way is dropped.
class TMatchListSortGuard {
public:
    explicit TMatchListSortGuard(TTournament *tournament) : FTournament(tournament)
    {
        if (FTournament)
            FTournament->HoldMatchListSorts();
    }
    ~TMatchListSortGuard() noexcept(false)
    {
        if (!FTournament)
            return;
        if (std::uncaught_exceptions() > FExceptions) {
            try {
                FTournament->ReleaseMatchListSorts();
            } catch (...) {
            }
            return;
        }
        FTournament->ReleaseMatchListSorts();
    }
    TMatchListSortGuard(const TMatchListSortGuard &) = delete;
    TMatchListSortGuard &operator=(const TMatchListSortGuard &) = delete;

private:
    TTournament *FTournament;
    int FExceptions = std::uncaught_exceptions();
};

// Holds the tournament's update state for a scope: BeginUpdate on
// construction, EndUpdate on leaving the scope, also by an exception.
class TTournamentUpdateGuard {
public:
    explicit TTournamentUpdateGuard(TTournament &tournament) : FTournament(tournament) { FTournament.BeginUpdate(); }
    ~TTournamentUpdateGuard() { FTournament.EndUpdate(); }
    TTournamentUpdateGuard(const TTournamentUpdateGuard &) = delete;
    TTournamentUpdateGuard &operator=(const TTournamentUpdateGuard &) = delete;

private:
    TTournament &FTournament;
};

// The station's handle of the open tournament; set by whoever opens it and
// cleared when that tournament is destroyed. Records, batches and their
// text functions never use it: each reaches the tournament it belongs to
// through its collection (TRecord::Tournament).
extern TTournament *CurrentTournament;
