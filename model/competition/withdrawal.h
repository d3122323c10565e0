#pragma once
// TWithDrawal: a player's withdrawal from, or retirement in, an event, with
// the cell texts of the withdrawal report; and its collection TWithdrawals.
// A withdrawal stands in its player's Withdrawals list exactly when its
// Player is that player (kept by SetPlayer).

#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TEvent;
class TPlayer;

// WithdrawalType
constexpr int WithdrawalTypeWithdrawal = 1;
constexpr int WithdrawalTypeRetirement = 2;

class TWithDrawal : public TRecord {
public:
    TWithDrawal();

    int ID = -1;
    // When it happened; the moment of creation until set.
    TDateTime Date = 0;
    // The round in which the player withdrew or retired.
    QString Round;
    int WithdrawalType = WithdrawalTypeWithdrawal;
    QString Reason;
    bool FollowUp = true;
    QString NextTournamentKey;
    // A plain reference: events keep no list of withdrawals.
    TEvent *Event = nullptr;
    bool MedicalCertificate = false;

    TPlayer *Player() const { return FPlayer; }
    // Moves the withdrawal between the players' Withdrawals lists.
    void SetPlayer(TPlayer *value);

    // The text of a withdrawal-report cell for that column ID
    // (TReportColumns::InitWithdrawalColumns); empty for any other ID.
    QString GetStringValue(int value) const;

    // Fires OnSaveWithdrawal.
    void Save();
    // Drops the event and the player, fires OnDeleteWithdrawal and frees
    // the record: the pointer is invalid afterwards.
    void Delete();

private:
    TPlayer *FPlayer = nullptr;
};

class TWithdrawals : public TRecordCollection<TWithDrawal> {
public:
    using TRecordCollection<TWithDrawal>::TRecordCollection;
    // The first withdrawal of that player in that event; null when either
    // is null or none is found.
    TWithDrawal *ItemByPlayerEvent(const TPlayer *player, const TEvent *event) const;
};
