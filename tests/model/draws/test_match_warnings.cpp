/*
 * Tests the warnings a tournament model keeps about matches: identity and look-up, the lists held
 * by match and player, the searches and sorts over them, the texts, and saving or deleting inside
 * and outside a batch. The fixture supplies one player and two matches, and its Warn helper ties a
 * warning to the player and a match through the setters, so searches can start from
 * Player->MatchWarnings. Some searches sort that list as they run while others read it as it
 * stands, so the order of creation and of calls matters to the expected results.
 */
#include "model/base/date_texts.h"
#include "model/draws/match_warning.h"
#include "model/tournament/queue_release.h"
#include "model/tournament/transaction.h"

#include "model/model_fixture.h"

#include <QRegularExpression>

namespace {

// Stands in for the host link's sender: two warning queues (known and new
// warnings) that it empties of a warning the model is about to free.
struct SenderQueues {
    TMatchWarningList Warnings;
    TMatchWarningList NewWarnings;
    // The callback captures this, so the object must stay in place and outlive each deletion that
    // follows. The deletion test meets this by emptying T.MatchWarnings before its sender goes out
    // of scope.
    void Install(TTournament &t)
    {
        t.QueueRelease.ReleaseMatchWarning = [this](TMatchWarning *w) {
            RemoveFromLockedList(Warnings, w);
            RemoveFromLockedList(NewWarnings, w);
        };
    }
};

} // namespace

class MatchWarningTest : public ModelTest {
protected:
    MatchWarningTest()
    {
        Player = NewPlayer(7, "Jansen");
        Match = NewMatch(70, nullptr, 1001);
        Other = NewMatch(71, nullptr, 1002);
    }
    // The setters append to the lists of match and player, so the order of Warn calls is the list
    // order until something sorts it. A playTime of 0 means the warning carries no time.
    TMatchWarning *Warn(TMatch *match, int status, TDateTime stamp, TDateTime playTime = 0, int id = 0)
    {
        TMatchWarning *w = T.MatchWarnings->Add();
        w->ID = id;
        w->SetMatch(match);
        w->SetPlayer(Player);
        w->Status = status;
        w->TimeStamp = stamp;
        w->PlayTime = playTime;
        return w;
    }
    // Returns a copy, and comparing whole vectors checks order and duplicates as well as
    // membership.
    static std::vector<TMatchWarning *> Items(const TMatchWarningList &list) { return list.Raw(); }

    TPlayer *Player;
    TMatch *Match;
    TMatch *Other;
};

TEST_F(MatchWarningTest, ANewWarningHasAGUIDAndNothingElse)
{
    static const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    TMatchWarning *a = T.MatchWarnings->Add();
    TMatchWarning *b = T.MatchWarnings->Add();
    EXPECT_TRUE(form.match(a->GUID).hasMatch()) << a->GUID.toStdString();
    EXPECT_NE(a->GUID, b->GUID);
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(a->Status, 0);
    EXPECT_EQ(a->PlayTime, 0);
    EXPECT_EQ(a->Match(), nullptr);
    EXPECT_EQ(a->Player(), nullptr);
}

TEST_F(MatchWarningTest, LookUpsByIDAndWholeGUIDWithoutRegardToCase)
{
    TMatchWarning *a = T.MatchWarnings->Add();
    a->ID = 12;
    TMatchWarning *b = T.MatchWarnings->Add();
    EXPECT_EQ(T.MatchWarnings->ItemByID(12), a);
    EXPECT_EQ(b->ID, 0);
    // b still has ID 0, so a plain comparison would find it; 0 means no ID yet and must match
    // nothing.
    EXPECT_EQ(T.MatchWarnings->ItemByID(0), nullptr);
    EXPECT_EQ(T.MatchWarnings->ItemByGUID(b->GUID.toLower()), b);
    // The GUID has 38 characters; mid(1, 36) drops both braces, and that shortened form must not
    // match.
    EXPECT_EQ(T.MatchWarnings->ItemByGUID(b->GUID.mid(1, 36)), nullptr);
    EXPECT_EQ(T.MatchWarnings->ItemByGUID(QString()), nullptr);
}

