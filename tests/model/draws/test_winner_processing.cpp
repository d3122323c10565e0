// Winner processing: a knock-out played through with byes, a pool whose
// results fill their mirror cells and re-rank, losers forwarded into a
// consolation (and held back by a walkover), first-match consolation,
// results changed and cleared afterwards, the save order, and structures
// from outside that run in circles.

#include "model/draw_fixture.h"

#include "model/competition/link.h"
#include "model/competition/stage_entry.h"
#include "model/draws/entry_stats.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/winners.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// Fixture for the tests below. It records each match handed to the save hook and adds short
// helpers that enter results and read cells as player names, so that a whole round can be compared
// as one string.
class WinnerProcessingTest : public DrawTest {
protected:
    WinnerProcessingTest()
    {
        // The order of the calls is kept, since some tests check which of two matches is saved
        // first.
        T.OnSaveMatch = [this](TMatch *m) { Saved.push_back(m); };
    }

    // Sets the result of the cell and processes it.
    TMatch *Result(TDraw *d, int planning, int winner, int scoreStatus = 0)
    {
        TMatch *m = Cell(d, planning);
        // Not an ASSERT, which gtest allows only in functions returning void. Callers must pass
        // the planning of an existing cell.
        EXPECT_NE(m, nullptr) << planning;
        // Winner and status must be on the cell before ProcessWinner, which works from the cell's
        // own values. Scores, where a test needs them, are set by the caller beforehand.
        m->SetWinner(winner);
        m->SetScoreStatus(scoreStatus);
        m->ProcessWinner();
        return m;
    }

    // Keeps a missing cell apart from an empty one, so a wrong planning in a test does not pass as
    // "-". An entry on the cell must have its first player set.
    static QString Name(const TMatch *m)
    {
        if (!m)
            return QStringLiteral("(no cell)");
        return m->Entry() ? m->Entry()->Player1()->Name : QStringLiteral("-");
    }

    // Names on the cells, "-" for an empty one.
    QString Names(const TDraw *d, std::initializer_list<int> plannings)
    {
        QStringList names;
        for (int p : plannings)
            names << Name(Cell(d, p));
        return names.join(u' ');
    }

    // A knock-out of 8 with a player on each line but the empty ones.
    TDraw *Bracket8(std::initializer_list<int> emptyLines = {}, int drawType = 1)
    {
        TDraw *d = KnockOut(8, drawType);
        for (int line = 1; line <= 8; ++line)
            if (std::find(emptyLines.begin(), emptyLines.end(), line) == emptyLines.end())
                Place(d, line, QString(QChar(u'A' + line - 1)));
        return d;
    }

    // Pointers to the model's matches, not owned. Tests clear the list just before the step whose
    // saves they check.
    std::vector<TMatch *> Saved;
};

TEST_F(WinnerProcessingTest, KnockOutOfEightIsPlayedThroughToTheFinalWithByes)
{
    TDraw *d = Bracket8({2, 7});
    d->ForwardByes();
    EXPECT_EQ(Names(d, {3001, 3002, 3003, 3004}), "A - - H");
    EXPECT_EQ(Cell(d, 3001)->Winner(), WinnerSide1);
    EXPECT_EQ(Cell(d, 3004)->Winner(), WinnerSide2);

    // 3002 is C against D and 3003 is E against F, so sides 1 and 2 send on C and F. The
    // semi-finals are then A against C and F against H.
    Result(d, 3002, WinnerSide1);
    Result(d, 3003, WinnerSide2);
    EXPECT_EQ(Names(d, {3001, 3002, 3003, 3004}), "A C F H");
    Result(d, 2001, WinnerSide2);
    Result(d, 2002, WinnerSide1);
    EXPECT_EQ(Names(d, {2001, 2002}), "C F");
    Result(d, 1001, WinnerSide2);
    EXPECT_EQ(Name(Cell(d, 1001)), "F");

    TEntryList places;
    d->WinnerByPos(places, 1);
    ASSERT_EQ(places.Count(), 1);
    EXPECT_EQ(places.First()->Player1()->Name, "F");
    // The same list is passed again and must hold one entry, so WinnerByPos replaces the old
    // content instead of adding to it. Position 2 is the losing finalist.
    d->WinnerByPos(places, 2);
    ASSERT_EQ(places.Count(), 1);
    EXPECT_EQ(places.First()->Player1()->Name, "C");
}

