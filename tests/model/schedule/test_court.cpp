// Courts: full name, look-ups, availability, sort, moving up and down, and
// deleting a court that other records still name.

#include "model/match_test_helpers.h"

#include "model/draws/sub_match.h"
#include "model/schedule/availability.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/tournament_day.h"

#include <thread>

namespace {

// Checks the courts' look-ups, availability, ordering, deletion and locking on the tournament's
// own collection and on separate court lists. The save hook appends a court's name to Saved, so a
// test sees both which courts were saved and in which order. Names reads the collection in its
// present order, and ListNames does the same for a list. Moves renumber SortOrder, which the sorts
// use after the location. A court is linked from both sides by locations, matches and other
// records, and deletion has to undo those links.
class CourtTest : public MatchRecordTest {
protected:
    CourtTest()
    {
        T.OnSaveCourt = [this](TCourt *c) { Saved << c->Name; };
    }
    // The names come in collection order without sorting, so the result shows what a sort or a
    // move did.
    QStringList Names() const
    {
        QStringList names;
        for (const TCourt *c : *T.Courts)
            names << c->Name;
        return names;
    }
    QStringList Saved;
};

TEST_F(CourtTest, FullName)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Hall A"));
    EXPECT_EQ(NewCourt(1, QStringLiteral("1"))->FullName(), "1");
    EXPECT_EQ(NewCourt(2, QStringLiteral("1"), hall)->FullName(), "1 - Hall A");
}

TEST_F(CourtTest, LocationSetterKeepsTheCourtListsInStep)
{
    TLocation *a = NewLocation(1, QStringLiteral("A"));
    TLocation *b = NewLocation(2, QStringLiteral("B"));
    TCourt *c = NewCourt(1, QStringLiteral("1"), a);
    EXPECT_TRUE(a->Courts.Contains(c));
    // The setter takes the court out of the old location's list and puts it into the new one's.
    // Setting null only removes it.
    c->SetLocation(b);
    EXPECT_FALSE(a->Courts.Contains(c));
    EXPECT_TRUE(b->Courts.Contains(c));
    c->SetLocation(nullptr);
    EXPECT_EQ(b->Courts.Count(), 0);
}

TEST_F(CourtTest, LookupsWithIDZeroFindNothing)
{
    TCourt *c = NewCourt(0, QStringLiteral("0"));
    TMatch *m = NewMatch(0, nullptr);
    TSubMatch *s = T.SubMatches->Add();
    s->ID = 0;
    // The court really holds both records, so a plain comparison of IDs would find it for 0. An ID
    // of 0 means that the record has none yet, and the look-ups must refuse it.
    c->Match = m;
    c->SubMatch = s;
    EXPECT_EQ(T.Courts->ItemByID(0), nullptr);
    EXPECT_EQ(T.Courts->FindMatch(0), nullptr);
    EXPECT_EQ(T.Courts->FindSubMatch(0), nullptr);
    // The look-ups read the ID from the linked record at the time of the call, so the new numbers
    // work without linking again.
    m->ID = 4;
    s->ID = 5;
    EXPECT_EQ(T.Courts->FindMatch(4), c);
    EXPECT_EQ(T.Courts->FindSubMatch(5), c);
    // 5 is the sub-match's ID, and the two look-ups don't mix their kinds.
    EXPECT_EQ(T.Courts->FindMatch(5), nullptr);
}

TEST_F(CourtTest, BusyAtAPlannedTime)
{
    TCourt *c = NewCourt(1, QStringLiteral("1"));
    TMatch *m = NewMatch(1, nullptr);
    m->SetPlayTime(At(4, 10, 0));
    // Busy finds the match through its court and planned time; the court's Match is not set here.
    m->SetCourt(c);
    EXPECT_TRUE(c->Busy(At(4, 10, 0)));
    EXPECT_FALSE(c->Busy(At(4, 10, 15)));
}

TEST_F(CourtTest, AvailableByTheConvertedBitsOfItsDay)
{
    TTournamentDay *day = T.TournamentDays->Add();
    day->Date = EncodeDate(2026, 5, 4);
    day->AddTime(EncodeTime(9, 0));
    day->AddTime(EncodeTime(10, 0));
    day->AddTime(EncodeTime(11, 0));
    TCourt *c = NewCourt(1, QStringLiteral("1"));
    TAvailability *a = T.Availabilities->Add();
    a->Date = day->Date;
    // One quarter of the four between 10:00 and 11:00 is 25 %, above the tenth that marks a slot,
    // so the whole 10:00 slot becomes unavailable.
    SetAvailabilityBit(a->AvailabilityBits, 41); // 10:15-10:30
    c->Availability.Add(a);
    // Available reads the converted bits, so this must run after the record is added and before
    // the first question.
    c->SetConvertedBits();
    ASSERT_EQ(c->PlanAvailability.size(), 1u);
    EXPECT_TRUE(c->Available(At(4, 9, 0)));
    EXPECT_FALSE(c->Available(At(4, 10, 0)));
    // A start must match a slot exactly to be refused. 10:07 lies within the marked hour but is no
    // slot time, and so counts as available.
    EXPECT_TRUE(c->Available(At(4, 10, 7))); // no slot
    EXPECT_TRUE(c->Available(At(5, 10, 0))); // no tournament day
}

