// Stages and stage entries: texts, finds, comparers and sorts, display
// orders and moves, the progress counters of draws and stages, and the
// save batch.

#include "model/draw_fixture.h"
#include "model/text_test_helpers.h"

#include "model/base/message_service.h"
#include "model/competition/stage_entry.h"
#include "model/tournament/transaction.h"

#include <QStringList>

#include <vector>

namespace {

// Fixture that builds stages, entries and stage entries directly in the model T and records two
// outputs for the tests to compare: messages shown to the user and stages handed to the save
// callback.
class StageTest : public DrawTest {
protected:
    StageTest()
    {
        // The lambda captures this, so the destructor has to clear the hook again; a message shown
        // after the fixture is gone would otherwise write into a destroyed list.
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
    }
    ~StageTest() override { MessageService().ShowMessage = nullptr; }

    // The ID is the collection's count after the add, so the first stage gets 1 and 0 stays free
    // as an ID that matches nothing. It is unique only while no stage is removed between two
    // calls. The event may be null for a stage that only lives in the collection.
    TStage *NewStage(TEvent *event, int stageType, const QString &name, int displayOrder)
    {
        TStage *s = T.Stages->Add();
        s->ID = T.Stages->Count();
        s->StageType = stageType;
        s->Name = name;
        // The type must be set before this, because the display order depends on it: for types
        // 9998 and 9999 the number passed here gives way to the type.
        s->SetDisplayOrder(displayOrder);
        s->SetEvent(event);
        return s;
    }
    TStageEntry *NewStageEntry(TStage *stage, TEntry *entry)
    {
        TStageEntry *se = T.StageEntries->Add();
        se->SetStage(stage);
        se->SetEntry(entry);
        return se;
    }
    // The entry has no player and no event; the tests that need either add it themselves.
    TEntry *NewEntry(int acceptType = 0, int acceptPosition = 0)
    {
        TEntry *e = T.Entries->Add();
        e->AcceptType = acceptType;
        e->AcceptPosition = acceptPosition;
        return e;
    }
    // The stages of the list as "name:order".
    static QStringList Orders(const TStageList &list)
    {
        QStringList out;
        for (const TStage *s : list)
            out << QStringLiteral("%1:%2").arg(s->Name).arg(s->DisplayOrder());
        return out;
    }
    // An event with the stages Main, Qual, Cons, Reserve and Exclude in
    // list order, display orders as a host might send them.
    TEvent *EventWithStages()
    {
        TEvent *e = NewEvent(1, "E");
        NewStage(e, 1, "Main", 5);
        NewStage(e, 2, "Qual", 7);
        NewStage(e, 5, "Cons", 9);
        // The order 0 does not survive: the stage reads back 9998, and the one below reads back
        // 9999.
        NewStage(e, 9998, "Reserve", 0);
        NewStage(e, 9999, "Exclude", 0);
        return e;
    }
    // From now on the saved stages are collected in FSaved.
    void WatchSaves()
    {
        // Saves made before this call are not recorded, so tests call it once their setup is
        // finished.
        T.OnSaveStage = [this](TStage *s) { FSaved.push_back(s); };
    }

