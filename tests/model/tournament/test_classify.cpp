// Classification of matches into the finished, scheduled and unscheduled
// lists and their filtered twins, the events in order, the filters and the
// classify batch.

#include "model/model_fixture.h"

#include "model/tournament/classify_batch.h"

#include <stdexcept>

namespace {

// Runs each test against the tournament T of the base fixture and records which match lists it
// reports as changed. A test builds matches with PlayableMatch, files them through T, and then
// compares the ids in the lists and the names in Reported. Reported keeps order and repeats, so
// the tests pin down when, how often and in which order lists are reported, as well as what they
// contain.
class ClassifyTest : public ModelTest {
protected:
    ClassifyTest()
    {
        // Hooked up in the constructor, so reports are caught from the first line of a test.
        // Reported only grows; a test interested in one step clears it just before that step.
        T.OnUpdateMatchList = [this](TMatchList *list) { Reported.push_back(Name(list)); };
    }

    // A real match between two entry lines of the draw.
    TMatch *PlayableMatch(int id, TDraw *draw = nullptr)
    {
        TMatch *m = NewMatch(id, draw, 1000 + id);
        // Player ids are built from the match id so that they do not clash between matches: match
        // 3 gets players 31 and 32, match 4 gets 41 and 42.
        m->Source1 = EntryLine(NewPlayer(id * 10 + 1, QStringLiteral("P")));
        m->Source2 = EntryLine(NewPlayer(id * 10 + 2, QStringLiteral("Q")));
        // WinnerTo is set by hand to match Source1 and Source2, so that the tree can be followed
        // in both directions.
        m->Source1->WinnerTo = m;
        m->Source2->WinnerTo = m;
        return m;
    }

    std::string Name(const TMatchList *list) const
    {
        // Lists are told apart by address, not by content, so two empty lists still get different
        // names.
        if (list == &T.FinishedMatches)
            return "finished";
        if (list == &T.ScheduledMatches)
            return "scheduled";
        if (list == &T.UnscheduledMatches)
            return "unscheduled";
        // A filtered twin would end up here, so the comparisons with Reported also fail if a twin
        // is ever reported.
        return "other";
    }

    using Names = std::vector<std::string>;
    Names Reported;
};

} // namespace

TEST_F(ClassifyTest, EachMatchGoesToTheListOfItsClass)
{
    TMatch *won = PlayableMatch(1);
    won->SetWinner(1);
    TMatch *walkover = PlayableMatch(2);
    // A score status without a winner is expected to count as finished too.
    walkover->SetScoreStatus(1);
    TMatch *scheduled = PlayableMatch(3);
    scheduled->SetPlayTime(At(4, 10, 0));
    TMatch *open = PlayableMatch(4);
    for (TMatch *m : {won, walkover, scheduled, open})
        T.ClassifyMatch(m);
    // Entry lines are no matches.
    T.ClassifyMatch(won->Source1);
    // Null is expected to be ignored without a report.
    T.ClassifyMatch(nullptr);

    // Only the number and membership of the finished matches are checked, which leaves the order
    // of the two open.
    EXPECT_EQ(IDs(T.FinishedMatches).size(), 2u);
    EXPECT_TRUE(T.FinishedMatches.Contains(won));
    EXPECT_TRUE(T.FinishedMatches.Contains(walkover));
    EXPECT_EQ(IDs(T.ScheduledMatches), std::vector<int>{3});
    EXPECT_EQ(IDs(T.UnscheduledMatches), std::vector<int>{4});
    EXPECT_EQ(T.FilteredFinishedMatches.Count(), 2);
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), std::vector<int>{3});
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{4});
    // Four names for six calls: one for each real match, in the order filed, and none for the
    // entry line or for null.
    EXPECT_EQ(Reported, (Names{"finished", "finished", "scheduled", "unscheduled"}));
}

TEST_F(ClassifyTest, ResultMovesAScheduledMatchAndReportsFinishedFirst)
{
    TMatch *m = PlayableMatch(1);
    m->SetPlayTime(At(4, 10, 0));
    T.ClassifyMatch(m);
    // Drops the report of the first filing, so that only the move is compared below.
    Reported.clear();
    m->SetWinner(2);
    T.ClassifyMatch(m);
    EXPECT_EQ(T.ScheduledMatches.Count(), 0);
    EXPECT_EQ(T.FilteredScheduledMatches.Count(), 0);
    EXPECT_EQ(IDs(T.FinishedMatches), std::vector<int>{1});
    // The list the match joins comes before the one it leaves.
    EXPECT_EQ(Reported, (Names{"finished", "scheduled"}));

    // Filing it again removes and re-adds it, and reports its list.
    Reported.clear();
    T.ClassifyMatch(m);
    EXPECT_EQ(IDs(T.FinishedMatches), std::vector<int>{1});
    EXPECT_EQ(T.FilteredFinishedMatches.Count(), 1);
    EXPECT_EQ(Reported, (Names{"finished"}));
}

