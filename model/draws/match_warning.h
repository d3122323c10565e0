#pragma once
// TMatchWarning: a player has to be told when one of their matches is to
// be played, and whether the player has been told; TMatchWarnings, the
// tournament's collection that owns every warning.
//
// The match model makes a warning (Status 0) whenever a match of the
// player gets a new time and records a confirmation (Status 100) when the
// operator marks the player as warned; 9 and 10 are states only the host
// sets. A warning made at the station has no host ID (0 or less) and is
// known by its GUID until the host's reply gives it an ID. A warning is in
// its match's and its player's MatchWarnings exactly when its Match and
// Player are those: both are written only through their setters.

#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TPlayer;
class TMatch;

// Warning statuses.
constexpr int mwsNew = 0;
constexpr int mwsHost9 = 9;
constexpr int mwsHost10 = 10;
constexpr int mwsConfirmed = 100;

// A status that counts as told to the player: 9, 10 or 100.
constexpr bool IsSentWarningStatus(int status)
{
    return status == mwsHost9 || status == mwsHost10 || status == mwsConfirmed;
}

class TMatchWarning : public TRecord {
public:
    // A fresh GUID; everything else zero, empty or none.
    TMatchWarning();

    // The host's ID; 0 or less until the host has acknowledged the warning.
    int ID = 0;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; the host's for one it sent.
    QString GUID;
    // The name of the match's draw when the warning was made.
    QString DrawName;
    // The time the warning is about; 0: the match was taken off the schedule.
    TDateTime PlayTime = 0;
    int Status = mwsNew;
    // When the warning was recorded.
    TDateTime TimeStamp = 0;

    TMatch *Match() const { return FMatch; }
    // Leaves the old match's MatchWarnings (first occurrence) and joins the
    // end of the new one's.
    void SetMatch(TMatch *value);
    TPlayer *Player() const { return FPlayer; }
    // The same for the players' MatchWarnings lists.
    void SetPlayer(TPlayer *value);

    // True without a player; otherwise false when another warning of the
    // player for the same match has a greater ID.
    bool IsLastWarning() const;
    // Scanning the player's MatchWarnings in their present order, the last
    // one for the same match whose status is not 0 (perhaps this one);
    // null without match or player, or when none.
    TMatchWarning *LastConfirmation() const;
    // "<draw> <round>: Match scheduled <time>", "... Match <time> moved to
    // <time>", "... Match <time> cancelled" or "... Not scheduled"; the
    // prefix only for a warning with a match.
    QString ShortDescription() const;

    // Into the open batch (MatchWarningListSave, again when saved again),
    // else OnSaveMatchWarning.
    void Save();
    // Leaves its match and player; in an open batch its ID goes into
    // MatchWarningListDelete (once) and it leaves MatchWarningListSave,
    // else OnDeleteMatchWarning fires; it leaves the send queues and is
    // freed: the pointer is invalid afterwards. A warning outside a
    // collection only leaves its match and player.
    void Delete();

private:
    TMatch *FMatch = nullptr;
    TPlayer *FPlayer = nullptr;
};

class TMatchWarnings : public TRecordCollection<TMatchWarning> {
public:
    using TRecordCollection<TMatchWarning>::TRecordCollection;
};
