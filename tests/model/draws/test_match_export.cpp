// The match's export texts: the XML element (read back by the project's
// parser, with names that XML must escape), the press sentences, the
// team press line, the order-of-play lines and the players on the lines,
// and the rubbers' parts.

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/match_export.h"
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "xml/simple_xml.h"

#include "model/match_test_helpers.h"

namespace {

QString Get(const TXMLNode *node, const char *name)
{
    const TXMLAttribute *a = node ? node->FindAttribute(QString::fromLatin1(name)) : nullptr;
    return a ? a->Value : QStringLiteral("<none>");
}

} // namespace

class MatchExportTest : public MatchRecordTest {
protected:
    MatchExportTest()
    {
        // The event name holds an apostrophe, double quotes, an ampersand and angle brackets, so
        // an export that does not escape the E attribute cannot be read back.
        Event = NewEvent(7, QStringLiteral("Men's \"A\" & <B>"));
        Stage = T.Stages->Add();
        Stage->StageType = 1;
        // B starts value-initialised, so B.Draw may be used only after NewBracket has filled it;
        // the event and the stage are attached afterwards.
        B = NewBracket();
        B.Draw->Event = Event;
        B.Draw->Stage = Stage;
        Ned = Country("NED");
        Ger = Country("GER");
    }
    TCountry *Country(const char *code)
    {
        TCountry *c = T.Countries->Add();
        c->Code = QString::fromLatin1(code);
        return c;
    }
    // The country may be null. The export then still writes the player's C attribute, with an
    // empty value.
    TPlayer *Person(const QString &last, const QString &first, TCountry *country)
    {
        TPlayer *p = T.Players->Add();
        p->Name = last;
        p->FirstName = first;
        p->Country = country;
        return p;
    }
    // Side 1 and side 2 of the first semi-final get these players.
    void Players(TPlayer *a1, TPlayer *a2, TPlayer *b1, TPlayer *b2)
    {
        // The players are set on entries the bracket already has. A null partner leaves the second
        // place empty, and a later call overwrites the four places, as PressSentences does when it
        // moves from singles to doubles.
        B.Lines[0]->Entry()->SetPlayer1(a1);
        B.Lines[0]->Entry()->SetPlayer2(a2);
        B.Lines[1]->Entry()->SetPlayer1(b1);
        B.Lines[1]->Entry()->SetPlayer2(b2);
    }
    // A seed is kept on the record that joins an entry to a stage, not on the entry. It has to be
    // the same stage the constructor gave to the draw, because the match texts are expected to
    // show this seed.
    void Seed(TEntry *entry, int seed)
    {
        TStageEntry *se = T.StageEntries->Add();
        se->SetStage(Stage);
        se->SetEntry(entry);
        se->Seed1 = seed;
    }
    // Sets are numbered from 1, so {{6, 4}, {3, 6}} stores 6 and 4 in set 1, then 3 and 6 in set
    // 2. The winner is passed in and not worked out from the games, which lets a test combine any
    // winner with any score.
    void Score(TMatch *m, std::initializer_list<std::pair<int, int>> sets, int winner)
    {
        int n = 1;
        for (const auto &[a, b] : sets) {
            m->SetScores(n, 1, a);
            m->SetScores(n, 2, b);
            ++n;
        }
        m->SetWinner(winner);
    }

    TEvent *Event = nullptr;
    TStage *Stage = nullptr;
    Bracket B{};
    TCountry *Ned = nullptr;
    TCountry *Ger = nullptr;
};

