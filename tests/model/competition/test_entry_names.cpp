// Entry names: the captions in each name form with and without countries,
// the joined codes, the entry element of the draw export (escaped, read
// back by the XML parser) and the column values that need no rankings.

#include "model/model_fixture.h"

#include "model/competition/stage_entry.h"
#include "model/draws/entry_stats.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/text_test_helpers.h"
#include "model/vocabulary/code_texts.h"
#include "xml/simple_xml.h"

#include <QStringList>

namespace {

// Each test adds players, countries and entries to the fixture's T through the helpers here, then
// compares what an entry returns with literal texts or numbers. Tests with a case table build or
// refill the entry on each pass and set a trace or message, so a failure names its row. The export
// and column tests go further and link the entry to an event, a stage or match lines, because the
// values they check come from those links and not from the entry alone.
class EntryNamesTest : public ModelTest {
protected:
    // Format 1 puts the first name first, which the expected captions rely on; format 0 would turn
    // "John Smith" into "Smith, John".
    EntryNamesTest() { T.PlayerNameFormat = 1; }

    // The image index matters only to the draw export, where it comes out as FLAG1; elsewhere the
    // default 0 will do.
    TCountry *Country(const char *code, int imageIndex = 0)
    {
        TCountry *c = T.Countries->Add();
        c->Code = S(code);
        c->ImageIndex = imageIndex;
        return c;
    }
    // Takes the first name before the last, while NewPlayer wants them the other way round, so the
    // two are swapped in the call. Numbers are incremented before use and start at 1.
    TPlayer *Person(const char *first, const char *last, TCountry *country = nullptr)
    {
        TPlayer *p = NewPlayer(++FLastPlayer, S(last), S(first));
        p->Country = country;
        return p;
    }
    // Either player may be null, which is how singles and empty entries are made. The ID is only a
    // default: tests that compare exported text overwrite it.
    TEntry *Pair(TPlayer *p1, TPlayer *p2, bool partnerWanted = false)
    {
        TEntry *e = T.Entries->Add();
        e->ID = ++FLastEntry;
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        e->PartnerWanted = partnerWanted;
        return e;
    }

