// Draw queries: kinds and readiness, who finished where, the place texts,
// names, the ITF status codes, the writers of the event and stage lists,
// and the draw's XML export read back by the project's parser.

#include "model/draw_fixture.h"

#include "model/competition/league.h"
#include "model/competition/link.h"
#include "model/draws/entry_stats.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/stat.h"
#include "model/vocabulary/winners.h"
#include "xml/simple_xml.h"

#include <QLocale>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

class DrawQueriesTest : public DrawTest {
protected:
    // Winner and score status are both set before ProcessWinner, which carries the winner on to
    // the next cell. Scores are not needed, so tests that need them set them beforehand.
    TMatch *Result(TDraw *d, int planning, int winner, int scoreStatus = 0)
    {
        TMatch *m = Cell(d, planning);
        EXPECT_NE(m, nullptr) << planning;
        m->SetWinner(winner);
        m->SetScoreStatus(scoreStatus);
        m->ProcessWinner();
        return m;
    }

    TDraw *Bracket(int size)
    {
        TDraw *d = KnockOut(size);
        for (int line = 1; line <= size; ++line)
            Place(d, line, QString(QChar(u'A' + line - 1)));
        return d;
    }

    // Keeps the order of the list, so expected strings also fix the order of entries sharing a
    // place. Each entry must have a first player.
    static QString Names(const TEntryList &list)
    {
        QStringList names;
        for (const TEntry *e : list)
            names << e->Player1()->Name;
        return names.join(u' ');
    }

    // The list starts with an entry that has been given no player, so a query that merely appended
    // would not pass. Each call leaves one more such entry in T.Entries, which matters to a test
    // that reads entries by index.
    QString Places(const TDraw *d, int position)
    {
        TEntryList list;
        list.Add(T.Entries->Add()); // cleared first
        d->WinnerByPos(list, position);
        return Names(list);
    }
};

TEST_F(DrawQueriesTest, WinnerByPosOfAKnockOut)
{
    TDraw *d = Bracket(4);
    EXPECT_EQ(Places(d, 2), ""); // the final has no winner yet
    // A wins the upper half and D the lower, so the final is A against D and its side 2 is D.
    Result(d, 2001, WinnerSide1);
    Result(d, 2002, WinnerSide2);
    Result(d, 1001, WinnerSide2);
    EXPECT_EQ(Places(d, 1), "D");
    EXPECT_EQ(Places(d, 2), "A");
    // Without play-off and repechage both beaten semi-finalists are third.
    EXPECT_EQ(Places(d, 3), "B C");
    EXPECT_EQ(Places(d, 4), "");
    // A place beyond the size of the draw gives an empty list, not an error.
    EXPECT_EQ(Places(d, 5), "");
}

TEST_F(DrawQueriesTest, WinnerByPosWithPlayOffAndWithRepechage)
{
    TDraw *d = Bracket(4);
    d->PlayOffSize = 4;
    // The two extra cells stand for places 3 and 4. Filling them by hand with B and C separates
    // the beaten semi-finalists without any match being played.
    AddCells(d, {{1003, 0, 0, 0, 0}, {1004, 0, 0, 0, 0}});
    Cell(d, 1003)->SetEntry(Cell(d, 3002)->Entry());
    Cell(d, 1004)->SetEntry(Cell(d, 3003)->Entry());
    EXPECT_EQ(Places(d, 3), "B");
    EXPECT_EQ(Places(d, 4), "C");

    TDraw *r = Bracket(4);
    r->Consolation = 6;
    // With a repechage the third places come from these two cells, not from the semi-finals. A and
    // D are put in so that the answer cannot be mistaken for the "B C" of the plain bracket.
    AddCells(r, {{101001, 0, 0, 0, 0}, {101002, 0, 0, 0, 0}});
    Cell(r, 101001)->SetEntry(Cell(r, 3001)->Entry());
    Cell(r, 101002)->SetEntry(Cell(r, 3004)->Entry());
    EXPECT_EQ(Places(r, 3), "A D");
    // A negative place is answered with an empty list as well.
    EXPECT_EQ(Places(r, -1), "");
}

