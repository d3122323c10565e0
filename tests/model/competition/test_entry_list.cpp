// The entry list: finders and counts, the national order, the stacked
// print order, the seeding tie-breaks, the acceptance and seeding sorts
// with their edge cases, the acceptance-method chains, and one check that
// every comparer of the list is a strict weak order over generated entries.

#include "model/model_fixture.h"

#include "common/datetime.h"
#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/entry_list.h"
#include "model/competition/stage_entry.h"
#include "model/people/country.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/schedule/tournament_day.h"

#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Gives each test a singles event with a main stage (stage type 1) and a doubles event. Players,
// entries and stage entries are made by the tests through the helpers, and all of them are added
// to the lists of T.
class EntryListTest : public ModelTest {
protected:
    TEvent *Singles = nullptr;
    TEvent *Doubles = nullptr;
    TStage *Main = nullptr;

    void SetUp() override
    {
        Singles = NewEvent(1, QStringLiteral("Men"), 1);
        Doubles = NewEvent(2, QStringLiteral("Doubles"), 2);
        Doubles->EventType = 2;
        Main = T.Stages->Add();
        Main->StageType = 1;
        Main->SetEvent(Singles);
    }
    // The number is taken from the current player count, so players made one after another get
    // distinct numbers without the test keeping track.
    TPlayer *Person(const QString &name)
    {
        TPlayer *p = NewPlayer(T.Players->Count() + 1, name);
        p->Gender = 1;
        return p;
    }
    // Leave out p2 for an entry with one player. Either player may be null, which some tests below
    // use on purpose.
    TEntry *Entry(TEvent *event, TPlayer *p1, TPlayer *p2 = nullptr)
    {
        TEntry *e = T.Entries->Add();
        e->SetEvent(event);
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        return e;
    }
    // Creates a new player for the entry, so the name given here is the one by which Names later
    // reports the entry.
    TEntry *Named(const QString &name, TEvent *event = nullptr) { return Entry(event ? event : Singles, Person(name)); }
    // Seeds, seed tie-breaks and chips are kept on the stage entry, not on the entry. A sort can
    // use them when the entry has been put in a stage and the list knows that stage.
    TStageEntry *InMain(TEntry *e)
    {
        TStageEntry *se = T.StageEntries->Add();
        se->SetEntry(e);
        se->SetStage(Main);
        return se;
    }
    TCountry *Country(const QString &code)
    {
        TCountry *c = T.Countries->Add();
        c->Code = code;
        return c;
    }
    // Turns the order of a list into something a test can compare and print. A null entry shows as
    // "-"; any other entry must have a first player, since its name is read without a check.
    static QStringList Names(const TEntryList &list)
    {
        QStringList names;
        for (const TEntry *e : list)
            names << (e ? e->Player1()->Name : QStringLiteral("-"));
        return names;
    }
    // The list refers to the entries without owning them: tests drop such lists and go on using
    // the same entries in new ones.
    static TEntryList ListOf(std::initializer_list<TEntry *> entries)
    {
        TEntryList list;
        for (TEntry *e : entries)
            list.Add(e);
        return list;
    }
};

// ---------------------------------------------------------------------------
// Finders and counts

TEST_F(EntryListTest, FindersAndCounts)
{
    TPlayer *ann = Person(QStringLiteral("Ann")), *bea = Person(QStringLiteral("Bea"));
    ann->MemberID = QStringLiteral("123");
    bea->MemberID = QStringLiteral("456");
    // Ann is the second player here and the first in the singles entry, so the finders have to
    // look at both places.
    TEntry *pair = Entry(Doubles, bea, ann);
    TEntry *single = Entry(Singles, ann);
    TEntry *other = Named(QStringLiteral("Cid"));
    TEntryList list = ListOf({pair, single});

    // Ann is in both entries; the pair is returned because it comes first in the list.
    EXPECT_EQ(list.FindPlayer(ann), pair);
    // The cast picks the overload that takes a player, which a bare nullptr would not settle.
    EXPECT_EQ(list.FindPlayer(static_cast<const TPlayer *>(nullptr)), nullptr);
    // The pair was entered as Bea and Ann, so the two players match in either order.
    EXPECT_EQ(list.FindPlayer(ann, bea), pair);
    // A null second player is part of the question: it asks for the entry in which Ann plays
    // alone, and so passes over the pair.
    EXPECT_EQ(list.FindPlayer(ann, nullptr), single);
    EXPECT_EQ(list.FindPlayer(nullptr, nullptr), nullptr);
    EXPECT_EQ(list.FindEntry(single), single);
    EXPECT_EQ(list.FindEntry(other), nullptr);
    EXPECT_EQ(list.FindEvent(Singles), single);
    EXPECT_EQ(list.FindEvent(nullptr), nullptr);

    // A singles member ID with an empty second ID never finds the pair.
    EXPECT_EQ(list.FindMemberID(QStringLiteral("123"), QString()), single);
    EXPECT_EQ(list.FindMemberID(QStringLiteral("123"), QStringLiteral("456")), pair);
    EXPECT_EQ(list.FindMemberID(QStringLiteral("456"), QStringLiteral("123")), pair);
    // Bea plays in the pair alone, so her ID with an empty second ID matches nothing.
    EXPECT_EQ(list.FindMemberID(QStringLiteral("456"), QString()), nullptr);
    EXPECT_EQ(list.FindMemberID(QString(), QString()), nullptr);
    TEntryList pairs = ListOf({pair});
    // Even with no singles entry in the list, the pair is not offered as a second best.
    EXPECT_EQ(pairs.FindMemberID(QStringLiteral("123"), QString()), nullptr);

    EXPECT_EQ(list.NumSingles(), 1);
    EXPECT_EQ(list.NumDoubles(), 1);
    TEvent *women = NewEvent(3, QStringLiteral("Women"));
    TEntryList two = ListOf({single, Entry(women, bea)});
    // The names are joined by one space, with none left over at the end.
    EXPECT_EQ(two.EventNames(), Singles->FullName() + QLatin1Char(' ') + women->FullName());
    EXPECT_FALSE(two.EventNames().endsWith(QLatin1Char(' ')));
    EXPECT_FALSE(list.Visible);
    EXPECT_EQ(list.Stage, nullptr);
    EXPECT_EQ(list.EntryListType, 0);
    // The list holds two entries, so index 2 is the first one past the end. It must throw instead
    // of returning null.
    EXPECT_THROW(list.GetEntry(2), EListError);
}

