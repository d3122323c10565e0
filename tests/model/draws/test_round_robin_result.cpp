// A result clicked into a pool: which pairing and which side a cell's
// click means (above and below the diagonal, the later meetings of pools
// that meet more often, cells that mean nothing), the same winner again,
// an overwrite (every old set cleared), the mirror cell and the saves, and
// the tie of a finished pool.

#include "model/draw_fixture.h"

#include "model/draws/round_robin_result.h"
#include "model/vocabulary/points_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include <QStringList>

#include <vector>

namespace {

constexpr TDateTime Now = 46000.5;

class RoundRobinResultTest : public DrawTest {
protected:
    RoundRobinResultTest()
    {
        // Standings by match points, then head to head, sets and games.
        T.PointsType = PointsTypeHeadToHeadShares;
        T.OnSaveMatch = [this](TMatch *m) { Saved.push_back(m); };
    }
    // A pool with a player's entry on each line: "A", "B", ...
    TDraw *NamedPool(int size, int drawType = 2)
    {
        TDraw *d = Pool(size, drawType);
        for (int line = 1; line <= size; ++line)
            Place(d, line, QString(QChar(u'A' + line - 1)));
        return d;
    }
    static QString NameOfLine(const TDraw *d, int line)
    {
        const TMatch *m = d->EntryMatchByLineNr(line);
        return m && m->Entry() ? m->Entry()->Player1()->Name : QString();
    }
    // The name of the entry that won the match.
    static QString WinnerName(const TMatch *m)
    {
        const TEntry *e = m->Winner() == WinnerSide1 ? m->Entry1() : m->Winner() == WinnerSide2 ? m->Entry2() : nullptr;
        return e ? e->Player1()->Name : QString();
    }
    // Clicks the cell and enters its result (answering any overwrite
    // question with Yes).
    TRoundRobinResultOutcome Click(TDraw *d, int planning)
    {
        const TRoundRobinClick click = RoundRobinClick(Cell(d, planning));
        EXPECT_NE(click.Match, nullptr) << planning;
        return EnterRoundRobinWin(click, Now);
    }
    // The score as "s1-s2/tb" per set, the empty sets included.
    static QString Sets(const TMatch *m)
    {
        QStringList sets;
        for (int s = 1; s <= TScore::SetCount; ++s)
            sets << QStringLiteral("%1-%2/%3").arg(m->GetScores(s, 1)).arg(m->GetScores(s, 2)).arg(m->GetScores(s, 3));
        return sets.join(u' ');
    }