TEST_F(DrawQueriesTest, FinalWonAgainstAByeHasNoSecondPlace)
{
    TDraw *d = KnockOut(2);
    Place(d, 1, "A");
    // A has no opponent and moves on to win the final cell. The beaten side holds no entry, so
    // place 2 stays empty instead of listing a bye.
    d->ForwardByes();
    EXPECT_EQ(Places(d, 1), "A");
    EXPECT_EQ(Places(d, 2), "");
}

TEST_F(DrawQueriesTest, WinnerByPosOfAQualifyingDrawAndAPool)
{
    // A qualifying draw of 8 ending at 2 qualifiers: rows 2 (the
    // qualifiers) to 4.
    TDraw *q = NewStructureDraw(6, 8);
    q->DrawEndSize = 2;
    // Each row gives a cell's planning number, then the two cells that supply its sides; the
    // fourth number is the cell its winner goes to. There is no 1001 here, since play stops at the
    // qualifiers.
    AddCells(q, {
                    {2001, 3001, 3002, 0, 0},
                    {2002, 3003, 3004, 0, 0},
                    {3001, 0, 0, 2001, 0},
                    {3002, 0, 0, 2001, 0},
                    {3003, 0, 0, 2002, 0},
                    {3004, 0, 0, 2002, 0},
                });
    const char *names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(NewPlayer(100 + i, names[i]));
        Cell(q, 3001 + i)->SetEntry(e);
    }
    // B wins 2001 and C wins 2002. The places then run match by match: B and A from the first, C
    // and D from the second.
    Result(q, 2001, WinnerSide2);
    Result(q, 2002, WinnerSide1);
    EXPECT_EQ(Places(q, 1), "B");
    EXPECT_EQ(Places(q, 2), "A");
    EXPECT_EQ(Places(q, 3), "C");
    EXPECT_EQ(Places(q, 4), "D");

    T.PointsType = 3; // ranked by matches won
    TDraw *pool = Pool(4);
    for (int line = 1; line <= 4; ++line)
        Place(pool, line, QString(QChar(u'P' + line - 1)));
    // Cell 1002 is P against Q and 3004 is R against S. Both get the same 6-2 set, so nothing in
    // the scores separates the two winners or the two losers.
    for (int planning : {1002, 3004}) {
        Cell(pool, planning)->SetScores(1, 1, 6);
        Cell(pool, planning)->SetScores(1, 2, 2);
        Result(pool, planning, WinnerSide1);
    }
    // P and R won, Q and S lost: two share place 1, two place 3.
    EXPECT_EQ(Places(pool, 1), "P R");
    EXPECT_EQ(Places(pool, 3), "Q S");
}

TEST_F(DrawQueriesTest, FormatPlacesCountsFromTheDrawsFirstPlace)
{
    TDraw *d = KnockOut(4);
    d->SetPosition(5);
    // The first place is added as an offset: with 5 as first place, 1 to 4 become 1+4 to 4+4.
    EXPECT_EQ(d->FormatPlaces(1, 4), "Position 5-8");
    TDraw *q = NewStructureDraw(6, 16);
    q->DrawEndSize = 4;
    // In a qualifying draw the places of the qualifiers are taken off: with 4 qualifiers, 5 to 8
    // become 1 to 4.
    EXPECT_EQ(q->FormatPlaces(5, 8), "Position 1-4");
    // Starting from 5 shows that a value below 1 is replaced by 1; had it been ignored, the
    // position would still be 5.
    d->SetPosition(0);
    EXPECT_EQ(d->Position, 1);
    d->SetPosition(-3);
    EXPECT_EQ(d->Position, 1);
}

