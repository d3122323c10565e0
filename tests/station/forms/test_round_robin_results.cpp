// The round-robin results window on a pool of the judo sample: its frame
// (caption, size, the "Standings" tool bar, the sheet on its tab), clicks
// on the sheet's cells (a pairing above and below the diagonal, the same
// winner again, an overwrite asked and refused or accepted, a right click,
// a name and a standings cell), the tied pool's warning once per click,
// and the sheet surviving the window.

#include "common/clock.h"
#include "model/competition/entry.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/tournament/tournament.h"
#include "station/forms/round_robin_results.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class RoundRobinResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentTournament = &T;
        BuildSample(TSampleSport::Judo, T, {});
        for (TDraw *d : *T.Draws)
            if (d->IsRoundRobin() && d->DrawSize == 3 && d->Matches.Count() > 0) {
                Pool = d;
                break;
            }
        ASSERT_NE(Pool, nullptr);
        // Every result of the pool cleared, in its mirror cells too: the
        // clicks start from nothing.
        for (TMatch *m : Pool->Matches)
            if (m->IsMatch() && m->Winner() != 0)
                m->ClearScore();
        for (TMatch *m : Pool->Matches)
            if (m->Planning % 1000 != 0 && m->Winner() != 0) {
                m->SetWinner(0);
                m->ClearScores();
            }
        Pool->CalculateRanking();
        Pool->GetRoundRobinEntryMatches(Lines);
        ASSERT_EQ(Lines.Count(), 3);
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(Lines[i]->Entry(), nullptr);

        Sheet = std::make_unique<TDravoDraw>();
        Sheet->Build(Pool, DrawSheetPlans(*Pool).front());
        Form = std::make_unique<TfrmRoundRobinResults>(nullptr, nullptr, Clock);
        Form->SetDravoDraw(Sheet.get());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));

        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [this](TMsgDlgType type, const QString &text) {
            Questions << text;
            QuestionTypes.push_back(type);
            return Answer;
        };
    }
    void TearDown() override
    {
        Form.reset();
        Sheet.reset();
        StationMessages() = TStationMessages();
        CurrentTournament = nullptr;
    }

    // The centre of the sheet's first cell that passes, in its viewport.
    QPoint CentreOf(const std::function<bool(const TDravoTableCell *)> &passes) const
    {
        for (int r = 0; r < Sheet->Rows(); ++r) {
            const TDravoTableRow *row = Sheet->DravoTableRows.Items(r);
            for (int c = 0; c < row->Cols(); ++c) {
                const TDravoTableCell *cell = row->DravoTableCells.Items(c);
                if (cell->Visible && cell->Width() > 2 && passes(cell))
                    return QPoint(row->ColLeft(c) + cell->Width() / 2, Sheet->RowTop(r) + row->Height / 2);
            }
        }
        ADD_FAILURE() << "no such cell";
        return QPoint(-1, -1);
    }
    // A click on the sheet's cell bound to the match.
    void ClickOn(const TMatch *m, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = CentreOf([m](const TDravoTableCell *cell) { return m && cell->Data == m; });
        QTest::mouseClick(Sheet->viewport(), button, Qt::NoModifier, at);
    }
    // A click on the pairing cell of row `row` and column `column`
    // (1-based, as the planning numbers count them).
    void ClickPairing(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        ClickOn(Cell(row * 1000 + column), button);
    }
    TMatch *Cell(int planning) const
    {
        for (TMatch *m : Pool->Matches)
            if (m->Planning == planning)
                return m;
        return nullptr;
    }
    // The entry of the pairing's winner.
    static const TEntry *WinnerOf(const TMatch *m)
    {
        return m->Winner() == 1 ? m->Entry1() : m->Winner() == 2 ? m->Entry2() : nullptr;
    }

    TTournament T;
    TFixedClock Clock{46000.5};
    TDraw *Pool = nullptr;
    TMatchList Lines;
    std::unique_ptr<TDravoDraw> Sheet;
    std::unique_ptr<TfrmRoundRobinResults> Form;
    QStringList Messages;
    QStringList Questions;
    std::vector<TMsgDlgType> QuestionTypes;
    bool Answer = true;
};

