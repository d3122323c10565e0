// The sheets of each draw type, the print rows and section positions, and
// the bounds of the primitives.

#include "model/competition/stage.h"
#include "model/tournament/tournament.h"
#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Filled by position; fields left out keep the defaults, so {18, 32} is type 18 and size 32, and
// {1, 16, 0, 0, 1, 2, 4} reaches down to the consolation's play-off size.
struct TDrawFields {
    int DrawType = 1;
    int DrawSize = 8;
    int DrawEndSize = 0;
    int PlayOffSize = 0;
    int Position = 1;
    int Consolation = 0;
    int ConsolationPlayOffSize = 0;
};

std::unique_ptr<TDraw> MakeDraw(const TDrawFields &f)
{
    auto draw = std::make_unique<TDraw>();
    draw->DrawType = static_cast<TDrawType>(f.DrawType);
    draw->DrawSize = f.DrawSize;
    draw->DrawEndSize = f.DrawEndSize;
    draw->PlayOffSize = f.PlayOffSize;
    draw->Position = f.Position;
    draw->Consolation = f.Consolation;
    draw->ConsolationPlayOffSize = f.ConsolationPlayOffSize;
    return draw;
}

// The first line of the designer whose left caption is the text, or null.
const TDrawLine *LineWithCaption(const TDrawDesigner &d, const QString &caption, int *column = nullptr)
{
    // Searches from the left-most column and, within it, in the order the lines were added, so
    // with equal captions the first one wins.
    for (int c = 0; c < d.Columns.Count(); ++c)
        for (int i = 0; i < d.Columns.Items(c)->DrawLines.Count(); ++i)
            if (d.Columns.Items(c)->DrawLines.Items(i)->CaptionLeft == caption) {
                // Reported counting from 1, like c1 in the dumps, while Columns.Items counts from
                // 0. The caller's variable stays as it was when nothing is found.
                if (column)
                    *column = c + 1;
                return d.Columns.Items(c)->DrawLines.Items(i);
            }
    return nullptr;
}

int LineCount(const TDrawDesigner &d)
{
    int n = 0;
    for (int c = 0; c < d.Columns.Count(); ++c)
        n += d.Columns.Items(c)->NumLinesInColumn();
    return n;
}

TEST(DrawDesignerSheets, KnockOutOf32PlaysFiveToEightOnItsOwnSheet)
{
    auto draw = MakeDraw({1, 32, 0, 8, 1});
    TDrawDesigner main;
    main.RenderDraw(*draw, ddMain);
    EXPECT_EQ(main.BracketID, 2); // the bracket and its 3-4 play-off only

    TDrawDesigner plate;
    plate.RenderDraw(*draw, ddPlate5_8);
    // The plate keeps the full width of the draw, one column per round of 32 plus the winner's, so
    // its lines stand in the column of their own round.
    EXPECT_EQ(plate.Columns.Count(), 6);
    int column = 0;
    const TDrawLine *first = LineWithCaption(plate, QStringLiteral("Position 5-8"), &column);
    ASSERT_TRUE(first);
    EXPECT_EQ(column, 4);
    EXPECT_EQ(first->Row, 2);
    EXPECT_EQ(first->Planning, 3005);
    const TDrawLine *second = LineWithCaption(plate, QStringLiteral("Position 7-8"), &column);
    ASSERT_TRUE(second);
    EXPECT_EQ(column, 5);
    // Items(5) is the sixth column. Its first line decides place 5, and the bracket for 7-8 must
    // lie below it.
    EXPECT_GT(second->Row, plate.Columns.Items(5)->DrawLines.Items(0)->Row);
    EXPECT_EQ(plate.Columns.Items(5)->LastPlanning(), 1007);
    // The columns of 32, 16 and 8 lines stay in place but empty, as places 5 to 8 start in the
    // round of four-line columns.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(plate.Columns.Items(c)->NumLinesInColumn(), 0);
}

