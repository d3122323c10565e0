/*
 * Checks that one entry type serves both incomes and expenses, with separate totals, and that
 * deleting an entry removes it from its own collection.
 */
#include "model/tournament/income.h"

#include "model/model_fixture.h"

class IncomeTest : public ModelTest {};

TEST_F(IncomeTest, TotalsSaveAndDeleteInEitherCollection)
{
    EXPECT_EQ(T.Incomes->Total(), Currency());
    TIncome *sponsor = T.Incomes->Add();
    sponsor->Amount = Currency::FromDouble(1500.25);
    TIncome *fees = T.Incomes->Add();
    fees->Amount = Currency::FromDouble(0.75);
    TIncome *balls = T.Expenses->Add();
    balls->Amount = Currency::FromInt(300);
    // 1500.25 + 0.75 carries into exactly 1501; the 300 expense stays out.
    EXPECT_EQ(T.Incomes->Total(), Currency::FromInt(1501));
    EXPECT_EQ(T.Expenses->Total(), Currency::FromInt(300));

    std::vector<TIncome *> saved, deleted;
    T.OnSaveIncome = [&](TIncome *i) { saved.push_back(i); };
    T.OnDeleteIncome = [&](TIncome *i) { deleted.push_back(i); };
    balls->Save();
    balls->Delete();
    sponsor->Delete();
    EXPECT_EQ(saved, std::vector<TIncome *>{balls});
    // Hooks fire in call order across both collections; deleted entries are compared by address,
    // not dereferenced.
    EXPECT_EQ(deleted, (std::vector<TIncome *>{balls, sponsor}));
    EXPECT_EQ(T.Expenses->Count(), 0);
    ASSERT_EQ(T.Incomes->Count(), 1);
    EXPECT_EQ(T.Incomes->Items(0), fees);
}
