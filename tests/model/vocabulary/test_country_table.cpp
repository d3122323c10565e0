/*
 * Checks the built-in country rows, which depend on both the sport and the organisation asked for.
 * The tests build a row list for a given pair and look at its size, its ID order, or single rows
 * found through RowByID.
 */
#include "model/vocabulary/country_table.h"

#include <gtest/gtest.h>

namespace {
// Returns a pointer into the given vector, or nullptr if no row has the ID. The vector must
// outlive the pointer, which is why the tests keep their lists in named variables.
const TCountryRow *RowByID(const std::vector<TCountryRow> &rows, int id)
{
    for (const auto &r : rows)
        if (r.ID == id)
            return &r;
    return nullptr;
}
} // namespace

TEST(CountryTable, RowCountsBySportAndOrganisation)
{
    struct Case {
        int sport, organization;
        size_t rows;
    } cases[] = {{13, 0, 245},  {13, 83, 246}, {13, 102, 246}, {13, 126, 246}, {2, 0, 253},
                 {2, 126, 254}, {0, 0, 246},   {1, 0, 246},    {3, 0, 245}};
    // Organisations 83, 102 and 126 bring one more row: 245 becomes 246 for sport 13, and 253
    // becomes 254 for sport 2.
    for (const auto &c : cases)
        EXPECT_EQ(BuiltInCountryRows(c.sport, c.organization).size(), c.rows) << c.sport << "/" << c.organization;
}

TEST(CountryTable, RowsAreInIDOrderWithoutDuplicates)
{
    for (int sport = 0; sport <= 16; ++sport) {
        auto rows = BuiltInCountryRows(sport, 83);
        // Strictly rising neighbours prove both the order and the absence of duplicates.
        for (size_t i = 1; i < rows.size(); ++i)
            ASSERT_LT(rows[i - 1].ID, rows[i].ID) << "sport " << sport;
    }
}

TEST(CountryTable, SportDependentRows)
{
    auto tennis = BuiltInCountryRows(0, 0);
    auto judo = BuiltInCountryRows(13, 0);
    auto sport2 = BuiltInCountryRows(2, 0);
    auto sport3 = BuiltInCountryRows(3, 0);
    EXPECT_EQ(RowByID(tennis, 51)->Name, "Czechia");
    EXPECT_EQ(RowByID(judo, 51)->Name, "Czech Republic");
    EXPECT_EQ(RowByID(sport3, 201)->Code, "FAR");
    EXPECT_EQ(RowByID(judo, 201)->Code, "FAE");
    EXPECT_TRUE(RowByID(judo, 201)->ISOCode.isEmpty());
    EXPECT_EQ(RowByID(sport2, 235)->Name, "Tahiti");
    EXPECT_EQ(RowByID(judo, 235)->Name, "French Polynesia");
    EXPECT_EQ(RowByID(sport2, 256)->Name, "NOC KENYA");
    EXPECT_EQ(RowByID(judo, 256), nullptr);
    EXPECT_EQ(RowByID(tennis, 251)->Name, "Russian Tennis Federation");
    const TCountryRow *lebanon = RowByID(judo, 109);
    EXPECT_EQ(lebanon->DravoCode, "LIB");
    EXPECT_EQ(lebanon->Code, "LBN");
    // The trailing space is part of the stored name, so trimming it would fail here.
    EXPECT_EQ(RowByID(judo, 240)->Name, QString::fromUtf8("Curaçao "));
}
