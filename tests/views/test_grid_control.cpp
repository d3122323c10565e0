// The grid control: its integer list, colours, geometry, clamps, the
// current cell and OnChange, mouse, keys and scroll bars.

#include "views/grid/grid_control.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace DravoGrid;

namespace {

// A grid without scroll bars, so that the arithmetic depends on its size
// alone, with the change events counted.
class GridTest : public ::testing::Test {
protected:
    // The bars are switched off before the handler is installed, so the setup cannot add to
    // Changes. The handler also checks the sender for all tests of this fixture.
    GridTest()
    {
        Grid.SetScrollBars(ssNone);
        Grid.OnChange = [this](TCustomDravoGrid *sender) {
            EXPECT_EQ(sender, &Grid);
            ++Changes;
        };
    }
    // Worked out from the scroll position at the time of the call, so take the point after any
    // scrolling or resizing. Cell (1, 1) at its default size covers x 30..59 and y 20..39, which
    // gives (44, 29).
    QPoint Centre(int c, int r) const { return Grid.CellRect(c, r).center(); }

    TCustomDravoGrid Grid;
    int Changes = 0;
};

TEST(IntegerList, AddsFindsInsertsAndRemoves)
{
    TIntegerList list;
    EXPECT_EQ(list.Add(30), 0);
    EXPECT_EQ(list.Add(17), 1);
    EXPECT_EQ(list.Add(30), 2);
    // Makes the list 30, 85, 17, 30.
    list.Insert(1, 85);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Integers(1), 85);
    EXPECT_EQ(list.IndexOf(30), 0);
    EXPECT_EQ(list.IndexOf(99), -1);
    EXPECT_EQ(list.Remove(30), 0); // the first occurrence
    // Left are 85, 17, 30: the later 30 has moved down from index 3 to 2.
    EXPECT_EQ(list.IndexOf(30), 2);
    // A value that is not in the list is reported by -1 and not by an exception.
    EXPECT_EQ(list.Remove(99), -1);
    list.SetIntegers(0, 60);
    EXPECT_EQ(list.Integers(0), 60);
    list.Insert(list.Count(), 5); // at the end
    EXPECT_EQ(list.Integers(list.Count() - 1), 5);
}

// With one entry the valid index is 0. Insert also accepts Count, as the test above shows, so 1
// would append here and 2 is the first index it refuses.
TEST(IntegerList, IndexOutOfRangeIsTheListError)
{
    TIntegerList list;
    list.Add(1);
    EXPECT_THROW(list.Integers(1), EListError);
    EXPECT_THROW(list.Integers(-1), EListError);
    EXPECT_THROW(list.SetIntegers(1, 0), EListError);
    EXPECT_THROW(list.Insert(2, 0), EListError);
    // EXPECT_THROW compares just the type, so the text with the offending index is read from a
    // caught exception.
    try {
        list.Integers(7);
    } catch (const EListError &e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (7)");
    }
}

// Each channel moves the given percentage of its way to 255. For 0x03 at 30 percent that is 3 +
// 252 * 0.3 = 78.6, so 79 or 0x4F.
TEST(GridColours, LightenColorRoundsTiesToEven)
{
    struct Case {
        TColor color;
        int percent;
        TColor expected;
    };
    // The first two cases belong together: 127.5 goes up to 128 and 178.5 goes down to 178, which
    // neither cutting off nor rounding halves up would give.
    const Case cases[] = {
        {0x000000, 50, 0x808080},  // 127.5 -> 128
        {0x000000, 70, 0xB2B2B2},  // 178.5 -> 178
        {0x010101, 50, 0x808080},  // 1 + 127 exactly
        {0x030303, 30, 0x4F4F4F},  // 3 + 75.6 -> 79
        {0x0000FF, 0, 0x0000FF},   // unchanged
        {0x123456, 100, 0xFFFFFF}, // all the way
        {0x123456, 150, 0xFFFFFF}, // capped at 100
        {0x123456, -20, 0x123456}, // below 0 taken as 0
        {0xFF0000, 50, 0xFF8080},  // blue stays, red and green move
    };
    for (const Case &c : cases)
        EXPECT_EQ(LightenColor(c.color, c.percent), c.expected) << std::hex << c.color << " " << std::dec << c.percent;
}

