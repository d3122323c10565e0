#pragma once
// TMatch: one cell of a draw, a line of a bracket or a cell of a pool, and
// its collection TMatches. The same record holds the place of an entry in
// the draw and the match that decides who gets that place; Source1 and
// Source2 feed it, WinnerTo and LoserTo take its entry on. The record keeps
// the references to its draw, court, location, entry and link in step with
// their match lists, saves into the open batch or through OnSaveMatch, and
// answers the structural queries the draws lean on.

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/match_list.h"
#include "model/draws/score.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDraw;
class TCourt;
class TLocation;
class TEntry;
class TEntryStats;
class TLink;
class TOfficial;
class TScoringFormat;
class TTournamentSchedule;
class TPlayer;
class TMatchWarning;

class TMatch : public TRecord {
public:
    TMatch();
    ~TMatch();
    TMatch(const TMatch &) = delete;
    TMatch &operator=(const TMatch &) = delete;

    int ID = -1;
    int Planning = 0;
    TMatch *Source1 = nullptr;
    TMatch *Source2 = nullptr;
    TMatch *WinnerTo = nullptr;
    TMatch *LoserTo = nullptr;
    TDateTime PrevPlayTime = 0;
    TDateTime OrgPlayTime = 0;
    TCourt *OrgCourt = nullptr;
    TTournamentSchedule *TournamentSchedule = nullptr;
    int ShootOutWinner = 0;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    int Shuttles = 0;
    int Status = 0;
    int RoundNr = 0;
    int matchNr = 0;
    int matchOrder = 0;
    int Stage = 0;
    int FixtureMatchNr = 0;
    int TeamLocation = 0;
    int Highlight = 0;
    QString Note;
    TDateTime NoteTimeStamp = 0;
    bool ScoreSheetPrinted = false;
    bool MatchFormPrinted = false;
    bool CompositionPrinted = false;
    bool ShowBye = false;
    bool ReverseHomeAway = false;
    bool ForwardLoser = false;
    bool UpdatePreviousPlayTime = true;
    bool StoreDrawInfo = false;
    int Team1PenaltyPoints = 0;
    int Team2PenaltyPoints = 0;
    int Team1PenaltyPointsRubbers = 0;
    int Team2PenaltyPointsRubbers = 0;
    int ScoringFormat_old = 0;
    TScoringFormat *ScoringFormat = nullptr;
    QString RoundName;
    int RoundNameID = 0;
    int RandomTag = 0;
    QString ForeignID;
    QString Code;
    QString Team1ShirtColor, Team1ShortColor, Team2ShirtColor, Team2ShortColor;
    TDateTime TeamNominationStartTime = 0, TeamNominationStartTimeDoubles = 0;
    TDateTime TeamNominationEndTime = 0, TeamNominationEndTimeDoubles = 0;
    // Last value of the schedule priority calculation.
    int SchedulePriority = 0;

    // Lists of the match; they point to records owned by the tournament.
    TMatchOfficialList MatchOfficials;
    TSubMatchList SubMatches;
    TCodeViolationList CodeViolations;
    TOrderOfPlayItemList OrderOfPlayItems;
    TMessageMatchList MessageMatches;
    TMatchWarningList MatchWarnings;

    // References kept in step with the referenced record's match list.
    TDraw *Draw() const { return FDraw; }
    void SetDraw(TDraw *value);
    TCourt *Court() const { return FCourt; }
    void SetCourt(TCourt *value);
    TLocation *Location() const { return FLocation; }
    void SetLocation(TLocation *value);
    TEntry *Entry() const { return FEntry; }
    void SetEntry(TEntry *value);
    TLink *Link() const { return FLink; }
    void SetLink(TLink *value);
    // Each leaves the old official's Matches list and joins the new one's.
    TOfficial *Official1() const { return FOfficial1; }
    void SetOfficial1(TOfficial *value);
    TOfficial *Official2() const { return FOfficial2; }
    void SetOfficial2(TOfficial *value);

    TDateTime PlayTime() const { return FPlayTime; }
    // Nothing when unchanged; keeps an old time other than 0 in
    // PrevPlayTime when UpdatePreviousPlayTime is set, forgets PrevPlayTime
    // when the match goes back to it; marks the match modified.
    void SetPlayTime(TDateTime value);
    int Winner() const { return FWinner; }
    void SetWinner(int value);
    int ScoreStatus() const { return FScoreStatus; }
    void SetScoreStatus(int value);
    int Duration() const { return FDuration; }
    // 1000 minutes or more are stored as 999.
    void SetDuration(int value) { FDuration = value >= 1000 ? 999 : value; }
    bool Modified() const { return FModified; }
    // Setting it marks the draw for reprinting.
    void SetModified(bool value);
    int Livescore() const { return FLivescore; }
    // Stores the value and reports it to the tournament (90 above 0, else 91).
    void SetLivescore(int value);