    std::vector<TMatch *> Saved;
};

const QString NoSetsAfterFirst = QStringLiteral("0-0/-1 0-0/-1 0-0/-1 0-0/-1 0-0/-1 0-0/-1");

struct TClickCase {
    const char *Name;
    int DrawType;
    int Size;
    int Clicked;  // the clicked cell
    int Real;     // the pairing's real match
    int Side;     // the side of the real match that wins
    char RowName; // the player of the clicked row, who wins
};

class RoundRobinClickCases : public RoundRobinResultTest, public ::testing::WithParamInterface<TClickCase> {};

TEST_P(RoundRobinClickCases, TheClickedRowsPlayerWinsOneNil)
{
    const TClickCase c = GetParam();
    TDraw *d = NamedPool(c.Size, c.DrawType);
    TMatch *clicked = Cell(d, c.Clicked);
    ASSERT_NE(clicked, nullptr);
    const TRoundRobinClick click = RoundRobinClick(clicked);
    ASSERT_EQ(click.Match, Cell(d, c.Real));
    EXPECT_EQ(click.Side, c.Side);
    EXPECT_FALSE(click.AlreadyWon);
    EXPECT_FALSE(click.AskOverwrite);

    const TRoundRobinResultOutcome done = EnterRoundRobinWin(click, Now);
    EXPECT_TRUE(done.Entered);
    EXPECT_FALSE(done.Tied);
    TMatch *m = click.Match;
    EXPECT_EQ(m->Winner(), c.Side);
    EXPECT_EQ(WinnerName(m), QString(QChar(c.RowName)));
    EXPECT_EQ(m->GetScores(1, c.Side), 1);
    EXPECT_EQ(m->GetScores(1, 3 - c.Side), 0);
    EXPECT_EQ(m->GetScores(1, 3), -1);
    // The match is saved (winner processing saves it last).
    ASSERT_FALSE(Saved.empty());
    EXPECT_EQ(Saved.back(), m);
}

INSTANTIATE_TEST_SUITE_P(Cells, RoundRobinClickCases,
                         ::testing::Values(
                             // A pool that meets once: above the diagonal side 1, below it the
                             // mirrored cell stands for the real match and side 2 wins.
                             TClickCase{"AboveTheDiagonal", 2, 4, 1003, 1003, WinnerSide1, 'A'},
                             TClickCase{"BelowTheDiagonal", 2, 4, 3001, 1003, WinnerSide2, 'C'},
                             TClickCase{"LastRowBelow", 2, 4, 4002, 2004, WinnerSide2, 'D'},
                             // Home and away: both cells are real, each its row's first side.
                             TClickCase{"HomeAndAwayBelow", 4, 3, 2001, 2001, WinnerSide1, 'B'},
                             TClickCase{"HomeAndAwayAbove", 4, 3, 1002, 1002, WinnerSide1, 'A'},
                             // Three meetings: the third is mirrored in the second block of
                             // columns, whose numbers run past the pool's size.
                             TClickCase{"ThirdMeetingMirror", 8, 3, 2004, 1005, WinnerSide2, 'B'},
                             TClickCase{"ThirdMeetingReal", 8, 3, 1005, 1005, WinnerSide1, 'A'},
                             TClickCase{"FirstBlockBelow", 8, 3, 3002, 3002, WinnerSide1, 'C'}),
                         [](const ::testing::TestParamInfo<TClickCase> &info) { return std::string(info.param.Name); });

// In table tennis a clicked win has no set points: the cells read the sets
// only; a score with its points keeps the loser's points of each set.
TEST_F(RoundRobinResultTest, AClickedTableTennisWinReadsAsTheSetsOnly)
{
    T.Sport = SportTableTennis;
    TDraw *d = NamedPool(3);
    Click(d, 3001);
    EXPECT_EQ(Cell(d, 1003)->GetScore(), QStringLiteral("0-1"));
    EXPECT_EQ(Cell(d, 3001)->GetScore(), QStringLiteral("1-0"));
    TMatch *played = Cell(d, 1002);
    played->SetScores(1, 1, 11);
    played->SetScores(1, 2, 5);
    played->SetWinner(WinnerSide1);
    played->InitCalcSore();
    EXPECT_EQ(played->GetScore(), QStringLiteral("1-0 (5)"));
}

TEST_F(RoundRobinResultTest, TheMirrorCellShowsTheResultFromTheOtherSide)
{
    TDraw *d = NamedPool(3);
    Click(d, 3001);
    TMatch *real = Cell(d, 1003);
    TMatch *mirror = Cell(d, 3001);
    EXPECT_EQ(real->Winner(), WinnerSide2);
    EXPECT_EQ(mirror->Winner(), WinnerSide1);
    EXPECT_EQ(mirror->GetScores(1, 1), 1);
    EXPECT_EQ(mirror->GetScores(1, 2), 0);
    // The mirror is saved before the match.
    ASSERT_GE(Saved.size(), 2u);
    EXPECT_EQ(Saved.back(), real);
    EXPECT_NE(std::find(Saved.begin(), Saved.end(), mirror), Saved.end());
}

TEST_F(RoundRobinResultTest, TheSameWinnerAgainAsksNothingAndWritesNothing)
{
    TDraw *d = NamedPool(3);
    Click(d, 1002);
    TMatch *m = Cell(d, 1002);
    // A score typed elsewhere afterwards stays.
    m->SetScores(1, 1, 10);
    Saved.clear();
    const TRoundRobinClick again = RoundRobinClick(m);
    EXPECT_EQ(again.Match, m);
    EXPECT_TRUE(again.AlreadyWon);
    EXPECT_FALSE(again.AskOverwrite);
    EXPECT_FALSE(EnterRoundRobinWin(again, Now).Entered);
    EXPECT_TRUE(Saved.empty());
    EXPECT_EQ(m->GetScores(1, 1), 10);
    // The mirror is B's row: B did not win, so that click would overwrite.
    const TRoundRobinClick mirror = RoundRobinClick(Cell(d, 2001));
    EXPECT_FALSE(mirror.AlreadyWon);
    EXPECT_TRUE(mirror.AskOverwrite);
}

TEST_F(RoundRobinResultTest, AnOverwriteClearsEverySetAndTieBreakAndKeepsTheScoreStatus)
{
    TDraw *d = NamedPool(3);
    TMatch *m = Cell(d, 1002);
    // 7-6(5) 6-4 for side 1, and a retirement noted.
    m->SetScores(1, 1, 7);
    m->SetScores(1, 2, 6);
    m->SetScores(1, 3, 5);
    m->SetScores(2, 1, 6);
    m->SetScores(2, 2, 4);
    m->SetWinner(WinnerSide1);
    m->SetScoreStatus(ScoreStatusRetired);
    m->ProcessWinner();
    Saved.clear();

    // B's row: a win for side 2 over the old result.
    const TRoundRobinClick click = RoundRobinClick(Cell(d, 2001));
    ASSERT_EQ(click.Match, m);
    EXPECT_EQ(click.Side, WinnerSide2);
    EXPECT_TRUE(click.AskOverwrite);
    // Only asking changes nothing.
    EXPECT_EQ(m->Winner(), WinnerSide1);
    EXPECT_EQ(m->GetScores(2, 1), 6);
    EXPECT_TRUE(Saved.empty());

    EXPECT_TRUE(EnterRoundRobinWin(click, Now).Entered);
    EXPECT_EQ(m->Winner(), WinnerSide2);
    EXPECT_EQ(Sets(m), QStringLiteral("0-1/-1 ") + NoSetsAfterFirst);
    EXPECT_EQ(m->ScoreStatus(), ScoreStatusRetired);
    EXPECT_EQ(Sets(Cell(d, 2001)), QStringLiteral("1-0/-1 ") + NoSetsAfterFirst);
    EXPECT_EQ(Saved.back(), m);
}

TEST_F(RoundRobinResultTest, CellsWithoutAPairingMeanNothing)
{
    TDraw *d = NamedPool(3);
    TDraw *ko = KnockOut(4);
    Place(ko, 1, QStringLiteral("K1"));
    Place(ko, 2, QStringLiteral("K2"));
    // No cell; an entry line (the name and number cells of a row); a
    // knock-out's match; a pairing whose real match is gone.
    std::vector<TMatch *> cells = {nullptr, d->EntryMatchByLineNr(2), Cell(ko, 2001)};
    for (TMatch *cell : cells) {
        const TRoundRobinClick click = RoundRobinClick(cell);
        EXPECT_EQ(click.Match, nullptr);
        EXPECT_FALSE(EnterRoundRobinWin(click, Now).Entered);
    }
    Cell(d, 1003)->Planning = 9999;
    EXPECT_EQ(RoundRobinClick(Cell(d, 3001)).Match, nullptr);
    EXPECT_TRUE(Saved.empty());
}

TEST_F(RoundRobinResultTest, TheLastResultOfATiedPoolReportsTheTieOnce)
{
    // A beats B, B beats C, C beats A: all level on wins, sets and games.
    TDraw *d = NamedPool(3);
    EXPECT_FALSE(Click(d, 1002).Tied);
    EXPECT_FALSE(Click(d, 2003).Tied);
    const TRoundRobinResultOutcome last = Click(d, 3001);
    EXPECT_TRUE(last.Entered);
    EXPECT_TRUE(last.Tied);
    EXPECT_TRUE(d->Ready());
    EXPECT_FALSE(d->IsRankingUnique());

    // A pool that ends with distinct ranks reports none.
    TDraw *clear = NamedPool(3);
    Click(clear, 1002);
    Click(clear, 1003);
    EXPECT_FALSE(Click(clear, 2003).Tied);
    EXPECT_TRUE(clear->Ready());
}

} // namespace