TEST_F(CourtTest, SortByLocationThenSortOrderThenName)
{
    TLocation *a = NewLocation(1, QStringLiteral("alpha"));
    TLocation *b = NewLocation(2, QStringLiteral("Beta"));
    struct Row {
        const char *Name;
        TLocation *Location;
        // The courts share ID 1, so the ID can't settle their order. "none" comes first because
        // its location name is empty, in spite of its sort order 5. Case is ignored, or "Beta"
        // would come before "alpha". A-z leads its location by -1, and A-x and A-y tie on 0 and go
        // by name.
        int SortOrder;
    } rows[] = {{"B2", b, 1}, {"A-y", a, 0}, {"none", nullptr, 5}, {"A-x", a, 0}, {"B1", b, 2}, {"A-z", a, -1}};
    for (const Row &r : rows)
        NewCourt(1, QString::fromLatin1(r.Name), r.Location)->SortOrder = r.SortOrder;
    T.Courts->Sort();
    EXPECT_EQ(Names(), (QStringList{"none", "A-z", "A-x", "A-y", "B2", "B1"}));
}

// The order the courts' sort has always given: each position against
// every later one, exchanged when the earlier compares greater.
std::vector<const TCourt *> ExchangeSortedCourts(const TCourts &courts)
{
    // Pointers are copied, so the collection keeps its order and can be sorted separately
    // afterwards.
    std::vector<const TCourt *> items;
    for (const TCourt *c : courts)
        items.push_back(c);
    // A court without a location compares as one with an empty name, which sorts before any other
    // name.
    auto locationName = [](const TCourt *c) { return c->Location() ? c->Location()->Name : QString(); };
    auto compare = [&](const TCourt *a, const TCourt *b) {
        int r = CompareText(locationName(a), locationName(b));
        if (r == 0)
            r = a->SortOrder < b->SortOrder ? -1 : (a->SortOrder > b->SortOrder ? 1 : 0);
        if (r == 0)
            r = CompareText(a->Name, b->Name);
        return r;
    };
    // Exchanging over a distance can reverse ties, so a stable sort would not give the same
    // result. With the names b, B, a: b and B tie, then b and a are exchanged, which leaves a, B,
    // b, where a stable sort gives a, b, B.
    for (size_t i = 0; i + 1 < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (compare(items[i], items[j]) > 0)
                std::swap(items[i], items[j]);
    return items;
}

TEST_F(CourtTest, SortKeepsTheExchangeSortsOrderAmongTies)
{
    // Locations whose names differ in case only, courts of one name in
    // another case, shared sort orders: ties of every key, in lists long
    // enough for the n log n sort and short enough for the exchange sort.
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TLocation *hallToo = NewLocation(2, QStringLiteral("HALL"));
    TLocation *annex = NewLocation(3, QStringLiteral("annex"));
    TLocation *locations[] = {hall, nullptr, hallToo, annex};
    // (The last ones alike in their first eight characters but for case.)
    const char *names[] = {
        "Mat",      "mat",           "Court 2", "MAT", "court 2", "Mat", "Table", "Court 12 North", "COURT 12 north",
        "Court 12", "court 12 South"};
    // The last three numbers say how many different values of a key are in use; the smaller they
    // are, the more courts tie on it. With 1, 1 and 1 the 40 courts tie completely.
    struct TCase {
        int Courts;
        int Locations; // of locations[], in turn
        int SortOrders;
        int Names; // of names[], in turn
    } cases[] = {
        {40, 1, 1, 1}, {40, 4, 1, 7}, {60, 3, 2, 5},  {97, 4, 3, 7},   {200, 2, 5, 3},
        {16, 3, 1, 2}, {15, 4, 2, 7}, {300, 4, 7, 7}, {120, 4, 2, 11}, {300, 2, 3, 11},
    };
    for (const TCase &k : cases) {
        SCOPED_TRACE(testing::Message() << k.Courts << " courts, " << k.Locations << " locations, " << k.SortOrders
                                        << " sort orders, " << k.Names << " names");
        while (T.Courts->Count() > 0)
            T.Courts->Items(0)->Delete();
        // The added divisions shift the cycles, so the keys don't repeat in one fixed pattern. In
        // the row {40, 4, 1, 7}, i = 7 gives name (35 + 2) % 7 = 2, "Court 2", location (21 + 1) %
        // 4 = 2, "HALL", and sort order 0.
        for (int i = 0; i < k.Courts; ++i) {
            TCourt *c = NewCourt(i + 1, QString::fromLatin1(names[(i * 5 + i / 3) % k.Names]),
                                 locations[(i * 3 + i / 7) % k.Locations]);
            c->SortOrder = (i * 7 + i / 5) % k.SortOrders;
        }
        // Must be taken before the sort, because the order among ties depends on the order both
        // sorts start from.
        const std::vector<const TCourt *> expected = ExchangeSortedCourts(*T.Courts);
        T.Courts->Sort();
        std::vector<const TCourt *> sorted;
        for (const TCourt *c : *T.Courts)
            sorted.push_back(c);
        // Pointers are compared, not names: two courts with equal keys in exchanged places would
        // otherwise go unnoticed.
        EXPECT_EQ(sorted, expected);
    }
}

TEST_F(CourtTest, MoveUpAndDownSaveOnlyTheCourtsWhoseOrderChanged)
{
    for (int i = 0; i < 4; ++i)
        NewCourt(i + 1, QString::number(i + 1))->SortOrder = i;
    // The first court can't move up nor the last one down; neither call changes or saves anything.
    T.Courts->MoveUp(T.Courts->Items(0));
    T.Courts->MoveDown(T.Courts->Items(3));
    EXPECT_TRUE(Saved.isEmpty());
    EXPECT_EQ(Names(), (QStringList{"1", "2", "3", "4"}));

    T.Courts->MoveUp(T.Courts->Items(2));
    EXPECT_EQ(Names(), (QStringList{"1", "3", "2", "4"}));
    // Saves follow the new positions: "3" now stands at index 1 and "2" at index 2. Courts 1 and 4
    // keep their numbers and are not saved.
    EXPECT_EQ(Saved, (QStringList{"3", "2"}));
    Saved.clear();
    T.Courts->MoveDown(T.Courts->Items(2));
    EXPECT_EQ(Names(), (QStringList{"1", "3", "4", "2"}));
    EXPECT_EQ(Saved, (QStringList{"4", "2"}));
    // After the moves the sort orders still run from 0 without gaps, equal to the positions, which
    // the next move builds on.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(T.Courts->Items(i)->SortOrder, i);
}

TEST_F(CourtTest, CanDeleteWhileNoMatchOrRubberUsesIt)
{
    TCourt *c = NewCourt(1, QStringLiteral("1"));
    EXPECT_TRUE(c->CanDelete());
    TSubMatch *s = T.SubMatches->Add();
    // A sub-match's court alone blocks the deletion. The link is taken back before the match is
    // tried, so each of the two is seen blocking by itself.
    s->Court = c;
    EXPECT_FALSE(c->CanDelete());
    s->Court = nullptr;
    NewMatch(1, nullptr)->SetCourt(c);
    EXPECT_FALSE(c->CanDelete());
}

TEST_F(CourtTest, DeleteLeavesNoRecordPointingAtTheCourt)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TCourt *c = NewCourt(7, QStringLiteral("7"), hall);
    TDraw *d = NewDraw(3);
    d->Court = c;
    TMatch *m = NewMatch(1, nullptr);
    m->SetCourt(c);
    m->OrgCourt = c;
    // Match and court are linked both ways, and OrgCourt is a third pointer; a delete that cleared
    // just one of them would leave the others dangling.
    c->Match = m;
    TSubMatch *s = T.SubMatches->Add();
    s->Court = c;
    TOrderOfPlay *oop = T.OrderOfPlays->Add();
    oop->Courts.Add(c);
    TAvailability *a = T.Availabilities->Add();
    c->Availability.Add(a);
    T.SetCourtFilter(c);

    std::vector<TDraw *> drawSaves;
    int courtDeletes = 0, oopSaves = 0, availabilityDeletes = 0;
    T.OnSaveDraw = [&](TDraw *draw) {
        drawSaves.push_back(draw);
        // Checked inside the hook because the order matters: the draw must have lost its court
        // before it is saved, or the stored draw would still name the deleted one.
        EXPECT_EQ(draw->Court, nullptr);
    };
    T.OnDeleteCourt = [&](TCourt *) { ++courtDeletes; };
    T.OnSaveOrderOfPlay = [&](TOrderOfPlay *) { ++oopSaves; };
    T.OnDeleteAvailability = [&](TAvailability *) { ++availabilityDeletes; };

    c->Delete();
    // One save for the one draw that named the court.
    EXPECT_EQ(drawSaves, std::vector<TDraw *>{d});
    EXPECT_EQ(courtDeletes, 1);
    EXPECT_EQ(oopSaves, 1);
    EXPECT_EQ(availabilityDeletes, 1);
    // The court's availability records go with it, out of the tournament's collection as well as
    // the court's own list.
    EXPECT_EQ(T.Availabilities->Count(), 0);
    EXPECT_EQ(T.Courts->Count(), 0);
    EXPECT_EQ(hall->Courts.Count(), 0);
    EXPECT_EQ(oop->Courts.Count(), 0);
    EXPECT_EQ(m->Court(), nullptr);
    EXPECT_EQ(m->OrgCourt, nullptr);
    EXPECT_EQ(s->Court, nullptr);
    // The filter also holds a pointer to the court and must be reset with the rest.
    EXPECT_EQ(T.CourtFilter(), nullptr);
}

} // namespace

