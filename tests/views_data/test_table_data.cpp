// The table's rows, cells and items: defaults, counts, invisible cells,
// the layout in table units, the cursor and its clamps, the update
// brackets, the hit test under zoom and the scrolling that keeps the
// cursor in view.

#include "views/table/data/table_data.h"
#include "views/table/data/table_rounding.h"

#include "views_data/table_test_util.h"

#include <gtest/gtest.h>

using namespace DravoTable;

namespace {

// A table that counts its OnChange calls.
struct CountingTable : TDravoTableData {
    // Tests set this back to 0 where the setup may already have fired.
    int Changes = 0;
    CountingTable()
    {
        OnChange = [this](TDravoTableData *sender) {
            EXPECT_EQ(sender, this);
            ++Changes;
        };
    }
};

} // namespace

// New rows start with no cells, so the row is checked empty first and then given one cell, whose
// own defaults follow.
TEST(TableData, DefaultsOfTableRowCellAndItem)
{
    TDravoTableData table;
    EXPECT_EQ(table.Rows(), 0);
    EXPECT_EQ(table.Col(), 1);
    EXPECT_EQ(table.Row(), 1);
    EXPECT_EQ(table.FixedCols(), 1);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(table.BorderWidth(), 5);
    EXPECT_EQ(table.Zoom(), 100);
    EXPECT_EQ(table.SelectionColor(), 15717303);
    EXPECT_EQ(table.ScrollBars(), ssBoth);
    EXPECT_FALSE(table.PrintColor);
    EXPECT_FALSE(table.Exporting());
    EXPECT_FALSE(table.IsPrinting());
    EXPECT_EQ(table.TotalColWidth(), 0);
    EXPECT_EQ(table.TotalRowHeight(), 0);

    table.SetRows(1);
    TDravoTableRow *row = table.DravoTableRows.Items(0);
    EXPECT_EQ(row->Height, 20);
    EXPECT_EQ(row->Cols(), 0);
    EXPECT_EQ(row->Width(), 0);
    row->SetCols(1);
    // The column comes first in Cells(), here and in the tests below.
    const TDravoTableCell *cell = table.Cells(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Width(), 30);
    EXPECT_TRUE(cell->Visible);
    EXPECT_EQ(cell->Color, clWindow);
    EXPECT_EQ(cell->HeaderStatus, hsNotVisible);
    EXPECT_EQ(cell->BottomPenStyle, Qt::SolidLine);
    EXPECT_EQ(cell->Row(), 0);
    EXPECT_EQ(cell->Col(), 0);

    const TDravoTableCellItem item;
    EXPECT_EQ(item.ImageIndex, -1);
    EXPECT_EQ(item.StateIndex, -1);
    EXPECT_EQ(item.FontSize, 8);
    EXPECT_TRUE(item.MultiLine);
    EXPECT_EQ(item.BackColor, clNone);
    EXPECT_EQ(item.HorizontalAlignment, haLeft);
    EXPECT_EQ(item.HorizontalImageAlignment, haCenter);
    EXPECT_EQ(item.VerticalAlignment, vaTop);
    EXPECT_EQ(item.ItemAlignment, iaFull);
    EXPECT_EQ(item.Picture, nullptr);
}

TEST(TableData, CellsOutsideTheTableAreNull)
{
    TDravoTableData table;
    EXPECT_EQ(table.Cells(0, 0), nullptr); // empty table
    FillTable(table, 3, 4);
    // Row 1 lies inside the table but has no cells, so its columns 0 and 3 must give null just as
    // places past the edges do.
    table.DravoTableRows.Items(1)->SetCols(0); // a row without cells
    struct {
        int c, r;
    } const outside[] = {{0, 3}, {-1, 0}, {4, 0}, {0, -1}, {0, 1}, {3, 1}};
    for (const auto &p : outside)
        EXPECT_EQ(table.Cells(p.c, p.r), nullptr) << p.c << "," << p.r;
    // The last column of the last row is still inside, which pins the limits from the other side.
    EXPECT_NE(table.Cells(3, 2), nullptr);
}

