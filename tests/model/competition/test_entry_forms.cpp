/*
 * Checks what a player's answers to the entry form cost, how they are counted per question, and
 * how questions and answers are found, reordered, saved and deleted. Each test builds a small
 * model in the fixture's tournament T, where an answer links one player to one question. Fees are
 * read from the player's side of that link and counts from the question's side, so both links must
 * be set before a total means anything. The save and delete callbacks of T record what the model
 * reports and in what order.
 */
#include "model/competition/entry_form_item.h"
#include "model/competition/player_entry_form_item.h"
#include "model/tournament/transaction.h"

#include "model/model_fixture.h"

#include <QStringList>

class EntryFormTest : public ModelTest {
protected:
    // With the defaults the question is free and has no name. The fee arrives as a double, so the
    // case tables below can hold plain numbers, and becomes Currency here.
    TEntryFormItem *Question(int fieldType, double fee = 0, const QString &name = QString())
    {
        TEntryFormItem *q = T.EntryFormItems->Add();
        q->FieldType = fieldType;
        q->Fee = Currency::FromDouble(fee);
        q->FieldName = name;
        return q;
    }
    // Setting the player and the question is what puts the answer into the PlayerEntryFormItems of
    // both. A null question is accepted and leaves an answer that belongs to a player alone.
    TPlayerEntryFormItem *Answer(TPlayer *player, TEntryFormItem *question, int quantity,
                                 const QString &text = QString())
    {
        TPlayerEntryFormItem *a = T.PlayerEntryFormItems->Add();
        a->SetPlayer(player);
        a->SetEntryFormItem(question);
        a->Quantity = quantity;
        a->Text = text;
        return a;
    }
};

TEST_F(EntryFormTest, ANewQuestionCountsQuantitiesAndIsNotMandatory)
{
    // Added without the Question helper, which would overwrite the very defaults this test looks
    // at.
    TEntryFormItem *q = T.EntryFormItems->Add();
    EXPECT_EQ(q->FieldType, efQuantity);
    EXPECT_FALSE(q->Mandatory);
    EXPECT_EQ(q->Fee, Currency());
    EXPECT_EQ(q->ID, 0);
    EXPECT_EQ(q->PlayerEntryFormItems.Count(), 0);
    EXPECT_TRUE(q->CanDelete());
}

TEST_F(EntryFormTest, TotalFeeChargesEachAnswerByItsQuestion)
{
    struct Case {
        const char *Name;
        int FieldType;
        double Fee;
        int Quantity;
        QString Text;
        double Expected;
    };
    // The question's type decides how Quantity is read. A quantity question multiplies and keeps
    // the sign: 3 x 12.50 = 37.50 and -2 x 2.00 = -4.00. A yes/no question charges its fee once
    // for a quantity above 0, so 4 still costs 5.25, and nothing for 0 or -1. Text and unknown
    // types charge nothing, even with a quantity of 3.
    const Case cases[] = {
        {"quantity 3 at 12.50", efQuantity, 12.50, 3, QString(), 37.50},
        {"quantity 0", efQuantity, 12.50, 0, QString(), 0},
        {"negative quantity", efQuantity, 2.00, -2, QString(), -4.00},
        {"yes", efYesNo, 5.25, 1, QString(), 5.25},
        {"yes as a quantity above 1", efYesNo, 5.25, 4, QString(), 5.25},
        {"no", efYesNo, 5.25, 0, QString(), 0},
        {"no as a negative quantity", efYesNo, 5.25, -1, QString(), 0},
        {"text", efText, 9.99, 3, QStringLiteral("T-shirt L"), 0},
        {"unknown type", 4, 9.99, 3, QString(), 0},
    };
    for (const Case &c : cases) {
        TPlayer *p = NewPlayer(1, "Ann");
        Answer(p, Question(c.FieldType, c.Fee), c.Quantity, c.Text);
        EXPECT_EQ(p->PlayerEntryFormItems.TotalFee(), Currency::FromDouble(c.Expected)) << c.Name;
        // The next case creates player 1 again, so the model is emptied to keep this case's
        // objects out of it.
        ClearModel();
    }
}