    QStringList Messages;
    // Borrowed pointers in the order of saving; a stage saved twice is listed twice.
    std::vector<TStage *> FSaved;
};

TEST_F(StageTest, SeedAndStatusTexts)
{
    TStageEntry *se = T.StageEntries->Add();
    struct SeedCase {
        int seed1, seed2;
        const char *text;
    } seeds[] = {{3, 0, "3"}, {3, 4, "3/4"}, {0, 4, ""}, {0, 0, ""}};
    // The second seed shows only together with a first one: 3 and 4 give "3/4", but 0 and 4 give
    // an empty text.
    for (const SeedCase &c : seeds) {
        se->Seed1 = c.seed1;
        se->Seed2 = c.seed2;
        EXPECT_EQ(se->Seed(), QString::fromLatin1(c.text)) << c.seed1 << "/" << c.seed2;
    }
    // Statuses 4 and 5 have a short string but an empty name, so the two texts cannot stand in for
    // each other. Codes without a text, such as 11 and 200, give empty strings for both.
    struct StatusCase {
        int status;
        const char *string, *name;
    } statuses[] = {{4, "DA", ""},    {5, "QA", ""},       {1, "WC", "WC"}, {6, ">MD", ">MD"}, {9, "IR", "IR"},
                    {33, "FU", "FU"}, {111, "SWM", "SWM"}, {0, "", ""},     {11, "", ""},      {200, "", ""}};
    for (const StatusCase &c : statuses) {
        se->Status = c.status;
        EXPECT_EQ(se->StatusString(), QString::fromLatin1(c.string)) << c.status;
        EXPECT_EQ(se->StatusName(), QString::fromLatin1(c.name)) << c.status;
    }
}

TEST_F(StageTest, PredicatesByStageType)
{
    TStage *s = T.Stages->Add();
    // Type 99 stands for the types without a rule of their own: it can have draws and is neither
    // exclusive, non-exclusive nor final. Type 3 is the one row that cannot have draws and yet is
    // not exclusive.
    struct Case {
        int type;
        bool canHaveDraws, exclusive, nonExclusive, final;
    } cases[] = {{1, true, false, false, true},  {2, true, false, false, false},    {3, false, false, true, false},
                 {5, true, false, false, false}, {9998, false, true, false, false}, {9999, false, true, false, false},
                 {99, true, false, false, false}};
    for (const Case &c : cases) {
        s->StageType = c.type;
        EXPECT_EQ(s->CanHaveDraws(), c.canHaveDraws) << c.type;
        EXPECT_EQ(s->IsExclusive(), c.exclusive) << c.type;
        EXPECT_EQ(s->IsNonExclusive(), c.nonExclusive) << c.type;
        EXPECT_EQ(s->IsFinal(), c.final) << c.type;
    }
    // The reserve and exclude stages keep their type as display order.
    s->StageType = 9998;
    s->SetDisplayOrder(3);
    EXPECT_EQ(s->DisplayOrder(), 9998);
    // With an ordinary type the same stage accepts the order 3, so the override comes from the
    // type and does not stick to the stage.
    s->StageType = 2;
    s->SetDisplayOrder(3);
    EXPECT_EQ(s->DisplayOrder(), 3);
}

TEST_F(StageTest, FindsOfTheStageEntryList)
{
    TEvent *e = EventWithStages();
    TStage *main = e->Stages.GetStage(0), *qual = e->Stages.GetStage(1);
    TEntry *a = NewEntry(), *b = NewEntry();
    TStageEntry *aMain = NewStageEntry(main, a);
    TStageEntry *bQual = NewStageEntry(qual, b);
    // A list filled by hand, so that the finds see exactly these two stage entries.
    TStageEntryList all;
    all.Add(aMain);
    all.Add(bQual);
    EXPECT_EQ(all.FindEntry(b), bQual);
    EXPECT_EQ(all.FindStage(qual), bQual);
    EXPECT_EQ(all.FindStageType(1), aMain);
    // A null stage and the type 0 are ordinary misses that give null. So is type 5, although the
    // event does have such a stage: only the stages of the listed entries count.
    EXPECT_EQ(all.FindStage(nullptr), nullptr);
    EXPECT_EQ(all.FindStageType(0), nullptr);
    EXPECT_EQ(all.FindStageType(5), nullptr);
    // A stage entry whose entry is a doubles pair without partner is not
    // complete.
    TEvent *doubles = NewEvent(2, "D");
    // The event type is what makes b incomplete, since it has no second player. Entry a has no
    // event and still counts, which leaves 1.
    doubles->EventType = 2;
    b->SetEvent(doubles);
    EXPECT_EQ(all.NumCompleteEntries(), 1);
}

TEST_F(StageTest, SeedAndAcceptComparers)
{
    TStageEntry *x = T.StageEntries->Add(), *y = T.StageEntries->Add();
    // A first seed of 0 ranks as 999: it comes after 998 and ties with 999.
    x->Seed1 = 0;
    y->Seed1 = 998;
    EXPECT_GT(TStageEntryList::CompareSeed(x, y), 0);
    y->Seed1 = 999;
    EXPECT_EQ(TStageEntryList::CompareSeed(x, y), 0);
    // With the first seeds tied, the second ones decide, and there too 0 ranks behind a real seed
    // such as 2.
    y->Seed2 = 2;
    EXPECT_GT(TStageEntryList::CompareSeed(x, y), 0);

    // Accept types: 5 with 2, 6 and 7 with 3, 0 last; 4 and 11 keep their
    // order whatever their accept positions.
    struct Case {
        int typeA, posA, typeB, posB;
        int sign;
    } cases[] = {{5, 1, 2, 1, 0}, {6, 1, 3, 1, 0},   {7, 1, 3, 1, 0},   {0, 1, 12, 1, 1}, {1, 1, 2, 1, -1},
                 {4, 9, 4, 1, 0}, {11, 9, 11, 1, 0}, {4, 9, 11, 1, -1}, {1, 9, 1, 1, 1},  {1, 0, 1, 99998, 1}};
    // The two comparers are chained: the position matters only when the types tie. So 1/9 comes
    // after 1/1, and 1/0 after 1/99998 because position 0 ranks last, while 4/9 and 4/1 stay
    // equal.
    for (const Case &c : cases) {
        TStageEntry *a = T.StageEntries->Add(), *b = T.StageEntries->Add();
        a->SetEntry(NewEntry(c.typeA, c.posA));
        b->SetEntry(NewEntry(c.typeB, c.posB));
        int r = TStageEntryList::CompareAcceptType(a, b);
        if (r == 0)
            r = TStageEntryList::CompareAcceptPosition(a, b);
        // Reduces the result to -1, 0 or 1, since a comparer promises only the sign and not the
        // size of its result.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.typeA << "/" << c.posA << " vs " << c.typeB << "/" << c.posB;
    }
    TStageEntry *a = T.StageEntries->Add(), *b = T.StageEntries->Add();
    a->SetEntry(NewEntry(3));
    b->SetEntry(NewEntry(6));
    // Types 3 and 6 tie in CompareAcceptType but have different ranks here, so the two comparers
    // are not interchangeable.
    EXPECT_GT(TStageEntryList::CompareAcceptTypeEuropeImport(a, b), 0); // 12 against 11
    b->Entry()->AcceptType = 5;
    EXPECT_GT(TStageEntryList::CompareAcceptTypeEuropeImport(a, b), 0); // 12 against 1
    a->Entry()->AcceptType = 9;
    EXPECT_LT(TStageEntryList::CompareAcceptTypeEuropeImport(a, b), 0); // 0 against 1
}

TEST_F(StageTest, SortAcceptTypeKeepsFreePositionsInOrder)
{
    struct Accept {
        int type, position;
    };
    // Builds new stage entries on every call and returns the sorted list as "type/position" texts,
    // which makes a wrong order readable in the failure message.
    auto sorted = [this](std::initializer_list<Accept> entries) {
        TStageEntryList list;
        for (const Accept &a : entries) {
            TStageEntry *se = T.StageEntries->Add();
            se->SetEntry(NewEntry(a.type, a.position));
            list.Add(se);
        }
        list.SortAcceptType();
        QStringList order;
        for (const TStageEntry *se : list)
            order << QStringLiteral("%1/%2").arg(se->Entry()->AcceptType).arg(se->Entry()->AcceptPosition);
        return order;
    };
    // Type 1 leads in spite of its position 4. Types 2 and 5 form one group ordered by position
    // (2/1, 5/3), then 3 and 7 do the same (3/2, 7/5), and type 0 closes the list although its
    // position is 1.
    EXPECT_EQ(sorted({{0, 1}, {3, 2}, {5, 3}, {2, 1}, {7, 5}, {1, 4}}),
              QStringList({"1/4", "2/1", "5/3", "3/2", "7/5", "0/1"}));
    // 4/9 stays ahead of 4/3 because the two compare as equal, and only 11/1 moves, behind both.
    // This needs a stable sort; an unstable one could swap the equal pair.
    EXPECT_EQ(sorted({{4, 9}, {11, 1}, {4, 3}}), QStringList({"4/9", "4/3", "11/1"}));
}

TEST_F(StageTest, SortRandomDrawsTagsAndSortsByThem)
{
    TStageEntryList list;
    for (int i = 0; i < 20; ++i)
        list.Add(T.StageEntries->Add());
    list.SortRandom();
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_GE(list.GetStageEntry(i)->RandomTag, 1);
        EXPECT_LE(list.GetStageEntry(i)->RandomTag, 10000);
        // Neighbours are compared with "less or equal" because two entries may draw the same tag
        // out of 1 to 10000.
        if (i > 0) {
            EXPECT_LE(list.GetStageEntry(i - 1)->RandomTag, list.GetStageEntry(i)->RandomTag);
        }
    }
}