TEST(TableData, RowCountsAndColumnCounts)
{
    TDravoTableData table;
    // A negative count ends as an empty table.
    table.SetRows(-3);
    EXPECT_EQ(table.Rows(), 0);
    table.SetRows(5);
    ASSERT_EQ(table.Rows(), 5);
    for (const TDravoTableRow *row : table.DravoTableRows) {
        EXPECT_EQ(row->Height, 20);
        EXPECT_EQ(row->Cols(), 0);
    }
    // Rows count with their height even while they have no cells: 5 times 20.
    EXPECT_EQ(table.TotalRowHeight(), 100);
    table.DravoTableRows.Items(4)->SetCols(3);
    TDravoTableCell *kept = table.Cells(0, 4);
    table.DravoTableRows.Items(4)->SetCols(2);
    // Shrinking a row removes cells from its end. The cells that stay are the same objects, so
    // pointers to them remain good.
    EXPECT_EQ(table.Cells(0, 4), kept);
    EXPECT_EQ(table.Cells(2, 4), nullptr);
    table.SetRows(2);
    EXPECT_EQ(table.Rows(), 2);
}

TEST(TableData, FixedRowsOutOfRangeAreIgnored)
{
    TDravoTableData table;
    FillTable(table, 4, 2);
    // A value out of range is dropped and not clamped: 5 for four rows leaves the old 1, where a
    // clamp would give 4. The row count itself is still allowed.
    table.SetFixedRows(table.Rows() + 1);
    EXPECT_EQ(table.FixedRows(), 1);
    table.SetFixedRows(-1);
    EXPECT_EQ(table.FixedRows(), 1);
    table.SetFixedRows(4);
    EXPECT_EQ(table.FixedRows(), 4);
}

TEST(TableData, InvisibleCellTakesNoRoomAndKeepsItsWidth)
{
    TDravoTableData table;
    FillTable(table, 2, 3, 40);
    TDravoTableCell *cell = table.Cells(1, 0);
    cell->SetWidth(55);
    // 40 + 55 + 40. Hiding the middle cell leaves 80, so the total, which is the widest row, falls
    // to the 120 of row 1.
    EXPECT_EQ(table.DravoTableRows.Items(0)->Width(), 135);
    cell->Visible = false;
    EXPECT_EQ(cell->Width(), 0);
    EXPECT_EQ(cell->StoredWidth(), 55);
    EXPECT_EQ(table.DravoTableRows.Items(0)->Width(), 80);
    EXPECT_EQ(table.TotalColWidth(), 120); // row 1 is now the widest
    // Cell 2 now starts where the hidden cell did, right after the 40 of cell 0.
    EXPECT_EQ(table.DravoTableRows.Items(0)->ColLeft(2), 40);
    cell->Visible = true;
    EXPECT_EQ(cell->Width(), 55);
    EXPECT_EQ(table.TotalColWidth(), 135);
}

TEST(TableData, ColLeftAndRowTopFollowFixedPartsAndScrolling)
{
    TDravoTableData table;
    table.SetControlSize(104, 84); // a client of 100 x 80 without bars
    FillTable(table, 10, 6, 50, 20);
    const TDravoTableRow *row = table.DravoTableRows.Items(0);
    EXPECT_EQ(row->ColLeft(0), 0);
    EXPECT_EQ(row->ColLeft(3), 150);
    EXPECT_EQ(table.RowTop(4), 80);

    table.SetZoom(50);
    // Scroll positions are pixels and the offsets are table units, so at a zoom of 50 the offset
    // is twice the position.
    table.SetScrollPosition(sbHorizontal, 25); // 50 table units
    table.SetScrollPosition(sbVertical, 15);   // 30 table units
    EXPECT_EQ(table.HorzScrollOffset(), 50);
    EXPECT_EQ(table.VertScrollOffset(), 30);
    EXPECT_EQ(row->ColLeft(0), 0); // fixed
    EXPECT_EQ(row->ColLeft(1), 0); // 50 - 50
    EXPECT_EQ(row->ColLeft(3), 100);
    EXPECT_EQ(table.RowTop(0), 0);
    // Row 1 starts at 20 and is shifted by 30, so its top lies above the client. Row 4 goes from
    // 80 to 50, while the fixed row 0 does not move.
    EXPECT_EQ(table.RowTop(1), -10);
    EXPECT_EQ(table.RowTop(4), 50);
}