// A system colour stands for a palette entry and is no colour value itself, so the expected values
// are read from the application's palette and hold under any theme.
TEST(GridColours, SystemColoursAreResolvedFromThePalette)
{
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(ColorToRGB(clHighlight), FromQColor(palette.color(QPalette::Highlight)));
    EXPECT_EQ(ColorToRGB(clWindow), FromQColor(palette.color(QPalette::Base)));
    EXPECT_EQ(LightenColor(clHighlight, 0), ColorToRGB(clHighlight));
    // 4210752 is 0x404040 and, in the next line, 10551200 is 0xA0FFA0. Both have equal red and
    // blue parts, so these two checks say nothing about the byte order.
    EXPECT_EQ(ToQColor(4210752, palette), QColor(64, 64, 64));
    EXPECT_EQ(FromQColor(QColor(160, 255, 160)), 10551200);
}

// Pixels with an even x + y are opaque and the others fully transparent, so half of what lies
// below the brush stays visible.
TEST(GridColours, CheckerBrushDarkensEveryOtherPixel)
{
    const QImage pattern = CreateCheckerBrush().textureImage();
    ASSERT_EQ(pattern.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(qAlpha(pattern.pixel(x, y)), (x + y) % 2 == 0 ? 255 : 0) << x << "," << y;
}

// Size and family are carried over while bold, italic and underline are dropped. The family is
// compared with the requested name, so the font need not be installed.
TEST(GridColours, RotatedFontIsPlain)
{
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    const QFont rotated = CreateRotatedFont(font);
    EXPECT_EQ(rotated.pointSize(), 11);
    EXPECT_EQ(rotated.family(), font.family());
    EXPECT_FALSE(rotated.bold());
    EXPECT_FALSE(rotated.italic());
    EXPECT_FALSE(rotated.underline());
}

TEST_F(GridTest, Defaults)
{
    // A grid of its own, because the fixture's has its scroll bars switched off and ScrollBars is
    // one of the defaults checked.
    TCustomDravoGrid grid;
    EXPECT_EQ(grid.size(), QSize(100, 100));
    EXPECT_EQ(grid.Columns(), 10);
    EXPECT_EQ(grid.Rows(), 10);
    EXPECT_EQ(grid.GridCells().Count(), 100);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.LeftCol(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.DefaultColWidth(), 30);
    EXPECT_EQ(grid.DefaultRowHeight(), 20);
    EXPECT_EQ(grid.BorderWidth(), 5);
    EXPECT_EQ(grid.ScrollBars(), ssBoth);
    EXPECT_EQ(grid.BorderStyle(), bsSingle);
    EXPECT_EQ(grid.SelectionColor(), LightenColor(clHighlight, 70));
    EXPECT_TRUE(grid.RightClickSelect);
    EXPECT_FALSE(grid.MultiSelect);
    EXPECT_FALSE(grid.DrawSelection());
    // Even without MultiSelect there is a selection: the rectangle of the current cell alone.
    EXPECT_EQ(grid.Selection, (TGridRect{1, 1, 1, 1}));
    EXPECT_EQ(grid.Images(), nullptr);

    const TDravoGridCell *cell = grid.Cells(3, 2);
    // Stops the test here, since the cell is dereferenced next.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Color, clWindow);
    EXPECT_FALSE(cell->FrameLeft || cell->FrameTop || cell->FrameRight || cell->FrameBottom);
    EXPECT_EQ(cell->Items.Count(), 0);
    TDravoGridCell *editable = grid.Cells(0, 0);
    TDravoGridCellItem *item = editable->Items.Add();
    EXPECT_EQ(editable->Items.GetOwner(), editable);
    EXPECT_EQ(item->ImageIndex, -1);
    EXPECT_EQ(item->FontSize, 8);
    EXPECT_TRUE(item->MultiLine);
    EXPECT_EQ(item->HorizontalAlignment, haLeft);
    EXPECT_EQ(item->VerticalAlignment, vaTop);
}

// The cells are one flat list with the column running fastest, and Index, Col and Row must agree
// on it.
TEST_F(GridTest, CellsAreRowByRow)
{
    Grid.SetColumns(4);
    Grid.SetRows(3);
    ASSERT_EQ(Grid.GridCells().Count(), 12);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const TDravoGridCell *cell = Grid.Cells(c, r);
            ASSERT_NE(cell, nullptr);
            // With four columns, cell (2, 1) has the index 2 + 1 * 4 = 6.
            EXPECT_EQ(cell->Index(), c + r * 4);
            EXPECT_EQ(cell->Col(), c);
            EXPECT_EQ(cell->Row(), r);
        }
    // Column and row need their own bounds checks. By the index alone, (4, 0) would be 4, which is
    // the valid cell (0, 1).
    EXPECT_EQ(Grid.Cells(4, 0), nullptr);
    EXPECT_EQ(Grid.Cells(0, 3), nullptr);
    EXPECT_EQ(Grid.Cells(-1, 1), nullptr); // not the last cell of row 0
    EXPECT_EQ(Grid.Cells(1, -1), nullptr);
}