namespace {
QStringList ListNames(const TCourtList &list)
{
    QStringList names;
    for (const TCourt *c : list)
        names << c->Name;
    return names;
}
} // namespace

TEST_F(CourtTest, CourtListSortPutsCourtsWithoutLocationFirstThenSortOrderNameAndID)
{
    TLocation *a = NewLocation(1, QStringLiteral("a"));
    TLocation *hallA = NewLocation(2, QStringLiteral("A"));
    // "B" and "b" tie on location, sort order and name, so IDs 3 and 6 decide. The twins are added
    // as 5 and then 4, so only a comparison by ID can put 4 first.
    struct Row {
        int ID;
        const char *Name;
        TLocation *Location;
        int SortOrder;
    } rows[] = {{1, "late", a, 2}, {2, "none", nullptr, 9}, {3, "B", hallA, 1},
                {5, "twin", a, 1}, {4, "twin", a, 1},       {6, "b", a, 1}};
    TCourtList list;
    for (const Row &r : rows) {
        TCourt *c = NewCourt(r.ID, QString::fromLatin1(r.Name), r.Location);
        c->SortOrder = r.SortOrder;
        list.Add(c);
    }
    list.Sort();
    // "a" and "A" are one location name; ties of name go by ID.
    EXPECT_EQ(ListNames(list), (QStringList{"none", "B", "b", "twin", "twin", "late"}));
    // The names of the twins are equal, so the check of names can't tell them apart; the IDs at
    // positions 3 and 4 do.
    EXPECT_EQ(list.GetCourt(3)->ID, 4);
    EXPECT_EQ(list.GetCourt(4)->ID, 5);
}