TEST(TableData, CursorClampsInTheirOrder)
{
    CountingTable table;
    FillTable(table, 6, 5);
    // Rows of unequal length are what make the clamping order visible: row 2 ends at column 2 and
    // row 3 has no cells.
    table.DravoTableRows.Items(2)->SetCols(3);
    table.DravoTableRows.Items(3)->SetCols(0);

    table.SetRow(1);
    table.SetCol(1000);
    EXPECT_EQ(table.Col(), 4); // the last cell of the cursor row
    table.SetCol(-7);
    EXPECT_EQ(table.Col(), 1); // FixedCols
    table.SetRow(-5);
    EXPECT_EQ(table.Row(), 1); // FixedRows
    table.SetRow(99);
    EXPECT_EQ(table.Row(), 5);

    // The column is clamped against the row the cursor leaves.
    table.SetColRow(4, 1);
    // Column 4 is checked against row 1, which has it, before the row changes. The cursor may
    // therefore stand on a column that its new row lacks.
    table.SetColRow(4, 2);
    EXPECT_EQ(table.Col(), 4);
    EXPECT_EQ(table.Row(), 2);
    table.SetColRow(4, 1);
    table.SetRow(2);
    table.SetCol(4); // now against row 2 with three cells
    EXPECT_EQ(table.Col(), 2);
    // A row without cells: above the last (-1) comes first, then FixedCols.
    table.SetRow(3);
    table.SetCol(2);
    // With no cells the last column is -1. Applying FixedCols after that limit lifts the result to
    // 1; the other order would leave the cursor at -1.
    EXPECT_EQ(table.Col(), 1);
}

TEST(TableData, OnChangeOncePerOutermostBracket)
{
    CountingTable table;
    FillTable(table, 6, 5);
    table.SetCol(2);
    EXPECT_EQ(table.Changes, 1); // outside a bracket every set fires
    table.Changes = 0;

    table.BeginUpdate();
    table.BeginUpdate();
    table.SetCol(3);
    table.SetRow(4);
    table.SetColRow(1, 2);
    table.EndUpdate();
    // The inner EndUpdate only lowers the count. The three moves so far stay silent until the
    // outer bracket closes, and then make one call together.
    EXPECT_EQ(table.Changes, 0);
    table.SetCol(2);
    table.EndUpdate();
    EXPECT_EQ(table.Changes, 1);
    EXPECT_EQ(table.UpdateCount(), 0);

    // SetColRow is a bracket of its own.
    table.SetColRow(3, 3);
    // Column and row both move here, yet the count rises by one.
    EXPECT_EQ(table.Changes, 2);

    // A stray EndUpdate does not open the next bracket early.
    table.EndUpdate();
    // Had the count gone to -1, the next BeginUpdate would bring it just to 0, and the SetCol
    // inside that bracket would fire at once.
    EXPECT_EQ(table.UpdateCount(), 0);
    table.BeginUpdate();
    table.SetCol(1);
    EXPECT_EQ(table.Changes, 2);
    table.EndUpdate();
    EXPECT_EQ(table.Changes, 3);

    // Nothing is fired without a handler.
    table.OnChange = nullptr;
    // There is nothing to compare: the call just has to return without trying to run the empty
    // handler.
    table.Change();
}