TEST_F(GridTest, ChangingTheSizeClearsEveryCell)
{
    TDravoGridCell *cell = Grid.Cells(2, 2);
    cell->Color = 255;
    cell->FrameRight = true;
    cell->Items.Add()->Text = QStringLiteral("x");
    Grid.SetRows(10); // the same size still rebuilds
    // Looked up again, because a pointer taken before a rebuild must not be used after it.
    cell = Grid.Cells(2, 2);
    EXPECT_EQ(cell->Color, clWindow);
    EXPECT_FALSE(cell->FrameRight);
    EXPECT_EQ(cell->Items.Count(), 0);
}

// Widths are stored up to the highest column that was set, and SetColumns fills the list to the
// new count. Columns beyond the stored part follow the default of the moment; the row heights work
// the same way.
TEST_F(GridTest, WidthsAndHeights)
{
    // Stores columns 0 to 2 as 30, 30 and 50. Columns 3 to 9 stay without a stored width and so
    // follow the next change of the default.
    Grid.SetColWidth(2, 50);
    EXPECT_EQ(Grid.ColWidth(2), 50);
    EXPECT_EQ(Grid.ColWidth(25), 30); // beyond the stored list
    Grid.SetDefaultColWidth(40);
    EXPECT_EQ(Grid.ColWidth(1), 30); // stored widths stay
    EXPECT_EQ(Grid.ColWidth(25), 40);
    Grid.SetColumns(12); // new columns take the default of now
    EXPECT_EQ(Grid.ColWidth(10), 40);
    Grid.SetColumns(5); // the list never shrinks
    Grid.SetColumns(12);
    EXPECT_EQ(Grid.ColWidth(10), 40);
    // Stored, then hidden by the smaller column count, and found again as 10 when the column comes
    // back.
    Grid.SetColWidth(11, 10);
    Grid.SetColumns(5);
    Grid.SetColWidth(11, 99); // beyond Columns: ignored
    Grid.SetColumns(12);
    EXPECT_EQ(Grid.ColWidth(11), 10);
    // Columns 0 and 1 at 30, column 2 at 50, columns 3 to 10 at 40 and column 11 at 10, together
    // 440.
    EXPECT_EQ(Grid.TotalColWidth(), 30 + 30 + 50 + 8 * 40 + 10);

    Grid.SetRowHeight(0, 60);
    Grid.SetDefaultRowHeight(17);
    EXPECT_EQ(Grid.RowHeight(0), 60);
    EXPECT_EQ(Grid.RowHeight(1), 17); // not stored: the default of now
    Grid.SetRows(12);
    EXPECT_EQ(Grid.RowHeight(11), 17);
    // The fixed row at 60 and eleven rows at 17 make 247.
    EXPECT_EQ(Grid.TotalRowHeight(), 60 + 11 * 17);
}

