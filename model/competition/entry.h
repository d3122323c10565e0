#pragma once
// TEntry: one participant entered in one event (a player, a doubles pair or
// a team), with its acceptance and seeding data, its stage entries and the
// draw positions it holds; and its collection TEntries. The writers of the
// players, the event and the rating section keep their entry lists in step.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/competition/stage_lists.h"
#include "model/draws/match_list.h"

#include <QString>
#include <QStringList>

class TPlayer;
class TEvent;
class TStage;
class TStageEntry;
class TRatingSection;
class TDrawFinalPosition;
class TCourt;
class TLink;

class TEntry : public TRecord {
public:
    TEntry() = default;
    TEntry(const TEntry &) = delete;
    TEntry &operator=(const TEntry &) = delete;

    int ID = -1;
    // The lines of draws that hold this entry (kept by TMatch::SetEntry).
    TMatchList Matches;
    // Filled by the scheduled-match queries.
    TMatchList ScheduledMatches;
    // The player of a doubles entry without player 2 looks for a partner.
    bool PartnerWanted = false;
    bool Checked = true;
    bool Exclude = false;
    int NationalOrder = 0;
    int EntryType = 0;
    // Entered by the entry deadline.
    bool Entered = false;
    int SeedTieBreak = 0;
    int AcceptTieBreak = 0;
    // Sign-in state code, 0 not signed in.
    int SignedIn = 0;
    int AcceptPosition = 0;
    // Acceptance type code, 0 none.
    int AcceptType = 0;
    bool ProtectedRanking1 = false;
    bool ProtectedRanking2 = false;
    int Chip = 0;
    int QChip = 0;
    int QSeedTieBreak = 0;
    int LuckyLoserTieBreak = 0;
    int ITFOrder = 0;
    int Reserve = 0;
    bool ProtectedRanking2D = false;
    bool ProtectedRanking1D = false;
    int SignedInConsolation = 0;
    TDateTime WithdrawDate = 0;
    QString WithdrawReason;
    bool PlayUp = false;
    QString OnlinePartner;
    int RecentForm = 0;
    int CSeedTieBreak = 0;
    // First and last place of the final-position range.
    int Position2 = 0;
    int Position1 = 0;
    int RandomTag = 0;
    // The entry's stage entries, at most one per stage (kept by
    // TStageEntry::SetEntry).
    TStageEntryList StageEntries;
    QString ForeignID;
    int SectionWildCard = 0;
    bool StartRatingSection = false;
    QString ValidationMessage;
    int ValidationStatus = 0;

    TPlayer *Player1() const { return FPlayer1; }
    // Leaves the old player's entry list, joins the new one's (kept in
    // event order), then puts the pair in the tournament's order.
    void SetPlayer1(TPlayer *value);
    TPlayer *Player2() const { return FPlayer2; }
    void SetPlayer2(TPlayer *value);
    TEvent *Event() const { return FEvent; }
    // Leaves the old event's entry list, joins the new one's; both events
    // recompute their status.
    void SetEvent(TEvent *value);
    TRatingSection *RatingSection() const { return FRatingSection; }
    void SetRatingSection(TRatingSection *value);

    // Into the open batch (once), else OnSaveEntry.
    void Save();
    // Detaches the entry from its players, event, stages, rating section and
    // draw positions, reports the deletion (batch or OnDeleteEntry) and
    // frees it.
    void Delete();
    // True when the entry holds no draw position.
    bool CanDelete() const { return Matches.Count() == 0; }
    // Asks the program to open the entry's properties.
    void Properties();

    // The entry's stage entry for the stage, made and saved when missing;
    // null for no stage.
    TStageEntry *AddToStage(TStage *stage);
    // The stage entry in the event's stage of that type, made when missing;
    // null when the event has no such stage.
    TStageEntry *AddToStageType(int stageType);
    // As AddToStageType; when a stage entry had to be made, the entry's
    // other stage entries are deleted.
    TStageEntry *SetToStageType(int stageType);
    bool HasStageSeed(const TStage *stage, bool qualification) const;
    QString StageSeed(const TStage *stage) const;
    bool IsOnMainList() const;
    bool IsOnQualList() const;
    bool IsOnPreQualList() const;
    bool IsOnReserveList() const;
    bool IsOnExcludeList() const;