TEST_F(EntryFormTest, TotalFeeSumsAPlayersAnswersIntoTheTotalFee)
{
    TPlayer *p = NewPlayer(1, "Ann");
    TEntryFormItem *dinner = Question(efQuantity, 12.50, "Dinner tickets");
    TEntryFormItem *shirt = Question(efText, 3, "Shirt size");
    TEntryFormItem *parking = Question(efYesNo, 4.10, "Parking");
    Answer(p, dinner, 3);
    Answer(p, shirt, 0, "XL");
    Answer(p, parking, 1);
    Answer(p, nullptr, 9); // no question: nothing
    TPlayer *other = NewPlayer(2, "Bea");
    // Bea answers the same question, so a total that went by question instead of by player would
    // be far too high for Ann.
    Answer(other, dinner, 100);
    // 3 x 12.50 for dinner plus 4.10 for parking. The shirt question has a fee of 3, but as a text
    // question it adds nothing.
    EXPECT_EQ(p->PlayerEntryFormItems.TotalFee(), Currency::FromDouble(41.60));
    EXPECT_EQ(p->TotalFee(), Currency::FromDouble(41.60));
    // With the entry fee of an event (fee type 0: each event's own fee).
    TEvent *singles = NewEvent(1, "MS");
    singles->Fee = Currency::FromInt(20);
    TEntry *entry = T.Entries->Add();
    entry->SetPlayer1(p);
    entry->SetEvent(singles);
    // The entry fee of 20 comes on top of the 41.60 from the form.
    EXPECT_EQ(p->TotalFee(), Currency::FromDouble(61.60));
    EXPECT_EQ(TPlayerEntryFormItemList().TotalFee(), Currency());
}

TEST_F(EntryFormTest, ChargesAreTheLinesTotalFeeAddsUp)
{
    struct Case {
        const char *Name;
        int FieldType;
        double Fee;
        int Quantity;
        QString Text;
        bool Charged;
        int Units;
        double Amount;
    };
    // Charged says whether there is a line at all, which is not the same as an amount above zero:
    // 2 units at no fee give a line of 0, while a quantity of 0 gives no line. Units is what gets
    // multiplied, so a yes with quantity 4 has 1 unit.
    const Case cases[] = {
        {"quantity 3 at 2.50", efQuantity, 2.50, 3, QString(), true, 3, 7.50},
        {"quantity 0", efQuantity, 2.50, 0, QString(), false, 0, 0},
        {"negative quantity", efQuantity, 2.00, -2, QString(), true, -2, -4.00},
        {"quantity at no fee", efQuantity, 0, 2, QString(), true, 2, 0},
        {"yes", efYesNo, 5.25, 1, QString(), true, 1, 5.25},
        {"yes as a quantity above 1", efYesNo, 5.25, 4, QString(), true, 1, 5.25},
        {"no", efYesNo, 5.25, 0, QString(), false, 0, 0},
        {"text", efText, 9.99, 0, QStringLiteral("T-shirt L"), false, 0, 0},
        {"empty text", efText, 9.99, 0, QString(), false, 0, 0},
        {"unknown type", 4, 9.99, 3, QString(), false, 0, 0},
    };
    for (const Case &c : cases) {
        TPlayer *p = NewPlayer(1, "Ann");
        TEntryFormItem *q = Question(c.FieldType, c.Fee, "Item");
        TPlayerEntryFormItem *a = Answer(p, q, c.Quantity, c.Text);
        TEntryFormCharge charge;
        EXPECT_EQ(EntryFormCharge(a, charge), c.Charged) << c.Name;
        const std::vector<TEntryFormCharge> charges = EntryFormCharges(p->PlayerEntryFormItems);
        // Has to be an ASSERT, because charges[0] is read below and must exist.
        ASSERT_EQ(charges.size(), c.Charged ? 1u : 0u) << c.Name;
        // The fields of the charge are compared just for answers that are charged; for the others
        // the return value of false is the whole result.
        if (c.Charged) {
            EXPECT_EQ(charge.Answer, a) << c.Name;
            EXPECT_EQ(charge.Question, q) << c.Name;
            EXPECT_EQ(charge.Units, c.Units) << c.Name;
            EXPECT_EQ(charge.Amount, Currency::FromDouble(c.Amount)) << c.Name;
            EXPECT_EQ(charges[0].Amount, charge.Amount) << c.Name;
        }
        // What TotalFee charges is exactly the sum of the charges.
        EXPECT_EQ(p->PlayerEntryFormItems.TotalFee(), Currency::FromDouble(c.Charged ? c.Amount : 0)) << c.Name;
        ClearModel();
    }
    TEntryFormCharge none;
    EXPECT_FALSE(EntryFormCharge(nullptr, none));
    // This answer has neither player nor question. Its quantity of 5 has no fee to be multiplied
    // by, so there is no charge.
    TPlayerEntryFormItem *loose = T.PlayerEntryFormItems->Add();
    loose->Quantity = 5;
    EXPECT_FALSE(EntryFormCharge(loose, none));
}