TEST_F(GridTest, ColLeftCountsFixedThenScrolledColumns)
{
    Grid.SetFixedCols(2);
    // Every width is different, so a sum over the wrong columns shows up in the result.
    for (int c = 0; c < 10; ++c)
        Grid.SetColWidth(c, 10 + c); // 10, 11, 12 ...
    Grid.SetLeftCol(4);
    // The two fixed columns take 10 + 11 = 21, which is where column 4, the LeftCol, begins.
    // Column 2 comes out at 21 - 12 - 13 = -4: positions of scrolled-off columns are calculated
    // and not cut at 0.
    struct Case {
        int col, left;
    };
    const Case cases[] = {
        {0, 0},
        {1, 10},
        {4, 21},           // the first scrolling column shown
        {6, 21 + 14 + 15}, // after columns 4 and 5
        {3, 21 - 13},      // left of LeftCol: left of the visible area
        {2, 21 - 12 - 13},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Grid.ColLeft(c.col), c.left) << c.col;
    EXPECT_EQ(Grid.CellRect(6, 0), QRect(50, 0, 16, 20));

    Grid.SetRowHeight(0, 60);
    Grid.SetTopRow(3);
    // Row 3 follows the fixed row at 60, and row 5 two rows later at 100. Row 1 is two rows back
    // at 60 - 40 = 20, a position that the fixed row covers.
    EXPECT_EQ(Grid.RowTop(0), 0);
    EXPECT_EQ(Grid.RowTop(3), 60);
    EXPECT_EQ(Grid.RowTop(5), 100);
    EXPECT_EQ(Grid.RowTop(1), 20);
}

// A column or row counts when its near edge is inside, even if the rest is cut off.
TEST_F(GridTest, VisibleRangeStopsAtTheUsableSize)
{
    Grid.resize(200, 100);
    // Usable width 196: column 0 and columns 1 to 6 start inside it; rows
    // against the full height of 100: row 0 and rows 1 to 4.
    TCustomDravoGrid::TVisibleRange range = Grid.GetVisibleRange();
    EXPECT_EQ(range.LastFixedCol, 0);
    // Column 6 starts at 180 and is cut off; column 7 would start at 210, past the 196.
    EXPECT_EQ(range.LastCol, 6);
    EXPECT_EQ(range.LastFixedRow, 0);
    // Row 4 starts at 80, and row 5 would start at 100, just outside.
    EXPECT_EQ(range.LastRow, 4);

    Grid.SetLeftCol(8);
    range = Grid.GetVisibleRange();
    EXPECT_EQ(range.LastCol, 9); // the grid's last column

    Grid.SetColWidth(0, 300); // the fixed column fills the control
    range = Grid.GetVisibleRange();
    EXPECT_EQ(range.LastFixedCol, 0);
    // A last column below LeftCol makes a loop from LeftCol to LastCol run zero times, so callers
    // need no special case for an empty range.
    EXPECT_EQ(range.LastCol, 7); // LeftCol - 1: none
}

// The corner is where a fixed column meets a fixed row. Cells that are fixed in one direction only
// are found like the others.
TEST_F(GridTest, ItemAtNeverFindsTheFixedCorner)
{
    Grid.resize(200, 100);
    EXPECT_EQ(Grid.ItemAt(5, 5), nullptr);
    EXPECT_EQ(Grid.ItemAt(Centre(2, 0).x(), Centre(2, 0).y()), Grid.Cells(2, 0));
    EXPECT_EQ(Grid.ItemAt(Centre(0, 3).x(), Centre(0, 3).y()), Grid.Cells(0, 3));
    EXPECT_EQ(Grid.ItemAt(Centre(4, 2).x(), Centre(4, 2).y()), Grid.Cells(4, 2));
    EXPECT_EQ(Grid.ItemAt(30, 20), Grid.Cells(1, 1)); // edges belong to the cell right and below
    EXPECT_EQ(Grid.ItemAt(29, 19), nullptr);
    EXPECT_EQ(Grid.ItemAt(190, 90), Grid.Cells(6, 4)); // starts inside, ends outside
    EXPECT_EQ(Grid.ItemAt(215, 50), nullptr);          // starts outside
    EXPECT_EQ(Grid.ItemAt(-1, 30), nullptr);

    // Column 5 now takes the place right of the fixed column, x 30..59, so the same kind of point
    // yields another cell.
    Grid.SetLeftCol(5);
    EXPECT_EQ(Grid.ItemAt(45, 30), Grid.Cells(5, 1));
}

