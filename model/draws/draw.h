#pragma once
// TDraw: one competition structure of an event (a knock-out bracket, a
// pool, a compass, a match-play or Swiss structure), and its collection
// TDraws. The draw lists its cells (matches and entry lines, owned by the
// tournament's match collection), the links that leave it and its
// replacements; it owns its progress counters, its final positions and the
// draw-sheet view objects made for it.
//
// Every cell's place is its planning number (block x 100000 + row x 1000 +
// position); the structure queries and the derived round numbers, round
// names and match numbers are in model/draw_structure.cpp.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/match_list.h"
#include "model/vocabulary/draw_types.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TCourt;
class TDraws;
class TDrawStats;
class TDrawFinalPositionList;
class TEvent;
class TFixture;
class TFixtureTemplate;
class TLocation;
class TPlayer;
class TStage;
struct TTieBreakChain;
enum class TTieBreakStep : unsigned char;
class TTournament;

// Draw type code 0..20, kept in one byte:
//  0 none, 1 elimination (optional play-off cells and consolation),
//  2 pool (once), 3 elimination playing off further places, 4 pool (twice),
//  5 compass, 6 qualifying, 7 match play, 8 pool (three times), 9 pool
//  (four times), 10 continuous, 11 double elimination, 12 pool (five
//  times), 13 pool (six times), 14 elimination with its consolation in the
//  same rows, 15 rounds counted from the last row, 16 rounds as set,
//  17 Swiss pool, 18 double elimination whose consolation winner enters the
//  final, 19 and 20 no rules.
using TDrawType = unsigned char;

// A draw-sheet view object made for a draw; the draw frees it.
class TDravoDrawObject {
public:
    virtual ~TDravoDrawObject() = default;
};

class TDraw : public TRecord {
public:
    explicit TDraw(TDraws *collection = nullptr);
    ~TDraw();
    TDraw(const TDraw &) = delete;
    TDraw &operator=(const TDraw &) = delete;

    int ID = 0;
    QString ForeignID;
    QString Name;
    // Kept in step with the event's and the stage's draw lists by the
    // writers of the draw queries; Delete takes the draw off both.
    TEvent *Event = nullptr;
    TStage *Stage = nullptr;
    TDrawType DrawType = 0;
    int DrawSize = 0;
    // Number of lines at which a qualifying draw (type 6) ends.
    int DrawEndSize = 0;
    // Number of rounds of a Swiss pool or league.
    int DrawRounds = 0;
    int MaxEntries = 0;
    // Number of places played off in the main part (0 none).
    int PlayOffSize = 0;
    // Consolation kind: 0 none, 1 first round, 2 first match, 3 full
    // feed-in, 4 custom, 5 triple plate, 6 repechage (semi finalist),
    // 7 repechage (all rounds).
    int Consolation = 0;
    int ConsolationSize = 0;
    int ConsolationPlayOffSize = 0;
    TLocation *Location = nullptr;
    TCourt *Court = nullptr;
    // Number of columns that the draw sheet shows.
    int Columns = 0;
    // Header and footer kinds of the printed draw sheet.
    int Header = 0;
    int Footer = 0;
    bool ShowOnLiveBoard = true;
    int DisplayOrder = 0;
    TFixture *Fixture = nullptr;
    TFixtureTemplate *FixtureTemplate = nullptr;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    // First place that the draw hands out (1 for a main draw).
    int Position = 1;
    int NumEntriesUp = 0;
    int NumEntriesDown = 0;
    int Grading = 0;
    // Ranking texts of the draw ceremony.
    QString TopAcc;
    QString CutOff;
    QString TopSeed;
    QString LastSeed;
    QString LastDirectAcceptance;
    TDateTime DrawDate = 0;
    TPlayer *Representative1 = nullptr;
    TPlayer *Representative2 = nullptr;
    bool Revised = false;
    int ITFClassification = 0;
    int ITFSubGroup = 0;

