// The judo weigh-in's choice of weight, league and weight class.

#include "model/model_fixture.h"

#include <cmath>
#include <limits>

namespace {

// Fixture for a judo tournament with a single day in March 2025. The year matters: the dates of
// birth in the tests are chosen so that ages counted in 2025 fall inside or just outside the
// windows of the leagues.
class JudoWeightsTest : public ModelTest {
protected:
    JudoWeightsTest()
    {
        T.Sport = 13;
        T.TournamentDays->Add()->Date = EncodeDate(2025, 3, 15);
    }

    TLeague *NewLeague(const QString &name, int gender, int minAge, int maxAge)
    {
        TLeague *l = T.Leagues->Add();
        l->Name = name;
        l->Gender = gender;
        l->MinAge = minAge;
        l->MaxAge = maxAge;
        return l;
    }
    // A weight class of the league; its ages give the league's window.
    TEvent *NewClass(TLeague *league, int minWeight, int maxWeight, int minAge = 15, int maxAge = 17)
    {
        // The default window of 15 to 17 admits the birth years 2008 to 2010 for the fixture's day
        // in 2025.
        TEvent *e = T.Events->Add();
        e->Name = QStringLiteral("%1-%2").arg(minWeight).arg(maxWeight);
        e->MinWeight = minWeight;
        e->MaxWeight = maxWeight;
        e->MinAge = minAge;
        e->MaxAge = maxAge;
        e->SetLeague(league);
        return e;
    }
    // Sets only Weight; a test that needs Weight2 or entryWeight sets it on the returned player.
    TPlayer *NewJudoka(int gender, TDateTime dob, double weight)
    {
        TPlayer *p = T.Players->Add();
        p->Gender = gender;
        p->DateOfBirth = dob;
        p->Weight = weight;
        return p;
    }
};

// The order is Weight2, then Weight, then entryWeight, and the first that is not 0 wins. With 0,
// 72.5 and 70 the result is 72.5; with 0, 0 and 70 it is 70.
TEST_F(JudoWeightsTest, CurrentWeightTakesTheLatestRecordedWeight)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double weight2, weight, entryWeight, expected;
    } cases[] = {
        {0, 72.5, 70, 72.5}, {73.1, 72.5, 70, 73.1}, {0, 0, 70, 70},
        {0, 0, 0, 0},        {-1, 72.5, 70, -1}, // only an exact 0 falls through
        {0, -0.0, 70, 70},                       // negative zero is zero
    };
    for (const Case &c : cases) {
        TPlayer p;
        p.Weight2 = c.weight2;
        p.Weight = c.weight;
        p.entryWeight = c.entryWeight;
        EXPECT_EQ(p.CurrentWeight(), c.expected) << c.weight2 << " " << c.weight << " " << c.entryWeight;
    }
    TPlayer p;
    // NaN is not equal to 0, so it is returned and does not fall through to 72.5. The check uses
    // isnan because NaN never compares equal, not even to itself.
    p.Weight2 = nan;
    p.Weight = 72.5;
    EXPECT_TRUE(std::isnan(p.CurrentWeight()));
}

// A weight on a boundary belongs to the lighter class: 60-66 holds 66 but not 60. An upper bound
// below the lower one means no upper limit, so 80-70 holds 95 yet still not 80. A 0-0 class holds
// 1, but 0, negative weights and NaN fit no class.
TEST_F(JudoWeightsTest, ClassHoldsWeightsAboveItsLowerAndUpToItsUpperBound)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int minWeight, maxWeight;
        double weight;
        bool holds;
    } cases[] = {
        {60, 66, 63, true},    {60, 66, 66, true},    {60, 66, 66.1, false}, {60, 66, 60, false},
        {60, 66, 60.01, true}, {60, 66, 59.9, false}, {0, 60, 60, true},     {0, 60, 0.5, true},
        {100, 0, 100, false},  {100, 0, 100.1, true}, {100, 0, 250, true},   {80, 70, 80, false}, // open upwards
        {80, 70, 95, true},    {0, 0, 1, true},       {0, 60, 0, false},     {0, 0, -3, false},   // no weight, negative
        {0, 0, nan, false},
    };
    for (const Case &c : cases) {
        TEvent e;
        e.MinWeight = c.minWeight;
        e.MaxWeight = c.maxWeight;
        EXPECT_EQ(e.HoldsWeight(c.weight), c.holds) << c.minWeight << "-" << c.maxWeight << " " << c.weight;
    }
}