TEST_F(DrawQueriesTest, DrawSizeStringAndNames)
{
    TDraw *q = NewStructureDraw(6, 32);
    q->DrawEndSize = 4;
    EXPECT_EQ(q->DrawSizeString(), "32 > 4");
    EXPECT_EQ(KnockOut(16)->DrawSizeString(), "16");

    TEvent *event = NewEvent(1, "Boys U12");
    TDraw *a = KnockOut(4);
    a->Name = "boys u12";
    a->SetEvent(event);
    // Has to be checked before the other draws join the event, because the display name depends on
    // how many draws the event has.
    EXPECT_EQ(a->DrawName(), event->FullName()); // the only draw
    TDraw *b = KnockOut(4);
    b->Name = "Plate";
    b->SetEvent(event);
    TDraw *c = KnockOut(4);
    c->Name = "Other";
    c->SetEvent(event);
    // The comparison with the event's name ignores case, and the draw's own spelling is what comes
    // out.
    EXPECT_EQ(a->DrawName(), "boys u12"); // named like its event
    EXPECT_EQ(b->DrawName(), event->FullName() + " - Plate");
    EXPECT_EQ(b->FullDrawName(), event->FullName() + " - Plate");
    // The full name does not drop a repeated name: it joins event and draw even where the display
    // name shows just one of them.
    EXPECT_EQ(a->FullDrawName(), event->FullName() + " - boys u12");
}

// The event-first form a narrow list shows: the event's own name, the
// draw's where the display name has it, then the category (league) in
// parentheses; what the display name does not repeat, it does not either.
TEST_F(DrawQueriesTest, TheEventFirstNameStartsWithTheEventsOwnName)
{
    TLeague *seniors = T.Leagues->Add();
    seniors->Name = "Seniors Women";
    TEvent *minus57 = NewEvent(1, "-57 kg");
    minus57->SetLeague(seniors);
    TDraw *only = KnockOut(4);
    only->Name = "Main Draw";
    only->SetEvent(minus57);
    EXPECT_EQ(only->DrawName(), "Seniors Women -57 kg");
    EXPECT_EQ(only->DrawNameEventFirst(), "-57 kg (Seniors Women)");
    // A second draw in the event makes the draw's own name necessary, so it now appears between
    // the event and the category.
    TDraw *pool = KnockOut(4);
    pool->Name = "Pool A";
    pool->SetEvent(minus57);
    EXPECT_EQ(pool->DrawName(), "Seniors Women -57 kg - Pool A");
    EXPECT_EQ(pool->DrawNameEventFirst(), "-57 kg - Pool A (Seniors Women)");
    // A draw named as its event: once.
    only->Name = "-57 kg";
    EXPECT_EQ(only->DrawNameEventFirst(), "-57 kg (Seniors Women)");
    // A draw name equal to the category and event together also counts as a repeat and is left
    // out.
    only->Name = "Seniors Women -57 kg";
    EXPECT_EQ(only->DrawNameEventFirst(), "-57 kg (Seniors Women)");

    // Without a category, or one named as the event: the event's name.
    TEvent *open = NewEvent(2, "Open");
    TDraw *openDraw = KnockOut(4);
    openDraw->SetEvent(open);
    EXPECT_EQ(openDraw->DrawNameEventFirst(), "Open");
    TLeague *sameName = T.Leagues->Add();
    // Differs from the event's name in case alone, which is enough to suppress the parentheses.
    sameName->Name = "open";
    open->SetLeague(sameName);
    EXPECT_EQ(openDraw->DrawNameEventFirst(), openDraw->DrawName());
    // Without an event, or an event without a name: the display name.
    TDraw *alone = KnockOut(4);
    alone->Name = "Alone";
    EXPECT_EQ(alone->DrawNameEventFirst(), "Alone");
    TEvent *unnamed = NewEvent(3, "");
    unnamed->SetLeague(seniors);
    alone->SetEvent(unnamed);
    EXPECT_EQ(alone->DrawNameEventFirst(), alone->DrawName());
}

