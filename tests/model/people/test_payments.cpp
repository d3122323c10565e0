/*
 * Checks payments in a tournament: their GUIDs, their links to a player and a club, saving,
 * deleting, totals and sort order. The tests create most payments through T.Payments and read the
 * outcome from the player's and club's lists, the tournament's hooks and the transaction's save
 * list. Deletion is the central path: the payment leaves its player and club, the delete event
 * fires, and then the release hook takes it off the sender's queues. A separate recording list
 * checks the order of locking around a removal.
 */
#include "model/base/utils.h"
#include "model/people/club.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/tournament/queue_release.h"
#include "model/tournament/transaction.h"

#include "model/model_fixture.h"

#include <QRegularExpression>

namespace {

// The anchors make the match cover the whole string, and the character class admits uppercase hex
// digits only. Two braces, 32 digits and 4 hyphens give the 38 characters tested below.
const QRegularExpression
    GUIDForm(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));

// Stands in for the host link's sender: two payment queues (known and new
// payments) that it empties of a payment the model is about to free.
struct SenderQueues {
    TPaymentList Payments;
    TPaymentList NewPayments;
    // Holds one entry per call of the hook. The tests only count these pointers, because the
    // payment may be freed by the time the list is read.
    QList<const TPayment *> Released;
    void Install(TTournament &t)
    {
        // The lambda captures this, so the struct must stay in place and alive while a delete can
        // still reach the hook. Both queues are searched on every call, as a payment may sit in
        // either or in both.
        t.QueueRelease.ReleasePayment = [this](TPayment *p) {
            Released << p;
            RemoveFromLockedList(Payments, p);
            RemoveFromLockedList(NewPayments, p);
        };
    }
};

} // namespace

class PaymentTest : public ModelTest {
protected:
    // The payment belongs to T.Payments, and SetPlayer also puts it in the player's own list. A
    // payment made here is therefore reachable from two places, and a delete has to clear both.
    TPayment *Pay(TPlayer *player, double amount)
    {
        TPayment *pay = T.Payments->Add();
        pay->Amount = Currency::FromDouble(amount);
        pay->SetPlayer(player);
        return pay;
    }
};

TEST(NewGUIDString, IsTheBracedRegistryForm)
{
    const QString a = NewGUIDString();
    EXPECT_EQ(a.size(), 38);
    EXPECT_TRUE(GUIDForm.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, NewGUIDString());
}

TEST_F(PaymentTest, ANewPaymentHasAGUIDAndNothingElse)
{
    TPayment *a = T.Payments->Add();
    TPayment *b = T.Payments->Add();
    EXPECT_TRUE(GUIDForm.match(a->GUID).hasMatch()) << a->GUID.toStdString();
    EXPECT_NE(a->GUID, b->GUID);
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(a->Amount, Currency());
    EXPECT_EQ(a->PaymentType, 0);
    EXPECT_EQ(a->PaymentDate, 0);
    EXPECT_EQ(a->Player(), nullptr);
    EXPECT_EQ(a->Club(), nullptr);
    EXPECT_EQ(a->Tournament(), &T);
}

TEST_F(PaymentTest, ItemByGUIDFoldsCaseAndComparesWholeGUIDs)
{
    TPayment *a = T.Payments->Add();
    // The two GUIDs differ in their last digit only, so a lookup that stopped short of the end
    // could return the wrong payment.
    a->GUID = QStringLiteral("{0A1B2C3D-AAAA-BBBB-CCCC-0123456789EF}");
    TPayment *b = T.Payments->Add();
    b->GUID = QStringLiteral("{0A1B2C3D-AAAA-BBBB-CCCC-0123456789E0}");
    EXPECT_EQ(T.Payments->ItemByGUID(QStringLiteral("{0a1b2c3d-aaaa-bbbb-cccc-0123456789ef}")), a);
    EXPECT_EQ(T.Payments->ItemByGUID(QStringLiteral("{0A1B2C3D-AAAA-BBBB-CCCC-0123456789E0}")), b);
    EXPECT_EQ(T.Payments->ItemByGUID(QString()), nullptr);
    // A part of a GUID, or a GUID with more after it, is no match.
    EXPECT_EQ(T.Payments->ItemByGUID(QStringLiteral("0A1B2C3D-AAAA-BBBB-CCCC-0123456789EF")), nullptr);
    EXPECT_EQ(T.Payments->ItemByGUID(QStringLiteral("{0A1B2C3D")), nullptr);
    EXPECT_EQ(T.Payments->ItemByGUID(QStringLiteral("{0A1B2C3D-AAAA-BBBB-CCCC-0123456789EF}X")), nullptr);
}