// List order matters only in part. A later, tighter class replaces a bounded one: at 60, 50-66
// wins over an earlier 0-100. An open class that comes first stays, though: at 105, 100-0 is kept
// over a later 90-110. An open class does not replace a bounded one before it either, as 0-60
// followed by 0-0 shows at 55.
TEST_F(JudoWeightsTest, WeightClassIsTheTightestBoundedClassThatHoldsTheWeight)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> classes; // (min, max) in list order
        double weight;
        int expected; // index of the class, -1 none
    } cases[] = {
        {"boundary, lighter first", {{0, 60}, {60, 66}}, 60, 0},
        {"boundary, lighter last", {{60, 66}, {0, 60}}, 60, 1},
        {"inside the heavier", {{0, 60}, {60, 66}}, 60.1, 1},
        {"open class holds 100", {{90, 100}, {100, 0}}, 100, 0},
        {"open class alone above", {{90, 100}, {100, 0}}, 120, 1},
        {"99.9 is never in the open class", {{100, 0}}, 99.9, -1},
        {"open class first is never replaced", {{100, 0}, {90, 110}}, 105, 0},
        {"below every class", {{50, 60}, {60, 66}}, 45, -1},
        {"the lower bound of the lowest class", {{60, 66}, {66, 73}}, 60, -1},
        {"the lower bound of an open class alone", {{100, 0}}, 100, -1},
        {"0-0 holds everything, first", {{0, 0}, {0, 60}}, 55, 0},
        {"0-0 after a bounded class", {{0, 60}, {0, 0}}, 55, 0},
        {"tighter later class wins", {{0, 100}, {50, 66}}, 60, 1},
        {"max below min is open upwards", {{80, 70}}, 95, 0},
        {"NaN weight", {{0, 0}}, std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const Case &c : cases) {
        // Every case starts from an empty tournament, so classes of earlier cases cannot take part
        // in the choice.
        ClearModel();
        TLeague *league = NewLeague("L", 1, 15, 17);
        // Keeps the classes in the order of the case, so that the expected index can be turned
        // into a pointer.
        std::vector<TEvent *> events;
        for (auto [min, max] : c.classes)
            events.push_back(NewClass(league, min, max));
        TPlayer *p = NewJudoka(1, EncodeDate(2009, 6, 1), c.weight);
        // The test for -1 comes before the cast, since a negative index turned into size_t would
        // become a huge one.
        TEvent *expected = c.expected < 0 ? nullptr : events[static_cast<size_t>(c.expected)];
        // The league is passed in, so this covers the choice of class alone and not the search for
        // a league.
        EXPECT_EQ(p->CalculateJudoEvent(league), expected) << c.what;
    }
    TPlayer p;
    // A null league gives no class, even for a player without a tournament.
    EXPECT_EQ(p.CalculateJudoEvent(nullptr), nullptr);
}

// Leagues of gender 4 and 5 admit players of gender 1 and 2 here. The age window is read from the
// first event of the league, which is why each league that should be found gets one class.
TEST_F(JudoWeightsTest, LeagueFitsGenderAndTheFirstEventsAgeWindow)
{
    TLeague *boys = NewLeague("Boys U18", 4, 15, 17);
    NewClass(boys, 0, 60);
    TLeague *girls = NewLeague("Girls U18", 5, 15, 17);
    NewClass(girls, 0, 52);
    TLeague *women = NewLeague("Women", 2, 15, 17);
    NewClass(women, 0, 52);
    // With no events there is no first event to take a window from, so this league must not be
    // chosen for any of the players below.
    TLeague *empty = NewLeague("No classes", 3, 0, 0); // ages would fit everybody

    // Age is the difference of the calendar years, not the age on the day. Someone born on 31
    // December 2010 counts as 2025 - 2010 = 15 and is admitted, though still 14 in March; born one
    // day later the count is 14. At the other end, 1 January 2008 gives 17 and 31 December 2007
    // gives 18, which is too old.
    struct Case {
        int gender;
        TDateTime dob;
        TLeague *expected;
    } cases[] = {
        {1, EncodeDate(2009, 6, 1), boys},
        {2, EncodeDate(2009, 6, 1), girls},         // SortAge: "Girls" before "Women"
        {0, EncodeDate(2009, 6, 1), boys},          // no gender passes every league
        {1, EncodeDate(2010, 12, 31), boys},        // youngest admitted
        {1, EncodeDate(2011, 1, 1), nullptr},       // too young
        {1, EncodeDate(2008, 1, 1), boys},          // oldest admitted
        {1, EncodeDate(2007, 12, 31), nullptr},     // too old
        {1, EncodeDate(2010, 12, 31) + 0.75, boys}, // a time of day does not matter
        {1, std::numeric_limits<double>::quiet_NaN(), nullptr},
    };
    for (const Case &c : cases) {
        TPlayer p;
        // The link gives this local player the tournament whose leagues are searched.
        p.SetTournament(&T); // a player of this tournament, outside its collection
        p.Gender = c.gender;
        p.DateOfBirth = c.dob;
        EXPECT_EQ(p.CalculateJudoLeague(), c.expected) << c.gender << " " << c.dob;
    }
    (void)empty;
    (void)women;
}