TEST_F(ClassifyTest, MatchThatIsNoLongerPlayableLeavesEveryList)
{
    TMatch *m = PlayableMatch(1);
    T.ClassifyMatch(m);
    Reported.clear();
    m->Source2->SetEntry(nullptr);
    m->Source2->SetWinner(1); // a line with a result but no entry delivers no one
    T.ClassifyMatch(m);
    EXPECT_EQ(T.UnscheduledMatches.Count(), 0);
    EXPECT_EQ(T.FilteredUnscheduledMatches.Count(), 0);
    EXPECT_EQ(T.FinishedMatches.Count() + T.ScheduledMatches.Count(), 0);
    // Only the list that lost the match is reported, because it joined no other.
    EXPECT_EQ(Reported, (Names{"unscheduled"}));
}

TEST_F(ClassifyTest, ScheduledListIsInTimeOrder)
{
    TMatch *late = PlayableMatch(1);
    late->SetPlayTime(At(4, 14, 0));
    TMatch *early = PlayableMatch(2);
    early->SetPlayTime(At(4, 9, 0));
    T.ClassifyMatch(late);
    T.ClassifyMatch(early);
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{2, 1}));
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), (std::vector<int>{2, 1}));
}

TEST_F(ClassifyTest, ClassifyMatchesFilesOnceAndReportsEachChangedListOnce)
{
    TMatch *a = PlayableMatch(1);
    TMatch *b = PlayableMatch(2);
    b->SetPlayTime(At(4, 9, 0));
    TMatch *c = PlayableMatch(3);
    c->SetPlayTime(At(4, 8, 0));
    TMatchList list;
    // Matches 1 and 2 are added twice: five items go in, and each match must still be filed once.
    for (TMatch *m : {a, b, c, a, b})
        list.Add(m);
    T.ClassifyMatches(list);
    EXPECT_EQ(IDs(T.UnscheduledMatches), std::vector<int>{1});
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{3, 2}));
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), (std::vector<int>{3, 2}));
    // Two matches went into the scheduled list, yet it is named once; the finished list did not
    // change and is not named.
    EXPECT_EQ(Reported, (Names{"scheduled", "unscheduled"}));
}

TEST_F(ClassifyTest, NestedBatchClassifiesAtTheOutermostCommit)
{
    TMatch *a = PlayableMatch(1);
    TMatch *b = PlayableMatch(2);
    b->SetWinner(1);
    // Begun twice, so the first Commit below only closes the inner level.
    T.ClassifyBatch->BeginTransaction();
    T.ClassifyBatch->BeginTransaction();
    T.ClassifyMatch(a);
    T.ClassifyMatch(b);
    T.ClassifyMatch(a);
    // The batch keeps repeats: match 1 was classified twice and match 2 once, which makes three.
    EXPECT_EQ(T.ClassifyBatch->MatchListSave.Count(), 3);
    T.ClassifyBatch->Commit();
    EXPECT_TRUE(T.ClassifyBatch->InTransaction());
    EXPECT_TRUE(Reported.empty());
    EXPECT_EQ(T.UnscheduledMatches.Count(), 0);
    T.ClassifyBatch->Commit();
    EXPECT_FALSE(T.ClassifyBatch->InTransaction());
    EXPECT_EQ(T.ClassifyBatch->MatchListSave.Count(), 0);
    EXPECT_EQ(IDs(T.UnscheduledMatches), std::vector<int>{1});
    EXPECT_EQ(IDs(T.FinishedMatches), std::vector<int>{2});
    // Match 1 was collected first, but the finished list is still reported before the unscheduled
    // one.
    EXPECT_EQ(Reported, (Names{"finished", "unscheduled"}));
}

// A hold files each match at once (a step may ask where a match is) but
// sorts and reports the lists only when the outermost hold ends, each
// changed list once; SortHeldMatchLists sorts without reporting.
TEST_F(ClassifyTest, AHoldFilesAtOnceAndSortsAndReportsEachListOnceAtItsEnd)
{
    TMatch *late = PlayableMatch(1);
    late->SetPlayTime(At(4, 14, 0));
    TMatch *early = PlayableMatch(2);
    early->SetPlayTime(At(4, 9, 0));
    TMatch *won = PlayableMatch(3);
    won->SetPlayTime(At(4, 8, 0));
    // Filed as scheduled before the hold, so that its result during the hold changes two lists.
    T.ClassifyMatch(won);
    Reported.clear();

    T.HoldMatchListSorts();
    T.HoldMatchListSorts();
    EXPECT_TRUE(T.MatchListSortsHeld());
    T.ClassifyMatch(late);
    T.ClassifyMatch(early);
    won->SetWinner(1);
    T.ClassifyMatch(won);
    TMatchList batch;
    batch.Add(late);
    T.ClassifyMatches(batch);
    EXPECT_TRUE(Reported.empty());
    EXPECT_EQ(IDs(T.FinishedMatches), std::vector<int>{3});
    // The list held 3, 1, 2 until match 3 left it; filing match 1 again through the batch moves it
    // to the end, which gives 2, 1.
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{2, 1})) << "filed in the order classified";
    T.ReleaseMatchListSorts();
    EXPECT_TRUE(T.MatchListSortsHeld());
    EXPECT_TRUE(Reported.empty());

    // Sorted now, reported later; a match moved afterwards waits again.
    late->SetPlayTime(At(4, 7, 0));
    T.ClassifyMatch(late);
    // Match 1 is now at 7:00 and match 2 at 9:00, so this order shows that nothing has been sorted
    // yet.
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{2, 1}));
    T.SortHeldMatchLists();
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{1, 2}));
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Reported.empty());
    early->SetPlayTime(At(4, 6, 0));
    T.ClassifyMatch(early);
    // Match 2 moved to 6:00 and was filed at the end again; the release below has to sort it to
    // the front.
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{1, 2}));

    T.ReleaseMatchListSorts();
    EXPECT_FALSE(T.MatchListSortsHeld());
    EXPECT_EQ(IDs(T.ScheduledMatches), (std::vector<int>{2, 1}));
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), (std::vector<int>{2, 1}));
    EXPECT_EQ(Reported, (Names{"finished", "scheduled"}));

    // Released without a hold: nothing.
    Reported.clear();
    T.ReleaseMatchListSorts();
    EXPECT_TRUE(Reported.empty());
    // A surplus release must not upset the count of holds: this filing is reported at once, as it
    // is without a hold.
    T.ClassifyMatch(early);
    EXPECT_EQ(Reported, (Names{"scheduled"}));
}