TEST(TableData, CursorMovesAndHomeAndEnd)
{
    CountingTable table;
    // With one fixed row and one fixed column the cursor can move over columns 1 to 2 and rows 1
    // to 3, and each move past an end must leave it where it is.
    FillTable(table, 4, 3);
    table.SetColRow(1, 1);
    table.DoUp();
    EXPECT_EQ(table.Row(), 1); // not into the fixed rows
    table.DoLeft();
    EXPECT_EQ(table.Col(), 1);
    table.DoDown();
    table.DoDown();
    table.DoDown();
    EXPECT_EQ(table.Row(), 3);
    table.DoRight();
    table.DoRight();
    EXPECT_EQ(table.Col(), 2);
    table.DoHome();
    EXPECT_EQ(table.Col(), 1);
    EXPECT_EQ(table.Row(), 1);
    table.DoEnd();
    EXPECT_EQ(table.Col(), 2);
    EXPECT_EQ(table.Row(), 3);

    table.ResetRowCol();
    // ResetRowCol puts the cursor on the fixed corner, a place SetCol and SetRow would refuse by
    // raising it to 1.
    EXPECT_EQ(table.Col(), 0);
    EXPECT_EQ(table.Row(), 0);
    const int before = table.Changes;
    table.InitCursor();
    EXPECT_EQ(table.Col(), 1);
    EXPECT_EQ(table.Row(), 1);
    // InitCursor moves the cursor back to the first scrolling cell without telling OnChange.
    EXPECT_EQ(table.Changes, before);
}

TEST(TableData, ZoomIsClamped)
{
    TDravoTableData table;
    const struct {
        // Values outside 10 to 100 end at the nearer limit, unlike the fixed rows, where they are
        // ignored.
        int set, read;
    } cases[] = {{5, 10}, {150, 100}, {10, 10}, {55, 55}, {-20, 10}};
    for (const auto &c : cases) {
        table.SetZoom(c.set);
        EXPECT_EQ(table.Zoom(), c.read) << c.set;
    }
}

TEST(TableData, ItemAtIncludesBothEdgesUnderZoom)
{
    TDravoTableData table;
    table.SetScrollBars(ssNone);
    FillTable(table, 3, 3, 100, 40); // cells at x 0, 100, 200; rows at y 0, 40, 80
    // An edge shared by two cells belongs to the earlier one: x 100 is still column 0 and 101 is
    // column 1. At a zoom of 50 that edge lies at pixel 50, and at 10 it lies at 10. The outer
    // edges, 300 and 120, are inside too. A column of -1 stands for no cell.
    struct {
        int zoom, x, y, col, row;
    } const cases[] = {
        {100, 0, 0, 0, 0},      {100, 100, 10, 0, 0},   {100, 101, 10, 1, 0}, {100, 300, 120, 2, 2},
        {100, 301, 10, -1, -1}, {100, 10, 121, -1, -1}, {100, 150, 40, 1, 0}, {100, 150, 41, 1, 1},
        {50, 50, 20, 0, 0},     {50, 51, 21, 1, 1},     {50, 150, 60, 2, 2},  {50, 151, 5, -1, -1},
        {10, 10, 4, 0, 0},      {10, 11, 5, 1, 1},      {10, 30, 12, 2, 2},   {10, 31, 5, -1, -1},
    };
    for (const auto &c : cases) {
        table.SetZoom(c.zoom);
        const TDravoTableCell *cell = table.ItemAt(c.x, c.y);
        if (c.col < 0) {
            EXPECT_EQ(cell, nullptr) << c.zoom << ": " << c.x << "," << c.y;
        } else {
            ASSERT_NE(cell, nullptr) << c.zoom << ": " << c.x << "," << c.y;
            EXPECT_EQ(cell->Col(), c.col) << c.zoom << ": " << c.x << "," << c.y;
            EXPECT_EQ(cell->Row(), c.row) << c.zoom << ": " << c.x << "," << c.y;
        }
    }
}