TEST_F(StageTest, CheckSeedTBNumbersEachTiedGroup)
{
    TStageEntryList list;
    // The tie keys come from outside the list: CheckSeedTB asks the callback for them, and this
    // table answers per stage entry.
    QHash<const TStageEntry *, TSeedTieKeys> keys;
    // Two tied at group 5, one alone, two tied at group 999 (never tied).
    const TSeedTieKeys k[] = {{5, 10, 20}, {5, 10, 20}, {5, 11, 20}, {999, 1, 1}, {999, 1, 1}};
    for (const TSeedTieKeys &key : k) {
        TStageEntry *se = T.StageEntries->Add();
        list.Add(se);
        keys.insert(se, key);
    }
    std::vector<TStageEntry *> saved;
    T.OnSaveStageEntry = [&](TStageEntry *se) { saved.push_back(se); };
    list.CheckSeedTB([&](const TStageEntry *se) { return keys.value(se); });
    // Which of the two gets 1 is left to chance, so both orders pass. The third entry shares the
    // group 5 but has 11 instead of 10 as its next key, which is enough to leave it untied at 0.
    const int a = list.GetStageEntry(0)->SeedTB, b = list.GetStageEntry(1)->SeedTB;
    EXPECT_TRUE((a == 1 && b == 2) || (a == 2 && b == 1)) << a << " " << b;
    EXPECT_EQ(list.GetStageEntry(2)->SeedTB, 0);
    EXPECT_EQ(list.GetStageEntry(3)->SeedTB, 0);
    EXPECT_EQ(list.GetStageEntry(4)->SeedTB, 0);
    // Each member of the tied pair draws for the pair once.
    EXPECT_EQ(saved.size(), 4u);
}