TEST_F(WinnerProcessingTest, SideWithOnlyALinkCarriesTheLink)
{
    TDraw *d = Bracket8();
    TMatch *line1 = Cell(d, 4001);
    line1->SetEntry(nullptr);
    TLink *link = T.Links->Add();
    link->Name = "Pool A #1";
    line1->SetLink(link);
    TMatch *m = Result(d, 3001, WinnerSide1);
    EXPECT_EQ(m->Entry(), nullptr);
    EXPECT_EQ(m->Link(), link);
}

TEST_F(WinnerProcessingTest, PoolResultFillsTheMirrorCellSavedFirstAndReRanks)
{
    TDraw *d = Pool(5);
    for (int line = 1; line <= 5; ++line)
        Place(d, line, QString(QChar(u'A' + line - 1)));
    TCourt *court = NewCourt(4, "Mat 4");
    TMatch *m = Cell(d, 2005);
    ASSERT_TRUE(m->IsMatch());
    // The arguments are set, slot and value. Slots 1 and 2 belong to the sides and change places
    // in the mirror; slot 3 belongs to the set as a whole and is copied as it is.
    m->SetScores(1, 1, 6);
    m->SetScores(1, 2, 3);
    m->SetScores(2, 1, 7);
    m->SetScores(2, 2, 6);
    m->SetScores(2, 3, 5);
    m->SetPlayTime(At(3, 10, 30));
    m->SetCourt(court);
    m->SetScoreStatus(ScoreStatusRetired);
    m->SetDuration(42);
    m->SetWinner(WinnerSide1);
    Saved.clear();
    m->ProcessWinner();

    TMatch *mirror = Cell(d, 5002);
    // Fatal, as the next two lines index into the list.
    ASSERT_EQ(Saved.size(), 2u);
    EXPECT_EQ(Saved[0], mirror);
    EXPECT_EQ(Saved[1], m);
    EXPECT_EQ(mirror->Winner(), WinnerSide2);
    EXPECT_EQ(mirror->GetScores(1, 1), 3);
    EXPECT_EQ(mirror->GetScores(1, 2), 6);
    // Set 1 was given no value in slot 3, and the mirror must show that as -1 rather than 0.
    EXPECT_EQ(mirror->GetScores(1, 3), -1);
    EXPECT_EQ(mirror->GetScores(2, 1), 6);
    EXPECT_EQ(mirror->GetScores(2, 2), 7);
    EXPECT_EQ(mirror->GetScores(2, 3), 5);
    EXPECT_EQ(mirror->PlayTime(), At(3, 10, 30));
    EXPECT_EQ(mirror->Court(), court);
    EXPECT_EQ(mirror->ScoreStatus(), ScoreStatusRetired);
    EXPECT_EQ(mirror->Duration(), 42);
    EXPECT_EQ(d->EntryMatchByLineNr(2)->EntryStats()->MatchesWon, 1);
    EXPECT_EQ(d->EntryMatchByLineNr(5)->EntryStats()->MatchesLost, 1);
}