TEST_F(DrawQueriesTest, ITFStatusCodes)
{
    // This draw has no cells at all, unlike the one at the end of the test, which has cells but no
    // entries. Both must give the same code.
    TDraw *empty = NewStructureDraw(1, 4);
    EXPECT_EQ(empty->ITFStatusCode(), "TP");
    EXPECT_EQ(empty->ITFJuniorStatusCode(), 1);

    TDraw *d = Bracket(4);
    EXPECT_EQ(d->ITFStatusCode(), "IP"); // the final has no sides yet
    EXPECT_EQ(d->ITFJuniorStatusCode(), 2);
    // A walkover counts as a finished match, so three of them complete the draw. The text and
    // junior codes move in step: TP with 1, IP with 2, C with 3.
    Result(d, 2001, WinnerSide1, ScoreStatusWalkover);
    Result(d, 2002, WinnerSide2, ScoreStatusWalkover);
    Result(d, 1001, WinnerSide1, ScoreStatusWalkover);
    EXPECT_EQ(d->ITFStatusCode(), "C");
    EXPECT_EQ(d->ITFJuniorStatusCode(), 3);

    TDraw *none = KnockOut(4);
    EXPECT_EQ(none->ITFStatusCode(), "TP"); // every match without sides
}

TEST_F(DrawQueriesTest, ReadyEmptyAndRankingUnique)
{
    TDraw *d = Bracket(4);
    EXPECT_FALSE(d->Ready());
    EXPECT_FALSE(d->IsEmpty());
    EXPECT_TRUE(d->HasEntries());
    Result(d, 2001, WinnerSide1);
    Result(d, 2002, WinnerSide1);
    // Both semi-finals are decided but the final is not, so the draw is still not ready.
    EXPECT_FALSE(d->Ready());
    Result(d, 1001, WinnerSide1);
    EXPECT_TRUE(d->Ready());
    EXPECT_FALSE(KnockOut(4)->Ready());
    EXPECT_TRUE(KnockOut(4)->IsEmpty());

    TDraw *pool = Pool(4);
    for (int line = 1; line <= 4; ++line)
        Place(pool, line, QString(QChar(u'P' + line - 1)));
    // Runs before the lambda is used, because the lambda writes through EntryStats() and needs the
    // standings to exist.
    pool->CalculateRanking();
    auto rank = [pool](int line, int value) { pool->EntryMatchByLineNr(line)->EntryStats()->ManualRanking = value; };
    rank(1, 1);
    rank(2, 2);
    rank(3, 2);
    rank(4, 4);
    EXPECT_FALSE(pool->IsRankingUnique());
    // From here the ranks become 1, 4, 3, 4, so the one shared place is the last.
    rank(2, 4);
    rank(3, 3);
    rank(2, 4);
    rank(4, 4);
    EXPECT_TRUE(pool->IsRankingUnique()); // sharing the last place is allowed
}

TEST_F(DrawQueriesTest, LinksAndLastScheduledMatch)
{
    TDraw *pool = Pool(3);
    TDraw *ko = KnockOut(4);
    EXPECT_FALSE(pool->LinksTo(ko));
    TLink *link = T.Links->Add();
    link->SetSourceDraw(pool);
    link->SourceRanking = 1;
    // Knowing its source is not enough for a link; a cell of the target draw has to carry it
    // before the pool counts as linked.
    EXPECT_FALSE(pool->LinksTo(ko));
    Cell(ko, 3001)->SetLink(link);
    EXPECT_TRUE(pool->LinksTo(ko));
    // The pool has no results, so no entry has come through the link yet. It is counted as
    // waiting, not as incorrect.
    EXPECT_EQ(pool->UnforwardedLinks(), 1);
    EXPECT_EQ(pool->InCorrectLinks(), 0);

    EXPECT_EQ(ko->LastScheduledMatch(), nullptr);
    Cell(ko, 2001)->SetPlayTime(At(2, 10, 0));
    Cell(ko, 2002)->SetPlayTime(At(2, 10, 0));
    Cell(ko, 1001)->SetPlayTime(At(2, 9, 0));
    // The time decides, not the round: the final at 9:00 loses to the semi-finals at 10:00. Of the
    // two equal times the first cell is kept.
    EXPECT_EQ(ko->LastScheduledMatch(), Cell(ko, 2001));
}