TEST_F(EntryListTest, NationalOrderNumbersEachCountryPair)
{
    TCountry *ned = Country(QStringLiteral("NED")), *bel = Country(QStringLiteral("BEL"));
    TEntryList list;
    for (const char *name : {"Ada", "Bo", "Cor"}) {
        TEntry *e = Named(QString::fromLatin1(name));
        e->Player1()->Country = ned;
        list.Add(e);
    }
    TEntry *belgian = Named(QStringLiteral("Dirk"));
    belgian->Player1()->Country = bel;
    list.Add(belgian);
    // Sorts by country and then counts from 1 within each country. The Belgian was added last but
    // comes first, as BEL sorts before NED, and the count starts again at 1 for Ada.
    list.CalculateNationalOrder();
    EXPECT_EQ(Names(list), QStringList({"Dirk", "Ada", "Bo", "Cor"}));
    std::vector<int> orders;
    for (const TEntry *e : list)
        orders.push_back(e->NationalOrder);
    EXPECT_EQ(orders, (std::vector<int>{1, 1, 2, 3}));

    // A pair of a NED and a BEL player has the key BELNED, whatever order
    // its players are in.
    TPlayer *n = Person(QStringLiteral("N")), *b = Person(QStringLiteral("B"));
    n->Country = ned;
    b->Country = bel;
    TPlayer *n2 = Person(QStringLiteral("N2")), *b2 = Person(QStringLiteral("B2"));
    n2->Country = ned;
    b2->Country = bel;
    // The second pair has its players the other way round. If the key followed the order of the
    // players, the pairs would fall in two groups and both would get number 1 instead of 1 and 2.
    TEntryList pairs = ListOf({Entry(Doubles, n, b), Entry(Doubles, b2, n2)});
    pairs.CalculateNationalOrder();
    EXPECT_EQ(pairs.GetEntry(0)->NationalOrder, 1);
    EXPECT_EQ(pairs.GetEntry(1)->NationalOrder, 2);
}