TEST_F(WinnerProcessingTest, PoolOfFourRanksAfterEveryResult)
{
    T.PointsType = 3; // ranked by matches won
    TDraw *d = Pool(4);
    for (int line = 1; line <= 4; ++line)
        Place(d, line, QString(QChar(u'A' + line - 1)));
    // Joins name and rank in list order, such as "D1 C2", so both the order of RankingList and the
    // stored rank are checked.
    auto order = [d] {
        QStringList names;
        for (const TMatch *line : d->RankingList)
            names << line->Entry()->Player1()->Name + QString::number(line->EntryStats()->Ranking());
        return names.join(u' ');
    };
    // Each result 6-0 for its winner.
    auto Result = [this, d](int planning, int winner) {
        // This local Result hides the fixture's one, hence the qualified call below. The scores go
        // in first because processing the winner also re-ranks the pool.
        TMatch *m = Cell(d, planning);
        m->SetScores(1, winner, 6);
        // 3 - winner is the other side: 1 gives 2 and 2 gives 1.
        m->SetScores(1, 3 - winner, 0);
        return WinnerProcessingTest::Result(d, planning, winner);
    };
    // D beats everyone, C beats A and B, B beats A.
    Result(1004, WinnerSide2);
    // 1004 was won by side 2, so D, who is side 1 in the mirror 4001, is the winner there.
    EXPECT_EQ(Cell(d, 4001)->Winner(), WinnerSide1);
    // After a single match only the leader is checked; the order of the other three is left open.
    EXPECT_EQ(order().left(2), "D1");
    Result(2004, WinnerSide2);
    Result(3004, WinnerSide2);
    Result(1003, WinnerSide2);
    Result(2003, WinnerSide2);
    Result(1002, WinnerSide2);
    EXPECT_EQ(order(), "D1 C2 B3 A4");
    // Every real match has its mirror with the opposite code.
    for (int row = 1; row <= 4; ++row)
        for (int column = row + 1; column <= 4; ++column)
            EXPECT_EQ(Cell(d, column * 1000 + row)->Winner(), WinnerSide1) << row << column;

    // A result changed afterwards: A beats D after all.
    Result(1004, WinnerSide1);
    // The change must move the win, not add one: D drops from three wins to two and A rises from
    // none to one. Adding to old totals would leave D at three.
    EXPECT_EQ(Cell(d, 4001)->Winner(), WinnerSide2);
    EXPECT_EQ(d->EntryMatchByLineNr(1)->EntryStats()->MatchesWon, 1);
    EXPECT_EQ(d->EntryMatchByLineNr(4)->EntryStats()->MatchesWon, 2);
}

TEST_F(WinnerProcessingTest, LosersGoToTheFirstRoundConsolationWithTheResultSeenFromTheirSide)
{
    TDraw *d = Bracket8();
    AddFirstRoundConsolation(d);
    TMatch *m = Cell(d, 3001);
    m->SetScores(1, 1, 6);
    m->SetScores(1, 2, 2);
    m->SetWinner(WinnerSide1);
    Saved.clear();
    m->ProcessWinner();
    TMatch *loserLine = Cell(d, 103001);
    EXPECT_EQ(Name(loserLine), "B");
    EXPECT_EQ(loserLine->Winner(), WinnerSide2);
    EXPECT_EQ(loserLine->GetScores(1, 1), 2);
    EXPECT_EQ(loserLine->GetScores(1, 2), 6);
    // A minimum, since only the first two saves and their order matter here: the loser's line
    // comes before the match itself.
    ASSERT_GE(Saved.size(), 2u);
    EXPECT_EQ(Saved[0], loserLine);
    EXPECT_EQ(Saved[1], m);

    Result(d, 3002, WinnerSide2);
    EXPECT_EQ(Name(Cell(d, 103002)), "C");
    // Playable only now that both feeding lines are filled, B on 103001 and C on 103002. Side 2
    // then sends on C.
    EXPECT_TRUE(Cell(d, 102001)->IsPlayable());
    Result(d, 102001, WinnerSide2);
    EXPECT_EQ(Name(Cell(d, 102001)), "C");
}

TEST_F(WinnerProcessingTest, ScoreStatusHoldsTheLoserBackUnlessForwardedOrPenaltiesOrExtraTime)
{
    struct TCase {
        int Status;
        bool ForwardLoser;
        const char *Expected;
    };
    // The two walkover rows differ only in ForwardLoser, which shows that the flag overrides the
    // hold.
    const TCase cases[] = {
        {ScoreStatusNone, false, "B"},      {ScoreStatusWalkover, false, "-"},  {ScoreStatusWalkover, true, "B"},
        {ScoreStatusPenalties, false, "B"}, {ScoreStatusExtraTime, false, "B"}, {ScoreStatusRetired, false, "-"},
    };
    for (const TCase &c : cases) {
        // Each case starts from an empty model, so a loser forwarded by one case cannot be taken
        // for the result of the next.
        ClearModel();
        TDraw *d = Bracket8();
        AddFirstRoundConsolation(d);
        TMatch *m = Cell(d, 3001);
        m->ForwardLoser = c.ForwardLoser;
        EXPECT_EQ(m->ManualForwardLoser(), false);
        Result(d, 3001, WinnerSide1, c.Status);
        // This is not the same question as whether the loser moved: with penalties it is true
        // although B is forwarded without the flag.
        EXPECT_EQ(m->ManualForwardLoser(), c.Status != 0);
        EXPECT_EQ(Name(Cell(d, 103001)), c.Expected) << c.Status << " " << c.ForwardLoser;
    }
}