TEST_F(DrawQueriesTest, FindMatchByCaptions)
{
    TDraw *d = Bracket(4);
    EXPECT_EQ(d->FindMatch("a", "B"), Cell(d, 2001));
    // A caption of nothing but spaces finds no match, even though the other caption exists in the
    // draw.
    EXPECT_EQ(d->FindMatch("   ", "B"), nullptr);
    // A and C are both in the draw, but no match has them as its two sides.
    EXPECT_EQ(d->FindMatch("A", "C"), nullptr);
    TMatchList found;
    // Puts an unrelated match in the list first, so the count of 1 below proves that FindMatches
    // clears what it is given.
    found.Add(Cell(d, 1001));
    d->FindMatches("C", "d", found);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.First(), Cell(d, 2002));
    EXPECT_EQ(d->FindMatchHomeAway(Cell(d, 3003)->Entry()->Player1(), Cell(d, 3004)->Entry()->Player1()),
              Cell(d, 2002));
    // The final has no sides yet, so a plain comparison of players would pair it with two null
    // pointers. The query has to return null instead.
    EXPECT_EQ(d->FindMatchHomeAway(nullptr, nullptr), nullptr);
}

TEST_F(DrawQueriesTest, EventAndStageWritersKeepTheirLists)
{
    TEvent *e1 = NewEvent(1, "MS");
    TEvent *e2 = NewEvent(2, "WS");
    TStage *s1 = T.Stages->Add();
    TDraw *d = KnockOut(4);
    d->SetEvent(e1);
    d->SetStage(s1);
    EXPECT_TRUE(e1->Draws.Contains(d));
    EXPECT_TRUE(s1->Draws.Contains(d));
    // Changing the event takes the draw out of the old event's list and adds it once to the new
    // one, so the two sides of the relation stay consistent.
    d->SetEvent(e2);
    EXPECT_FALSE(e1->Draws.Contains(d));
    EXPECT_EQ(e2->Draws.Count(), 1);
    d->SetStage(nullptr);
    EXPECT_FALSE(s1->Draws.Contains(d));
    // Two draws that both lack a stage count as being in the same stage.
    EXPECT_TRUE(d->IsSameStage(KnockOut(4)));
    s1->StageType = 2;
    d->SetStage(s1);
    EXPECT_TRUE(d->ShowAsQualification());
    // A draw with a stage and one without differ, whatever the type of the stage.
    EXPECT_FALSE(d->IsSameStage(KnockOut(4)));
}

TEST_F(DrawQueriesTest, InitPrintModifiedStoresWithoutSaving)
{
    TDraw *d = KnockOut(4);
    int saved = 0;
    // Counts save requests, so the test can tell a value that was just stored from one that was
    // also written out.
    T.OnSaveDraw = [&](TDraw *) { ++saved; };
    d->InitPrintModified(true);
    EXPECT_TRUE(d->PrintModified);
    EXPECT_EQ(saved, 0);
    d->DrawLoading = true;
    // While the draw is loading the setter does nothing: the flag keeps its earlier true and no
    // save is requested.
    d->SetPrintModified(false);
    EXPECT_TRUE(d->PrintModified);
    EXPECT_EQ(saved, 0);
    QStringList html;
    d->AsHTML(html);
    EXPECT_EQ(html, QStringList({"not implemented"}));
}

// ---------------------------------------------------------------------------
// The XML export