TEST_F(RoundRobinResultsTest, TheWindowShowsThePoolsSheetOnATabUnderTheStandingsBar)
{
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Round Robin Results"));
    EXPECT_EQ(Form->size(), QSize(823, 518));
    EXPECT_EQ(Form->barStandings->windowTitle(), QStringLiteral("Standings"));
    EXPECT_FALSE(Form->barStandings->isMovable());
    QStringList captions;
    for (QAction *a : Form->barStandings->actions())
        if (!a->isSeparator() && a->isVisible()) {
            captions << a->text();
            EXPECT_EQ(a->toolTip(), a->text());
        }
    // Only the command that acts is offered.
    EXPECT_EQ(captions, QStringList({QStringLiteral("Close")}));
    for (QAction *a : {Form->dxBarBtnCalculate, Form->dxBarBtnManual, Form->dxBarBtnMoveUp, Form->dxBarBtnMoveDown})
        EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());

    ASSERT_EQ(Form->pgDraw->count(), 1);
    EXPECT_EQ(Sheet->parentWidget(), Form->pgDraw->widget(0));
    EXPECT_EQ(Form->pgDraw->tabText(0), Sheet->TabCaption());
    EXPECT_EQ(Form->DravoDraw(), Sheet.get());

    // The standings commands are off and do nothing; "Close" closes with
    // OK.
    for (QAction *a : {Form->dxBarBtnMoveUp, Form->dxBarBtnMoveDown, Form->dxBarBtnManual})
        a->trigger();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Messages.isEmpty());
    Form->dxBarBtnClose->trigger();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), QDialog::Accepted);
}

TEST_F(RoundRobinResultsTest, AnAmpersandInTheTabNameIsShown)
{
    Pool->Name = QStringLiteral("Boys & Girls");
    auto other = std::make_unique<TfrmRoundRobinResults>(nullptr, nullptr, Clock);
    TDravoDraw second;
    second.Build(Pool, DrawSheetPlans(*Pool).front());
    other->SetDravoDraw(&second);
    ASSERT_TRUE(second.TabName().contains(QStringLiteral("Boys & Girls")));
    EXPECT_TRUE(other->pgDraw->tabText(0).contains(QStringLiteral("Boys && Girls")));
    other.reset();
    EXPECT_EQ(second.parentWidget(), nullptr);
}

TEST_F(RoundRobinResultsTest, AClickGivesTheRowsPlayerTheWinAndAMirroredClickTheOtherOne)
{
    // Row 1, column 3: above the diagonal, line 1 beats line 3.
    ClickPairing(1, 3);
    TMatch *m = Cell(1003);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Winner(), 1);
    EXPECT_EQ(WinnerOf(m), Lines[0]->Entry());
    EXPECT_EQ(m->GetScores(1, 1), 1);
    EXPECT_EQ(m->GetScores(1, 2), 0);
    EXPECT_TRUE(Questions.isEmpty());

    // Row 3, column 2: below the diagonal, line 3 beats line 2.
    ClickPairing(3, 2);
    TMatch *n = Cell(2003);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Winner(), 2);
    EXPECT_EQ(WinnerOf(n), Lines[2]->Entry());
    EXPECT_EQ(Cell(3002)->Winner(), 1);
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
    // The pool is ranked again: line 1 and line 3 each won once.
    EXPECT_EQ(Lines[0]->EntryStats()->MatchesWon, 1);
    EXPECT_EQ(Lines[2]->EntryStats()->MatchesWon, 1);
    EXPECT_EQ(Lines[1]->EntryStats()->MatchesLost, 1);
}

