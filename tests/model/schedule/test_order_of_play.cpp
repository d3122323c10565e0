// The order of play: cells and their links, court and round, names with
// ordinals, conflicts between cells, the last scheduled cell, upcoming
// matches, the text lines, the unplaceable courts and the HTML and XML
// exports read back by the XML parser.

#include "model/draw_fixture.h"

#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/draws/sub_match.h"
#include "model/people/official.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/winners.h"
#include "xml/simple_xml.h"

#include <QStringList>

namespace {

// Adds orders of play and their cells to the draw fixture. Messages that would be shown to the
// user are collected in a list, and saves of an order of play are counted.
class OrderOfPlayTest : public DrawTest {
protected:
    OrderOfPlayTest()
    {
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
        T.OnSaveOrderOfPlay = [this](TOrderOfPlay *) { ++OrderOfPlaySaves; };
    }
    // The message service is shared beyond this fixture, and the handler holds a pointer to it.
    // Left in place, a later message would write into a destroyed object.
    ~OrderOfPlayTest() override { MessageService().ShowMessage = nullptr; }

    // The number serves for both the day and the order of play; the day is a date in May 2026.
    TOrderOfPlay *NewOrderOfPlay(int id, int day)
    {
        TTournamentDay *d = T.TournamentDays->Add();
        d->ID = id;
        d->Date = EncodeDate(2026, 5, day);
        TOrderOfPlay *o = T.OrderOfPlays->Add();
        o->ID = id;
        o->TournamentDay = d;
        return o;
    }
    // Makes a cell and links it to its order of play and match; without a match the cell is empty.
    // This name hides the base class's Cell, which looks up a match in a draw, so that one is
    // brought back below.
    TOrderOfPlayItem *Cell(TOrderOfPlay *o, int round, const TCourt *court, TMatch *m = nullptr)
    {
        TOrderOfPlayItem *cell = T.OrderOfPlayItems->Add();
        cell->ID = ++FLastCell;
        // Round and court share one number: round 3 on court 12 is 3012. Court IDs may go up to
        // 999; with ID 1000, round 1 would give 2000 and read as round 2.
        cell->Planning = round * 1000 + court->ID;
        cell->SetOrderOfPlay(o);
        cell->SetMatch(m);
        return cell;
    }
    using DrawTest::Cell;

    QStringList Messages;
    int OrderOfPlaySaves = 0;

private:
    // Cells are numbered 1, 2, 3 in the order they are made, which the tests on deletion rely on.
    int FLastCell = 0;
};

} // namespace

// The last digit picks the ending, except for 11, 12 and 13, which take "th". That holds after
// hundreds too: 101st but 111th.
TEST(OrderOfPlayOrdinals, AreCorrectEnglish)
{
    const std::pair<int, const char *> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"},
                                                  {11, "11th"}, {12, "12th"}, {13, "13th"},   {21, "21st"},
                                                  {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(OrdinalText(n), QString::fromLatin1(text)) << n;
}

TEST_F(OrderOfPlayTest, ACellIsARoundOnACourt)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TCourt *court = NewCourt(12, QStringLiteral("Court 12"), hall);
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    TOrderOfPlayItem *cell = Cell(o, 3, court);
    EXPECT_EQ(cell->Planning, 3012);
    EXPECT_EQ(cell->RoundNr(), 3);
    EXPECT_EQ(cell->Court(), court);
    EXPECT_EQ(cell->CourtName(), QStringLiteral("Court 12"));
    EXPECT_EQ(cell->LocationName(), QStringLiteral("Hall"));
    EXPECT_EQ(cell->Name(), QStringLiteral("3rd match on Court 12"));
    // Round and court are read from Planning on each call, so a changed number shows in the name
    // at once.
    cell->Planning = 21012;
    EXPECT_EQ(cell->Name(), QStringLiteral("21st match on Court 12"));
    // No court has ID 77. The cell then has no court and its name ends after "on ", but it can
    // still be found by its number.
    cell->Planning = 2077;
    EXPECT_EQ(cell->Court(), nullptr);
    EXPECT_EQ(cell->Name(), QStringLiteral("2nd match on "));
    EXPECT_EQ(o->OrderOfPlayItems.ItemByPlanning(2077), cell);
    // The first argument is the ID of the order of play, so the same cell number under another ID
    // finds nothing.
    EXPECT_EQ(T.OrderOfPlayItems->OOPItemByOOPPlanning(1, 2077), cell);
    EXPECT_EQ(T.OrderOfPlayItems->OOPItemByOOPPlanning(5, 0), nullptr);
    EXPECT_EQ(T.OrderOfPlayItems->OOPItemByOOPPlanning(2, 2077), nullptr);
}

