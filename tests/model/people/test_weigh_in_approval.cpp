// The weigh-in's approval policy: a typed weight approves or disapproves
// a player only in the weight class that fits it.

#include "model/model_fixture.h"

#include "model/people/weigh_in_approval.h"

namespace {

// Feeds weights and approval switches for one player into the weigh-in functions and checks the
// stored weight, the approval flag and the number of saves. The constructor builds three adjoining
// weight classes and enters the player in the middle one, so a typed weight can fall below, inside
// or above the entered class. The weigh-in page's functions leave the flag alone when another
// class fits. The weight check's functions judge by the first entry's class and clear the flag
// outside it. The save hook counts into Saves, which the tests set back to 0 before the steps they
// count.
class WeighInApprovalTest : public ModelTest {
protected:
    WeighInApprovalTest()
    {
        T.Sport = 13;
        T.TournamentDays->Add()->Date = EncodeDate(2025, 3, 15);
        TLeague *boys = T.Leagues->Add();
        boys->Name = QStringLiteral("Boys");
        boys->Gender = 1;
        boys->MinAge = 15;
        boys->MaxAge = 17;
        // The classes meet at 60 and 66, and an upper limit belongs to its class while a lower one
        // does not: 60 fits this class and 66 fits Middle. A 0 as the upper limit leaves Heavy
        // open upwards.
        Light = NewClass(boys, 0, 60);
        Middle = NewClass(boys, 60, 66);
        Heavy = NewClass(boys, 66, 0);
        Judoka = NewPlayer(1, QStringLiteral("Judoka"));
        Judoka->Gender = 1;
        // Born on 1 June 2009, the player is 15 on the tournament day, 15 March 2025, inside the
        // 15 to 17 range of the league and of the classes.
        Judoka->DateOfBirth = EncodeDate(2009, 6, 1);
        TEntry *entry = T.Entries->Add();
        entry->SetPlayer1(Judoka);
        entry->SetEvent(Middle);
        // The hook stands in for storage: it counts the saves and leaves the player as it is.
        T.OnSavePlayer = [this](TPlayer *) { ++Saves; };
    }
    // The age range repeats the league's, so for this player the classes differ by weight alone.
    TEvent *NewClass(TLeague *league, int minWeight, int maxWeight)
    {
        TEvent *e = T.Events->Add();
        e->Name = QStringLiteral("%1-%2").arg(minWeight).arg(maxWeight);
        e->MinWeight = minWeight;
        e->MaxWeight = maxWeight;
        e->MinAge = 15;
        e->MaxAge = 17;
        e->SetLeague(league);
        return e;
    }