// The cases run one after another on the same grid. After each of them the selection must have
// shrunk to the current cell.
TEST_F(GridTest, CurrentCellClamps)
{
    struct Case {
        bool isCol;
        int value, expected;
    };
    const Case cases[] = {
        {false, 0, 1}, {false, -3, 1}, {false, 99, 9},
        {false, 5, 5}, {true, 99, 9},  {true, 0, 0}, // below FixedCols: taken unchanged
        {true, 4, 4},
    };
    // Large enough for all ten columns (300) and rows (200), so setting the current cell does not
    // scroll and LeftCol and TopRow are still 1 for the checks at the end.
    Grid.resize(400, 400);
    for (const Case &c : cases) {
        if (c.isCol) {
            Grid.SetCol(c.value);
            EXPECT_EQ(Grid.Col(), c.expected) << "Col " << c.value;
        } else {
            Grid.SetRow(c.value);
            EXPECT_EQ(Grid.Row(), c.expected) << "Row " << c.value;
        }
        EXPECT_EQ(Grid.Selection, (TGridRect{Grid.Col(), Grid.Row(), Grid.Col(), Grid.Row()}));
    }

    Grid.SetLeftCol(-1); // ignored
    EXPECT_EQ(Grid.LeftCol(), 1);
    Grid.SetLeftCol(0); // raised to FixedCols
    EXPECT_EQ(Grid.LeftCol(), 1);
    Grid.SetTopRow(0); // ignored
    EXPECT_EQ(Grid.TopRow(), 1);
}

TEST_F(GridTest, SetColScrollsTheColumnIntoView)
{
    // The current cell may reach two pixels further than the 196 used for the visible range.
    Grid.resize(200, 100); // usable width 198 for the current cell
    Grid.SetCol(6);        // right edge 210: one column further
    EXPECT_EQ(Grid.LeftCol(), 2);
    // With LeftCol 4 the right edge would be 30 + 6 * 30 = 210; with 5 it is 180 and fits into
    // 198.
    Grid.SetCol(9); // right edge 30 + 4 x 30 ... until it fits
    EXPECT_EQ(Grid.LeftCol(), 5);
    Grid.SetCol(3); // left of LeftCol: becomes the first shown
    EXPECT_EQ(Grid.LeftCol(), 3);
    Grid.SetCol(0); // a fixed column is never scrolled for
    EXPECT_EQ(Grid.LeftCol(), 3);

    // Such a column can never fit. Scrolling has to stop when the column itself is the first one
    // shown.
    Grid.SetColWidth(7, 500); // wider than the control
    Grid.SetCol(7);
    EXPECT_EQ(Grid.LeftCol(), 7);

    // With TopRow 6 the bottom edge would be 20 + 4 * 20 = 100, past 98; with 7 it is 80.
    Grid.SetRow(9); // usable height 98: rows 1 to 9 of 20 after 20
    EXPECT_EQ(Grid.TopRow(), 7);
    Grid.SetRow(2);
    EXPECT_EQ(Grid.TopRow(), 2);
}

// Counts the events for single calls, for SelectCell, which moves column and row together, and for
// changes between BeginUpdate and EndUpdate, which are reported when the outermost pair closes.
TEST_F(GridTest, OnChangeOncePerChangeOrBracket)
{
    Grid.resize(400, 400);
    Grid.SetCol(3);
    EXPECT_EQ(Changes, 1);
    Grid.SelectCell(Grid.Cells(4, 5)); // column and row: one change
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Grid.Col(), 4);
    EXPECT_EQ(Grid.Row(), 5);
    // Neither the current cell nor a null cell counts as a change, so the count stays at 2.
    Grid.SelectCell(Grid.Cells(4, 5)); // already current
    Grid.SelectCell(nullptr);
    EXPECT_EQ(Changes, 2);

    Grid.BeginUpdate();
    Grid.BeginUpdate();
    Grid.SetCol(2);
    Grid.SetRow(2);
    // Closes the inner pair; the event has to wait for the outer one.
    Grid.EndUpdate();
    EXPECT_EQ(Changes, 2);
    Grid.EndUpdate();
    EXPECT_EQ(Changes, 3);
    Grid.EndUpdate(); // without its BeginUpdate
    EXPECT_EQ(Changes, 3);
    {
        // The guard opens a bracket and closes it at the end of the block. It also shows that the
        // surplus EndUpdate above left no trace: had the nesting count gone below zero, SetCol
        // would report at once.
        TCustomDravoGrid::TUpdateGuard guard(&Grid);
        Grid.SetCol(5);
        EXPECT_EQ(Changes, 3);
    }
    EXPECT_EQ(Changes, 4);
}