TEST_F(OrderOfPlayTest, TheSettersKeepTheCellListsInStep)
{
    TCourt *court = NewCourt(1, QStringLiteral("Court 1"));
    TOrderOfPlay *a = NewOrderOfPlay(1, 4);
    TOrderOfPlay *b = NewOrderOfPlay(2, 5);
    TMatch *m = NewMatch(1, nullptr, 1001);
    TMatch *n = NewMatch(2, nullptr, 1002);
    TOrderOfPlayItem *cell = Cell(a, 1, court, m);
    EXPECT_TRUE(a->OrderOfPlayItems.Contains(cell));
    EXPECT_TRUE(m->OrderOfPlayItems.Contains(cell));
    // Each setter has two lists to keep right: the cell leaves the old owner's list before or as
    // it joins the new one. A missed removal would leave it in both.
    cell->SetOrderOfPlay(b);
    cell->SetMatch(n);
    EXPECT_FALSE(a->OrderOfPlayItems.Contains(cell));
    EXPECT_FALSE(m->OrderOfPlayItems.Contains(cell));
    EXPECT_TRUE(b->OrderOfPlayItems.Contains(cell));
    EXPECT_TRUE(n->OrderOfPlayItems.Contains(cell));

    QList<int> deleted;
    T.OnDeleteOrderOfPlayItem = [&deleted](TOrderOfPlayItem *i) { deleted << i->ID; };
    // Logged as a negative number to tell an order of play from a cell in the same list.
    T.OnDeleteOrderOfPlay = [&deleted](TOrderOfPlay *o) { deleted << -o->ID; };
    Cell(b, 2, court, m);
    b->Delete();
    // The cells go before the order of play that holds them.
    EXPECT_EQ(deleted, (QList<int>{1, 2, -2}));
    EXPECT_EQ(T.OrderOfPlayItems->Count(), 0);
    // Deleting a cell also takes it out of its match's list; the match itself stays.
    EXPECT_EQ(m->OrderOfPlayItems.Count(), 0);
    EXPECT_EQ(n->OrderOfPlayItems.Count(), 0);
    EXPECT_EQ(T.OrderOfPlays->Count(), 1);
}

TEST_F(OrderOfPlayTest, CourtsAndRoundsOfTheGrid)
{
    TCourt *c1 = NewCourt(1, QStringLiteral("Court 1"));
    TCourt *c2 = NewCourt(2, QStringLiteral("Court 2"));
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    o->Courts.Add(c1);
    // Court 2 is not in the grid yet, so there is nothing to remove and nothing is saved.
    o->RemoveCourt(c2);
    EXPECT_EQ(OrderOfPlaySaves, 0);
    o->Courts.Add(c2);
    o->NumRounds = 3;
    TMatch *m = NewMatch(1, nullptr, 1001);
    // The match is on court 2 while its cell below stands on court 1. CourtIsUsed answers for
    // court 2 and not for court 1, so it goes by the match's court and not by the cell's number.
    m->SetCourt(c2);
    TOrderOfPlayItem *kept = Cell(o, 3, c1, m);
    // An empty cell in round 4. RoundHigherIsUsed(3) is still false, so a round counts as used
    // through its matches.
    Cell(o, 4, c1);
    EXPECT_TRUE(o->IsUsed());
    EXPECT_TRUE(o->CourtIsUsed(c2));
    EXPECT_FALSE(o->CourtIsUsed(c1));
    EXPECT_TRUE(o->RoundHigherIsUsed(2));
    EXPECT_FALSE(o->RoundHigherIsUsed(3));
    // A court in use can be removed as well. The grid is saved once, and the cells stay until
    // CheckCourtMatches runs.
    o->RemoveCourt(c2);
    EXPECT_EQ(OrderOfPlaySaves, 1);
    // Empty and on a court that has just left the grid, so it is one of the two cells to be
    // cleared away.
    Cell(o, 1, c2);
    // Round 4 is beyond the grid, court 2 no longer in it.
    o->CheckCourtMatches();
    ASSERT_EQ(o->OrderOfPlayItems.Count(), 1);
    EXPECT_EQ(o->OrderOfPlayItems.First(), kept);
    EXPECT_EQ(o->OrderOfPlayItems.ItemByCourtRound(c1, 3), kept);
    EXPECT_EQ(o->OrderOfPlayItems.ItemByCourtRound(c1, 2), nullptr);

    // Clearing empties the cells and keeps them.
    int cellSaves = 0;
    T.OnSaveOrderOfPlayItem = [&cellSaves](TOrderOfPlayItem *) { ++cellSaves; };
    o->Clear();
    // One save, for the one cell that is left and that held a match.
    EXPECT_EQ(cellSaves, 1);
    EXPECT_EQ(kept->Match, nullptr);
    EXPECT_EQ(m->OrderOfPlayItems.Count(), 0);
    EXPECT_FALSE(o->IsUsed());
    EXPECT_EQ(o->OrderOfPlayItems.Count(), 1);
}

