/*
 * Checks small base helpers: bit access in an int, the 96-bit availability set, inclusive random
 * numbers, match ID prefixes, GUID text, tolerant comparison of doubles and the common data
 * folder. The tests share no state and can run in any order. Helpers that map inputs to outputs
 * get a local table run through one loop, which streams the input on failure so that the broken
 * row can be found.
 */
#include "model/base/availability_bits.h"
#include "model/base/bits.h"
#include "model/base/utils.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <climits>
#include <gtest/gtest.h>

#include "model/text_test_helpers.h"

TEST(Bits, TestAndSetWrapAt32)
{
    struct Case {
        int value;
        uint8_t bit;
        bool set;
    } cases[] = {
        {0, 0, false},
        {1, 0, true},
        {4, 2, true},
        {4, 1, false},
        {4, 34, true},                             // 34 mod 32 = 2
        {static_cast<int>(0x80000000u), 31, true}, // the sign bit
        {-1, 255, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsBitSet(c.value, c.bit), c.set) << c.value << " bit " << int(c.bit);

    // Setting a bit twice changes nothing, and the index wraps like the test above: 35 mod 32 = 3,
    // so the result is 8 again.
    EXPECT_EQ(SetBit(0, 3), 8);
    EXPECT_EQ(SetBit(8, 3), 8);
    EXPECT_EQ(SetBit(0, 35), 8);
    EXPECT_EQ(SetBit(0, 31), static_cast<int>(0x80000000u));
}

TEST(AvailabilityBits, LastBitAndLayout)
{
    TAvailabilityBits bits;
    // Starts from set bits, so that the clearing is really put to the test.
    bits.fill(0xFF);
    ClearAvailabilityBits(bits);
    SetAvailabilityBit(bits, 95);
    EXPECT_TRUE(TestAvailabilityBit(bits, 95));
    for (int n = 0; n < 95; ++n)
        EXPECT_FALSE(TestAvailabilityBit(bits, n)) << n;
    EXPECT_EQ(bits[11], 0x80); // byte 95 div 8, bit 95 mod 8

    SetAvailabilityBit(bits, 0);
    // 9 = 1 * 8 + 1, so byte 1 gets bit 1, which is 0x02.
    SetAvailabilityBit(bits, 9);
    EXPECT_EQ(bits[0], 0x01);
    EXPECT_EQ(bits[1], 0x02);
}

TEST(AvailabilityBits, OrAndOutOfRange)
{
    TAvailabilityBits a{}, b{};
    SetAvailabilityBit(a, 4);
    SetAvailabilityBit(b, 4);
    SetAvailabilityBit(b, 50);
    OrAvailabilityBits(a, b);
    EXPECT_TRUE(TestAvailabilityBit(a, 4));
    EXPECT_TRUE(TestAvailabilityBit(a, 50));
    EXPECT_FALSE(TestAvailabilityBit(a, 51));

    // Numbers outside the day are ignored, not written past the bytes.
    TAvailabilityBits c{};
    SetAvailabilityBit(c, 96);
    SetAvailabilityBit(c, -1);
    EXPECT_EQ(c, TAvailabilityBits{});
    EXPECT_FALSE(TestAvailabilityBit(a, 96));
    EXPECT_FALSE(TestAvailabilityBit(a, -1));
}

TEST(RandomBetween, BothEndsIncluded)
{
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(RandomBetween(5, 5), 5);
    // Stops as soon as all four values have turned up; 2000 draws make a missing value practically
    // impossible for an even spread.
    QSet<int> seen;
    for (int i = 0; i < 2000 && seen.size() < 4; ++i) {
        int v = RandomBetween(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4);
    int v = RandomBetween(INT_MIN, INT_MAX); // no overflow at the extremes
    (void)v;
    // Reversed bounds are accepted and give a value between them.
    int r = RandomBetween(3, -3);
    EXPECT_GE(r, -3);
    EXPECT_LE(r, 3);
}

TEST(ITFMatchIDPrefix, Table)
{
    struct Case {
        int code;
        const char *prefix;
    } cases[] = {
        {1, "M"},      {2, "Q"},         {5, "PP1-3"},     {29, "PP11"}, {59, "CHR"}, {69, "REP"}, {100, "KOPO"},
        {104, "PO-D"}, {105, "PP15-17"}, {107, "PP10-12"}, {0, ""},      {106, ""},   {108, ""},   {-1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ITFMatchIDPrefix(c.code), QString::fromLatin1(c.prefix)) << c.code;
}

TEST(NewGUIDText, Form)
{
    static const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    QString a = NewGUIDText();
    EXPECT_EQ(a.size(), 36);
    EXPECT_EQ(a.count(u'-'), 4);
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, NewGUIDText());
}

TEST(CompareValue, EqualWithinTheResolution)
{
    // The tolerance grows with the operands: near zero 1e-11 is already a difference, while at 1e6
    // a gap of 1e-7 still counts as equal.
    struct Case {
        double a, b;
        int expected;
    } cases[] = {
        {0.1 + 0.2, 0.3, 0}, {1e6, 1e6 + 1e-7, 0}, {3.0, 7.5, -1}, {7.5, 3.0, 1}, {0, 1e-11, -1}, {0, 5e-13, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareValue(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(GetSpecialFolderPath, CommonAppData)
{
    QString path = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
    // Both sides are cleaned, so that differences in separators do not matter.
    EXPECT_EQ(QDir::cleanPath(path),
              QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    EXPECT_FALSE(path.endsWith(u'/'));
    EXPECT_TRUE(GetSpecialFolderPath(-12345).isEmpty());
}