// The guard releases its hold also when the scope is left by an error.
TEST_F(ClassifyTest, TheSortGuardReleasesOnEveryExit)
{
    TMatch *m = PlayableMatch(1);
    try {
        const TMatchListSortGuard hold(&T);
        T.ClassifyMatch(m);
        // Leaves the scope while the match is filed but not yet reported, so the report can only
        // come from the guard being destroyed.
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(T.MatchListSortsHeld());
    EXPECT_EQ(Reported, (Names{"unscheduled"}));
    // A guard without a tournament must be harmless, both when it is made and when it is
    // destroyed.
    const TMatchListSortGuard none(nullptr);
}

TEST_F(ClassifyTest, ClassifyAllMatchesRebuildsAndReportsEachListTwice)
{
    TMatch *a = PlayableMatch(1);
    TMatch *b = PlayableMatch(2);
    b->SetPlayTime(At(4, 9, 0));
    TMatch *c = PlayableMatch(3);
    c->SetScoreStatus(2);
    // A stale entry in a list is dropped by the rebuild.
    T.UnscheduledMatches.Add(c);
    T.ClassifyAllMatches();
    EXPECT_EQ(IDs(T.UnscheduledMatches), std::vector<int>{1});
    EXPECT_EQ(IDs(T.ScheduledMatches), std::vector<int>{2});
    EXPECT_EQ(IDs(T.FinishedMatches), std::vector<int>{3});
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{1});
    // All three lists are reported in two full rounds, not each list twice in a row.
    EXPECT_EQ(Reported, (Names{"finished", "scheduled", "unscheduled", "finished", "scheduled", "unscheduled"}));
    (void)a;
}

TEST_F(ClassifyTest, FiltersSelectTheTwins)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TCourt *c1 = NewCourt(1, QStringLiteral("1"), hall);
    TCourt *c2 = NewCourt(2, QStringLiteral("2"));
    TMatch *on1 = PlayableMatch(1);
    on1->SetCourt(c1);
    TMatch *on2 = PlayableMatch(2);
    on2->SetCourt(c2);
    T.ClassifyAllMatches();

    Reported.clear();
    T.SetLocationFilter(hall);
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{1});
    // A changed filter reports all three lists, even the two that hold no match here.
    EXPECT_EQ(Reported, (Names{"finished", "scheduled", "unscheduled"}));
    Reported.clear();
    // Setting the same filter again is no change and reports nothing.
    T.SetLocationFilter(hall);
    EXPECT_TRUE(Reported.empty());

    // Taken off first, so that the court filter acts alone: court 2 was made without a location.
    T.SetLocationFilter(nullptr);
    T.SetCourtFilter(c2);
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{2});
    Reported.clear();
    T.SetCourtFilter(c2);
    EXPECT_TRUE(Reported.empty());
    EXPECT_EQ(T.UnscheduledMatches.Count(), 2);
}

TEST_F(ClassifyTest, DrawFilterAppliesWhenFilingSingleMatches)
{
    TDraw *other = NewDraw(2, QStringLiteral("Other"));
    TMatch *inDefault = PlayableMatch(1);
    TMatch *inOther = PlayableMatch(2, other);
    T.ClassifyAllMatches();
    Reported.clear();
    T.SetDrawFilter(other);
    T.SetDrawFilter(other);
    // Only the total for the two calls is checked, not how many reports each of them made.
    EXPECT_EQ(Reported.size(), 6u);
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{2});

    // Filed one by one or all at once, the twins hold the same matches.
    T.ClassifyMatch(inDefault);
    T.ClassifyMatch(inOther);
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{2});
    TMatchList both;
    both.Add(inDefault);
    both.Add(inOther);
    T.ClassifyMatches(both);
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{2});
    EXPECT_EQ(T.UnscheduledMatches.Count(), 2);
}
