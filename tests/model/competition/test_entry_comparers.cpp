// The entry and stage-entry comparers and the routines beside them, the
// stage-entry sorts built from them and the seeding tie-breaks; one
// table-driven check that every comparer is a strict weak order over
// generated entries.

#include "model/model_fixture.h"

#include "model/competition/entry_comparers.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw_final_position.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_wtn.h"
#include "model/people/rating_entry.h"

#include <QDate>
#include <QRandomGenerator>

#include <vector>

namespace {

// Fixture with a singles event, a doubles event and one main stage belonging to the singles event.
// Its helpers build players, entries and stage entries directly in the tournament's lists.
class EntryComparersTest : public ModelTest {
protected:
    TEvent *Singles = nullptr;
    TEvent *Doubles = nullptr;
    TStage *Main = nullptr;

    void SetUp() override
    {
        Singles = NewEvent(1, QStringLiteral("MS"), 1);
        Doubles = NewEvent(2, QStringLiteral("MD"), 2);
        Doubles->EventType = 2;
        Main = T.Stages->Add();
        Main->StageType = 1;
        Main->SetEvent(Singles);
    }
    // Numbers the players by the current count plus one, so the IDs differ as long as no player is
    // removed.
    TPlayer *Person(const QString &name, int gender = 1)
    {
        TPlayer *p = NewPlayer(T.Players->Count() + 1, name);
        p->Gender = gender;
        return p;
    }
    // Sets the event before the players, so that the setters already know what kind of entry they
    // are working on.
    TEntry *Entry(TEvent *event, TPlayer *p1, TPlayer *p2 = nullptr)
    {
        TEntry *e = T.Entries->Add();
        e->SetEvent(event);
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        return e;
    }
    // Puts any entry in Main without going through the entry's own AddToStage. A doubles entry can
    // thus end up in the singles stage, which the sort test uses to mix events in one list.
    TStageEntry *InMain(TEntry *e)
    {
        TStageEntry *se = T.StageEntries->Add();
        se->SetEntry(e);
        se->SetStage(Main);
        return se;
    }
    // Makes a new country on each call, even for a code used before. Equal codes are therefore
    // different objects, and a comparer has to look at the text, not the pointer.
    TCountry *Code(const QString &code)
    {
        TCountry *c = T.Countries->Add();
        c->Code = code;
        return c;
    }
    // Needs a first player in each entry, since it follows the pointers unchecked.
    static QStringList Names(const TStageEntryList &list)
    {
        QStringList names;
        for (const TStageEntry *se : list)
            names << se->Entry()->Player1()->Name;
        return names;
    }
};

// Comparers promise a sign, not a size. Reducing 5 to 1 and -3 to -1 lets two results be compared
// directly.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

TEST_F(EntryComparersTest, EntryStatusPriorityTable)
{
    // Pairs of status and priority, where a lower priority sorts earlier. Statuses without a rank
    // of their own, such as 0, 7, 31 and 104, end at 100.
    const std::vector<std::pair<int, int>> cases = {
        {6, 0},  {4, 1},  {5, 1},   {21, 1},  {22, 1},  {8, 2},   {9, 2},    {10, 2},
        {23, 3}, {33, 3}, {24, 4},  {30, 4},  {3, 5},   {2, 6},   {25, 6},   {1, 7},
        {26, 8}, {29, 9}, {27, 10}, {28, 11}, {0, 100}, {7, 100}, {31, 100}, {104, 100},
    };
    for (const auto &[status, priority] : cases)
        EXPECT_EQ(EntryStatusPriority(status), priority) << status;
    TStageEntry md, da, wc, ll;
    md.Status = 6;
    da.Status = 4;
    wc.Status = 1;
    ll.Status = 2;
    // The priority decides, not the status number: status 6 has priority 0 and goes before status
    // 4 with 1, and status 1 has 7 and goes after status 2 with 6.
    EXPECT_LT(CompareStageEntryStatus(&md, &da), 0);
    EXPECT_GT(CompareStageEntryStatus(&wc, &ll), 0);
    EXPECT_EQ(CompareStageEntryStatus(&wc, nullptr), 0);
}

TEST_F(EntryComparersTest, PriorityGroups)
{
    // Group 0 means no priority at all. With gender 2 a pro ranking of 400 still gives group 22
    // and 401 gives none; gender 3 gets no group whatever the rankings. A junior ranking of 5
    // beside a pro ranking of 300 leaves the group at 4, the same as the pro ranking alone.
    struct TCase {
        int Junior, Pro, Gender, Group;
    };
    const std::vector<TCase> cases = {
        {0, 300, 1, 4}, {5, 300, 1, 4},  {8, 0, 2, 9},   {1, 1, 1, 1},   {16, 0, 1, 11}, {0, 551, 1, 0},
        {36, 0, 2, 23}, {0, 400, 2, 22}, {0, 401, 2, 0}, {3, 200, 3, 0}, {0, 0, 1, 0},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(JuniorProPriorityGroup(c.Junior, c.Pro, c.Gender), c.Group)
            << c.Junior << " " << c.Pro << " " << c.Gender;
    EXPECT_EQ(ProRankingPriority(5, 0, 0), 1);
    EXPECT_EQ(ProRankingPriority(0, 5, 0), 2);
    // 999 is the priority of a player without any of the rankings.
    EXPECT_EQ(ProRankingPriority(0, 0, 0), 999);
    // Equal odd groups compare the pro rankings, even ones the rankings;
    // 0 counts as unranked.
    EXPECT_LT(CompareProRankingPriority(1, 1, 3, 0, 9, 1, 0), 0);
    EXPECT_LT(CompareProRankingPriority(2, 2, 9, 1, 3, 0, 0), 0);
    // Different groups settle the order by themselves, even with no rankings present.
    EXPECT_LT(CompareProRankingPriority(1, 2, 0, 0, 0, 0, 0), 0);
    // Two players without priority are equal here, although the rankings passed in differ.
    EXPECT_EQ(CompareProRankingPriority(999, 999, 1, 2, 3, 4, 0), 0);
    EXPECT_LT(CompareJuniorProPriority(3, 3, 2, 0, 0, 0, 1), 0);
    EXPECT_GT(CompareJuniorProPriority(4, 4, 1, 2, 0, 7, 2), 0);
    EXPECT_EQ(CompareJuniorProPriority(3, 3, 2, 9, 0, 0, 3), 0);
}

TEST_F(EntryComparersTest, SmallRoutines)
{
    EXPECT_EQ(CompareBooleans(false, true), -1);
    EXPECT_EQ(CompareBooleans(true, false), 1);
    EXPECT_EQ(CompareBooleans(true, true), 0);
    TDrawFinalPosition a, b;
    // Position1 is equal, so Position2 decides: 4 sorts after 3.
    a.Position1 = 3;
    a.Position2 = 4;
    b.Position1 = 3;
    b.Position2 = 3;
    EXPECT_EQ(CompareFinalPositions(&a, &b), 1);
    EXPECT_EQ(CompareFinalPositions(&b, &a), -1);
    // Genders 4 and 5 are reduced to 1 and 2, while 3 stays as it is.
    EXPECT_EQ(BaseGender(4), 1);
    EXPECT_EQ(BaseGender(5), 2);
    EXPECT_EQ(BaseGender(3), 3);
    // Someone born on 29 February turns a year older on 1 March in a common year, so on 28
    // February 2013 the age is still 0.
    const TDateTime leap = FromQDate(QDate(2012, 2, 29));
    EXPECT_EQ(AgeOnDate(leap, FromQDate(QDate(2013, 2, 28))), 0);
    EXPECT_EQ(AgeOnDate(leap, FromQDate(QDate(2013, 3, 1))), 1);
    EXPECT_EQ(AgeOnDate(leap, leap), 0);
    // One day short of the twentieth birthday.
    EXPECT_EQ(AgeOnDate(FromQDate(QDate(2000, 6, 15)), FromQDate(QDate(2020, 6, 14))), 19);
    EXPECT_EQ(FormatShortDate(0), QString());
    EXPECT_FALSE(FormatShortDate(leap).isEmpty());

    // The second argument selects the origin: 1 the country, 2 the county, 3 the state and 4 the
    // club. Other numbers, a null player or a country that is not set give an empty text. The
    // county appears by its name Utrecht, not by its code UT.
    TPlayer *p = Person(QStringLiteral("Smith"));
    EXPECT_EQ(PlayerOriginText(p, 1), QString());
    p->Country = Code(QStringLiteral("NED"));
    TCountry *county = Code(QStringLiteral("UT"));
    county->Name = QStringLiteral("Utrecht");
    p->County = county;
    p->State = QStringLiteral("NH");
    TClub *club = T.Clubs->Add();
    club->Name = QStringLiteral("Lawn");
    p->SetClub(club);
    EXPECT_EQ(PlayerOriginText(p, 1), QStringLiteral("NED"));
    EXPECT_EQ(PlayerOriginText(p, 2), QStringLiteral("Utrecht"));
    EXPECT_EQ(PlayerOriginText(p, 3), QStringLiteral("NH"));
    EXPECT_EQ(PlayerOriginText(p, 4), club->DisplayName());
    EXPECT_EQ(PlayerOriginText(p, 5), QString());
    EXPECT_EQ(PlayerOriginText(nullptr, 1), QString());
}

TEST_F(EntryComparersTest, RankingsBreakDoublesTiesByTheBetterPlayer)
{
    // Doubles entries are ranked by Ranking2, so this is the field to fill.
    auto player = [this](int ranking) {
        TPlayer *p = Person(QStringLiteral("P"));
        p->Ranking2 = ranking;
        return p;
    };
    // Both pairs add up to 100, so the better single ranking decides and 40 beats 50.
    TEntry *fortySixty = Entry(Doubles, player(40), player(60));
    TEntry *fiftyFifty = Entry(Doubles, player(50), player(50));
    EXPECT_EQ(fortySixty->Ranking(), fiftyFifty->Ranking());
    EXPECT_LT(CompareEntryRankings(fortySixty, fiftyFifty), 0);
    EXPECT_GT(CompareEntryRankings(fiftyFifty, fortySixty), 0);
    // An unranked first player: the partner's 50 breaks the tie.
    TEntry *unrankedFifty = Entry(Doubles, player(0), player(50));
    TEntry *fiftyUnranked = Entry(Doubles, player(50), player(0));
    TEntry *oddPair = Entry(Doubles, player(49), player(1000000));
    // A ranking of 0 counts as 999999 in the sum: 999999 + 50 = 1000049. The pair of 49 and
    // 1000000 is chosen to reach the same total, so that the tie-break has to tell them apart.
    EXPECT_EQ(unrankedFifty->Ranking(), 1000049);
    // The order of the players within a pair makes no difference.
    EXPECT_EQ(CompareEntryRankings(unrankedFifty, fiftyUnranked), 0);
    EXPECT_GT(CompareEntryRankings(unrankedFifty, oddPair), 0);
    EXPECT_LT(CompareEntryRankings(fortySixty, unrankedFifty), 0);
}

TEST_F(EntryComparersTest, LevelsByTheEventsKind)
{
    // A lower level number is the better one, so level 1 sorts before level 5.
    TPlayerLevel *high = T.PlayerLevels->AddLevel(1, 1, QStringLiteral("1"));
    TPlayerLevel *low = T.PlayerLevels->AddLevel(5, 1, QStringLiteral("5"));
    // Level2 holds the doubles level and Level3 the mixed level; Level1, for singles, is left
    // empty.
    auto player = [&](TPlayerLevel *doubles, TPlayerLevel *mixed) {
        TPlayer *p = Person(QStringLiteral("P"));
        TPlayerLevelEntry *e = T.PlayerLevelEntries->Add();
        e->SetPlayer(p);
        e->LevelType = 1;
        e->Level2 = doubles;
        e->Level3 = mixed;
        return p;
    };
    // Turns the event into a mixed one. a has the better doubles levels and b the better mixed
    // levels, so the sign of the comparison shows which kind was used.
    Doubles->Gender = 3;
    TEntry *a = Entry(Doubles, player(high, low), player(high, low));
    TEntry *b = Entry(Doubles, player(low, high), player(low, high));
    // A mixed event without mixed levels compares the doubles levels.
    EXPECT_LT(CompareEntryLevels(a, b), 0);
    T.UseMixedLevel = true;
    EXPECT_GT(CompareEntryLevels(a, b), 0);
    // These two comparers name the kind of level themselves: even with UseMixedLevel on, the
    // doubles comparer still puts a first.
    EXPECT_LT(CompareEntryMixedLevels(b, a), 0);
    EXPECT_LT(CompareEntryDoublesLevels(a, b), 0);
    // A missing level counts 99999.
    TEntry *none = Entry(Singles, Person(QStringLiteral("N")));
    TEntry *single = Entry(Singles, player(nullptr, nullptr));
    // The helper has just added this player's level entry, so it is the last in the list. Its
    // singles level becomes 5, which goes before the 99999 of a player with no level entry.
    T.PlayerLevelEntries->Items(T.PlayerLevelEntries->Count() - 1)->Level1 = low;
    EXPECT_LT(CompareEntrySinglesLevels(single, none), 0);
    EXPECT_LT(CompareEntryLevels(single, none), 0);
}

TEST_F(EntryComparersTest, CountryAndCountyPairsAreOrderedFirst)
{
    auto pair = [this](const QString &c1, const QString &c2) {
        TPlayer *a = Person(QStringLiteral("A")), *b = Person(QStringLiteral("B"));
        a->County = Code(c1);
        b->County = Code(c2);
        // Country and county share one object, so both comparers are tested with the same codes.
        a->Country = a->County;
        b->Country = b->County;
        return Entry(Doubles, a, b);
    };
    TEntry *ba = pair(QStringLiteral("B"), QStringLiteral("A"));
    TEntry *ab = pair(QStringLiteral("A"), QStringLiteral("B"));
    // Upper-case letters come before lower-case ones in this comparison. Ignoring case would make
    // this pair equal to (A, B) and fail the checks below.
    TEntry *lowerA = pair(QStringLiteral("a"), QStringLiteral("B"));
    EXPECT_EQ(CompareEntryCounties(ba, ab), 0);
    EXPECT_EQ(CompareEntryCountries(ba, ab), 0);
    // (a, B) is put in the order (B, a), so it sorts after (A, B).
    EXPECT_GT(CompareEntryCounties(lowerA, ab), 0);
    EXPECT_GT(CompareEntryCountries(lowerA, ab), 0);
}

TEST_F(EntryComparersTest, SeedsAndChipsPutNoneLast)
{
    // Stage entries without an entry are enough here, because these comparers look at the seeds
    // and chips alone.
    TStageEntry unseeded, first, chip;
    first.Seed1 = 1;
    chip.Chip = 2;
    // A seed of 0 means unseeded and sorts after seed 1, not before it as the plain numbers would.
    EXPECT_GT(CompareStageEntrySeeds(&unseeded, &first), 0);
    EXPECT_EQ(CompareStageEntrySeeds(&unseeded, nullptr), 0);
    EXPECT_GT(CompareStageEntryChips(&unseeded, &chip), 0);
    first.Seed2 = 4;
    TStageEntry sameSeed;
    sameSeed.Seed1 = 1;
    // Seed1 is 1 on both sides, so Seed2 decides, and again 4 goes before none.
    EXPECT_LT(CompareStageEntrySeeds(&first, &sameSeed), 0);
}

TEST_F(EntryComparersTest, RatingsWTNPointsAndForm)
{
    // Builds a player with a singles rating and a singles WTN; a 0 in either stands for none.
    auto player = [this](double rating, double wtn, int confidence) {
        TPlayer *p = Person(QStringLiteral("P"));
        TRatingEntry *r = T.RatingEntries->Add();
        r->SetPlayer(p);
        r->RatingType = 1;
        r->Rating1 = rating;
        p->PlayerWTN()->WTNSinglesPoints = wtn;
        p->PlayerWTN()->WTNSinglesConfidence = confidence;
        return p;
    };
    TEntry *low = Entry(Singles, player(3, 20, 50));
    TEntry *high = Entry(Singles, player(7.5, 20, 90));
    TEntry *unrated = Entry(Singles, player(0, 0, 0));
    // With the switch off, 3 sorts before 7.5, and with it on, 7.5 before 3. The unrated entry
    // comes last both ways, so it does not simply follow the numeric order.
    EXPECT_LT(CompareEntryRatings(low, high), 0);
    EXPECT_LT(CompareEntryRatings(high, unrated), 0);
    T.RatingLowToHigh = true;
    EXPECT_GT(CompareEntryRatings(low, high), 0);
    EXPECT_GT(CompareEntryRatings(unrated, low), 0);
    // Equal WTN: the higher confidence first.
    EXPECT_GT(CompareEntryWTN(low, high), 0);
    EXPECT_LT(CompareEntryWTN(low, unrated), 0);
    // More points go first, and so does the higher recent form below.
    low->Player1()->Points1 = 5;
    EXPECT_LT(CompareEntryPoints(low, high), 0);
    low->RecentForm = 3;
    EXPECT_LT(CompareEntryRecentForm(low, high), 0);
    low->RandomTag = 2;
    // A missing entry is ordered before tag 2 here, whereas the seed and status comparers return 0
    // for null.
    EXPECT_GT(CompareEntryRandomTags(low, nullptr), 0);
}

// Every comparer, over entries generated from a fixed seed, is a strict
// weak order: irreflexive, antisymmetric and with transitive order and
// equivalence.
TEST_F(EntryComparersTest, EveryComparerIsAStrictWeakOrder)
{
    // The fixed seed gives the same entries on each run, so a failure can be repeated. Adding or
    // removing a call to pick changes all the data drawn after it.
    QRandomGenerator random(37);
    // Returns 0 to n - 1, so the argument has to match the size of the list it indexes.
    auto pick = [&random](int n) { return static_cast<int>(random.bounded(n)); };
    std::vector<TCountry *> codes;
    // Contains codes that differ only in case and an empty one, where a comparer that mixes two
    // ways of comparing would contradict itself.
    for (const char *code : {"NED", "ned", "BEL", "", "A", "a", "B"})
        codes.push_back(Code(QString::fromLatin1(code)));
    std::vector<TClub *> clubs;
    TDistrict *district = T.Districts->Add();
    district->Name = QStringLiteral("North");
    for (const char *name : {"Lawn", "lawn", "Ace"}) {
        TClub *c = T.Clubs->Add();
        c->Name = QString::fromLatin1(name);
        // Only the first club gets a district, so the district comparer also meets clubs without
        // one.
        if (clubs.empty())
            c->SetDistrict(district);
        clubs.push_back(c);
    }
    std::vector<TPlayerLevel *> levels = {nullptr, T.PlayerLevels->AddLevel(1, 1, QStringLiteral("1")),
                                          T.PlayerLevels->AddLevel(2, 1, QStringLiteral("2"))};
    TEvent *mixed = NewEvent(3, QStringLiteral("XD"), 2);
    mixed->EventType = 2;
    mixed->Gender = 3;
    T.UseMixedLevel = true;
    // The null event produces entries that belong to no event.
    const std::vector<TEvent *> events = {Singles, Doubles, mixed, nullptr};
    static const char *names[] = {"Jansen", "jansen", "Éric", "Eric", "Zorro", ""};
    // Draws a player from very small ranges on purpose: many values repeat, which gives the
    // equivalence check enough ties to work on. One draw in six gives no player at all.
    auto person = [&]() -> TPlayer * {
        if (pick(6) == 0)
            return nullptr;
        TPlayer *p = Person(QString::fromUtf8(names[pick(6)]));
        // IDs run from -1 to 3, so duplicates and the ID of an unsaved player both occur.
        p->ID = pick(5) - 1;
        p->Ranking1 = pick(4) * 10;
        p->Ranking2 = pick(4) * 10;
        p->Country = codes[static_cast<size_t>(pick(7))];
        p->County = codes[static_cast<size_t>(pick(7))];
        p->State = pick(2) ? QStringLiteral("NH") : QStringLiteral("nh");
        // About a third of the players stay without a club.
        if (pick(3))
            p->SetClub(clubs[static_cast<size_t>(pick(3))]);
        p->entryDate = pick(3);
        p->Points1 = pick(3);
        p->Points2 = pick(3);
        p->PlayerWTN()->WTNSinglesPoints = pick(3) * 1.5;
        p->PlayerWTN()->WTNDoublesPoints = pick(3) * 1.5;
        p->PlayerWTN()->WTNSinglesConfidence = pick(3);
        TRatingEntry *r = T.RatingEntries->Add();
        r->SetPlayer(p);
        r->RatingType = 1;
        r->Rating1 = pick(3);
        r->Rating2 = pick(3);
        TPlayerLevelEntry *l = T.PlayerLevelEntries->Add();
        l->SetPlayer(p);
        l->LevelType = 1;
        l->Level1 = levels[static_cast<size_t>(pick(3))];
        l->Level2 = levels[static_cast<size_t>(pick(3))];
        l->Level3 = levels[static_cast<size_t>(pick(3))];
        return p;
    };
    // The null entry takes part as an ordinary item, so the entry comparers must give it one
    // consistent place.
    std::vector<const TEntry *> entries = {nullptr};
    // Holds no null. CompareStageEntryStatus returns 0 against null, so a null would equal both
    // status 1 and status 2 while these differ, and the equivalence check would fail.
    std::vector<const TStageEntry *> stageEntries;
    for (int i = 0; i < 24; ++i) {
        TEntry *e = T.Entries->Add();
        e->SetEvent(events[static_cast<size_t>(pick(4))]);
        e->SetPlayer1(person());
        // The second player is missing in at least half of the draws, on doubles events as well.
        e->SetPlayer2(pick(2) ? person() : nullptr);
        e->RandomTag = pick(3);
        e->RecentForm = pick(3);
        entries.push_back(e);
        TStageEntry *se = T.StageEntries->Add();
        se->SetEntry(e);
        se->Seed1 = pick(3);
        se->Seed2 = pick(3);
        se->SeedTB = pick(3);
        se->Chip = pick(3);
        // Statuses 0 to 11 include ties between different numbers: 4 and 5 share priority 1, 0 and
        // 7 share 100.
        se->Status = pick(12);
        stageEntries.push_back(se);
    }

    // Tries each item, pair and triple, 25 * 25 * 25 = 15625 triples for the entries. Standard
    // sort algorithms rely on these rules and have undefined behaviour without them. A failed
    // ASSERT leaves this lambda only, so the remaining comparers are still checked.
    auto check = [](const char *name, const auto &items, auto compare) {
        const size_t n = items.size();
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(compare(items[i], items[i]), 0) << name << ": an item sorts before itself";
            for (size_t j = 0; j < n; ++j) {
                // Swapping the arguments must flip the sign exactly, which also makes equal items
                // equal from both sides.
                const int ij = Sign(compare(items[i], items[j]));
                ASSERT_EQ(ij, -Sign(compare(items[j], items[i])))
                    << name << ": not antisymmetric at " << i << ", " << j;
                for (size_t k = 0; k < n; ++k) {
                    const int jk = Sign(compare(items[j], items[k]));
                    const int ik = Sign(compare(items[i], items[k]));
                    if (ij < 0 && jk < 0) {
                        ASSERT_LT(ik, 0) << name << ": order not transitive";
                    }
                    // The rule most easily broken: a comparer that treats a missing value as equal
                    // to everything passes the checks above and fails here.
                    if (ij == 0 && jk == 0) {
                        ASSERT_EQ(ik, 0) << name << ": equivalence not transitive";
                    }
                }
            }
        }
    };
    // The name is there for the failure message, since a function pointer alone would not tell
    // which comparer broke.
    struct TEntryCase {
        const char *Name;
        TEntryCompare Compare;
    };
    const std::vector<TEntryCase> entryCases = {
        {"Events", &CompareEntryEvents},
        {"Names", &CompareEntryNames},
        {"PlayerIDs", &CompareEntryPlayerIDs},
        {"Ratings", &CompareEntryRatings},
        {"WTN", &CompareEntryWTN},
        {"Rankings", &CompareEntryRankings},
        {"RandomTags", &CompareEntryRandomTags},
        {"RecentForm", &CompareEntryRecentForm},
        {"Points", &CompareEntryPoints},
        {"Levels", &CompareEntryLevels},
        {"SinglesLevels", &CompareEntrySinglesLevels},
        {"DoublesLevels", &CompareEntryDoublesLevels},
        {"MixedLevels", &CompareEntryMixedLevels},
        {"Clubs", &CompareEntryClubs},
        {"Counties", &CompareEntryCounties},
        {"States", &CompareEntryStates},
        {"Districts", &CompareEntryDistricts},
        {"Countries", &CompareEntryCountries},
        {"Dates", &CompareEntryDates},
    };
    for (const TEntryCase &c : entryCases)
        check(c.Name, entries, c.Compare);
    struct TStageEntryCase {
        const char *Name;
        TStageEntryCompare Compare;
    };
    const std::vector<TStageEntryCase> stageCases = {
        {"StageEntrySeeds", &CompareStageEntrySeeds}, {"StageEntrySeedTieBreaks", &CompareStageEntrySeedTieBreaks},
        {"StageEntryChips", &CompareStageEntryChips}, {"StageEntryStatus", &CompareStageEntryStatus},
        {"Seed", &TStageEntryList::CompareSeed},
    };
    for (const TStageEntryCase &c : stageCases)
        check(c.Name, stageEntries, c.Compare);
}

// ---------------------------------------------------------------------------
// Stage-entry sorts

TEST_F(EntryComparersTest, StageEntrySortsFollowTheirKeyChains)
{
    TPlayer *ann = Person(QStringLiteral("Ann")), *bob = Person(QStringLiteral("Bob")),
            *cas = Person(QStringLiteral("Cas"));
    ann->Ranking1 = 30;
    bob->Ranking1 = 10;
    cas->Ranking1 = 20;
    ann->State = QStringLiteral("b");
    bob->State = QStringLiteral("A");
    cas->State = QStringLiteral("c");
    TStageEntryList list;
    TStageEntry *a = InMain(Entry(Singles, ann)), *b = InMain(Entry(Singles, bob)), *c = InMain(Entry(Singles, cas));
    // Added out of order, so that a sort that does nothing is noticed.
    for (TStageEntry *se : {c, a, b})
        list.Add(se);

    list.SortName();
    EXPECT_EQ(Names(list), QStringList({"Ann", "Bob", "Cas"}));
    // Nobody is seeded yet, so the rankings 10, 20 and 30 decide.
    list.SortSeedRanking();
    EXPECT_EQ(Names(list), QStringList({"Bob", "Cas", "Ann"}));
    // Case is ignored: A, b, c. A plain comparison of characters would give the same order here
    // only because A is the upper-case one.
    list.SortState();
    EXPECT_EQ(Names(list), QStringList({"Bob", "Ann", "Cas"}));
    // Seeds before rankings; an unseeded stage entry last.
    a->Seed1 = 1;
    c->Seed1 = 2;
    list.SortSeedPoints();
    EXPECT_EQ(Names(list), QStringList({"Ann", "Cas", "Bob"}));
    list.SortSeedRanking();
    EXPECT_EQ(Names(list), QStringList({"Ann", "Cas", "Bob"}));
    list.SortNr();
    EXPECT_EQ(Names(list), QStringList({"Ann", "Bob", "Cas"}));
    // Chips, none last, then the tie-break.
    b->Chip = 1;
    a->SeedTB = 2;
    c->SeedTB = 1;
    list.SortChip();
    EXPECT_EQ(Names(list), QStringList({"Bob", "Cas", "Ann"}));
    // Recent form, best first.
    a->Entry()->RecentForm = 5;
    list.SortRecentForm();
    EXPECT_EQ(Names(list).first(), QStringLiteral("Ann"));
    // The events keep their stage entries together.
    TStageEntry *d = InMain(Entry(Doubles, Person(QStringLiteral("Abe"))));
    list.Add(d);
    list.SortName();
    EXPECT_EQ(Names(list), QStringList({"Ann", "Bob", "Cas", "Abe"}));
    list.SortCountry();
    EXPECT_EQ(Names(list).last(), QStringLiteral("Abe"));
}

TEST_F(EntryComparersTest, SeedRatingUsesLevelsUnderOrganisation17)
{
    TPlayerLevel *one = T.PlayerLevels->AddLevel(1, 1, QStringLiteral("1"));
    TPlayerLevel *two = T.PlayerLevels->AddLevel(2, 1, QStringLiteral("2"));
    // Gives each player both a rating and a level, so that the test can set the two keys against
    // each other.
    auto player = [&](const QString &name, double rating, TPlayerLevel *level) {
        TPlayer *p = Person(name);
        TRatingEntry *r = T.RatingEntries->Add();
        r->SetPlayer(p);
        r->RatingType = 1;
        r->Rating1 = rating;
        TPlayerLevelEntry *l = T.PlayerLevelEntries->Add();
        l->SetPlayer(p);
        l->LevelType = 1;
        l->Level1 = level;
        return p;
    };
    TStageEntryList list;
    // Rating 2 comes with level 2 and rating 8 with level 1. Ratings put the first player in
    // front, levels the second, so the result reveals the key used.
    list.Add(InMain(Entry(Singles, player(QStringLiteral("Low rating"), 2, two))));
    list.Add(InMain(Entry(Singles, player(QStringLiteral("High rating"), 8, one))));
    list.SortSeedRating();
    EXPECT_EQ(Names(list).first(), QStringLiteral("Low rating"));
    // From here on SortSeedRating goes by the level, and level 1 wins.
    T.Organization = 17;
    list.SortSeedRating();
    EXPECT_EQ(Names(list).first(), QStringLiteral("High rating"));
    list.SortSeedLevel();
    EXPECT_EQ(Names(list).first(), QStringLiteral("High rating"));
    list.SortLevel();
    EXPECT_EQ(Names(list).first(), QStringLiteral("High rating"));
}

TEST_F(EntryComparersTest, CheckSeedTBNumbersEntriesOfEqualSeedingKeys)
{
    // Sets only the junior ranking, where 0 means unranked.
    auto junior = [this](const QString &name, int juniorRanking) {
        TPlayer *p = Person(name);
        p->SeedRankingJunior = juniorRanking;
        return InMain(Entry(Singles, p));
    };
    TStageEntry *a = junior(QStringLiteral("A"), 3);
    TStageEntry *b = junior(QStringLiteral("B"), 3);
    TStageEntry *c = junior(QStringLiteral("C"), 2);
    TStageEntry *unranked = junior(QStringLiteral("D"), 0);
    TStageEntry *unranked2 = junior(QStringLiteral("E"), 0);
    // The keys are the priority group, the junior ranking and the pro ranking: a junior ranking of
    // 3 gives group 5.
    EXPECT_EQ(TStageEntryList::SeedTieKeys(a), (TSeedTieKeys{5, 3, 0}));
    int saves = 0;
    T.OnSaveStageEntry = [&](TStageEntry *) { ++saves; };
    TStageEntryList list;
    for (TStageEntry *se : {a, b, c, unranked, unranked2})
        list.Add(se);
    list.CheckSeedTB();
    // a and b have equal keys and are numbered 1 and 2 by lot, so either order is right.
    EXPECT_EQ(std::vector<int>({a->SeedTB, b->SeedTB}) == std::vector<int>({1, 2}) ||
                  std::vector<int>({a->SeedTB, b->SeedTB}) == std::vector<int>({2, 1}),
              true);
    // No other entry shares the keys of c, so it needs no tie-break number.
    EXPECT_EQ(c->SeedTB, 0);
    EXPECT_EQ(unranked->SeedTB, 0); // group 0 is not tied
    EXPECT_EQ(saves, 4);            // the tied pair, drawn once for each member

    // A doubles pair uses the pair's combined keys.
    TPlayer *p = Person(QStringLiteral("P")), *q = Person(QStringLiteral("Q"));
    // The group becomes 3 + 1 = 4 and the junior rankings add up to 2 + 16 = 18. The last key
    // stays 0, although one of the partners has a pro ranking.
    p->SeedRankingJunior = 2;
    q->SeedRankingJunior = 16;
    q->SeedRankingPro = 100;
    TStageEntry *pair = T.StageEntries->Add();
    pair->SetEntry(Entry(Doubles, p, q));
    EXPECT_EQ(TStageEntryList::SeedTieKeys(pair), (TSeedTieKeys{3 + 1, 18, 0}));
    // A null stage entry gives the default keys instead of failing.
    EXPECT_EQ(TStageEntryList::SeedTieKeys(nullptr), TSeedTieKeys{});
}

} // namespace