    TEvent *Light = nullptr, *Middle = nullptr, *Heavy = nullptr;
    TPlayer *Judoka = nullptr;
    int Saves = 0;
};

TEST_F(WeighInApprovalTest, ATypedWeightDecidesTheApprovalOnlyInTheFittingClass)
{
    EXPECT_EQ(WeighInEvent(*Judoka), Middle);
    // otherWeight2 is the second weight already present when the first is typed; the rows for
    // column 2 don't use it.
    struct Case {
        const char *what;
        int column;
        double otherWeight2, typed;
        bool approvedBefore, approvedAfter, changed;
    } cases[] = {
        {"inside the class", 1, 0, 63, false, true, true},
        {"the class's upper limit", 1, 0, 66, false, true, true},
        {"already approved: only the weight changes", 1, 0, 64, true, true, true},
        {"a heavier class fits: the flag stays", 1, 0, 66.1, true, true, true},
        {"a lighter class fits: the flag stays", 1, 0, 60, false, false, true},
        {"empty clears the weight, the flag stays", 1, 0, 0, true, true, true},
        {"a negative weight never approves", 1, 0, -3, false, false, true},
        {"the second weight counts first", 1, 70, 63, false, false, true},
        {"typed into the second weight", 2, 0, 65, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // 50 differs from every typed value in the table, so each row is a real change. It also
        // lies outside Middle, so an approval can't come from the old weight.
        Judoka->Weight = 50;
        // A second weight above 0 outranks the first. With 70 stored, typing 63 into column 1 is
        // judged as 70, which fits Heavy, so the flag stays false although 63 fits Middle.
        Judoka->Weight2 = c.column == 2 ? 50 : c.otherWeight2;
        Judoka->WeightChecked = c.approvedBefore;
        Saves = 0;
        EXPECT_EQ(EnterWeighInWeight(*Judoka, c.column, c.typed), c.changed);
        EXPECT_EQ(c.column == 2 ? Judoka->Weight2 : Judoka->Weight, c.typed);
        EXPECT_EQ(Judoka->WeightChecked, c.approvedAfter);
        // A weight and a flag that change together still make one save, as in the first row, where
        // 50 becomes 63 and false becomes true.
        EXPECT_EQ(Saves, c.changed ? 1 : 0);
    }
    // The same weight again changes nothing and saves nothing.
    Saves = 0;
    // The last row left 65 in the second weight, so this call depends on the table having run
    // first.
    EXPECT_FALSE(EnterWeighInWeight(*Judoka, 2, 65));
    EXPECT_EQ(Saves, 0);
    // Out of the class by the second weight: disapproved.
    Judoka->Weight2 = 0;
    EXPECT_TRUE(EnterWeighInWeight(*Judoka, 1, 61));
    EXPECT_TRUE(Judoka->WeightChecked);
    // The result has three states: true approves, false disapproves, and an empty optional leaves
    // the flag alone. 61 lies between 60 and 66, so the value is true.
    EXPECT_EQ(WeighInApproval(*Judoka, 61), std::optional<bool>(true));
}

TEST_F(WeighInApprovalTest, APlayerWithoutEntryKeepsItsFlagAndApprovalByHandNeedsTheSetting)
{
    TPlayer *loner = NewPlayer(2, QStringLiteral("Loner"));
    loner->Gender = 1;
    loner->DateOfBirth = EncodeDate(2009, 6, 1);
    EXPECT_EQ(WeighInEvent(*loner), nullptr);
    // Without an entry there is no class to judge by, so the answer is empty, not false. The
    // caller then stores the weight and keeps the flag.
    EXPECT_EQ(WeighInApproval(*loner, 63), std::nullopt);
    EXPECT_TRUE(EnterWeighInWeight(*loner, 1, 63)); // the weight is kept
    EXPECT_FALSE(loner->WeightChecked);

    Saves = 0;
    // The second argument is the setting that permits approval by hand. With it off the call
    // returns false before anything is changed or saved.
    EXPECT_FALSE(ToggleWeighInApproval(*Judoka, false));
    EXPECT_FALSE(Judoka->WeightChecked);
    EXPECT_EQ(Saves, 0);
    EXPECT_TRUE(ToggleWeighInApproval(*Judoka, true));
    EXPECT_TRUE(Judoka->WeightChecked);
    EXPECT_TRUE(ToggleWeighInApproval(*Judoka, true));
    EXPECT_FALSE(Judoka->WeightChecked);
    EXPECT_EQ(Saves, 2);
}

TEST_F(WeighInApprovalTest, TheWeightCheckApprovesByTheFirstEntrysClassAloneAndAlwaysSaves)
{
    struct Case {
        const char *what;
        int column;
        double typed;
        bool approvedBefore, approvedAfter;
    } cases[] = {
        {"inside the class", 1, 63, false, true},
        {"the class's upper limit", 1, 66, false, true},
        {"above the class", 1, 66.1, true, false},
        // The weigh-in page would leave the flag: a lighter class fits.
        {"at the class's lower limit", 1, 60, true, false},
        {"typed into the second weight", 2, 65, false, true},
        {"the same approval again is saved again", 2, 65, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both columns start at 50, so the check that the other column is still 50 shows a weight
        // written to the wrong one.
        Judoka->Weight = 50;
        Judoka->Weight2 = 50;
        Judoka->WeightChecked = c.approvedBefore;
        Saves = 0;
        // The typed weight is passed in, so the approval can be asked for before the weight is
        // stored. Entering it afterwards must set the flag to the same answer.
        EXPECT_EQ(WeightCheckApproval(*Judoka, c.typed), c.approvedAfter);
        EnterCheckedWeight(*Judoka, c.column, c.typed);
        EXPECT_EQ(c.column == 2 ? Judoka->Weight2 : Judoka->Weight, c.typed);
        EXPECT_EQ(c.column == 2 ? Judoka->Weight : Judoka->Weight2, 50);
        EXPECT_EQ(Judoka->WeightChecked, c.approvedAfter);
        EXPECT_EQ(Saves, 1);
    }
    // An open class upwards holds any weight above its lower limit.
    Judoka->Entries.First()->SetEvent(Heavy);
    EXPECT_TRUE(WeightCheckApproval(*Judoka, 120));
    // Without an entry nothing approves.
    TPlayer *loner = NewPlayer(2, QStringLiteral("Loner"));
    // Starting from true shows the flag being cleared. The weigh-in page's function would keep it
    // for a player without an entry.
    loner->WeightChecked = true;
    EnterCheckedWeight(*loner, 1, 63);
    EXPECT_FALSE(loner->WeightChecked);
    EXPECT_EQ(loner->Weight, 63);
}

TEST_F(WeighInApprovalTest, TheWeightChecksBoxSetsTheApprovalAndSavesOnlyAChange)
{
    Judoka->WeightChecked = false;
    Saves = 0;
    EXPECT_FALSE(SetWeighInApproval(*Judoka, false));
    EXPECT_EQ(Saves, 0);
    EXPECT_TRUE(SetWeighInApproval(*Judoka, true));
    EXPECT_TRUE(Judoka->WeightChecked);
    EXPECT_EQ(Saves, 1);
    // Whatever the weight.
    Judoka->Weight = 90;
    EXPECT_FALSE(SetWeighInApproval(*Judoka, true));
    EXPECT_TRUE(SetWeighInApproval(*Judoka, false));
    EXPECT_FALSE(Judoka->WeightChecked);
    EXPECT_EQ(Saves, 2);
}

} // namespace