TEST_F(DrawQueriesTest, AsXMLIsWellFormedAndReadsBackWithEscapedNames)
{
    TEvent *event = NewEvent(7, "Boys & <Girls>");
    event->EventType = 2;
    TStage *stage = T.Stages->Add();
    stage->ID = 3;
    stage->StageType = 1;
    stage->SetEvent(event);
    TDraw *d = Pool(3);
    d->Name = "Pool \"A\" & <B>";
    d->SetEvent(event);
    d->SetStage(stage);
    d->Columns = 4;
    // Emptied first so that the standings export exactly the two statistics added below, in that
    // order.
    T.StatList.Clear();
    TStat *points = T.Stats->Add();
    points->StatID = 2;
    points->Caption = "Match Points";
    TStat *won = T.Stats->Add();
    won->StatID = 4;
    won->Caption = "Won";
    T.StatList.Add(points);
    T.StatList.Add(won);
    // The names cover the characters with a special meaning in XML: apostrophe, ampersand, angle
    // brackets and double quotes.
    const QString names[] = {"O'Neil & Sons", "<Smith>", "\"Quoted\""};
    // The IDs become 41, 42 and 43, which the entry and standings checks below rely on.
    for (int line = 1; line <= 3; ++line)
        Place(d, line, names[line - 1])->ID = 40 + line;
    TCourt *court = NewCourt(5, "Court <1> & \"2\"");
    TMatch *m = Cell(d, 1002);
    m->SetCourt(court);
    m->RoundName = "RR1 & more";
    m->SetWinner(WinnerSide1);
    m->ProcessWinner();

    QStringList xml;
    d->AsXML(xml);
    const QString text = xml.join(QStringLiteral("\r\n"));
    QXmlStreamReader reader(text);
    // The reader finds errors only as it reads, so the whole text is consumed before asking. An
    // error also makes atEnd() true, so the loop ends on broken input.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << text.toStdString();

    // The ampersand is replaced first; done later, it would escape the ampersands of &lt; and &gt;
    // a second time. NAME carries the event's name because this is its only draw, while DRAWNAME
    // keeps the draw's own.
    EXPECT_EQ(xml.first(), "  <DRAW ID=\"" + QString::number(d->ID) +
                               "\" DRAWTYPE=\"2\" DRAWSIZE=\"3\" DRAWENDSIZE=\"0\" NAME=\"" +
                               event->FullName().replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;") +
                               "\" DRAWNAME=\"Pool &quot;A&quot; &amp; "
                               "&lt;B&gt;\" COLUMNS=\"4\" DOUBLES=\"-1\" PLAYOFF=\"0\" EVENT=\"7\" STAGE=\"3\" "
                               "POSITION=\"1\">");
    EXPECT_EQ(xml.last(), "  </DRAW>");
    EXPECT_TRUE(xml.contains("  <MATCHES>"));
    EXPECT_TRUE(xml.contains("    </MATCH>"));

    TSimpleXML doc;
    doc.LoadFromString(text);
    TXMLNode *draw = doc.FindNode(u"DRAW");
    ASSERT_NE(draw, nullptr);
    // Compared with the unescaped name, so this checks that the parser undoes what the writer
    // escaped.
    EXPECT_EQ(draw->FindAttribute(u"DRAWNAME")->Value, d->Name);
    TXMLNodeList entries;
    doc.FindNodeName(u"ENTRY", entries);
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i]->FindAttribute(u"ID")->Value, QString::number(41 + i));
        // Reading T.Entries by index works because this test adds no entries other than the three
        // placed above.
        EXPECT_EQ(entries[i]->FindAttribute(u"NAME1")->Value, T.Entries->Items(i)->Player1()->FormatName());
    }
    TXMLNodeList matches;
    doc.FindNodeName(u"MATCH", matches);
    EXPECT_EQ(static_cast<int>(matches.size()), d->Matches.Count());
    bool courtFound = false;
    for (const TXMLNode *n : matches) {
        // The attribute can be absent, as one match alone was given a court here, hence the null
        // check before its value is read.
        const TXMLAttribute *c = n->FindAttribute(u"COURT");
        courtFound = courtFound || (c && c->Value == court->Name);
    }
    EXPECT_TRUE(courtFound);
    TXMLNode *standings = doc.FindNode(u"DRAW\\STANDINGS");
    ASSERT_NE(standings, nullptr);
    // The names are joined by commas, and the one containing a space is put in quotes so that the
    // list can be split again.
    EXPECT_EQ(standings->FindAttribute(u"STATNAMES")->Value, "\"Match Points\",Won");
    TXMLNodeList lines;
    doc.FindNodeName(u"STANDING", lines);
    ASSERT_EQ(lines.size(), 3);
    // Entry 41 won the one match played, so it heads the standings with rank 1 and a PL of 1.
    EXPECT_EQ(lines[0]->FindAttribute(u"ENTRY")->Value, "41");
    EXPECT_EQ(lines[0]->FindAttribute(u"RANK")->Value, "1");
    EXPECT_EQ(lines[0]->FindAttribute(u"PL")->Value, "1");
}

