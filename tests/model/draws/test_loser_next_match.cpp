// Where the loser of a match plays next: the match fed by the line its
// first source's LoserTo names.

#include "model/draw_fixture.h"

namespace {

class LoserNextMatchTest : public DrawTest {};

TEST_F(LoserNextMatchTest, AFirstRoundLoserPlaysTheMatchItsLoserLineFeeds)
{
    TDraw *ko = KnockOut(8);
    AddFirstRoundConsolation(ko);
    // 3001's first source is line 4001, whose loser goes to 103001, which
    // feeds the consolation match 102001.
    ASSERT_EQ(Cell(ko, 4001)->LoserTo, Cell(ko, 103001));
    EXPECT_EQ(Cell(ko, 3001)->LoserNextMatch(), Cell(ko, 102001));
    EXPECT_EQ(Cell(ko, 3004)->LoserNextMatch(), Cell(ko, 102002));
}

TEST_F(LoserNextMatchTest, WithoutAStepOfTheWalkTheLoserPlaysNoFurther)
{
    TDraw *ko = KnockOut(8);
    AddFirstRoundConsolation(ko);
    // A semi-final's first source sends its loser nowhere.
    EXPECT_EQ(Cell(ko, 2001)->LoserNextMatch(), nullptr);
    // An entry line has no source.
    EXPECT_EQ(Cell(ko, 4001)->LoserNextMatch(), nullptr);
    // A loser line that feeds no match.
    Cell(ko, 103001)->WinnerTo = nullptr;
    EXPECT_EQ(Cell(ko, 3001)->LoserNextMatch(), nullptr);
    // A knock-out without consolation.
    EXPECT_EQ(Cell(KnockOut(4), 2001)->LoserNextMatch(), nullptr);
}

} // namespace
