// The message envelope, the reply items, the record builders and the
// upload layouts.
#include "hostlink_test_util.h"

#include "common/datetime.h"
#include "hostlink/upload_records.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/official.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "xml/simple_xml.h"

#include <QHostAddress>

#include <gtest/gtest.h>

using hostlink_test::Layout;
using hostlink_test::LoadBytes;
using hostlink_test::TextOf;

namespace {

// Turns the UTF-8 literals into a QStringList so an expected layout can be compared whole with
// what Layout returns. Comparing whole lists pins the order and the absence of extra entries as
// well as the values.
QStringList L(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *l : lines)
        out << QString::fromUtf8(l);
    return out;
}

} // namespace

TEST(FXMCXml, EnvelopeHoldsHeaderActionAndClientInOrder)
{
    // The three constructor arguments become the ID, Password and Unicode items of the Action
    // group, in that order.
    TFXMCXml xml(QStringLiteral("SENDUPDATE"), QStringLiteral("pw"), QStringLiteral("T-1"));
    ASSERT_TRUE(xml.HasRoot());
    TXMLNode *root = xml.XmlRoot();
    EXPECT_EQ(root->Name(), u"DRAVOXML");
    EXPECT_EQ(root->AttributeAsString(u"VERSION"), u"1.0");
    EXPECT_EQ(root->Level(), 2);
    const QStringList top = Layout(root);
    // Fatal on mismatch, because the checks below index the root's children 0 to 2 and would
    // otherwise read nodes that may not exist.
    ASSERT_EQ(top, L({"GROUP Header", "GROUP Action", "GROUP Client"}));
    EXPECT_EQ(xml.HeaderNode(), root->Nodes().Items(0));
    EXPECT_EQ(xml.ActionNode(), root->Nodes().Items(1));
    EXPECT_EQ(xml.ClientNode(), root->Nodes().Items(2));
    EXPECT_EQ(Layout(xml.HeaderNode()), L({"GROUP Version"}));
    // The Version group holds Hi and Lo as two integer items. It is separate from the VERSION
    // attribute on the root, which is the text 1.0, so a version change has to consider both.
    EXPECT_EQ(Layout(xml.HeaderNode()->Nodes().Items(0)), L({"ITEM Hi Integer=1", "ITEM Lo Integer=1"}));
    EXPECT_EQ(Layout(xml.ActionNode()),
              L({"ITEM ID String=SENDUPDATE", "ITEM Password String=pw", "ITEM Unicode String=T-1"}));
}

TEST(FXMCXml, EmptyValuesLeaveTheirItemsOut)
{
    // An empty third argument drops only the Unicode item. The two items before it keep their
    // places.
    TFXMCXml login(QStringLiteral("LOGIN"), QStringLiteral("secret"), QString());
    EXPECT_EQ(Layout(login.ActionNode()), L({"ITEM ID String=LOGIN", "ITEM Password String=secret"}));
    // Braces are needed here: with parentheses and three empty QString() arguments, C++ would
    // parse the line as a function declaration instead of an object. With all three values empty,
    // the Action group still exists but has no children.
    TFXMCXml bare{QString(), QString(), QString()};
    EXPECT_TRUE(Layout(bare.ActionNode()).isEmpty());
}

TEST(FXMCXml, ClientCarriesTheLocalIPv4AddressWhenThereIsOne)
{
    // The expected value comes from the machine running the test, so both outcomes are accepted.
    // Without an address the Client group must be present but empty, and the test ends there.
    const QString ip = LocalIPv4Address();
    TFXMCXml xml(QStringLiteral("PING"), QString(), QString());
    if (ip.isEmpty()) {
        EXPECT_TRUE(Layout(xml.ClientNode()).isEmpty());
        return;
    }
    // Parsing the text back with QHostAddress proves that it is a well-formed address before its
    // protocol and loopback state are checked. The parse is an ASSERT because those two checks
    // mean nothing on an address that failed to parse.
    QHostAddress address;
    ASSERT_TRUE(address.setAddress(ip));
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
    EXPECT_FALSE(address.isLoopback());
    EXPECT_EQ(xml.GetItemAsString(xml.ClientNode(), QStringLiteral("IP")), ip);
}