TEST_F(WinnerProcessingTest, FirstMatchConsolationTakesOnlyLosersWithoutAWonRealMatch)
{
    // Rows 101 .. 103 of a first-match consolation of 8: 102002 takes the
    // loser of 2001 (fed by 3001 and 3002), 103001 .. 103004 the
    // first-round losers.
    TDraw *d = Bracket8({2});
    d->Consolation = 2;
    // Each row gives the planning, its two sources and the cell its winner goes to; 0 stands for
    // none.
    AddCells(d, {
                    {101001, 102001, 102002, 0, 0},
                    {102001, 103001, 103002, 101001, 0},
                    {102002, 3001, 3002, 101001, 0},
                    {103001, 4001, 4002, 102001, 0},
                    {103002, 4003, 4004, 102001, 0},
                });
    // LoserTo is set on the source cells rather than on 2001, because the entries standing on 3001
    // and 3002 are the two who play 2001, and one of them loses it.
    for (int p : {3001, 3002})
        Cell(d, p)->LoserTo = Cell(d, 102002);
    d->ForwardByes(); // A through against the bye
    Result(d, 3002, WinnerSide1);
    EXPECT_EQ(Name(Cell(d, 103002)), "D");
    // C won a real match before losing the semi-final: not consoled.
    Result(d, 2001, WinnerSide1);
    EXPECT_EQ(Name(Cell(d, 102002)), "-");
    // A came through a bye only: consoled.
    Result(d, 2001, WinnerSide2);
    // The second result for 2001 replaces the first, so the consolation line is worked out again:
    // now A is the loser and takes the place that C was refused.
    EXPECT_EQ(Name(Cell(d, 2001)), "C");
    EXPECT_EQ(Name(Cell(d, 102002)), "A");
}

TEST_F(WinnerProcessingTest, ChangedResultClearsTheLaterRoundsThatWereDecidedWithTheOldWinner)
{
    TDraw *d = Bracket8();
    AddFirstRoundConsolation(d);
    // Side 1 wins throughout, so A takes the draw and B, the first loser, wins the consolation
    // match against D. That gives the change below later results to undo in both.
    Result(d, 3001, WinnerSide1);
    Result(d, 3002, WinnerSide1);
    Result(d, 3003, WinnerSide1);
    Result(d, 3004, WinnerSide1);
    Result(d, 2001, WinnerSide1);
    Result(d, 2002, WinnerSide1);
    Result(d, 1001, WinnerSide1);
    Result(d, 102001, WinnerSide1);
    EXPECT_EQ(Names(d, {2001, 1001, 103001, 102001}), "A A B B");

    // B won 3001 after all: A's later results no longer stand.
    Result(d, 3001, WinnerSide2);
    // Only the path above 3001 is emptied. E won the other half on 2002 without meeting A, so that
    // result stays.
    EXPECT_EQ(Names(d, {3001, 2001, 1001, 2002}), "B - - E");
    // B moves up to 3001 but does not inherit A's win in the next round; 2001 is open again and
    // has to be played.
    EXPECT_EQ(Cell(d, 2001)->Winner(), WinnerNone);
    EXPECT_EQ(Cell(d, 1001)->Winner(), WinnerNone);
    EXPECT_EQ(Cell(d, 1001)->GetScores(1, 1), 0);
    // The consolation follows: A is the loser now, B's consolation result
    // is void.
    EXPECT_EQ(Names(d, {103001, 102001}), "A -");
    EXPECT_EQ(Cell(d, 102001)->Winner(), WinnerNone);
    TEntryList winners;
    d->WinnerByPos(winners, 1);
    // With the final undone there is no first place, and the list comes back empty.
    EXPECT_EQ(winners.Count(), 0);

    // Cleared altogether: nobody on the line, the loser line empty too.
    Result(d, 3001, WinnerNone);
    EXPECT_EQ(Names(d, {3001, 103001}), "- -");
    EXPECT_EQ(Cell(d, 103001)->Winner(), WinnerNone);

    // The same result again leaves the same state.
    Result(d, 3001, WinnerSide1);
    Result(d, 3001, WinnerSide1);
    EXPECT_EQ(Names(d, {3001, 103001}), "A B");
}

