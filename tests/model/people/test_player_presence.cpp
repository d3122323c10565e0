// The presence of a match's players and a player's amount due for a
// discount being typed.

#include "model/match_test_helpers.h"

#include "model/people/payment.h"
#include "model/people/player_presence.h"

namespace {

class PlayerPresenceTest : public MatchRecordTest {
protected:
    PlayerPresenceTest()
    {
        // A singles match: places 0 and 2 have players, 1 and 3 none.
        B = NewBracket();
        for (int i = 0; i < 2; ++i)
            B.Lines[i]->Entry()->SetPlayer1(P[i] = NewPlayer(i + 1, QStringLiteral("P%1").arg(i + 1)));
    }
    Bracket B{};
    TPlayer *P[2] = {};
};

TEST_F(PlayerPresenceTest, TheCheckInTypeChoosesBetweenThePlayersFlagAndTheMatchsBit)
{
    TMatch &m = *B.Semi1;
    struct Case {
        int checkInType, status;
        bool checkedIn1, checkedIn2;
        bool expected[4];
    } cases[] = {
        {0, 0x00, true, true, {false, false, false, false}}, // the flags do not count
        {0, 0x05, false, false, {true, false, true, false}}, // the bits do
        {0, 0x0A, false, false, {false, true, false, true}}, // also for empty places
        {0, 0xF0, true, true, {false, false, false, false}}, // warned bits are no presence
        {1, 0x0F, false, true, {false, false, true, false}}, // the flags, not the bits
        {1, 0x00, true, false, {true, false, false, false}}, // an empty place is absent
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.checkInType << " status " << c.status);
        T.CheckInType = c.checkInType;
        m.Status = c.status;
        P[0]->CheckedIn = c.checkedIn1;
        P[1]->CheckedIn = c.checkedIn2;
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(IsPlayerPresent(m, place), c.expected[place]) << "place " << place;
        EXPECT_FALSE(IsPlayerPresent(m, -1));
        EXPECT_FALSE(IsPlayerPresent(m, 4));
    }
    // The match is complete by the same rule.
    T.CheckInType = 1;
    P[0]->CheckedIn = P[1]->CheckedIn = true;
    m.Status = 0;
    EXPECT_TRUE(m.IsComplete());
}

TEST_F(PlayerPresenceTest, TheAmountDueForADiscountLeavesThePlayersOwnDiscount)
{
    TPlayer &p = *P[0];
    TPayment *paid = T.Payments->Add();
    paid->SetPlayer(&p);
    paid->Amount = Currency::FromInt(-30); // a refund: 30 due
    p.Discount = Currency::FromInt(5);
    struct Case {
        Currency discount, due;
    } cases[] = {
        {Currency::FromInt(0), Currency::FromInt(30)},
        {Currency::FromInt(5), Currency::FromInt(25)},
        {Currency::FromRaw(105000), Currency::FromRaw(195000)}, // 10.50
        {Currency::FromInt(40), Currency::FromInt(-10)},        // more than due
    };
    for (const Case &c : cases) {
        EXPECT_EQ(p.AmountDueWithDiscount(c.discount), c.due);
        EXPECT_EQ(p.Discount, Currency::FromInt(5));
    }
    EXPECT_EQ(p.AmountDue(), p.AmountDueWithDiscount(p.Discount));
}

} // namespace
