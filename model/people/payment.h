#pragma once
// TPayment: a payment of a player or club, and TPayments.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TPlayer;
class TClub;

class TPayment : public TRecord {
public:
    int ID = -1;
    QString GUID;
    Currency Amount;
    TPlayer *Player = nullptr;
    TClub *Club = nullptr;
    TDateTime PaymentDate = 0;
    int PaymentType = 0;
    QString Code;

    // Takes the payment off its player's and club's lists, reports the
    // deletion and frees it.
    void Delete();
};

class TPayments : public TRecordCollection<TPayment> {
public:
    using TRecordCollection<TPayment>::TRecordCollection;
};