TEST_F(OrderOfPlayTest, CellsConflictWhenTheirMatchesShareAPossiblePlayer)
{
    TCourt *court = NewCourt(1, QStringLiteral("Court 1"));
    TCourt *court2 = NewCourt(2, QStringLiteral("Court 2"));
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    TDraw *ko = KnockOut(8);
    std::vector<TEntry *> e;
    for (int line = 1; line <= 8; ++line)
        e.push_back(Place(ko, line, QStringLiteral("P%1").arg(line)));
    TOrderOfPlayItem *semi1 = Cell(o, 1, court, Cell(ko, 2001));
    TOrderOfPlayItem *semi2 = Cell(o, 1, court2, Cell(ko, 2002));
    // The first quarter-final is between P1 and P2, and its winner goes to the first semi-final;
    // hence the conflict with that one and not with the second.
    TOrderOfPlayItem *quarter = Cell(o, 2, court, Cell(ko, 3001));
    // The semi-finals can never meet the same entry; a quarter-final and
    // its semi-final can.
    EXPECT_FALSE(semi1->Conflicts(semi2));
    EXPECT_TRUE(semi1->Conflicts(quarter));
    EXPECT_FALSE(semi2->Conflicts(quarter));

    // A match of another event whose side is P3 (a possible semi-finalist).
    TDraw *doublesDraw = KnockOut(2);
    // Index 2 is P3, because the vector counts from 0 and the lines from 1. P3 is in the top half,
    // so the other draw's match conflicts with the first semi-final.
    Cell(doublesDraw, 2001)->SetEntry(e[2]);
    TEntry *other = Place(doublesDraw, 2, QStringLiteral("Q"));
    (void)other;
    TOrderOfPlayItem *elsewhere = Cell(o, 3, court2, Cell(doublesDraw, 1001));
    EXPECT_TRUE(semi1->Conflicts(elsewhere));
    EXPECT_FALSE(semi2->Conflicts(elsewhere));
    // A cell without a match never conflicts.
    TOrderOfPlayItem *empty = Cell(o, 4, court);
    EXPECT_FALSE(empty->Conflicts(semi1));
    EXPECT_FALSE(semi1->Conflicts(empty));
    EXPECT_FALSE(semi1->Conflicts(nullptr));
}

TEST_F(OrderOfPlayTest, TheLastScheduledCellLiesOnTheLatestDay)
{
    TCourt *court = NewCourt(1, QStringLiteral("Court 1"));
    TOrderOfPlay *monday = NewOrderOfPlay(1, 4);
    TOrderOfPlay *wednesday = NewOrderOfPlay(2, 6);
    TOrderOfPlay *noDay = NewOrderOfPlay(3, 9);
    // Takes the day away again, so 9 May finds no cell, and this order of play can never be the
    // latest.
    noDay->TournamentDay = nullptr;
    TMatch *m = NewMatch(1, nullptr, 1001);
    Cell(monday, 1, court, m);
    TOrderOfPlayItem *first = Cell(wednesday, 2, court, m);
    Cell(wednesday, 3, court, m);
    Cell(noDay, 1, court, m);
    // The match is in two cells on 6 May, in rounds 2 and 3; the one in round 2 is returned.
    EXPECT_EQ(m->OrderOfPlayItems.LastScheduledItem(), first);
    // The time of day is ignored: 15:00 on 6 May finds the cell of that day.
    EXPECT_EQ(m->OrderOfPlayItems.ItemByDate(EncodeDateTime(2026, 5, 6, 15, 0)), first);
    EXPECT_EQ(m->OrderOfPlayItems.ItemByDate(EncodeDate(2026, 5, 9)), nullptr);
    EXPECT_EQ(TOrderOfPlayItemList().LastScheduledItem(), nullptr);

    // Later days first, then the higher court; cells without a day last.
    TOrderOfPlayItemList list = m->OrderOfPlayItems;
    list.SortDate();
    EXPECT_EQ(list.Items(0)->OrderOfPlay, wednesday);
    EXPECT_EQ(list.Items(2)->OrderOfPlay, monday);
    EXPECT_EQ(list.Items(3)->OrderOfPlay, noDay);
}