TEST_F(StageTest, CheckDisplayOrderNumbersFromOneAndSavesTheChanged)
{
    TEvent *e = EventWithStages();
    WatchSaves();
    // Main is set while saves are already being watched and still does not show up in FSaved
    // below, so setting an order does not save by itself.
    e->Stages.GetStage(0)->SetDisplayOrder(1); // already right
    e->Stages.CheckDisplayOrder();
    EXPECT_EQ(Orders(e->Stages), QStringList({"Main:1", "Qual:2", "Cons:3", "Reserve:9998", "Exclude:9999"}));
    // Only Qual (7 to 2) and Cons (9 to 3) changed. Reserve and Exclude keep their fixed numbers
    // and are not saved.
    EXPECT_EQ(FSaved, (std::vector<TStage *>{e->Stages.GetStage(1), e->Stages.GetStage(2)}));
}

TEST_F(StageTest, MovesRefuseAroundReserveAndExclude)
{
    TEvent *e = EventWithStages();
    // Brings the orders to 1, 2, 3 before the watching starts, so these saves do not mix with
    // those of the moves.
    e->Stages.CheckDisplayOrder();
    WatchSaves();
    TStage *main = e->Stages.GetStage(0), *qual = e->Stages.GetStage(1), *cons = e->Stages.GetStage(2);
    TStage *reserve = e->Stages.GetStage(3);
    const QStringList before = Orders(e->Stages);
    const QString refusal = QStringLiteral("You cannot move the reserve or exclude stage.");

    e->Stages.MoveUp(main); // the first: nothing
    // The last stage is refused with a message, whereas moving the first stage up did nothing
    // silently.
    e->Stages.MoveDown(e->Stages.GetStage(4));
    EXPECT_EQ(Messages, QStringList({refusal})); // the exclude stage itself
    e->Stages.MoveDown(cons);                    // its neighbour below is the reserve stage
    e->Stages.MoveUp(reserve);
    // A stage that is not in the list is ignored without a message, so the count stays at three.
    TStage *outside = T.Stages->Add();
    e->Stages.MoveUp(outside);
    e->Stages.MoveDown(outside);
    EXPECT_EQ(Messages, QStringList({refusal, refusal, refusal}));
    EXPECT_EQ(Orders(e->Stages), before);
    EXPECT_TRUE(FSaved.empty());

    // A move renumbers from 0, unlike CheckDisplayOrder, which starts at 1. Qual goes from 2 to 0
    // and Cons from 3 to 2; Main keeps its 1 and is therefore not saved.
    e->Stages.MoveUp(qual);
    EXPECT_EQ(Orders(e->Stages), QStringList({"Qual:0", "Main:1", "Cons:2", "Reserve:9998", "Exclude:9999"}));
    EXPECT_EQ(FSaved, (std::vector<TStage *>{qual, cons}));
    FSaved.clear();
    // Moving back swaps the numbers 0 and 1 between Qual and Main, so Cons stays at 2 unsaved. The
    // saves follow the new list order, Main first.
    e->Stages.MoveDown(qual);
    EXPECT_EQ(Orders(e->Stages), QStringList({"Main:0", "Qual:1", "Cons:2", "Reserve:9998", "Exclude:9999"}));
    EXPECT_EQ(FSaved, (std::vector<TStage *>{main, qual}));
    EXPECT_EQ(Messages.size(), 3);
}

