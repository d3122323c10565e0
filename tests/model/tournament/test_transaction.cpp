// The save and delete batch: nesting, the per-kind duplicate rules, deletes
// that take records off their save lists, the commit event and the report
// of the lists left filled.

#include "model/match_test_helpers.h"

#include "model/draws/sub_match.h"
#include "model/schedule/order_of_play_item.h"
#include "model/tournament/transaction.h"

namespace {

// The tests call Save and Delete on the records themselves and then read the batch's lists.
// Messages collects what a commit reports about lists that are still filled.
class TransactionTest : public MatchRecordTest {
protected:
    // This is the tournament's own batch, the one its records write to; a separate object would
    // see none of their saves.
    TDravoTransaction &Batch() { return *T.Transaction; }
};

TEST_F(TransactionTest, MatchSavedTwiceIsListedOnceAndFiresNoSaveEvent)
{
    TMatch *m = NewMatch(5, nullptr);
    int saveEvents = 0;
    T.OnSaveMatch = [&](TMatch *) { ++saveEvents; };
    int seen = -1;
    // The handler plays the part of the store: it takes the list and empties it. The event fires
    // before the leftover check, so the commit then has nothing to report.
    T.OnCommitTransaction = [&] {
        seen = Batch().MatchListSave.Count();
        Batch().MatchListSave.Clear();
    };
    Batch().BeginTransaction();
    m->Save();
    m->Save();
    EXPECT_EQ(Batch().MatchListSave.Count(), 1);
    Batch().Commit();
    EXPECT_EQ(seen, 1);
    // While a batch is open a save only lists the match; the single-record event stays silent.
    EXPECT_EQ(saveEvents, 0);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TransactionTest, KindsWithoutTheOnceRuleAreListedEachTime)
{
    TOrderOfPlayItem *item = T.OrderOfPlayItems->Add();
    TSubMatch *rubber = T.SubMatches->Add();
    // The batch is left open on purpose, as only the lists matter here.
    Batch().BeginTransaction();
    item->Save();
    item->Save();
    rubber->Save();
    rubber->Save();
    EXPECT_EQ(Batch().OOPItemListSave.Count(), 2);
    EXPECT_EQ(Batch().SubMatchListSave.Count(), 2);
}

TEST_F(TransactionTest, DeleteTakesTheRecordOffItsSaveListAndListsItsIDOnce)
{
    TMatch *a = NewMatch(7, nullptr);
    TMatch *b = NewMatch(7, nullptr); // the same host ID
    int deleteEvents = 0;
    T.OnDeleteMatch = [&](TMatch *) { ++deleteEvents; };
    Batch().BeginTransaction();
    a->Save();
    a->Delete();
    b->Delete();
    EXPECT_EQ(Batch().MatchListSave.Count(), 0);
    // The list keeps IDs, not pointers, because the records leave the tournament at once. Two
    // records with ID 7 therefore give one entry.
    EXPECT_EQ(Batch().MatchListDelete, std::vector<int>{7});
    EXPECT_EQ(deleteEvents, 0);
    EXPECT_EQ(T.Matches->Count(), 0);
}

TEST_F(TransactionTest, OnlyTheOutermostCommitFiresTheEvent)
{
    int commits = 0;
    T.OnCommitTransaction = [&] { ++commits; };
    Batch().BeginTransaction();
    Batch().BeginTransaction();
    // Closes the inner level only, so the depth goes from 2 to 1 and the batch stays open.
    Batch().Commit();
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(Batch().InTransaction());
    Batch().Commit();
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(Batch().InTransaction());
}

TEST_F(TransactionTest, CommitWithNothingOpenStaysClosedAndFires)
{
    int commits = 0;
    T.OnCommitTransaction = [&] { ++commits; };
    // The depth must not drop below zero here, or the BeginTransaction that follows would only
    // bring it back to zero and leave the batch closed.
    Batch().Commit();
    EXPECT_EQ(commits, 1);
    Batch().BeginTransaction();
    EXPECT_TRUE(Batch().InTransaction());
    Batch().Commit();
    EXPECT_FALSE(Batch().InTransaction());
}

TEST_F(TransactionTest, LeftoverListsAreReportedEveryCommitInOrder)
{
    TMatch *m = NewMatch(3, nullptr);
    TSubMatch *rubber = T.SubMatches->Add();
    Batch().BeginTransaction();
    m->Save();
    rubber->Save();
    Batch().EntryListDelete.push_back(9);
    Batch().MatchWarningListDelete.push_back(4);
    Batch().PlayerWTNListSave.Add(nullptr); // never reported
    Batch().Commit();
    // The report has its own fixed order: the match was saved first, yet both delete lists are
    // named before it.
    const QStringList expected{"EntryListDelete not empty", "MatchWarningListDelete not empty",
                               "MatchListSave not empty", "SubMatchListSave not empty"};
    EXPECT_EQ(Messages, expected);
    // Nothing is emptied: the next commit names them again.
    Messages.clear();
    Batch().BeginTransaction();
    Batch().Commit();
    EXPECT_EQ(Messages, expected);
}

TEST_F(TransactionTest, EveryLevelResetsTheListTypes)
{
    Batch().BeginTransaction();
    EXPECT_EQ(Batch().MatchListType, mltBatch);
    // These settings are made at the outer level and are lost at the next BeginTransaction. Code
    // that needs another list type has to set it after the innermost begin.
    Batch().EntryListType = eltImport;
    Batch().PlayerListType = pltWeightCheck;
    Batch().MatchListType = mltCode;
    Batch().BeginTransaction();
    EXPECT_EQ(Batch().MatchListType, mltBatch);
    EXPECT_EQ(Batch().EntryListType, eltComplete);
    EXPECT_EQ(Batch().PlayerListType, pltValidate);
}

TEST_F(TransactionTest, CourtsAndDrawsIgnoreTheBatch)
{
    TCourt *c = NewCourt(1, QStringLiteral("1"));
    TDraw *d = NewDraw(2);
    int courtSaves = 0, uploads = 0, drawSaves = 0;
    T.OnSaveCourt = [&](TCourt *) { ++courtSaves; };
    T.OnUploadCourt = [&](TCourt *) { ++uploads; };
    T.OnSaveDraw = [&](TDraw *) { ++drawSaves; };
    Batch().BeginTransaction();
    c->Save();
    d->Save();
    // Both events fire at once although a batch is open, and one court save also triggers one
    // upload.
    EXPECT_EQ(courtSaves, 1);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(drawSaves, 1);
}

TEST_F(TransactionTest, ClearingTheTournamentEmptiesTheLists)
{
    TMatch *m = NewMatch(3, nullptr);
    Batch().BeginTransaction();
    m->Save();
    // The save list points to m, which the clearing removes from the model, so the entry has to go
    // as well.
    ClearModel();
    EXPECT_EQ(Batch().MatchListSave.Count(), 0);
}

} // namespace