TEST_F(CourtTest, CourtListMovesSaveOnlyTheCourtsWhoseOrderChanged)
{
    TCourtList list;
    for (int i = 0; i < 3; ++i) {
        TCourt *c = NewCourt(i + 1, QString::number(i + 1));
        c->SortOrder = i;
        list.Add(c);
    }
    // A court that isn't in the list: moving it must be ignored and not treated as a position.
    TCourt outside;
    list.MoveUp(list.GetCourt(0));
    list.MoveDown(list.GetCourt(2));
    list.MoveUp(&outside);
    EXPECT_TRUE(Saved.isEmpty());
    EXPECT_EQ(ListNames(list), (QStringList{"1", "2", "3"}));

    list.MoveDown(list.GetCourt(0));
    EXPECT_EQ(ListNames(list), (QStringList{"2", "1", "3"}));
    // The saves go by new position here too: "2" gets 0 and "1" gets 1, while "3" keeps 2.
    EXPECT_EQ(Saved, (QStringList{"2", "1"}));
    Saved.clear();
    list.MoveUp(list.GetCourt(2));
    EXPECT_EQ(ListNames(list), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(Saved, (QStringList{"3", "1"}));
    // The tournament's collection keeps its own order.
    EXPECT_EQ(Names(), (QStringList{"1", "2", "3"}));
}

TEST_F(CourtTest, LockedListsAreRecursivePerThread)
{
    TCourtList list;
    list.Lock();
    // The second lock would block forever on a mutex that is not recursive. Each Lock needs its
    // own Unlock, so after one of them the list is still held.
    list.Lock();
    list.Unlock();
    // Still held by this thread: another thread cannot take it.
    bool taken = true;
    // The attempt has to come from another thread, since the holder of a recursive mutex could
    // simply take it again. A lock that was taken is released in the same thread, which must own
    // it to do so.
    std::thread other([&] {
        taken = list.Mutex().try_lock();
        if (taken)
            list.Mutex().unlock();
    });
    // Joining before the check makes the thread's write to taken visible here and ends the use of
    // the captured variable.
    other.join();
    EXPECT_FALSE(taken);
    // The second unlock matches the second lock; only now can the new thread take the mutex.
    list.Unlock();
    std::thread again([&] {
        taken = list.Mutex().try_lock();
        if (taken)
            list.Mutex().unlock();
    });
    again.join();
    EXPECT_TRUE(taken);
}