TEST(TableData, ItemAtLooksAtTheZoomedPointAndSkipsInvisibleCells)
{
    TDravoTableData table;
    table.SetScrollBars(ssNone);
    FillTable(table, 8, 10, 100, 100); // 1000 x 800 units
    table.SetZoom(50);
    const TDravoTableCell *cell = table.ItemAt(250, 100); // table point (500, 200)
    ASSERT_NE(cell, nullptr);
    // The point lies on the corner shared by four cells, and the earlier column and row win. Taken
    // without the zoom, (250, 100) would give column 2 of row 0.
    EXPECT_EQ(cell->Col(), 4);
    EXPECT_EQ(cell->Row(), 1);

    table.SetZoom(100);
    // The hidden cell has no width and starts at x 0, as cell 1 now does. Since edges count as
    // inside, it would match this point if it were not skipped.
    table.Cells(0, 5)->Visible = false;
    cell = table.ItemAt(0, 550);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Col(), 1);
}

TEST(TableData, SelectCellAtMovesTheCursorOnce)
{
    CountingTable table;
    table.SetScrollBars(ssNone);
    FillTable(table, 4, 4);
    // The table is 120 by 80, so this point misses it: the call reports false and leaves the
    // cursor and OnChange alone.
    EXPECT_FALSE(table.SelectCellAt(500, 500));
    EXPECT_EQ(table.Changes, 0);
    // Column 2 starts at 60 and row 2 at 40. Both parts of the cursor change, but the handler
    // hears of it once.
    EXPECT_TRUE(table.SelectCellAt(65, 45)); // cell 2 of row 2
    EXPECT_EQ(table.Col(), 2);
    EXPECT_EQ(table.Row(), 2);
    EXPECT_EQ(table.Changes, 1);
}

TEST(TableData, ScrollRangesFollowZoomAndFixedParts)
{
    TDravoTableData table;
    table.SetControlSize(204, 104);   // 200 x 100 before any bar
    FillTable(table, 20, 10, 50, 20); // 500 x 400 units
    table.UpdateScrollRange();
    EXPECT_TRUE(table.ScrollBarInUse(sbHorizontal));
    EXPECT_TRUE(table.ScrollBarInUse(sbVertical));
    // Each page is the client less the other bar (16) and the fixed cell
    // or row; each range the table less the fixed part.
    EXPECT_EQ(table.ScrollPage(sbHorizontal), 200 - 16 - 50);
    EXPECT_EQ(table.ScrollMax(sbHorizontal), 450);
    EXPECT_EQ(table.ScrollPage(sbVertical), 100 - 16 - 20);
    EXPECT_EQ(table.ScrollMax(sbVertical), 380);

    table.SetZoom(50); // 250 x 200 pixels
    // The fixed part shrinks with the zoom as well, so 25 and not 50 goes off the 250 pixels.
    EXPECT_EQ(table.ScrollMax(sbHorizontal), 250 - 25);
    EXPECT_EQ(table.ScrollMax(sbVertical), 200 - 10);
    table.SetZoom(10); // 50 x 40 pixels: nothing to scroll
    EXPECT_FALSE(table.ScrollBarInUse(sbHorizontal));
    EXPECT_FALSE(table.ScrollBarInUse(sbVertical));
    // Without a bar in use a new position has no effect and stays 0.
    table.SetScrollPosition(sbVertical, 30);
    EXPECT_EQ(table.ScrollPosition(sbVertical), 0);
}

TEST(TableData, SetColAndSetRowScrollTheCursorIntoView)
{
    TDravoTableData table;
    table.SetScrollBars(ssNone);
    FillTable(table, 40, 20, 50, 20);
    table.SetScrollBars(ssBoth);
    table.SetControlSize(204, 104);
    const int clientW = table.ClientWidth(); // less the vertical bar
    const int clientH = table.ClientHeight();
    table.SetCol(10); // cells 1 to 9 before it: 450, the cell 50, fixed 50
    // The right edge of cell 10 is at 550, and the table scrolls just far enough to bring that
    // edge to the client's right side.
    EXPECT_EQ(table.ScrollPosition(sbHorizontal), 450 + 50 + 50 - clientW);
    table.SetCol(2);
    // Cell 2 now lies left of the view, so it is placed directly after the fixed column: its left
    // edge 100 less the fixed 50.
    EXPECT_EQ(table.ScrollPosition(sbHorizontal), 50);
    table.SetRow(30);
    // The same rule downwards: the bottom of row 30 is at 31 * 20 = 620.
    EXPECT_EQ(table.ScrollPosition(sbVertical), 29 * 20 + 20 + 20 - clientH);
    table.SetZoom(50);
    table.SetRow(2);
    // Row 2 starts at 40 and belongs under the fixed row, so 20 units are scrolled, which is 10
    // pixels at this zoom.
    EXPECT_EQ(table.ScrollPosition(sbVertical), 10);
    EXPECT_EQ(table.VertScrollOffset(), 20);
}

