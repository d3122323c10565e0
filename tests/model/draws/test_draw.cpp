// The draw record: creation, lookups, the status report of Add and Delete,
// deletion with its dependants through the batch or the event, clearing.

#include "model/draw_fixture.h"

#include "model/competition/link.h"
#include "model/competition/replacement.h"
#include "model/draws/draw_final_position.h"
#include "model/draws/draw_stats.h"
#include "model/tournament/transaction.h"

namespace {

class DrawRecordTest : public DrawTest {};

// Counts its own destruction through a pointer into the test, so the count can still be read once
// the view is gone. The int must outlive the view.
struct TTestView : TDravoDrawObject {
    explicit TTestView(int *freed) : Freed(freed) {}
    ~TTestView() override { ++*Freed; }
    int *Freed;
};

TEST_F(DrawRecordTest, NewDrawDefaults)
{
    TDraw *d = T.Draws->Add();
    EXPECT_EQ(d->Position, 1);
    EXPECT_TRUE(d->ShowOnLiveBoard);
    EXPECT_EQ(d->DrawType, 0);
    EXPECT_EQ(d->ID, 0);
    EXPECT_EQ(d->Matches.Count(), 0);
    EXPECT_EQ(d->Links.Count(), 0);
    EXPECT_EQ(d->Replacements.Count(), 0);
    EXPECT_EQ(d->RankingList.Count(), 0);
    EXPECT_TRUE(d->DravoDraws.empty());
    // ASSERT stops the test here on a null pointer, because the list is dereferenced two lines
    // further down.
    ASSERT_NE(d->DrawStats, nullptr);
    ASSERT_NE(d->DrawFinalPositionList, nullptr);
    EXPECT_EQ(d->DrawFinalPositionList->Count(), 0);
    EXPECT_FALSE(d->PrintModified || d->DrawLoading || d->NeedInit);
    EXPECT_EQ(d->Tournament(), &T);
    EXPECT_EQ(T.Draws->GetOwner(), &T);
}

TEST_F(DrawRecordTest, ItemByIDAndForeignID)
{
    TDraw *zero = T.Draws->Add();
    TDraw *seven = T.Draws->Add();
    seven->ID = 7;
    seven->ForeignID = QStringLiteral("AB");
    // The first draw does have ID 0, yet looking up 0 finds nothing: 0 means no ID and must not
    // match such a draw.
    EXPECT_EQ(T.Draws->ItemByID(0), nullptr);
    EXPECT_EQ(zero->ID, 0);
    EXPECT_EQ(T.Draws->ItemByID(7), seven);
    // The first draw has no foreign ID, so a blank key compared naively would return it. Blank and
    // empty keys must find nothing.
    EXPECT_EQ(T.Draws->ItemByForeignID(QStringLiteral("   ")), nullptr);
    EXPECT_EQ(T.Draws->ItemByForeignID(QString()), nullptr);
    // The key matches regardless of surrounding spaces and case, but only as a whole: "abc" does
    // not find "AB".
    EXPECT_EQ(T.Draws->ItemByForeignID(QStringLiteral(" ab ")), seven);
    EXPECT_EQ(T.Draws->ItemByForeignID(QStringLiteral("abc")), nullptr);
}

TEST_F(DrawRecordTest, AddReportsAChangedDrawOnlyWhenOpenAndNotLoading)
{
    int changed = 0;
    T.OnTournamentStatusChanged = [&] { ++changed; };
    T.Draws->Add();
    EXPECT_EQ(changed, 0); // closed
    T.State.Include(tsOpen);
    // With both flags set, loading wins over open, so neither the event nor the counter moves.
    T.State.Include(tsLoading);
    T.Draws->Add();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(T.NumDrawsChanged(), 0);
    T.State.Exclude(tsLoading);
    T.Draws->Add();
    EXPECT_EQ(changed, 1);
    // Three draws exist by now but the counter is 1: the adds made while closed or loading are not
    // made up for later.
    EXPECT_EQ(T.NumDrawsChanged(), 1);
}

TEST_F(DrawRecordTest, LastFeedInRoundDefaultsToEightForFullFeedIn)
{
    TDraw *d = T.Draws->Add();
    d->SetLastFeedInRound(0);
    EXPECT_EQ(d->LastFeedInRound(), 0); // no full feed-in consolation
    d->Consolation = 3;
    // The stored value is still 0; the 8 is worked out on reading, and only while Consolation is
    // 3. Changing Consolation back therefore gives 0 again, and an explicit 16 replaces the
    // default.
    EXPECT_EQ(d->LastFeedInRound(), 8);
    d->Consolation = 1;
    EXPECT_EQ(d->LastFeedInRound(), 0);
    d->Consolation = 3;
    d->SetLastFeedInRound(16);
    EXPECT_EQ(d->LastFeedInRound(), 16);
}

// A knock-out of 8 with an event, a link, a replacement and a view.
struct TDeleteScene {
    TDraw *Draw = nullptr;
    TEvent *Event = nullptr;
    int ViewsFreed = 0;
};

class DrawDeleteTest : public DrawTest {
protected:
    // Sets up one dependant of each kind. The link has S.Draw as its source but is held by a line
    // of a second draw, so the deletion has to deal with a reference from outside the draw.
    void Build()
    {
        S.Draw = KnockOut(8);
        S.Draw->ID = 42;
        S.Event = NewEvent(1, QStringLiteral("MS"));
        S.Draw->Event = S.Event;
        S.Event->Draws.Add(S.Draw);
        TLink *link = T.Links->Add();
        link->ID = 5;
        link->SetSourceDraw(S.Draw);
        TDraw *later = KnockOut(4);
        later->EntryMatchByLineNr(1)->SetLink(link);
        T.Replacements->Add()->SetDraw(S.Draw);
        S.Draw->DravoDraws.push_back(std::make_unique<TTestView>(&S.ViewsFreed));
        Place(S.Draw, 1, QStringLiteral("Ann"));
    }
    TDeleteScene S;
};

TEST_F(DrawDeleteTest, OutsideABatchFiresTheEventOnceAfterTheDependantsWent)
{
    Build();
    const int matchesBefore = T.Matches->Count();
    std::vector<int> deletedMatches, deletedLinks;
    int drawEvents = 0;
    // Starts at -1 so that a handler that never ran cannot pass for one that saw 0 dependants
    // left.
    int cellsLeftAtEvent = -1;
    T.OnDeleteMatch = [&](TMatch *m) { deletedMatches.push_back(m->ID); };
    T.OnDeleteLink = [&](TLink *l) { deletedLinks.push_back(l->ID); };
    T.OnDeleteReplacement = [&](TReplacement *) {};
    // The handler still gets a live draw, but one already emptied, detached from its event and
    // marked as loading.
    T.OnDeleteDraw = [&](TDraw *d) {
        ++drawEvents;
        cellsLeftAtEvent = d->Matches.Count() + d->Links.Count() + d->Replacements.Count();
        EXPECT_TRUE(d->DrawLoading);
        EXPECT_EQ(d->Event, nullptr);
    };
    S.Draw->Delete();
    EXPECT_EQ(drawEvents, 1);
    EXPECT_EQ(cellsLeftAtEvent, 0);
    // A knock-out of 8 has 8 lines and 4 + 2 + 1 matches, 15 cells in all, and each one is
    // reported.
    EXPECT_EQ(deletedMatches.size(), 15u);
    EXPECT_EQ(deletedLinks, std::vector<int>{5});
    EXPECT_EQ(T.Matches->Count(), matchesBefore - 15);
    EXPECT_EQ(T.Draws->ItemByID(42), nullptr);
    EXPECT_EQ(T.Links->Count(), 0);
    EXPECT_EQ(T.Replacements->Count(), 0);
    EXPECT_EQ(S.Event->Draws.Count(), 0);
    EXPECT_EQ(S.ViewsFreed, 1);
    // Outside a batch the event alone carries the deletion; nothing may stay queued for a later
    // batch.
    EXPECT_TRUE(T.Transaction->DrawListDelete.empty());
}

TEST_F(DrawDeleteTest, InsideABatchRecordsTheIDOnceAndFiresNoEvent)
{
    Build();
    // Listing 42 beforehand shows that Delete checks for duplicates: the list must still hold a
    // single 42 afterwards.
    T.Transaction->DrawListDelete.push_back(42); // already listed once
    T.Transaction->BeginTransaction();
    int drawEvents = 0;
    T.OnDeleteDraw = [&](TDraw *) { ++drawEvents; };
    S.Draw->Delete();
    EXPECT_EQ(drawEvents, 0);
    EXPECT_EQ(T.Transaction->DrawListDelete, std::vector<int>{42});
    EXPECT_EQ(T.Transaction->MatchListDelete.size(), 15u);
    EXPECT_EQ(T.Transaction->LinkListDelete, std::vector<int>{5});
    EXPECT_EQ(T.Draws->ItemByID(42), nullptr);
}

TEST_F(DrawDeleteTest, AnOpenTournamentHearsOfTheDeletion)
{
    Build();
    T.State.Include(tsOpen);
    // Taken after Build and after opening, so that only the deletion itself can account for the
    // difference of 1.
    const int before = T.NumDrawsChanged();
    S.Draw->Delete();
    EXPECT_EQ(T.NumDrawsChanged(), before + 1);
}

// Unlike Delete, which only records the ID during a batch, Save fires its event both times.
TEST_F(DrawRecordTest, SaveFiresTheDrawEventEvenInABatch)
{
    TDraw *d = T.Draws->Add();
    int saved = 0;
    T.OnSaveDraw = [&](TDraw *x) { saved += x == d ? 1 : 0; };
    d->Save();
    T.Transaction->BeginTransaction();
    d->Save();
    EXPECT_EQ(saved, 2);
}

TEST_F(DrawRecordTest, ClearOptionsClearsExactlyWhatItIsAsked)
{
    TDraw *pool = Pool(3);
    TMatch *m = Cell(pool, 1002); // 1 v 2, the real match
    TMatch *mirror = Cell(pool, 2001);
    ASSERT_TRUE(m->IsMatch());
    ASSERT_EQ(m->GetReverseMatch(), mirror);
    for (TMatch *x : {m, mirror}) {
        x->SetWinner(1);
        x->SetScores(1, 1, 6);
        x->SetPlayTime(At(3, 10, 0));
    }
    // With every flag false the call must leave winner and scores alone.
    pool->ClearOptions(false, false, false, false, false, false);
    EXPECT_EQ(m->Winner(), 1);
    EXPECT_EQ(mirror->GetScores(1, 1), 6);

    pool->ClearOptions(false, true, false, false, false, false);
    for (TMatch *x : {m, mirror}) {
        EXPECT_EQ(x->Winner(), 0);
        EXPECT_EQ(x->GetScores(1, 1), 0);
        // A cleared score is not 0 everywhere: index 1 reads 0, while index 3 reads -1.
        EXPECT_EQ(x->GetScores(1, 3), -1);
        EXPECT_EQ(x->PlayTime(), At(3, 10, 0)); // times were not asked for
    }
}

TEST_F(DrawRecordTest, ClearPlanningAndScheduleReachMatchesAndMirrors)
{
    TDraw *pool = Pool(3);
    TMatch *m = Cell(pool, 1003);
    TMatch *mirror = Cell(pool, 3001);
    TMatch *line = Cell(pool, 1000);
    for (TMatch *x : {m, mirror, line})
        x->SetPlayTime(At(3, 9, 0));
    // The winner is set on this cell only, after the times. ClearSchedule then spares this cell's
    // time but still clears the mirror's.
    m->SetWinner(2);
    pool->ClearSchedule(); // a match with a winner keeps its time
    EXPECT_EQ(m->PlayTime(), At(3, 9, 0));
    EXPECT_EQ(mirror->PlayTime(), 0);
    EXPECT_EQ(line->PlayTime(), At(3, 9, 0)); // lines are no matches
    // ClearPlanning goes further than ClearSchedule: a winner no longer protects the match, and
    // both time and winner go. The line's own time survives until Clear.
    pool->ClearPlanning();
    EXPECT_EQ(m->PlayTime(), 0);
    EXPECT_EQ(m->Winner(), 0);
    EXPECT_EQ(line->PlayTime(), At(3, 9, 0));
    pool->Clear();
    EXPECT_EQ(line->PlayTime(), 0);
}

} // namespace
