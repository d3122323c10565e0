/*
 * Checks the country table that InitCountries builds for a tournament from its sport and
 * organisation. The tests cover its size, the replacing of rows on a rebuild, the finders by code
 * and name, and the index that must give the same answers as those finders. Most go through Build,
 * which fills the table of the fixture's tournament; the last one fills a second tournament to
 * show that the two tables are separate.
 */
#include "model/people/country.h"
#include "model/people/player.h"

#include "model/model_fixture.h"

class CountriesTest : public ModelTest {
protected:
    TCountries &Countries() { return *T.Countries; }
    // Both settings are stored first because InitCountries receives only the tournament.
    void Build(int sport, int organization)
    {
        T.Sport = static_cast<unsigned char>(sport);
        T.Organization = organization;
        InitCountries(T);
    }
};

TEST_F(CountriesTest, TableSizeBySportAndOrganisation)
{
    // Some organisations add one row to the table of a sport: sport 13 has 245 rows, and 246 with
    // organisation 83 or 126. The cases run on the same tournament, so a build that kept old rows
    // would also fail the count.
    struct Case {
        int sport, organization, rows;
    } cases[] = {{13, 0, 245}, {13, 83, 246}, {13, 126, 246}, {2, 0, 253}, {2, 102, 254}, {0, 0, 246}, {1, 0, 246}};
    for (const Case &c : cases) {
        Build(c.sport, c.organization);
        EXPECT_EQ(Countries().Count(), c.rows) << "sport " << c.sport << " organisation " << c.organization;
    }
}

TEST_F(CountriesTest, RebuildReplacesAllRowsAndSetsImageIndex)
{
    // Built twice on purpose: appending instead of replacing would give 506 rows, not 253.
    Build(2, 0);
    Build(2, 0);
    EXPECT_EQ(Countries().Count(), 253);
    for (const TCountry *c : Countries())
        ASSERT_EQ(c->ImageIndex, c->ID);
    EXPECT_EQ(Countries().ItemByID(256)->Name, "NOC KENYA");
    Build(13, 0);
    // ID 256 exists in the table for sport 2 but not in the one for sport 13, so finding it here
    // would mean that an old row survived.
    EXPECT_EQ(Countries().ItemByID(256), nullptr);
    EXPECT_EQ(Countries().ItemByID(0), nullptr);
    EXPECT_EQ(Countries().ItemByID(51)->Name, "Czech Republic");
    Build(0, 0);
    // The same ID can carry another name in another sport: 51 is "Czech Republic" for 13 and
    // "Czechia" for 0.
    EXPECT_EQ(Countries().ItemByID(51)->Name, "Czechia");
}

TEST_F(CountriesTest, FindersIgnoreCaseOfAToZButNotBlanks)
{
    Build(13, 0);
    // Lebanon has different values in its two codes, LIB and LBN, so a finder that searched the
    // wrong field would be noticed.
    TCountry *lebanon = Countries().FindDravoCode("LIB");
    ASSERT_NE(lebanon, nullptr);
    EXPECT_EQ(lebanon->Code, "LBN");
    EXPECT_EQ(lebanon->Name, "Lebanon");
    EXPECT_EQ(Countries().FindDravoCode("lib"), lebanon);
    EXPECT_EQ(Countries().FindCode("lbn"), lebanon);
    EXPECT_EQ(Countries().FindISOCode("deu")->Code, "GER");
    EXPECT_EQ(Countries().FindName("netherlands")->Code, "NED");
    // Blanks are not trimmed from the search text, so " GER" does not match GER.
    EXPECT_EQ(Countries().FindCode(" GER"), nullptr);
    EXPECT_EQ(Countries().FindCode(""), nullptr);
    EXPECT_EQ(Countries().FindCode("   "), nullptr);
    EXPECT_EQ(Countries().FindISOCode("   "), nullptr);
    EXPECT_EQ(Countries().FindCode("XYZ"), nullptr);
}

// The index answers as the finder of its field, for every code of the
// table in any case of A to Z, for duplicates, blanks and codes not there.
TEST_F(CountriesTest, IndexAnswersAsTheFinder)
{
    Build(2, 0);
    // Row 900 repeats Lebanon's Dravo code to test duplicates; row 901 has letters outside A to Z,
    // searched below in three spellings.
    AddCountry(T, 900, "Second Lebanon", "LIB", "LBX", "");
    AddCountry(T, 901, "\u00e9t\u00e9", "\u00e9T\u00e9", "ETE", "");
    // The indexes are built after both extra rows are in, so the comparison covers them. The
    // member pointer selects the field used as the key.
    const TCountryIndex dravo(Countries(), &TCountry::DravoCode);
    const TCountryIndex codes(Countries(), &TCountry::Code);
    QStringList texts = {"",    "   ", " LIB",          "LIB ",          "lib",
                         "Lib", "XYZ", "\u00e9t\u00e9", "\u00e9T\u00e9", "\u00c9T\u00c9"};
    for (const TCountry *c : Countries())
        texts << c->DravoCode << c->DravoCode.toLower() << c->Code << c->Code.toLower();
    for (const QString &text : texts) {
        // Pointers are compared, so with duplicates the index must return the very same row as the
        // finder, not just one with an equal code.
        EXPECT_EQ(dravo.Find(text), Countries().FindDravoCode(text)) << text.toStdString();
        EXPECT_EQ(codes.Find(text), Countries().FindCode(text)) << text.toStdString();
    }
    EXPECT_EQ(dravo.Find("lib")->Name, "Lebanon"); // the first one stays
}

TEST_F(CountriesTest, AddCountryAppendsAndSetItemCopies)
{
    // Starting from an empty table puts the new row at position 0, which SetItem then overwrites.
    Countries().Clear();
    TCountry *c = AddCountry(T, 7, "Utopia", "UTO", "UTP", "");
    EXPECT_EQ(Countries().Count(), 1);
    EXPECT_EQ(c->ImageIndex, 7);
    TCountry other;
    other.ID = 8;
    other.Name = "Other";
    Countries().SetItem(0, other);
    EXPECT_EQ(Countries().Items(0)->Name, "Other");
    Countries().SetItem(5, other); // out of range: nothing
    EXPECT_EQ(Countries().Count(), 1);
}

TEST_F(CountriesTest, RebuildingForgetsCountriesOfLoadedPlayers)
{
    Build(13, 0);
    TPlayer *p = NewPlayer(1, "Jansen");
    // Both fields point into the table that the next Build replaces, so the rebuild must reset
    // them or they would refer to rows that are gone.
    p->Country = Countries().FindCode("NED");
    p->RankingCountry = p->Country;
    Build(13, 0);
    EXPECT_EQ(p->Country, nullptr);
    EXPECT_EQ(p->RankingCountry, nullptr);
}

TEST_F(CountriesTest, ATournamentBeingFilledGetsItsOwnTable)
{
    Build(0, 0);
    // Row count and first pointer are kept to detect a build into the wrong tournament: sport 0
    // has 246 rows here, while sport 2 would leave 253.
    const int rows = Countries().Count();
    TCountry *first = Countries().Items(0);
    TTournament other;
    other.Sport = 2;
    InitCountries(other);
    EXPECT_GT(other.Countries->Count(), 0);
    EXPECT_EQ(other.Countries->Items(0)->Tournament(), &other);
    EXPECT_EQ(Countries().Count(), rows); // the open tournament's table is untouched
    EXPECT_EQ(Countries().Items(0), first);
}
