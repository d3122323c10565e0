#pragma once
// TPayment: money paid to the tournament by a player or a club, and the
// tournament's collection TPayments that owns every payment.
//
// A payment made at the station has no host ID (ID 0 or less) and is known
// by its GUID until the host's reply to its upload gives it an ID; a
// payment read from the host keeps the GUID made here. A payment is in its
// player's (club's) Payments list exactly when its Player (Club) is that
// player (club): both are written only through their setters.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TPlayer;
class TClub;

class TPayment : public TRecord {
public:
    // A fresh GUID; everything else zero, empty or none.
    TPayment();

    // The host's ID; 0 or less until the host has acknowledged the payment.
    int ID = 0;
    Currency Amount;
    TDateTime PaymentDate = 0;
    // A code of the host's payment types; the station starts its own at 1.
    int PaymentType = 0;
    // Free reference text.
    QString Code;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    QString GUID;
    int OnlinePaymentID = 0;
    // The payer's account and the account holder's name.
    QString PayerID;
    QString PayerName;

    TPlayer *Player() const { return FPlayer; }
    // Leaves the old player's Payments (first occurrence) and joins the end
    // of the new one's; writing the same player again moves it to the end.
    void SetPlayer(TPlayer *value);
    TClub *Club() const { return FClub; }
    // The same for the clubs' Payments lists.
    void SetClub(TClub *value);

    // Into the open batch (PaymentListSave, again when saved again), else
    // OnSavePayment.
    void Save();
    // Leaves its player and club, leaves the batch's PaymentListSave,
    // fires OnDeletePayment (a deletion is never batched), leaves the send
    // queues and is freed: the pointer is invalid afterwards. A payment
    // outside a collection only leaves its player and club.
    void Delete();

private:
    TPlayer *FPlayer = nullptr;
    TClub *FClub = nullptr;
};

class TPayments : public TRecordCollection<TPayment> {
public:
    using TRecordCollection<TPayment>::TRecordCollection;
};