TEST_F(DrawQueriesTest, EventAsXMLHoldsItsEntriesAndTheDrawsShownOnTheLiveBoard)
{
    TEvent *event = NewEvent(7, "MS & Co");
    TDraw *shown = KnockOut(2);
    shown->SetEvent(event);
    TDraw *hidden = KnockOut(2);
    hidden->SetEvent(event);
    hidden->ShowOnLiveBoard = false;
    TEntry *e = Place(shown, 1, "A&B");
    e->ID = 12;
    // Placing the entry in a draw is separate from entering it for the event; this call puts it in
    // the event's own ENTRIES list.
    e->SetEvent(event);
    QStringList xml;
    event->AsXML(xml);
    const int entriesAt = xml.indexOf("  <ENTRIES>");
    ASSERT_GE(entriesAt, 0);
    EXPECT_TRUE(xml[entriesAt + 1].startsWith("    <ENTRY ID=\"12\""));
    // count() compares whole lines, so exactly one closing line means the hidden draw was left out
    // entirely.
    EXPECT_EQ(xml.count("  </DRAW>"), 1);
    EXPECT_TRUE(xml[xml.indexOf("<DRAWS>") + 1].startsWith(QStringLiteral("  <DRAW ID=\"%1\"").arg(shown->ID)));
    QXmlStreamReader reader(xml.join("\n"));
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

TEST_F(DrawQueriesTest, StandingValueTexts)
{
    TDraw *pool = Pool(3);
    for (int line = 1; line <= 3; ++line)
        Place(pool, line, QString(QChar(u'A' + line - 1)));
    TMatch *line = pool->EntryMatchByLineNr(1);
    EXPECT_EQ(Cell(pool, 1002)->StandingValue(0), ""); // no standings
    // Creates the standings that the reference below is bound to, so it has to come first. Values
    // then set through the reference are what StandingValue reads.
    line->AddRankingStats();
    TEntryStats &s = *line->EntryStats();
    s.ManualRanking = 2;
    s.MatchPoints = 5;
    s.PenaltyPoints = -1;
    s.SetRatio = TEntryStats::MaxRatio;
    s.GameRatio = 1.5;
    s.SetsFor = 4;
    s.SetsAgainst = 1;
    EXPECT_EQ(line->StandingValue(0), "2");
    EXPECT_EQ(line->StandingValue(1), line->Entry()->Player1()->FormatName());
    // The penalty leaves the 5 as it is and is shown by the star in front.
    EXPECT_EQ(line->StandingValue(2), "*5");
    // MaxRatio is a marker value and is written as a word, not as a number.
    EXPECT_EQ(line->StandingValue(13), "Max");
    // Three decimals in the user's locale, so the expected text is built the same way and the test
    // passes with a decimal point or a comma.
    EXPECT_EQ(line->StandingValue(14), QLocale().toString(1.5, 'f', 3));
    EXPECT_EQ(line->StandingValue(51), "4-1");
    // A number that stands for no statistic gives an empty text.
    EXPECT_EQ(line->StandingValue(99), "");
}

} // namespace
