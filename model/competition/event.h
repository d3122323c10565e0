#pragma once
// TEvent: one competition of the tournament (a category such as boys'
// singles under 14, in judo one weight class of one age band), and its
// collection TEvents. Entries enter an event; the event groups the stages
// and draws played for it and carries the limits of who may play in it:
// gender, age (as birth-date limits), player level and weight.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/color.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/competition/entry_list.h"
#include "model/competition/stage_lists.h"
#include "model/draws/draw_stats.h"

#include <QString>
#include <QtCore/qcontainerfwd.h>

class TDrawFormat;
class TEntry;
class TEventScheduleBlock;
class TEventSettings;
class TLeague;
class TLeagueScoringFormat;
class TLocation;
class TParaClass;
class TPlayerLevel;
class TTournament;
class TTournamentInformation;

class TEvent : public TRecord {
public:
    TEvent() = default;
    TEvent(const TEvent &) = delete;
    TEvent &operator=(const TEvent &) = delete;

    // ---- lists of the event; they point to records owned elsewhere ----
    // Kept by TEntry::SetEvent.
    TEntryList Entries;
    // Draws of the event.
    TDrawList Draws;
    // Kept by TStage::SetEvent.
    TStageList Stages;
    TOnlineEntryList OnlineEntries;
    TRatingSectionList RatingSections;
    TEventPrizeMoneyList EventPrizeMoneys;
    TPlayerPrizeMoneyList PlayerPrizeMoneys;
    TEventPartList EventParts;
    TEventSubMatchList EventSubMatches;
    TAvailabilityList Availability;
    // Kept by the children's SetParentEvent.
    TEventList ChildEvents;
    // Summed draw statistics (UpdateStatus).
    TDrawStats DrawStats;

    // ---- fields ----
    int ID = -1;
    QString Name;
    Currency Fee;
    // 1 singles, 2 doubles, 0 none.
    int EventType = 1;
    // 0 none, 1 men, 2 women, 3 mixed, 4 boys, 5 girls, 6 any gender, 7 quad.
    int Gender = 1;
    // Ages in years; 0 = no limit.
    int MinAge = 0;
    int MaxAge = 0;
    // Highest and lowest admitted player level; null = none.
    TPlayerLevel *MaxLevel = nullptr;
    TPlayerLevel *MinLevel = nullptr;
    int NumMD = 0, NumWS = 0, NumWD = 0, NumXD = 0, NumMS = 0;
    int SortOrder = 0;
    // When set, CheckStages gives the event a qualifying stage.
    bool SeparateSeeding = false;
    bool AllowOnlineEntry = true;
    int QualDrawSize = 0;
    int MainDrawSize = 0;
    int QualEndSize = 0;
    int QualMaxEntries = 0;
    QString ForeignID;
    int ScoringFormat = 0;
    int NumD = 0, NumS = 0;
    int MainMaxEntries = 0;
    int ConsolationSize = 0;
    int MainDrawComposition = 0;
    int Grading = 0;
    int SubGrading = 0;
    // Number of ranked players; counts for a missing ranking in Top8AVGRank.
    int NumRanked = 0;
    double Points2 = 0, Points1 = 0;
    int LeaguePlayFormat = 0;
    int TournamentID = 0;
    // Weight bounds of a weight class in whole kilograms; a class whose
    // MaxWeight is not above its MinWeight is open upwards.
    int MinWeight = 0;
    int MaxWeight = 0;
    // The judo weight-class rule, the one every weigh-in decision uses: a
    // recorded weight (above 0) fits when it is above MinWeight (or there is
    // none) and at most MaxWeight (or the class is open upwards). At a
    // shared boundary the lighter class holds the weight
    // (model/people/judo_weights.cpp).
    bool HoldsWeight(double weight) const;
    int MaxOnlineEntries = 0;
    int MatchFormat = 0;
    TDateTime StartTime = 0;
    // Minutes per match.
    int ContestTime = 0;
    TColor Color = clWhite;
    // Estimated duration in minutes.
    int Duration = 0;
    int TieStructure = 0;
    TParaClass *ParaClass = nullptr;
    TLocation *Location = nullptr;
    TDateTime EndDate = 0, StartDate = 0;
    // 10001 marks a beach event.
    int SubGrading2 = 0;
    int MaxReserveEntries = 0;
    int QualComposition = 0;
    TDateTime EntryStartDate = 0, WithdrawalDate = 0, EntryEndDate = 0;
    int LTAEntryRestrictions = 0;
    // Last draw and roster shown in a view; -1 = none.
    int LastVisibleDraw = -1;
    int LastVisibleRoster = -1;
    // Results of the match estimate.
    int TotalMatches = 0, NumMainDrawMatches = 0, NumQualificationMatches = 0, NumConsolationMatches = 0;