TEST_F(PaymentTest, TheSettersKeepThePlayersAndClubsListsInStep)
{
    TPlayer *a = NewPlayer(1, "A");
    TPlayer *b = NewPlayer(2, "B");
    TClub *club = T.Clubs->Add();
    TClub *other = T.Clubs->Add();
    TPayment *pay = Pay(a, 5);
    TPayment *second = Pay(a, 6);
    // Raw() is compared as a vector of pointers, so these checks cover the order of the list as
    // well as its content.
    EXPECT_EQ(a->Payments.Raw(), (std::vector<TPayment *>{pay, second}));

    pay->SetPlayer(a); // the same player again: to the end of the list
    EXPECT_EQ(a->Payments.Raw(), (std::vector<TPayment *>{second, pay}));
    pay->SetPlayer(b);
    EXPECT_EQ(a->Payments.Raw(), (std::vector<TPayment *>{second}));
    EXPECT_EQ(b->Payments.Raw(), (std::vector<TPayment *>{pay}));
    pay->SetPlayer(nullptr);
    EXPECT_EQ(b->Payments.Count(), 0);
    EXPECT_EQ(pay->Player(), nullptr);

    pay->SetClub(club);
    EXPECT_EQ(club->Payments.Raw(), (std::vector<TPayment *>{pay}));
    // Moving straight from one club to another must unlink the first one; no SetClub(nullptr) is
    // needed in between.
    pay->SetClub(other);
    EXPECT_EQ(club->Payments.Count(), 0);
    EXPECT_EQ(other->Payments.Raw(), (std::vector<TPayment *>{pay}));
    pay->SetClub(nullptr);
    EXPECT_EQ(other->Payments.Count(), 0);
}