TEST_F(OrderOfPlayTest, SortRoundOrdersByRoundThenByTheCourtColumn)
{
    // The column order goes against the IDs: A has ID 5 and stands first, B has ID 3. Sorting by
    // the cell number would put B's 1003 before A's 1005, so the expected order needs the grid's
    // columns.
    TCourt *a = NewCourt(5, QStringLiteral("A"));
    TCourt *b = NewCourt(3, QStringLiteral("B"));
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    o->Courts.Add(a);
    o->Courts.Add(b);
    TOrderOfPlayItem *b1 = Cell(o, 1, b);
    TOrderOfPlayItem *a2 = Cell(o, 2, a);
    TOrderOfPlayItem *a1 = Cell(o, 1, a);
    TOrderOfPlayItemList list = o->OrderOfPlayItems;
    list.SortRound();
    EXPECT_EQ(list.Items(0), a1);
    EXPECT_EQ(list.Items(1), b1);
    EXPECT_EQ(list.Items(2), a2);
}

// A court's upcoming match is its earliest one that has no winner and is not being played now. The
// result has one match per court, in the order of the grid's columns and not by time.
TEST_F(OrderOfPlayTest, UpcomingMatchesAreTheFirstOpenOnePerCourt)
{
    TCourt *a = NewCourt(1, QStringLiteral("A"));
    TCourt *b = NewCourt(2, QStringLiteral("B"));
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    o->Courts.Add(b);
    o->Courts.Add(a);
    // The ID also serves as the round, so each match gets a cell of its own.
    auto planned = [&](int id, TCourt *court, int hour, int winner = WinnerNone) {
        TMatch *m = NewMatch(id, nullptr, 1000 + id);
        m->SetCourt(court);
        m->SetPlayTime(At(4, hour, 0));
        m->SetWinner(winner);
        Cell(o, id, court, m);
        return m;
    };
    planned(1, a, 10);
    TMatch *early = planned(2, a, 9);
    planned(3, a, 11);
    TMatch *onCourt = planned(4, b, 8);
    // Marks match 4 as being on court. It is the earliest open match of court B and still has to
    // be passed over.
    b->Match = onCourt;
    // Earlier than all the others but already won, so match 6 at 12:00 is what is left for court
    // B.
    planned(5, b, 7, WinnerSide1);
    TMatch *next = planned(6, b, 12);
    TMatchList upcoming;
    o->GetUpcomingMatches(upcoming);
    // Court B is the first column, so its match 6 precedes match 2 of court A, although that one
    // starts three hours earlier.
    EXPECT_EQ(IDs(upcoming), (std::vector<int>{next->ID, early->ID}));
}

TEST_F(OrderOfPlayTest, CourtsBeyondTheCellEncodingAreReported)
{
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    // The highest ID that fits. It is in the grid and is not reported.
    o->Courts.Add(NewCourt(999, QStringLiteral("Last")));
    o->Courts.Add(NewCourt(1000, QStringLiteral("Centre")));
    EXPECT_EQ(o->ReportUnplaceableCourts(), 1);
    EXPECT_EQ(Messages, (QStringList{"The court \"Centre\" (ID 1000) cannot hold matches in the order of play: court "
                                     "IDs above 999 do not fit a cell."}));
    Messages.clear();
    o->Courts.Add(NewCourt(1234, QStringLiteral("Outer")));
    // Each call reports the present state anew, so Centre is counted again along with Outer. One
    // court is named with its ID in a sentence; several are counted and listed.
    EXPECT_EQ(o->ReportUnplaceableCourts(), 2);
    EXPECT_EQ(Messages, (QStringList{"2 courts cannot hold matches in the order of play (court IDs above 999 do not "
                                     "fit a cell): Centre, Outer"}));
}

// Courts of one cause are one message, however many there are and in how
// many orders of play they stand: their number, the first three names in
// the order of their numbers (C2 before C10; a long one cut, a missing one
// by its ID) and how many more.
TEST_F(OrderOfPlayTest, CourtsBeyondTheCellEncodingOfEveryDayAreOneMessage)
{
    TOrderOfPlay *first = NewOrderOfPlay(1, 4);
    TOrderOfPlay *second = NewOrderOfPlay(2, 5);
    // Far longer than a message can use. It is expected back as its first 39 characters and an
    // ellipsis, 40 in all.
    const QString longName(10000, u'A');
    TCourt *named = NewCourt(3000000, longName);
    TCourt *unnamed = NewCourt(3000001, QString());
    first->Courts.Add(named);
    first->Courts.Add(unnamed);
    // Stands in both orders of play and must be counted once.
    second->Courts.Add(named);
    // Makes 1,500 courts, spread over the two days. With the named and the unnamed one that is
    // 1,502.
    for (int i = 2; i < 1502; ++i) {
        TCourt *c = NewCourt(3000000 + i, QStringLiteral("C%1").arg(i));
        (i % 2 ? first : second)->Courts.Add(c);
    }
    EXPECT_EQ(T.OrderOfPlays->ReportUnplaceableCourts(), 1502);
    ASSERT_EQ(Messages.size(), 1);
    // The court without a name comes first, shown by its ID, then the long A, then C2. Three are
    // named, so 1,499 remain, written with a thousands separator like the total.
    EXPECT_EQ(Messages[0],
              QStringLiteral("1,502 courts cannot hold matches in the order of play (court IDs above 999 do "
                             "not fit a cell): ") +
                  QStringLiteral("ID 3000001, ") + longName.left(39) + QChar(0x2026) +
                  QStringLiteral(", C2 and 1,499 more"));
}