TEST_F(WinnerProcessingTest, ClearedByeResultClearsWhatItCarriedOn)
{
    TDraw *d = Bracket8({2});
    d->ForwardByes();
    Result(d, 3002, WinnerSide1);
    Result(d, 2001, WinnerSide1);
    EXPECT_EQ(Names(d, {3001, 2001}), "A A");
    Result(d, 3001, WinnerNone);
    EXPECT_EQ(Names(d, {3001, 2001}), "- -");
    EXPECT_EQ(Cell(d, 2001)->Winner(), WinnerNone);
}

TEST_F(WinnerProcessingTest, ConsolationLineBetweenTwoByesIsDecidedWithoutEntry)
{
    TDraw *d = NewStructureDraw(1, 4);
    // Sources of 0 mean that nobody can ever arrive on 102001 and 102002, so 101001 has nothing to
    // wait for.
    AddCells(d, {{101001, 102001, 102002, 0, 0}, {102001, 0, 0, 101001, 0}, {102002, 0, 0, 101001, 0}});
    TMatch *cons = Cell(d, 101001);
    EXPECT_TRUE(cons->ForwardBye());
    // With both sides empty side 1 is taken, and the entry stays null. Whether such a line is
    // decided must therefore be read from Winner, not from Entry.
    EXPECT_EQ(cons->Winner(), WinnerSide1);
    EXPECT_EQ(cons->Entry(), nullptr);
    EXPECT_FALSE(cons->ForwardBye()); // decided already
}

TEST_F(WinnerProcessingTest, ClearingALineForwardedBetweenTwoByesClearsTheNextOneItDecided)
{
    // Four empty consolation lines: 102001 and 102002 each between two
    // byes, then 101001 between those two.
    TDraw *d = NewStructureDraw(1, 8);
    AddCells(d, {{101001, 102001, 102002, 0, 0},
                 {102001, 103001, 103002, 101001, 0},
                 {102002, 103003, 103004, 101001, 0},
                 {103001, 0, 0, 102001, 0},
                 {103002, 0, 0, 102001, 0},
                 {103003, 0, 0, 102002, 0},
                 {103004, 0, 0, 102002, 0}});
    d->ForwardByes();
    // Fatal, since the clearing below proves nothing unless all three lines were decided first.
    for (int planning : {102001, 102002, 101001})
        ASSERT_EQ(Cell(d, planning)->Winner(), WinnerSide1) << planning;
    Cell(d, 102001)->Clear();
    EXPECT_EQ(Cell(d, 102001)->Winner(), WinnerNone);
    EXPECT_EQ(Cell(d, 101001)->Winner(), WinnerNone) << "what the forward decided next goes with it";
    // 102002 has its own two byes and does not depend on 102001, so clearing goes upward only and
    // not across to the neighbour.
    EXPECT_EQ(Cell(d, 102002)->Winner(), WinnerSide1) << "the other line stays";
}

TEST_F(WinnerProcessingTest, ForwardByeNeedsBothSourcesAndAnEliminationDraw)
{
    TDraw *d = Bracket8({2});
    // 4001 is a starting line with no sources, so there is no match in it to win by a bye.
    EXPECT_FALSE(Cell(d, 4001)->ForwardBye());
    TDraw *pool = Pool(3);
    Place(pool, 1, "X");
    EXPECT_FALSE(Cell(pool, 1002)->ForwardBye());
    EXPECT_TRUE(Cell(d, 3001)->ForwardBye());
}

TEST_F(WinnerProcessingTest, CyclicStructureEndsTheWalk)
{
    // 2001 and 2002 feed each other and send their winners to each other.
    TDraw *d = NewStructureDraw(1, 4);
    AddCells(d, {
                    {2001, 3001, 2002, 2002, 0},
                    {2002, 2001, 3003, 2001, 0},
                    {3001, 0, 0, 2001, 0},
                    {3003, 0, 0, 2002, 0},
                });
    // This entry has no player, so the test looks at Entry() directly instead of using Name().
    Cell(d, 3001)->SetEntry(T.Entries->Add());
    d->ForwardByes();
    // Setting, changing and clearing a result each follow the winner's path, which here leads from
    // 2001 to 2002 and back. What is tested first of all is that each call returns.
    Result(d, 2001, WinnerSide1);
    Result(d, 2001, WinnerSide2);
    Result(d, 2001, WinnerNone);
    EXPECT_EQ(Cell(d, 2001)->Entry(), nullptr);
    Result(d, 2002, WinnerSide1);
    Result(d, 2001, WinnerSide1);
    // The next walk through a sound draw goes all the way again.
    TDraw *sound = Bracket8({2});
    // A walk that was cut short must leave nothing behind that stops a later walk in another draw.
    sound->ForwardByes();
    EXPECT_EQ(Name(Cell(sound, 3001)), "A");
}

