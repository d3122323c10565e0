// The small reference lists: draw, link, club, team-member and event
// orders, their finders, the event moves and the first-match record.

#include "model/competition/first_match.h"
#include "model/competition/link.h"
#include "model/model_fixture.h"
#include "model/people/club.h"
#include "model/people/team_player.h"

#include <QStringList>

#include <utility>

namespace {

// Checks the sort orders, finders and moves of the small lists. The helpers create records under T
// and the tests collect them in separate lists, so sorting such a list leaves the creation order
// in T alone. The items are deliberately added out of order, with ties that make the later sort
// keys decide. Several tests sort one list repeatedly, so a finder or index check depends on the
// sort just before it.
class SmallListsTest : public ModelTest {
protected:
    TStage *NewStage(TEvent *event, int displayOrder)
    {
        TStage *s = T.Stages->Add();
        s->SetEvent(event);
        s->SetDisplayOrder(displayOrder);
        return s;
    }
    // Gives each draw a stage of its own, so draws compare by the stage's display order and not by
    // sharing one stage.
    TDraw *DrawOf(int id, const QString &name, TEvent *event, int size, int stageOrder = 1)
    {
        TDraw *d = NewDraw(id, name, event);
        d->DrawSize = size;
        d->Stage = NewStage(event, stageOrder);
        return d;
    }
    // Adds the member to the shared Members list as well as to T. The player's ID is the count
    // after adding, so the first player gets 1. Leaving out the ranking gives 0, which the rank
    // order treats as unranked.
    TTeamPlayer *Member(const QString &name, int playerOrder, int ranking = 0, bool withdrawn = false, int gender = 1)
    {
        TPlayer *p = T.Players->Add();
        p->ID = T.Players->Count();
        p->Name = name;
        p->Ranking1 = ranking;
        p->Gender = gender;
        TTeamPlayer *m = T.TeamPlayers->Add();
        m->SetPlayer(p);
        m->PlayerOrder = playerOrder;
        m->WithDrawn = withdrawn;
        Members.Add(m);
        return m;
    }
    QStringList MemberNames() const
    {
        QStringList names;
        for (const TTeamPlayer *m : Members)
            names << m->Player()->Name;
        return names;
    }
    // Works for a list that iterates over pointers to items with a public Name, so draws and
    // events share it.
    template <typename List>
    static QStringList Names(const List &list)
    {
        QStringList names;
        for (const auto *item : list)
            names << item->Name;
        return names;
    }

