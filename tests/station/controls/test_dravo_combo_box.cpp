// The type-ahead combo box: letters typed within a second extend the
// search, a longer pause starts a new one, Backspace shortens it; the first
// item whose caption begins with the search (A to Z in any case) is
// selected; Sorted keeps caption order; ComboSelectedObject.

#include "station/controls/dravo_combo_box.h"

#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ComboBoxTest : public ::testing::Test {
protected:
    ComboBoxTest()
    {
        Combo.TickCount = [this] { return Now; };
        Combo.SetSorted(false);
        for (const char *caption : {"Charlie", "bAnana", "Bravo", "alpha", "Bax"})
            Combo.AddItem(QString::fromLatin1(caption), -1, &Objects[Combo.count()]);
    }
    void Type(const QString &keys, uint32_t gapMs = 100)
    {
        for (QChar c : keys) {
            Now += gapMs;
            if (c == u'\b')
                QTest::keyClick(&Combo, Qt::Key_Backspace);
            else
                QTest::keyClick(&Combo, c.toLatin1());
        }
    }
    QString Selected() const { return Combo.currentText(); }

    TDravoComboBoxEx Combo;
    uint32_t Now = 5000;
    int Objects[5] = {};
};

TEST_F(ComboBoxTest, QuickLettersExtendTheSearchAndAPauseStartsANewOne)
{
    struct TCase {
        QString Keys;
        uint32_t Gap;
        QString Search;
        QString Selected;
    };
    const TCase cases[] = {
        {QStringLiteral("ba"), 100, QStringLiteral("ba"), QStringLiteral("bAnana")},
        {QStringLiteral("BR"), 100, QStringLiteral("BR"), QStringLiteral("Bravo")},
        {QStringLiteral("bax\b"), 100, QStringLiteral("ba"), QStringLiteral("bAnana")},
        {QStringLiteral("ca"), 1001, QStringLiteral("a"), QStringLiteral("alpha")},
        {QStringLiteral("bax"), 1000, QStringLiteral("bax"), QStringLiteral("Bax")},
    };
    for (const TCase &c : cases) {
        Now += 5000;
        Combo.setCurrentIndex(0);
        Type(c.Keys, c.Gap);
        EXPECT_EQ(Combo.SearchString(), c.Search) << qPrintable(c.Keys);
        EXPECT_EQ(Selected(), c.Selected) << qPrintable(c.Keys);
    }
}

TEST_F(ComboBoxTest, ALetterThatMatchesNothingStaysInTheSearch)
{
    Combo.setCurrentIndex(2);
    Type(QStringLiteral("z"));
    EXPECT_EQ(Selected(), QStringLiteral("Bravo"));
    // "za" matches nothing either, until a pause clears the search.
    Type(QStringLiteral("a"));
    EXPECT_EQ(Combo.SearchString(), QStringLiteral("za"));
    EXPECT_EQ(Selected(), QStringLiteral("Bravo"));
    Type(QStringLiteral("a"), 1500);
    EXPECT_EQ(Selected(), QStringLiteral("alpha"));
}

TEST_F(ComboBoxTest, BackspaceOnAnEmptySearchChangesNothing)
{
    Combo.setCurrentIndex(3);
    QSignalSpy changes(&Combo, &QComboBox::currentIndexChanged);
    Type(QStringLiteral("\b"));
    EXPECT_EQ(Combo.SearchString(), QString());
    EXPECT_EQ(Selected(), QStringLiteral("alpha"));
    EXPECT_EQ(changes.count(), 0);
    // A choice tells of itself.
    Type(QStringLiteral("c"));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ComboBoxTest, SortedKeepsCaptionOrderAndTheSearchFollowsIt)
{
    Combo.setCurrentIndex(-1);
    EXPECT_EQ(ComboSelectedObject(&Combo, -1), -1);
    // Insertion order: "bAnana" comes before "Bax".
    Type(QStringLiteral("b"));
    EXPECT_EQ(Selected(), QStringLiteral("bAnana"));
    EXPECT_EQ(ComboSelectedObject(&Combo, -1), reinterpret_cast<intptr_t>(&Objects[1]));

    Combo.SetSorted(true);
    QStringList order;
    for (int i = 0; i < Combo.count(); ++i)
        order << Combo.itemText(i);
    EXPECT_EQ(order, QStringList({QStringLiteral("alpha"), QStringLiteral("bAnana"), QStringLiteral("Bax"),
                                  QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
    // The selection and the objects move with their items.
    EXPECT_EQ(Selected(), QStringLiteral("bAnana"));
    EXPECT_EQ(ComboSelectedItem<int>(&Combo), &Objects[1]);
    // Added later: at its caption's place.
    Combo.AddItem(QStringLiteral("Beta"));
    EXPECT_EQ(Combo.itemText(3), QStringLiteral("Beta"));
    // Many at once: sorted once at the end.
    Combo.BeginUpdate();
    Combo.AddItem(QStringLiteral("Zulu"));
    Combo.AddItem(QStringLiteral("Alpaca"));
    EXPECT_EQ(Combo.itemText(Combo.count() - 1), QStringLiteral("Alpaca"));
    Combo.EndUpdate();
    EXPECT_EQ(Combo.itemText(0), QStringLiteral("Alpaca"));
    EXPECT_EQ(Combo.itemText(Combo.count() - 1), QStringLiteral("Zulu"));
}

// Many items filled at once (the court box of a tournament of many
// courts) are one change of the list, not one each; the chosen item stays
// chosen, an empty box chooses its first; the drop-down list lays its rows
// out as rows of one size, so it lays out only those it shows.
TEST(ComboBoxFill, ManyItemsAtOnceAreOneChangeOfTheList)
{
    TDravoComboBoxEx combo;
    combo.SetSorted(false);
    int inserted = 0, resets = 0, changes = 0;
    QObject::connect(combo.model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(combo.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
    std::vector<int> objects(200000);
    combo.BeginUpdate();
    for (size_t i = 0; i < objects.size(); ++i)
        combo.AddItem(QStringLiteral("C%1").arg(i), 3, &objects[i]);
    combo.EndUpdate();
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(combo.count(), 200000);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.itemText(123456), QStringLiteral("C123456"));
    EXPECT_EQ(combo.ItemObject(123456), &objects[123456]);
    EXPECT_EQ(combo.itemData(123456, Qt::UserRole + 2).toInt(), 3);

    combo.setCurrentIndex(7);
    changes = 0;
    combo.BeginUpdate();
    combo.AddItem(QStringLiteral("last"));
    combo.EndUpdate();
    EXPECT_EQ(combo.currentIndex(), 7);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(resets, 2);
    auto *list = qobject_cast<QListView *>(combo.view());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->uniformItemSizes());
}

} // namespace
