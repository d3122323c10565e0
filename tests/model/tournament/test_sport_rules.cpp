// InitSport per sport and tournament type, its captions, the "Sport not
// initialized" message and the StandingRules order.

#include "model/model_fixture.h"

#include "model/base/message_service.h"
#include "model/vocabulary/rule.h"
#include "model/vocabulary/stat.h"

#include <vector>

namespace {

// Drives InitSport and checks what it leaves in a tournament: the defaults, the ordered rule and
// column lists, and the captions. A table covers the sports that have defaults, each row with a
// fresh tournament, while the caption tests call InitSport repeatedly on the shared T, where the
// order of calls matters. The last tests add SetStandingRules, which reorders the list InitSport
// has built. RuleIDs reduces a list to its IDs in list order, so one comparison covers content,
// order and length.
std::vector<int> RuleIDs(const TRuleList &list)
{
    std::vector<int> ids;
    for (const TRule *r : list)
        ids.push_back(r->RuleID);
    return ids;
}

// Order counts here too: sport 0 expects column 3 before 2, sport 1 the reverse.
std::vector<int> StatIDs(const TStatList &list)
{
    std::vector<int> ids;
    for (const TStat *s : list)
        ids.push_back(s->StatID);
    return ids;
}

// Sport, Type and Organization are the input, and the remaining fields are what InitSport must
// produce from them.
struct SportCase {
    int Sport;
    TTournamentType Type;
    int Organization;
    const char *PointsName;
    int NumSets;
    int DefaultScore;
    bool Show0_0;
    std::vector<int> Rules;
    std::vector<int> Stats;
};

// The same for every sport and type tested, even for sports without defaults.
const std::vector<int> kSwiss = {3, 4, 23, 51, 52};

// Sport 0 appears with several organizations because they change the columns: 104 appends 21 and
// 22, while 28 in a league puts 21 before 55 and 22 after it. Sport 2 as ttTeamSport still gets
// its defaults, but both lists stay empty.
const SportCase kSportCases[] = {
    {0, ttRacquet, 0, "Games", 3, 6, false, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14, 25, 26}, {3, 2, 51, 52}},
    {15, ttRacquet, 17, "Games", 3, 6, false, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14, 25, 26}, {4, 3, 21, 22}},
    {0, ttRacquet, 104, "Games", 3, 6, false, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14, 25, 26}, {3, 2, 51, 52, 21, 22}},
    {0,
     ttRacquetLeague,
     0,
     "Games",
     3,
     6,
     false,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19, 21, 13, 14, 22, 15},
     {3, 4, 5, 6, 2, 53, 54, 55}},
    {0,
     ttRacquetLeague,
     28,
     "Games",
     3,
     6,
     false,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19, 21, 13, 14, 22, 15},
     {3, 4, 5, 6, 2, 53, 54, 21, 55, 22}},
    {1, ttRacquet, 0, "Points", 5, 11, false, {1, 2, 3, 4, 17, 5, 6, 7, 16, 18, 15, 10, 19}, {2, 3, 51, 52}},
    {1,
     ttRacquetLeague,
     0,
     "Points",
     5,
     11,
     false,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10},
     {2, 3, 4, 5, 6, 53, 54, 55}},
    {2, ttRacquet, 0, "Points", 3, 21, false, {1, 2, 3, 5, 6, 7, 15, 10}, {2, 3, 51, 52}},
    {16,
     ttRacquetLeague,
     0,
     "Points",
     3,
     21,
     false,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19, 15},
     {3, 4, 5, 6, 2, 53, 54, 55}},
    {2, ttTeamSport, 0, "Points", 3, 21, false, {}, {}},
    {3, ttRacquet, 0, "Points", 7, 11, false, {1, 2, 3, 4, 5, 6, 7, 15}, {2, 3, 51, 52}},
    {3, ttRacquetLeague, 0, "Points", 7, 11, false, {1, 11, 2, 3, 4, 5, 12, 6, 7, 16, 18, 19}, {2, 3, 53, 54, 55}},
    {4, ttTeamSport, 0, "Points", 5, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 23, 24, 16}, {2, 3, 4, 6, 51, 13, 52, 14}},
    {5, ttRacquet, 0, "Goals", 1, 0, true, {1, 3, 4, 5, 7, 9, 16}, {2, 3, 4, 5, 6, 52}},
    {9, ttRacquetLeague, 0, "Goals", 1, 0, true, {1, 3, 4, 5, 7, 9, 16}, {2, 3, 4, 5, 6, 52}},
    {7, ttRacquet, 0, "Points", 1, 0, true, {1, 3, 4, 5, 7, 9, 24}, {2, 3, 4, 5, 6, 52}},
    {10, ttRacquet, 0, "Points", 5, 16, false, {1, 2, 3, 5, 6, 7, 15, 10}, {2, 3, 51, 52}},
    {10,
     ttRacquetLeague,
     0,
     "Points",
     5,
     16,
     false,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19},
     {2, 3, 53, 54, 55}},
    {11, ttRacquet, 0, "Legs", 5, 6, false, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14}, {2, 3, 51, 52}},
    {11,
     ttRacquetLeague,
     0,
     "Legs",
     5,
     6,
     false,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19},
     {2, 3, 4, 5, 6, 53}},
    {13, ttRacquet, 0, "", 1, 10, false, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14}, {2, 3, 9}},
    {13, ttRacquetLeague, 0, "", 1, 10, false, {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19}, {2, 3, 4, 5, 6, 53}},
};