    TTeamPlayerList Members;
};

TEST_F(SmallListsTest, DrawSizeOrders)
{
    TEvent *e5 = NewEvent(5, "E5");
    TEvent *e3 = NewEvent(3, "E3");
    TDrawList list;
    list.Add(DrawOf(1, "Sixteen of 5", e5, 16));
    list.Add(DrawOf(2, "Thirty-two", e5, 32));
    list.Add(DrawOf(3, "Sixteen of 3", e3, 16));
    // Only the size is reversed between the two sorts. The draws of size 16 tie, and the one from
    // E3 comes before the one from E5 both times, although it was added last.
    list.SortSizeDesc();
    EXPECT_EQ(Names(list), (QStringList{"Thirty-two", "Sixteen of 3", "Sixteen of 5"}));
    list.SortSize();
    EXPECT_EQ(Names(list), (QStringList{"Sixteen of 3", "Sixteen of 5", "Thirty-two"}));
    // GetDraw takes a position, not an ID. After SortSize the draw of 32 stands at index 2.
    EXPECT_EQ(list.ItemByName("thirty-TWO"), list.GetDraw(2));
    EXPECT_EQ(list.ItemByName("none"), nullptr);
}

TEST_F(SmallListsTest, DrawSortByEventStagePositionAndName)
{
    TEvent *e1 = NewEvent(1, "E1");
    TEvent *e2 = NewEvent(2, "E2");
    TDrawList list;
    list.Add(DrawOf(1, "later stage", e1, 8, 2));
    TDraw *b = DrawOf(2, "b", e1, 8, 1);
    TDraw *a = DrawOf(3, "A", e1, 8, 1);
    b->Position = 1;
    a->Position = 1;
    list.Add(b);
    // Stage order 0 is the lowest in the list, yet this draw ends last: the event is compared
    // before the stage.
    list.Add(DrawOf(4, "other event", e2, 8, 0));
    list.Add(a);
    TDraw *second = DrawOf(5, "a position 2", e1, 8, 1);
    // By name this draw would come before "b", but position 2 puts it behind both draws at
    // position 1. Position therefore outranks the name.
    second->Position = 2;
    list.Add(second);
    list.Sort();
    EXPECT_EQ(Names(list), (QStringList{"A", "b", "a position 2", "later stage", "other event"}));
}

TEST_F(SmallListsTest, SortPlayOrderPutsTheDrawThatFeedsAnotherFirst)
{
    TEvent *e = NewEvent(1, "E");
    // The main draw comes first by stage and by name, but the qualifying
    // draw sends its qualifiers to it.
    TDraw *main = DrawOf(1, "A main", e, 8, 1);
    TDraw *qual = DrawOf(2, "Z qualifying", e, 4, 2);
    TLink *link = T.Links->Add();
    link->SetSourceDraw(qual);
    // The link joins the draws through a match: its source is the qualifying draw, and the match
    // that carries it belongs to the main draw. SortPlayOrder needs both ends to see which draw
    // feeds which.
    NewMatch(1, main, 1)->SetLink(link);
    TDrawList list;
    list.Add(main);
    list.Add(qual);
    list.SortPlayOrder();
    EXPECT_EQ(Names(list), (QStringList{"Z qualifying", "A main"}));
    // The plain sort does not take links into account, so stage order puts the main draw first
    // again.
    list.Sort();
    EXPECT_EQ(Names(list), (QStringList{"A main", "Z qualifying"}));
}

TEST_F(SmallListsTest, LinkOrderAndFinder)
{
    TDraw *d = NewDraw(1, "Pool");
    TLinkList list;
    // Positive rankings come first in ascending order, followed by 0 and then -1, so 2, -1, 1, 0
    // becomes 1, 2, 0, -1.
    for (int ranking : {2, -1, 1, 0}) {
        TLink *l = T.Links->Add();
        l->SourceRanking = ranking;
        l->SetSourceDraw(d);
        list.Add(l);
    }
    list.SortPosition();
    std::vector<int> rankings;
    for (const TLink *l : list)
        rankings.push_back(l->SourceRanking);
    EXPECT_EQ(rankings, (std::vector<int>{1, 2, 0, -1}));
    // Ranking 0 is an ordinary value to the finder. It stands at index 2 after the sort, so this
    // check relies on SortPosition having run.
    EXPECT_EQ(list.FindRanking(0), list.GetLink(2));
    EXPECT_EQ(list.FindRanking(5), nullptr);
}

TEST_F(SmallListsTest, ClubsByNameThenID)
{
    TClubList list;
    // "beta" and "Beta" count as the same name, so the ID decides and 1 comes before 3.
    const std::pair<int, const char *> clubs[] = {{3, "beta"}, {1, "Beta"}, {2, "Alpha"}};
    for (auto [id, name] : clubs) {
        TClub *c = T.Clubs->Add();
        c->ID = id;
        c->Name = QString::fromLatin1(name);
        list.Add(c);
    }
    list.Sort();
    std::vector<int> ids;
    for (const TClub *c : list)
        ids.push_back(c->ID);
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));
}