TEST_F(WinnerProcessingTest, LongChainOfByesEndsWithoutExhaustingTheStack)
{
    // A malformed structure of 300 rows, each line fed by the last one and
    // a bye: playing the first through would walk the whole chain.
    TDraw *d = NewStructureDraw(1, 2);
    std::vector<TCellSpec> cells;
    // Must stay well above the length at which the walk stops, or the last check would find the
    // end of the chain decided.
    const int rows = 300;
    cells.push_back({1, 0, 0, 1001, 0});
    for (int i = 1; i <= rows; ++i) {
        cells.push_back({i * 1000 + 2, 0, 0, i * 1000 + 1, 0});
        // Row 1 is fed by cell 1 and the empty 1002; row 2 by 1001 and 2002, and so on. Each row
        // sends its winner to the next, so one bye decides the following one.
        cells.push_back({i * 1000 + 1, i == 1 ? 1 : (i - 1) * 1000 + 1, i * 1000 + 2, (i + 1) * 1000 + 1, 0});
    }
    AddCells(d, cells);
    Cell(d, 1)->SetEntry(T.Entries->Add());
    // True tells only that this cell was decided, not that the walk reached the end of the chain.
    EXPECT_TRUE(Cell(d, 1001)->ForwardBye());
    EXPECT_EQ(Cell(d, 1001)->Winner(), WinnerSide1);
    // The walk stopped somewhere along the chain, not at its end.
    EXPECT_EQ(Cell(d, rows * 1000 + 1)->Winner(), WinnerNone);
}

TEST_F(WinnerProcessingTest, InsideASaveBatchTheTwoMatchesAreListedOnce)
{
    TDraw *d = Pool(3);
    for (int line = 1; line <= 3; ++line)
        Place(d, line, QString(QChar(u'A' + line - 1)));
    Saved.clear();
    // Inside the transaction matches are collected in MatchListSave, and the save hook is not
    // called while results are processed.
    T.Transaction->BeginTransaction();
    Result(d, 1002, WinnerSide1);
    Result(d, 1002, WinnerSide1);
    EXPECT_TRUE(Saved.empty());
    // 1002 and its mirror 2001, although both were processed twice.
    EXPECT_EQ(T.Transaction->MatchListSave.Count(), 2);
    // Emptied before Commit, so the commit has no listed matches left to save.
    T.Transaction->ClearLists();
    T.Transaction->Commit();
}

TEST_F(WinnerProcessingTest, SelectEntryOffersCompleteEntriesNotYetPlacedAndLaterLinks)
{
    TEvent *event = NewEvent(1, "MS");
    TStage *mainStage = T.Stages->Add();
    mainStage->StageType = 1;
    mainStage->SetDisplayOrder(1);
    mainStage->SetEvent(event);
    TStage *qualifying = T.Stages->Add();
    qualifying->StageType = 2;
    qualifying->SetDisplayOrder(2);
    qualifying->SetEvent(event);
    TDraw *d = Bracket8({1, 2, 3});
    d->SetEvent(event);
    d->SetStage(mainStage);
    // The players already in the draw get the same event and stage as W. Without this they would
    // be left out for that reason, and not because they are placed.
    for (const TMatch *m : d->Matches)
        if (m->Entry()) {
            m->Entry()->SetEvent(event);
            m->Entry()->AddToStage(mainStage);
        }
    TEntry *waiting = T.Entries->Add();
    waiting->SetPlayer1(NewPlayer(901, "W"));
    waiting->SetEvent(event);
    waiting->AddToStage(mainStage);
    // Q belongs to the qualifying stage, so it must appear among all entries but not among those
    // of the main stage.
    TEntry *qualifier = T.Entries->Add();
    qualifier->SetPlayer1(NewPlayer(902, "Q"));
    qualifier->SetEvent(event);
    qualifier->AddToStage(qualifying);
    TDraw *qualDraw = NewStructureDraw(6, 4);
    qualDraw->SetEvent(event);
    qualDraw->SetStage(qualifying);
    TLink *link = T.Links->Add();
    link->SetSourceDraw(qualDraw);

    QStringList offered, all;
    // Starts at -1, which also stands for a null list, so neither a missing call nor a missing
    // list can pass as a count.
    int links = -1;
    T.OnSelectEntry = [&](TMatch *, TStageEntryList *stageEntries, TStageEntryList *allEntries, TLinkList *l) {
        for (TStageEntry *se : *stageEntries)
            offered << se->Entry()->Player1()->Name;
        for (TStageEntry *se : *allEntries)
            all << se->Entry()->Player1()->Name;
        links = l ? l->Count() : -1;
    };
    int invalidated = 0;
    T.OnInvalidateDraw = [&](TDraw *) { ++invalidated; };
    Cell(d, 4001)->SelectEntry();
    EXPECT_EQ(offered, QStringList({"W"}));
    EXPECT_EQ(all, QStringList({"W", "Q"}));
    EXPECT_EQ(links, 1);
    // The draw is invalidated once even though the handler chose nothing.
    EXPECT_EQ(invalidated, 1);
}

