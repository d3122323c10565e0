#pragma once
// TCodeViolation: a penalty recorded against a player, and TCodeViolations,
// the tournament's collection that owns every violation.
//
// A violation is either imposed during a match (a warning, a point or game
// penalty, a default, with the score at that moment and the official who
// imposed it) or an entry offence (OffenceType 1), which carries an offence
// code, a reason and a fine. A violation is in its match's, sub-match's and
// player's CodeViolations exactly when its Match, SubMatch and Player are
// those: the three are written only through their setters. Official and
// Event are plain references that the official's and the event's Delete
// clear.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TEvent;
class TMatch;
class TOfficial;
class TPlayer;
class TSubMatch;

// OffenceType of an entry offence; any other value is an offence during a
// match.
constexpr int cvoEntryOffence = 1;

class TCodeViolation : public TRecord {
public:
    // Date today at 00:00; everything else zero, empty or none.
    TCodeViolation();

    // The host's ID.
    int ID = 0;
    // The penalty step 1..9 (its word: PenaltyName).
    int Step = 0;
    // The offence code (its short text: CodeViolationReasonCode); entry
    // offences get it from CalculateOffence.
    int Code = 0;
    // The scores when the penalty was imposed.
    QString GameScore;
    QString PointsScore;
    QString SetScore;
    QString Description;
    // Order among the violations of one match.
    int SortOrder = 0;
    // The official who imposed it, or none.
    TOfficial *Official = nullptr;
    // The day of the violation.
    TDateTime Date = 0;
    Currency Fine;
    // cvoEntryOffence, or an offence during a match.
    int OffenceType = 0;
    // How the player withdrew (a code of the host).
    int WithdrawalMethod = 0;
    // The reason code of an entry offence (read by AutoAppeal).
    int Reason = 0;
    bool FollowUp = false;
    // The kind of entry offence: 1..7, or 51..53 for organisation 17.
    int EntryOffence = 0;
    // The key of the tournament concerned.
    QString TournamentKey;
    // The event of an entry offence, or none; the event keeps no list.
    TEvent *Event = nullptr;
    // The violation's ID in an outside system.
    QString ForeignID;

    TMatch *Match() const { return FMatch; }
    // Leaves the old match's CodeViolations and joins the end of the new
    // one's.
    void SetMatch(TMatch *value);
    TSubMatch *SubMatch() const { return FSubMatch; }
    // The same for the sub-matches' CodeViolations.
    void SetSubMatch(TSubMatch *value);
    TPlayer *Player() const { return FPlayer; }
    // The same for the players' CodeViolations.
    void SetPlayer(TPlayer *value);

    // The code of an entry offence of a player: for organisation 17 from
    // EntryOffence 51..53 (151..153, other values keep the code); for the
    // others by EntryOffence and whether the prize money of the player's
    // half of the tournament (the women's information record for a woman,
    // else the men's) is below 60000. Nothing for an offence during a
    // match, without a player, or while the tournament lacks the
    // information record it needs.
    void CalculateOffence();
    // Whether an entry offence is appealed automatically: codes 101, 102,
    // 105, 106 for reasons 2, 3 and 5; codes 107, 108, 111, 112, 131, 132,
    // 135, 136 for reason 3; never for another code.
    bool AutoAppeal() const;
    // "A" for an offence during a match; for an entry offence "B" (1),
    // "C" (3), "D" (4, 6), "E" (5, 7), else "A".
    QString ITFReportSection() const;

    // OnSaveCodeViolation; never batched.
    void Save();
    // Leaves its match, sub-match and player, fires OnDeleteCodeViolation
    // and is freed: the pointer is invalid afterwards. A violation outside
    // a collection only leaves its owners.
    void Delete();

private:
    TMatch *FMatch = nullptr;
    TSubMatch *FSubMatch = nullptr;
    TPlayer *FPlayer = nullptr;
};

class TCodeViolations : public TRecordCollection<TCodeViolation> {
public:
    using TRecordCollection<TCodeViolation>::TRecordCollection;
};
