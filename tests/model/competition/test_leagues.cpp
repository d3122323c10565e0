// Leagues: list-keeping setters, deletion, look-ups, orders.

#include "model/model_fixture.h"

#include "model/draws/draw_format.h"

namespace {

class LeagueTest : public ModelTest {
protected:
    // The ID is the count after the Add, so the first league of a test gets 1 and the second 2.
    // LookUps depends on this when it asks for ID 2. After a deletion the count drops, so a league
    // made then could repeat an ID still in use.
    TLeague *NewLeague(const QString &name, int minAge = 0, int maxAge = 0, int gender = 1)
    {
        TLeague *l = T.Leagues->Add();
        l->ID = T.Leagues->Count();
        l->Name = name;
        l->MinAge = minAge;
        l->MaxAge = maxAge;
        l->Gender = gender;
        return l;
    }
    QStringList Names(const TLeagueList &list)
    {
        QStringList names;
        for (const TLeague *l : list)
            names << l->Name;
        return names;
    }
    // Reads the collection in its present order, so a sort or a move shows in the result. Names
    // does the same for a separate list, such as the children of a league.
    QStringList CollectionNames()
    {
        QStringList names;
        for (const TLeague *l : *T.Leagues)
            names << l->Name;
        return names;
    }
};

TEST_F(LeagueTest, Defaults)
{
    TLeague *l = T.Leagues->Add();
    EXPECT_EQ(l->ID, -1);
    EXPECT_EQ(l->EventType(), 1);
    EXPECT_EQ(l->MatchBreak, 60);
    EXPECT_EQ(l->Fee, Currency());
    EXPECT_EQ(l->Parent(), nullptr);
    // Zero is refused without an error and the type keeps its former value, 1. The following 2 is
    // accepted, which shows that the setter does change the type for a valid value.
    l->SetEventType(0);
    EXPECT_EQ(l->EventType(), 1);
    l->SetEventType(2);
    EXPECT_EQ(l->EventType(), 2);
}

TEST_F(LeagueTest, ParentAndDrawFormatKeepTheirListsInStep)
{
    TLeague *a = NewLeague("A"), *b = NewLeague("B"), *child = NewLeague("C");
    child->SetParent(a);
    // The second SetParent has to take the child out of A's list before it joins B's. Without that
    // step the child would be listed under two parents.
    child->SetParent(b);
    EXPECT_EQ(a->Leagues.Count(), 0);
    ASSERT_EQ(b->Leagues.Count(), 1);
    child->SetParent(nullptr);
    EXPECT_EQ(b->Leagues.Count(), 0);

    TDrawFormat *f1 = T.DrawFormats->Add(), *f2 = T.DrawFormats->Add();
    child->SetDrawFormat(f1);
    // Setting the same format again must leave one entry in its list. A setter that appends
    // without comparing would give a count of 2 here.
    child->SetDrawFormat(f1);
    EXPECT_EQ(f1->Leagues.Count(), 1);
    child->SetDrawFormat(f2);
    EXPECT_EQ(f1->Leagues.Count(), 0);
    EXPECT_EQ(f2->Leagues.Count(), 1);
}

TEST_F(LeagueTest, DeleteMovesChildrenUpAndDeletesTheEvents)
{
    TLeague *top = NewLeague("Top"), *mid = NewLeague("Mid"), *leaf = NewLeague("Leaf");
    // This chain gives Mid both a parent and a child, so its deletion has to join Leaf to Top.
    mid->SetParent(top);
    leaf->SetParent(mid);
    TDrawFormat *format = T.DrawFormats->Add();
    mid->SetDrawFormat(format);
    TEvent *e1 = NewEvent(1, "-60"), *e2 = NewEvent(2, "-66");
    e1->SetLeague(mid);
    e2->SetLeague(mid);
    std::vector<TLeague *> deletedLeagues;
    std::vector<TEvent *> deletedEvents;
    // Both handlers keep bare pointers. The checks count or compare them without reading through
    // them, because the objects may be gone by then.
    T.OnDeleteLeague = [&](TLeague *l) { deletedLeagues.push_back(l); };
    T.OnDeleteEvent = [&](TEvent *e) { deletedEvents.push_back(e); };

    ASSERT_TRUE(mid->CanDelete());
    // The deletion unhooks Mid on four sides: its child, its events, its draw format and the
    // collection. Mid must not be used after this call.
    mid->Delete();

    EXPECT_EQ(leaf->Parent(), top);
    EXPECT_EQ(Names(top->Leagues), QStringList({"Leaf"}));
    // One announcement means that Leaf was moved and not deleted along with its parent.
    EXPECT_EQ(deletedLeagues.size(), 1u);
    EXPECT_EQ(deletedEvents, (std::vector<TEvent *>{e1, e2}));
    EXPECT_EQ(T.Events->Count(), 0);
    EXPECT_EQ(format->Leagues.Count(), 0);
    EXPECT_EQ(CollectionNames(), QStringList({"Top", "Leaf"}));

    top->Delete(); // no parent: the child goes to the top
    EXPECT_EQ(leaf->Parent(), nullptr);
    EXPECT_EQ(CollectionNames(), QStringList({"Leaf"}));
}

TEST_F(LeagueTest, CanDeleteOnlyWhenNoEventHasEntriesOrDraws)
{
    TLeague *l = NewLeague("L");
    EXPECT_TRUE(l->CanDelete());
    TEvent *e = NewEvent(1, "E");
    e->SetLeague(l);
    // An event alone does not block the deletion. The answer changes once an entry is attached to
    // that event.
    EXPECT_TRUE(l->CanDelete());
    TEntry *entry = T.Entries->Add();
    entry->SetEvent(e);
    EXPECT_FALSE(l->CanDelete());
}

TEST_F(LeagueTest, SaveFiresOnSaveLeague)
{
    TLeague *l = NewLeague("L");
    int saved = 0;
    // The comparison adds 1 for this league and 0 for another, so a save announced with the wrong
    // league would leave the count at 0.
    T.OnSaveLeague = [&](TLeague *x) { saved += x == l; };
    l->Save();
    EXPECT_EQ(saved, 1);
}

TEST_F(LeagueTest, LookUps)
{
    TLeague *a = NewLeague("Juniors", 12, 14, 4);
    a->ForeignID = "X-1";
    a->DisplayOrder = 0;
    TLeague *b = NewLeague("Seniors", 18, 0, 1);
    b->DisplayOrder = 3;
    EXPECT_EQ(T.Leagues->ItemByID(2), b);
    EXPECT_EQ(T.Leagues->ItemByID(0), nullptr);
    // Zero is a real display order and finds its league, whereas the ID look-up above returns null
    // for 0.
    EXPECT_EQ(T.Leagues->ItemByDisPlayOrder(0), a);
    EXPECT_EQ(T.Leagues->ItemByDisPlayOrder(3), b);
    // The foreign ID is compared without regard to case, and a blank text finds nothing.
    EXPECT_EQ(T.Leagues->ItemByForeignID("x-1"), a);
    EXPECT_EQ(T.Leagues->ItemByForeignID("  "), nullptr);
    EXPECT_EQ(T.Leagues->ItemByForeignID(" X-1"), nullptr); // the text is not trimmed
    EXPECT_EQ(T.Leagues->ItemByName("SENIORS"), b);
    EXPECT_EQ(T.Leagues->ItemByName("Nobody"), nullptr);
    EXPECT_EQ(T.Leagues->ItemByGenderAge(4, 12, 14), a);
    // Gender and both ages must all match. The Juniors have these ages but gender 4, and the
    // Seniors have gender 1 but ages 18 and 0.
    EXPECT_EQ(T.Leagues->ItemByGenderAge(1, 12, 14), nullptr);
}

TEST_F(LeagueTest, SortAgeAndSortGenderAge)
{
    TLeagueList list;
    list.Add(NewLeague("B", 12, 14, 2));
    list.Add(NewLeague("A", 10, 12, 2));
    list.Add(NewLeague("a", 12, 14, 1));
    // The ages decide first: A at 10 to 12 goes ahead of the two leagues at 12 to 14.
    list.SortAge();
    EXPECT_EQ(Names(list), QStringList({"A", "a", "B"}));
    // Now the gender leads, so a with gender 1 passes A although it is older. A and B share gender
    // 2 and fall back on their ages, 10 before 12.
    list.SortGenderAge();
    EXPECT_EQ(Names(list), QStringList({"a", "A", "B"}));
}

TEST_F(LeagueTest, CollectionSortsAndOrders)
{
    NewLeague("C", 12, 14);
    NewLeague("B", 10, 12);
    NewLeague("A", 10, 12);
    T.Leagues->Items(0)->DisplayOrder = 0;
    T.Leagues->Items(1)->DisplayOrder = 2;
    T.Leagues->Items(2)->DisplayOrder = 1;
    // The display orders are C 0, B 2 and A 1, so sorting by them gives C, A, B, whatever the ages
    // say.
    T.Leagues->Sort();
    EXPECT_EQ(CollectionNames(), QStringList({"C", "A", "B"}));

    int saved = 0;
    T.OnSaveLeague = [&](TLeague *) { ++saved; };
    // The default order puts the two leagues at 10 to 12 before C at 12 to 14, then numbers them
    // 0, 1, 2 and saves them.
    T.Leagues->SetDefaultOrder();
    EXPECT_EQ(CollectionNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(saved, 3); // every league, changed or not
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(T.Leagues->Items(i)->DisplayOrder, i);

    saved = 0;
    // Three moves that have nowhere to go: the first league up, the last one down, and a league
    // that is not in the collection. They must change no order and save nothing.
    T.Leagues->MoveUp(T.Leagues->Items(0));
    T.Leagues->MoveDown(T.Leagues->Items(2));
    TLeague outside;
    T.Leagues->MoveUp(&outside);
    EXPECT_EQ(CollectionNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(saved, 0);

    // A and B trade places and display orders, 0 with 1. C keeps 2 and needs no save.
    T.Leagues->MoveDown(T.Leagues->Items(0));
    EXPECT_EQ(CollectionNames(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(saved, 2); // only the two that changed place
    EXPECT_EQ(T.Leagues->Items(0)->DisplayOrder, 0);
    EXPECT_EQ(T.Leagues->Items(1)->DisplayOrder, 1);
}

} // namespace