    // ---- references kept in step with the other side's Events list ----
    TEventScheduleBlock *Block() const { return FBlock; }
    void SetBlock(TEventScheduleBlock *value);
    TDrawFormat *DrawFormat() const { return FDrawFormat; }
    void SetDrawFormat(TDrawFormat *value);
    TLeague *League() const { return FLeague; }
    void SetLeague(TLeague *value);
    TLeagueScoringFormat *LeagueScoringFormat() const { return FLeagueScoringFormat; }
    void SetLeagueScoringFormat(TLeagueScoringFormat *value);
    // Kept in step with the parent's ChildEvents.
    TEvent *ParentEvent() const { return FParentEvent; }
    void SetParentEvent(TEvent *value);
    TTournamentInformation *TournamentInformation() const { return FTournamentInformation; }
    void SetTournamentInformation(TTournamentInformation *value);

    TEventStatus Status() const { return FEventStatus; }

    // ---- names and codes ----
    // The league's name, a blank and the event's name when the league's
    // name differs (ignoring case); else the event's name.
    QString FullName() const;
    bool IsDoubles() const { return EventType == 2; }
    // The match type code by event type and gender (1 "MS", 5 "XD" ...).
    int MatchType() const;
    int MatchTypeIconIndex() const;
    // Gender and event type words, then the level, ages and fee when set.
    QString PropertiesLog() const;

    // ---- counts ----
    int NumEntries() const { return Entries.Count(); }
    // Events of the tournament whose parent is this event.
    int NumChildEvents() const;
    int NumCompleteTeams() const;
    int NumIncompleteTeams() const;
    int NumExcludeTeams() const;
    int NumReserveTeams() const;
    int NumWeightChecked() const;
    int NumDirectAcceptanceTeams() const { return 0; }

    // ---- limits ----
    // Earliest admitted date of birth (from MaxAge); 0 = no limit.
    TDateTime MaxDOB() const;
    // Latest admitted date of birth (from MinAge); 31 December 3000 = no limit.
    TDateTime MinDOB() const;
    // 1 too old, -1 too young (wins over 1), 0 fits or no date of birth.
    int CheckPlayerAge(const TPlayer *player) const;
    // As CheckPlayerAge for events with MaxAge 14 or 12; 0 otherwise and
    // when the tournament has no days.
    int CheckEuropeAge(const TPlayer *player) const;
    // 1 a man in a women's event, 2 a woman in a men's event, else 0.
    int CheckPlayerGender(const TPlayer *player) const;
    // 1 when the player's level for the event lies outside MaxLevel/MinLevel.
    int CheckPlayerLevel(const TPlayer *player) const;

    // ---- stages ----
    // Makes the standard stages exist; answers the main draw stage.
    TStage *CheckStages();
    TStage *AddStageType(int stageType);
    TStage *InsertStageTypeBefore(int stageType, TStage *otherStage);
    TStage *InsertStageTypeAfter(int stageType, TStage *otherStage);
    // The first stage of the type without draws and stage entries, else a
    // new one after the last of the type; null when the event has none.
    TStage *GetEmptyStage(int stageType);

