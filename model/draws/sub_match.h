#pragma once
// TSubMatch: a rubber of a team match (a singles, doubles or triples game
// between players of the two teams), and its collection TSubMatches.
//
// The references to the team match, the six players, the two officials and
// the court are public for reading; they are written through their setters,
// which keep the holders' SubMatches lists in step. A player setter then
// puts the partners of each side in their display order (women first in a
// mixed doubles, else alphabetical), unless a hold is open
// (BeginUpdatePlayers / EndUpdatePlayers).

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/score.h"

#include <QString>

class TMatch;
class TCourt;
class TOfficial;
class TPlayer;
class TScoringFormat;

class TSubMatch : public TRecord {
    friend class TSubMatches;

public:
    TSubMatch();
    ~TSubMatch();
    TSubMatch(const TSubMatch &) = delete;
    TSubMatch &operator=(const TSubMatch &) = delete;

    // The host's ID; 0 for a rubber made here and not yet known to the host.
    int ID = 0;
    // A GUID text given when the rubber is made here.
    QString Code;
    // The team match's ID, copied by SetMatch.
    int MatchID = 0;
    TMatch *Match = nullptr;
    // Match type codes: 1 MS, 2 WS, 3 MD, 4 WD, 5 XD, 7 QS, 11 BS, 12 GS,
    // 13 BD, 14 GD, 17 QD, 101 singles, 102 doubles, 103 triples.
    int MatchType = 0;
    // Number among the rubbers of its type; 0 when the type occurs once.
    int MatchTypeNo = 0;
    // Play order within the team match.
    int MatchOrder = 0;
    TCourt *Court = nullptr;
    TPlayer *Team1Player1 = nullptr;
    TPlayer *Team1Player2 = nullptr;
    TPlayer *Team1Player3 = nullptr;
    TPlayer *Team2Player1 = nullptr;
    TPlayer *Team2Player2 = nullptr;
    TPlayer *Team2Player3 = nullptr;
    TOfficial *Official1 = nullptr;
    TOfficial *Official2 = nullptr;
    bool Retired = false;
    bool Walkover = false;
    // 0 none, 1 side 1, 2 side 2, 3 draw.
    int Winner = 0;
    int ScoreStatus = 0;
    int Duration = 0;
    int Shuttles = 0;
    bool ScoreSheetPrinted = false;
    // When the rubber started and ended on its court; 0 until then.
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TDateTime ResultEntered = 0;
    bool Team1BonusMatch = false;
    bool Team2BonusMatch = false;
    // Its own scoring format; null for the one it inherits.
    TScoringFormat *ScoringFormat = nullptr;
    // Kept by TCodeViolation::SetSubMatch; they point to records owned by
    // the tournament.
    TCodeViolationList CodeViolations;
    // Kept by TOrderOfPlayItem::SetSubMatch.
    TOrderOfPlayItemList OrderOfPlayItems;

    // ---- references kept in step with the holders' SubMatches lists ----
    void SetMatch(TMatch *value);
    void SetCourt(TCourt *value);
    void SetOfficial1(TOfficial *value);
    void SetOfficial2(TOfficial *value);
    void SetTeam1Player1(TPlayer *value);
    void SetTeam1Player2(TPlayer *value);
    void SetTeam1Player3(TPlayer *value);
    void SetTeam2Player1(TPlayer *value);
    void SetTeam2Player2(TPlayer *value);
    void SetTeam2Player3(TPlayer *value);
    // The three players of a side inside one hold.
    void SetTeam1Players(TPlayer *t1p1, TPlayer *t1p2, TPlayer *t1p3);
    void SetTeam2Players(TPlayer *t2p1, TPlayer *t2p2, TPlayer *t2p3);
    void BeginUpdatePlayers() { ++FUpdateHold; }
    // Orders the partners when the last hold closes.
    void EndUpdatePlayers();
    // A mixed doubles rubber puts its partners in the tournament's gender
    // order again (after ShowWomenFirst changed).
    void ShowWomenFirst();

    int Livescore() const { return FLivescore; }
    // Stores the value and reports it to the tournament (90 above 0, else 91).
    void SetLivescore(int value);

    // Side 2's players when the team match has ReverseHomeAway, else side 1's.
    TPlayer *HomeTeamPlayer1() const;
    TPlayer *HomeTeamPlayer2() const;
    TPlayer *HomeTeamPlayer3() const;
    TPlayer *AwayTeamPlayer1() const;
    TPlayer *AwayTeamPlayer2() const;
    TPlayer *AwayTeamPlayer3() const;
    // The PlayerOrder of the player's first team-player record; 0 without.
    static int PlayerOrder(const TPlayer *player);
    // "%d: " with the player order; empty for 0.
    static QString PlayerOrderAsString(const TPlayer *player);
    // Each player of a side that is not in the roster of the side's team
    // gets a new team-player record, saved.
    void CheckTeamPlayers();
    // The filled positions of this rubber whose player also plays in other.
    int NumSamePlayers(const TSubMatch *other) const;
    // Women may not play the men's types and men not the women's.
    bool IsGenderAllowed(int gender) const;