// All three leagues admit a player born in 2009, who counts as 16, so only their sort order
// decides. The lowest MaxAge comes first, and 0 is sorted as the plain number, not as "no limit".
TEST_F(JudoWeightsTest, AmongFittingLeaguesTheYoungestBandWins)
{
    TLeague *wide = NewLeague("Wide", 1, 15, 20);
    NewClass(wide, 0, 0, 15, 20);
    TLeague *noMax = NewLeague("No max", 1, 15, 0);
    NewClass(noMax, 0, 0, 15, 0);
    TLeague *narrow = NewLeague("Narrow", 1, 15, 17);
    NewClass(narrow, 0, 0, 15, 17);
    TPlayer p;
    p.SetTournament(&T);
    p.Gender = 1;
    p.DateOfBirth = EncodeDate(2009, 6, 1);
    EXPECT_EQ(p.CalculateJudoLeague(), noMax); // a MaxAge of 0 sorts first
    // Only the league's own MaxAge changes, while its class keeps 0 and still admits the player.
    // The order is now 17, 18, 20, so the narrow league comes first.
    noMax->MaxAge = 18;
    EXPECT_EQ(p.CalculateJudoLeague(), narrow);
}

// Without an argument, CalculateJudoEvent first finds the player's league and then the class in
// it, so a missing value on either side gives no class.
TEST_F(JudoWeightsTest, WeightClassOfThePlayersOwnLeague)
{
    TLeague *boys = NewLeague("Boys", 1, 15, 17);
    TEvent *light = NewClass(boys, 0, 60);
    TEvent *heavy = NewClass(boys, 60, 0);
    TLeague *girls = NewLeague("Girls", 2, 15, 17);
    TEvent *girlsClass = NewClass(girls, 0, 0);
    const TDateTime dob = EncodeDate(2009, 6, 1);

    // 60 is the upper bound of the light class and the excluded lower bound of the heavy one, so
    // the light class gets it. 75 goes to the heavy class, which is open upwards.
    EXPECT_EQ(NewJudoka(1, dob, 60)->CalculateJudoEvent(), light);
    EXPECT_EQ(NewJudoka(1, dob, 75)->CalculateJudoEvent(), heavy);
    // The 0-0 class of the girls' league holds any weight above 0, so this result depends on the
    // league alone.
    EXPECT_EQ(NewJudoka(2, dob, 75)->CalculateJudoEvent(), girlsClass);
    // Gender 0 is refused here, although CalculateJudoLeague by itself does find a league for such
    // a player.
    EXPECT_EQ(NewJudoka(0, dob, 60)->CalculateJudoEvent(), nullptr);                    // no gender
    EXPECT_EQ(NewJudoka(1, 0, 60)->CalculateJudoEvent(), nullptr);                      // no date of birth
    EXPECT_EQ(NewJudoka(1, dob, 0)->CalculateJudoEvent(), nullptr);                     // no weight
    // The count is 2025 - 2000 = 25, above the limit of 17 in both leagues.
    EXPECT_EQ(NewJudoka(1, EncodeDate(2000, 1, 1), 60)->CalculateJudoEvent(), nullptr); // no league

    TPlayer *second = NewJudoka(1, dob, 58);
    // Weight2 takes precedence over Weight: 61 puts the player in the heavy class, where 58 would
    // have meant the light one.
    second->Weight2 = 61;
    EXPECT_EQ(second->CalculateJudoEvent(), heavy);
    TPlayer *entryOnly = NewJudoka(1, dob, 0);
    // With the other weights at 0, the 59 given at entry is used and leads to the light class.
    entryOnly->entryWeight = 59;
    EXPECT_EQ(entryOnly->CalculateJudoEvent(), light);
}

} // namespace