    // The pool standings of the entry on this line (pool entry lines only);
    // null until AddRankingStats.
    TEntryStats *EntryStats() const { return FEntryStats.get(); }
    void AddRankingStats();

    // Score of set (1..7) and column (1 side 1, 2 side 2, 3 the tie-break;
    // -1 means none). An index outside refuses (0 read, nothing written).
    // A changed value marks the draw for reprinting.
    int GetScores(int setNr, int playerNr) const { return FScores.Get(setNr, playerNr); }
    void SetScores(int setNr, int playerNr, int value);
    // The score used for statistics (completed for walkovers and
    // retirements); no reprint mark.
    int GetCalcScores(int setNr, int playerNr) const { return FCalcScores.Get(setNr, playerNr); }
    void SetCalcScores(int setNr, int playerNr, int value) { FCalcScores.Set(setNr, playerNr, value); }
    const TScore &Scores() const { return FScores; }
    const TScore &CalcScores() const { return FCalcScores; }
    // Every set back to 0, 0 with no tie-break.
    void ClearScores();

    // ---- the clear family (each ends with Save unless said) ----
    void ClearAll();
    // Undo on one draw line (and its mirror): the result of a match with
    // one, else its planning; on an entry line its entry, else its link.
    void Clear();
    void ClearEntry();
    void ClearLink();
    void ClearPlanning();
    // Nothing for an unscheduled match or one with a winner.
    void ClearSchedule();
    void ClearMatch(bool clearTime, bool clearResult, bool clearCourt, bool clearPlayer, bool clearLink,
                    bool clearOfficials);
    // Clears the result and undoes the byes that carried the entry on.
    void ClearScore();

    // ---- saving ----
    // Into the open batch (MatchListSave, once) or OnSaveMatch; then the
    // match and the lines it feeds are reclassified, the event's status
    // updated, and OnUploadMatch fires when the change-detection text
    // differs from the one CacheUpdate took.
    void Save();
    // Takes the match off every record and list that holds it, deletes
    // what it owns, enters the batch (MatchListDelete) or fires
    // OnDeleteMatch, and frees it.
    void Delete();
    // Winner and score status in decimal, the score text, and "C" with the
    // court's ID when the match has a court.
    QString CacheText() const;
    // Takes the change-detection text before a change.
    void CacheUpdate() { FCacheString = CacheText(); }

    // ---- structural queries ----
    bool IsConsolation() const { return Planning > 100000; }
    // A winner is set, or the score status is 4, 7 or 9.
    bool Completed() const;
    // 0 main part, 1 play-off part, 2 consolation part.
    int MatchDrawType() const;
    // The section of an elimination match from its planning number; 1 in a
    // round robin.
    int EliminationSection() const;
    // A source's LoserTo is this line.
    bool IsLoser() const;
    // An empty first-round line: no source, no entry, no link.
    bool IsBye() const;
    // A winner is set but the line holds no entry.
    bool IsByeWinner() const;
    // A line that can never deliver an entry.
    bool HasBye() const;
    // The cell is a real match (of two mirrored pool cells only one).
    bool IsMatch() const;
    // Both sides can still receive an entry.
    bool IsPlayable() const;
    // The mirror cell of the same pairing, or null.
    TMatch *GetReverseMatch() const;
    TMatch *ReverseMatch() const { return GetReverseMatch(); }
    // Feeding positions that are empty or were decided by a score status.
    int OpenFeederCount() const;
    // The real matches of a pool entry line (round robins only; the list
    // is left alone for any other line).
    void GetPouleMatches(TMatchList &matchList) const;
    // The bye cells of a Swiss pool line: cells whose Source1 is this line
    // and that have no Source2 (draw type 17 only; the list is left alone
    // otherwise).
    void GetSwissByeMatches(TMatchList &matchList) const;
    // The line's number: its position (planning mod 1000) in an
    // elimination draw, its row (planning div 1000) otherwise.
    int LineNr() const;