// The names are taken in the order of their numbers, whatever order the
// courts stand in: a run of digits by the number it spells, leading zeros
// or not, the rest without regard to case; the same name by the ID.
TEST_F(OrderOfPlayTest, CourtsBeyondTheCellEncodingAreNamedInTheOrderOfTheirNumbers)
{
    struct TCase {
        std::vector<const char *> Names;
        const char *Named;
    } cases[] = {
        {{"C10", "C1", "C0", "C2", "C11"}, "C0, C1, C2 and 2 more"},
        {{"Court 100", "court 20", "Court 3", "Court 003b"}, "Court 3, Court 003b, court 20 and 1 more"},
        {{"Hall 2 court 10", "Hall 10 court 1", "Hall 2 court 9"}, "Hall 2 court 9, Hall 2 court 10, Hall 10 court 1"},
        {{"", ""}, "ID 1400, ID 1401"},
    };
    int order = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Named);
        // A fresh order of play for each case keeps the courts of the earlier cases out of the
        // count.
        TOrderOfPlay *o = NewOrderOfPlay(++order, 4);
        // Counts down from here while the courts are added, so their IDs run against the order
        // they stand in. In the fourth case they get 1401 and then 1400, and the message has to
        // put 1400 first. Steps of 100 keep the cases apart.
        int id = 1000 + 100 * order + int(c.Names.size());
        for (const char *name : c.Names)
            o->Courts.Add(NewCourt(--id, QString::fromLatin1(name)));
        Messages.clear();
        EXPECT_EQ(o->ReportUnplaceableCourts(), int(c.Names.size()));
        ASSERT_EQ(Messages.size(), 1);
        // The closing bracket and colon are part of the comparison, so the list has to begin with
        // the expected name and not just end with the right ones.
        EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("): ") + QString::fromLatin1(c.Named)))
            << qPrintable(Messages[0]);
    }
}

TEST_F(OrderOfPlayTest, ShowDebugInfoNamesTheCell)
{
    TCourt *court = NewCourt(7, QStringLiteral("Court 7"));
    TOrderOfPlayItem *cell = Cell(NewOrderOfPlay(1, 4), 2, court);
    // Replaces the number given by Cell, so the expected text does not depend on how many cells
    // were made.
    cell->ID = 41;
    cell->ShowDebugInfo();
    cell->SetMatch(NewMatch(55, nullptr, 1001));
    cell->ShowDebugInfo();
    // The line for the match appears once there is one. The second call adds a message and leaves
    // the first as it was.
    EXPECT_EQ(Messages, (QStringList{"ID: 41\r\nPlanning: 2007\r\n", "ID: 41\r\nPlanning: 2007\r\nMatch: 55\r\n"}));
}

TEST_F(OrderOfPlayTest, CellPropertiesFireTheirEvents)
{
    QStringList fired;
    T.OnOOPCellProperties = [&fired](TOrderOfPlayItem *) { fired << "cell"; };
    T.OnOOPMatchProperties = [&fired](TOrderOfPlayItem *) { fired << "match"; };
    T.OnOOPSubMatchProperties = [&fired](TOrderOfPlayItem *) { fired << "rubber"; };
    TOrderOfPlayItem *cell = Cell(NewOrderOfPlay(1, 4), 1, NewCourt(1, QStringLiteral("C")));
    cell->CellProperties();
    cell->MatchProperties();
    cell->SetMatch(NewMatch(1, nullptr, 1001));
    cell->MatchProperties();
    TSubMatch *rubber = T.SubMatches->Add();
    cell->SetSubMatch(rubber);
    cell->MatchProperties();
    cell->MatchProperties(true);
    // Five calls give six entries, so one of them fires more than one event. The rubber's event
    // comes after the rubber has been set, and the cell's event just from CellProperties.
    EXPECT_EQ(fired, (QStringList{"cell", "match", "match", "rubber", "match", "match"}));
}