TEST(FXMCXml, ReplyItemsFollowTheEnvelopeItems)
{
    TFXMCXml reply(QStringLiteral("REPLY"), QStringLiteral("pw"), QString());
    // Adds Action, Result and Message behind the envelope's own items. The reply was built with an
    // empty third argument, so no Unicode item stands between Password and Action.
    reply.AddActionResult(QStringLiteral("LOGIN"), 2, QStringLiteral("Disk full"));
    // ResultCode is an item of its own and does not replace Result: the layout below holds both
    // Result=2 and ResultCode=17.
    reply.AddActionResultCode(17);
    EXPECT_EQ(Layout(reply.ActionNode()),
              L({"ITEM ID String=REPLY", "ITEM Password String=pw", "ITEM Action String=LOGIN", "ITEM Result Integer=2",
                 "ITEM Message String=Disk full", "ITEM ResultCode Integer=17"}));

    TFXMCXml plain(QStringLiteral("REPLY"), QString(), QString());
    // An empty action name leaves the Action item out, and the two-argument form writes no
    // Message. Result is then the only item added after ID.
    plain.AddActionResult(QString(), 3);
    EXPECT_EQ(Layout(plain.ActionNode()), L({"ITEM ID String=REPLY", "ITEM Result Integer=3"}));
}

TEST(FXMCXml, ResultItemsWithoutActionGroupRaise)
{
    // A default-constructed message has no envelope, so there is no Action group to write to. The
    // calls below must raise in that state instead of dropping the result silently.
    TFXMCXml empty;
    // The three calls are wrapped in lambdas so that one loop can run the same check on both forms
    // of AddActionResult and on AddActionResultCode.
    for (const auto &call :
         std::vector<std::function<void()>>{[&] { empty.AddActionResult(QStringLiteral("X"), 1); },
                                            [&] { empty.AddActionResult(QStringLiteral("X"), 2, QStringLiteral("m")); },
                                            [&] { empty.AddActionResultCode(5); }}) {
        try {
            call();
            // Reached only when the call returned normally. ADD_FAILURE records the failure
            // without leaving the test, so the remaining calls are still tried. An exception of
            // another type is not caught here and fails the test through the framework.
            ADD_FAILURE() << "no error raised";
        } catch (const EFXError &e) {
            EXPECT_EQ(e.Message(), u"No Action Node");
        }
    }
}

TEST(FXMCXml, ActionDataAddsTypedItems)
{
    TFXMCXml xml(QStringLiteral("PING"), QString(), QString());
    // The return value is the added item, or null when nothing was written. The empty string on
    // the next line shows the second case, and item E is accordingly missing from the layout.
    EXPECT_NE(xml.AddActionData(QStringLiteral("S"), QStringLiteral("v")), nullptr);
    EXPECT_EQ(xml.AddActionData(QStringLiteral("E"), QString()), nullptr);
    // The argument type picks the overload and with it the item's type: int32_t gives Integer and
    // bool gives Bool. The explicit cast keeps the choice independent of how a plain literal would
    // convert.
    xml.AddActionData(QStringLiteral("I"), int32_t(-4));
    xml.AddActionData(QStringLiteral("B"), true);
    EXPECT_EQ(Layout(xml.ActionNode()),
              L({"ITEM ID String=PING", "ITEM S String=v", "ITEM I Integer=-4", "ITEM B Bool=true"}));
    TFXMCXml empty;
    // Without an Action group AddActionData returns null, whereas AddActionResult and
    // AddActionResultCode raise. Callers that need to know the value was written must check the
    // pointer.
    EXPECT_EQ(empty.AddActionData(QStringLiteral("I"), int32_t(1)), nullptr);
}

TEST(FXMCXml, AfterLoadFindsTheEnvelopeWithoutRegardToCase)
{
    TFXMCXml xml;
    // The input differs from a built message in several ways at once: another top-level element
    // comes first, the root name is lower case, the group IDs are in mixed case and out of order,
    // and Header is absent. Lookup must go by name, not by position.
    xml.LoadFromString(QStringLiteral("<?xml version=\"1.0\"?><other/><dravoxml VERSION=\"1.0\">"
                                      "<GROUP ID=\"client\"/><GROUP ID=\"ACTION\"><ITEM ID=\"id\" TYPE=\"String\">"
                                      "REPLY</ITEM></GROUP></dravoxml>"));
    ASSERT_TRUE(xml.HasRoot());
    // Matching ignores case but does not rewrite the node, so the name stays as it was spelled in
    // the text.
    EXPECT_EQ(xml.XmlRoot()->Name(), u"dravoxml");
    EXPECT_EQ(xml.HeaderNode(), nullptr);
    ASSERT_NE(xml.ActionNode(), nullptr);
    // The item lookup ignores case too: the text has the ID as "id" and the caller asks for "ID".
    EXPECT_EQ(xml.GetItemAsString(xml.ActionNode(), QStringLiteral("ID")), u"REPLY");
    EXPECT_NE(xml.ClientNode(), nullptr);

    // Loads into the same object on purpose. The root has a foreign name, so it is not accepted
    // even though it contains an Action group, and the nodes found by the first load must be
    // forgotten. Pointers left over from that load would show up in the null checks below.
    xml.LoadFromString(QStringLiteral("<root><GROUP ID=\"Action\"/></root>"));
    EXPECT_FALSE(xml.HasRoot());
    EXPECT_EQ(xml.XmlRoot(), nullptr);
    EXPECT_EQ(xml.ActionNode(), nullptr);
    EXPECT_EQ(xml.HeaderNode(), nullptr);
    EXPECT_EQ(xml.ClientNode(), nullptr);
    // With no Action group there is no Result to read, so the code falls back to 2, the value
    // whose message is "No connection could be made."
    EXPECT_EQ(ReplyResultCode(xml), 2);
}