    // The court's location, else the match's own, else the location of the
    // draw's court, else the draw's location.
    TLocation *CalcLocation() const;
    TEntry *Entry1() const;
    TEntry *Entry2() const;
    // Adds the players of the line's entry (no duplicates).
    void GetEntryPlayers(TPlayerList &playerList) const;
    // Adds, per side, the players of the side's entry, else of the entries
    // of that source's own two sources.
    void GetPotentialPlayers(TPlayerList &playerList) const;
    // How many potential players play a tournament in the previous week.
    int NumPlayersPreviouwWeek() const;

    // ---- requests to the user interface ----
    void Show();
    void ShowOOP();
    void ShowInDraw();
    // Opens the match dialog, then re-ranks and repaints the draw.
    void Properties();
    // Plans the match; without tournament days the user is told so.
    void Plan();
    // The match-type abbreviation of the draw's event ("MS"); in a
    // qualifying stage a pool adds " RR" and another draw "Q"; a
    // consolation match or stage adds "C".
    QString ShortEventName() const;

    // ---- winner processing (model/draws/winner_processing.cpp) ----
    // Applies the winner code to the draw: the winning side's entry onto
    // this line, the mirror cell and the loser's line given the result
    // from the other side (the mirror saved first, then this match), the
    // pool re-ranked and the byes now due played through. A later line
    // whose result involved an entry that this line no longer holds loses
    // that result and is processed again. Cyclic or malformed structures
    // end the walk.
    void ProcessWinner();
    // Plays a bye through (elimination draws); true when it decided the line.
    bool ForwardBye();
    // A result with a score status on a line whose loser would go on from a
    // loser line that leads further.
    bool ManualForwardLoser() const;
    // Ask the program to choose an entry for this empty line
    // (OnSelectEntry), then re-rank and repaint the draw.
    void SelectEntry();
    void SelectConsolationEntry();
    // Ask the program to change the partner of the line's doubles entry.
    void ReplacePartner();
    // The properties of the line's entry, or of its stage entry.
    void EntryProperties();
    void StageEntryProperties();
    // The real matches the entry on this line has played in a triple-plate
    // draw, counted back until it entered (or entered as a loser).
    int EntryMatchesPlayedInTriplePlate() const;

    // ---- draw export (model/draws/draw_export.cpp) ----
    // Appends the draw-export lines of the cell ("    <MATCH ID=...>",
    // a SUBMATCH line per rubber, "    </MATCH>").
    void DrawXML(QStringList &xml) const;
    // One cell of a pool-standings table for the line's standings; empty
    // without standings.
    QString StandingValue(int statID) const;

    // ---- exports (model/draws/match_export.cpp) ----
    // The match element for result feeds: players, result, officials,
    // sets and rubbers, every value escaped, CR LF line ends.
    QString AsXML() const;
    // "A (1), NED, def. B, GER, 6-4 6-3 ." style sentence: names by
    // nameFormat (0 full, 1 initials, 2 last name), extras by extra (6
    // state, 7 country code, 15 club).
    QString AsPress(int nameFormat, int extra) const;
    // "<team 1> - <team 2> <score>" with seeds, the score from side 1.
    QString AsTeamPress() const;
    QString AsCSV() const { return QString(); }
    // One line (itemType 1..4) of the match's order-of-play cell; bold for
    // the winning side, italic for a side without entry. viewStyle 1 shows
    // initials only.
    QString OOPLine(int itemType, bool &fontBold, bool &fontItalic, int oopExtra, int viewStyle) const;
    // The player shown on a cell line (1..4): in doubles side 1's second
    // and first player, side 2's first and second; in singles lines 1 and
    // 3; sides exchanged with ReverseHomeAway.
    TPlayer *GetPlayerOnLine(int lineNr) const;

    // ---- neighbourhood (model/draws/match_neighbours.cpp) ----
    // Each adds only matches not yet in the list; every walk keeps a
    // visited set, so a cyclic structure ends the walk.
    // The matches that must be played before this one (feeders, the match
    // that produced a loser, and through a link its source draw).
    void GetMatchesBefore(TMatchList &matchList) const;
    // The matches that follow this one (winner-to, loser-to, and at the end
    // of a bracket the target lines of the draw's links).
    void GetMatchesAfter(TMatchList &matchList) const;
    // The lines an entry on this line can still reach through winner-to and
    // loser-to; a decided next match that the entry did not win is added
    // only with includeFinished and ends the walk.
    void GetFollowingMatches(const TEntry *entry, TMatchList &matchList, bool includeFinished) const;
    // The match the loser of this one plays next: the loser moves to the
    // line its first source's LoserTo names and plays the match that line
    // feeds. Null when a link of that walk is missing.
    TMatch *LoserNextMatch() const;
    // False for no link; true in draws other than types 1 and 6; else
    // whether the link's source match can be reached from this line.
    bool CanReachLink(const TLink *link) const;
    // The matches still to play from this line (pool: the line's matches;
    // elimination: the longest path), with forward links when asked.
    int MaxRoundsToFinal(bool countFinishedMatches, bool rrLink1Only, bool countForwardLinks) const;