TEST_F(StageTest, ListLookupsAndLastStage)
{
    TEvent *e = NewEvent(1, "E");
    TStage *cons = NewStage(e, 5, "Cons", 1);
    TStage *lucky = NewStage(e, 3, "LL", 2);
    TStage *qual = NewStage(e, 2, "Qual", 3);
    TStage *main = NewStage(e, 1, "Main", 4);
    EXPECT_EQ(e->Stages.ItemByID(qual->ID), qual);
    EXPECT_EQ(e->Stages.ItemByID(0), nullptr);
    EXPECT_EQ(e->Stages.ItemByStageType(3), lucky);
    // Qual is the answer although Main is the last in the list and has the highest order. No stage
    // has a draw yet at this point; Main gets one before the next call.
    EXPECT_EQ(e->Stages.LastStage(false), qual);
    main->Draws.Add(NewDraw(7));
    EXPECT_EQ(e->Stages.LastStage(true), main);
    (void)cons;
    // The orders 1 to 4 are taken, so a new stage would get 5.
    EXPECT_EQ(e->Stages.NewStageOrder(), 5);
}

TEST_F(StageTest, CollectionSortByDisplayOrderThenName)
{
    // The stages are added in exactly the reverse of the expected order. "z" comes first through
    // its order 1; "A" and "b" share order 2 and are told apart by name.
    TStage *b = NewStage(nullptr, 2, "b", 2);
    TStage *a2 = NewStage(nullptr, 1, "A", 2);
    TStage *first = NewStage(nullptr, 1, "z", 1);
    T.Stages->Sort();
    EXPECT_EQ(T.Stages->Items(0), first);
    EXPECT_EQ(T.Stages->Items(1), a2);
    EXPECT_EQ(T.Stages->Items(2), b);
}