    // Exchanges the two players (saved when the entry has a host ID).
    void Switch();
    // Put the woman (or man) of a mixed pair first / the partners of other
    // pairs in alphabetical order, as the tournament's settings say.
    void ShowWomenFirst();
    void ShowPartnersAlpha();
    // The players that could partner the player in this doubles event.
    void GetPartners(const TPlayer *player, TPlayerList &playerList) const;
    // Moves / copies the entry to another event; refused with a message
    // when it still holds draw positions (move) or a player is already
    // entered there.
    void MoveTo(TEvent *aEvent);
    void CopyTo(TEvent *aEvent);
    // False for a judo player without an approved weight (calculation type
    // 1) and for a doubles entry without player 2.
    bool IsComplete() const;

    // Asks player 1 and player 2 (each when set, both always) for their
    // scheduling conflicts; true when either has one.
    bool CheckConflicts(bool showMsg) const;

    // ---- names and codes (model/competition/entry_names.cpp) ----
    // Player 1's display name, " (%s)" with the country code when asked,
    // then "+" and player 2's name, or "+<Partner Wanted>".
    QString Caption(bool showCountry) const;
    // The same with the players' initial names.
    QString InitialCaption(bool showCountry) const;
    // First-last and last-first names joined by "+", never a country.
    QString FLCaption() const;
    QString LFCaption() const;
    // Player 2's last-first name (or "<Partner Wanted>"), "+", player 1's.
    QString LFCaption21() const;
    // Player 1's code, then "/" and player 2's when it differs ("NED/BEL").
    QString CountryCode() const;
    QString StateCode() const;
    QString Club() const;
    // Player 1's member ID, then "/" and player 2's when it is not empty.
    QString MemberID() const;
    int FlagStatusLTA() const { return ValidationStatus; }
    // The entry's element of the draw export: four blanks, then
    // <ENTRY ID=".." ... />, every value escaped.
    QString AsXML() const;
    // Appends AsXML to the list.
    void DrawXML(QStringList &xml) const;
    // Column values of the entry lists by column ID; player columns need
    // the player of the row (player 1 or 2 of the entry).
    QString GetStringValue(int value, const TPlayer *player, const TStage *stage) const;
    int GetIntegerValue(int value, const TPlayer *player, const TStage *stage) const;
    double GetFloatValue(int value, const TPlayer *player, const TStage *stage) const;

    // ---- ranking, rating and acceptance values (model/competition/entry_values.cpp) ----
    // Computed on demand from the players' values for the entry's event.
    // In rankings a smaller number is better; an unranked player counts
    // 999999 (levels 99999, ranking groups 999) so that it sorts last. A
    // doubles entry (its event is a doubles event) sums both players.
    int Ranking() const;
    int RankingGroup() const;
    double WTN() const;
    int WTNConfidence() const;
    double UTR() const;
    int UTRStatus() const { return 0; }
    // A missing rating counts 999999, or 0 when ratings run from low to high.
    double Rating() const;
    int LTAPseudoRating() const;
    // Player 1's (a team's) LTA team rating over the event's singles rubbers.
    double TeamRating() const;
    // The level IDs of both players, a missing one counting 99999.
    int Level() const;
    double Points() const;
    // Singles: the rating; doubles: the mean of the pair (0 without player 2).
    double AvgRating() const;

    // Combined rankings of a doubles pair; 0 for a singles entry or a
    // doubles entry without both players unless said otherwise.
    int CombinedPro_or_ITFRanking() const;
    int CombinedProRanking() const;
    int CombinedRankWheel() const;
    int BestSinglesRanking() const;
    int BestDoublesRanking() const;
    int CombinedJuniorRankingGroup() const;
    int CombinedSeedRankingJunior() const;
    int CombinedSeedRankingPro() const;
    int CombinedRankingJunior() const;
    // Any entry with both players.
    int VirtualSeedRankingJunior() const;
    int CombinedRankingPro() const;
    int CombinedRanking() const { return 0; }
    int CombinedSeedRanking() const { return 0; }
    int CombinedAcceptRanking() const { return 0; }
    // The merit figures of a main-draw pair by the players' 7-day rankings;
    // nothing changes unless both players are set.
    void CalculateMeritsMD(int &BestSiRnkUsed, int &CombinedMerit, int &BestMerit, bool &ProtectedRankingUsedP1,
                           bool &ProtectedRankingUsedP2) const;
    // "A", "B", "C" by the pair's pro and doubles rankings, else "ZZZ".
    QString ITFProDoublesSeedPrio() const;