// The element is checked twice. The raw text pins the blanks, line ends and escapes that disappear
// in parsing; the parsed document then shows that the values come back as they were stored.
TEST_F(MatchExportTest, MatchElementReadsBack)
{
    // Doubles with a full pair on side 1 and a single player on side 2: N4 and F4 are expected in
    // the element, but empty.
    Event->EventType = 2;
    TPlayer *a = Person(QStringLiteral("O'Neil & Sons"), QStringLiteral("Ann"), Ned);
    a->MiddleName = QStringLiteral("van");
    a->MemberID = QStringLiteral("M<1>");
    a->HasAsianName = true;
    // This player has no country, which must give an empty C2 and not drop the attribute.
    TPlayer *b = Person(QStringLiteral("\"Quoted\""), QStringLiteral("Bea"), nullptr);
    TPlayer *c = Person(QStringLiteral("<Smith>"), QStringLiteral("Cas"), Ger);
    Players(a, b, c, nullptr);
    // Only side 1 is seeded, so S1 reads 2 and S2 is empty.
    Seed(B.Lines[0]->Entry(), 2);
    B.Semi1->ID = 501;
    B.Semi1->RoundName = QStringLiteral("SF & co");
    B.Semi1->SetCourt(NewCourt(3, QStringLiteral("Court \"1\" <east>")));
    Score(B.Semi1, {{6, 4}, {3, 6}, {7, 5}}, 1);
    // The first official has a country and the second has none, so the two elements show both a
    // filled and an empty C.
    TOfficial *u = T.Officials->Add();
    u->Name = QStringLiteral("Ump & Re");
    u->Country = Ned;
    TOfficial *l = T.Officials->Add();
    l->Name = QStringLiteral("Line");
    B.Semi1->SetOfficial1(u);
    B.Semi1->SetOfficial2(l);

    const QString xml = B.Semi1->AsXML();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("  <MATCH ID=\"501\" E=\""))) << xml.toStdString();
    // The quotes, ampersand and brackets of the event name must be stored as entities. The
    // apostrophe before them is left out of this check.
    EXPECT_TRUE(xml.contains(QStringLiteral("&quot;A&quot; &amp; &lt;B&gt;")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("  </MATCH>")));
    // The official elements on the block's first line, the second with two
    // blanks after its name.
    EXPECT_TRUE(xml.contains(QStringLiteral("  <OFFICIALS>\r\n<OFFICIAL N=\"Ump &amp; Re\" F=\"\" M=\"\" C=\"NED\" "
                                            "ID=\"1\" /><OFFICIAL  N=\"Line\" F=\"\" M=\"\" C=\"\" ID=\"2\" />  "
                                            "</OFFICIALS>\r\n")))
        << xml.toStdString();
    // One SET element per stored set, in playing order, with the games of side 1 in S1.
    EXPECT_TRUE(xml.contains(QStringLiteral("  <SETS>\r\n    <SET S1=\"6\" S2=\"4\"/>\r\n    <SET S1=\"3\" "
                                            "S2=\"6\"/>\r\n    <SET S1=\"7\" S2=\"5\"/>\r\n  </SETS>\r\n")));
    // Without rubbers the whole block is left out, unlike the officials and sets, whose empty
    // blocks stay.
    EXPECT_FALSE(xml.contains(QStringLiteral("SUBMATCHES")));

    TSimpleXML doc;
    doc.LoadFromString(xml);
    const TXMLNode *m = doc.FindNode(u"MATCH");
    ASSERT_NE(m, nullptr) << xml.toStdString();
    const std::pair<const char *, QString> expected[] = {
        {"ID", QStringLiteral("501")},
        {"E", Event->FullName()},
        {"EID", QStringLiteral("7")},
        {"R", QStringLiteral("SF & co")},
        {"D", QStringLiteral("1")},
        {"CT", QStringLiteral("Court \"1\" <east>")},
        {"N1", QStringLiteral("O'Neil & Sons")},
        {"F1", QStringLiteral("Ann")},
        {"M1", QStringLiteral("van")},
        {"A1", QStringLiteral("1")},
        {"ID1", QStringLiteral("M<1>")},
        {"N2", QStringLiteral("\"Quoted\"")},
        {"A2", QStringLiteral("0")},
        {"N3", QStringLiteral("<Smith>")},
        {"N4", QString()},
        {"F4", QString()},
        {"C1", QStringLiteral("NED")},
        {"C2", QString()},
        {"C3", QStringLiteral("GER")},
        {"C4", QString()},
        {"S1", QStringLiteral("2")},
        {"S2", QString()},
        {"W", QStringLiteral("1")},
        {"CI", QStringLiteral("0")},
        {"S", B.Semi1->GetScore()},
        {"WO", QStringLiteral("<none>")},
        {"RET", QStringLiteral("<none>")},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(Get(m, name), value) << name;
    TXMLNodeList officials, sets;
    doc.FindNodeName(u"OFFICIAL", officials);
    // The size is asserted because the next lines index into the list.
    ASSERT_EQ(officials.size(), 2u);
    EXPECT_EQ(Get(officials[0], "N"), QStringLiteral("Ump & Re"));
    EXPECT_EQ(Get(officials[1], "ID"), QStringLiteral("2"));
    doc.FindNodeName(u"SET", sets);
    EXPECT_EQ(sets.size(), 3u);
}