    // The cells of the draw (kept by TMatch::SetDraw), the links whose
    // source it is, the replacements recorded for it; none of them owned.
    TMatchList Matches;
    TLinkList Links;
    TReplacementList Replacements;
    // Pool entry lines in ranked order.
    TMatchList RankingList;
    // Draw-sheet views made for the draw; freed with it.
    std::vector<std::unique_ptr<TDravoDrawObject>> DravoDraws;
    // Changed since it was printed.
    bool PrintModified = false;
    // Set while the draw is being deleted or its consolation removed.
    bool DrawLoading = false;
    // The derived numbers are to be computed again.
    bool NeedInit = false;
    std::unique_ptr<TDrawStats> DrawStats;
    std::unique_ptr<TDrawFinalPositionList> DrawFinalPositionList;

    // The collection and the tournament the draw belongs to (null for a
    // draw made outside a collection).
    TDraws *Collection() const { return FCollection; }

    // Last round that feeds a full feed-in consolation: 0 unless the
    // consolation kind is 3; a stored 0 then becomes 8 (and is stored).
    int LastFeedInRound() const;
    void SetLastFeedInRound(int value) { FLastFeedInRound = value; }

    // The pool draw types, the Swiss system included.
    bool IsRoundRobin() const { return ::IsRoundRobin(DrawType); }
    bool IsElimination() const { return ::IsElimination(DrawType); }
    // The display name: the event's full name when the event has fewer
    // than two draws; else the event's full name, " - " and the draw's
    // name, or the draw's name alone when it equals the event's full name
    // without regard to case. The draw's name without an event.
    QString DrawName() const;
    // DrawName with the event's own name first and its category (the
    // league) after it in parentheses: "-57 kg - Pool A (Seniors Women)"
    // for "Seniors Women -57 kg - Pool A". The form a list too narrow for
    // the display name shows, so that the events of one category, whose
    // display names start alike, stay told apart by what starts them.
    QString DrawNameEventFirst() const;

    // The event's full name, " - " and the draw's name (the name alone
    // without an event).
    QString FullDrawName() const;

    // ---- queries (model/draws/draw_queries.cpp) ----
    // Both draws have the same stage (both none counts as the same).
    bool IsSameStage(const TDraw *otherDraw) const;
    // The draw's stage is a qualifying or pre-qualifying stage.
    bool ShowAsQualification() const;
    // No cell holds an entry.
    bool IsEmpty() const;
    // Some cell holds an entry or a link.
    bool HasEntries() const;
    // There is a real match that is playable or decided, and every such
    // match has a winner or a score status.
    bool Ready() const;
    // No two ranked lines share a place other than the last (DrawSize).
    bool IsRankingUnique() const;
    // Some cell of aDraw has a link leaving this draw (false when this
    // draw has no links).
    bool LinksTo(const TDraw *aDraw) const;
    // Links that are linked and not forwarded; linked, forwarded and
    // not correct.
    int UnforwardedLinks() const;
    int InCorrectLinks() const;
    // The undecided real match with the latest play time; null when none.
    TMatch *LastScheduledMatch() const;
    // The first real match of side 1's first player Team1 against side 2's
    // first player Team2; null when none (or either is null).
    TMatch *FindMatchHomeAway(const TPlayer *team1, const TPlayer *team2) const;
    // The first real match whose plain side captions equal T1 and T2
    // without regard to case; null for a blank T1 or T2.
    TMatch *FindMatch(const QString &t1, const QString &t2) const;
    void FindMatches(const QString &t1, const QString &t2, TMatchList &matchList) const;
    // Clears the list and adds the entries that finished at the place
    // (negative places: the consolation final's winner and loser).
    void WinnerByPos(TEntryList &entryList, int position) const;
    // "Position 5-8": the places P1 .. P2 of the draw counted from the
    // draw's first place.
    QString FormatPlaces(int p1, int p2) const;
    // "32", or "32 > 4" for a qualifying draw ending at 4 lines.
    QString DrawSizeString() const;
    // "TP" (to play), "C" (complete) or "IP" (in progress) over the real
    // matches; and the junior number 1, 3 or 2 for the same.
    QString ITFStatusCode() const;
    int ITFJuniorStatusCode() const;
    // The HTML form is not provided: one line "not implemented".
    void AsHTML(QStringList &html) const;