TEST_F(EntryListTest, StackedOrderReadsDownTheColumns)
{
    TEntryList list;
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G"})
        list.Add(Named(QString::fromLatin1(name)));
    // Seven entries in 3 columns need 3 rows, so 9 places. The alphabet runs down each column, A B
    // C, then D E F, then G, while the list is read across the rows: A D G, B E -, C F -. The two
    // places left over are filled with null entries, so whoever walks a stacked list must expect
    // nulls and a larger count.
    list.SortStacked(3);
    EXPECT_EQ(Names(list), QStringList({"A", "D", "G", "B", "E", "-", "C", "F", "-"}));

    TEntryList one = ListOf({Named(QStringLiteral("X"))});
    // A column count of 0 must not fail; the single entry stays as it was.
    one.SortStacked(0);
    EXPECT_EQ(Names(one), QStringList({"X"}));
    TEntryList empty;
    // An empty list gets no filler entries, whatever the number of columns.
    empty.SortStacked(4);
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(EntryListTest, CheckSeedTBNumbersEqualSeedingKeys)
{
    TEntryList list;
    // The tie-break numbers are written to stage entries, so the list has to know which stage it
    // is working for.
    list.Stage = Main;
    std::vector<TStageEntry *> stageEntries;
    for (int i = 0; i < 4; ++i) {
        TEntry *e = Named(QStringLiteral("P%1").arg(i));
        // The first three share a ranking of 5 and the fourth has 40, which makes one group of
        // three equals and one entry on its own.
        e->Player1()->SeedRankingJunior = i < 3 ? 5 : 40;
        stageEntries.push_back(InMain(e));
        list.Add(e);
    }
    // Checks the setup and not the result: the entries must have a ranking group from 1 to 998 for
    // this test to say anything about tie-breaks.
    ASSERT_GE(list.GetEntry(0)->RankingGroup(), 1);
    ASSERT_LE(list.GetEntry(0)->RankingGroup(), 998);
    list.CheckSeedTB();
    std::vector<int> tieBreaks;
    for (int i = 0; i < 3; ++i)
        tieBreaks.push_back(stageEntries[static_cast<size_t>(i)]->SeedTB);
    // Sorted before comparing, because it does not matter which entry got which number, just that
    // 1, 2 and 3 were each given once.
    std::sort(tieBreaks.begin(), tieBreaks.end());
    EXPECT_EQ(tieBreaks, (std::vector<int>{1, 2, 3}));
    // An entry that shares its seeding key with no other needs no tie-break and keeps 0.
    EXPECT_EQ(stageEntries[3]->SeedTB, 0);
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(EntryListTest, AcceptTypeMapsWildCardsAndSpecialExemptsTogether)
{
    // Accept types 0, 5, 2, 6 with positions: 5 and 2 both rank 2 and go
    // by position, then 6, then 0.
    TEntry *none = Named(QStringLiteral("none")), *five = Named(QStringLiteral("five")),
           *two = Named(QStringLiteral("two")), *six = Named(QStringLiteral("six"));
    none->AcceptType = 0;
    five->AcceptType = 5;
    // The positions run against the order in the list: five comes before two there but has
    // position 2 against 1, so two has to overtake it.
    five->AcceptPosition = 2;
    two->AcceptType = 2;
    two->AcceptPosition = 1;
    six->AcceptType = 6;
    TEntryList list = ListOf({none, five, two, six});
    list.SortAcceptType();
    EXPECT_EQ(Names(list), QStringList({"two", "five", "six", "none"}));
}

TEST_F(EntryListTest, LuckyLosersByTheirHighestQualifyingRound)
{
    TStage *qual = T.Stages->Add();
    qual->StageType = 2;
    qual->SetEvent(Singles);
    TDraw *draw = NewDraw(1, QStringLiteral("Q"), Singles);
    // Ties the draw to a stage of type 2, which makes its matches qualifying matches for the sort.
    draw->Stage = qual;
    // Gives the entry one match in each round from 1 up to the given one. An entry with several
    // matches is the point here, since its highest round has to be found among them.
    auto playedUpTo = [&](TEntry *e, int round) {
        for (int r = 1; r <= round; ++r) {
            TMatch *m = NewMatch(100 + T.Matches->Count(), draw);
            m->RoundNr = r;
            m->SetEntry(e);
        }
    };
    TEntry *one = Named(QStringLiteral("one")), *three = Named(QStringLiteral("three")),
           *none = Named(QStringLiteral("none")), *two = Named(QStringLiteral("two"));
    playedUpTo(one, 1);
    playedUpTo(three, 3);
    playedUpTo(two, 2);
    TEntryList list = ListOf({one, three, none, two});
    list.SortLuckyLoser();
    // The furthest round comes first, so 3, 2, 1. The entry without a qualifying match counts as
    // beyond them all and leads.
    EXPECT_EQ(Names(list), QStringList({"none", "three", "two", "one"}));
}

TEST_F(EntryListTest, ChipsWithoutStageOrderByRankingOnly)
{
    TEntry *a = Named(QStringLiteral("a")), *b = Named(QStringLiteral("b")), *c = Named(QStringLiteral("c"));
    a->Player1()->Ranking1 = 20;
    b->Player1()->Ranking1 = 10;
    c->Player1()->Ranking1 = 10;
    // This chip is on a stage entry, and the list has no stage at first, so the sort cannot see it
    // and a stays last with its ranking of 20.
    InMain(a)->Chip = 1;
    TEntryList list = ListOf({a, b, c});
    list.SortChip();
    // Equal rankings stay where the exchange sort leaves them.
    EXPECT_EQ(Names(list), QStringList({"b", "c", "a"}));

    // With the stage the chip leads; an entry without a stage entry counts
    // as one without chip.
    list.Stage = Main;
    list.SortQChip();
    // By ranking a would be last, so the chip alone can have brought it to the front. The order of
    // the other two is left open.
    EXPECT_EQ(Names(list).first(), QStringLiteral("a"));
}

TEST_F(EntryListTest, SortsFollowTheirKeyChains)
{
    TEvent *later = NewEvent(9, QStringLiteral("Later"), 5);
    TEntry *zed = Named(QStringLiteral("Zed")), *amy = Named(QStringLiteral("Amy")),
           *bob = Named(QStringLiteral("Bob")), *cat = Named(QStringLiteral("Cat"), later);
    // A ranking of 0 means none and must sort behind real ones: Amy comes after Zed with 3 and Bob
    // with 7. Cat has the best ranking but plays in the later event, which shows where the event
    // comes before the ranking.
    zed->Player1()->Ranking1 = 3;
    amy->Player1()->Ranking1 = 0;
    bob->Player1()->Ranking1 = 7;
    cat->Player1()->Ranking1 = 1;
    // Amy has no ranking but is seeded first, so she leads in the one case that gives the list its
    // stage, and falls back to third without it.
    InMain(amy)->Seed1 = 1;
    struct TCase {
        const char *Name;
        std::function<void(TEntryList &)> Sort;
        QStringList Expected;
    };
    // PlayerName is the one sort here that ignores the event, so Cat stands between Bob and Zed.
    // In the others she is last because of her event. EventOrder compares nothing within an event,
    // and the first three stay in the order they were given.
    const std::vector<TCase> cases = {
        {"Name", [](TEntryList &l) { l.SortName(); }, {"Amy", "Bob", "Zed", "Cat"}},
        {"PlayerName", [](TEntryList &l) { l.SortPlayerName(); }, {"Amy", "Bob", "Cat", "Zed"}},
        {"Ranking", [](TEntryList &l) { l.SortRanking(); }, {"Zed", "Bob", "Amy", "Cat"}},
        {"SeedRanking",
         [this](TEntryList &l) {
             l.Stage = Main;
             l.SortSeedRanking();
         },
         {"Amy", "Zed", "Bob", "Cat"}},
        {"SeedRankingWithoutStage", [](TEntryList &l) { l.SortSeedRanking(); }, {"Zed", "Bob", "Amy", "Cat"}},
        {"EventOrder", [](TEntryList &l) { l.SortEventOrder(); }, {"Zed", "Amy", "Bob", "Cat"}},
    };
    for (const TCase &c : cases) {
        // Built anew for each case, as the sort changes the order and one case also sets the
        // stage.
        TEntryList list = ListOf({zed, amy, bob, cat});
        c.Sort(list);
        EXPECT_EQ(Names(list), c.Expected) << c.Name;
    }
}

TEST_F(EntryListTest, SeniorSeedPointsKeepSinglesAndDoublesApart)
{
    // A list that mixes singles and doubles entries puts the singles first
    // whichever entry is asked about first.
    TEntry *pair = Entry(Doubles, Person(QStringLiteral("P")), Person(QStringLiteral("Q")));
    TEntry *single = Named(QStringLiteral("S"));
    // Each list is copied out of the initializer list, whose elements are const, while the sorts
    // need one they can change. Both starting orders are tried because a comparer that goes by its
    // first argument would give a different result for each.
    for (auto order : {ListOf({pair, single}), ListOf({single, pair})}) {
        order.SortSeniorSeedPoints();
        EXPECT_EQ(order.GetEntry(0), single);
        order.SortITFRanking();
        EXPECT_EQ(order.GetEntry(0), single);
    }
}

TEST_F(EntryListTest, SeniorSortsMatchTheirComparerChains)
{
    // The senior sorts read each entry's values once; the order must be the
    // one the exchange sort gives over the comparers themselves.
    Singles->Gender = Doubles->Gender = 1;
    Singles->EventType = 1;
    Singles->MinAge = Doubles->MinAge = 45;
    std::vector<TRankingCategory *> categories;
    // Two game types by four ages gives eight categories, so a player can hold rankings for
    // singles and doubles at several ages at once.
    for (int gameType : {1, 2})
        for (int age : {45, 50, 55, 60}) {
            TRankingCategory *c = T.RankingCategories->Add();
            c->ID = T.RankingCategories->Count();
            c->Gender = 1;
            c->GameType = gameType;
            c->MinAge = age;
            categories.push_back(c);
        }
    // The fixed seed makes the generated entries repeatable, so a failure can be looked into
    // again.
    QRandomGenerator rng(7);
    // Returns 0 to n - 1. The ranges used below are small on purpose to the effect that equal
    // values are common and the later keys of a chain get to decide.
    auto pick = [&rng](int n) { return static_cast<int>(rng.bounded(n)); };
    // Names come from just six values, so even the last key of the chains leaves ties. The day
    // goes up to 28, which exists in each month. A player has about a one in three chance of a
    // ranking in each category, and both rank and points can be 0.
    auto person = [&] {
        TPlayer *p = Person(QStringLiteral("N%1").arg(pick(6)));
        p->DateOfBirth = EncodeDate(1950 + pick(25), 1 + pick(12), 1 + pick(28));
        for (TRankingCategory *c : categories)
            if (pick(3) == 0) {
                TRankingEntry *r = T.RankingEntries->Add();
                r->SetPlayer(p);
                r->SetRankingCategory(c);
                r->Rank = pick(4);
                r->Points = 10.0 * pick(4);
            }
        return p;
    };
    TEntryList generated;
    for (int i = 0; i < 60; ++i) {
        const bool pair = pick(3) == 0;
        // About a quarter of the doubles entries get no second player, so incomplete pairs are
        // sorted too.
        TEntry *e = Entry(pair ? Doubles : Singles, person(), pair && pick(4) ? person() : nullptr);
        // About half of the entries are in the main stage; the rest have no seed or tie-break to
        // read and test the fallback for that.
        if (pick(2)) {
            TStageEntry *se = InMain(e);
            se->Seed1 = pick(3);
            se->SeedTB = pick(3);
        }
        generated.Add(e);
    }
    // A list can hold null entries, as the stacked order shows, so the sorts have to place one as
    // well.
    generated.Add(nullptr);
    generated.Stage = Main;

    using L = TEntryList;
    // Stands in a blank stage entry for a null entry or one outside the main stage, so the
    // comparers get default values instead of a null. The blank one is static because a pointer to
    // it is returned and must outlive the call.
    auto inMain = [this](const TEntry *e) {
        static const TStageEntry blank;
        const TStageEntry *se = e ? e->StageEntries.FindStage(Main) : nullptr;
        return se ? se : &blank;
    };
    // Puts singles before doubles, and a null entry or one without an event counts as singles. Two
    // doubles entries are compared by their points alone. Two singles entries go by points, then
    // age group, then senior ranking, and the first key that differs decides.
    auto seniorSeed = [](const TEntry *a, const TEntry *b) {
        const bool da = a && a->Event() && a->Event()->IsDoubles(), db = b && b->Event() && b->Event()->IsDoubles();
        if (da != db)
            return da ? 1 : -1;
        if (da)
            return L::CompareSeedPointsSeniorDoubles(a, b);
        for (auto key : {&L::CompareSeedPointsSenior, &L::CompareAgeGroup, &L::CompareSeedRankingSenior})
            if (const int r = key(a, b))
                return r;
        return 0;
    };
    using TKey = std::function<int(const TEntry *, const TEntry *)>;
    // Pairs a sort of the list with the comparers it has to agree with, the most important first.
    struct TCase {
        const char *Name;
        void (L::*Sort)();
        std::vector<TKey> Chain;
    };
    // The two sorts differ in what leads. The first goes by event and by the seeds in the stage
    // before it looks at the senior keys; the second starts with the senior keys and uses the
    // stage's tie-break after them. Both end with the names.
    const std::vector<TCase> cases = {
        {"SeedSeniorPoints",
         &L::SortSeedSeniorPoints,
         {&CompareEntryEvents,
          [&](const TEntry *a, const TEntry *b) { return CompareStageEntrySeeds(inMain(a), inMain(b)); }, seniorSeed,
          &CompareEntryNames}},
        {"SeniorSeedPoints",
         &L::SortSeniorSeedPoints,
         {seniorSeed,
          [&](const TEntry *a, const TEntry *b) { return CompareStageEntrySeedTieBreaks(inMain(a), inMain(b)); },
          &CompareEntryNames}},
    };
    // Age groups counted at today's date (no tournament days), then at the
    // last tournament day's.
    for (const TDateTime lastDay : {TDateTime(0), EncodeDate(2021, 3, 10)}) {
        if (lastDay != 0) {
            // Two days are added, so the age groups have to be taken from the last of them and not
            // from the first.
            T.TournamentDays->Add()->Date = EncodeDate(2021, 3, 9);
            T.TournamentDays->Add()->Date = lastDay;
        }
        for (const TCase &c : cases) {
            // Both copies must start in the same order. Entries that are equal on all keys end up
            // where the exchange sort happens to leave them, so the results can be compared one by
            // one just because start and method are the same.
            TEntryList expected(generated), sorted(generated);
            // The first key that tells the two entries apart decides; 0 means that none did.
            ListExchangeSort(expected, [&c](const TEntry *a, const TEntry *b) {
                for (const TKey &key : c.Chain)
                    if (const int r = key(a, b))
                        return r;
                return 0;
            });
            (sorted.*c.Sort)();
            // Stops here on different counts, as the loop below uses one index for both lists.
            ASSERT_EQ(sorted.Count(), expected.Count()) << c.Name;
            for (int i = 0; i < sorted.Count(); ++i)
                ASSERT_EQ(sorted.GetEntry(i), expected.GetEntry(i)) << c.Name << " at " << i << " day " << lastDay;
        }
    }
}

TEST_F(EntryListTest, RandomSortsDrawTagsInRange)
{
    TEntryList list;
    for (int i = 0; i < 20; ++i)
        list.Add(Named(QStringLiteral("R%1").arg(i)));
    list.SortRandom();
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_GE(list.GetEntry(i)->RandomTag, 1);
        EXPECT_LE(list.GetEntry(i)->RandomTag, 10000);
        if (i > 0) {
            // Tags are drawn independently and can repeat, so neighbours may be equal.
            EXPECT_LE(list.GetEntry(i - 1)->RandomTag, list.GetEntry(i)->RandomTag);
        }
    }
    // The entry at the front is the one given a weight. Lighter entries come first, so it has to
    // travel the whole list to the end, past whatever tags were drawn.
    list.GetEntry(0)->Player1()->Weight = 90;
    list.SortWeightRandom();
    EXPECT_EQ(list.Last()->Player1()->Weight, 90);
}

// ---------------------------------------------------------------------------
// Comparers

TEST_F(EntryListTest, SingleKeyEdgeCases)
{
    TEntry *a = Named(QStringLiteral("a")), *b = Named(QStringLiteral("b")), *c = Named(QStringLiteral("c"));
    // Two entries of accept type 4 are level whatever their positions.
    a->AcceptType = b->AcceptType = 4;
    a->AcceptPosition = 1;
    b->AcceptPosition = 9;
    EXPECT_EQ(TEntryList::CompareAcceptPosition(a, b), 0);
    // With accept type 2 the same two positions do count, and 1 comes before 9.
    a->AcceptType = b->AcceptType = 2;
    EXPECT_LT(TEntryList::CompareAcceptPosition(a, b), 0);

    struct TSignIn {
        int First, Second, Sign;
    };
    // Lower is not simply better here: 3 comes before 1, and 1 before 0. The value 15 is level
    // with 0 and comes after 14, and 2 is level with 4. Just the sign is compared, since a
    // comparer may return any size of number.
    for (const TSignIn &s : {TSignIn{3, 1, -1}, {1, 0, -1}, {3, 0, -1}, {15, 0, 0}, {14, 15, -1}, {2, 4, 0}}) {
        a->SignedIn = s.First;
        b->SignedIn = s.Second;
        EXPECT_EQ(Sign(TEntryList::CompareSignedIn(a, b, 0, 1)), s.Sign) << s.First << " " << s.Second;
    }
    // Consolation sign-in has its own order: 3, then 5, then 6, and 6 is level with 0.
    for (const TSignIn &s : {TSignIn{3, 5, -1}, {5, 6, -1}, {6, 0, 0}}) {
        a->SignedInConsolation = s.First;
        b->SignedInConsolation = s.Second;
        EXPECT_EQ(Sign(TEntryList::CompareSignedInConsolation(a, b)), s.Sign) << s.First << " " << s.Second;
    }

    a->Reserve = 1;
    b->Reserve = 2;
    c->Reserve = 0;
    EXPECT_LT(TEntryList::CompareReserve(a, b), 0);
    // A reserve number of 0 means none, so it goes behind 2 instead of in front of 1.
    EXPECT_LT(TEntryList::CompareReserve(b, c), 0);

    a->AcceptType = 11;
    b->AcceptType = 3;
    // Type 11 leads in whichever place it is passed. When both entries have it, or neither does,
    // the comparer leaves them level for the next key.
    EXPECT_LT(TEntryList::CompareHasOSWC(a, b), 0);
    EXPECT_GT(TEntryList::CompareHasOSWC(b, a), 0);
    b->AcceptType = 11;
    EXPECT_EQ(TEntryList::CompareHasOSWC(a, b), 0);
    a->AcceptType = b->AcceptType = 1;
    EXPECT_EQ(TEntryList::CompareHasOSWC(a, b), 0);

    struct TGroup {
        const char *Text;
        int Group;
    };
    // The groups run from bM as 1 to F as 7, without regard to upper or lower case. Text that is
    // not in the scheme, the empty text included, gets 99 and so sorts behind all real groups.
    for (const TGroup &g : {TGroup{"F", 7},
                            {"E", 6},
                            {"D", 5},
                            {"C", 4},
                            {"bQ", 3},
                            {"A", 2},
                            {"bM", 1},
                            {"bm", 1},
                            {"f", 7},
                            {"", 99},
                            {"zzzz", 99},
                            {"G", 99}})
        EXPECT_EQ(TEntryList::JuniorAcceptGroup(QString::fromLatin1(g.Text)), g.Group) << g.Text;

    // No stage entry counts as stage type 999; lost-in-round without a
    // qualifying match last, so that negated it comes first.
    InMain(a);
    // The entry a is in the main stage with type 1, while b has no stage entry and counts as 999.
    EXPECT_LT(TEntryList::CompareStagetype(a, b), 0);
    // Neither entry has a qualifying match, so both get the same value.
    EXPECT_EQ(TEntryList::CompareLostInRound(a, b), 0);
    EXPECT_EQ(TEntryList::CompareRandom(nullptr, nullptr), 0);
}

TEST_F(EntryListTest, AcceptMethodChainsForSingles)
{
    // Entered singles entries of accept type 1: the text names the ranking
    // that orders them ("A" pro ranking, "B" ranking, "C1" national).
    auto accepted = [this](const char *name, int pro, int ranking, int national) {
        TEntry *e = Named(QString::fromLatin1(name));
        e->Entered = true;
        e->AcceptType = 1;
        e->Player1()->AcceptProRanking = pro;
        e->Player1()->AcceptRanking = ranking;
        e->Player1()->AcceptNationalRanking = national;
        return e;
    };
    // The rankings are set at odds: pro9 has ranking 1 and pro3 has 50. If the plain ranking were
    // used for entries of text "A", pro9 would wrongly come first.
    TEntry *pro9 = accepted("pro9", 9, 1, 0), *pro3 = accepted("pro3", 3, 50, 0);
    TEntry *rank2 = accepted("rank2", 0, 2, 0), *rank8 = accepted("rank8", 0, 8, 0);
    TEntry *late = Named(QStringLiteral("late"));
    late->AcceptType = 1;
    // This entry is left without Entered, so its 7-day ranking of 4 does not place it among the
    // accepted ones and it gets text "F".
    late->Player1()->RankingSi7Day = 4;
    // Makes sure the setup gives the three texts the expected order relies on, before that order
    // is tested.
    ASSERT_EQ(pro9->AcceptMethod(1), QStringLiteral("A"));
    ASSERT_EQ(rank2->AcceptMethod(1), QStringLiteral("B"));
    ASSERT_EQ(late->AcceptMethod(1), QStringLiteral("F"));
    std::vector<TEntry *> entries = {late, rank8, pro9, rank2, pro3};
    // Starts from the same mixed order on each call, so the results for men and women can be
    // compared with the same expectation.
    auto sorted = [&](auto compare) {
        TEntryList list;
        for (TEntry *e : entries)
            list.Add(e);
        ListExchangeSort(list, compare);
        return Names(list);
    };
    // The text decides first and the ranking it names second: "A" with pro rankings 3 and 9, then
    // "B" with rankings 2 and 8, then "F". The last argument is the stage type, here the main
    // stage.
    EXPECT_EQ(sorted([](const TEntry *a, const TEntry *b) { return TEntryList::CompareAcceptMethodMS(a, b, 3, 1); }),
              QStringList({"pro3", "pro9", "rank2", "rank8", "late"}));
    EXPECT_EQ(sorted([](const TEntry *a, const TEntry *b) { return TEntryList::CompareAcceptMethodWS(a, b, 3, 1); }),
              QStringList({"pro3", "pro9", "rank2", "rank8", "late"}));

    // Ties of text and ranking go by the acceptance tie-break.
    pro9->Player1()->AcceptProRanking = 3;
    pro9->AcceptTieBreak = 1;
    pro3->AcceptTieBreak = 2;
    // Both now have text "A" and pro ranking 3, so the lower tie-break, 1 against 2, puts pro9 in
    // front.
    EXPECT_LT(TEntryList::CompareAcceptMethodMS(pro9, pro3, 3, 1), 0);

    // For the qualifying stage sign-in leads.
    late->SignedIn = 3;
    // Text "F" would place late behind pro9, as it did above for stage type 1. With stage type 2
    // the sign-in is looked at before the text.
    EXPECT_LT(TEntryList::CompareAcceptMethodMS(late, pro9, 3, 2), 0);
}

TEST_F(EntryListTest, SeniorAndWheelchairChainsUseAcceptTypesOfEnteredEntries)
{
    TEntry *a = Named(QStringLiteral("a")), *b = Named(QStringLiteral("b"));
    a->Entered = b->Entered = true;
    a->AcceptType = 3;
    b->AcceptType = 1;
    // Both are entered, so accept type 3 sorts behind type 1.
    EXPECT_GT(TEntryList::CompareSeniorAcceptMethod(a, b), 0);
    EXPECT_GT(TEntryList::CompareWheelsAcceptMethod(a, b), 0);
    // Not entered: the accept types do not count among themselves.
    a->Entered = b->Entered = false;
    EXPECT_EQ(Sign(TEntryList::CompareSeniorAcceptMethod(a, b)), 0);
}

TEST_F(EntryListTest, PairComparers)
{
    TPlayer *p1 = Person(QStringLiteral("p1")), *p2 = Person(QStringLiteral("p2"));
    TPlayer *q1 = Person(QStringLiteral("q1")), *q2 = Person(QStringLiteral("q2"));
    TEntry *p = Entry(Doubles, p1, p2), *q = Entry(Doubles, q1, q2);
    // Fewer protected rankings first, then the better 7-day pro rankings.
    p->ProtectedRanking1D = true;
    // One protected ranking against none places p behind q, before any ranking is looked at.
    EXPECT_GT(TEntryList::CompareBestDoublesAcceptRanking(p, q), 0);
    p->ProtectedRanking1D = false;
    p1->ProRankingSi7Day = 30;
    q2->ProRankingSi7Day = 20;
    // Just one player of each pair has a ranking, and the pair is judged by it: 20 for q beats 30
    // for p, though it belongs to the second player.
    EXPECT_GT(TEntryList::CompareBestDoublesAcceptRanking(p, q), 0);
    q2->ProRankingSi7Day = 0;
    // A ranking of 0 means none. If it were read as a number, q would still be in front with 0
    // against 30.
    EXPECT_LT(TEntryList::CompareBestDoublesAcceptRanking(p, q), 0);
}

// Every comparer of the list, over entries generated from a fixed seed, is
// a strict weak order: irreflexive, antisymmetric and with transitive order
// and equivalence.
TEST_F(EntryListTest, EveryComparerIsAStrictWeakOrder)
{
    QRandomGenerator random(41);
    // Two or three possible values per field make equal keys frequent, and errors in a comparer
    // tend to show where some keys are equal and others are missing.
    auto pick = [&random](int n) { return static_cast<int>(random.bounded(n)); };
    std::vector<TCountry *> countries = {nullptr, Country(QStringLiteral("NED")), Country(QStringLiteral("BEL"))};
    TStage *qual = T.Stages->Add();
    qual->StageType = 2;
    qual->SetEvent(Singles);
    TDraw *draw = NewDraw(1, QStringLiteral("Q"), Singles);
    draw->Stage = qual;
    const std::vector<TEvent *> events = {Singles, Doubles, nullptr};
    // About one player in eight is null, so an entry can have a missing first player, a missing
    // second one or none at all.
    auto person = [&]() -> TPlayer * {
        if (pick(8) == 0)
            return nullptr;
        TPlayer *p = Person(QStringLiteral("N%1").arg(pick(4)));
        p->Gender = 1 + pick(2);
        p->DateOfBirth = pick(3);
        p->MemberID = QString::number(pick(3));
        p->RankingCountry = countries[static_cast<size_t>(pick(3))];
        p->Country = countries[static_cast<size_t>(pick(3))];
        // Goes through the ranking and result fields by pointer and gives each 0, 10 or 20. The 0
        // matters most, as it is the value that often stands for no ranking and needs its own
        // place in the order.
        for (int *field : {&p->NationalRanking, &p->AcceptNationalRanking, &p->AcceptProRanking, &p->AcceptRanking,
                           &p->ProRankingSi7Day, &p->ProRankingDo7Day, &p->RankingSi7Day, &p->RankingDo7Day,
                           &p->AcceptRankingPro, &p->SeedRankingPro, &p->SeedRankingJunior, &p->DTBRGJUAK, &p->DTBRGSEN,
                           &p->NumWins, &p->NumMatches, &p->ProRanking1, &p->ProRanking2, &p->Ranking1, &p->Ranking2})
            *field = pick(3) * 10;
        p->QuadPlayer = pick(2);
        p->Weight = pick(3);
        return p;
    };
    // The null entry goes in first, so each comparer is also called with null on the left, on the
    // right and on both sides.
    std::vector<const TEntry *> entries = {nullptr};
    for (int i = 0; i < 22; ++i) {
        TEntry *e = T.Entries->Add();
        e->SetEvent(events[static_cast<size_t>(pick(3))]);
        e->SetPlayer1(person());
        e->SetPlayer2(pick(2) ? person() : nullptr);
        e->EntryType = pick(2);
        e->RandomTag = pick(3);
        e->RecentForm = pick(3);
        e->Reserve = pick(3);
        e->Entered = pick(2);
        // Mixes accept types that the comparers treat in different ways, such as 2 and 5, which
        // rank together, and 4, for which positions do not count.
        e->AcceptType = std::vector<int>{0, 2, 4, 5, 6, 11}[static_cast<size_t>(pick(6))];
        e->AcceptPosition = pick(3);
        e->AcceptTieBreak = pick(2);
        e->SignedIn = std::vector<int>{0, 1, 3, 15}[static_cast<size_t>(pick(4))];
        e->SignedInConsolation = pick(7);
        e->ITFOrder = pick(3);
        e->Position1 = pick(2);
        e->Position2 = pick(2);
        e->ProtectedRanking1D = pick(2);
        if (pick(2)) {
            TStageEntry *se = T.StageEntries->Add();
            // The entry may land in the main or the qualifying stage, and about half of the
            // entries get no stage entry at all.
            se->SetEntry(e);
            se->SetStage(pick(2) ? Main : qual);
        }
        if (pick(3) == 0) {
            TMatch *m = NewMatch(200 + i, draw);
            m->RoundNr = 1 + pick(2);
            m->SetEntry(e);
        }
        entries.push_back(e);
    }

    // Tests one comparer over all entries. A failing ASSERT leaves this lambda and not the whole
    // test, so the comparers after it are still checked. The name is there to tell in the message
    // which one failed.
    auto check = [&entries](const QString &name, const std::function<int(const TEntry *, const TEntry *)> &compare) {
        const size_t n = entries.size();
        // A table of n x n signs, with the result for entries i and j at i * n + j. It is filled
        // first, so the loop over triples below reads stored values instead of calling the
        // comparer again each time.
        std::vector<int> sign(n * n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                sign[i * n + j] = Sign(compare(entries[i], entries[j]));
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(sign[i * n + i], 0) << qPrintable(name) << ": an entry sorts before itself";
            for (size_t j = 0; j < n; ++j) {
                const int ij = sign[i * n + j];
                // Swapping the arguments must turn the sign round. This catches a comparer that
                // puts its first argument in front whichever way the two are passed.
                ASSERT_EQ(ij, -sign[j * n + i]) << qPrintable(name) << ": not antisymmetric at " << i << ", " << j;
                for (size_t k = 0; k < n; ++k) {
                    const int jk = sign[j * n + k], ik = sign[i * n + k];
                    // If i comes before j and j before k, then i must come before k; otherwise the
                    // result of a sort would depend on the order it started from.
                    if (ij < 0 && jk < 0) {
                        ASSERT_LT(ik, 0) << qPrintable(name) << ": order not transitive";
                    }
                    // Being level must carry over too. If a missing ranking were level with every
                    // other, 10 and 20 would both be level with it and yet not with each other,
                    // and this check would fail.
                    if (ij == 0 && jk == 0) {
                        ASSERT_EQ(ik, 0) << qPrintable(name) << ": equivalence not transitive";
                    }
                }
            }
        }
    };
    using L = TEntryList;
    // The comparers that take just two entries. The table is kept by hand, so a new comparer is
    // not checked until it is added here.
    const std::vector<std::pair<const char *, TEntryCompare>> plain = {
        {"Gender", &L::CompareGender},
        {"EntryType", &L::CompareEntryType},
        {"DOB", &L::CompareDOB},
        {"NotAvailable", &L::CompareNotAvailable},
        {"NumEvents", &L::CompareNumEvents},
        {"Random", &L::CompareRandom},
        {"MemberID", &L::CompareMemberID},
        {"LTAPseudoRating", &L::CompareLTAPseudoRating},
        {"AvgRating", &L::CompareAvgRating},
        {"TeamRating", &L::CompareTeamRating},
        {"RecentForm", &L::CompareRecentForm},
        {"OwnAgeGroup", &L::CompareOwnAgeGroup},
        {"Reserve", &L::CompareReserve},
        {"RGJUAK", &L::CompareRGJUAK},
        {"RGSEN", &L::CompareRGSEN},
        {"NumWins", &L::CompareNumWins},
        {"NumMatches", &L::CompareNumMatches},
        {"Weight", &L::CompareWeight},
        {"Stagetype", &L::CompareStagetype},
        {"FinalPosition", &L::CompareFinalPosition},
        {"AcceptMethod", &L::CompareAcceptMethod},
        {"QAcceptMethod", &L::CompareQAcceptMethod},
        {"WTN", &L::CompareWTN},
        {"AcceptTB", &L::CompareAcceptTB},
        {"Entered", &L::CompareEntered},
        {"LostInRound", &L::CompareLostInRound},
        {"SignedInConsolation", &L::CompareSignedInConsolation},
        {"NationalRanking", &L::CompareNationalRanking},
        {"AcceptNationalRanking", &L::CompareAcceptNationalRanking},
        {"AcceptanceProRanking", &L::CompareAcceptanceProRanking},
        {"AcceptanceRanking", &L::CompareAcceptanceRanking},
        {"ProRanking7Day", &L::CompareProRanking7Day},
        {"Ranking7Day", &L::CompareRanking7Day},
        {"AcceptRankingPro", &L::CompareAcceptRankingPro},
        {"SeedRankingITFPro", &L::CompareSeedRankingITFPro},
        {"SeedRankingITFJunior", &L::CompareSeedRankingITFJunior},
        {"BestPro_or_ITFRanking", &L::CompareBestPro_or_ITFRanking},
        {"BestProRanking", &L::CompareBestProRanking},
        {"CombinedRanking", &L::CompareCombinedRanking},
        {"CombinedSeedRanking", &L::CompareCombinedSeedRanking},
        {"BestSinglesRanking", &L::CompareBestSinglesRanking},
        {"BestDoublesRanking", &L::CompareBestDoublesRanking},
        {"VirtualJuniorDoublesSeedRanking", &L::CompareVirtualJuniorDoublesSeedRanking},
        {"JuniorDoublesSeedRanking", &L::CompareJuniorDoublesSeedRanking},
        {"BestDoublesAcceptRanking", &L::CompareBestDoublesAcceptRanking},
        {"NumRankingsMD", &L::CompareNumRankingsMD},
        {"AcceptRankingJunior", &L::CompareAcceptRankingJunior},
        {"SeedRankingJunior", &L::CompareSeedRankingJunior},
        {"SeedPointsSenior", &L::CompareSeedPointsSenior},
        {"SeedRankingSenior", &L::CompareSeedRankingSenior},
        {"SeedRankWheel", &L::CompareSeedRankWheel},
        {"SeedRankBeachDoubles", &L::CompareSeedRankBeachDoubles},
        {"SeedRankWheelDoubles", &L::CompareSeedRankWheelDoubles},
        {"SeedPointsSeniorDoubles", &L::CompareSeedPointsSeniorDoubles},
        {"AgeGroup", &L::CompareAgeGroup},
        {"SeedRankingPROItfDoubles", &L::CompareSeedRankingPROItfDoubles},
        {"SeedRankingPROItf", &L::CompareSeedRankingPROItf},
        {"JuniorDoublesGroupRanking", &L::CompareJuniorDoublesGroupRanking},
        {"ITFOrder", &L::CompareITFOrder},
        {"HasOSWC", &L::CompareHasOSWC},
        {"AcceptPosition", &L::CompareAcceptPosition},
        {"Quad", &L::CompareQuad},
        {"AcceptType", &L::CompareAcceptType},
        {"AcceptTypeEuropeImport", &L::CompareAcceptTypeEuropeImport},
        {"SeniorAcceptMethod", &L::CompareSeniorAcceptMethod},
        {"SeniorAcceptMethodDoubles", &L::CompareSeniorAcceptMethodDoubles},
        {"WheelsAcceptMethod", &L::CompareWheelsAcceptMethod},
        {"WheelsAcceptMethodDoubles", &L::CompareWheelsAcceptMethodDoubles},
    };
    for (const auto &[name, compare] : plain)
        check(QString::fromLatin1(name), compare);

    using TAcceptCompare = int (*)(const TEntry *, const TEntry *, int, int);
    // These also take two numbers, the second of which is the stage type, so they cannot go into
    // the table above.
    const std::vector<std::pair<const char *, TAcceptCompare>> acceptance = {
        {"SignedIn", &L::CompareSignedIn},
        {"AcceptMethodMS", &L::CompareAcceptMethodMS},
        {"AcceptMethodWS", &L::CompareAcceptMethodWS},
        {"AcceptMethodMD", &L::CompareAcceptMethodMD},
        {"AcceptMethodWD", &L::CompareAcceptMethodWD},
        {"JuniorAcceptMethod", &L::CompareJuniorAcceptMethod},
        {"JuniorAcceptMethodDoubles", &L::CompareJuniorAcceptMethodDoubles},
        {"BeachAcceptMethod", &L::CompareBeachAcceptMethod},
        {"BeachAcceptMethodDoubles", &L::CompareBeachAcceptMethodDoubles},
        {"EuropeAcceptMethod", &L::CompareEuropeAcceptMethod},
        {"EuropeAcceptMethodDoubles", &L::CompareEuropeAcceptMethodDoubles},
    };
    for (const auto &[name, compare] : acceptance)
        for (int stageType : {1, 2, 3, 9998}) {
            // The stage type is fixed for a whole check, because the comparer may follow a
            // different chain for each type and is one order just within a type. The capture is
            // written out with a name of its own since C++17 does not let a lambda capture a
            // structured binding directly.
            auto fixed = [compare = compare, stageType](const TEntry *a, const TEntry *b) {
                return compare(a, b, 3, stageType);
            };
            check(QStringLiteral("%1 stage type %2").arg(QLatin1String(name)).arg(stageType), fixed);
        }
}

} // namespace