TEST(TableData, ShowCursorBlockScrollsTheTaggedBlockIntoView)
{
    TDravoTableData table;
    table.SetScrollBars(ssNone);
    FillTable(table, 30, 12, 50, 20);
    // A block of tag 7: cells 8 and 9 of rows 20 to 23.
    for (int r = 20; r <= 23; ++r)
        for (int c = 8; c <= 9; ++c)
            table.Cells(c, r)->Tag = 7;
    table.SetScrollBars(ssBoth);
    table.SetControlSize(304, 204);
    table.ResetRowCol();
    table.InitCursor();
    table.SetColRow(8, 21);
    // SetColRow has already scrolled the cursor's cell into view. Both positions go back to 0 so
    // that the result comes from ShowCursorBlock alone.
    table.SetScrollPosition(sbHorizontal, 0);
    table.SetScrollPosition(sbVertical, 0);
    table.ShowCursorBlock();
    const int availableW = table.ClientWidth() - 50;
    const int availableH = table.ClientHeight() - 20;
    // Right edge of cell 9 is 7 cells after the fixed one, plus two.
    EXPECT_EQ(table.ScrollPosition(sbHorizontal), 9 * 50 - availableW);
    // Rows 1 to 23 below the fixed row.
    EXPECT_EQ(table.ScrollPosition(sbVertical), 23 * 20 - availableH);

    // No block for a tag of 0.
    table.Cells(8, 21)->Tag = 0;
    table.SetScrollPosition(sbVertical, 0);
    table.ShowCursorBlock();
    EXPECT_EQ(table.ScrollPosition(sbVertical), 0);
}