TEST_F(MatchWarningTest, TheSettersKeepTheMatchesAndPlayersListsInStep)
{
    TPlayer *other = NewPlayer(8, "Other");
    TMatchWarning *w = T.MatchWarnings->Add();
    TMatchWarning *v = T.MatchWarnings->Add();
    w->SetMatch(Match);
    v->SetMatch(Match);
    // Setting the same match again takes w out and appends it: w, v becomes v, w, with no second
    // entry for w.
    w->SetMatch(Match);
    EXPECT_EQ(Items(Match->MatchWarnings), (std::vector<TMatchWarning *>{v, w}));
    w->SetMatch(Other);
    EXPECT_EQ(Items(Match->MatchWarnings), (std::vector<TMatchWarning *>{v}));
    EXPECT_EQ(Items(Other->MatchWarnings), (std::vector<TMatchWarning *>{w}));
    w->SetMatch(nullptr);
    EXPECT_EQ(Other->MatchWarnings.Count(), 0);

    w->SetPlayer(Player);
    EXPECT_EQ(Items(Player->MatchWarnings), (std::vector<TMatchWarning *>{w}));
    w->SetPlayer(other);
    EXPECT_EQ(Player->MatchWarnings.Count(), 0);
    EXPECT_EQ(Items(other->MatchWarnings), (std::vector<TMatchWarning *>{w}));
    w->SetPlayer(nullptr);
    EXPECT_EQ(other->MatchWarnings.Count(), 0);
}

TEST_F(MatchWarningTest, ListLastConfirmationSortsOldestFirstAndTakesTheNewest)
{
    TMatchWarning *ten = Warn(Match, 100, At(3, 10, 0));
    TMatchWarning *pending = Warn(Match, 0, At(3, 11, 0));
    TMatchWarning *nine = Warn(Match, 100, At(3, 9, 0));
    Warn(Other, 100, At(3, 12, 0));
    TMatchWarningList &list = Player->MatchWarnings;
    // This call must come before the index checks, because it sorts the player's list by stamp as
    // a side effect: 09:00, 10:00, 11:00, then 12:00. The 12:00 confirmation is newer but belongs
    // to Other, so ten is the answer.
    EXPECT_EQ(list.LastConfirmation(Match), ten);
    EXPECT_EQ(list.GetMatchWarning(0), nine);
    EXPECT_EQ(list.GetMatchWarning(1), ten);
    EXPECT_EQ(list.GetMatchWarning(2), pending);
    EXPECT_EQ(list.LastConfirmation(nullptr), nullptr);
    EXPECT_EQ(list.LastConfirmation(NewMatch(72, nullptr)), nullptr);
}

TEST_F(MatchWarningTest, FindLastSentSkipsNewWarnings)
{
    // Status 0 marks a new warning; 9, 10 and 100 all count as sent. In the first row the 11:00
    // warning is new, so the one at 10:00 with status 9 wins over the 09:00 confirmation, giving
    // index 1.
    struct Case {
        std::vector<int> Statuses; // stamped 09:00, 10:00, ... in this order
        int Expected;              // index of the answer; -1 none
    } cases[] = {
        {{100, 9, 0}, 1},
        {{10, 0, 0}, 0},
        {{0, 0}, -1},
        {{9, 100, 10}, 2},
    };
    for (const Case &c : cases) {
        // Each row starts from a fresh model, so Player and Match are made again. Other is not, so
        // it must not be used in this test.
        ClearModel();
        Player = NewPlayer(7, "Jansen");
        Match = NewMatch(70, nullptr);
        std::vector<TMatchWarning *> made;
        for (size_t i = 0; i < c.Statuses.size(); ++i)
            made.push_back(Warn(Match, c.Statuses[i], At(3, 9 + static_cast<int>(i), 0)));
        // Given newest first, so that the finder must sort.
        Player->MatchWarnings.Raw() = std::vector<TMatchWarning *>(made.rbegin(), made.rend());
        TMatchWarning *expected = c.Expected < 0 ? nullptr : made[static_cast<size_t>(c.Expected)];
        EXPECT_EQ(Player->MatchWarnings.FindLastSent(Match), expected) << c.Expected;
    }
    // The last row left three sent warnings in the list, so this shows that a null match is no
    // wildcard.
    EXPECT_EQ(Player->MatchWarnings.FindLastSent(nullptr), nullptr);
}