    // GoogleTest creates a new fixture object for every test, so both counters restart at 0 and
    // numbers never depend on which tests ran before.
    int FLastPlayer = 0;
    int FLastEntry = 0;
};

TEST_F(EntryNamesTest, CaptionsInEveryNameForm)
{
    TCountry *ned = Country("NED");
    TCountry *bel = Country("BEL");
    // Player 1, when present, always has NED; country2 decides whether player 2 has BEL or no
    // country at all.
    struct Case {
        const char *what;
        bool player1, player2, country2, partnerWanted, showCountry;
        const char *caption, *initialCaption, *fl, *lf, *lf21;
    } cases[] = {
        {"singles with country", true, false, false, false, true, "John Smith (NED)", "J. Smith (NED)", "John Smith",
         "Smith, John", "Smith, John"},
        {"singles, countries off", true, false, false, false, false, "John Smith", "J. Smith", "John Smith",
         "Smith, John", "Smith, John"},
        {"pair", true, true, true, false, true, "John Smith (NED)+Anne Jones (BEL)", "J. Smith (NED)+A. Jones (BEL)",
         "John Smith+Anne Jones", "Smith, John+Jones, Anne", "Jones, Anne+Smith, John"},
        {"pair, second without country", true, true, false, false, true, "John Smith (NED)+Anne Jones",
         "J. Smith (NED)+A. Jones", "John Smith+Anne Jones", "Smith, John+Jones, Anne", "Jones, Anne+Smith, John"},
        {"partner wanted", true, false, false, true, true, "John Smith (NED)+<Partner Wanted>",
         "J. Smith (NED)+<Partner Wanted>", "John Smith+<Partner Wanted>", "Smith, John+<Partner Wanted>",
         "<Partner Wanted>+Smith, John"},
        {"no player 1", false, true, true, false, true, "+Anne Jones (BEL)", "+A. Jones (BEL)", "+Anne Jones",
         "+Jones, Anne", "Jones, Anne"},
        {"no players", false, false, false, false, true, "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A missing player 2 adds nothing to the caption unless partnerWanted is set, which puts
        // "<Partner Wanted>" in that place.
        TEntry *e = Pair(c.player1 ? Person("John", "Smith", ned) : nullptr,
                         c.player2 ? Person("Anne", "Jones", c.country2 ? bel : nullptr) : nullptr, c.partnerWanted);
        EXPECT_EQ(e->Caption(c.showCountry), S(c.caption));
        EXPECT_EQ(e->InitialCaption(c.showCountry), S(c.initialCaption));
        // The last three forms take no country flag and never show a code, even in the rows where
        // the players have countries.
        EXPECT_EQ(e->FLCaption(), S(c.fl));
        EXPECT_EQ(e->LFCaption(), S(c.lf));
        // The second player comes first here, and a missing player 1 leaves no separator: that row
        // gives "Jones, Anne", whereas the other forms keep a leading plus, as in "+Jones, Anne".
        EXPECT_EQ(e->LFCaption21(), S(c.lf21));
    }
}

TEST_F(EntryNamesTest, CaptionFollowsTheNameFormat)
{
    TEntry *e = Pair(Person("John", "Smith", Country("NED")), nullptr);
    // The format changes after the entry is built, so the captions have to use the setting in
    // force when they are called. In this format the initial has no full stop: "Smith, J".
    T.PlayerNameFormat = 0;
    EXPECT_EQ(e->Caption(true), S("Smith, John (NED)"));
    EXPECT_EQ(e->InitialCaption(false), S("Smith, J"));
}

TEST_F(EntryNamesTest, JoinedCodes)
{
    TCountry *ned = Country("NED");
    TCountry *bel = Country("BEL");
    TClub *club = T.Clubs->Add();
    club->Name = S("LTC");
    // Equal countries, states or clubs collapse to one, so NED and NED give "NED", but member IDs
    // do not: 11 and 11 give "11/11". A value missing on the first side keeps the slash ("/BEL"),
    // one missing on the second side drops it ("NED").
    struct Case {
        const char *what;
        TCountry *c1, *c2;
        const char *state1, *state2, *member1, *member2;
        bool club1, club2;
        const char *country, *state, *clubs, *memberID;
    } cases[] = {
        {"Dutch-Belgian pair", ned, bel, "NH", "VB", "11", "22", true, false, "NED/BEL", "NH/VB", "LTC", "11/22"},
        {"two Dutch players", ned, ned, "NH", "NH", "11", "11", true, true, "NED", "NH", "LTC", "11/11"},
        {"first without country", nullptr, bel, "", "VB", "11", "", false, true, "/BEL", "/VB", "/LTC", "11"},
        {"second without anything", ned, nullptr, "NH", "", "", "", false, false, "NED", "NH", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TPlayer *p1 = Person("John", "Smith", c.c1);
        TPlayer *p2 = Person("Anne", "Jones", c.c2);
        p1->State = S(c.state1);
        p2->State = S(c.state2);
        p1->MemberID = S(c.member1);
        p2->MemberID = S(c.member2);
        p1->SetClub(c.club1 ? club : nullptr);
        p2->SetClub(c.club2 ? club : nullptr);
        TEntry *e = Pair(p1, p2);
        EXPECT_EQ(e->CountryCode(), S(c.country));
        EXPECT_EQ(e->StateCode(), S(c.state));
        EXPECT_EQ(e->Club(), S(c.clubs));
        EXPECT_EQ(e->MemberID(), S(c.memberID));
    }
    // QString() compares equal to any empty string, so this accepts a null or an empty result.
    EXPECT_EQ(Pair(nullptr, nullptr)->CountryCode(), QString());
}

TEST_F(EntryNamesTest, DrawExportElementInAttributeOrder)
{
    TEvent *event = NewEvent(1, S("MS"));
    TStage *main = T.Stages->Add();
    main->StageType = 1;
    TClub *club = T.Clubs->Add();
    // Contains an ampersand, quotes and both angle brackets, each of which has to be escaped
    // inside an attribute value.
    club->Name = S("Smith & \"Sons\" <1>");
    TPlayer *p1 = Person("John", "Smith", Country("NED", 7));
    p1->MemberID = S("123");
    p1->SetClub(club);
    TPlayer *p2 = Person("Anne", "Jones");
    TEntry *e = Pair(p1, p2);
    e->SetEvent(event);
    e->ID = 42;
    // SEED and STATUS are filled from this stage entry; the entry without one further down is
    // exported without either attribute.
    TStageEntry *se = e->AddToStage(main);
    se->Seed1 = 3;
    se->Status = 1;

    // The whole line is compared, so indentation and attribute order count too. Player 2 has no
    // club or country and gets no such attributes, yet MEMBERID2 is written empty.
    EXPECT_EQ(e->AsXML(), S("    <ENTRY ID=\"42\" SEED=\"3\" STATUS=\"") + EntryStatusName(1) +
                              S("\" NAME1=\"John Smith\" SHORTNAME1=\"J. Smith\" MEMBERID1=\"123\" NAME2=\"Anne "
                                "Jones\" SHORTNAME2=\"A. Jones\" MEMBERID2=\"\" CLUB1=\"Smith &amp; &quot;Sons&quot; "
                                "&lt;1&gt;\" COUNTRY1=\"NED\" FLAG1=\"7\" />"));

    // The parser reads the element back with the original texts.
    TSimpleXML xml;
    xml.LoadFromString(e->AsXML());
    EXPECT_EQ(xml.FindAttributeAsString(u"ENTRY", u"CLUB1"), club->Name);

    TEntry *empty = Pair(nullptr, nullptr);
    empty->ID = 7;
    EXPECT_EQ(empty->AsXML(), S("    <ENTRY ID=\"7\" NAME1=\"\" SHORTNAME1=\"\" MEMBERID1=\"\" NAME2=\"\" "
                                "SHORTNAME2=\"\" MEMBERID2=\"\" />"));

    // In the event's export the element must be the line directly after the opening ENTRIES tag.
    // The empty entry was never given this event.
    QStringList lines;
    event->AsXML(lines);
    EXPECT_TRUE(lines.contains(e->AsXML()));
    EXPECT_EQ(lines.indexOf(e->AsXML()), lines.indexOf(S("  <ENTRIES>")) + 1);
}

TEST_F(EntryNamesTest, ExportReplacesCharactersXmlCannotCarry)
{
    // The hex escape ends before the h, which is no hex digit, so the name holds the single
    // character 1. XML 1.0 forbids that character even as a reference, hence the question mark in
    // the output.
    TEntry *e = Pair(Person("Jo\x01hn", "Sm\tith"), nullptr);
    e->ID = 1;
    const QString line = e->AsXML();
    // The tab as a reference, which every reader turns back into a tab.
    EXPECT_TRUE(line.contains(S("NAME1=\"Jo?hn Sm&#x0009;ith\""))) << line.toStdString();
    TSimpleXML xml;
    xml.LoadFromString(line);
    EXPECT_EQ(xml.FindAttributeAsString(u"ENTRY", u"NAME1"), S("Jo?hn Sm\tith"));
}

TEST_F(EntryNamesTest, EntryColumns)
{
    TEntry *e = Pair(Person("John", "Smith"), nullptr);
    struct Case {
        int acceptType, acceptPosition, position1, position2;
        int column;
        const char *text;
    } cases[] = {
        {4, 7, 0, 0, 29, nullptr}, // the type word alone
        {1, 7, 0, 0, 29, " 007"},  // the type word, a blank, 007
        {1, 0, 0, 0, 29, nullptr}, {0, 0, 5, 8, 211, "5/8"}, {0, 0, 3, 3, 211, "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        e->AcceptType = c.acceptType;
        e->AcceptPosition = c.acceptPosition;
        e->Position1 = c.position1;
        e->Position2 = c.position2;
        // For column 29 the table holds only what follows the type word: position 7 is padded to "
        // 007", and position 0 or type 4 adds nothing. For column 211 it holds the whole text,
        // where 5 and 8 give "5/8" but 3 and 3 just "3".
        const QString expected = c.column == 29 ? AcceptTypeCode(c.acceptType, 0) + S(c.text ? c.text : "") : S(c.text);
        EXPECT_EQ(e->GetStringValue(c.column, e->Player1(), nullptr), expected);
        // An entry column needs no player; a player column gives nothing
        // without one.
        EXPECT_EQ(e->GetStringValue(c.column, nullptr, nullptr), c.column == 29 ? expected : QString());
    }
    e->Entered = true;
    EXPECT_EQ(e->GetStringValue(23, nullptr, nullptr), S("Y"));
    EXPECT_EQ(e->GetStringValue(24, nullptr, nullptr), QString()); // 0 shows nothing
    e->AcceptTieBreak = 4;
    EXPECT_EQ(e->GetStringValue(24, nullptr, nullptr), S("4"));
    EXPECT_EQ(e->GetIntegerValue(24, nullptr, nullptr), 4);
    // Without tournament days the players count as unavailable throughout.
    EXPECT_EQ(e->GetStringValue(299, nullptr, nullptr), S("100%"));
    // A player column without the row's player is empty.
    EXPECT_EQ(e->GetStringValue(4, nullptr, nullptr), QString());
    EXPECT_EQ(e->GetStringValue(4, e->Player1(), nullptr), S("John Smith"));
    // An unknown column number gives an empty text, even with a player present.
    EXPECT_EQ(e->GetStringValue(9999, e->Player1(), nullptr), QString());
}

TEST_F(EntryNamesTest, PlayerRankingColumnsFallBackInOrder)
{
    TPlayer *p = Person("John", "Smith");
    // The player has no Country of his own, so the NED in "NED 005" can only come from
    // RankingCountry.
    p->RankingCountry = Country("NED");
    TEntry *e = Pair(p, nullptr);
    struct Case {
        int acceptPro, accept, acceptNational;
        const char *column44;
    } cases[] = {
        {12, 34, 5, "PRO 12"},
        {0, 34, 5, "ITF 34"},
        {0, 0, 5, "NED 005"},
        {0, 0, 0, ""},
    };
    // A ranking of 0 counts as none and passes the choice on: pro first, then ITF, then national.
    // Only the national number is padded to three digits.
    for (const Case &c : cases) {
        p->AcceptProRanking = c.acceptPro;
        p->AcceptRanking = c.accept;
        p->AcceptNationalRanking = c.acceptNational;
        EXPECT_EQ(e->GetStringValue(44, p, nullptr), S(c.column44)) << c.column44;
    }
}

TEST_F(EntryNamesTest, QualifyingRoundColumns)
{
    TEntry *e = Pair(Person("John", "Smith"), nullptr);
    // Without any match line the text is empty and the number is -1, not 0.
    EXPECT_EQ(e->GetStringValue(205, nullptr, nullptr), QString());
    EXPECT_EQ(e->GetIntegerValue(205, nullptr, nullptr), -1);

    TStage *qualifying = T.Stages->Add();
    qualifying->StageType = 2;
    TStage *main = T.Stages->Add();
    main->StageType = 1;
    TDraw *q = NewDraw(1, S("Q"), nullptr, 6);
    q->Stage = qualifying;
    TDraw *m = NewDraw(2, S("M"), nullptr, 1);
    m->Stage = main;
    // Puts the entry on a line whose winner moves on to a second match. The column's text is the
    // RoundName of that second match, while its number is the RoundNr of the line itself. Adding
    // 500 keeps the first argument different for every match, as in 3001 and 3501.
    auto position = [&](TDraw *d, int planning, int round, const char *nextRound) {
        TMatch *line = NewMatch(planning, d, planning);
        line->RoundNr = round;
        TMatch *next = NewMatch(planning + 500, d, planning - 1000);
        next->RoundName = S(nextRound);
        line->WinnerTo = next;
        line->SetEntry(e);
    };
    // The highest qualifying round is added first, so taking the last line found would wrongly
    // give "Q-R1", and ignoring the stage type would give "R16" with its round 5.
    position(q, 3001, 3, "Q-R2");
    position(q, 2001, 2, "Q-R1"); // not beyond round 3: ignored
    position(m, 5001, 5, "R16");  // a main-draw position: ignored
    EXPECT_EQ(e->GetStringValue(205, nullptr, nullptr), S("Q-R2"));
    EXPECT_EQ(e->GetIntegerValue(205, nullptr, nullptr), 3);
}

TEST_F(EntryNamesTest, PoolStandingColumns)
{
    TEntry *e = Pair(Person("John", "Smith"), nullptr);
    EXPECT_EQ(e->GetIntegerValue(119, e->Player1(), nullptr), 0);
    EXPECT_EQ(e->GetFloatValue(120, nullptr, nullptr), 0.0);
    TDraw *pool = NewDraw(1, S("Pool"), nullptr, 2);
    TMatch *line = NewMatch(1, pool, 1000);
    line->SetEntry(e);
    // Must come before the lines below, which write through EntryStats().
    line->AddRankingStats();
    line->EntryStats()->CalcRanking = 2;
    line->EntryStats()->MatchPercentage = 50;
    line->EntryStats()->SetPercentage = 40;
    line->EntryStats()->GamePercentage = 30;
    EXPECT_EQ(e->GetIntegerValue(119, e->Player1(), nullptr), 2);
    // A manual ranking takes precedence over the calculated one: 1 replaces the 2 seen just
    // before, which showed while no manual ranking was set.
    line->EntryStats()->ManualRanking = 1;
    EXPECT_EQ(e->GetIntegerValue(119, e->Player1(), nullptr), 1);
    // The three percentages differ, so columns reading each other's value would be noticed.
    EXPECT_EQ(e->GetFloatValue(120, nullptr, nullptr), 50.0);
    EXPECT_EQ(e->GetFloatValue(121, nullptr, nullptr), 40.0);
    EXPECT_EQ(e->GetFloatValue(122, nullptr, nullptr), 30.0);
    EXPECT_EQ(e->GetFloatValue(123, nullptr, nullptr), 0.0);
}

} // namespace