class SportRulesTest : public ModelTest {
protected:
    SportRulesTest()
    {
        // The handler captures this fixture, and the message service outlives it.
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
    }
    // Removes the handler before Messages is destroyed, so a later message cannot reach a dead
    // fixture.
    ~SportRulesTest() override { MessageService().ShowMessage = nullptr; }

    // Reads the caption from the tournament's full set of rules, not from RuleList, so it also
    // works for a rule the current sport does not list. The ID must exist, as the result is used
    // without a check.
    QString RuleCaption(int id) const { return T.Rules->ItemByID(id)->Caption; }
    QString StatCaption(int id) const { return T.Stats->ItemByID(id)->Caption; }

    QStringList Messages;
};

} // namespace

TEST_F(SportRulesTest, EverySportSetsItsDefaultsAndLists)
{
    for (const SportCase &c : kSportCases) {
        SCOPED_TRACE(testing::Message() << "sport " << c.Sport << " type " << c.Type << " org " << c.Organization);
        // A new tournament per row keeps lists and captions of the previous row out of the result.
        TTournament t;
        // Must come before InitSport, which picks the columns by organization.
        t.Organization = c.Organization;
        int changed = 0;
        t.OnChangeSport = [&](TTournament *sender) {
            EXPECT_EQ(sender, &t);
            ++changed;
        };
        t.InitSport(c.Sport, c.Type);
        EXPECT_EQ(t.Sport, c.Sport);
        EXPECT_EQ(t.PointsName, QString::fromLatin1(c.PointsName));
        EXPECT_EQ(t.NumSets, c.NumSets);
        EXPECT_EQ(t.DefaultScore, c.DefaultScore);
        EXPECT_EQ(t.Show0_0, c.Show0_0);
        EXPECT_EQ(RuleIDs(t.RuleList), c.Rules);
        EXPECT_EQ(StatIDs(t.StatList), c.Stats);
        EXPECT_EQ(StatIDs(t.SwissStatList), kSwiss);
        // One call must raise the event exactly once, however many settings it changes.
        EXPECT_EQ(changed, 1);
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(SportRulesTest, SportWithoutRowShowsMessageAndKeepsOnlySwissColumns)
{
    for (int sport : {12, 14, 17, 200}) {
        SCOPED_TRACE(sport);
        Messages.clear();
        TTournament t;
        // Gives the tournament known values first. The second call must keep "Points", 5 and 11
        // from sport 1, yet clear both lists and still take over the new sport number.
        t.InitSport(1, ttRacquet);
        int changed = 0;
        // Attached after the first InitSport, so only the second one is counted.
        t.OnChangeSport = [&](TTournament *) { ++changed; };
        t.InitSport(sport, ttRacquet);
        EXPECT_EQ(Messages, QStringList{QStringLiteral("Sport not initialized")});
        EXPECT_EQ(t.Sport, sport);
        EXPECT_EQ(t.PointsName, QStringLiteral("Points"));
        EXPECT_EQ(t.NumSets, 5);
        EXPECT_EQ(t.DefaultScore, 11);
        EXPECT_TRUE(t.RuleList.Count() == 0);
        EXPECT_TRUE(t.StatList.Count() == 0);
        EXPECT_EQ(StatIDs(t.SwissStatList), kSwiss);
        EXPECT_EQ(changed, 1);
    }
}

TEST_F(SportRulesTest, CaptionsOfEachSport)
{
    T.InitSport(1, ttRacquet);
    EXPECT_EQ(RuleCaption(2), "Game Difference");
    EXPECT_EQ(RuleCaption(3), "Point Difference");
    EXPECT_EQ(RuleCaption(4), "Points For");
    EXPECT_EQ(RuleCaption(17), "Games For");
    EXPECT_EQ(StatCaption(51), "Games");
    EXPECT_EQ(StatCaption(52), "Points");

    T.InitSport(5, ttRacquet);
    EXPECT_EQ(RuleCaption(3), "Goal Difference");
    EXPECT_EQ(RuleCaption(9), "Goal Ratio");
    EXPECT_EQ(StatCaption(52), "Goals");

    T.InitSport(4, ttRacquet);
    // Column 9 is not in the list of sport 4, but its caption is set all the same.
    EXPECT_EQ(StatCaption(9), "P+");
    EXPECT_EQ(StatCaption(14), "PRatio");
    EXPECT_EQ(RuleCaption(24), "Relative Point Ratio");

    T.InitSport(11, ttRacquetLeague);
    EXPECT_EQ(StatCaption(53), "Legs");
}

TEST_F(SportRulesTest, CaptionsStayUntilAnotherSportSetsThem)
{
    T.InitSport(2, ttRacquet);
    T.InitSport(0, ttRacquet);
    EXPECT_EQ(RuleCaption(2), "Game Difference");
    // Sport 0 has "Games" as its PointsName, yet column 52 still reads "Points" after the switch
    // from sport 2.
    EXPECT_EQ(StatCaption(52), "Points");
    // A sport that sets the caption itself replaces it.
    T.InitSport(5, ttRacquet);
    EXPECT_EQ(StatCaption(52), "Goals");
    EXPECT_EQ(RuleCaption(3), "Goal Difference");
    T.InitSport(11, ttRacquet);
    EXPECT_EQ(StatCaption(52), "Legs");
}

TEST_F(SportRulesTest, OrganisationWinsCaption)
{
    T.Organization = 104;
    T.InitSport(0, ttRacquet);
    EXPECT_EQ(StatIDs(T.StatList), (std::vector<int>{3, 2, 51, 52, 21, 22}));
    // Column 4 is not among the six listed for organization 104, so this checks the caption on the
    // full set of columns.
    EXPECT_EQ(StatCaption(4), "Wins");
}

TEST_F(SportRulesTest, InitSportTwiceGivesSameListsAndKeepsActiveFlags)
{
    // Set before both calls, to show that InitSport rebuilds the lists without resetting the flag
    // on the rule itself. The second call must also replace the lists, not append to them.
    T.Rules->ItemByID(5)->Active = true;
    T.InitSport(13, ttRacquet);
    T.InitSport(13, ttRacquet);
    EXPECT_EQ(T.PointsName, QString());
    EXPECT_EQ(RuleIDs(T.RuleList), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14}));
    EXPECT_EQ(StatIDs(T.StatList), (std::vector<int>{2, 3, 9}));
    EXPECT_EQ(StatIDs(T.SwissStatList), kSwiss);
    EXPECT_TRUE(T.Rules->ItemByID(5)->Active);
    EXPECT_FALSE(T.Rules->ItemByID(6)->Active);
}

