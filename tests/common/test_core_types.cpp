/*
 * Fixes the value rules of the basic types: dates as days since 1899-12-30 with the time as a
 * fraction, money as an integer count of ten-thousandths, and text compared with only ASCII
 * letters folded. Most tests are tables of inputs and results, chosen at the edges where rounding,
 * sign or case would change the answer.
 */
#include "common/currency.h"
#include "common/datetime.h"
#include "common/text_compare.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

#include <vector>

TEST(DateTime, EpochAndConversions)
{
    EXPECT_EQ(FromQDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(FromQDate(QDate(2026, 12, 15)), 46371.0);
    TDateTime t = EncodeDateTime(2026, 12, 15, 10, 7, 30, 250);
    EXPECT_EQ(ToQDateTime(t), QDateTime(QDate(2026, 12, 15), QTime(10, 7, 30, 250)));
    EXPECT_EQ(DateOf(t), 46371);
    EXPECT_EQ(ToQTime(EncodeTime(23, 59, 59, 999)), QTime(23, 59, 59, 999));
    // The result for an impossible date equals the epoch's own value; TryEncodeDateTime reports
    // the failure separately.
    EXPECT_EQ(EncodeDate(2025, 2, 29), 0.0); // impossible date
    // Before the epoch the fraction still counts forward in the day.
    EXPECT_EQ(ToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

TEST(Currency, ExactArithmetic)
{
    Currency sum = Currency::FromDouble(10.10) + Currency::FromDouble(20.20) - Currency::FromDouble(5.00);
    // Raw values have four decimals: 10.10 + 20.20 - 5.00 = 25.30 is 253000. Each double is
    // rounded to such an integer first, so the sum carries no binary error.
    EXPECT_EQ(sum, Currency::FromRaw(253000));
    EXPECT_EQ(sum.ToString(2), "25.30");
    EXPECT_EQ((Currency::FromInt(25) - Currency::FromInt(30)).ToString(), "-5.00");
}

TEST(Currency, HalfToEven)
{
    // A tie goes to the even neighbour: 0.00015 is 1.5 units and becomes 2, and 0.00025 is 2.5
    // units and becomes 2 as well. 1.23456 is no tie; 12345.6 rounds to 12346.
    struct Case {
        double in;
        int64_t raw;
    } cases[] = {
        {0.00005, 0}, {0.00015, 2}, {0.00025, 2}, {-0.00015, -2}, {1.23456, 12346}, {2.5, 25000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Currency::FromDouble(c.in).Raw(), c.raw) << c.in;
    EXPECT_EQ(Currency::FromRaw(125).Rounded(2).Raw(), 100); // 0.0125 -> 0.01
    EXPECT_EQ(Currency::FromRaw(150).Rounded(2).Raw(), 200); // 0.0150 -> 0.02
    EXPECT_EQ(Currency::FromRaw(50).Rounded(2).Raw(), 0);    // 0.0050 -> 0.00
    EXPECT_EQ(DivRoundHalfEven(5, 2), 2);
    // -3.5 lies between -3 and -4, and -4 is the even one.
    EXPECT_EQ(DivRoundHalfEven(-7, 2), -4);
    // Dividing by zero gives a zero amount and does not raise.
    EXPECT_EQ(Currency::FromInt(1).Div(0), Currency());
}

TEST(Currency, Parse)
{
    Currency c;
    EXPECT_TRUE(Currency::TryParse("12,5", c));
    EXPECT_EQ(c.Raw(), 125000);
    // A fifth decimal is refused when parsing, whereas FromDouble rounds it.
    EXPECT_FALSE(Currency::TryParse("1.23456", c));
    EXPECT_FALSE(Currency::TryParse("abc", c));
}

TEST(TextCompare, AsciiOnlyFolding)
{
    EXPECT_TRUE(SameText("Hall A", "hall a"));
    EXPECT_FALSE(SameText(QString::fromUtf8("É"), QString::fromUtf8("é")));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    // With equal letters as far as the shorter text goes, the longer one sorts later.
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
}

TEST(DateTime, CompareDayEnd)
{
    TDateTime d = EncodeDate(2026, 12, 15);
    // Midnight counts as the end of its day, so d comes after 23:00 of the same date yet before
    // 08:00 of the next. Thirty seconds past midnight still counts so and equals 23:59:59.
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

TEST(DateTime, CompareWithinAMillisecondIsEqual)
{
    const TDateTime d = EncodeDateTime(2026, 12, 15, 10, 0);
    // One millisecond as a fraction of a day. Differences of 0.9 of it compare equal in both
    // directions, 1.5 do not.
    const TDateTime ms = 1.0 / MSecsPerDay;
    struct Case {
        TDateTime a, b;
        int expected;
    } cases[] = {
        {d, d + ms * 0.9, 0}, {d + ms * 0.9, d, 0}, {d, d + ms * 1.5, -1}, {d + ms * 1.5, d, 1}, {0, d, -1}, {d, d, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareDateTime(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(DateTime, EncodeAndDecodeWithBounds)
{
    struct Case {
        int y, mo, d, h, mi, s, ms;
        bool ok;
    };
    const Case cases[] = {
        {2026, 12, 15, 10, 7, 30, 250, true}, {1899, 12, 29, 6, 0, 0, 0, true}, {2024, 2, 29, 23, 59, 59, 999, true},
        {2023, 2, 29, 0, 0, 0, 0, false},     {2026, 1, 1, 24, 0, 0, 0, false}, {2026, 1, 1, 0, 60, 0, 0, false},
        {2026, 1, 1, 0, 0, 0, 1000, false},   {0, 1, 1, 0, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        // No accepted case encodes to -7, so finding it afterwards proves that a failed call left
        // the output alone.
        TDateTime v = -7;
        ASSERT_EQ(TryEncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, v), c.ok) << c.y << "-" << c.mo << "-" << c.d;
        if (!c.ok) {
            EXPECT_EQ(v, -7); // untouched
            continue;
        }
        int y, mo, d, h, mi, s, ms;
        DecodeDateTime(v, y, mo, d, h, mi, s, ms);
        // All seven fields must come back exactly, which also shows that the fraction keeps whole
        // milliseconds.
        EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s, ms}), std::vector<int>({c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms}));
    }
    // Before the epoch the time of day still counts forwards: 1899-12-29 06:00.
    TDateTime v = 0;
    ASSERT_TRUE(TryEncodeDateTime(1899, 12, 29, 6, 0, 0, 0, v));
    EXPECT_DOUBLE_EQ(v, -1.25);
}

TEST(TextCompare, ViewsAndTextsAgree)
{
    const QString hall = QStringLiteral("HALL a");
    // The view is four characters inside a longer string with no terminator after them, so the
    // comparison must go by its length.
    EXPECT_TRUE(SameText(QStringView(hall).left(4), u"hall"));
    EXPECT_TRUE(SameText(hall, QStringLiteral("hall A")));
    // '[' (5Bh) and '{' (7Bh) differ by 20h, just as upper and lower case letters do, so folding
    // by that bit alone would make them equal.
    EXPECT_FALSE(SameText(u"[", u"{"));    // only letters fold
    EXPECT_EQ(CompareText(u"_", u"a"), 1); // folded to upper case: 'A' (41h) before '_' (5Fh)
}