    // Other real cells of the pool that share a source with this one (no
    // check for doubles); with includeLinks also what the pool's links
    // lead to in later stages.
    void GetOtherRoundRobinMatches(TMatchList &matchList, bool includeLinks) const;
    // The list afresh: the real matches of the same round (round number,
    // or round name) and a compatible part in the draws of the event's
    // same stage, or of this draw only.
    void MatchesInSameRound(TMatchList &matchList, bool onlyThisDraw) const;
    void MatchesInSameRoundName(TMatchList &matchList, bool onlyThisDraw) const;

    // ---- time bounds (model/draws/match_bounds.cpp) ----
    // Raises aTime to the latest play time of the unfinished matches that
    // must be played before this one.
    void FindMatchFirstTime(TDateTime &aTime) const;
    // Lowers aTime (0: no bound yet) to the earliest play time of the
    // matches that follow this one.
    void FindMatchLastTime(TDateTime &aTime, bool startRecursion) const;
    // Adds the players who may still appear in the match; true when every
    // road to the match was resolved.
    bool FindMatchPlayers(TPlayerList &players) const;
    // The scheduling priority (seed, unavailability, matches to the
    // final); stored in SchedulePriority.
    int CalculateSchedulePriority();
    int CalculateSchedulePriority(TDateTime today);
    // Share of the time slots from today on in which one of the match's
    // players is unavailable, in whole percent; 0 while a side has no
    // entry, 100 when no slot counts.
    int NotAvailablePercentage() const;
    int NotAvailablePercentage(TDateTime today) const;

    // ---- scheduling (model/draws/match_schedule.cpp) ----
    // Date and court from the last day of the order of play; the mirror
    // cell gets the same date.
    void SetPlayTimeFromOOP();
    // One past the last match order of the matches at the same time.
    void CalculateMatchOrder();
    // Date and court of a team match from the order of play and the
    // courts of its rubbers.
    void CalculatePlayTimeFromSubMatches();
    // Exchange the match order with the neighbour at the same time in the
    // tournament's scheduled list; false (nothing changed) without one.
    bool MoveUp();
    bool MoveDown();
    // The same with the neighbour in the list the user sees (a scheduled
    // list sorted by time and match order, as the filtered one). A move the
    // list could not show is refused (false, nothing changed): a neighbour
    // with an order-of-play cell where this match has none or the other way
    // round, and in table tennis a neighbour on another table.
    bool MoveUp(const TMatchList &AShown);
    bool MoveDown(const TMatchList &AShown);
    // A complete match moves up past the incomplete ones before it; an
    // incomplete one down past the complete ones after it.
    void MoveCompleteMatch();
    void MoveIncompleteMatch();
    // The players are present (check-in flags under CheckInType 1, else
    // the Status bits 1, 2, 4, 8).
    bool IsComplete() const;
    // Complete, undecided, not on its court and no present player busy.
    bool ReadyToPlay() const;
    // The match is its court's current match.
    bool OnCourt() const;
    bool IsEntryWinner(const TEntry *entry) const;
    // True when a present player shares the official's country or club:
    // the official is not neutral for this match.
    bool CheckOfficalNeutrality(const TOfficial *official) const;
    // Toggles ReverseHomeAway of the match and its mirror, each saved.
    void SwapHomeAway();
    // The player's next match on this match's day (this one excluded);
    // null when none.
    TMatch *PlayerNextMatchOnThisDay(const TPlayer *player) const;