TEST(TableData, WritingACellTakesOverTheOtherCellButNotItsPlace)
{
    struct RepaintCounting : TDravoTableData {
        int Repaints = 0;
        // Counting in place of the real repaint shows how often a write asks for one.
        void Invalidate() override { ++Repaints; }
    } table;
    table.SetRows(2);
    for (TDravoTableRow *row : table.DravoTableRows)
        row->SetCols(3);
    int match = 0;
    TDravoTableCell *source = table.Cells(0, 0);
    source->FrameTop = source->FrameLeft = true;
    source->Color = 0x123456;
    // Just the address matters: Data must be carried over as the same pointer.
    source->Data = &match;
    source->Tag = 7;
    source->BottomPenStyle = psUserStyle;
    source->SetWidth(80);
    source->Visible = false;
    source->ReplaceColorWhenPrinting = source->Indicator = true;
    source->HeaderColor = clRed;
    source->HeaderStatus = hsVisible;
    source->Progress = 40;
    TDravoTableCellItem *text = source->Items.Add();
    text->Text = QStringLiteral("Smit & <Jansen>");
    text->FontBold = true;
    text->ItemAlignment = iaTopHalf;
    source->Items.Add()->ImageIndex = 3;
    TDravoTableCell *target = table.Cells(2, 1);
    target->Items.Add()->Text = QStringLiteral("old");

    // The setup may have asked for repaints of its own, so counting starts right before the write.
    table.Repaints = 0;
    ASSERT_TRUE(table.SetCells(2, 1, *source));
    EXPECT_EQ(table.Repaints, 1);
    EXPECT_EQ(table.Cells(2, 1), target) << "the cell written is the same object";
    // Row and column stay those of the target, not the source's (0, 0), while the other values
    // checked below are taken over.
    EXPECT_EQ(target->Row(), 1);
    EXPECT_EQ(target->Col(), 2);
    EXPECT_TRUE(target->FrameTop && target->FrameLeft);
    EXPECT_FALSE(target->FrameBottom || target->FrameRight);
    EXPECT_EQ(target->Color, TColor(0x123456));
    EXPECT_EQ(target->Data, &match);
    EXPECT_EQ(target->Tag, 7);
    EXPECT_EQ(target->BottomPenStyle, psUserStyle);
    EXPECT_EQ(target->Width(), 0) << "invisible";
    // Width() reads 0 because Visible was copied too. The stored width shows that the 80 came
    // along with it.
    EXPECT_EQ(target->StoredWidth(), 80);
    EXPECT_TRUE(target->ReplaceColorWhenPrinting && target->Indicator);
    EXPECT_EQ(target->HeaderColor, clRed);
    EXPECT_EQ(target->HeaderStatus, hsVisible);
    EXPECT_EQ(target->Progress, 40);
    ASSERT_EQ(target->Items.Count(), 2) << "the old items are gone";
    EXPECT_EQ(target->Items.Items(0)->Text, QStringLiteral("Smit & <Jansen>"));
    EXPECT_TRUE(target->Items.Items(0)->FontBold);
    EXPECT_EQ(target->Items.Items(0)->ItemAlignment, iaTopHalf);
    EXPECT_EQ(target->Items.Items(1)->ImageIndex, 3);
    // The items are copies of their own.
    EXPECT_NE(target->Items.Items(0), text);
    text->Text = QStringLiteral("changed");
    EXPECT_EQ(target->Items.Items(0)->Text, QStringLiteral("Smit & <Jansen>"));

    // A cell written with itself, and a place outside the table.
    table.Repaints = 0;
    // Clearing the target's items before copying would empty the source as well when both are one
    // cell. The count of 2 shows that this does not happen.
    EXPECT_TRUE(table.SetCells(2, 1, *target));
    EXPECT_EQ(target->Items.Count(), 2);
    EXPECT_FALSE(table.SetCells(3, 1, *source));
    EXPECT_FALSE(table.SetCells(0, 2, *source));
    EXPECT_FALSE(table.SetCells(-1, 0, *source));
    // The one repaint belongs to the cell written with itself. The three refused writes ask for
    // none.
    EXPECT_EQ(table.Repaints, 1);
    EXPECT_EQ(table.Cells(1, 0)->Items.Count(), 0);
}

TEST(TableRounding, HalvesGoToTheEvenNeighbour)
{
    using namespace ViewRounding;
    // Ordinary rounding would give 3 here. Rounding a half to the even neighbour sends 2.5 down to
    // 2 but 3.5 up to 4, and -2.5 to -2.
    EXPECT_EQ(ScalePercent(5, 50), 2);  // 2.5
    EXPECT_EQ(ScalePercent(7, 50), 4);  // 3.5
    EXPECT_EQ(ScalePercent(25, 10), 2); // 2.5
    EXPECT_EQ(ScalePercent(-5, 50), -2);
    EXPECT_EQ(UnscalePercent(25, 50), 50);
    EXPECT_EQ(UnscalePercent(1, 40), 2); // 2.5
    // Unscaling divides by the percentage: 3 * 100 / 40 is 7.5, and the even neighbour is 8.
    EXPECT_EQ(UnscalePercent(3, 40), 8); // 7.5
    // The third argument is the second colour's share out of 255, so the first keeps 189 of 255. A
    // share of 255 gives the second colour unchanged.
    EXPECT_EQ(BlendChannel(255, 0, 66), 189);
    EXPECT_EQ(BlendChannel(100, 0, 66), 74); // 74.12
    EXPECT_EQ(BlendChannel(0, 255, 255), 255);
}
