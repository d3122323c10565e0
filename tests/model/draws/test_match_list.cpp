// The match list: finders, index errors, filters, the random order, the
// HTML table and the lock.

#include "model/model_fixture.h"

#include "model/base/date_texts.h"
#include "model/competition/link.h"

#include <QLocale>
#include <QStringList>
#include <QTime>

#include <future>
#include <thread>

// The lists under test are local objects filled with matches from the ModelTest helpers. IDs turns
// a list into its match IDs in list order, which is how order and content are compared.
class MatchListTest : public ModelTest {};

// The later match is added first, so the order 2, 1 can come only from the sort by time.
TEST_F(MatchListTest, NewListAndDefaultSort)
{
    TMatchList list;
    EXPECT_TRUE(list.SortAscending);
    EXPECT_EQ(list.MatchSort, msTime);
    TMatch *late = NewMatch(1, nullptr);
    late->SetPlayTime(At(1, 15, 0));
    TMatch *early = NewMatch(2, nullptr);
    early->SetPlayTime(At(1, 9, 0));
    list.Add(late);
    list.Add(early);
    list.Sort();
    EXPECT_EQ(IDs(list), (std::vector<int>{2, 1}));
}

// The zero match really is in the list, yet a search for ID 0 or planning number 0 finds nothing:
// zero counts as not set. With ID 7 used twice, the match added first wins. Planning number 1001
// occurs in both draws, so the draw has to decide.
TEST_F(MatchListTest, Finders)
{
    TDraw *d1 = NewDraw(1);
    TDraw *d2 = NewDraw(2);
    TMatch *zero = NewMatch(0, d1, 0);
    TMatch *first = NewMatch(7, d1, 1001);
    TMatch *second = NewMatch(7, d2, 1001);
    TMatchList list;
    for (TMatch *m : {zero, first, second})
        list.Add(m);
    EXPECT_EQ(list.ItemByID(0), nullptr);
    EXPECT_EQ(list.ItemByID(7), first);
    EXPECT_EQ(list.ItemByID(8), nullptr);
    EXPECT_EQ(list.ItemByDrawPlanning(1, 0), nullptr);
    EXPECT_EQ(list.ItemByDrawPlanning(1, 1001), first);
    EXPECT_EQ(list.ItemByDrawPlanning(2, 1001), second);
    EXPECT_EQ(list.ItemByDrawPlanning(3, 1001), nullptr);
}

TEST_F(MatchListTest, IndexOutOfRangeRaisesAndChangesNothing)
{
    TMatchList list;
    TMatch *m = NewMatch(1, nullptr);
    list.Add(m);
    EXPECT_EQ(list.GetMatch(0), m);
    EXPECT_THROW(list.GetMatch(1), EListError);
    EXPECT_THROW(list.GetMatch(-1), EListError);
    // Writing one past the end must not append either, as the count below confirms.
    EXPECT_THROW(list.SetMatch(1, m), EListError);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(MatchListTest, FilterMatches)
{
    // Planning numbers 1001, 2001, 2002, 3001: the middle is 2001.
    auto build = [&](TMatchList &list) {
        // Each build starts from an empty model, so the same IDs can be handed out again for the
        // next filter.
        ClearModel();
        TLink *link = T.Links->Add();
        TPlayer *previousWeek = NewPlayer(1, "P");
        previousWeek->PlaysPreviousWeek = true;
        TMatch *a = NewMatch(1, nullptr, 1001);
        TMatch *b = NewMatch(2, nullptr, 2001);
        TMatch *c = NewMatch(3, nullptr, 2002);
        TMatch *d = NewMatch(4, nullptr, 3001);
        // b waits for a linked entry on side 2; c has a player of the
        // previous week.
        b->Source1 = EntryLine(NewPlayer(2, "X"));
        // Match 20 only carries the link as the source of side 2. It is not put in the list and so
        // never appears in a result.
        b->Source2 = NewMatch(20, nullptr);
        b->Source2->SetLink(link);
        c->Source1 = EntryLine(previousWeek);
        c->Source2 = EntryLine(NewPlayer(3, "Y"));
        for (TMatch *m : {a, b, c, d})
            list.Add(m);
    };
    // Filter 0 keeps all four. 1 drops and 2 keeps the match with the player of the previous week;
    // 3 keeps planning numbers up to and including the middle 2001, 4 those above it; 5 drops and
    // 6 keeps the match waiting for a link. Unknown numbers leave nothing.
    struct Case {
        int Filter;
        std::vector<int> Expected;
    } cases[] = {
        {0, {1, 2, 3, 4}}, {1, {1, 2, 4}}, {2, {3}}, {3, {1, 2}}, {4, {3, 4}},
        {5, {1, 3, 4}},    {6, {2}},       {7, {}},  {-1, {}},
    };
    for (const Case &c : cases) {
        // Filtering removes matches from the list itself, so each case needs a freshly built one.
        TMatchList list;
        build(list);
        list.FilterMatches(c.Filter);
        EXPECT_EQ(IDs(list), c.Expected) << "filter " << c.Filter;
    }
    // A completed match always goes.
    TMatchList list;
    build(list);
    list.GetMatch(0)->SetWinner(1);
    // Status 7 counts as completed although no winner is set, so match 2 goes along with match 1,
    // which has a winner.
    list.GetMatch(1)->SetScoreStatus(7);
    list.GetMatch(2)->SetScoreStatus(1); // a walkover is not "completed"
    list.FilterMatches(0);
    EXPECT_EQ(IDs(list), (std::vector<int>{3, 4}));

    // Filter 3 looks for a middle planning number, which an empty list does not have.
    TMatchList empty;
    empty.FilterMatches(3);
    EXPECT_EQ(empty.Count(), 0);
}

// Each match gets a tag from 1 to 10000 and the list ends up in rising tag order. Two matches may
// draw the same tag, so neighbours are compared with "less or equal".
TEST_F(MatchListTest, SortRandomTagsEveryMatch)
{
    TMatchList list;
    for (int i = 1; i <= 50; ++i)
        list.Add(NewMatch(i, nullptr));
    list.SortAscending = false; // no effect on the random order
    list.SortRandom();
    ASSERT_EQ(list.Count(), 50);
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_GE(list.GetMatch(i)->RandomTag, 1);
        EXPECT_LE(list.GetMatch(i)->RandomTag, 10000);
        if (i > 0) {
            EXPECT_LE(list.GetMatch(i - 1)->RandomTag, list.GetMatch(i)->RandomTag);
        }
    }
}

