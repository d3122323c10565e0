/*
 * Links payments to their player and club, saves and deletes them, and totals and sorts lists of
 * them. Each setter leaves the old owner's list before joining the new one's, and deletion unlinks
 * through the same setters. Removal from the collection frees the payment, so it follows the
 * report and the release from the queues.
 */
#include "model/people/payment.h"

#include "common/money_sums.h"
#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

TPayment::TPayment() : GUID(NewGUIDString()) {}

void TPayment::SetPlayer(TPlayer *value)
{
    if (FPlayer)
        FPlayer->Payments.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->Payments.Add(this);
}

void TPayment::SetClub(TClub *value)
{
    if (FClub)
        FClub->Payments.Remove(this);
    FClub = value;
    if (FClub)
        FClub->Payments.Add(this);
}

void TPayment::Save()
{
    SaveRecord(this, &TDravoTransaction::PaymentListSave, &TTournamentEvents::OnSavePayment);
}

void TPayment::Delete()
{
    // Every occurrence goes, also one that was added past the setter.
    if (FPlayer)
        FPlayer->Payments.RemoveAll(this);
    SetPlayer(nullptr);
    if (FClub)
        FClub->Payments.RemoveAll(this);
    SetClub(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::PaymentListSave, &TTournamentEvents::OnDeletePayment);
    ReleaseFromQueues(t->QueueRelease.ReleasePayment, this);
    t->Payments->Remove(this);
}

// ---------------------------------------------------------------------------
// TPaymentList

Currency TPaymentList::Total() const
{
    // The sum stops at the limit of Currency instead of wrapping round; null items are skipped and
    // an empty list gives zero.
    Currency total;
    for (const TPayment *p : *this)
        if (p)
            total = SaturatingAdd(total, p->Amount);
    return total;
}

void TPaymentList::SortPlayerName()
{
    ListExchangeSort(*this, [](const TPayment *p1, const TPayment *p2) {
        const TPlayer *a = p1->Player();
        const TPlayer *b = p2->Player();
        if (int r = CompareText(a ? a->LFName() : QString(), b ? b->LFName() : QString()))
            return r;
        // Equal names are ordered by player ID, which keeps the payments of namesakes apart: IDs 7
        // and 12 give -5, so 7 comes first. No player counts as ID 0.
        return (a ? a->ID : 0) - (b ? b->ID : 0);
    });
}