TEST_F(WinnerProcessingTest, SelectConsolationEntryOffersAPartnerSeekerAndNotThoseOnConsolationLines)
{
    TEvent *event = NewEvent(1, "MD");
    event->EventType = 2;
    TStage *stage = T.Stages->Add();
    stage->StageType = 1;
    stage->SetEvent(event);
    TDraw *d = Bracket8();
    d->SetEvent(event);
    d->SetStage(stage);
    AddFirstRoundConsolation(d);
    // The two flags make the three kinds under test: a full pair, a single player looking for a
    // partner, and a single player who is not and must be left out.
    auto entry = [&](const QString &name, bool partner, bool wanted) {
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(NewPlayer(0, name));
        if (partner)
            e->SetPlayer2(NewPlayer(0, name + "2"));
        e->PartnerWanted = wanted;
        e->SetEvent(event);
        e->AddToStage(stage);
        return e;
    };
    entry("Pair", true, false);
    entry("Seeker", false, true);
    entry("Single", false, false);
    TEntry *placed = entry("Placed", true, false);
    // "Placed" is a complete pair like "Pair"; standing on a consolation line is the only
    // difference that keeps it off the list.
    Cell(d, 103001)->SetEntry(placed);

    QStringList offered;
    bool noLinks = false;
    int allCount = -1;
    T.OnSelectEntry = [&](TMatch *, TStageEntryList *stageEntries, TStageEntryList *allEntries, TLinkList *l) {
        for (TStageEntry *se : *stageEntries)
            offered << se->Entry()->Player1()->Name;
        // The list of all entries is passed but empty, whereas the links are a null pointer, so a
        // handler has to check for null before using them.
        allCount = allEntries->Count();
        noLinks = l == nullptr;
    };
    Cell(d, 103002)->SelectConsolationEntry();
    EXPECT_EQ(offered, QStringList({"Pair", "Seeker"}));
    EXPECT_EQ(allCount, 0);
    EXPECT_TRUE(noLinks);
}

TEST_F(WinnerProcessingTest, ReplacePartnerOnlyForADoublesEntryWithAPartner)
{
    TEvent *event = NewEvent(1, "MD");
    TDraw *d = Bracket8();
    d->SetEvent(event);
    int asked = 0;
    T.OnReplacePartner = [&](TMatch *) { ++asked; };
    TMatch *line = Cell(d, 4001);
    // The three calls add one condition at a time: first neither holds, then the event is doubles,
    // then the entry has a partner too. Only the last may reach the handler.
    line->ReplacePartner(); // singles event
    event->EventType = 2;
    line->ReplacePartner(); // no partner
    line->Entry()->SetPlayer2(NewPlayer(77, "Partner"));
    line->ReplacePartner();
    EXPECT_EQ(asked, 1);
}

TEST_F(WinnerProcessingTest, DrawNameOfTheMatchIsItsDraws)
{
    TEvent *event = NewEvent(1, "Boys");
    TDraw *d = Bracket8();
    d->SetEvent(event);
    EXPECT_EQ(Cell(d, 1001)->DrawName(), d->DrawName());
    // A match that was never put into a draw must give an empty name instead of failing. QString's
    // == treats null and empty strings as equal.
    EXPECT_EQ(T.Matches->Add()->DrawName(), QString());
}

} // namespace