TEST_F(MatchListTest, AsHTML)
{
    const QStringList head = {
        "<table border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"1\">",
        " <TR>",
        "  <TD><NOBR><B>Event</B></NOBR></TD>",
        "  <TD><NOBR><B>Time</B></NOBR></TD>",
        "  <TD><NOBR><B>Round</B></NOBR></TD>",
        "  <TD><NOBR><B>Team 1</B></NOBR></TD>",
        "  <TD><NOBR><B>Team 2</B></NOBR></TD>",
        "  <TD><NOBR><B>Score</B></NOBR></TD>",
        "  <TD><NOBR><B>Court</B></NOBR></TD>",
        " </TR>",
    };
    TMatchList list;
    QStringList html;
    list.AsHTML(html);
    EXPECT_EQ(html, head + QStringList{"</table>"});

    TMatch *m = NewMatch(1, NewDraw(1, "Main", NewEvent(1, "Men's Singles")));
    m->RoundName = "Final";
    m->SetPlayTime(At(1, 14, 30));
    m->Source1 = EntryLine(NewPlayer(1, "Smith", "John"));
    // This match stands for side 2 through its entry. The entry still wants a partner, which adds
    // a text in angle brackets that the table must escape.
    TMatch *open = T.Matches->Add();
    open->SetDraw(m->Draw());
    TEntry *wanted = T.Entries->Add();
    wanted->SetPlayer1(NewPlayer(2, "Jones"));
    wanted->PartnerWanted = true;
    open->SetEntry(wanted);
    m->Source2 = open;
    // The draw has no event and the match no round, time or sides. These cells stay empty, while a
    // match without a court, like the first one, gets a non-breaking space.
    TMatch *noTime = NewMatch(2, NewDraw(2, "B"));
    noTime->SetCourt(NewCourt(1, "Centre"));
    list.Add(m);
    list.Add(noTime);
    // Cleared, so the comparison does not depend on what the first call left in the list.
    html.clear();
    list.AsHTML(html);
    // The time follows the system's locale. The expected text is formed the same way, as a fixed
    // "14:30" would fail where a 12-hour clock is used.
    const QString time = QLocale::system().toString(QTime(14, 30), ShortTimeFormat(QLocale::system()));
    const QStringList expected = head + QStringList{
                                            " <TR>",
                                            "  <TD><NOBR>Men's Singles</NOBR></TD>",
                                            "  <TD><NOBR>" + time + "</NOBR></TD>",
                                            "  <TD><NOBR>Final</NOBR></TD>",
                                            "  <TD><NOBR>Smith, John</NOBR></TD>",
                                            "  <TD><NOBR>Jones+&lt;Partner Wanted&gt;</NOBR></TD>",
                                            "  <TD><NOBR></NOBR></TD>",
                                            "  <TD><NOBR>&nbsp;</NOBR></TD>",
                                            " </TR>",
                                            " <TR>",
                                            "  <TD><NOBR></NOBR></TD>",
                                            "  <TD><NOBR></NOBR></TD>",
                                            "  <TD><NOBR></NOBR></TD>",
                                            "  <TD><NOBR></NOBR></TD>",
                                            "  <TD><NOBR></NOBR></TD>",
                                            "  <TD><NOBR></NOBR></TD>",
                                            "  <TD><NOBR>Centre</NOBR></TD>",
                                            " </TR>",
                                            "</table>",
                                        };
    EXPECT_EQ(html, expected);
}

TEST_F(MatchListTest, LockIsRecursivePerThread)
{
    TMatchList list;
    // The attempt has to come from another thread, because the holder of a recursive mutex can
    // always take it again. The async policy forces a new thread and get waits for it; a lock that
    // was gained is released there, in the thread that owns it.
    auto otherThreadGetsLock = [&list] {
        return std::async(std::launch::async,
                          [&list] {
                              bool got = list.Mutex().try_lock();
                              if (got)
                                  list.Unlock();
                              return got;
                          })
            .get();
    };
    list.Lock();
    list.Lock();
    list.Unlock();
    // Two locks and one unlock leave the list locked; only the second unlock frees it.
    EXPECT_FALSE(otherThreadGetsLock());
    list.Unlock();
    EXPECT_TRUE(otherThreadGetsLock());
    {
        // The guard holds the lock until the end of this block, so the check after the brace must
        // succeed again.
        TListGuard<TMatchList> guard(list);
        EXPECT_FALSE(otherThreadGetsLock());
    }
    EXPECT_TRUE(otherThreadGetsLock());
}
