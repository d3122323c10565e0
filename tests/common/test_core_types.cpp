#include "model/base/collections.h"
#include "common/currency.h"
#include "common/datetime.h"
#include "common/text_compare.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

TEST(DateTime, EpochAndConversions)
{
    EXPECT_EQ(FromQDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(FromQDate(QDate(2026, 12, 15)), 46371.0);
    TDateTime t = EncodeDateTime(2026, 12, 15, 10, 7, 30, 250);
    EXPECT_EQ(ToQDateTime(t), QDateTime(QDate(2026, 12, 15), QTime(10, 7, 30, 250)));
    EXPECT_EQ(DateOf(t), 46371);
    EXPECT_EQ(ToQTime(EncodeTime(23, 59, 59, 999)), QTime(23, 59, 59, 999));
    EXPECT_EQ(EncodeDate(2025, 2, 29), 0.0);  // impossible date
    // Before the epoch the fraction still counts forward in the day.
    EXPECT_EQ(ToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

TEST(Currency, ExactArithmetic)
{
    Currency sum = Currency::FromDouble(10.10) + Currency::FromDouble(20.20) - Currency::FromDouble(5.00);
    EXPECT_EQ(sum, Currency::FromRaw(253000));
    EXPECT_EQ(sum.ToString(2), "25.30");
    EXPECT_EQ((Currency::FromInt(25) - Currency::FromInt(30)).ToString(), "-5.00");
}

TEST(Currency, HalfToEven)
{
    struct Case {
        double in;
        int64_t raw;
    } cases[] = {
        {0.00005, 0}, {0.00015, 2}, {0.00025, 2}, {-0.00015, -2}, {1.23456, 12346}, {2.5, 25000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Currency::FromDouble(c.in).Raw(), c.raw) << c.in;
    EXPECT_EQ(Currency::FromRaw(125).Rounded(2).Raw(), 100);   // 0.0125 -> 0.01
    EXPECT_EQ(Currency::FromRaw(150).Rounded(2).Raw(), 200);   // 0.0150 -> 0.02
    EXPECT_EQ(Currency::FromRaw(50).Rounded(2).Raw(), 0);      // 0.0050 -> 0.00
    EXPECT_EQ(DivRoundHalfEven(5, 2), 2);
    EXPECT_EQ(DivRoundHalfEven(-7, 2), -4);
    EXPECT_EQ(Currency::FromInt(1).Div(0), Currency());
}

TEST(Currency, Parse)
{
    Currency c;
    EXPECT_TRUE(Currency::TryParse("12,5", c));
    EXPECT_EQ(c.Raw(), 125000);
    EXPECT_FALSE(Currency::TryParse("1.23456", c));
    EXPECT_FALSE(Currency::TryParse("abc", c));
}

TEST(TextCompare, AsciiOnlyFolding)
{
    EXPECT_TRUE(SameText("Hall A", "hall a"));
    EXPECT_FALSE(SameText(QString::fromUtf8("É"), QString::fromUtf8("é")));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
}

namespace {
struct Rec {
    int ID = -1;
    QString GUID;
};
}  // namespace

TEST(Collections, OwnedAndPointerLists)
{
    TOwnedCollection<Rec> owned;
    owned.Add()->ID = 5;
    owned.Add()->ID = 0;
    Rec *r = owned.Add();
    r->ID = 5;
    r->GUID = "{x}";
    EXPECT_EQ(owned.ItemByID(5), owned.Items(0));
    EXPECT_EQ(owned.ItemByID(0), nullptr);
    EXPECT_EQ(owned.ItemByGUID("{x}"), r);
    EXPECT_EQ(owned.ItemByGUID(""), nullptr);

    TPointerList<Rec, true> list;
    list.Add(r);
    list.Add(owned.Items(0));
    {
        TListGuard g(list);
        TListGuard g2(list);  // recursive
        list.Exchange(0, 1);
    }
    EXPECT_EQ(list.Items(1), r);
    EXPECT_EQ(list.Remove(r), 1);
    EXPECT_EQ(list.Items(5), nullptr);
    owned.Remove(r);
    EXPECT_EQ(owned.Count(), 2);
}

TEST(DateTime, CompareDayEnd)
{
    TDateTime d = EncodeDate(2026, 12, 15);
    struct Case {
        TDateTime a, b;
        int expected;
    } cases[] = {
        {d, d + EncodeTime(23, 0), 1},
        {d + EncodeTime(0, 0, 30), d + EncodeTime(23, 59, 59), 0},
        {d + EncodeTime(9, 0), d + EncodeTime(10, 0), -1},
        {d, d + 1 + EncodeTime(8, 0), -1},
        {d + EncodeTime(10, 0), d + EncodeTime(10, 0), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareDateTimeDayEnd(c.a, c.b), c.expected);
}