TEST_F(SmallListsTest, MemberRankOrderPutsUnrankedAndWithdrawnLast)
{
    Member("Withdrawn", 1, 100, true);
    Member("Unranked", 1, 0);
    Member("Ranked", 2, 500);
    // Withdrawal outweighs ranking: the withdrawn member has ranking 100 but falls behind both
    // others. Ranking 0 means unranked, so it follows 500 instead of leading.
    Members.SortPlayerRankOrder();
    EXPECT_EQ(MemberNames(), (QStringList{"Ranked", "Unranked", "Withdrawn"}));
    // Two members share player order 1. The withdrawn one still goes last, even behind the member
    // with order 2.
    Members.SortPlayerOrder();
    EXPECT_EQ(MemberNames(), (QStringList{"Unranked", "Ranked", "Withdrawn"}));
    Members.SortName();
    EXPECT_EQ(MemberNames(), (QStringList{"Ranked", "Unranked", "Withdrawn"}));
}

TEST_F(SmallListsTest, MemberOrderZeroCountsLast)
{
    // Order 0 stands for no order given and sorts after the numbered members, not before 1.
    Member("No order", 0);
    Member("Second", 2);
    Member("First", 1);
    Members.SortPlayerOrder();
    EXPECT_EQ(MemberNames(), (QStringList{"First", "Second", "No order"}));
}

TEST_F(SmallListsTest, GenderOrderIsSkippedForAnyGenderEvents)
{
    Member("Woman 1", 1, 0, false, 2);
    Member("Man 2", 2, 0, false, 1);
    Member("Woman 3", 3, 0, false, 2);
    // Without an event the gender is compared first, so gender 1 comes before gender 2, and player
    // order decides within a gender.
    Members.SortGenderPlayerOrder(nullptr);
    EXPECT_EQ(MemberNames(), (QStringList{"Man 2", "Woman 1", "Woman 3"}));
    TEvent *any = NewEvent(1, "Open");
    // With event gender 6 the gender key is left out, and player order alone restores 1, 2, 3.
    any->Gender = 6;
    Members.SortGenderPlayerOrder(any);
    EXPECT_EQ(MemberNames(), (QStringList{"Woman 1", "Man 2", "Woman 3"}));
}

TEST_F(SmallListsTest, MemberFindersAndPlayerCount)
{
    TTeamPlayer *m1 = Member("A", 1);
    TTeamPlayer *m2 = Member("B", 2);
    TPlayer *team = T.Teams->Add();
    m2->SetTeam(team);
    // Role 2 takes this member out of PlayerCount, which gives 1 for two members, but the finders
    // still return it.
    m2->SetRole(2); // a captain who does not play
    EXPECT_EQ(Members.FindPlayer(m1->Player()), m1);
    EXPECT_EQ(Members.FindPlayer(nullptr), nullptr);
    EXPECT_EQ(Members.FindTeam(team), m2);
    // The first member was given no team, yet asking for a null team returns nothing rather than
    // that member.
    EXPECT_EQ(Members.FindTeam(nullptr), nullptr);
    EXPECT_EQ(Members.PlayerCount(), 1);
}

TEST_F(SmallListsTest, EventsByNumberOfEntries)
{
    TEventList list;
    for (int entries : {4, 9, 4}) {
        TEvent *e = NewEvent(list.Count() + 1, QStringLiteral("%1 entries").arg(entries));
        for (int i = 0; i < entries; ++i)
            T.Entries->Add()->SetEvent(e);
        list.Add(e);
    }
    list.SortNumEntries();
    EXPECT_EQ(list.GetEvent(0)->NumEntries(), 9);
    // A positive result for the larger event, although it sorts first: SortNumEntries places the
    // greater count at the front, opposite to the sign of the comparison.
    EXPECT_GT(TEventList::CompareNumEntries(list.GetEvent(0), list.GetEvent(1)), 0);
    EXPECT_LT(TEventList::CompareEventOrder(T.Events->Items(0), T.Events->Items(2)), 0);
}