TEST_F(SportRulesTest, StandingRulesActivateAndLeadTheOrder)
{
    T.InitSport(0, ttRacquet);
    T.SetStandingRules(QStringLiteral("12,1"));
    EXPECT_EQ(T.StandingRules(), "12,1");
    // Rule 12 is not in the list of sport 0 and is brought in at the front. Rule 1 follows, and
    // the other rules keep their former order without a second 1, which makes 13 + 1 = 14 rules.
    EXPECT_EQ(RuleIDs(T.RuleList), (std::vector<int>{12, 1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14, 25, 26}));
    for (const TRule *r : T.RuleList)
        EXPECT_EQ(r->Active, r->RuleID == 12 || r->RuleID == 1) << r->RuleID;
}

TEST_F(SportRulesTest, StandingRulesSkipUnknownAndRepeatedIDs)
{
    T.InitSport(2, ttRacquet);
    // Only 7 and 2 have an effect. The repeated 7 counts once, and 99, x and 0 add nothing. The
    // rest of sport 2's list, {1, 2, 3, 5, 6, 7, 15, 10} without 7 and 2, follows in its old
    // order.
    T.SetStandingRules(QStringLiteral("\"7\" 99, x,7 ,0,2"));
    EXPECT_EQ(RuleIDs(T.RuleList), (std::vector<int>{7, 2, 1, 3, 5, 6, 15, 10}));
    EXPECT_TRUE(T.Rules->ItemByID(7)->Active);
    EXPECT_TRUE(T.Rules->ItemByID(2)->Active);
    EXPECT_FALSE(T.Rules->ItemByID(1)->Active);
}