// Refuses column 2, to show that SelectCell asks CanSelectCell before it moves. The override reads
// the cell's column, so it has to be given a real cell.
class RefusingGrid : public TCustomDravoGrid {
public:
    bool CanSelectCell(TDravoGridCell *cell) override { return cell->Col() != 2; }
};

TEST(GridSelection, CanSelectCellRefuses)
{
    RefusingGrid grid;
    grid.resize(400, 400);
    grid.SelectCell(grid.Cells(2, 3));
    // The refused call changes neither column nor row; the column is still the default 1.
    EXPECT_EQ(grid.Col(), 1);
    grid.SelectCell(grid.Cells(3, 3));
    EXPECT_EQ(grid.Col(), 3);
}

// A count below zero or above the number of columns is ignored and the old one stays, while one
// equal to the number of columns is taken.
TEST_F(GridTest, FixedCountsAreChecked)
{
    Grid.SetColumns(4);
    Grid.SetFixedCols(-1);
    EXPECT_EQ(Grid.FixedCols(), 1);
    Grid.SetFixedCols(5);
    EXPECT_EQ(Grid.FixedCols(), 1);
    Grid.SetFixedCols(4);
    EXPECT_EQ(Grid.FixedCols(), 4);
    // This is one past the last column, 3, as no column is left to scroll.
    EXPECT_EQ(Grid.LeftCol(), 4); // scrolling starts after the fixed columns
    // TopRow stays at 1 when the fixed row is given up, so row 0 becomes a scrolling row that lies
    // one height above the visible area.
    Grid.SetFixedRows(0);
    EXPECT_EQ(Grid.FixedRows(), 0);
    EXPECT_EQ(Grid.RowTop(0), -20); // a scrolling row above TopRow 1
    EXPECT_EQ(Grid.RowTop(2), 20);
}

// LeftCol and TopRow must name an existing column and row, so shrinking the grid pulls them back
// to the last ones: 4 of five columns and 2 of three rows.
TEST_F(GridTest, ColumnsBelowLeftColPullItBack)
{
    Grid.SetLeftCol(8);
    Grid.SetColumns(5);
    EXPECT_EQ(Grid.LeftCol(), 4);
    Grid.SetTopRow(9);
    Grid.SetRows(3);
    EXPECT_EQ(Grid.TopRow(), 2);
}

TEST_F(GridTest, ClicksSelectCellsButNotTheCorner)
{
    Grid.resize(300, 200);
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    // Records the presses that reach OnMouseDown, to tell a click that is ignored entirely from
    // one that raises the event but selects nothing.
    QList<std::pair<Qt::MouseButton, QPoint>> downs;
    Grid.OnMouseDown = [&](TCustomDravoGrid *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        downs.append({button, QPoint(x, y)});
    };

    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Centre(3, 2));
    EXPECT_EQ(Grid.Col(), 3);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Changes, 1);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0].second, Centre(3, 2));

    // A press there changes nothing and raises no event, so the count of presses stays at 1.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5)); // the corner
    EXPECT_EQ(downs.size(), 1);
    EXPECT_EQ(Grid.Col(), 3);

    QTest::mouseClick(Grid.viewport(), Qt::RightButton, {}, Centre(4, 3));
    EXPECT_EQ(Grid.Col(), 4);
    EXPECT_EQ(Grid.Row(), 3);

    Grid.RightClickSelect = false;
    QTest::mouseClick(Grid.viewport(), Qt::RightButton, {}, Centre(5, 1));
    EXPECT_EQ(Grid.Col(), 4); // only the event
    // The left click, the first right click and this one; the press in the corner is missing.
    ASSERT_EQ(downs.size(), 3);
    EXPECT_EQ(downs[2].first, Qt::RightButton);

    // A class caption (fixed row) makes that column current; the grid
    // keeps Row at 1 or more.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Centre(6, 0));
    EXPECT_EQ(Grid.Col(), 6);
    // The click asks for row 0, which is clamped to 1 although row 3 was current before.
    EXPECT_EQ(Grid.Row(), 1);
}