TEST_F(StageTest, TwoDrawsOfTenMatchesWithFiveResults)
{
    TEvent *e = NewEvent(1, "E");
    TStage *main = NewStage(e, 1, "Main", 1);
    // A pool of five has 5 x 4 / 2 = 10 pairings, so the stage holds 20 matches.
    std::vector<TDraw *> pools{Pool(5), Pool(5)};
    int results = 0;
    for (TDraw *pool : pools) {
        // Pool() makes draws without an event, and Event and Stage are plain fields. The draw must
        // therefore also be added to both lists by hand, or the totals would miss it.
        pool->Event = e;
        e->Draws.Add(pool);
        pool->Stage = main;
        main->Draws.Add(pool);
        for (int line = 1; line <= 5; ++line)
            Place(pool, line, QStringLiteral("P%1").arg(line));
        for (TMatch *m : pool->Matches) {
            if (!m->IsMatch())
                continue;
            // The counter runs on across both pools. The first five matches get a winner, the
            // sixth a play time, and then it stands at 6 so that the rest stay untouched. All six
            // are in the first pool.
            if (results < 5) {
                m->SetWinner(1);
                ++results;
            } else if (results == 5) {
                m->SetPlayTime(At(3, 10, 0));
                ++results;
            }
        }
    }
    main->CalculateStats();
    EXPECT_EQ(main->DrawStats.NumMatches, 20);
    EXPECT_EQ(main->DrawStats.NumResults, 5);
    EXPECT_EQ(main->DrawStats.NumScheduled, 1);
    // 20 matches less 5 results and 1 scheduled leave 14. The progress counts results only: 5 of
    // 20 is 25 for the stage, 5 of 10 is 50 for the first pool.
    EXPECT_EQ(main->DrawStats.NumNotScheduled, 14);
    EXPECT_EQ(main->DrawStats.NumEntriesInDraw, 10);
    EXPECT_EQ(main->DrawStats.NumDraws, 2);
    EXPECT_EQ(main->DrawStats.Progress, 25);
    EXPECT_EQ(main->Status(), esPartialSchedule);
    EXPECT_EQ(pools[0]->DrawStats->NumMatches, 10);
    EXPECT_EQ(pools[0]->DrawStats->NumDraws, 1);
    EXPECT_EQ(pools[0]->DrawStats->Progress, 50);

    // Deleting a draw recomputes the status of the event it left.
    e->UpdateStatus();
    EXPECT_EQ(e->Status(), esPartialSchedule);
    std::vector<TEvent *> changed;
    // Set after UpdateStatus, so the list holds only the change caused by the delete.
    T.OnEventStatusChanged = [&](TEvent *x) { changed.push_back(x); };
    // The remaining pool has neither results nor times, so the event drops from a partial schedule
    // to none and reports this once.
    pools[0]->Delete();
    EXPECT_EQ(e->Status(), esNoSchedule);
    EXPECT_EQ(e->DrawStats.NumMatches, 10);
    EXPECT_EQ(e->DrawStats.NumDraws, 1);
    EXPECT_EQ(changed, std::vector<TEvent *>{e});
}

TEST_F(StageTest, ACellWithoutPossibleEntriesIsNotCounted)
{
    // A first-round bye leaves its match unplayable: only the final of
    // the two remaining lines counts.
    TDraw *ko = KnockOut(4);
    Place(ko, 1, "A");
    Place(ko, 3, "C");
    Place(ko, 4, "D");
    ko->CalculateStats();
    EXPECT_EQ(ko->DrawStats->NumMatches, 2);
    EXPECT_EQ(ko->DrawStats->NumEntriesInDraw, 3);
}

TEST_F(StageTest, SaveBatchListsStagesEachTimeAndStageEntriesOnce)
{
    TEvent *e = EventWithStages();
    TStage *main = e->Stages.GetStage(0);
    TStageEntry *se = NewStageEntry(main, NewEntry());
    int fired = 0;
    T.OnSaveStage = [&](TStage *) { ++fired; };
    T.OnSaveStageEntry = [&](TStageEntry *) { ++fired; };
    TDravoTransaction &batch = *T.Transaction;
    batch.BeginTransaction();
    main->Save();
    main->Save();
    se->Save();
    se->Save();
    // Inside the transaction the saves are only queued, and the callbacks stay silent. Saving
    // twice queues the stage twice but the stage entry once.
    EXPECT_EQ(batch.StageListSave.Count(), 2);
    EXPECT_EQ(batch.StageEntryListSave.Count(), 1);
    EXPECT_EQ(fired, 0);
    // The queues are emptied before the commit, so the final count of 2 comes only from the two
    // saves made after it, which fire at once.
    batch.ClearLists();
    batch.Commit();
    main->Save();
    se->Save();
    EXPECT_EQ(fired, 2);
}

TEST_F(StageTest, StageEntryPropertiesAsksTheProgram)
{
    TStageEntry *se = T.StageEntries->Add();
    TStageEntry *asked = nullptr;
    T.OnStageEntryProperties = [&](TStageEntry *x) { asked = x; };
    // The model shows nothing itself; it passes the stage entry on to the callback.
    se->Properties();
    EXPECT_EQ(asked, se);
}

} // namespace
