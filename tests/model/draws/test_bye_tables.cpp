/*
 * Checks the lists that rank the lines of a draw for byes, and the functions built on them.
 * ByeTable gives a list for each power of two from 2 to 512 and null for a size without one.
 * ByePositionNumber reads such a list from its end, so the last position has number 1. The lists
 * are shared state that FillByeTables writes again in place, while the size functions change their
 * arguments.
 */
#include "model/draws/bye_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ByeTables, EveryListIsAPermutation)
{
    for (int n = 2; n <= 512; n *= 2) {
        const std::vector<int> *list = ByeTable(n);
        ASSERT_NE(list, nullptr) << n;
        ASSERT_EQ(static_cast<int>(list->size()), n);
        std::vector<int> sorted = *list;
        std::sort(sorted.begin(), sorted.end());
        // Once sorted, the list must read 1 to n, which rules out both gaps and duplicates.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(sorted[static_cast<size_t>(i)], i + 1) << "size " << n;
        EXPECT_EQ(list->front(), 1);
        EXPECT_EQ(list->back(), 2);
    }
    EXPECT_EQ(ByeTable(6), nullptr);
    EXPECT_EQ(*ByeTable(8), (std::vector<int>{1, 8, 3, 5, 4, 6, 7, 2}));
    const std::vector<int> &l512 = *ByeTable(512);
    EXPECT_EQ((std::vector<int>(l512.begin(), l512.begin() + 6)), (std::vector<int>{1, 512, 384, 129, 193, 320}));
    EXPECT_EQ(l512[128], 7);
    EXPECT_EQ(l512[256], 4); // mirror of the last first-half entry (3)
}

TEST(ByeTables, PositionNumbers)
{
    // In the list for 8, position 7 is the last but one and gives 2, while 1 stands first and
    // gives 8. An unknown size or a position outside the draw gives 0.
    struct Case {
        int size, position, expected;
    } cases[] = {{8, 2, 1}, {8, 7, 2}, {8, 1, 8}, {8, 5, 5}, {6, 1, 0}, {8, 9, 0}, {0, 1, 0}, {512, 1, 512}};
    for (const auto &c : cases)
        EXPECT_EQ(ByePositionNumber(c.size, c.position), c.expected) << c.size << "/" << c.position;
}

TEST(ByeTables, NormaliseDrawSizes)
{
    struct MainCase {
        int size, expSize, expMax;
    } mains[] = {{32, 32, 32}, {48, 64, 48}, {12, 16, 12}, {96, 128, 96}, {0, 0, 0}};
    for (const auto &c : mains) {
        int size = c.size, max = -1;
        NormaliseITFMainDrawSize(size, max);
        EXPECT_EQ(size, c.expSize);
        EXPECT_EQ(max, c.expMax);
    }
    // The size grows to the next power-of-two multiple of end: 16 with end 6 becomes 24, since 12
    // is too small. The old size becomes the maximum, or 0 if nothing changed.
    struct QualCase {
        int size, end, expSize, expMax;
    } quals[] = {{16, 4, 16, 0}, {12, 2, 16, 12}, {16, 6, 24, 16}, {24, 8, 32, 24}, {48, 4, 64, 48}, {96, 8, 128, 96}};
    for (const auto &c : quals) {
        int size = c.size, end = c.end, max = -1;
        NormaliseITFQualDrawSize(size, end, max);
        EXPECT_EQ(size, c.expSize) << c.size << "/" << c.end;
        EXPECT_EQ(max, c.expMax) << c.size << "/" << c.end;
        EXPECT_EQ(end, c.end);
    }
}

TEST(ByeTables, LargeListsMirrorTheirFirstHalfInPairPartners)
{
    for (int n : {128, 256, 512}) {
        const std::vector<int> &list = *ByeTable(n);
        for (int i = 0; i < n / 2; ++i) {
            const int p = list[static_cast<size_t>(i)];
            // Partners are 1 and 2, 3 and 4 and so on.
            const int partner = (p % 2 != 0) ? p + 1 : p - 1;
            ASSERT_EQ(list[static_cast<size_t>(n - 1 - i)], partner) << n << " at " << i;
        }
    }
    // The first quarter of 512 is the first half of 256 spread out.
    const std::vector<int> &l256 = *ByeTable(256);
    const std::vector<int> &l512 = *ByeTable(512);
    for (int i = 0; i < 128; ++i) {
        const int p = l256[static_cast<size_t>(i)];
        // Position 65 becomes 129 and 256 becomes 512.
        EXPECT_EQ(l512[static_cast<size_t>(i)], (p % 2 != 0) ? 2 * p - 1 : 2 * p) << i;
    }
    // A copy, because l512 refers to the list being refilled.
    const std::vector<int> before = l512;
    FillByeTables(); // refilling gives the same lists
    EXPECT_EQ(*ByeTable(512), before);
    EXPECT_EQ(ByePositionNumber(128, 2), 1);
    EXPECT_EQ(ByePositionNumber(128, 4), 64); // entry 65, the partner of entry 64 (3)
}

TEST(ByeTables, NoByeMatchLosesItsNumbers)
{
    for (bool flag : {false, true}) {
        bool f = flag;
        EXPECT_FALSE(IsUnnumberedByeMatch(8, 3, 1, f));
        EXPECT_EQ(f, flag);
    }
}