TEST_F(OrderOfPlayTest, TheTextLinesOfACell)
{
    // Set before the texts are built, because the expected times such as 14:30 are written in this
    // style.
    T.TimeDisplayStyle = 1;
    TCourt *court = NewCourt(1, QStringLiteral("Court 1"));
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    TEvent *event = NewEvent(3, QStringLiteral("Men's Singles"));
    TDraw *ko = KnockOut(4);
    ko->Event = event;
    Place(ko, 1, QStringLiteral("Smith"));
    Place(ko, 2, QStringLiteral("Jones"));
    TMatch *m = Cell(ko, 2001);
    m->RoundName = QStringLiteral("Semi-final");
    m->matchNr = 7;
    TOrderOfPlayItem *cell = Cell(o, 1, court, m);
    cell->Time = EncodeTime(14, 30);
    cell->Text = QStringLiteral("Live");

    // Note is the kind of time note the cell carries, ItemType the line of the cell that is asked
    // for. Bold and Italic are what GetString has to report for that line.
    struct TCase {
        int Note;
        int ItemType;
        const char *Text;
        bool Bold, Italic;
    };
    const TCase cases[] = {
        {2, 1, "Not Before 14:30", true, false},
        {0, 1, "Followed by", true, false},
        {9, 1, "Time TBA", true, false},
        {1, 1, "Starting at 14:30", true, false},
        {2, 2, "Men's Singles  Semi-final Live", false, true},
        {2, 5, "vs.", false, false},
        {2, 8, "", false, false},
        {2, 12, "", false, false},
    };
    for (const TCase &c : cases) {
        cell->OrderOfPlayType = c.Note;
        // Both flags start as the opposite of what is expected. A GetString that left one of them
        // alone would fail here.
        bool bold = !c.Bold, italic = !c.Italic;
        EXPECT_EQ(cell->GetString(c.ItemType, bold, italic, vsNormal), QString::fromUtf8(c.Text))
            << c.Note << " " << c.ItemType;
        EXPECT_EQ(bold, c.Bold) << c.ItemType;
        EXPECT_EQ(italic, c.Italic) << c.ItemType;
    }
    bool bold = false, italic = false;
    // Match numbers and the players of each line.
    T.ShowMatchNrsInDraws = true;
    // The match number goes between the round and the cell's free text.
    EXPECT_EQ(cell->GetString(2, bold, italic, vsNormal), QStringLiteral("Men's Singles  Semi-final 7 Live"));

    // The score, and the umpire when the officials are shown.
    m->SetScores(1, 1, 6);
    m->SetScores(1, 2, 3);
    m->InitCalcSore();
    // There is a score but no winner yet, so the line is marked as still to finish.
    EXPECT_EQ(cell->GetString(8, bold, italic, vsNormal), QStringLiteral("To finish ") + m->GetScore());
    m->SetWinner(WinnerSide2);
    // Side 2 has won, so the score is turned round and reads from the winner's side.
    EXPECT_EQ(cell->GetString(8, bold, italic, vsNormal), m->GetReverseScore());
    TOfficial *umpire = T.Officials->Add();
    umpire->Name = QStringLiteral("Brown");
    umpire->FirstName = QStringLiteral("Alice");
    m->SetOfficial1(umpire);
    // The match has an umpire now, but the line stays the same until the tournament shows its
    // officials.
    EXPECT_EQ(cell->GetString(8, bold, italic, vsNormal), m->GetReverseScore());
    T.ShowOfficials = true;
    EXPECT_EQ(cell->GetString(8, bold, italic, vsNormal), m->GetReverseScore() + " " + umpire->InitialName());
    T.Sport = 2;
    // For this sport the umpire gets a label, which follows the score directly; in the case
    // before, a plain space came between them.
    EXPECT_EQ(cell->GetString(8, bold, italic, vsNormal), m->GetReverseScore() + "U:  " + umpire->InitialName());
    m->SetOfficial2(umpire);
    EXPECT_EQ(cell->GetString(9, bold, italic, vsNormal), "SJ:  " + umpire->InitialName());
    o->IsPrinting = true;
    // The same line with the same official is empty as soon as the order of play is being printed.
    EXPECT_EQ(cell->GetString(9, bold, italic, vsNormal), QString());

    // Without a match or rubber every line is empty but the free text.
    cell->SetMatch(nullptr);
    for (int type = 1; type <= 11; ++type)
        EXPECT_EQ(cell->GetString(type, bold, italic, vsNormal), type == 2 ? cell->Text : QString()) << type;
}