    // ---- type ----
    bool IsDoubles() const;
    bool IsTriples() const;
    int NumPlayersPerTeam() const;
    // The match type's abbreviation, followed by MatchTypeNo when that is
    // not 0 ("MD2").
    QString MatchTypeName() const;
    QString GetMatchTypeName() const { return MatchTypeName(); }

    // ---- score ----
    // Set 1..7, column 1 side 1, 2 side 2, 3 the tie-break (-1 none).
    int GetScores(int setNr, int playerNr) const { return FScores.Get(setNr, playerNr); }
    void SetScores(int setNr, int playerNr, int value) { FScores.Set(setNr, playerNr, value); }
    int GetCalcScores(int setNr, int playerNr) const { return FCalcScores.Get(setNr, playerNr); }
    void SetCalcScores(int setNr, int playerNr, int value) { FCalcScores.Set(setNr, playerNr, value); }
    const TScore &Scores() const { return FScores; }
    const TScore &CalcScores() const { return FCalcScores; }
    // The score text: "w.o." for a walkover; else the sets ("6-4 [10-8] "),
    // then the status word; "0-0" for a decided rubber without sets.
    QString Score() const;
    // The same with the two sides exchanged.
    QString ReverseScore() const;
    // Either side has an entered score in the set (false beyond set 7).
    bool SetPlayed(int setID) const;
    bool HasScore() const;
    int GamesFor() const;
    int GamesAgainst() const;
    int GamesPlayed() const;
    int SetsFor() const;
    int SetsAgainst() const;
    int SetsPlayed() const;
    // The team points the rubber gives side 1 / side 2 by the tournament's
    // SubPointsType, with the bonus rubber's points.
    int TeamPoints1() const { return CalculateTeamPoints(1); }
    int TeamPoints2() const { return CalculateTeamPoints(2); }
    int CalculateTeamPoints(int side) const;
    // Its own format; else the league format's for its type (the event's,
    // or the tournament's default league format); else the tournament's
    // default format. Null only for a rubber outside a tournament.
    TScoringFormat *GetMatchScoringFormat() const;
    // CalcScores from Scores, ScoreStatus and Winner by the scoring format.
    void InitCalcScore();

    // ---- state ----
    // A winner is set or the score status is 4 or 9.
    bool Completed() const;
    // Every position the type needs is filled.
    bool PlayersComplete() const;
    // The rubber has a court and is the court's current rubber.
    bool OnCourt() const;

    // ---- texts ----
    // The team match's ITF ID, "-", the play order ("%.3d"), "-", "S", "D"
    // or "X" (mixed), "-" and Code; empty without the team match's ID.
    QString ITFMatchID() const;
    // "Match[ID:..] <draw> <team 1>-<team 2> - <type>  <players 1>-<players 2>
    // [Score:..][Winner:..]"
    QString LogInfo() const;

    // ---- exports ----
    // The rubber's element appended to the text: its ID, type name, doubles
    // flag, court, the players of both sides (in the team match's home and
    // away order), the result and up to five sets.
    void AsXML(QString &xml) const;
    // "MD: A / B - C / D 6-4 6-3 " (singles: one name a side); names by
    // nameFormat as in the match's press sentence.
    QString AsPress(int nameFormat) const;
    // The player shown on a cell line (1..4) of the rubber, as for the match.
    TPlayer *GetPlayerOnLine(int lineNr) const;

    // Winner and score status in decimal, then the score text.
    QString CacheText() const;
    // Takes the change-detection text; Save compares against it.
    void CacheUpdate() { FCacheString = CacheText(); }

    // Back to a fresh rubber in place (type, number, order, flags stay).
    void Clear();
    // Into the open batch (SubMatchListSave) or OnSaveSubMatch; then the
    // upload events when the result changed since CacheUpdate.
    void Save();
    // Deletes its code violations; off its match, players, officials,
    // court, order-of-play cells and the batch; fires OnDeleteSubMatch and
    // frees it.
    void Delete();

private:
    void SetPlayer(TPlayer *TSubMatch::*slot, TPlayer *value);
    void OrderPartners();
    QString ScoreText(bool reverse) const;
    int SideGames(int side) const;
    int SideSets(int side) const;

    TScore FScores;
    TScore FCalcScores;
    int FLivescore = 0;
    int FUpdateHold = 0;
    QString FCacheString;
};

class TSubMatches : public TRecordCollection<TSubMatch> {
public:
    using TRecordCollection<TSubMatch>::TRecordCollection;
    // A new rubber of this collection's tournament; live scoring starts on
    // in the tournament's categories 19 and 20.
    TSubMatch *Add();
};