    // ---- conflicts and warnings (model/draws/match_conflicts.cpp) ----
    // The two matches are booked at one time (timed: the same moment in
    // another draw, or another cell of the same pool with a player in
    // common; dated only: the same round of the order of play on the same
    // day) and an entry could play both.
    bool Conflicts(const TMatch *match) const;
    // Two matches of one elimination draw that no entry can play both.
    bool IsExclusiveWith(const TMatch *match) const;
    // The warning that stands for what the player has to know of this
    // match now; a new pending one is made and saved when the player was
    // not told of the present time. Null for no player or a decided match.
    TMatchWarning *CheckMatchPlayerWarnings(TPlayer *player);
    // Deletes the player's warnings for this match but the newest
    // confirmation, the newest other one (unless older than that
    // confirmation) and the newest host state.
    void CleanMatchWarnings(TPlayer *player);
    // Both of the above for the four players.
    void CheckMatchWarnings();
    // The player's newest confirmation is for the present play time.
    bool IsPlayerWarned(TPlayer *player) const;
    // Confirms (or takes back) the player's present warning.
    void SetPlayerWarned(TPlayer *player, bool warned);
    // The player is one of the four players of the match.
    bool IsPlayerConfirmed(const TPlayer *player) const;

    // ---- names and display lines (model/draws/match_names.cpp) ----
    // Player 1 and 2 of side 1's entry, player 1 and 2 of side 2's entry.
    TPlayer *Player1() const;
    TPlayer *Player2() const;
    TPlayer *Player3() const;
    TPlayer *Player4() const;
    // The line's own entry has a first seed in the draw's stage.
    bool HasSeed() const;
    // Either side scored in the set (1..7); false beyond set 7.
    bool SetPlayed(int setID) const;
    // Games were counted for either side.
    bool HasScore() const;
    // "#12"; empty for match number 0.
    QString MatchNrStr() const;
    // Captions of the side shown first and second: the entry's caption
    // (initial names when shortName) with " [seed]", or the placeholder of
    // an undecided side ("Winner #12 - <date> <time>", "Loser  1-4",
    // "Bye 3", "A or B").
    QString Team1(bool showCountry, bool shortName, bool showSeed) const;
    QString Team2(bool showCountry, bool shortName, bool showSeed) const;
    // The two candidate names of an undecided side; both empty when the
    // side is decided.
    void PossibleTeam1(QString &team1, QString &team2) const;
    void PossibleTeam2(QString &team1, QString &team2) const;
    // What an undecided line stands for ("Winner  1-4", "Loser #3", "If
    // Loser #3", "No Match", "Bye" ...).
    QString SourceName(bool showWinner) const;
    // "Bye", or "Bye" and its number when the tournament shows bye numbers.
    QString ByeName() const;
    // The place range a play-off match decides ("5-8").
    QString PlayoffTitle() const;
    // Text width on the caller's drawing surface; empty means the text is
    // never shortened.
    using TTextWidth = std::function<int(const QString &)>;
    // Draw-sheet texts of a line's first and second player; an empty
    // position shows its link, bye or (scheduled) court and location.
    QString Player1Line(const TTextWidth &aCanvas, int width, bool printSheduledMatches,
                        TDateTime printScheduledDate) const;
    QString Player2Line(const TTextWidth &aCanvas, int width, bool printSheduledMatches,
                        TDateTime printScheduledDate) const;
    // Draw-sheet text of a match cell: number, score or time, court.
    QString ScoreLine(bool printSheduledMatches, TDateTime printScheduledDate) const;
    // Play date and time, with " #<round>" of the order of play.
    QString PlayTimeAsString() const;
    QString ITFRoundName() const;
    QString ITFMatchID() const;
    QString ITFTeamMatchID() const;
    QString ITFMatchStatus() const;
    int ITFJuniorMatchStatus() const;
    // "Match[ID:..] <draw> <side 1>-<side 2> [Score:..][Winner:..]"
    QString LogInfo() const;
    // The draw's display name; empty without a draw.
    QString DrawName() const;
    // Shows the match's structural data through the message service.
    void ShowDebugInfo() const;
    // ---- statistics and score text (model/draws/match_stats.cpp) ----
    // Games and sets of side 1 (For) and side 2 (Against) over the
    // statistics score; a deciding tie-break played as a set counts as one
    // game for the side ahead in it.
    int GamesFor() const;
    int GamesAgainst() const;
    int SetsFor() const;
    int SetsAgainst() const;
    // The statistics score afresh from the entered score, the score status
    // and the winner, by the match's scoring format.
    void InitCalcSore();
    // Differences from side 1's view (the pool standings read them).
    int GameSaldo() const;
    int SetSaldo() const;
    // The standing points that side 1 (side2 false) or side 2 earns from
    // the match under the tournament's points type.
    int StandingPoints(bool side2) const;
    // Number of the last set of the entered score that holds a score; 1
    // for a match with a winner and no score when 0-0 is shown.
    int SetCount() const;
    // The match's own format, else its stage's for its part of the draw,
    // else the tournament's default format.
    TScoringFormat *GetMatchScoringFormat() const;
    // The score text ("6-4 7-6(5) ", "6-4 3-6 [10-7] ", "0-0 Ret.",
    // "w.o. Lost" ...), and the same seen from side 2.
    QString GetScore() const;
    QString GetReverseScore() const;
    QString Score() const { return GetScore(); }
    QString ReverseScore() const { return GetReverseScore(); }