// A pairing of draw and sheet for which the designer has nothing to show.
struct TEmptySheet {
    TDrawFields Fields;
    TDravoDrawSubType SubType;
};

class DrawDesignerEmptySheets : public ::testing::TestWithParam<TEmptySheet> {};

TEST_P(DrawDesignerEmptySheets, LayOutNothing)
{
    auto draw = MakeDraw(GetParam().Fields);
    TDrawDesigner d;
    d.RenderDraw(*draw, GetParam().SubType);
    // No columns at all, which is stricter than columns without lines.
    EXPECT_EQ(d.Columns.Count(), 0);
    EXPECT_EQ(d.MaxRow(), 0);
}

// The inner braces give only type and size. Type 15 is in the list because it takes its layout
// from a tournament's template, and this draw belongs to no tournament.
INSTANTIATE_TEST_SUITE_P(Combinations, DrawDesignerEmptySheets,
                         ::testing::Values(TEmptySheet{{5, 16}, ddMain}, TEmptySheet{{2, 8}, ddMain},
                                           TEmptySheet{{0, 8}, ddMain}, TEmptySheet{{17, 8}, ddMain},
                                           TEmptySheet{{1, 8}, ddCompassW}, TEmptySheet{{14, 8}, ddConsolation},
                                           TEmptySheet{{15, 8}, ddMain}));

TEST(DrawDesignerSheets, DoubleEliminationOf32HasNoFeedInOnTheMainSheet)
{
    auto draw = MakeDraw({18, 32});
    TDrawDesigner d;
    d.RenderDraw(*draw, ddMain);
    EXPECT_EQ(d.Columns.Count(), 8);
    // The main lines of this type belong to no numbered bracket, so the counter stays at 0 when no
    // feed-in is drawn.
    EXPECT_EQ(d.BracketID, 0);
    // Consolation lines have planning numbers from 100000 up, so one such number would give the
    // feed-in away. In a draw of eight the golden case does have it on this sheet.
    for (int c = 0; c < d.Columns.Count(); ++c)
        for (int i = 0; i < d.Columns.Items(c)->DrawLines.Count(); ++i)
            EXPECT_LT(d.Columns.Items(c)->DrawLines.Items(i)->Planning, 100000);

    TDrawDesigner consolation;
    consolation.RenderDraw(*draw, ddConsolation);
    EXPECT_EQ(consolation.BracketID, 1);
    // A feed-in of 16: rounds counted from log2(32) + log2(16) = 9 down.
    EXPECT_EQ(consolation.Columns.Items(0)->DrawLines.Items(0)->Planning, 109001);
}