// Shows which attributes vanish when they have nothing to say, and which blocks are written even
// when empty.
TEST_F(MatchExportTest, MatchElementOptionalParts)
{
    Players(Person(QStringLiteral("A"), QString(), Ned), nullptr, Person(QStringLiteral("B"), QString(), Ger), nullptr);
    // No court, no CT; another sport, no CI.
    T.Sport = 2;
    QString xml = B.Semi1->AsXML();
    EXPECT_FALSE(xml.contains(QStringLiteral(" CT=")));
    EXPECT_FALSE(xml.contains(QStringLiteral(" CI=")));
    // With no officials and no sets, the opening and closing lines of both blocks are still there.
    EXPECT_TRUE(xml.contains(QStringLiteral("  <OFFICIALS>\r\n  </OFFICIALS>\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("  <SETS>\r\n  </SETS>\r\n")));
    // Back on sport 0 the same match has its CI again, so the sport alone decides whether it is
    // written.
    T.Sport = 0;
    EXPECT_TRUE(B.Semi1->AsXML().contains(QStringLiteral(" CI=\"0\"")));

    // Statuses 1, 6, 8 and 15 give WO, statuses 2, 3, 16 and 19 give RET, and 0 and 4 give
    // neither. No status in the table gives both.
    struct Case {
        int status;
        const char *wo, *ret;
    } cases[] = {{0, "<none>", "<none>"}, {1, "1", "<none>"},     {6, "1", "<none>"}, {8, "1", "<none>"},
                 {15, "1", "<none>"},     {2, "<none>", "1"},     {3, "<none>", "1"}, {16, "<none>", "1"},
                 {19, "<none>", "1"},     {4, "<none>", "<none>"}};
    for (const Case &c : cases) {
        // The same match takes the next status in each pass, so the element is exported and parsed
        // anew. An attribute that does not apply is absent and never written as 0.
        B.Semi1->SetScoreStatus(c.status);
        TSimpleXML doc;
        doc.LoadFromString(B.Semi1->AsXML());
        const TXMLNode *m = doc.FindNode(u"MATCH");
        EXPECT_EQ(Get(m, "WO"), QString::fromLatin1(c.wo)) << c.status;
        EXPECT_EQ(Get(m, "RET"), QString::fromLatin1(c.ret)) << c.status;
    }
}

// The stored sides stay as they are; the flag exchanges names, countries, seeds and games on the
// way out.
TEST_F(MatchExportTest, ReverseHomeAwayExchangesTheSides)
{
    TPlayer *a = Person(QStringLiteral("Home"), QString(), Ned);
    TPlayer *b = Person(QStringLiteral("Away"), QString(), Ger);
    Players(a, nullptr, b, nullptr);
    // The seed is stored on side 2 and must therefore turn up as S1, with S2 empty.
    Seed(B.Lines[1]->Entry(), 4);
    Score(B.Semi1, {{6, 2}, {4, 6}}, 2);
    B.Semi1->ReverseHomeAway = true;
    const QString xml = B.Semi1->AsXML();
    TSimpleXML doc;
    doc.LoadFromString(xml);
    const TXMLNode *m = doc.FindNode(u"MATCH");
    EXPECT_EQ(Get(m, "N1"), QStringLiteral("Away"));
    EXPECT_EQ(Get(m, "N3"), QStringLiteral("Home"));
    EXPECT_EQ(Get(m, "C1"), QStringLiteral("GER"));
    EXPECT_EQ(Get(m, "S1"), QStringLiteral("4"));
    EXPECT_EQ(Get(m, "S2"), QString());
    EXPECT_EQ(Get(m, "S"), B.Semi1->GetReverseScore());
    // Each set is turned by itself: the stored 6-2 becomes 2-6 and 4-6 becomes 6-4.
    EXPECT_TRUE(xml.contains(QStringLiteral("<SET S1=\"2\" S2=\"6\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<SET S1=\"6\" S2=\"4\"/>")));
}

TEST_F(MatchExportTest, SideWithoutEntryShowsItsCaption)
{
    TMatch *final = B.Final;
    // The captions are taken before the flag is set, because Team1 and Team2 follow the flag
    // themselves. Read afterwards they would already be exchanged, and the last two checks would
    // compare the wrong sides.
    const QString caption1 = final->Team1(false, false, false);
    const QString caption2 = final->Team2(false, false, false);
    TSimpleXML doc;
    doc.LoadFromString(final->AsXML());
    const TXMLNode *m = doc.FindNode(u"MATCH");
    EXPECT_EQ(Get(m, "N1"), caption1);
    EXPECT_EQ(Get(m, "N3"), caption2);
    // A caption takes the place of the last name only: the first name stays empty and A1 is 0.
    EXPECT_EQ(Get(m, "F1"), QString());
    EXPECT_EQ(Get(m, "A1"), QStringLiteral("0"));
    // The caption belongs to its side also with the exchange.
    final->ReverseHomeAway = true;
    TSimpleXML reversed;
    reversed.LoadFromString(final->AsXML());
    m = reversed.FindNode(u"MATCH");
    EXPECT_EQ(Get(m, "N1"), caption2);
    EXPECT_EQ(Get(m, "N3"), caption1);
}

// The first argument of AsPress chooses the form of the names, the second the extra text after
// them. The seed in brackets appears whatever the extra is.
TEST_F(MatchExportTest, PressSentences)
{
    TClub *club = T.Clubs->Add();
    club->Name = QStringLiteral("LTC");
    TPlayer *a = Person(QStringLiteral("Jansen"), QStringLiteral("Piet"), Ned);
    TPlayer *b = Person(QStringLiteral("Vos"), QStringLiteral("Kees"), Ned);
    TPlayer *c = Person(QStringLiteral("Meier"), QStringLiteral("Uwe"), Ger);
    TPlayer *d = Person(QStringLiteral("Bakker"), QStringLiteral("Jan"), Ned);
    // The state is given to one player and the club to the other, so a sentence that picks the
    // wrong extra, or the extra of the wrong player, differs from the expected text.
    a->State = QStringLiteral("NH");
    c->SetClub(club);
    Players(a, nullptr, c, nullptr);
    Seed(B.Lines[0]->Entry(), 1);
    Score(B.Semi1, {{6, 4}, {6, 3}}, 1);
    // Taken while side 1 is the winner and used again at the end, where side 1 is made the winner
    // once more.
    const QString score = B.Semi1->GetScore();

    // Format 0 gives first and last name, 2 the last name, 9 no name. Extra 7 adds the country, 6
    // the state, 15 the club, 0 nothing. An empty extra keeps its commas, as in "Jansen (1), ,
    // def. Meier".
    struct Case {
        int nameFormat, extra;
        QString text;
    } singles[] = {
        {0, 7, "Piet Jansen (1), NED, def. Uwe Meier, GER, " + score + "."},
        {2, 6, "Jansen (1), NH, def. Meier, , " + score + "."},
        {2, 15, "Jansen (1), , def. Meier, LTC, " + score + "."},
        {2, 0, "Jansen (1), , def. Meier, , " + score + "."},
        {9, 7, " (1), NED, def. , GER, " + score + "."},
    };
    for (const Case &s : singles)
        EXPECT_EQ(B.Semi1->AsPress(s.nameFormat, s.extra), s.text) << s.nameFormat << " " << s.extra;
    // The winner of side 2 is named first, with the score from its side.
    B.Semi1->SetWinner(2);
    EXPECT_EQ(B.Semi1->AsPress(2, 7),
              "Meier, GER, def. Jansen (1), NED, " + B.Semi1->GetReverseScore() + QStringLiteral("."));

    // Doubles: one country for partners of the same country, both when
    // they differ.
    Event->EventType = 2;
    // Side 1 has two NED players and names the country once, after the seed; side 2 mixes GER and
    // NED, so each name is followed by its own country.
    Players(a, b, c, d);
    B.Semi1->SetWinner(1);
    EXPECT_EQ(B.Semi1->AsPress(2, 7),
              "Jansen and Vos (1), NED, def. Meier, GER, and Bakker, NED, " + score + QStringLiteral("."));
}

TEST_F(MatchExportTest, TeamPressLine)
{
    Players(Person(QStringLiteral("Home"), QString(), nullptr), nullptr,
            Person(QStringLiteral("Away"), QString(), nullptr), nullptr);
    Score(B.Semi1, {{6, 1}}, 1);
    // The expected line is put together from the match's own captions, with seeds asked for, so
    // this checks the joining: a dash between the sides and one blank before the score.
    EXPECT_EQ(B.Semi1->AsTeamPress(), B.Semi1->Team1(false, false, true) + QStringLiteral(" - ") +
                                          B.Semi1->Team2(false, false, true) + u' ' + B.Semi1->GetScore());
    // The CSV text is empty even for a match with players and a result.
    EXPECT_EQ(B.Semi1->AsCSV(), QString());
}

TEST_F(MatchExportTest, PlayersOnTheLines)
{
    TPlayer *a = Person(QStringLiteral("A1"), QString(), nullptr);
    TPlayer *a2 = Person(QStringLiteral("A2"), QString(), nullptr);
    TPlayer *b = Person(QStringLiteral("B1"), QString(), nullptr);
    TPlayer *b2 = Person(QStringLiteral("B2"), QString(), nullptr);
    Players(a, a2, b, b2);
    TMatch *m = B.Semi1;
    struct Case {
        int eventType;
        bool reverse;
        TPlayer *lines[4];
    } cases[] = {
        {1, false, {a, nullptr, b, nullptr}},
        {1, true, {b, nullptr, a, nullptr}},
        {2, false, {a2, a, b, b2}},
        {2, true, {b2, b, a, a2}},
    };
    for (const Case &c : cases) {
        Event->EventType = c.eventType;
        m->ReverseHomeAway = c.reverse;
        for (int line = 1; line <= 4; ++line)
            EXPECT_EQ(m->GetPlayerOnLine(line), c.lines[line - 1]) << c.eventType << c.reverse << line;
        // Numbers outside 1 to 4 give null and raise no error.
        EXPECT_EQ(m->GetPlayerOnLine(0), nullptr);
        EXPECT_EQ(m->GetPlayerOnLine(5), nullptr);
    }
}

// Items 1 and 2 carry side 1, with the second player and the seed on item 1; items 3 and 4 carry
// side 2 in stored order. The first player of a pair is followed by a slash.
TEST_F(MatchExportTest, OrderOfPlayLines)
{
    TPlayer *a = Person(QStringLiteral("Jansen"), QStringLiteral("Piet"), Ned);
    TPlayer *a2 = Person(QStringLiteral("Vos"), QStringLiteral("Kees"), Ned);
    TPlayer *b = Person(QStringLiteral("Meier"), QStringLiteral("Uwe"), Ger);
    TPlayer *b2 = Person(QStringLiteral("Kahn"), QStringLiteral("Olli"), nullptr);
    Event->EventType = 2;
    Players(a, a2, b, b2);
    Seed(B.Lines[0]->Entry(), 3);
    TMatch *m = B.Semi1;
    // Side 2 wins, so the lines of items 3 and 4 must come back bold.
    m->SetWinner(2);
    // Both flags are results of OOPLine and are reused from call to call. A row that expects false
    // after a bold one shows that the flag is written each time and not merely switched on.
    bool bold = false, italic = false;
    // Extra 1 adds country and seed, and a player without a country gets no empty brackets. Style
    // 1 puts initials in place of the name. Item 5 is past the last line and gives empty text that
    // is not bold.
    struct Case {
        int item, extra, style;
        QString text;
        bool bold;
    } cases[] = {
        {1, 1, 0, QStringLiteral("Kees Vos (NED) [3]"), false}, {2, 1, 0, QStringLiteral("Piet Jansen (NED) /"), false},
        {3, 1, 0, QStringLiteral("Uwe Meier (GER) /"), true},   {4, 1, 0, QStringLiteral("Olli Kahn"), true},
        {4, 0, 0, QStringLiteral("Olli Kahn"), true},           {1, 1, 1, a2->Initials(), false},
        {2, 1, 1, a->Initials() + QStringLiteral(" /"), false}, {5, 1, 0, QString(), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(m->OOPLine(c.item, bold, italic, c.extra, c.style), c.text) << c.item << " " << c.style;
        EXPECT_EQ(bold, c.bold) << c.item;
        EXPECT_FALSE(italic);
    }

    // A side without entry: its candidates, in italics.
    QString first, second;
    // The two candidates take the same places as a pair: the first on item 2, the second on item 1
    // after "or". With a single candidate, item 1 is empty.
    B.Final->PossibleTeam1(first, second);
    EXPECT_EQ(B.Final->OOPLine(2, bold, italic, 1, 0), first);
    EXPECT_TRUE(italic);
    EXPECT_EQ(B.Final->OOPLine(1, bold, italic, 1, 0), second.isEmpty() ? QString() : "or " + second);
}

TEST_F(MatchExportTest, RubberParts)
{
    TPlayer *a = Person(QStringLiteral("A & a"), QString(), Ned);
    TPlayer *a2 = Person(QStringLiteral("A2"), QString(), Ned);
    TPlayer *b = Person(QStringLiteral("B"), QString(), Ger);
    TPlayer *b2 = Person(QStringLiteral("B2"), QString(), nullptr);
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->ID = 9;
    // Type 3 with number 2 is written as MD2. Further down, type 1 with number 0 is written as MS,
    // so a zero number is not shown.
    rubber->MatchType = 3;
    rubber->MatchTypeNo = 2;
    // The rubber is tied in from both ends: Match leads it to the team match, whose reversal it
    // follows, and SubMatches makes the team match export it.
    rubber->Match = B.Semi1;
    rubber->Team1Player1 = a;
    rubber->Team1Player2 = a2;
    rubber->Team2Player1 = b;
    rubber->Team2Player2 = b2;
    B.Semi1->SubMatches.Add(rubber);

    const QString xml = B.Semi1->AsXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("  </SETS>\r\n  <SUBMATCHES>\r\n  <SUBMATCH ID=\"9\" E=\"MD2\" D=\"1\"")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("  </SUBMATCH>\r\n  </SUBMATCHES>\r\n  </MATCH>")));
    TSimpleXML doc;
    doc.LoadFromString(xml);
    const TXMLNode *s = doc.FindNode(u"MATCH\\SUBMATCHES\\SUBMATCH");
    ASSERT_NE(s, nullptr) << xml.toStdString();
    EXPECT_EQ(Get(s, "N1"), QStringLiteral("A & a"));
    EXPECT_EQ(Get(s, "N4"), QStringLiteral("B2"));
    // The match element writes 0 for a player without the Asian name flag; a rubber has no such
    // attribute at all.
    EXPECT_EQ(Get(s, "A1"), QStringLiteral("<none>"));
    EXPECT_EQ(Get(s, "C3"), QStringLiteral("GER"));
    EXPECT_EQ(Get(s, "CT"), QStringLiteral("<none>"));

    // The flag is set on the team match alone, yet the rubber's names and lines change sides with
    // it.
    B.Semi1->ReverseHomeAway = true;
    TSimpleXML reversed;
    reversed.LoadFromString(B.Semi1->AsXML());
    s = reversed.FindNode(u"MATCH\\SUBMATCHES\\SUBMATCH");
    EXPECT_EQ(Get(s, "N1"), QStringLiteral("B"));
    EXPECT_EQ(rubber->GetPlayerOnLine(1), b2);
    EXPECT_EQ(rubber->GetPlayerOnLine(3), a);
    B.Semi1->ReverseHomeAway = false;
    EXPECT_EQ(rubber->GetPlayerOnLine(1), a2);
    EXPECT_EQ(rubber->GetPlayerOnLine(2), a);

    // Only the start is compared; the blank at its end separates the players from the score.
    EXPECT_TRUE(rubber->AsPress(2).startsWith(QStringLiteral("MD2: A & a / A2 - B / B2 ")));
    rubber->MatchType = 1;
    rubber->MatchTypeNo = 0;
    EXPECT_TRUE(rubber->AsPress(2).startsWith(QStringLiteral("MS: A & a - B ")));
    EXPECT_EQ(rubber->GetPlayerOnLine(1), a);
    EXPECT_EQ(rubber->GetPlayerOnLine(2), nullptr);
}

// The rubber's own result: winner, score status, score texts and only
// the first five sets, exchanged with the team match's reversal.
TEST_F(MatchExportTest, RubberResultAndFiveSets)
{
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->ID = 10;
    rubber->MatchType = 1;
    rubber->Match = B.Semi1;
    B.Semi1->SubMatches.Add(rubber);
    // The winner is set by hand to side 2, though side 1 has four of the six sets below. W must
    // repeat the stored winner and not count sets.
    rubber->Winner = 2;
    rubber->ScoreStatus = 2;
    // Six sets are one more than the SET elements take. The sixth, 6-0, must be missing there but
    // remain in the S text and in the press line.
    const int games[6][2] = {{6, 4}, {4, 6}, {6, 3}, {3, 6}, {7, 5}, {6, 0}};
    for (int n = 0; n < 6; ++n) {
        rubber->SetScores(n + 1, 1, games[n][0]);
        rubber->SetScores(n + 1, 2, games[n][1]);
    }
    const QString xml = B.Semi1->AsXML();
    TSimpleXML doc;
    doc.LoadFromString(xml);
    const TXMLNode *s = doc.FindNode(u"MATCH\\SUBMATCHES\\SUBMATCH");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Get(s, "W"), QStringLiteral("2"));
    EXPECT_EQ(Get(s, "RET"), QStringLiteral("1"));
    // The search covers the whole document. The team match has no sets of its own here, so the
    // five found are the rubber's.
    TXMLNodeList sets;
    doc.FindNodeName(u"SET", sets);
    EXPECT_EQ(Get(s, "S"), QStringLiteral("6-4 4-6 6-3 3-6 7-5 6-0 Ret."));
    EXPECT_EQ(Get(s, "WO"), QStringLiteral("<none>"));
    ASSERT_EQ(sets.size(), 5);
    // The last element is set five, 7-5, so the export drops from the end.
    EXPECT_EQ(Get(sets[4], "S1"), QStringLiteral("7"));
    EXPECT_EQ(Get(sets[4], "S2"), QStringLiteral("5"));
    EXPECT_TRUE(rubber->AsPress(2).endsWith(QStringLiteral(" 6-4 4-6 6-3 3-6 7-5 6-0 Ret.")))
        << rubber->AsPress(2).toStdString();

    B.Semi1->ReverseHomeAway = true;
    TSimpleXML reversed;
    reversed.LoadFromString(B.Semi1->AsXML());
    s = reversed.FindNode(u"MATCH\\SUBMATCHES\\SUBMATCH");
    ASSERT_NE(s, nullptr);
    // Each set is turned and the order of the sets kept; the "Ret." at the end does not depend on
    // the sides.
    EXPECT_EQ(Get(s, "S"), QStringLiteral("4-6 6-4 3-6 6-3 5-7 0-6 Ret."));
    TXMLNodeList reversedSets;
    reversed.FindNodeName(u"SET", reversedSets);
    ASSERT_EQ(reversedSets.size(), 5);
    EXPECT_EQ(Get(reversedSets[0], "S1"), QStringLiteral("4"));

    // Status 1 on the same rubber gives WO, just as it does on a match.
    rubber->ScoreStatus = 1;
    TSimpleXML walkover;
    walkover.LoadFromString(B.Semi1->AsXML());
    EXPECT_EQ(Get(walkover.FindNode(u"MATCH\\SUBMATCHES\\SUBMATCH"), "WO"), QStringLiteral("1"));
    B.Semi1->ReverseHomeAway = false;
}