TEST_F(OrderOfPlayTest, PlayersOfACellAndTheirScheduleNames)
{
    TCourt *court = NewCourt(1, QStringLiteral("Court 1"));
    TOrderOfPlay *o = NewOrderOfPlay(1, 4);
    TDraw *ko = KnockOut(4);
    ko->Event = NewEvent(3, QStringLiteral("MS"));
    TEntry *smith = Place(ko, 1, QStringLiteral("Smith"));
    TEntry *jones = Place(ko, 2, QStringLiteral("Jones"));
    TEntry *brown = Place(ko, 3, QStringLiteral("Brown"));
    TEntry *white = Place(ko, 4, QStringLiteral("White"));
    // Ties Smith to the cell's own event. The schedule name at the end shows MD and not MS, so the
    // event of the cell itself is left out.
    smith->SetEvent(ko->Event);
    // The final, both semi-finals still open: each side's two candidates.
    TOrderOfPlayItem *final = Cell(o, 2, court, Cell(ko, 1001));
    // Fills Players, so it has to run before they are read. The first side's candidates are stored
    // in turned order, Smith at 1 and Jones at 0, and those of the second side in order, Brown at
    // 2 and White at 3.
    final->DetectPlayers();
    EXPECT_EQ(final->Players[1][0], smith->Player1());
    EXPECT_EQ(final->Players[0][0], jones->Player1());
    EXPECT_EQ(final->Players[2][0], brown->Player1());
    EXPECT_EQ(final->Players[3][0], white->Player1());
    // A semi-final: one player per side, on lines 1 and 3; reversed, the
    // two sides change places.
    TMatch *semi = Cell(ko, 2001);
    TOrderOfPlayItem *cell = Cell(o, 1, court, semi);
    EXPECT_EQ(cell->GetPlayerOnLine(1), smith->Player1());
    EXPECT_EQ(cell->GetPlayerOnLine(3), jones->Player1());
    EXPECT_EQ(cell->GetPlayerOnLine(2), nullptr);
    bool bold = false, italic = false;
    EXPECT_EQ(cell->GetString(4, bold, italic, vsNormal), smith->Player1()->FLName());
    EXPECT_EQ(cell->GetString(6, bold, italic, vsNormal), jones->Player1()->FLName());
    // Changes just the display. Smith and Jones keep their lines in the draw, and GetPlayerOnLine
    // exchanges what it returns.
    semi->ReverseHomeAway = true;
    EXPECT_EQ(cell->GetPlayerOnLine(1), jones->Player1());
    EXPECT_EQ(cell->GetPlayerOnLine(3), smith->Player1());
    semi->ReverseHomeAway = false;

    // Each side line is the match's own order-of-play line, with its
    // fonts: the winner's lines bold, an undecided side's candidates in
    // italics, the country as the tournament's extra, the sides exchanged
    // when the match is reversed.
    semi->SetWinner(2);
    struct Line {
        int ItemType;
        int OOPLine;
    };
    const Line lines[] = {{3, 2}, {4, 1}, {6, 3}, {7, 4}};
    for (bool reversed : {false, true}) {
        semi->ReverseHomeAway = reversed;
        for (TOrderOfPlayItem *c : {cell, final}) {
            for (const Line &l : lines) {
                bool lineBold = false, lineItalic = false;
                // The expected text comes from the match itself, so this loop checks the pairing
                // and the flags and not the wording. The checks after it pin the fonts to fixed
                // values.
                const QString expected = c->Match->OOPLine(l.OOPLine, lineBold, lineItalic, T.OOPExtra, 0);
                EXPECT_EQ(c->GetString(l.ItemType, bold, italic, vsNormal), expected) << l.ItemType << reversed;
                EXPECT_EQ(bold, lineBold) << l.ItemType << reversed;
                EXPECT_EQ(italic, lineItalic) << l.ItemType << reversed;
            }
        }
        bool lineBold = false, lineItalic = false;
        EXPECT_EQ(cell->GetString(reversed ? 4 : 6, bold, italic, vsNormal),
                  semi->OOPLine(reversed ? 1 : 3, lineBold, lineItalic, T.OOPExtra, 0));
        EXPECT_TRUE(bold) << reversed;
        cell->GetString(reversed ? 6 : 4, bold, italic, vsNormal);
        EXPECT_FALSE(bold) << reversed;
        final->GetString(4, bold, italic, vsNormal);
        EXPECT_TRUE(italic) << reversed;
    }
    // Back to an open match in normal order, so that the schedule names below start from the first
    // state.
    semi->ReverseHomeAway = false;
    semi->SetWinner(0);

    // The schedule view: initials and the player's other active events.
    TEvent *doubles = NewEvent(4, QStringLiteral("MD"));
    TEntry *second = T.Entries->Add();
    second->SetPlayer1(smith->Player1());
    second->SetEvent(doubles);
    TDraw *dd = KnockOut(2);
    dd->Event = doubles;
    // Puts Smith's second entry into the doubles draw, so that he also plays in that event.
    Cell(dd, 2001)->SetEntry(second);
    const QString initials = smith->Player1()->Initials();
    const QString text = cell->PlayerScheduleDisPlayName(smith->Player1(), jones->Player1());
    // With empty initials the comparisons below would say little about whose name is shown.
    ASSERT_FALSE(initials.isEmpty());
    // The first player's initials and other events come first, then the second player after a plus
    // sign; Jones has no other event to list.
    EXPECT_EQ(text, initials + " MD+" + jones->Player1()->Initials());
    EXPECT_EQ(cell->GetString(4, bold, italic, vsSchedule), initials + " MD");
}