TEST(DrawDesignerSheets, AllPlacesPlateCaptionsFollowThePosition)
{
    auto draw = MakeDraw({3, 128, 0, 0, 1});
    TDrawDesigner d;
    d.RenderDraw(*draw, ddPlate113_128);
    // Sixteen places, with two decided by the last match of each bracket, make eight brackets.
    EXPECT_EQ(d.BracketID, 8);
    EXPECT_TRUE(LineWithCaption(d, QStringLiteral("Position 113-120")));
    const TDrawLine *line = LineWithCaption(d, QStringLiteral("Position 115-116"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->BracketID, 2);
    // The last three digits are the line number, which in a play-off equals the first place it is
    // played for.
    EXPECT_EQ(line->Planning % 1000, 115);
}

TEST(DrawDesignerSheets, CompassSouthOf32)
{
    auto draw = MakeDraw({5, 32});
    TDrawDesigner d;
    d.RenderDraw(*draw, ddCompassS);
    EXPECT_EQ(d.BracketID, 6);
    const TDrawLine *first = LineWithCaption(d, QStringLiteral("CD Pos 21-24"));
    ASSERT_TRUE(first);
    // The digits above 100000 tell the parts of this draw type apart, so equal rounds and lines do
    // not clash: 3 for places 21-24, 7 for 29-32.
    EXPECT_EQ(first->Planning / 100000, 3);
    // Asserted first, because the next line follows the pointer.
    ASSERT_TRUE(LineWithCaption(d, QStringLiteral("CD Pos 29-32")));
    EXPECT_EQ(LineWithCaption(d, QStringLiteral("CD Pos 29-32"))->Planning / 100000, 7);
}

TEST(DrawDesignerSheets, ContinuousPlayOffsAreTwentyEightBrackets)
{
    auto draw = MakeDraw({10, 16});
    TDrawDesigner d;
    d.RenderDraw(*draw, ddPlayOff);
    // BracketID is the number given to the latest bracket, so after a single render it is also how
    // many were drawn.
    EXPECT_EQ(d.BracketID, 28);
    EXPECT_EQ(d.Columns.Count(), 5);
}

TEST(DrawDesignerSheets, ConsolationWithItsPlayOff)
{
    auto draw = MakeDraw({1, 16, 0, 0, 1, 2, 4});
    TDrawDesigner d;
    d.RenderDraw(*draw, ddConsolation);
    EXPECT_EQ(d.BracketID, 2);
    EXPECT_EQ(d.BracketType(), btStandard);
    // The first-match consolation of 8: 8, 8, 4, 2, 1 lines; source lines in
    // its first column, four rows apart.
    EXPECT_EQ(d.Columns.Items(0)->NumLinesOfBracket(1), 8);
    // As many lines as the column before it: four come from matches there and four are fed in from
    // outside.
    EXPECT_EQ(d.Columns.Items(1)->NumLinesOfBracket(1), 8);
    EXPECT_TRUE(d.Columns.Items(0)->DrawLines.Items(0)->ShowSource);
    EXPECT_EQ(d.Columns.Items(0)->DrawLines.Items(1)->Row - d.Columns.Items(0)->DrawLines.Items(0)->Row, 4);
    // Its 3-4 play-off is a plain bracket (two rows apart).
    const TDrawLine *playOff = LineWithCaption(d, QStringLiteral("Position 3-4"));
    ASSERT_TRUE(playOff);
    EXPECT_FALSE(playOff->ShowSource);
    EXPECT_EQ(playOff->Planning, 102003);
}

TEST(DrawDesignerSheets, QualifyingInAConsolationStageIsConsolationStyle)
{
    auto draw = MakeDraw({6, 16, 4});
    TStage stage;
    // The stage alone turns this into a consolation; the draw has the same type 6 that qualifying
    // has elsewhere.
    stage.StageType = 5;
    draw->Stage = &stage;
    TDrawDesigner d;
    d.RenderDraw(*draw, ddMain);
    const TDrawLines &entry = d.Columns.Items(0)->DrawLines;
    EXPECT_TRUE(entry.Items(0)->ShowSource);
    // Four rows apart, as in a first-match consolation; a plain bracket has two.
    EXPECT_EQ(entry.Items(1)->Row - entry.Items(0)->Row, 4);
    // No captions on the qualifiers' column of a consolation.
    EXPECT_TRUE(d.Columns.Items(d.Columns.Count() - 1)->DrawLines.Items(0)->CaptionRight.isEmpty());
    // The stage is declared after the draw and so destroyed before it. Clearing the pointer keeps
    // the draw from holding a dead stage while it is destroyed itself.
    draw->Stage = nullptr;
}

TEST(DrawDesignerSheets, TemplateDrawReadsTheTournamentsTemplate)
{
    TTournament t;
    // Added to the tournament, which owns it, because the template is asked for through the
    // tournament's handler.
    TDraw *draw = t.Draws->Add();
    draw->DrawType = 15;
    {
        // With no handler set there is no template, and the sheet stays empty. This designer has
        // its own scope; the one below starts afresh.
        TDrawDesigner d;
        d.RenderDraw(*draw, ddMain);
        EXPECT_EQ(d.Columns.Count(), 0);
    }
    TDraw *asked = nullptr;
    // The handler appends the template's lines and notes which draw they were asked for. It
    // captures by reference, so it may run only while this test's locals live.
    t.OnReadDrawTemplate = [&](TDraw *aDraw, QStringList *lines) {
        asked = aDraw;
        *lines << QStringLiteral("header") << QStringLiteral("Entry;2001;;;;;0;2;;")
               << QStringLiteral("Entry;1001;;;;;1;3;;");
    };
    TDrawDesigner d;
    d.RenderDraw(*draw, ddMain);
    EXPECT_EQ(asked, draw);
    EXPECT_EQ(DumpDrawDesigner(d), QStringLiteral("c1 w160: 2001@2r\nc2 w160: 1001@3r\n"));
}

TEST(DrawDesignerPrint, ConsolationBracketIsStackedCompactly)
{
    TDrawDesigner d;
    // A first-match consolation of four has columns of 4, 4, 2 and 1 lines.
    d.DrawBracket(100000, false, 4, 0, btFirstMatch, true, 1, false, true, 0, QString());
    d.X1 = 1;
    d.X2 = 3;
    // Fills PrintRow of the lines; the checks below read it, so it has to come first.
    d.CalculatePrintRows();
    auto printRows = [&](int c) {
        std::vector<int> rows;
        for (int i = 0; i < d.Columns.Items(c)->DrawLines.Count(); ++i)
            rows.push_back(d.Columns.Items(c)->DrawLines.Items(i)->PrintRow);
        return rows;
    };
    // On the grid such source lines are four rows apart; in print they close up to two.
    EXPECT_EQ(printRows(0), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(printRows(1), (std::vector<int>{3, 5, 7, 9}));
    // Each line again sits halfway between its sources: 3 and 5 give 4, 7 and 9 give 8, and those
    // two give 6.
    EXPECT_EQ(printRows(2), (std::vector<int>{4, 8}));
    EXPECT_EQ(printRows(3), (std::vector<int>{6}));

    // A negative line index is answered with 0 instead of being looked up.
    EXPECT_DOUBLE_EQ(d.SectionPercentage(0, -1), 0);
    d.X2 = 4;
    // The first line has print row 2, so the result is 0.1 + 0.16 = 0.26 of the height.
    EXPECT_DOUBLE_EQ(d.SectionPercentage(0, 0), 0.1 + 0.8 * 2 / 10);
    // There is no column 9; its row counts as 0, which leaves just the top margin of 0.1.
    EXPECT_DOUBLE_EQ(d.SectionPercentage(9, 0), 0.1 + 0.8 * 0 / 10);
    d.Q1 = 2;
    d.Q2 = 2;
    // In part 2 of 2 the third line is the first one shown, so it counts as row 2 of a shorter
    // page: 0.1667 + 0.2222, about 0.389.
    EXPECT_DOUBLE_EQ(d.SectionPercentage(0, 2), 1.0 / 6 + (2.0 / 3) * 2 / 6);
    d.Q2 = 0; // no parts: every line
    EXPECT_DOUBLE_EQ(d.SectionPercentage(0, 0), 0.1 + 0.8 * 2 / 10);
}

TEST(DrawDesignerPrint, InlineConsolationKeepsItsGridRows)
{
    auto draw = MakeDraw({14, 8});
    TDrawDesigner d;
    d.RenderDraw(*draw, ddMain);
    d.X1 = 1;
    d.X2 = 3;
    d.CalculatePrintRows();
    // Unlike the consolation on its own, nothing is closed up here: the main bracket shares these
    // rows, and every line keeps its place.
    for (int c = 0; c < d.Columns.Count(); ++c)
        for (int i = 0; i < d.Columns.Items(c)->DrawLines.Count(); ++i)
            EXPECT_EQ(d.Columns.Items(c)->DrawLines.Items(i)->PrintRow, d.Columns.Items(c)->DrawLines.Items(i)->Row);
}

TEST(DrawDesignerBounds, OversizedLayoutsLayOutNothing)
{
    TDrawDesigner d;
    // Twice the largest size allowed, followed by zero and a negative size.
    d.DrawBracket(0, false, MaxDesignerBracketSize * 2, 1, btStandard, true, 1, false, false, 0, QString());
    d.DrawBracket(0, false, 0, 1, btStandard, true, 1, false, false, 0, QString());
    d.DrawBracket(0, false, -5, 0, btFullFeedin, true, 1, false, false, 0, QString());
    // 11 + 10 columns with the feed-in rounds: more than the designer has.
    d.DrawBracket(100000, false, 1024, 0, btFullFeedin, true, 1, false, true, 2, QString());
    d.DrawMatchPlay(1 << 24);
    d.DrawRepechage(0, 1 << 24);
    d.DrawFullRepechage(0, 1);
    d.DrawDoubleElimination(1 << 30);
    // Each of the four DrawBracket calls takes a bracket number although it lays out nothing; the
    // other calls take none.
    EXPECT_EQ(d.BracketID, 4);
    EXPECT_EQ(LineCount(d), 0);
    d.SetMinColumns(1000);
    // A request for too many columns is cut to the maximum, not refused.
    EXPECT_EQ(d.Columns.Count(), MaxDesignerColumns);
}

TEST(DrawDesignerBounds, FullFeedInWithoutLastRoundFeedsEveryOtherColumn)
{
    TDrawDesigner d;
    d.DrawBracket(100000, false, 8, 0, btFullFeedin, true, 1, false, true, 0, QString());
    // log2 8 - log2 1 = 3 feed rounds: 8, 8, 4, 4, 2, 2, 1.
    std::vector<int> counts;
    for (int c = 0; c < d.Columns.Count(); ++c)
        counts.push_back(d.Columns.Items(c)->NumLinesInColumn());
    // Each size above one appears twice, once as played and once with new entries fed in: the four
    // columns of a bracket of eight plus three feed rounds make seven.
    EXPECT_EQ(counts, (std::vector<int>{8, 8, 4, 4, 2, 2, 1}));
}

TEST(DrawDesignerWrap, PlayOffMovesOneColumnLeftKeepingItsRounds)
{
    TDrawDesigner d;
    // Set before the bracket is drawn, since it decides where the columns go.
    d.WrapLastColumn = true;
    d.SetMinColumns(4);
    // With four columns a bracket of two would stand in c3 and c4; wrapped, it takes c2 and c3 and
    // leaves c4 empty. The offset 2 is added to the line numbers, so 2001 becomes 2003 and 1001
    // becomes 1003, and the move leaves them alone.
    d.DrawBracket(2, false, 2, 1, btStandard, true, 1, false, false, 0, QStringLiteral("Position 3-4"));
    EXPECT_EQ(DumpDrawDesigner(d), QStringLiteral("c1 w160:\n"
                                                  "c2 w160: #1 2003@2r{<Position 3-4} 2004@4\n"
                                                  "c3 w160: #1 1003@3s\n"
                                                  "c4 w160:\n"));
}

TEST(DrawDesignerColumns, NewColumnAndDesigner)
{
    TDrawDesigner d;
    EXPECT_EQ(d.MaxRow(), 0);
    // Part 1 of 1, so a new designer prints the whole sheet as one part.
    EXPECT_EQ(d.Q1, 1);
    EXPECT_EQ(d.Q2, 1);
    EXPECT_FALSE(d.WrapLastColumn);
    TDrawDesignerColumn *c = d.Columns.Add();
    EXPECT_EQ(c->Width, 160);
    EXPECT_EQ(c->Title(), QStringLiteral("title"));
    // A column without lines answers 0 rather than reading a last line that is not there.
    EXPECT_EQ(c->LastPlanning(), 0);
    // The owners form a chain, from the lines to their column and from the column's collection to
    // the designer.
    EXPECT_EQ(c->Collection()->GetOwner(), &d);
    EXPECT_EQ(c->DrawLines.GetOwner(), c);
}

} // namespace