    // ---- writers that keep the event's and stage's lists ----
    void SetEvent(TEvent *value);
    void SetStage(TStage *value);
    // Values of 0 or less are stored as 1.
    void SetPosition(int value) { Position = value <= 0 ? 1 : value; }
    // Stores the reprint mark without saving.
    void InitPrintModified(bool value) { PrintModified = value; }
    // ForwardBye of every real match of an elimination draw.
    void ForwardByes();
    // The rubbers of every real match, as the event's template has them
    // (TMatch::CreateSubMatches).
    void CreateSubMatches();

    // ---- export (model/draws/draw_export.cpp) ----
    // Appends the draw as XML text lines: the DRAW element with its cells,
    // the entries on them and, for a pool, the standings. Every text is
    // escaped.
    void AsXML(QStringList &xml) const;

    // ---- consolation maintenance (model/draws/consolation.cpp) ----
    // Removes the consolation part (every cell above 100000), its
    // consolation play-off cells, or every link of the draw.
    void RemoveConsolation();
    void RemoveConsolationPlayoff();
    void RemoveLinks();

    // ---- lifecycle ----
    // ClearAll of every cell.
    void Clear();
    // ClearPlanning (ClearSchedule) of every real match and its mirror.
    void ClearPlanning();
    void ClearSchedule();
    // ClearMatch of every cell and then its mirror, with the flags.
    void ClearOptions(bool clearTimes, bool clearResults, bool clearCourts, bool clearPlayers, bool clearLinks,
                      bool clearOfficials);
    // Removes the draw from the tournament with its replacements, cells and
    // links, reports it through the open save batch or OnDeleteDraw, and
    // frees it: the draw must not be used afterwards.
    void Delete();
    // Fires OnSaveDraw; draws do not go through the save batch.
    void Save();
    // Marks the draw for reprinting: ignored while loading or when
    // unchanged; else stored and the draw saved.
    void SetPrintModified(bool value);
    // Re-links the consolations that depend on results (kinds 5 and 6).
    void UpdateDrawStructure();
    // ---- pool standings (model/draws/draw_ranking.cpp) ----
    // A pool: the standing values of every entry line from the pool's
    // matches, then RankingList by the tie-break chain of the tournament's
    // points type (or its standing rules), then the manual ranks. Any other
    // draw: only the calculated scores of its cells.
    void CalculateRanking();
    // Clears the list, then adds the entry lines (cells without Source1 on
    // a planning number that is a multiple of 1000) in the order of Matches.
    void GetRoundRobinEntryMatches(TMatchList &matchList) const;
    // The ranking is the calculated one: RankingList is not empty and its
    // first line has no manual rank.
    bool IsCalculated() const;
    // The last place the pool hands out: DrawSize + Position - 1.
    int LastRank() const { return DrawSize + Position - 1; }
    // ---- final positions (model/draws/draw_final_positions.cpp) ----
    // Rebuilds DrawFinalPositionList: a pool's ranked lines, or the place
    // of the furthest line each entry reached in a compass, match-play,
    // type 14 or type 18 draw (moved by Position - 1); empty for every
    // other draw type. Leaves Matches in planning order.
    void CalculateFinalPositions();
    // The last place the draw hands out: Position plus the number of entry
    // lines holding an entry, less one (Position when none does).
    int MaxPosition() const;
    // The draw's progress counters afresh: the distinct entries on its
    // cells and, over its real playable matches, those completed, those
    // with a play time and those without; NumDraws 1.
    void CalculateStats();
    // Asks the views to repaint the draw (OnInvalidateDraw).
    void Invalidate();

