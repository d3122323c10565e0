// Rankings, ratings and levels: the ranking lists and the ranks in them,
// rating sections, para classes, level and rating entries with their save
// batch, and the player's values for an event (rankings, points, ratings,
// levels, WTN, UTR and the seeding values derived from them).

#include "model/model_fixture.h"
#include "model/text_test_helpers.h"

#include "model/competition/event_sub_match.h"
#include "model/people/para_class.h"
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/people/rating_section.h"
#include "model/people/team_player.h"
#include "model/tournament/transaction.h"

#include <vector>

namespace {

// The helpers below write straight into the lists of the tournament T, so a test builds just the
// records it names. Nothing is reset between the steps of a test: switches, organisation and
// records set early still count for the later expectations.
class RankingsTest : public ModelTest {
protected:
    TRankingCategory *NewCategory(int gender, int gameType, int minAge = 0, int maxAge = 0,
                                  TParaClass *paraClass = nullptr)
    {
        TRankingCategory *c = T.RankingCategories->Add();
        // Add has already put the list into the collection, so its count serves as a running ID
        // starting at 1. Event and Person build the ID before the record exists and therefore need
        // the count plus one.
        c->ID = T.RankingCategories->Count();
        c->Gender = gender;
        c->GameType = gameType;
        c->MinAge = minAge;
        c->MaxAge = maxAge;
        c->ParaClass = paraClass;
        return c;
    }
    TRankingEntry *Ranked(TPlayer *p, TRankingCategory *c, int rank, double points = 0)
    {
        TRankingEntry *r = T.RankingEntries->Add();
        // The player and the ranking list are linked through setters because each keeps its own
        // list of entries, which a plain field write would leave out of step. Rank and Points are
        // plain values.
        r->SetPlayer(p);
        r->SetRankingCategory(c);
        r->Rank = rank;
        r->Points = points;
        return r;
    }
    TEvent *Event(int gender, int eventType, int minAge = 0, int maxAge = 0)
    {
        // Each call adds another event to T, also when it is written inline in an expectation, so
        // no two calls share an event.
        TEvent *e = NewEvent(T.Events->Count() + 1, QStringLiteral("E"));
        e->Gender = gender;
        e->EventType = eventType;
        e->MinAge = minAge;
        e->MaxAge = maxAge;
        return e;
    }
    TPlayer *Person(int gender)
    {
        TPlayer *p = NewPlayer(T.Players->Count() + 1, QStringLiteral("P%1").arg(T.Players->Count() + 1));
        p->Gender = gender;
        return p;
    }
    // The three values are read by kind of event: the first for singles, the second for doubles
    // and the third for mixed. An omitted value stays 0.
    TRatingEntry *Rated(TPlayer *p, int ratingType, double r1, double r2 = 0, double r3 = 0)
    {
        TRatingEntry *r = T.RatingEntries->Add();
        r->SetPlayer(p);
        r->RatingType = ratingType;
        r->Rating1 = r1;
        r->Rating2 = r2;
        r->Rating3 = r3;
        return r;
    }
};

// ---------------------------------------------------------------------------
// Ranking lists

TEST_F(RankingsTest, FindCategoryAdjustsTheAges)
{
    // The five lists differ in their ages alone, so the pointer that comes back tells which ages
    // the search ended up with.
    TRankingCategory *open = NewCategory(1, 1);
    TRankingCategory *u16 = NewCategory(1, 1, 0, 16);
    TRankingCategory *o45 = NewCategory(1, 1, 45, 0);
    TRankingCategory *o99 = NewCategory(1, 1, 99, 0);
    TRankingCategory *j99 = NewCategory(1, 1, 0, 99);
    struct TCase {
        int Organization;
        bool Junior, Senior;
        int MinAge, MaxAge;
        TRankingCategory *Expected;
    };
    // The ages are adjusted first and matched afterwards. With organisation 88 an event of 45 and
    // over finds the 99 list although a 45 list exists, and one up to 16 finds the list with
    // maximum age 99.
    const std::vector<TCase> cases = {
        {0, false, false, 18, 0, open},                                 // 21 or less is no seniors list
        {0, true, false, 0, 35, open},                                  // 30 or more is no junior list
        {0, true, false, 0, 16, u16},   {0, false, false, 0, 16, open}, // junior ages only with junior rankings
        {0, false, true, 45, 0, o45},   {0, false, false, 45, 0, open},
        {57, false, false, 0, 16, u16}, // these organisations keep the ages
        {88, false, false, 45, 0, o99}, {88, false, false, 0, 16, j99},
    };
    for (const TCase &c : cases) {
        // All three settings are written for every case, since a value left over from the case
        // before would change how the ages are adjusted.
        T.Organization = c.Organization;
        T.UseJuniorRanking = c.Junior;
        T.UseSeniorRanking = c.Senior;
        EXPECT_EQ(T.RankingCategories->FindCategory(1, 1, c.MinAge, c.MaxAge, 0, 0, nullptr, nullptr), c.Expected)
            << c.Organization << " " << c.MinAge << "-" << c.MaxAge;
    }
    // The exact search takes the ages as given. No list starts at 18, so it finds nothing, while
    // the first case above reached the open list with the same ages.
    EXPECT_EQ(T.RankingCategories->FindCategoryExact(1, 1, 18, 0, 0, 0, nullptr, nullptr), nullptr);
}

TEST_F(RankingsTest, FindCategoryMatchesGenderParaClassAndLevel)
{
    TParaClass *para = T.ParaClasses->Add();
    TPlayerLevel *level = T.PlayerLevels->Add();
    // This list is added ahead of the men's list with the same gender, game type and ages, so a
    // search that overlooked its level would meet it first.
    TRankingCategory *restricted = NewCategory(1, 1);
    restricted->Level = level;
    TRankingCategory *men = NewCategory(1, 1);
    TRankingCategory *menPara = NewCategory(1, 1, 0, 0, para);
    TRankingCategory *typed = NewCategory(2, 2);
    typed->RankingType = 3;
    const TRankingCategories &list = *T.RankingCategories;
    // A list restricted to a level is never found; the level argument takes
    // no part.
    EXPECT_EQ(list.FindCategory(1, 1, 0, 0, 0, 0, level, nullptr), men);
    // Gender 4 is reduced to 1 before the comparison, in the exact search as well; further down,
    // gender 5 finds the list of gender 2 in the same way.
    EXPECT_EQ(list.FindCategory(4, 1, 0, 0, 0, 0, nullptr, nullptr), men);
    EXPECT_EQ(list.FindCategoryExact(4, 1, 0, 0, 0, 0, nullptr, nullptr), men);
    // A para class picks its own list even though the men's list, equal in all else, stands before
    // it.
    EXPECT_EQ(list.FindCategory(1, 1, 0, 0, 0, 0, nullptr, para), menPara);
    EXPECT_EQ(list.FindCategory(5, 2, 0, 0, 3, 0, nullptr, nullptr), typed);
    // The one doubles list of gender 2 has ranking type 3, so asking for type 0 finds nothing; the
    // type has to be equal and 0 is no wildcard.
    EXPECT_EQ(list.FindCategory(2, 2, 0, 0, 0, 0, nullptr, nullptr), nullptr);
    // None of the lists has been given a name at this point, and an empty name still doesn't pick
    // one of them.
    EXPECT_EQ(list.ItemByName(QString()), nullptr);
    men->Name = QStringLiteral("Men Singles");
    EXPECT_EQ(list.ItemByName(QStringLiteral("MEN SINGLES")), men);
    EXPECT_EQ(list.ItemByID(0), nullptr);
    EXPECT_EQ(list.ItemByID(men->ID), men);
    EXPECT_TRUE(typed->IsDoubles());
}

TEST_F(RankingsTest, RankingEntryListLookUps)
{
    // Numbers and month names in the texts of the C locale, whatever the
    // machine's locale is.
    const LocaleGuard locale(QLocale::c());
    TPlayer *p = Person(1);
    TRankingCategory *men = NewCategory(1, 1);
    TRankingCategory *boys = NewCategory(4, 1);
    Ranked(p, men, 12, 150.5);
    EXPECT_EQ(p->RankingEntries.RankingCategoryRank(men), 12);
    EXPECT_EQ(p->RankingEntries.RankingCategoryPoints(men), 150.5);
    // A player without an entry in the list gets rank 0 instead of an error, so 0 has to be read
    // as unranked.
    EXPECT_EQ(p->RankingEntries.RankingCategoryRank(boys), 0);
    EXPECT_EQ(p->RankingEntries.FindCategory(nullptr), nullptr);
    // No gender reduction here.
    EXPECT_EQ(p->RankingEntries.FindCategory(4, 1), nullptr);
    EXPECT_NE(p->RankingEntries.FindCategory(1, 1), nullptr);
    EXPECT_EQ(men->RankingEntries.Count(), 1);
    EXPECT_EQ(p->RankingEntries.First()->PointsAsString(), QStringLiteral("150.50"));
}

TEST_F(RankingsTest, RankingEntryWritersKeepTheListsInStep)
{
    TPlayer *a = Person(1), *b = Person(1);
    TRankingCategory *c1 = NewCategory(1, 1), *c2 = NewCategory(1, 2);
    TRankingEntry *r = Ranked(a, c1, 1);
    // Each setter takes the entry out of the old owner's list and puts it into the new one's.
    // Without the first half, player a and list c1 would still show a rank that has moved on.
    r->SetPlayer(b);
    r->SetRankingCategory(c2);
    EXPECT_EQ(a->RankingEntries.Count(), 0);
    EXPECT_EQ(c1->RankingEntries.Count(), 0);
    EXPECT_EQ(b->RankingEntries.First(), r);
    EXPECT_EQ(c2->RankingEntries.First(), r);
}

TEST_F(RankingsTest, DeletingARankingListKeepsTheRanksWithoutIt)
{
    TPlayer *p = Person(1);
    TRankingCategory *men = NewCategory(1, 1);
    TRankingEntry *r = Ranked(p, men, 3);
    std::vector<TRankingCategory *> deleted;
    T.OnDeleteRankingCategory = [&](TRankingCategory *c) { deleted.push_back(c); };
    men->Delete();
    // Only the address is compared here; the deleted list itself is not read again.
    EXPECT_EQ(deleted, std::vector<TRankingCategory *>{men});
    EXPECT_EQ(T.RankingCategories->Count(), 0);
    // The entry outlives its ranking list and just loses the link, so code that walks a player's
    // entries has to expect a null ranking list.
    EXPECT_EQ(r->RankingCategory(), nullptr);
    EXPECT_EQ(p->RankingEntries.FindCategory(1, 1), nullptr);
}

TEST_F(RankingsTest, BatchSavesRankingEntriesOnceAndLevelEntriesEveryTime)
{
    TPlayer *p = Person(1);
    TRankingEntry *r = Ranked(p, NewCategory(1, 1), 1);
    TPlayerLevelEntry *level = T.PlayerLevelEntries->Add();
    level->SetPlayer(p);
    // From here on a save is queued in the transaction's lists instead of being finished at once,
    // which is what lets the counts below be read before Commit.
    T.Transaction->BeginTransaction();
    r->Save();
    r->Save();
    level->Save();
    level->Save();
    // The ranking entry was saved twice but is queued once. The level entry's queue takes every
    // call, so its two saves count as two.
    EXPECT_EQ(T.Transaction->RankingEntryListSave.Count(), 1);
    EXPECT_EQ(T.Transaction->PlayerLevelEntryListSave.Count(), 2);
    // The delete queue holds IDs and not pointers, so the entry needs its ID before Delete is
    // called.
    r->ID = 7;
    r->Delete();
    EXPECT_EQ(T.Transaction->RankingEntryListDelete, std::vector<int>{7});
    // Deleting also withdraws the pending save; otherwise the batch would hold both a save and a
    // delete for the same entry.
    EXPECT_EQ(T.Transaction->RankingEntryListSave.Count(), 0);
    EXPECT_EQ(p->RankingEntries.Count(), 0);
    // A level entry's delete event fires inside the batch too.
    int levelDeletes = 0;
    T.OnDeletePlayerLevelEntry = [&](TPlayerLevelEntry *) { ++levelDeletes; };
    level->Delete();
    EXPECT_EQ(levelDeletes, 1);
    // Both queued copies of the level entry have to go, not just the first one found; the count
    // falls from 2 to 0.
    EXPECT_EQ(T.Transaction->PlayerLevelEntryListSave.Count(), 0);
    EXPECT_EQ(p->PlayerLevelEntries.Count(), 0);
    // The queued ID 7 is dropped before the commit, which leaves no ranking entry to save or
    // delete.
    T.Transaction->RankingEntryListDelete.clear();
    T.Transaction->Commit();
}

TEST_F(RankingsTest, SetPlayerLevelAndSetRatingAddAnEntryOnlyWhenMissing)
{
    TPlayer *p = Person(1);
    TPlayerLevel *level = T.PlayerLevels->Add();
    // The level type is the key. The first call creates the entry in the tournament's list and
    // links it to the player; the second finds type 2 already there and adds nothing.
    p->PlayerLevelEntries.SetPlayerLevel(p, 2, level);
    p->PlayerLevelEntries.SetPlayerLevel(p, 2, level);
    ASSERT_EQ(T.PlayerLevelEntries->Count(), 1);
    TPlayerLevelEntry *e = p->PlayerLevelEntries.FindPlayerLevelType(2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Player(), p);
    EXPECT_TRUE(e->IsEmpty());
    EXPECT_EQ(p->PlayerLevelEntries.FindPlayerLevelType(1), nullptr);

    // Ratings follow the same rule with the rating type as key: two calls for type 3 leave one
    // entry, and type 1 stays missing.
    p->RatingEntries.SetRating(p, 3, 4.5);
    p->RatingEntries.SetRating(p, 3, 4.5);
    ASSERT_EQ(T.RatingEntries->Count(), 1);
    EXPECT_EQ(p->RatingEntries.FindRatingType(3)->Player(), p);
    EXPECT_EQ(p->RatingEntries.FindRatingType(1), nullptr);
}

TEST_F(RankingsTest, ParaClassFindName)
{
    TParaClass *c = T.ParaClasses->Add();
    c->ID = 4;
    c->Name = QStringLiteral("W1");
    EXPECT_EQ(c->ID, 4);
    // Names are compared without regard to case but are not trimmed: w1 finds W1, while the same
    // name with a leading space doesn't. A blank name finds nothing.
    EXPECT_EQ(T.ParaClasses->FindName(QStringLiteral("w1")), c);
    EXPECT_EQ(T.ParaClasses->FindName(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(T.ParaClasses->FindName(QStringLiteral(" W1")), nullptr);
    EXPECT_EQ(T.ParaClasses->ItemByID(4), c);
    // A new para class has ID -1 until one is assigned, so it can't be mistaken for a stored one.
    EXPECT_EQ(T.ParaClasses->Add()->ID, -1);
}

// ---------------------------------------------------------------------------
// Rating sections

TEST_F(RankingsTest, RatingSectionsSortFindAndRecalculate)
{
    TEvent *e = Event(1, 1);
    std::vector<TRatingSection *> sections;
    // The sections are created out of order on purpose: sections[0] covers 3 to 4, sections[1]
    // covers 1 to 2 and sections[2] covers 2 to 3.
    for (double low : {3.0, 1.0, 2.0}) {
        TRatingSection *s = T.RatingSections->Add();
        s->Rating1 = low;
        s->Rating2 = low + 1;
        s->ID = static_cast<int>(low);
        s->SetEvent(e);
        sections.push_back(s);
    }
    T.RatingSections->Sort();
    EXPECT_EQ(T.RatingSections->Items(0)->Rating1, 1.0);
    EXPECT_EQ(T.RatingSections->Items(1)->Rating1, 2.0);
    EXPECT_EQ(T.RatingSections->Items(2)->Rating1, 3.0);
    // The event's list keeps its own order until it is sorted; the first
    // section that holds the rating wins.
    EXPECT_EQ(e->RatingSections.FindSection(3.0), sections[0]);
    e->RatingSections.Sort();
    EXPECT_EQ(e->RatingSections.FindSection(3.0), sections[2]);
    EXPECT_EQ(e->RatingSections.FindSection(9.0), nullptr);
    EXPECT_EQ(e->RatingSections.ItemByID(3), sections[0]);
    EXPECT_EQ(e->RatingSections.ItemByID(0), nullptr);

    TRatingSection *s = sections[1];
    TPlayer *a = Person(1), *b = Person(1);
    Rated(a, 1, 4.25);
    Rated(b, 1, 5.5);
    for (TPlayer *p : {a, b}) {
        TEntry *entry = T.Entries->Add();
        entry->SetEvent(e);
        entry->SetPlayer1(p);
        entry->SetRatingSection(s);
    }
    // The bounds are taken anew from the entries in the section: the lowest player rating becomes
    // Rating1 and the highest Rating2. The former bounds of 1 and 2 don't limit the result.
    s->Recalculate();
    EXPECT_EQ(s->Rating1, 4.25);
    EXPECT_EQ(s->Rating2, 5.5);
}

// The sections' comparer only says when the first is higher; a long list
// sorts by it as a short one does.
TEST_F(RankingsTest, ALongRatingSectionListSortsByLowerRating)
{
    TEvent *e = Event(1, 1);
    for (int i = 0; i < 40; ++i) {
        TRatingSection *s = T.RatingSections->Add();
        // 17 and 40 share no divisor, so the remainders run through 0 to 39 once each in a
        // scattered order: 0, 17, 34, 11 and so on. After sorting, the rating must therefore equal
        // the index.
        s->Rating1 = (i * 17) % 40;
        s->ID = i + 1;
        s->SetEvent(e);
    }
    ASSERT_EQ(e->RatingSections.Count(), 40);
    e->RatingSections.Sort();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(e->RatingSections.Get(i)->Rating1, i) << i;
}

TEST_F(RankingsTest, DeletingARatingSectionFreesItsEntriesAndEvent)
{
    TEvent *e = Event(1, 1);
    TRatingSection *s = T.RatingSections->Add();
    s->SetEvent(e);
    TEntry *entry = T.Entries->Add();
    entry->SetRatingSection(s);
    int deletes = 0;
    T.OnDeleteRatingSection = [&](TRatingSection *) { ++deletes; };
    // Deleting undoes every link: the entry stays but has no section, and the section leaves both
    // the event's and the tournament's list. The event fires once.
    s->Delete();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(entry->RatingSection(), nullptr);
    EXPECT_EQ(e->RatingSections.Count(), 0);
    EXPECT_EQ(T.RatingSections->Count(), 0);
}

// ---------------------------------------------------------------------------
// The player's rankings

TEST_F(RankingsTest, EventRankingBySwitchesAndAges)
{
    TPlayer *p = Person(1);
    // Every field gets a value of its own, so the expected number shows which field was read.
    p->Ranking1 = 10;
    p->Ranking2 = 20;
    p->Ranking3 = 30;
    p->Ranking16 = 16;
    p->Ranking45 = 45;
    p->DTBRGJUAK = 5;
    p->DTBRGSEN = 6;
    struct TCase {
        const char *Name;
        int Organization;
        bool Junior, Senior, Doubles, Mixed;
        int Gender, EventType, MinAge, MaxAge;
        int Expected;
    };
    // A junior or senior field counts only if its switch is on and the ages fit one: 45 reads
    // Ranking45, but 37 falls back to the singles ranking of 10. Organisation 52 reads its own two
    // fields, even for an event without ages and with both switches off.
    const std::vector<TCase> cases = {
        {"singles", 0, false, false, true, false, 1, 1, 0, 0, 10},
        {"doubles", 0, false, false, true, false, 1, 2, 0, 0, 20},
        {"doubles without doubles ranking", 0, false, false, false, false, 1, 2, 0, 0, 10},
        {"mixed", 0, false, false, true, true, 3, 2, 0, 0, 30},
        {"junior doubles", 0, true, false, true, false, 1, 2, 0, 16, 16},
        {"junior off", 0, false, false, true, false, 1, 1, 0, 16, 10},
        {"senior", 0, false, true, true, false, 1, 1, 45, 0, 45},
        {"senior 37", 0, false, true, true, false, 1, 1, 37, 0, 10},
        {"federation junior", 52, false, false, true, false, 1, 1, 0, 0, 5},
        {"federation senior", 52, true, true, true, false, 1, 1, 30, 0, 6},
    };
    for (const TCase &c : cases) {
        T.Organization = c.Organization;
        T.UseJuniorRanking = c.Junior;
        T.UseSeniorRanking = c.Senior;
        T.UseDoublesRanking = c.Doubles;
        T.UseMixedRanking = c.Mixed;
        EXPECT_EQ(p->EventRanking(Event(c.Gender, c.EventType, c.MinAge, c.MaxAge)), c.Expected) << c.Name;
    }
    EXPECT_EQ(p->EventRanking(nullptr), 0);
}

TEST_F(RankingsTest, RankSeniorSeedRankAndWheelSeedRank)
{
    T.UseSeniorRanking = true;
    TPlayer *woman = Person(2);
    TRankingCategory *any = NewCategory(6, 1);
    Ranked(woman, any, 7);
    TEvent *open = Event(6, 1);
    EXPECT_EQ(woman->Rank(open), 7);
    EXPECT_EQ(woman->BeachSeedRank(open), 7);
    // The wheel seeding value is twice the rank, 2 x 7 = 14, while the beach value is the rank
    // itself.
    EXPECT_EQ(woman->WheelSeedRank(open), 14);
    EXPECT_EQ(woman->RankAsString(open), QStringLiteral("7"));
    // She has no rank in a list of gender 2 yet, and a missing rank is written as an empty text
    // and not as 0.
    EXPECT_EQ(woman->RankAsString(Event(2, 1)), QString());

    TRankingCategory *o50 = NewCategory(2, 1, 50, 0);
    Ranked(woman, o50, 3);
    EXPECT_EQ(woman->SeniorSeedRank(Event(2, 1, 40, 0)), 3); // 40 + 10
    // Only bands at or above the event's age are of use: the rank in the 50 list doesn't help in
    // an event for 60 and over, so the result is 0.
    EXPECT_EQ(woman->SeniorSeedRank(Event(2, 1, 60, 0)), 0);
}

TEST_F(RankingsTest, VirtualSeedRankingBands)
{
    struct TCase {
        int Gender, Pro, Junior, Expected;
    };
    // The pro ranking is mapped to a place among the juniors and the lower of the two numbers is
    // returned: for a man, 275 maps to 2, and a junior ranking of 1 beats it. A man's 750 still
    // counts and 751 doesn't; 999999 means no ranking. For gender 3 the pro ranking takes no part.
    const std::vector<TCase> cases = {
        {1, 275, 0, 2},      {1, 275, 1, 1},  {1, 750, 40, 35}, {1, 751, 0, 999999}, {1, 0, 0, 999999},
        {2, 401, 0, 999999}, {2, 260, 0, 11}, {2, 0, 9, 9},     {3, 100, 0, 999999}, {3, 100, 4, 4},
    };
    for (const TCase &c : cases) {
        TPlayer *p = Person(c.Gender);
        p->SeedRankingPro = c.Pro;
        p->SeedRankingJunior = c.Junior;
        EXPECT_EQ(p->VirtualSeedRanking(nullptr), c.Expected) << c.Gender << " " << c.Pro << " " << c.Junior;
    }
}

TEST_F(RankingsTest, EventRankingCategoryFallsBackByTheSwitches)
{
    TPlayer *man = Person(1);
    TRankingCategory *menDoubles = NewCategory(1, 2);
    TRankingCategory *menSingles = NewCategory(1, 1);
    TRankingCategory *mixed = NewCategory(3, 2);
    // A mixed event without mixed rankings looks up the player's own gender.
    EXPECT_EQ(man->EventRankingCategory(Event(3, 2)), menDoubles);
    T.UseMixedRanking = true;
    EXPECT_EQ(man->EventRankingCategory(Event(3, 2)), mixed);
    // Without doubles rankings a doubles event uses the singles list.
    T.UseDoublesRanking = false;
    EXPECT_EQ(man->EventRankingCategory(Event(1, 2)), menSingles);
    T.UseDoublesRanking = true;
    // An event open to both reads the player's gender.
    EXPECT_EQ(man->EventRankingCategory(Event(6, 1)), menSingles);
    // A junior event without its own list falls back to the open list, but
    // not while junior rankings are used.
    EXPECT_EQ(man->EventRankingCategory(Event(1, 1, 0, 14)), menSingles);
    T.UseJuniorRanking = true;
    EXPECT_EQ(man->EventRankingCategory(Event(1, 1, 0, 14)), nullptr);
    T.UseJuniorRanking = false;
    // Genderless rankings send even a men's doubles event to the mixed list. UseMixedRanking is
    // still on from above.
    T.UseGenderLessRanking = true;
    EXPECT_EQ(man->EventRankingCategory(Event(1, 2)), mixed);
    EXPECT_EQ(man->EventRankingCategory(nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Points

TEST_F(RankingsTest, SeniorAgeBandPointsWeighOlderBands)
{
    T.UseSeniorRanking = true;
    TPlayer *p = Person(1);
    Ranked(p, NewCategory(1, 2, 45, 0), 1, 0);
    Ranked(p, NewCategory(1, 2, 50, 0), 1, 100);
    // The band of the event itself gives 0 points, and the 100 points one band higher weigh 0.7,
    // which makes 70.
    EXPECT_DOUBLE_EQ(p->SeniorSeedPoints(Event(1, 2, 45, 0)), 70);
    EXPECT_EQ(p->SeniorSeedPoints(nullptr), 0);
    // The doubles value also weighs the singles bands.
    Ranked(p, NewCategory(1, 1, 45, 0), 1, 90);
    // The doubles bands give 70 and the singles band gives 90. The values are not added up; the
    // higher one is returned.
    EXPECT_DOUBLE_EQ(p->SeniorSeedPointsDoubles(Event(1, 2, 45, 0)), 90);
    // The 50 list is now two bands above the event, hence the smaller weight. The singles points
    // just added don't enter this value.
    EXPECT_DOUBLE_EQ(p->SeniorSeedPoints(Event(1, 2, 40, 0)), 40); // 0.4 x 100
}

TEST_F(RankingsTest, EventPointsAndOverallAgeGroupPoints)
{
    // Numbers and month names in the texts of the C locale, whatever the
    // machine's locale is.
    const LocaleGuard locale(QLocale::c());
    T.UseSeniorRanking = true;
    TPlayer *p = Person(1);
    p->Points1 = 1;
    p->Points2 = 2;
    p->Points3 = 3;
    EXPECT_EQ(p->EventPoints(Event(1, 1)), 1);
    // As long as mixed points are switched off, a mixed event reads the doubles points.
    EXPECT_EQ(p->EventPoints(Event(3, 2)), 2);
    T.UseMixedPoints = true;
    EXPECT_EQ(p->EventPoints(Event(3, 2)), 3);
    EXPECT_EQ(p->EventPointsAsString(Event(3, 2)), QStringLiteral("3.00"));
    // This organisation writes points with four decimals instead of two. It is set back below so
    // that the age group look-ups run without it.
    T.Organization = 69;
    EXPECT_EQ(p->Points1AsString(), QStringLiteral("1.0000"));
    T.Organization = 0;

    Ranked(p, NewCategory(1, 1, 55, 0), 1, 20);
    EXPECT_DOUBLE_EQ(p->SiOAGPoints(Event(1, 2, 45, 0)), 20); // 45 + 10
    // The player has no doubles list at all, so the doubles value too comes from the singles entry
    // of the 55 list.
    EXPECT_DOUBLE_EQ(p->DoOAGPoints(Event(1, 2, 45, 0)), 20);
    EXPECT_EQ(p->SiOAGPoints(Event(1, 2, 60, 0)), 0);
}

// ---------------------------------------------------------------------------
// Ratings and levels

TEST_F(RankingsTest, EventRatingAndLevelBySwitches)
{
    TPlayer *p = Person(1);
    Rated(p, 1, 4.123456, 5.5, 6.5);
    // The singles value is left at 0 so that a result of 9.25 can only come from the doubles value
    // of the type 3 entry.
    Rated(p, 3, 0, 9.25);
    TPlayerLevel *l1 = T.PlayerLevels->AddLevel(1, 1, QStringLiteral("A"));
    TPlayerLevel *l2 = T.PlayerLevels->AddLevel(2, 1, QStringLiteral("B"));
    TPlayerLevel *l3 = T.PlayerLevels->AddLevel(3, 1, QStringLiteral("C"));
    TPlayerLevel *kids = T.PlayerLevels->AddLevel(4, 2, QStringLiteral("K"));
    TPlayerLevelEntry *entry = T.PlayerLevelEntries->Add();
    entry->SetPlayer(p);
    entry->LevelType = 1;
    entry->Level1 = l1;
    entry->Level2 = l2;
    entry->Level3 = l3;
    TPlayerLevelEntry *kidsEntry = T.PlayerLevelEntries->Add();
    kidsEntry->SetPlayer(p);
    kidsEntry->LevelType = 2;
    kidsEntry->Level1 = kids;

    // The rating is rounded to four decimals: 4.123456 becomes 4.1235.
    EXPECT_DOUBLE_EQ(p->EventRating(Event(1, 1)), 4.1235);
    EXPECT_EQ(p->EventRating(Event(1, 2)), 5.5);
    EXPECT_EQ(p->EventRating(Event(3, 2)), 5.5);
    // This one switch governs both the mixed rating and the mixed level; while it is off, a mixed
    // event uses the doubles value.
    T.UseMixedLevel = true;
    EXPECT_EQ(p->EventRating(Event(3, 2)), 6.5);
    EXPECT_EQ(p->EventLevel(Event(3, 2)), l3);
    T.UseMixedLevel = false;
    // Without doubles ratings a doubles event takes the singles rating. The level isn't affected
    // and remains the doubles level, as the expectations below show.
    T.UseDoublesRating = false;
    EXPECT_DOUBLE_EQ(p->EventRating(Event(1, 2)), 4.1235);
    EXPECT_EQ(p->EventLevel(Event(1, 1)), l1);
    EXPECT_EQ(p->EventLevel(Event(1, 2)), l2);
    EXPECT_EQ(p->EventLevelAsString(Event(1, 2)), QStringLiteral("B"));

    // For this organisation the grading of the event chooses the type of entry: Grading 14 leads
    // to type 3 and SubGrading 1104 to type 2. The doubles value is read although UseDoublesRating
    // is still off.
    T.Organization = 104;
    TEvent *graded = Event(1, 2);
    graded->Grading = 14;
    EXPECT_EQ(p->EventRating(graded), 9.25);
    TEvent *kidsEvent = Event(1, 1);
    kidsEvent->SubGrading = 1104;
    EXPECT_EQ(p->EventLevel(kidsEvent), kids);
    EXPECT_EQ(p->EventLevel(graded), nullptr); // no level entry of type 3
    EXPECT_EQ(p->EventLevel(nullptr), nullptr);
}

TEST_F(RankingsTest, LTATeamRatingAveragesTheTopRatedMembers)
{
    TPlayer *team = T.Teams->Add();
    team->PlayerType = 2;
    // The lambda holds the variable team by reference, so assigning another team to it later makes
    // the same helper fill that one.
    auto member = [&](double rating) {
        TPlayer *p = Person(1);
        if (rating != 0)
            Rated(p, 1, rating);
        TTeamPlayer *tp = T.TeamPlayers->Add();
        tp->SetPlayer(p);
        tp->SetTeam(team);
        return p;
    };
    member(4.2);
    member(2.1);
    member(1.1);
    // A lower rating is better. Each rating is turned into points before averaging: 1.1 gives 32,
    // 2.1 gives 30 and 4.2 gives 25, so the two best make 31 and all three make 29.
    EXPECT_DOUBLE_EQ(team->LTATeamRating(2), (32 + 30) / 2.0); // the two best: 1.1, 2.1
    EXPECT_DOUBLE_EQ(team->LTATeamRating(3), (32 + 30 + 25) / 3.0);
    // Asking for no members gives 0 and avoids a division by zero.
    EXPECT_EQ(team->LTATeamRating(0), 0);

    TPlayer *pair = T.Teams->Add();
    team = pair;
    member(2.1);
    member(4.2);
    EXPECT_DOUBLE_EQ(pair->LTATeamRating(2), 27.5);
}

// ---------------------------------------------------------------------------
// WTN and UTR

TEST_F(RankingsTest, WTNAndUTRForTheEvent)
{
    TPlayer *p = Person(1);
    TEvent *singles = Event(1, 1), *doubles = Event(1, 2);
    p->PlayerWTN()->WTNSinglesPoints = 21.5;
    p->PlayerWTN()->WTNDoublesPoints = 18.25;
    p->PlayerWTN()->WTNSinglesConfidence = 80;
    p->PlayerWTN()->WTNDoublesConfidence = 60;
    EXPECT_EQ(p->EventWTN(singles), 21.5);
    EXPECT_EQ(p->EventWTN(doubles), 18.25);
    EXPECT_EQ(p->EventWTNConfidence(doubles), 60);
    EXPECT_EQ(p->EventWTNConfAsString(singles), QStringLiteral("80"));

    // The reference points to the player's own UTR record, so every change below is seen by the
    // next call on p.
    TPlayerUTR &utr = *p->PlayerUTR();
    utr.SinglesPoints = 8.5;
    utr.DoublesPoints = 7;
    struct TCase {
        int SinglesStatus, DoublesStatus;
        double Utr;
        int Status;
    };
    // For doubles, a value with status 1 wins over one without: 0 and 1 give the doubles 7. If
    // both or neither have status 1, the larger points decide, here 8.5. The status returned
    // belongs to the chosen value, with 0 reported as 9999; so 0 and 4 give 9999, and 3 and 4 give
    // 3.
    const std::vector<TCase> cases = {
        {1, 0, 8.5, 1}, {0, 1, 7, 1}, {1, 1, 8.5, 1}, {0, 0, 8.5, 9999}, {0, 4, 8.5, 9999}, {3, 4, 8.5, 3},
    };
    for (const TCase &c : cases) {
        utr.SinglesStatus = c.SinglesStatus;
        utr.DoublesStatus = c.DoublesStatus;
        EXPECT_EQ(p->EventUTR(doubles), c.Utr) << c.SinglesStatus << c.DoublesStatus;
        EXPECT_EQ(p->EventUTRStatus(doubles), c.Status) << c.SinglesStatus << c.DoublesStatus;
    }
    utr.DoublesPoints = 9;
    utr.DoublesStatus = 4;
    utr.SinglesStatus = 3;
    EXPECT_EQ(p->EventUTRStatus(doubles), 4); // the larger points' status
    // A singles event looks at the singles value alone, although the doubles points are now
    // higher.
    EXPECT_EQ(p->EventUTR(singles), 8.5);
    EXPECT_EQ(p->EventUTRStatus(singles), 3);
}

TEST_F(RankingsTest, RankingGroupIsTheInterleavedPriorityGroup)
{
    TPlayer *p = Person(1);
    p->SeedRankingPro = 300;
    EXPECT_EQ(p->RankingGroup(), 4);
    p->SeedRankingJunior = 5;
    // The pro ranking of 300 already gives group 4, and adding a junior ranking leaves it there.
    // Once the pro ranking is gone, the junior ranking of 5 gives group 7.
    EXPECT_EQ(p->RankingGroup(), 4);
    p->SeedRankingPro = 0;
    EXPECT_EQ(p->RankingGroup(), 7);
}

TEST_F(RankingsTest, TeamRankingReadsTheTeamsFirstEvent)
{
    TPlayer *p = Person(1);
    p->Ranking2 = 8;
    TPlayer *team = T.Teams->Add();
    // A team without an entry has no event to read the ranking for, so the result is 0.
    EXPECT_EQ(p->TeamRanking(team), 0);
    TEntry *e = T.Entries->Add();
    e->SetEvent(Event(1, 2));
    // A team stands in an entry as its first player. That entry leads to the doubles event, and so
    // to the player's Ranking2 of 8; p needn't be a member of the team for this.
    e->SetPlayer1(team);
    EXPECT_EQ(p->TeamRanking(team), 8);
}

} // namespace
