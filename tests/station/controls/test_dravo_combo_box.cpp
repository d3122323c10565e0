// The type-ahead combo box: letters typed within a second extend the
// search, a longer pause starts a new one, Backspace shortens it; the first
// item whose caption begins with the search (A to Z in any case) is
// selected; Sorted keeps caption order; ComboSelectedObject.

#include "station/controls/dravo_combo_box.h"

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

} // namespace