TEST(FXMCXml, SavedMessageLoadsBackWithFloatsInEnglishFormat)
{
    TFXMCXml out(QStringLiteral("SENDUPDATE"), QStringLiteral("p"), QStringLiteral("c"));
    TXMLNode *tournament =
        out.AddGroup(out.AddGroup(out.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    // Currency keeps four decimal places in its raw integer, so 123450 stands for 123450 / 10000 =
    // 12.345. The three decimals make the separator visible in the saved text.
    out.AddPayment(tournament, 7, Currency::FromRaw(123450));
    const QByteArray text = TextOf(out);
    // The saved bytes open with the UTF-8 byte order mark, directly followed by the XML
    // declaration.
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF<?xml"));
    // The decimal separator must be a point whatever the locale of the machine. A comma would make
    // the number unreadable for a peer with other regional settings.
    EXPECT_TRUE(text.contains("12.345"));

    TFXMCXml in;
    LoadBytes(in, text);
    ASSERT_TRUE(in.HasRoot());
    // The path starts below the root and picks each level by its ID attribute, since all levels
    // are elements named GROUP. The Payments level was not created above: AddPayment inserted it
    // between Tournament and Payment.
    TXMLNode *payment = in.XmlRoot()->SelectSingleNode(
        u"GROUP[@ID=\"Update\"]/GROUP[@ID=\"Tournament\"]/GROUP[@ID=\"Payments\"]/GROUP[@ID=\"Payment\"]");
    ASSERT_NE(payment, nullptr);
    EXPECT_DOUBLE_EQ(in.GetItemAsFloat(payment, QStringLiteral("Amount")), 12.345);
    EXPECT_EQ(in.GetItemAsString(in.ActionNode(), QStringLiteral("Unicode")), u"c");
}

TEST(FXMCXml, ResultCodeAndItsMessage)
{
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    reply.AddActionResult(QStringLiteral("LOGIN"), 3);
    // The code is taken from the Result item that AddActionResult wrote, so 3 comes back
    // unchanged.
    EXPECT_EQ(ReplyResultCode(reply), 3);
    EXPECT_EQ(ReplyResultCode(TFXMCXml()), 2);
    EXPECT_EQ(ResultCodeMessage(2), u"No connection could be made.");
    EXPECT_EQ(ResultCodeMessage(3), u"Incorrect password.");
    // Codes without a text of their own get a generic message with the number appended. Zero is
    // treated the same way and has no success text.
    EXPECT_EQ(ResultCodeMessage(4), u"Unknown Error: 4");
    EXPECT_EQ(ResultCodeMessage(0), u"Unknown Error: 0");
}

// Each builder: its group, its child and its items in order.
struct BuilderCase {
    // Also becomes the suffix of the generated test name, so it must be unique among the cases and
    // hold only characters that GoogleTest accepts there, which rules out spaces and hyphens.
    const char *Name;
    // Receives the message and the Tournament group, and returns the child record it added. The
    // test calls it twice, so it must not depend on state from an earlier call.
    std::function<TXMLNode *(TFXMCXml &, TXMLNode *)> Build;
    // Cases may share a group: the two Set cases both use Sets and the four Setting cases use
    // Settings. That causes no clash, because each case runs on its own message.
    const char *Group;
    const char *Child;
    // The complete list, so an item that should be left out is tested by its absence. AddSet with
    // a tie-break of -1 gives only T1 and T2, while 0 is a real score and gives TB=0.
    std::vector<const char *> Items;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as BuilderCase. Without it, a failing case would be printed as a dump of the struct's
// bytes.
void PrintTo(const BuilderCase &c, std::ostream *os)
{
    *os << c.Name;
}

class FXMCBuilders : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(FXMCBuilders, WriteTheirGroupChildAndItems)
{
    const BuilderCase &c = GetParam();
    TFXMCXml xml(QStringLiteral("SENDUPDATE"), QString(), QString());
    TXMLNode *tournament = xml.AddGroup(xml.XmlRoot(), QStringLiteral("Tournament"));
    // An unrelated group is put in first so that a builder that simply used the first child would
    // be caught. The builder has to look for its group by ID.
    xml.AddGroup(tournament, QStringLiteral("Other"));
    TXMLNode *first = c.Build(xml, tournament);
    // The second call passes the same values. It must reuse the group made by the first call but
    // still append a new child, as builders do not merge records with equal IDs.
    TXMLNode *second = c.Build(xml, tournament);
    // One group for the kind, after the group already there, holding both.
    ASSERT_EQ(Layout(tournament), QStringList({QStringLiteral("GROUP Other"), QStringLiteral("GROUP ") + c.Group}));
    TXMLNode *group = tournament->Nodes().Items(1);
    // Fatal because the next checks read children 0 and 1. Their order shows that records are
    // appended and not inserted at the front.
    ASSERT_EQ(group->Nodes().Count(), 2);
    EXPECT_EQ(group->Nodes().Items(0), first);
    EXPECT_EQ(group->Nodes().Items(1), second);
    EXPECT_EQ(first->Name(), u"GROUP");
    EXPECT_EQ(first->AttributeAsString(u"ID"), QString::fromUtf8(c.Child));
    QStringList items;
    for (const char *i : c.Items)
        items << QString::fromUtf8(i);
    EXPECT_EQ(Layout(first), items);
}

// Some cases pin rules beyond the item order. An empty abbreviation and a zero day date are left
// out, yet AddSetting writes its Value item even when the string is empty. The casts and literal
// types in the Setting cases choose the overload, and so the item type. In the EventSchedule case
// the child has the same plural ID as its group. Currency raw 25000 is written as 2.5.
INSTANTIATE_TEST_SUITE_P(
    All, FXMCBuilders,
    ::testing::Values(
        BuilderCase{"District",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddDistrict(n, 1, "North", "N"); },
                    "Districts",
                    "District",
                    {"ITEM ID Integer=1", "ITEM Name String=North", "ITEM Abbreviation String=N"}},
        BuilderCase{"Club",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddClub(n, 2, "BC", QString()); },
                    "Clubs",
                    "Club",
                    {"ITEM ID Integer=2", "ITEM Name String=BC"}},
        BuilderCase{"Location",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddLocation(n, 3, "Hall"); },
                    "Locations",
                    "Location",
                    {"ITEM ID Integer=3", "ITEM Name String=Hall"}},
        BuilderCase{"Court",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddCourt(n, 4, "C1"); },
                    "Courts",
                    "Court",
                    {"ITEM ID Integer=4", "ITEM Name String=C1"}},
        BuilderCase{"LeagueScoringFormat",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddLeagueScoringFormat(n, 5, "LSF", true); },
                    "LeagueScoringFormats",
                    "LeagueScoringFormat",
                    {"ITEM ID Integer=5", "ITEM Name String=LSF", "ITEM IsDefault Bool=true"}},
        BuilderCase{"LeagueScoringFormatItem",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddLeagueScoringFormatItem(n, 6, 7, 8, 9); },
                    "LeagueScoringFormatItems",
                    "LeagueScoringFormatItem",
                    {"ITEM ID Integer=6", "ITEM LeagueScoringFormatID Integer=7", "ITEM MatchTypeID Integer=8",
                     "ITEM ScoringFormatID Integer=9"}},
        BuilderCase{"ScoringFormat",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddScoringFormat(n, 10, "Best of 3", 3, 1, 2, 21, false); },
                    "ScoringFormats",
                    "ScoringFormat",
                    {"ITEM ID Integer=10", "ITEM Name String=Best of 3", "ITEM NumSets Integer=3",
                     "ITEM SetType Integer=1", "ITEM LastSetType Integer=2", "ITEM Score Integer=21",
                     "ITEM IsDefault Bool=false"}},
        BuilderCase{"League",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddLeague(n, 11, "L"); },
                    "Leagues",
                    "League",
                    {"ITEM ID Integer=11", "ITEM Name String=L"}},
        BuilderCase{"Event",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddEvent(n, 12, "MS"); },
                    "Events",
                    "Event",
                    {"ITEM ID Integer=12", "ITEM Name String=MS"}},
        BuilderCase{"Stage",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddStage(n, 13, "Main", 12, 1, 2); },
                    "Stages",
                    "Stage",
                    {"ITEM ID Integer=13", "ITEM Name String=Main", "ITEM EventID Integer=12",
                     "ITEM StageType Integer=1", "ITEM DisplayOrder Integer=2"}},
        BuilderCase{"Draw",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddDraw(n, 14, 12, "A"); },
                    "Draws",
                    "Draw",
                    {"ITEM ID Integer=14", "ITEM EventID Integer=12", "ITEM Name String=A"}},
        BuilderCase{"Payment",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddPayment(n, 15, Currency::FromRaw(25000)); },
                    "Payments",
                    "Payment",
                    {"ITEM ID Integer=15", "ITEM Amount Float=2.5"}},
        BuilderCase{"TeamPlayer",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddTeamPlayer(n, 16, 17); },
                    "TeamPlayers",
                    "TeamPlayer",
                    {"ITEM TeamID Integer=16", "ITEM PlayerID Integer=17"}},
        BuilderCase{"TournamentDay",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddTournamentDay(n, 18, 0); },
                    "TournamentDays",
                    "TournamentDay",
                    {"ITEM ID Integer=18"}},
        BuilderCase{"Player",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddPlayer(n, 19); },
                    "Players",
                    "Player",
                    {"ITEM ID Integer=19"}},
        BuilderCase{"Team",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddTeam(n, 20, "T"); },
                    "Teams",
                    "Team",
                    {"ITEM ID Integer=20", "ITEM Name String=T"}},
        BuilderCase{"EventMatch",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddEventMatch(n, 21, 22, 23, 24); },
                    "EventMatches",
                    "EventMatch",
                    {"ITEM EventID Integer=21", "ITEM MatchTypeID Integer=22", "ITEM MatchTypeNo Integer=23",
                     "ITEM DisplayOrder Integer=24"}},
        BuilderCase{"PlayerMatch",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddPlayerMatch(n, 25, 26, 27, 28); },
                    "PlayerMatches",
                    "PlayerMatch",
                    {"ITEM ID Integer=25", "ITEM TeamMatchID Integer=26", "ITEM MatchTypeID Integer=27",
                     "ITEM MatchTypeNo Integer=28"}},
        BuilderCase{"Official",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddOfficial(n, 29, "Ump"); },
                    "Officials",
                    "Official",
                    {"ITEM ID Integer=29", "ITEM Name String=Ump"}},
        BuilderCase{"Entry",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddEntry(n, 30, 12, 19); },
                    "Entries",
                    "Entry",
                    {"ITEM ID Integer=30", "ITEM EventID Integer=12", "ITEM Player1ID Integer=19"}},
        BuilderCase{"StageEntry",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddStageEntry(n, 31, 13, 30); },
                    "StageEntries",
                    "StageEntry",
                    {"ITEM ID Integer=31", "ITEM StageID Integer=13", "ITEM EntryID Integer=30"}},
        BuilderCase{"MatchWarning",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddMatchWarning(n, -1); },
                    "MatchWarnings",
                    "MatchWarning",
                    {"ITEM ID Integer=-1"}},
        BuilderCase{"OrderOfPlay",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddOrderOfPlay(n, 32); },
                    "OrderOfPlays",
                    "OrderOfPlay",
                    {"ITEM ID Integer=32"}},
        BuilderCase{"OrderOfPlayCourt",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddOrderOfPlayCourt(n, 32, 4); },
                    "OrderOfPlayCourts",
                    "OrderOfPlayCourt",
                    {"ITEM OOPID Integer=32", "ITEM CourtID Integer=4"}},
        BuilderCase{"OrderOfPlayItem",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddOrderOfPlayItem(n, 33); },
                    "OrderOfPlayItems",
                    "OrderOfPlayItem",
                    {"ITEM ID Integer=33"}},
        BuilderCase{"EventSchedule",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddEventSchedule(n, 34); },
                    "EventSchedules",
                    "EventSchedules",
                    {"ITEM ID Integer=34"}},
        BuilderCase{"EventScheduleBlock",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddEventScheduleBlock(n, 35, 34); },
                    "EventScheduleBlocks",
                    "EventScheduleBlock",
                    {"ITEM ID Integer=35", "ITEM EventScheduleID Integer=34"}},
        BuilderCase{
            "Link",
            [](TFXMCXml &x, TXMLNode *n) { return x.AddLink(n, 36, 14, 3, "Bye"); },
            "Links",
            "Link",
            {"ITEM ID Integer=36", "ITEM DrawID Integer=14", "ITEM Position Integer=3", "ITEM Name String=Bye"}},
        BuilderCase{"Match",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddMatch(n, 37, 14, 4001); },
                    "Matches",
                    "Match",
                    {"ITEM ID Integer=37", "ITEM DrawID Integer=14", "ITEM PlanningID Integer=4001"}},
        BuilderCase{"Set",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddSet(n, 21, 19, -1); },
                    "Sets",
                    "Set",
                    {"ITEM T1 Integer=21", "ITEM T2 Integer=19"}},
        BuilderCase{"SetWithTieBreak",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddSet(n, 7, 6, 0); },
                    "Sets",
                    "Set",
                    {"ITEM T1 Integer=7", "ITEM T2 Integer=6", "ITEM TB Integer=0"}},
        BuilderCase{"SettingEmptyString",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddSetting(n, 1001, QString()); },
                    "Settings",
                    "Setting",
                    {"ITEM ID Integer=1001", "ITEM Value String="}},
        BuilderCase{"SettingInteger",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddSetting(n, 1004, int32_t(13)); },
                    "Settings",
                    "Setting",
                    {"ITEM ID Integer=1004", "ITEM Value Integer=13"}},
        BuilderCase{"SettingBoolean",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddSetting(n, 1005, true); },
                    "Settings",
                    "Setting",
                    {"ITEM ID Integer=1005", "ITEM Value Bool=true"}},
        BuilderCase{"SettingDouble",
                    [](TFXMCXml &x, TXMLNode *n) { return x.AddSetting(n, 1006, 0.25); },
                    "Settings",
                    "Setting",
                    {"ITEM ID Integer=1006", "ITEM Value Float=0.25"}}),
    [](const ::testing::TestParamInfo<BuilderCase> &info) { return std::string(info.param.Name); });