// The press fixes one corner of the selection and the moves shift the opposite one. The current
// cell stays where the drag began, at column 2.
TEST_F(GridTest, DraggingExtendsTheSelection)
{
    Grid.resize(300, 200);
    // Off by default, so it has to be set before a drag can extend the selection.
    Grid.MultiSelect = true;
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, Centre(2, 2));
    QTest::mouseMove(Grid.viewport(), Centre(4, 3));
    EXPECT_EQ(Grid.Selection, (TGridRect{2, 2, 4, 3}));
    QTest::mouseMove(Grid.viewport(), Centre(0, 1)); // a fixed column: nothing
    EXPECT_EQ(Grid.Selection, (TGridRect{2, 2, 4, 3}));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, Centre(4, 3));
    QTest::mouseMove(Grid.viewport(), Centre(5, 4)); // no drag any more
    EXPECT_EQ(Grid.Selection, (TGridRect{2, 2, 4, 3}));
    EXPECT_EQ(Grid.Col(), 2);
}

// Reaching the last visible column scrolls by one, which lets a drag go on beyond the edge of the
// control.
TEST_F(GridTest, DraggingOntoTheLastVisibleColumnScrolls)
{
    Grid.resize(200, 200); // columns 1 to 6 visible, column 6 in part
    Grid.MultiSelect = true;
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, Centre(2, 2));
    // Column 6 starts at 180, so 190 is in its visible part.
    QTest::mouseMove(Grid.viewport(), QPoint(190, Centre(6, 2).y()));
    EXPECT_EQ(Grid.LeftCol(), 2);
    // The selection ends at column 6, the cell under the mouse before the scroll. Afterwards x 190
    // belongs to column 7, so looking the cell up again would give another result.
    EXPECT_EQ(Grid.Selection, (TGridRect{2, 2, 6, 2}));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(190, Centre(6, 2).y()));
}

TEST_F(GridTest, DoubleClickSelectsAndTells)
{
    Grid.resize(300, 200);
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    int doubleClicks = 0;
    Grid.OnDblClick = [&](TCustomDravoGrid *sender) {
        EXPECT_EQ(sender, &Grid);
        ++doubleClicks;
    };
    // QTest sends an ordinary press and release ahead of the double click, so a count of 1 shows
    // that these do not raise OnDblClick.
    QTest::mouseDClick(Grid.viewport(), Qt::LeftButton, {}, Centre(5, 4));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(Grid.Col(), 5);
    EXPECT_EQ(Grid.Row(), 4);
}

// The control is large enough to show all cells, so keys and wheel move the current cell without
// any scrolling.
TEST_F(GridTest, KeysAndWheelMoveTheCurrentCell)
{
    Grid.resize(400, 400);
    struct Step {
        Qt::Key key;
        int col, row;
    };
    // Each step starts from the cell that the one before reached, beginning at (1, 1), so the
    // order matters. End and PageDown leave the cell alone.
    const Step steps[] = {
        {Qt::Key_Up, 1, 1}, // Row stays at FixedRows
        {Qt::Key_Down, 1, 2}, {Qt::Key_Right, 2, 2},    {Qt::Key_Right, 3, 2},
        {Qt::Key_Left, 2, 2}, {Qt::Key_Left, 1, 2},     {Qt::Key_Left, 1, 2}, // stays at FixedCols
        {Qt::Key_End, 1, 2},  {Qt::Key_PageDown, 1, 2},
    };
    for (const Step &s : steps) {
        QTest::keyClick(&Grid, s.key);
        EXPECT_EQ(Grid.Col(), s.col) << s.key;
        EXPECT_EQ(Grid.Row(), s.row) << s.key;
    }
    Grid.SetCol(9);
    QTest::keyClick(&Grid, Qt::Key_Right); // kept at the last column
    EXPECT_EQ(Grid.Col(), 9);
    QTest::keyClick(&Grid, Qt::Key_Home);
    EXPECT_EQ(Grid.Col(), 1);
    Grid.SetRow(9);
    QTest::keyClick(&Grid, Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 9);

    // The keys above have raised events too, so the wheel's changes are counted from here.
    const int before = Changes;
    // An angle of -120 is one notch towards the user and moves one row down; +120 moves one row
    // up.
    QWheelEvent towards(QPointF(50, 50), Grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid.viewport(), &towards);
    EXPECT_EQ(Grid.Row(), 9); // already the last row: nothing
    QWheelEvent away(QPointF(50, 50), Grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid.viewport(), &away);
    EXPECT_EQ(Grid.Row(), 8);
    // An accepted wheel event is not passed on to the parent widget.
    EXPECT_TRUE(away.isAccepted());
    QApplication::sendEvent(Grid.viewport(), &towards);
    EXPECT_EQ(Grid.Row(), 9);
    // Three of the four checks follow a wheel event, but the first event met the last row and
    // changed nothing, so two changes are added.
    EXPECT_EQ(Changes, before + 2);
}