TEST_F(EntryFormTest, ChargesFromOutsideStayWithinTheRangeOfMoney)
{
    TPlayer *p = NewPlayer(1, "Ann");
    // Times INT_MAX, about 2.1e9, this fee comes to about 1.7e24, while a 64-bit integer ends near
    // 9.2e18. The amount has to stop at the limit instead of wrapping round.
    TEntryFormItem *dear = Question(efQuantity, 8.0e14);
    Answer(p, dear, INT_MAX);
    Answer(p, dear, INT_MAX);
    TEntryFormCharge charge;
    ASSERT_TRUE(EntryFormCharge(p->PlayerEntryFormItems.Items(0), charge));
    EXPECT_EQ(charge.Amount.Raw(), INT64_MAX);
    // Each of the two answers is at the limit already, so the addition has to stop there as well
    // as the multiplication.
    EXPECT_EQ(p->PlayerEntryFormItems.TotalFee().Raw(), INT64_MAX);
    TPlayer *q = NewPlayer(2, "Bea");
    Answer(q, dear, INT_MIN);
    // A further negative amount on top of one at the lower limit must leave the total there, not
    // turn it positive.
    Answer(q, dear, -5);
    EXPECT_EQ(q->PlayerEntryFormItems.TotalFee().Raw(), INT64_MIN);
}

TEST_F(EntryFormTest, TotalCountCountsByEachAnswersOwnQuestion)
{
    TEntryFormItem *text = Question(efText);
    Answer(NewPlayer(1, "A"), text, 0, QStringLiteral(" \t\r\n"));
    Answer(NewPlayer(2, "B"), text, 0, QStringLiteral("  word "));
    Answer(NewPlayer(3, "C"), text, 5, QString());
    // A text answer counts by its text once surrounding white space is ignored: the blank one is
    // out, "  word " is in, and the empty one is out in spite of its quantity of 5.
    EXPECT_EQ(text->TotalCount(), 1);

    TEntryFormItem *quantity = Question(efQuantity);
    Answer(NewPlayer(4, "D"), quantity, 3);
    Answer(NewPlayer(5, "E"), quantity, 4);
    EXPECT_EQ(quantity->TotalCount(), 7);

    TEntryFormItem *yesNo = Question(efYesNo);
    Answer(NewPlayer(6, "F"), yesNo, 3);
    Answer(NewPlayer(7, "G"), yesNo, 0);
    Answer(NewPlayer(8, "H"), yesNo, 1);
    // Yes/no answers count players, not units: the quantities 3 and 1 are one yes each and 0 is
    // none, which makes 2 and not 4.
    EXPECT_EQ(yesNo->TotalCount(), 2);

    // Quantities from outside do not overflow the count.
    TEntryFormItem *many = Question(efQuantity);
    Answer(NewPlayer(9, "I"), many, INT_MAX);
    Answer(NewPlayer(10, "J"), many, INT_MAX);
    EXPECT_EQ(many->TotalCount(), INT_MAX);
}

TEST_F(EntryFormTest, ItemByIDAndItemByName)
{
    TEntryFormItem *a = Question(efQuantity, 0, "Dinner");
    TEntryFormItem *unnamed = Question(efQuantity);
    TEntryFormItem *b = Question(efQuantity, 0, "dinner");
    a->ID = 4;
    // Both questions now share an ID, and their names differ in case alone, so each lookup has two
    // candidates and must return the first in the list.
    b->ID = 4;
    EXPECT_EQ(T.EntryFormItems->ItemByID(4), a);
    // The unnamed question still has ID 0, the value of a new question, yet a search for 0 finds
    // nothing. A search for an empty name does find a question without one.
    EXPECT_EQ(T.EntryFormItems->ItemByID(0), nullptr);
    EXPECT_EQ(T.EntryFormItems->ItemByName("DINNER"), a);
    EXPECT_EQ(T.EntryFormItems->ItemByName(QString()), unnamed);
    EXPECT_EQ(T.EntryFormItems->ItemByName("Lunch"), nullptr);
}