TEST_F(MatchWarningTest, FindMatchPlayTimeTakesTheNewestForThePresentTime)
{
    Match->SetPlayTime(At(4, 14, 0));
    TMatchWarning *old = Warn(Match, 100, At(3, 9, 0), At(4, 14, 0));
    // Newer than old, but for 15:00 while the match is at 14:00, so the search passes over it.
    Warn(Match, 0, At(3, 10, 0), At(4, 15, 0));
    EXPECT_EQ(Player->MatchWarnings.FindMatchPlayTime(Match), old);
    // Status 0 does not exclude a warning here, unlike in FindLastSent; only the play time and the
    // stamp decide.
    TMatchWarning *newer = Warn(Match, 0, At(3, 11, 0), At(4, 14, 0));
    EXPECT_EQ(Player->MatchWarnings.FindMatchPlayTime(Match), newer);
    Match->SetPlayTime(At(4, 16, 0));
    EXPECT_EQ(Player->MatchWarnings.FindMatchPlayTime(Match), nullptr);
}

TEST_F(MatchWarningTest, RecordLastConfirmationScansThePlayersListAsItStands)
{
    // The list's own LastConfirmation would sort these to host, first, pending and so change the
    // answer below to first. Nothing that sorts may run before these checks.
    TMatchWarning *first = Warn(Match, 100, At(3, 10, 0));
    TMatchWarning *host = Warn(Match, 9, At(3, 9, 0));
    TMatchWarning *pending = Warn(Match, 0, At(3, 11, 0));
    // Unsorted: the last one of the list that is not new, whatever its stamp.
    EXPECT_EQ(pending->LastConfirmation(), host);
    EXPECT_EQ(first->LastConfirmation(), host);
    host->Status = 0;
    EXPECT_EQ(pending->LastConfirmation(), first);

    TMatchWarning loose;
    EXPECT_EQ(loose.LastConfirmation(), nullptr);
}

TEST_F(MatchWarningTest, IsLastWarningLooksForAGreaterIDOfTheSameMatch)
{
    TMatchWarning *low = Warn(Match, 0, 0, 0, 5);
    TMatchWarning *high = Warn(Match, 0, 0, 0, 9);
    Warn(Other, 0, 0, 0, 20);
    EXPECT_FALSE(low->IsLastWarning());
    EXPECT_TRUE(high->IsLastWarning());
    // ID 0 is below 5 and 9 of the same match, yet this warning counts as last because it has no
    // player through whom the others could be found.
    TMatchWarning *alone = T.MatchWarnings->Add();
    alone->SetMatch(Match);
    EXPECT_TRUE(alone->IsLastWarning());
}

TEST_F(MatchWarningTest, ShortDescriptionTexts)
{
    T.DateDisplayStyle = 3;
    T.TimeDisplayStyle = 1;
    // The styles 3 and 1 must equal the two set on T above, or the expected texts differ from the
    // model's.
    auto when = [](TDateTime v) { return FormatDisplayDateTime(v, 3, 1); };
    TEvent *event = NewEvent(1, "Men's Singles");
    TDraw *main = NewDraw(1, "Main", event);
    TDraw *plate = NewDraw(2, "Plate", event);
    event->Draws.Add(main);
    event->Draws.Add(plate);
    Match->SetDraw(main);
    Match->RoundName = "Final";
    const QString prefix = "Men's Singles - Main Final: ";

    TMatchWarning *w = Warn(Match, 0, At(3, 9, 0), At(4, 14, 0));
    EXPECT_EQ(w->ShortDescription(), prefix + "Match scheduled " + when(At(4, 14, 0)));
    // A confirmed 10:00 for the same match turns the text of w from a first scheduling into a move
    // from 10:00 to 14:00.
    TMatchWarning *c = Warn(Match, 100, At(3, 8, 0), At(4, 10, 0));
    EXPECT_EQ(w->ShortDescription(), prefix + "Match " + when(At(4, 10, 0)) + " moved to " + when(At(4, 14, 0)));
    w->PlayTime = 0;
    EXPECT_EQ(w->ShortDescription(), prefix + "Match " + when(At(4, 10, 0)) + " cancelled");
    // With c no longer confirmed and w without a time, there is nothing left to cancel.
    c->Status = 0;
    EXPECT_EQ(w->ShortDescription(), prefix + "Not scheduled");

    TMatchWarning loose;
    EXPECT_EQ(loose.ShortDescription(), "Not scheduled");
}