TEST_F(SmallListsTest, EventSortsByTheirKeys)
{
    struct Spec {
        const char *name;
        int gender, minAge, maxAge, minWeight, maxWeight;
    };
    // The rows differ in one key at a time where possible: gender 5 against 4, then weight 40
    // against 36, then age 18 against 12. The first row must not stay first under either sort.
    const Spec specs[] = {{"girls 12 -40", 5, 0, 12, 0, 40},
                          {"boys 12 -40", 4, 0, 12, 0, 40},
                          {"boys 12 -36", 4, 0, 12, 0, 36},
                          {"boys 18 -40", 4, 15, 18, 0, 40}};
    TEventList list;
    for (const Spec &s : specs) {
        TEvent *e = NewEvent(list.Count() + 1, QString::fromLatin1(s.name));
        e->Gender = s.gender;
        e->MinAge = s.minAge;
        e->MaxAge = s.maxAge;
        e->MinWeight = s.minWeight;
        e->MaxWeight = s.maxWeight;
        list.Add(e);
    }
    // Gender is compared before age, so the girls of 12 follow even the boys of 18. Within one
    // gender and age the lighter limit of 36 precedes 40.
    list.SortGenderAge();
    EXPECT_EQ(Names(list), (QStringList{"boys 12 -36", "boys 12 -40", "boys 18 -40", "girls 12 -40"}));
    // Age now comes first, then weight, then gender: the girls move ahead of the boys of 18 but
    // stay behind the boys with the same limits.
    list.SortAgeWeight();
    EXPECT_EQ(Names(list), (QStringList{"boys 12 -36", "boys 12 -40", "girls 12 -40", "boys 18 -40"}));
    // The expected order is the one the previous sort left, not the creation order, which would
    // begin with the girls.
    list.SortDisplayOrder();
    EXPECT_EQ(Names(list), (QStringList{"boys 12 -36", "boys 12 -40", "girls 12 -40", "boys 18 -40"}));
}

TEST_F(SmallListsTest, MoveUpSavesOnlyTheRenumberedEvents)
{
    TEventList list;
    for (int i = 0; i < 3; ++i)
        list.Add(NewEvent(i + 1, QStringLiteral("E%1").arg(i + 1), i));
    std::vector<int> saved;
    // Assigned after the events are created, so the list of saves covers the moves alone.
    T.OnSaveEvent = [&](TEvent *e) { saved.push_back(e->ID); };
    // E2 and E1 swap and take sort orders 0 and 1. E3 keeps its place and is not saved. The saves
    // follow the new list order, hence 2 before 1.
    list.MoveUp(list.GetEvent(1));
    EXPECT_EQ(Names(list), (QStringList{"E2", "E1", "E3"}));
    EXPECT_EQ(saved, (std::vector<int>{2, 1}));
    EXPECT_EQ(list.GetEvent(0)->SortOrder, 0);
    EXPECT_EQ(list.GetEvent(1)->SortOrder, 1);

    saved.clear();
    // The first event cannot go up, the last cannot go down, and null is accepted. None of these
    // calls saves an event.
    list.MoveUp(list.GetEvent(0));
    list.MoveDown(list.GetEvent(2));
    list.MoveDown(nullptr);
    EXPECT_TRUE(saved.empty());
    // E1 stands at index 1 after the first move. It swaps with E3, so E3 is saved first and the
    // untouched E2 is not saved.
    list.MoveDown(list.GetEvent(1));
    EXPECT_EQ(Names(list), (QStringList{"E2", "E3", "E1"}));
    EXPECT_EQ(saved, (std::vector<int>{3, 1}));
}

TEST(FirstMatch, StartsNotInDraw)
{
    const TFirstMatch f;
    EXPECT_EQ(f.Status, fmNotInDraw);
    EXPECT_EQ(f.Match, nullptr);
    EXPECT_EQ(f.Player, nullptr);
    EXPECT_EQ(f.Entry, nullptr);
}

} // namespace