    // ---- structure (model/draw_structure.cpp) ----
    // The entry line of line `lineNr` (1-based), or null.
    TMatch *EntryMatchByLineNr(int lineNr) const;
    // The consolation entry line `lineNr` of draw types 1 and 6, or null.
    TMatch *EntryConsolationMatchByLineNr(int lineNr) const;
    // The consolation play-off cells 101002, 101003, 101004, 102003, 102004.
    static bool IsConsolationPlayoff(int planning);
    // RoundNr of the cells; run before InitRoundNames and InitMatchNrs.
    void InitRoundNrs();
    // RoundName (and RoundNameID where it applies) of the cells.
    void InitRoundNames();
    // matchNr and FixtureMatchNr of the cells; reorders Matches.
    void InitMatchNrs();
    void InitITFLivescore() {}
    // Numbers a pool's matches in play-time order and derives their rounds
    // and legs; saves them.
    void GenerateScheduledFixture();
    // One real match per distinct round name (round number), in round order.
    void Rounds(TMatchList &matchList) const;
    void UniqueRoundNames(TMatchList &matchList) const;
    void UniqueRoundNrs(TMatchList &matchList) const;
    // Adds one real match per round number the list does not yet hold.
    void GetMatchForEachRound(TMatchList &matchList) const;
    // No real match of the round lacks a winner.
    bool IsRoundCompleted(int roundNr) const;
    // The pool place without a match in the round (odd pools), else 0.
    int FreeTeamInRound(int roundNr) const;

private:
    // ---- pool standings steps ----
    void CalculateEntryStats(bool a, bool b, bool c, TMatchList &excluded);
    void GetExcludedEntryMatches(bool a, bool b, bool c, TMatchList &excluded);
    // Orders the lines by rank and SortValue and shares or splits the ranks
    // inside each group of equal rank; the number of ranks changed.
    int RankBySortValue(TMatchList &lines);
    void ApplyManualRanking();
    void CalculateSwissRanking();
    void CalculateRuleRanking(TMatchList &excluded);
    // Leaves out the lines the chain excludes and runs its steps.
    void RunTieBreakChain(const TTieBreakChain &chain, TMatchList &excluded);
    // One tie-break step (not Passes nor End); the number of ranks changed.
    int RunTieBreakStep(TTieBreakStep step, const TMatchList &excluded);
    void RefreshCalcScores();
    // Whole-pool steps: a key per entry line, then RankBySortValue.
    int RankMatchPoints();
    int RankNumPlayed();
    int RankBHZ();
    int RankMatchesWon();
    int RankRubbersWon();
    int RankRubberPointsDifference();
    int RankRubberPercentage();
    int RankGameRatio();
    int RankSetRatio();
    int RankGamePercentage();
    int RankSetPercentage();
    int RankGameDifference(const TMatchList &excluded);
    int RankSetDifference(const TMatchList &excluded);
    int RankGamesFor();
    int RankSetsFor();
    int RankAllMatchesWon(const TMatchList &excluded);
    // Group steps: each group of lines sharing a rank, from the last rank
    // up, keyed by the members' matches among each other (or all theirs).
    int RankHeadToHead();
    int RankRelativeMatchPoints();
    int RankRelativeSetDifference();
    int RankRelativeGameDifference();
    int RankRelativeRubberPoints();
    int RankRelativeSetRatio();
    int RankRelativeGameRatio();
    int RankGroupSetRatio();
    int RankGroupGameRatio();
    int RankRelativeSetPercentage();
    int RankRelativeGamePercentage();

    void InitRoundRobinRoundNrs();
    bool ApplyDefaultFixtureTemplate();

    // The re-linking of the consolations that depend on results.
    void RelinkTriplePlate();
    void RelinkRepechage();

    TDraws *FCollection = nullptr;
    mutable int FLastFeedInRound = 0;
    // Kept for the consolation maintenance of the draw.
    [[maybe_unused]] bool FConsolationPlayOff = false;
    [[maybe_unused]] bool RemovingConsolation = false;
    // Raised while the structure is being re-linked: winner processing
    // started by the re-linking does not re-link again.
    int IsUpdatingStructure = 0;
};

class TDraws : public TRecordCollection<TDraw> {
public:
    using TRecordCollection<TDraw>::TRecordCollection;
    TTournament *GetOwner() const { return Tournament(); }

    // CalculateRanking of every draw in collection order.
    void CalculateRanking();

    // Appends a new draw; reports a changed draw (201) to an open
    // tournament that is not loading.
    TDraw *Add();
    // Null for an empty (trimmed) text; else the first draw whose ForeignID
    // equals it, ignoring the case of A to Z.
    TDraw *ItemByForeignID(const QString &foreignID) const;
};