    // The acceptance-method letters of the acceptance lists.
    QString AcceptMethod(int StageType) const;
    QString SeniorAcceptMethod() const;
    QString SeniorAcceptMethodDoubles() const;
    QString BeachAcceptMethod() const;
    QString WheelAcceptMethod() const;
    QString WheelAcceptMethodDoubles() const;
    QString JuniorAcceptMethod() const;
    // Both start at 0: the players' same-age singles entries on a main list
    // (status above 1 / wild card) and on a qualifying list.
    void JuniorDoublesNumMainDraw(int &NumSinglesMainDraw, int &NumSinglesQualorMainWC) const;
    int JuniorDoublesNumRanked() const { return 0; }
    QString JuniorAcceptMethodDoubles() const;
    QString EuropeAcceptMethod() const;
    QString EuropeAcceptMethodDoubles() const { return JuniorAcceptMethodDoubles(); }

    // ---- matches and schedule (model/competition/entry_queries.cpp) ----
    // Adds to the list (never twice) the matches the entry may still play,
    // also through the links of its draws into later stages.
    void GetMatchesToPlay(TMatchList &matchList, bool includeFinished, bool includeNotScheduled) const;
    // ScheduledMatches afresh: the scheduled matches still to play.
    void GetScheduledMatches();
    // ScheduledMatches afresh: per position only the matches of its next
    // round that are scheduled and undecided.
    void GetScheduledMatches_FirstMatch();
    // The most matches the entry may still play in its draws.
    int MaxMatchesToFinal() const;
    // The entry's scheduled matches (as last filled) on the day of aDate,
    // counting those of match's own event and stage only when connected to
    // match.
    int MatchesOnDate(TDateTime aDate, const TMatch *match) const;
    // A match to play remains in a pool or in the next round.
    bool Active() const;
    // The court on which the entry plays now; null when none.
    TCourt *IsOnCourt() const;
    // Appends the entry's furthest position in each draw and draw part.
    void FindInDraw(TMatchList &matchList) const;
    // The entry's final-position record in the stage; null when none.
    TDrawFinalPosition *StageFinalPosition(const TStage *stage) const;
    // The entry's rank in the stage's pool; 999 without standings.
    int StageRanking(const TStage *stage) const;
    // Matches with a winner that were neither walkovers nor no-matches.
    int NumMatchesPlayedExclWalkovers() const;
    // Share of the tournament's time slots (of the first maxDays days, all
    // for 0) in which player 1 or 2 is unavailable, in whole percent; 100
    // when no slot counts.
    int NotAvailablePercentage(int maxDays) const;
    // A first-round line of a draw of the stage holds the entry.
    bool IsInStageDraw(const TStage *stage) const;

private:
    void AddMatchesToPlay(const TMatch *match, TMatchList &list, bool includeFinished, bool includeNotScheduled) const;
    bool CanReachLink(const TLink *link) const;
    bool HasStageOfType(int stageType) const;
    // The message that refuses a move or copy because a player is already
    // entered in the event; empty when neither is.
    QString AlreadyEnteredMessage(const TEvent *aEvent) const;

    TPlayer *FPlayer1 = nullptr;
    TPlayer *FPlayer2 = nullptr;
    TEvent *FEvent = nullptr;
    TRatingSection *FRatingSection = nullptr;
};

class TEntries : public TRecordCollection<TEntry> {
public:
    using TRecordCollection<TEntry>::TRecordCollection;
    // Null for an empty or blank text; else the first entry with that
    // foreign ID, ignoring case.
    TEntry *ItemByForeignID(const QString &foreignID) const;
};