TEST_F(PaymentTest, SaveFiresTheEventOrJoinsTheOpenBatchEachTime)
{
    TPayment *pay = T.Payments->Add();
    QList<TPayment *> saved;
    T.OnSavePayment = [&](TPayment *p) { saved << p; };
    pay->Save();
    EXPECT_EQ(saved, QList<TPayment *>{pay});

    saved.clear();
    T.Transaction->BeginTransaction();
    pay->Save();
    pay->Save();
    EXPECT_TRUE(saved.isEmpty());
    // Saves in a batch are not merged: two calls leave the same pointer in the list twice. Code
    // that removes a payment must therefore remove every occurrence.
    EXPECT_EQ(T.Transaction->PaymentListSave.Raw(), (std::vector<TPayment *>{pay, pay}));
    // The list is emptied before the commit, so the batch closes with no payment saves left in it.
    T.Transaction->PaymentListSave.Clear();
    T.Transaction->Commit();

    // A payment outside a collection reaches no tournament.
    TPayment loose;
    loose.Save();
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(PaymentTest, DeleteInABatchStillFiresAndLeavesNoPointerBehind)
{
    TPlayer *player = NewPlayer(1, "A");
    TClub *club = T.Clubs->Add();
    TPayment *pay = Pay(player, 12.5);
    pay->SetClub(club);
    TPayment *kept = Pay(player, 1);
    SenderQueues sender;
    sender.Install(T);
    // The payment is queued on both sides of another one and once more in the second queue. A
    // removal that stopped at the first match would leave a pointer to a freed payment.
    sender.NewPayments.Add(pay);
    sender.NewPayments.Add(kept);
    sender.NewPayments.Add(pay);
    sender.Payments.Add(pay);

    QStringList events;
    T.OnDeletePayment = [&](TPayment *p) {
        // Announced after it left its player and club, before it left the queues.
        events << QStringLiteral("deleted");
        EXPECT_EQ(p->Player(), nullptr);
        EXPECT_EQ(p->Club(), nullptr);
        EXPECT_TRUE(sender.NewPayments.Contains(p));
    };
    // Within a batch the saves wait in PaymentListSave, while the delete event fires at once. The
    // delete must also withdraw the two waiting saves of pay and keep the one of kept.
    T.Transaction->BeginTransaction();
    pay->Save();
    kept->Save();
    pay->Save();
    pay->Delete();

    EXPECT_EQ(events, QStringList{"deleted"});
    // The hook runs once per deleted payment, however many times the payment is queued; here it
    // sat in the queues three times.
    EXPECT_EQ(sender.Released.size(), 1);
    EXPECT_EQ(T.Transaction->PaymentListSave.Raw(), (std::vector<TPayment *>{kept}));
    EXPECT_EQ(sender.NewPayments.Raw(), (std::vector<TPayment *>{kept}));
    EXPECT_EQ(sender.Payments.Count(), 0);
    EXPECT_EQ(player->Payments.Raw(), (std::vector<TPayment *>{kept}));
    EXPECT_EQ(club->Payments.Count(), 0);
    EXPECT_EQ(T.Payments->Count(), 1);
    EXPECT_EQ(T.Payments->Items(0), kept);
    T.Transaction->PaymentListSave.Clear();
    T.Transaction->Commit();
}

TEST_F(PaymentTest, DeleteWithoutHooksOnlyUnlinksAndFrees)
{
    TPlayer *player = NewPlayer(1, "A");
    TPayment *pay = Pay(player, 3);
    pay->Delete();
    EXPECT_EQ(player->Payments.Count(), 0);
    EXPECT_EQ(T.Payments->Count(), 0);

    // Outside a collection there is nothing to free; the lists are left.
    TPayment loose;
    loose.SetPlayer(player);
    // The payment lives on the stack, so Delete must not free it. It still has to leave the
    // player's list, which would otherwise point to a dead object after the test.
    loose.Delete();
    EXPECT_EQ(player->Payments.Count(), 0);
    EXPECT_EQ(loose.Player(), nullptr);
}

TEST_F(PaymentTest, DeletingAPlayerTakesItsPaymentsOffTheQueues)
{
    TPlayer *player = NewPlayer(1, "A");
    TPayment *pay = Pay(player, 3);
    SenderQueues sender;
    sender.Install(T);
    sender.Payments.Add(pay);
    // Deleting the player deletes its payments too, and that path must go through the same release
    // hook as a direct delete.
    player->Delete();
    EXPECT_EQ(sender.Payments.Count(), 0);
    EXPECT_EQ(T.Payments->Count(), 0);
}

TEST_F(PaymentTest, TotalAddsTheAmountsExactly)
{
    TPaymentList list;
    EXPECT_EQ(list.Total(), Currency());
    TPlayer *p = NewPlayer(1, "A");
    for (double amount : {10.10, 20.20, -5.00})
        list.Add(Pay(p, amount));
    // Raw() counts ten-thousandths: 10.10 + 20.20 - 5.00 = 25.30, which is 253000.
    EXPECT_EQ(list.Total().Raw(), 253000);
    // SetPlayer has already put the same three payments in the player's list, so both lists give
    // one total.
    EXPECT_EQ(p->Payments.Total(), Currency::FromRaw(253000));
}

TEST_F(PaymentTest, SortPlayerNameOrdersByLFNameThenPlayerID)
{
    // The player with ID 2 goes in before the one with ID 1. A stable sort that took both names as
    // equal and ignored the ID would leave them as 2, 1.
    TPlayer *smith2 = NewPlayer(2, "smith", "Ann");
    TPlayer *jones = NewPlayer(3, "Jones", "Bob");
    TPlayer *smith1 = NewPlayer(1, "Smith", "Ann");
    TPlayer *adams = NewPlayer(4, "Adams", "Zoe");
    TPaymentList list;
    for (TPlayer *p : {smith2, jones, smith1, adams})
        list.Add(Pay(p, 1));
    list.SortPlayerName();
    std::vector<int> ids;
    for (TPayment *pay : list)
        ids.push_back(pay->Player()->ID);
    EXPECT_EQ(ids, (std::vector<int>{4, 3, 1, 2}));
}

namespace {
// A list that records how it is locked.
struct RecordingList {
    // RemoveFromLockedList asks no more of a list than Lock, Unlock and RemoveAll, so this type
    // can take the place of a payment list and log the order of the calls.
    QStringList Calls;
    void Lock() { Calls << "lock"; }
    void Unlock() { Calls << "unlock"; }
    void RemoveAll(const TPayment *) { Calls << "remove"; }
};
} // namespace

TEST(RemoveFromLockedList, RemovesWhileHoldingTheLock)
{
    RecordingList list;
    TPayment pay;
    RemoveFromLockedList(list, &pay);
    EXPECT_EQ(list.Calls, (QStringList{"lock", "remove", "unlock"}));
}