TEST_F(EntryFormTest, MoveUpAndDownRenumberAndSaveWhatChanged)
{
    TEntryFormItem *q0 = Question(efQuantity, 0, "a");
    TEntryFormItem *q1 = Question(efQuantity, 0, "b");
    TEntryFormItem *q2 = Question(efQuantity, 0, "c");
    q0->DisplayOrder = 0;
    q1->DisplayOrder = 1;
    q2->DisplayOrder = 2;
    std::vector<TEntryFormItem *> saved;
    T.OnSaveEntryFormItem = [&](TEntryFormItem *q) { saved.push_back(q); };

    // Moving the first question up, the last one down or no question at all changes nothing, so
    // nothing may be saved.
    T.EntryFormItems->MoveUp(q0);
    T.EntryFormItems->MoveDown(q2);
    T.EntryFormItems->MoveDown(nullptr);
    EXPECT_TRUE(saved.empty());

    T.EntryFormItems->MoveDown(q1);
    EXPECT_EQ(T.EntryFormItems->Items(1), q2);
    EXPECT_EQ(T.EntryFormItems->Items(2), q1);
    EXPECT_EQ(q2->DisplayOrder, 1);
    EXPECT_EQ(q1->DisplayOrder, 2);
    // Just the two that changed places are saved, in their new list order; q0 keeps its number.
    EXPECT_EQ(saved, (std::vector<TEntryFormItem *>{q2, q1}));

    saved.clear();
    // The list stands at q0, q2, q1. Moving q2 up swaps it with q0, and q1 keeps order 2 and is
    // not saved.
    T.EntryFormItems->MoveUp(q2);
    EXPECT_EQ(T.EntryFormItems->Items(0), q2);
    EXPECT_EQ(T.EntryFormItems->Items(1), q0);
    EXPECT_EQ(saved, (std::vector<TEntryFormItem *>{q2, q0}));
}

TEST_F(EntryFormTest, AnswersSaveIntoTheBatchEachTime)
{
    int fired = 0;
    T.OnSavePlayerEntryFormItem = [&](TPlayerEntryFormItem *) { ++fired; };
    TPlayerEntryFormItem *a = Answer(NewPlayer(1, "Ann"), Question(efYesNo), 1);
    T.Transaction->BeginTransaction();
    a->Save();
    a->Save();
    // Inside a transaction Save queues the answer and fires no callback. The same answer saved
    // twice is queued twice.
    EXPECT_EQ(T.Transaction->PlayerEntryFormItemListSave.Count(), 2);
    EXPECT_EQ(fired, 0);
    // Emptied before the commit, so that the single callback counted below can come from the Save
    // after it alone.
    T.Transaction->PlayerEntryFormItemListSave.Clear();
    T.Transaction->Commit();
    a->Save();
    EXPECT_EQ(fired, 1);
}

TEST_F(EntryFormTest, DeletingAQuestionDeletesItsAnswersFirst)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TPlayer *bea = NewPlayer(2, "Bea");
    TEntryFormItem *q = Question(efYesNo, 5);
    TEntryFormItem *kept = Question(efQuantity, 1);
    TPlayerEntryFormItem *a1 = Answer(ann, q, 1);
    TPlayerEntryFormItem *a2 = Answer(bea, q, 0);
    TPlayerEntryFormItem *other = Answer(ann, kept, 2);
    QStringList events;
    // When this callback runs, the answer has already been taken off its player and its question.
    // A handler can therefore tell answers apart by pointer, not by their links.
    T.OnDeletePlayerEntryFormItem = [&](TPlayerEntryFormItem *a) {
        EXPECT_EQ(a->Player(), nullptr);
        EXPECT_EQ(a->EntryFormItem(), nullptr);
        events << (a == a1 ? "a1" : a == a2 ? "a2" : "other");
    };
    T.OnDeleteEntryFormItem = [&](TEntryFormItem *x) {
        EXPECT_EQ(x->PlayerEntryFormItems.Count(), 0);
        events << "question";
    };
    T.Transaction->BeginTransaction();
    // Puts a1 into the batch before it is deleted. The deletion has to take it out again, or the
    // commit would be left with a deleted answer to save.
    a1->Save();

    q->Delete();

    EXPECT_EQ(events, (QStringList{"a1", "a2", "question"}));
    EXPECT_EQ(T.EntryFormItems->Count(), 1);
    ASSERT_EQ(T.PlayerEntryFormItems->Count(), 1);
    EXPECT_EQ(T.PlayerEntryFormItems->Items(0), other);
    EXPECT_EQ(ann->PlayerEntryFormItems.Raw(), std::vector<TPlayerEntryFormItem *>{other});
    EXPECT_EQ(bea->PlayerEntryFormItems.Count(), 0);
    EXPECT_EQ(T.Transaction->PlayerEntryFormItemListSave.Count(), 0);
    // The yes at 5 went with its question; what remains is 2 x 1 from the other one.
    EXPECT_EQ(ann->TotalFee(), Currency::FromInt(2));
    T.Transaction->Commit();
}