    // ---- status ----
    // Sums the stages' statistics into DrawStats.
    void CalculateDrawStats();
    // CalculateDrawStats, then the status; OnEventStatusChanged fires only
    // when it changed.
    void UpdateStatus();

    // ---- match estimate and final positions (model/competition/event_estimates.cpp) ----
    // The main draw, qualifying and consolation matches the planned
    // structure needs for the event's complete entries, their total and
    // Duration (minutes). Null settings set the four counts to 0 and leave
    // Duration.
    void CalculateMatches(const TEventSettings *eventSettings);
    // Gives every entry of the event the range of final places it can
    // still finish in (Position1 .. Position2, 0 .. 0 for none) over the
    // draws of all stages, and appends the entries that end with a range
    // and played a real match to entryList.
    void CalculateFinalPositions(TEntryList &entryList);
    // Stores First .. Last on the entry unless the range it holds lies
    // wholly better or is narrower.
    static void ApplyPositionRange(TEntry *entry, int first, int last);

    // ---- other queries ----
    // DrawFormat, or the tournament's default draw format.
    TDrawFormat *GetDrawFormat() const;
    bool HasDuplicateDrawNames() const;
    bool IsNrt() const;
    bool ITFBeachEvent() const { return SubGrading2 == 10001; }
    void InitITFDrawSize();
    void CheckITFDrawSize();
    bool ShowConsolationRoster() const;
    bool ShowQualConsolationRoster() const;
    bool ShowPreQualificationRoster() const;
    double Top4AVGRating() const;
    double Top8AVGRank() const;
    // The earliest start of the event's scheduled parts; 0 when none.
    TDateTime JudoStartTime() const;
    // Appends the event's export lines (CRLF is added by the writer).
    void AsXML(QStringList &xml) const;

    // ---- persistence ----
    // Into the open batch (twice when saved twice), else OnSaveEvent.
    void Save();
    bool CanDelete() const { return Draws.Count() == 0 && Entries.Count() == 0; }
    // Removes the event and what hangs on it, and frees it. Entries and
    // draws are not touched: callers check CanDelete or MergeTo first.
    void Delete();
    // Moves the entries (merging those of the same players), the draws,
    // the prize money won and the online entries to newEvent, then deletes
    // this event.
    void MergeTo(TEvent *newEvent);

private:
    TStage *NewStage(int stageType, const QString &name, int displayOrder);
    void RenumberStages();
    TStage *StageOfType(int stageType) const { return Stages.ItemByStageType(stageType); }

    TEventScheduleBlock *FBlock = nullptr;
    TDrawFormat *FDrawFormat = nullptr;
    TLeague *FLeague = nullptr;
    TLeagueScoringFormat *FLeagueScoringFormat = nullptr;
    TEvent *FParentEvent = nullptr;
    TTournamentInformation *FTournamentInformation = nullptr;
    TEventStatus FEventStatus = esNoRoster;
};

class TEvents : public TRecordCollection<TEvent> {
public:
    using TRecordCollection<TEvent>::TRecordCollection;

    // Null when the text is empty after trimming blanks; else the first
    // event whose ForeignID equals the untrimmed text, ignoring case.
    TEvent *ItemByForeignID(const QString &foreignID) const;
    // The first event of that name, ignoring case.
    TEvent *ItemByName(const QString &name) const;
    // The first event of that name in the league of that (trimmed) name;
    // null when a league name is given but no league has it.
    TEvent *ItemByLeagueName(const QString &leagueName, const QString &eventName) const;
    // The first singles event of the same ages and a fitting gender.
    TEvent *FindSinglesEvent(const TEvent *event, int gender) const;
    void Exchange(int index1, int index2);
    // Exchange with the neighbour, then renumber SortOrder (saving the
    // changed events); nothing for the first (last) or an absent event.
    void MoveUp(TEvent *event);
    void MoveDown(TEvent *event);
    // Exchange sort of the collection; a parent before its children.
    void Sort(bool reverse = false);

private:
    void RenumberSortOrder();
};
