#pragma once
// TMatch: one cell of a draw, a line of a bracket or a cell of a pool, and
// its collection TMatches. The record keeps the references to its draw,
// court, location, entry and link in step with their match lists.

#include "model/lists.h"
#include "model/match_list.h"
#include "model/record_base.h"

#include <QString>
#include <array>

class TDraw;
class TCourt;
class TLocation;
class TEntry;
class TLink;
class TOfficial;
class TScoringFormat;
class TTournamentSchedule;
class TPlayer;

// 7 sets x (side 1, side 2, tie-break); -1 means no tie-break.
using TScore = std::array<int, 21>;

class TMatch {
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
    TOfficial *Official1() const { return FOfficial1; }
    void SetOfficial1(TOfficial *value) { FOfficial1 = value; }
    TOfficial *Official2() const { return FOfficial2; }
    void SetOfficial2(TOfficial *value) { FOfficial2 = value; }

    TDateTime PlayTime() const { return FPlayTime; }
    // Nothing when unchanged; keeps the old time in PrevPlayTime when
    // UpdatePreviousPlayTime is set; marks the match modified.
    void SetPlayTime(TDateTime value);
    int Winner() const { return FWinner; }
    void SetWinner(int value);
    int ScoreStatus() const { return FScoreStatus; }
    void SetScoreStatus(int value);
    int Duration() const { return FDuration; }
    // 1000 minutes or more are stored as 999.
    void SetDuration(int value) { FDuration = value >= 1000 ? 999 : value; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    int Livescore() const { return FLivescore; }
    // Stores the value and reports it to the tournament (90 above 0, else 91).
    void SetLivescore(int value);

    // Score of set (1..7) and side (1, 2; 3 the tie-break); no range check.
    int GetScores(int setNr, int playerNr) const { return FScores[static_cast<size_t>((setNr - 1) * 3 + (playerNr - 1))]; }
    void SetScores(int setNr, int playerNr, int value) { FScores[static_cast<size_t>((setNr - 1) * 3 + (playerNr - 1))] = value; }

    // Structural queries.
    bool IsConsolation() const { return Planning > 100000; }
    // A winner is set, or the score status is 4, 7 or 9.
    bool Completed() const;
    // 0 main part, 1 play-off part, 2 consolation part.
    int MatchDrawType() const;
    // The section of an elimination match from its planning number; 1 in a
    // round robin.
    int EliminationSection() const;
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

    // Captions of the side shown first and second.
    QString Team1(bool showCountry, bool shortName, bool showSeed) const;
    QString Team2(bool showCountry, bool shortName, bool showSeed) const;
    // The score text.
    QString Score() const;

    // Cell structure and life used by the draws.
    // A line whose Source1 or Source2 sends its loser here.
    bool IsLoser() const;
    // Both sources, not a loser line, and of two mirrored pool cells only
    // the one whose Source1 has the lower planning number.
    bool IsMatch() const;
    // Each source can still deliver an entry.
    bool IsPlayable() const;
    // The mirror cell that carries the same pairing, or null.
    TMatch *GetReverseMatch() const;
    // Into the open save batch, else OnSaveMatch; Modified is cleared.
    void Save();
    // Takes the cell off its records and neighbours, reports it through the
    // batch or OnDeleteMatch and frees it.
    void Delete();
    void ClearAll();
    void ClearPlanning();
    void ClearSchedule();
    void ClearMatch(bool clearTime, bool clearResult, bool clearCourt, bool clearPlayer, bool clearLink,
                    bool clearOfficials);

private:
    QString SideCaption(const TMatch *source, bool showCountry, bool shortName, bool showSeed) const;

    TScore FScores{};
    TScore FCalcScores{};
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

class TMatches : public TRecordCollection<TMatch> {
public:
    using TRecordCollection<TMatch>::TRecordCollection;
};