TEST_F(OrderOfPlayTest, HTMLAndXMLExportsEscapeTheirTexts)
{
    // Holds the characters that mean something in markup: quotes, an ampersand and angle brackets.
    // Each export is compared as raw text and then parsed, so it has to be escaped and also well
    // formed.
    const QString awkward = QStringLiteral("Court \"A\" & <B>");
    TCourt *court = NewCourt(4, awkward);
    // Its ID does not fit a cell number, so it can hold no matches, but the exports still have to
    // list it.
    TCourt *unplaceable = NewCourt(1500, QStringLiteral("Far & away"));
    TOrderOfPlay *o = NewOrderOfPlay(9, 4);
    o->Courts.Add(court);
    o->Courts.Add(unplaceable);
    o->NumRounds = 2;
    TDraw *ko = KnockOut(2);
    ko->Event = NewEvent(3, QStringLiteral("Mixed & <Open>"));
    Place(ko, 1, QStringLiteral("O'Neil & \"Sons\""));
    Place(ko, 2, QStringLiteral("<Smith>"));
    TMatch *m = Cell(ko, 1001);
    TOrderOfPlayItem *cell = Cell(o, 1, court, m);
    cell->OrderOfPlayType = 0;
    Cell(o, 2, court); // a cell without a match

    QStringList html;
    o->AsHTML(&html);
    // The list may be null; the call then has to return without writing.
    o->AsHTML(nullptr);
    EXPECT_EQ(html.first(), "<TABLE><TBODY>");
    EXPECT_EQ(html.last(), "</TBODY></TABLE>");
    EXPECT_EQ(html[1], "<TR><TH class=\"caption\" colspan=\"3\">Court &quot;A&quot; &amp; &lt;B&gt;</TH></TR>");
    TSimpleXML htmlDoc;
    htmlDoc.LoadFromString(html.join(u'\n'));
    TXMLNodeList cells;
    htmlDoc.FindNodeName(u"TD", cells);
    // Stops here on a wrong count, because the cells are read by index below.
    ASSERT_EQ(cells.size(), 3);
    bool bold = false, italic = false;
    // The parser undoes the escaping, so the cell has to give back exactly the line that GetString
    // returns.
    EXPECT_EQ(cells[0]->Text(), cell->GetString(4, bold, italic, vsNormal));
    EXPECT_EQ(cells[1]->Text(), cell->GetString(6, bold, italic, vsNormal));
    TXMLNodeList captions;
    htmlDoc.FindNodeName(u"TH", captions);
    ASSERT_GE(captions.size(), 2);
    EXPECT_EQ(captions[0]->Text(), awkward);

    QStringList xml;
    o->AsXML(&xml);
    EXPECT_EQ(xml.first(), "  <OOP ID=\"9\" >");
    EXPECT_EQ(xml[2], "    <COURT ID=\"4\" NAME=\"Court &quot;A&quot; &amp; &lt;B&gt;\">");
    // The title is the cell's time note; a note of 0 reads "Followed by".
    EXPECT_EQ(xml[3], "      <OOPITEM ORDER=\"1\" TITLE=\"Followed by\" >");
    TSimpleXML xmlDoc;
    xmlDoc.LoadFromString(xml.join(u'\n'));
    TXMLNodeList courts;
    xmlDoc.FindNodeName(u"COURT", courts);
    ASSERT_EQ(courts.size(), 2);
    // Reading the attribute back has to give the original name, quotes included.
    EXPECT_EQ(courts[0]->FindAttribute(u"NAME")->Value, awkward);
    EXPECT_EQ(courts[1]->FindAttribute(u"NAME")->Value, QStringLiteral("Far & away"));
    TXMLNodeList items;
    xmlDoc.FindNodeName(u"OOPITEM", items);
    // Both cells are exported, the empty one too. The single MATCH below belongs to the first
    // cell.
    EXPECT_EQ(items.size(), 2);
    TXMLNodeList matches;
    xmlDoc.FindNodeName(u"MATCH", matches);
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0]->FindAttribute(u"ID")->Value, QString::number(m->ID));
}