TEST(FXMCXml, TournamentDayDateIsADateTimeItem)
{
    TFXMCXml xml(QStringLiteral("X"), QString(), QString());
    // A nonzero date must produce the Date item, in contrast to the TournamentDay builder case,
    // which passes 0 and gets only the ID. The item is read back by type to check the value.
    TXMLNode *day = xml.AddTournamentDay(xml.XmlRoot(), 1, EncodeDate(2024, 5, 17));
    EXPECT_EQ(xml.GetItemAsDateTime(day, QStringLiteral("Date")), EncodeDate(2024, 5, 17));
}

// ---------------------------------------------------------------------------
// Upload layouts

class UploadRecords : public ::testing::Test {
protected:
    // Builds the Update/Tournament path that the records hang from. GoogleTest constructs a new
    // fixture for each test, so every test starts with an empty Tournament group.
    UploadRecords() : Xml(QStringLiteral("SENDUPDATE"), QStringLiteral("p"), QStringLiteral("c"))
    {
        Tournament = Xml.AddGroup(Xml.AddGroup(Xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    }
    TFXMCXml Xml;
    // Points to a group inside Xml's tree and is set in the constructor body, after Xml has been
    // built. The tests only borrow it.
    TXMLNode *Tournament = nullptr;
};

TEST_F(UploadRecords, MatchCarriesItsItemsAndOnlyScoredSets)
{
    TDraw draw;
    draw.ID = 14;
    TCourt court;
    court.ID = 4;
    TOfficial umpire;
    umpire.ID = 77;
    TMatch match;
    match.ID = 37;
    match.Planning = 4001;
    match.SetDraw(&draw);
    match.SetCourt(&court);
    match.SetOfficial2(&umpire);
    // The arguments are the set number, the column and the value. Columns 1 and 2 are the two
    // sides and come out as T1 and T2, column 3 is the tie-break and comes out as TB, and -1 there
    // means there was none.
    match.SetScores(1, 1, 21);
    match.SetScores(1, 2, 19);
    match.SetScores(1, 3, -1);
    match.SetScores(2, 3, -1); // set 2 holds no score
    match.SetScores(3, 1, 7);
    match.SetScores(3, 2, 6);
    match.SetScores(3, 3, 5);
    match.SetWinner(1);
    match.SetScoreStatus(0);
    match.SetDuration(42);
    match.Shuttles = 3;
    match.Highlight = 2;
    match.Note = QStringLiteral("late start");
    match.Status = 9;
    match.matchOrder = 12;
    match.ScoreSheetPrinted = true;
    match.StartTime = EncodeDateTime(2024, 5, 17, 10, 0);
    TXMLNode *r = AddUpload(Xml, Tournament, match);
    // The links are cut only after the record has been written. The layout below still expects
    // DrawID=14 and CourtID=4, so the items hold the IDs themselves and do not depend on the
    // objects staying linked.
    match.SetCourt(nullptr);
    match.SetDraw(nullptr);

    EXPECT_EQ(Layout(Tournament), L({"GROUP Matches"}));
    // Sets stands between PlanningID and Winner, a group among items, and that place is part of
    // the layout. ForwardLoser was not set in this test and is still written as false. Layout
    // shows no value for a DateTime item, so StartTime appears empty here and is checked
    // separately at the end.
    EXPECT_EQ(Layout(r), L({"ITEM ID Integer=37", "ITEM DrawID Integer=14", "ITEM PlanningID Integer=4001",
                            "GROUP Sets", "ITEM Winner Integer=1", "ITEM ScoreStatus Integer=0",
                            "ITEM Duration Integer=42", "ITEM Shuttles Integer=3", "ITEM Highlight Integer=2",
                            "ITEM Note String=late start", "ITEM Status Integer=9", "ITEM MatchOrder Integer=12",
                            "ITEM ScoreSheetPrinted Bool=true", "ITEM ForwardLoser Bool=false",
                            "ITEM Official2ID Integer=77", "ITEM CourtID Integer=4", "ITEM StartTime DateTime="}));
    // Index 3 follows from the layout just checked: ID, DrawID and PlanningID come first. Adding
    // an item before Sets would shift it.
    TXMLNode *sets = r->Nodes().Items(3);
    // Three sets were touched but only two carry a score. The skipped set leaves no placeholder,
    // so set 3 becomes the second child and its position no longer tells its set number.
    ASSERT_EQ(sets->Nodes().Count(), 2);
    EXPECT_EQ(Layout(sets->Nodes().Items(0)), L({"ITEM T1 Integer=21", "ITEM T2 Integer=19"}));
    EXPECT_EQ(Layout(sets->Nodes().Items(1)), L({"ITEM T1 Integer=7", "ITEM T2 Integer=6", "ITEM TB Integer=5"}));
    EXPECT_EQ(Xml.GetItemAsDateTime(r, QStringLiteral("StartTime")), match.StartTime);
}

TEST_F(UploadRecords, MatchWithoutScoreHasNoSetsGroup)
{
    TMatch match;
    match.ID = 5;
    TXMLNode *r = AddUpload(Xml, Tournament, match);
    const QStringList items = Layout(r);
    // The whole group must be missing, not merely empty, when no set has a score.
    EXPECT_FALSE(items.contains(QStringLiteral("GROUP Sets")));
    // Only the first four entries are compared. Winner follows PlanningID directly, where Sets
    // would otherwise stand. A match without a draw still sends DrawID, as 0.
    EXPECT_EQ(items.mid(0, 4),
              L({"ITEM ID Integer=5", "ITEM DrawID Integer=0", "ITEM PlanningID Integer=0", "ITEM Winner Integer=0"}));
    // Joining the entries allows a substring search that finds CourtID with any type or value.
    // Unlike the draw, a missing court leaves its item out altogether.
    EXPECT_FALSE(items.join(u'|').contains(QStringLiteral("CourtID")));
}

TEST_F(UploadRecords, CourtCarriesItsCurrentMatch)
{
    TMatch match;
    match.ID = 99;
    TCourt busy;
    busy.ID = 1;
    busy.Name = QStringLiteral("Court 1");
    busy.Match = &match;
    TCourt free;
    free.ID = 2;
    // Layout is taken from the record that AddUpload returns, so the two courts can be checked one
    // by one although they share the Courts group.
    EXPECT_EQ(Layout(AddUpload(Xml, Tournament, busy)),
              L({"ITEM ID Integer=1", "ITEM Name String=Court 1", "ITEM MatchID Integer=99"}));
    // A free court sends MatchID=0 explicitly, while its empty name is dropped. Leaving the item
    // out would not be the same as stating that the court has no match.
    EXPECT_EQ(Layout(AddUpload(Xml, Tournament, free)), L({"ITEM ID Integer=2", "ITEM MatchID Integer=0"}));
}

TEST_F(UploadRecords, StationMadeWarningTravelsWithItsIdAndGuid)
{
    TPlayer player;
    player.ID = 8;
    TMatchWarning warning;
    // A zero ID is written like any other. The GUID next to it is what can tell such warnings
    // apart, as several of them could carry ID 0.
    warning.ID = 0;
    warning.GUID = QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    warning.SetPlayer(&player);
    warning.Status = 100;
    warning.TimeStamp = EncodeDateTime(2024, 5, 17, 9, 30);
    EXPECT_EQ(Layout(AddUpload(Xml, Tournament, warning)),
              L({"ITEM ID Integer=0", "ITEM GUID String={01234567-89AB-CDEF-0123-456789ABCDEF}",
                 "ITEM PlayerID Integer=8", "ITEM Status Integer=100", "ITEM TimeStamp DateTime="}));
}

TEST_F(UploadRecords, PaymentPlayerItemIsNamedByTheAction)
{
    TPlayer player;
    player.ID = 8;
    TPayment payment;
    payment.ID = -3;
    payment.GUID = QStringLiteral("{G}");
    // Negative amounts keep their sign: raw -55000 is -55000 / 10000 = -5.5.
    payment.Amount = Currency::FromRaw(-55000);
    payment.SetPlayer(&player);
    payment.PaymentType = 2;
    payment.Code = QStringLiteral("CASH");
    payment.PaymentDate = EncodeDate(2024, 5, 17);
    // The items after the player are the same in the three layouts below, so they are kept once
    // and appended. Only the part in front of them varies.
    const QStringList tail = {"ITEM GUID String={G}", "ITEM PaymentDate DateTime=", "ITEM PaymentType Integer=2",
                              "ITEM Code String=CASH"};
    EXPECT_EQ(Layout(AddUpload(Xml, Tournament, payment, TPaymentUpload::SendUpdate)),
              L({"ITEM ID Integer=-3", "ITEM Amount Float=-5.5", "ITEM PlayerID Integer=8"}) + tail);
    // AddRecord spells the item playerID, SendUpdate spells it PlayerID. The string comparison is
    // case sensitive, so making the two spellings equal would fail this test.
    EXPECT_EQ(Layout(AddUpload(Xml, Tournament, payment, TPaymentUpload::AddRecord)),
              L({"ITEM ID Integer=-3", "ITEM Amount Float=-5.5", "ITEM playerID Integer=8"}) + tail);
    // Without a player the item is left out and no 0 is sent, in contrast to DrawID on a match.
    payment.SetPlayer(nullptr);
    EXPECT_EQ(Layout(AddUpload(Xml, Tournament, payment, TPaymentUpload::SendUpdate)),
              L({"ITEM ID Integer=-3", "ITEM Amount Float=-5.5"}) + tail);
}

TEST_F(UploadRecords, PlayerCarriesCheckInAndWeights)
{
    TPlayer player;
    player.ID = 8;
    player.Discount = Currency::FromRaw(25000);
    player.WeightChecked = true;
    player.entryWeight = 60;
    player.Weight = 59.8;
    // Zero is a value to be sent and does not count as empty: the layout must contain Weight2=0.
    player.Weight2 = 0;
    player.CheckedIn = true;
    player.FirstCheckIn = false;
    // Floats are written in their shortest form, so a weight of 60 appears as 60 without a
    // trailing decimal part. The two check-in flags are both written, whether true or false.
    EXPECT_EQ(Layout(AddUpload(Xml, Tournament, player)),
              L({"ITEM ID Integer=8", "ITEM Discount Float=2.5", "ITEM WeightChecked Bool=true",
                 "ITEM EntryWeight Float=60", "ITEM Weight Float=59.8", "ITEM Weight2 Float=0",
                 "ITEM CheckedIn Bool=true", "ITEM FirstCheckIn Bool=false"}));
}

TEST_F(UploadRecords, GroupsStandWhereTheirFirstRecordWasAdded)
{
    TMatch match;
    TCourt court;
    TPlayer player;
    AddUpload(Xml, Tournament, court);
    AddUpload(Xml, Tournament, match);
    AddUpload(Xml, Tournament, player);
    // The same court is added again after two other kinds. It must go back into the Courts group
    // that already exists instead of opening a second one at the end.
    AddUpload(Xml, Tournament, court);
    EXPECT_EQ(Layout(Tournament), L({"GROUP Courts", "GROUP Matches", "GROUP Players"}));
    // The repeated court is appended as a second record and is not merged with the first, though
    // both have the same ID.
    EXPECT_EQ(Tournament->Nodes().Items(0)->Nodes().Count(), 2);
}