TEST_F(RoundRobinResultsTest, ClicksThatMeanNothingChangeNothing)
{
    ClickPairing(1, 2);
    TMatch *m = Cell(1002);
    ASSERT_EQ(m->Winner(), 1);
    m->SetScores(2, 1, 10);

    struct TCase {
        const char *Name;
        std::function<void()> Click;
    };
    const std::vector<TCase> cases = {
        {"the same winner again", [this] { ClickPairing(1, 2); }},
        {"a right click on the other side", [this] { ClickPairing(2, 1, Qt::RightButton); }},
        {"the row's name", [this] { ClickOn(Lines[1]); }},
        {"a standings cell with the cursor on a pairing",
         [this] {
             // The cursor stays on the other side's cell: a click on a cell
             // that cannot take it must not enter that one's result.
             ASSERT_TRUE(Sheet->SelectMatch(Cell(2001)));
             const QPoint standings = CentreOf([](const TDravoTableCell *cell) { return cell->Tag < 0; });
             QTest::mouseClick(Sheet->viewport(), Qt::LeftButton, {}, standings);
             EXPECT_EQ(Sheet->SelectedMatch(), Cell(2001));
         }},
    };
    for (const TCase &c : cases) {
        c.Click();
        EXPECT_EQ(m->Winner(), 1) << c.Name;
        EXPECT_EQ(m->GetScores(2, 1), 10) << c.Name;
    }
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(RoundRobinResultsTest, AnotherResultIsOverwrittenOnlyAfterYes)
{
    // 6-3 6-4 for line 1.
    TMatch *m = Cell(1002);
    m->SetScores(1, 1, 6);
    m->SetScores(1, 2, 3);
    m->SetScores(2, 1, 6);
    m->SetScores(2, 2, 4);
    m->SetWinner(1);
    m->ProcessWinner();
    const QString score = m->GetScore();

    // No: nothing changes.
    Answer = false;
    ClickPairing(2, 1);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions.front(), QStringLiteral("This match has a result of %1.\r\nAre you sure you want to "
                                                "overwrite this result?")
                                     .arg(score));
    EXPECT_EQ(QuestionTypes.front(), TMsgDlgType::mtInformation);
    EXPECT_EQ(m->Winner(), 1);
    EXPECT_EQ(m->GetScores(2, 1), 6);

    // Yes: line 2 wins 1-0, no old set is kept.
    Answer = true;
    ClickPairing(2, 1);
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(m->Winner(), 2);
    EXPECT_EQ(WinnerOf(m), Lines[1]->Entry());
    EXPECT_EQ(m->GetScores(1, 1), 0);
    EXPECT_EQ(m->GetScores(1, 2), 1);
    for (int set = 2; set <= 7; ++set) {
        EXPECT_EQ(m->GetScores(set, 1), 0) << set;
        EXPECT_EQ(m->GetScores(set, 2), 0) << set;
        EXPECT_EQ(m->GetScores(set, 3), -1) << set;
    }
}

TEST_F(RoundRobinResultsTest, TheLastResultOfATiedPoolWarnsOncePerClick)
{
    const QString tied = QStringLiteral("This round robin group is finished and some players/teams are tied.");
    // Line 1 beats 2, line 2 beats 3: not finished yet.
    ClickPairing(1, 2);
    ClickPairing(2, 3);
    EXPECT_TRUE(Messages.isEmpty());
    // Line 3 beats 1: all three level.
    ClickPairing(3, 1);
    EXPECT_EQ(Messages, QStringList{tied});
    // Line 2 beats 1 after all: distinct places, no warning; line 1 wins
    // it back: tied again, one more warning.
    ClickPairing(2, 1);
    ClickPairing(1, 2);
    EXPECT_EQ(Messages, QStringList({tied, tied}));
    EXPECT_EQ(Questions.size(), 2);
}

TEST_F(RoundRobinResultsTest, TheSheetSurvivesTheWindowWithoutItsHandler)
{
    ASSERT_TRUE(Sheet->OnMouseDown);
    Form.reset();
    EXPECT_EQ(Sheet->parentWidget(), nullptr);
    EXPECT_FALSE(Sheet->OnMouseDown);
    EXPECT_EQ(Sheet->Draw, Pool);
}

} // namespace