TEST_F(MatchWarningTest, SortWarningTimeUsesTheEarlierOfOwnAndConfirmedTime)
{
    // The confirmation of Match is at 10:00; its new warning moved to 16:00
    // counts as 10:00. Other's warning at 12:00 has no confirmation.
    TMatchWarning *moved = Warn(Match, 0, At(3, 9, 0), At(4, 16, 0));
    TMatchWarning *confirmed = Warn(Match, 100, At(3, 8, 0), At(4, 10, 0));
    TMatchWarning *noon = Warn(Other, 0, At(3, 7, 0), At(4, 12, 0));
    TMatchWarning *cancelled = Warn(Other, 0, At(3, 6, 0), 0);
    TMatchWarningList list;
    for (TMatchWarning *w : {noon, moved, cancelled, confirmed})
        list.Add(w);
    // By own time alone, moved at 16:00 would end up behind noon. Taking the earlier time gives
    // the keys 0, 10:00, 10:00 and 12:00.
    list.SortWarningTime();
    // The cancelled one has no time of its own and Other no confirmation: 0.
    // moved and confirmed tie at 10:00 with the same match.
    EXPECT_EQ(list.GetMatchWarning(0), cancelled);
    EXPECT_EQ(list.GetMatchWarning(3), noon);
    // Either order passes, so the test does not rest on how the sort treats equal keys.
    EXPECT_TRUE((list.GetMatchWarning(1) == moved && list.GetMatchWarning(2) == confirmed) ||
                (list.GetMatchWarning(1) == confirmed && list.GetMatchWarning(2) == moved));
}

TEST_F(MatchWarningTest, SaveJoinsTheOpenBatchEachTime)
{
    TMatchWarning *w = Warn(Match, 0, 0);
    int saved = 0;
    T.OnSaveMatchWarning = [&](TMatchWarning *) { ++saved; };
    w->Save();
    EXPECT_EQ(saved, 1);
    T.Transaction->BeginTransaction();
    // Inside a batch a save only queues the warning: the callback count stays at 1, and saving
    // twice queues it twice.
    w->Save();
    w->Save();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Items(T.Transaction->MatchWarningListSave), (std::vector<TMatchWarning *>{w, w}));
    T.Transaction->MatchWarningListSave.Clear();
    T.Transaction->Commit();
}

TEST_F(MatchWarningTest, DeleteInABatchIsBatchedAndLeavesNoPointerBehind)
{
    // a and b share ID 33 on purpose, to show that the batch lists a deleted ID once.
    TMatchWarning *a = Warn(Match, 0, 0, 0, 33);
    TMatchWarning *b = Warn(Match, 0, 0, 0, 33);
    TMatchWarning *kept = Warn(Match, 0, 0, 0, 34);
    SenderQueues sender;
    sender.Install(T);
    // a is queued twice, so removing just its first occurrence would leave a pointer to a freed
    // warning.
    for (TMatchWarning *w : {a, kept, a})
        sender.NewWarnings.Add(w);
    sender.Warnings.Add(b);
    int deleted = 0;
    T.OnDeleteMatchWarning = [&](TMatchWarning *) { ++deleted; };

    T.Transaction->BeginTransaction();
    for (TMatchWarning *w : {a, kept, a, b})
        w->Save();
    // From here a and b must not be dereferenced, so the checks below compare only with kept.
    a->Delete();
    b->Delete();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(T.Transaction->MatchWarningListDelete, std::vector<int>{33});
    // The queued saves were a, kept, a, b; deletion has to pull out both entries of a and the one
    // of b, or the batch would hold freed warnings.
    EXPECT_EQ(Items(T.Transaction->MatchWarningListSave), (std::vector<TMatchWarning *>{kept}));
    EXPECT_EQ(Items(sender.NewWarnings), (std::vector<TMatchWarning *>{kept}));
    EXPECT_EQ(sender.Warnings.Count(), 0);
    EXPECT_EQ(Items(Match->MatchWarnings), (std::vector<TMatchWarning *>{kept}));
    EXPECT_EQ(Items(Player->MatchWarnings), (std::vector<TMatchWarning *>{kept}));
    EXPECT_EQ(T.MatchWarnings->Count(), 1);
    T.Transaction->ClearLists();
    T.Transaction->Commit();

    // With the batch closed, deletion reaches the callback at once instead of the delete list.
    kept->Delete();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(T.MatchWarnings->Count(), 0);
}