// The bar counts columns and not pixels: its value is LeftCol, and its page is the number of
// columns that fit at the far end.
TEST(GridScrollBars, RangeAndPageFollowTheColumnsThatFit)
{
    TCustomDravoGrid grid;
    grid.SetColumns(20);
    grid.SetRows(5); // all rows fit: no vertical bar
    grid.resize(200, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Room 200 - 4 - 30 = 166: five trailing columns of 30 fit.
    QScrollBar *bar = grid.horizontalScrollBar();
    EXPECT_TRUE(grid.ScrollBarShown(Qt::Horizontal));
    EXPECT_FALSE(grid.ScrollBarShown(Qt::Vertical));
    // The smallest LeftCol is the number of fixed columns.
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->pageStep(), 5);
    // The last column is 19. With 15 as the first one shown, columns 15 to 19 fill the page of
    // five, so scrolling further would leave empty room.
    EXPECT_EQ(bar->maximum(), 19 - 4);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(grid.verticalScrollBar()->isVisible());

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid.LeftCol(), 2);
    // One page on from column 2 is 2 + 5 = 7.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid.LeftCol(), 7);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid.LeftCol(), 15);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd); // kept within the range
    EXPECT_EQ(grid.LeftCol(), 15);

    // Column 3 is left of LeftCol 15, so it becomes the first one shown, and the bar has to follow
    // a scroll that it did not start.
    grid.SetCol(3); // the current cell moves the bar
    EXPECT_EQ(grid.LeftCol(), 3);
    EXPECT_EQ(bar->value(), 3);

    grid.SetScrollBars(ssNone);
    EXPECT_FALSE(grid.ScrollBarShown(Qt::Horizontal));
    EXPECT_EQ(grid.ScrollBars(), ssNone);
}

// Thirty rows of 20 need 600 and bring up the vertical bar, while four columns of 30 fit beside
// it.
TEST(GridScrollBars, VerticalBarNarrowsTheUsableWidth)
{
    TCustomDravoGrid grid;
    grid.SetColumns(4);
    grid.SetRows(30);
    grid.resize(200, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.ScrollBarShown(Qt::Vertical));
    EXPECT_FALSE(grid.ScrollBarShown(Qt::Horizontal));
    // Taken from the style, so the widths below hold whatever the thickness of the bar.
    const int extent = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    EXPECT_EQ(grid.viewport()->width(), 200 - 4 - extent);
    // Columns 0 to 2 take 90, so column 3 ends one pixel past the client area, which is still
    // within the two extra pixels.
    grid.SetColWidth(3, 196 - extent - 90 + 1); // no longer fits beside the bar
    grid.SetCol(3);
    EXPECT_EQ(grid.LeftCol(), 1); // usable width for the current cell is 2 wider
    // Now it ends three pixels past the client area, one more than allowed, so the grid scrolls by
    // one column.
    grid.SetColWidth(3, 196 - extent - 90 + 3);
    grid.SetCol(3);
    EXPECT_EQ(grid.LeftCol(), 2);
}

} // namespace