    // ---- team matches: the rubbers (model/draws/sub_match_team.cpp) ----
    // Adds and numbers the rubbers the event's rubber definitions ask for
    // and deletes unused rubbers of types they no longer have; new rubbers
    // are not saved.
    void CreateSubMatches();
    // Gives the rubbers the first standard play order in which no player
    // plays two rubbers in a row (else the default order).
    void AutoOrderMatches();
    // The team score by the tournament's SubPointsType; 0 unless the match
    // is a real match.
    int Team1CalcScore();
    int Team2CalcScore();
    // Both team scores and the team result (1, 2 or 3 for a draw).
    void CalculateTeamScore(int &score1, int &score2, int &result);
    int TeamGamesFor() const;
    int TeamGamesAgainst() const;
    int TeamGameSaldo() const;
    int TeamSetsFor() const;
    int TeamSetsAgainst() const;
    int TeamSetSaldo() const;
    // Every rubber completed / has its players / has a winner (true
    // without rubbers).
    bool TeamMatchCompleted() const;
    bool SubMatchesComplete() const;
    bool SubMatchesFinished() const;
    // Some rubber has a winner while the team match has none.
    bool SubMatchesInProgress() const;
    // The match has a court and one of its rubbers is on it.
    bool SubMatchOnCourt() const;

private:
    QString ScoreText(bool reverse) const;
    int SideGames(int side) const;
    int SideSets(int side) const;
    QString SideCaption(const TMatch *source, bool showCountry, bool shortName, bool showSeed) const;
    void PossibleTeams(const TMatch *source, bool side2, QString &team1, QString &team2) const;
    QString PlayerLine(bool second, const TTextWidth &aCanvas, int width, bool printSheduledMatches,
                       TDateTime printScheduledDate) const;

    bool FindLinkPlayers(TPlayerList &players, const TLink *link) const;
    bool MoveWithin(bool up, const TMatchList &shown);

    void ReclassifyChain();
    void DetachOrderOfPlayItems();
    void RankAndInvalidateDraw();

    TScore FScores;
    TScore FCalcScores;
    std::unique_ptr<TEntryStats> FEntryStats;
    QString FCacheString;
    TDateTime FPlayTime = 0;
    int FWinner = 0;
    int FScoreStatus = 0;
    int FDuration = 0;
    int FLivescore = 0;
    bool FModified = false;
    TEntry *FEntry = nullptr;
    TLink *FLink = nullptr;
    TDraw *FDraw = nullptr;
    TCourt *FCourt = nullptr;
    TLocation *FLocation = nullptr;
    TOfficial *FOfficial1 = nullptr;
    TOfficial *FOfficial2 = nullptr;
};

// IsPlayable asked of many lines that do not change while it is asked (a
// draw's statistics ask it of every line): what each line can still
// deliver is walked once for all the questions, so a draw costs one walk
// over its lines instead of one per line. The answers are IsPlayable's.
class TPlayableLines {
public:
    TPlayableLines();
    ~TPlayableLines();
    TPlayableLines(const TPlayableLines &) = delete;
    TPlayableLines &operator=(const TPlayableLines &) = delete;

    bool IsPlayable(const TMatch &line);

private:
    int PossibleEntries(const TMatch *line);
    struct TWalk;
    std::unique_ptr<TWalk> FWalk;
};

class TMatches : public TRecordCollection<TMatch> {
public:
    using TRecordCollection<TMatch>::TRecordCollection;

    // Null for a text that is empty after trimming blanks; else the first
    // match whose ForeignID equals the (untrimmed) text, ignoring the case
    // of A to Z.
    TMatch *ItemByForeignID(const QString &foreignID) const;
    // Null for a planning number of 0 or less; else the first match whose
    // draw has the ID and whose Planning is the number.
    TMatch *MatchByDrawPlanning(int drawID, int planning) const;
};
