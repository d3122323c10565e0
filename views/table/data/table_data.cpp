/*
 * Keeps the cells of a table whose rows each hold their own list of cells, together with the
 * cursor (FCol, FRow), zoom and scroll state, and works out layout, hit tests and scrolling from
 * them. Widths, heights and the results of ColLeft and RowTop are in unzoomed units, while scroll
 * positions and client sizes are in zoomed pixels; ScalePercent and UnscalePercent convert between
 * the two. Changes to size, zoom or fixed parts run UpdateScrollRange, which must be current
 * before a scroll position can be set, because positions are clamped to it. Cursor moves clamp the
 * cursor, scroll it into view and report through Change, which BeginUpdate and EndUpdate hold
 * back.
 */
#include "views/table/data/table_data.h"

#include "views/table/data/table_rounding.h"

#include <algorithm>

using namespace DravoTable;
using ViewRounding::ScalePercent;
using ViewRounding::UnscalePercent;

// ---------------------------------------------------------------------------
// Cells and rows

int TDravoTableCell::Row() const
{
    return FRow ? FRow->Index() : -1;
}

// Found by searching the row for this cell's address, so the cost grows with the number of
// columns. A cell without a row gives -1.
int TDravoTableCell::Col() const
{
    return FRow ? FRow->DravoTableCells.IndexOf(this) : -1;
}

// Copies the contents but not FRow, so the cell keeps its own place in the table.
void TDravoTableCell::Assign(const TDravoTableCell &ASource)
{
    // Without this check Items.Clear below would empty the source as well.
    if (&ASource == this)
        return;
    FrameTop = ASource.FrameTop;
    FrameBottom = ASource.FrameBottom;
    FrameRight = ASource.FrameRight;
    FrameLeft = ASource.FrameLeft;
    Color = ASource.Color;
    Data = ASource.Data;
    Tag = ASource.Tag;
    LeftPenStyle = ASource.LeftPenStyle;
    TopPenStyle = ASource.TopPenStyle;
    BottomPenStyle = ASource.BottomPenStyle;
    RightPenStyle = ASource.RightPenStyle;
    Visible = ASource.Visible;
    ReplaceColorWhenPrinting = ASource.ReplaceColorWhenPrinting;
    Indicator = ASource.Indicator;
    HeaderColor = ASource.HeaderColor;
    HeaderStatus = ASource.HeaderStatus;
    Progress = ASource.Progress;
    FWidth = ASource.FWidth;
    // The items are rebuilt as copies, so the two cells do not share item objects.
    Items.Clear();
    for (int i = 0; i < ASource.Items.Count(); ++i)
        if (const TDravoTableCellItem *item = ASource.Items.Items(i))
            *Items.Add() = *item;
}

int TDravoTableRow::Width() const
{
    int sum = 0;
    for (const TDravoTableCell *cell : DravoTableCells)
        sum += cell->Width();
    return sum;
}

// Grows or shrinks at the right end, so the cells that remain keep their column index. A negative
// count is taken as 0. Only the row changes here; the table's scroll range is not recomputed.
void TDravoTableRow::SetCols(int value)
{
    value = std::max(value, 0);
    while (DravoTableCells.Count() > value)
        DravoTableCells.Remove(DravoTableCells.Items(DravoTableCells.Count() - 1));
    DravoTableCells.Reserve(value);
    while (DravoTableCells.Count() < value)
        DravoTableCells.Add();
}

TDravoTableData *TDravoTableRow::Table() const
{
    return FOwner ? FOwner->GetOwner() : nullptr;
}

int TDravoTableRow::Index() const
{
    return FOwner ? FOwner->IndexOf(this) : -1;
}

// The left edge in unzoomed units. With widths 30, 50, 50, 50, one fixed column and a scroll
// offset of 40, column 2 starts at 30 - 40 + 50 = 40. An index past the last column gives the
// right edge of the row.
int TDravoTableRow::ColLeft(int aCol) const
{
    const TDravoTableData *table = Table();
    const int fixedCols = table ? table->FixedCols() : 0;
    int left = 0;
    const int fixedEnd = std::min({aCol, fixedCols, Cols()});
    for (int c = 0; c < fixedEnd; ++c)
        left += DravoTableCells.Items(c)->Width();
    // Only scrolling columns move with the offset; a fixed column keeps its place whatever the
    // scroll position.
    if (aCol >= fixedCols) {
        left -= table ? table->HorzScrollOffset() : 0;
        const int end = std::min(aCol, Cols());
        for (int c = std::max(fixedCols, 0); c < end; ++c)
            left += DravoTableCells.Items(c)->Width();
    }
    return left;
}

// ---------------------------------------------------------------------------
// The table

TDravoTableData::TDravoTableData() : DravoTableRows(this) {}

TDravoTableData::~TDravoTableData() = default;

// Rows are added and removed at the bottom. The cursor and the number of fixed rows are left as
// they are, which is why loops over the fixed rows stop at the smaller of FFixedRows and Rows().
void TDravoTableData::SetRows(int value)
{
    value = std::max(value, 0);
    while (DravoTableRows.Count() > value)
        DravoTableRows.Remove(DravoTableRows.Items(DravoTableRows.Count() - 1));
    DravoTableRows.Reserve(value);
    while (DravoTableRows.Count() < value)
        DravoTableRows.Add();
    UpdateScrollRange();
    Invalidate();
}

TDravoTableCell *TDravoTableData::Cells(int c, int r) const
{
    const TDravoTableRow *row = DravoTableRows.Items(r);
    return row ? row->DravoTableCells.Items(c) : nullptr;
}

// Copies into the existing cell instead of replacing it, so pointers to that cell stay valid.
// Answers false when there is no such cell.
bool TDravoTableData::SetCells(int c, int r, const TDravoTableCell &AValue)
{
    TDravoTableCell *cell = Cells(c, r);
    if (!cell)
        return false;
    cell->Assign(AValue);
    Invalidate();
    return true;
}

// Rows may differ in width, so the widest one decides how far the table can scroll.
int TDravoTableData::TotalColWidth() const
{
    int widest = 0;
    for (const TDravoTableRow *row : DravoTableRows)
        widest = std::max(widest, row->Width());
    return widest;
}

int TDravoTableData::TotalRowHeight() const
{
    int sum = 0;
    for (const TDravoTableRow *row : DravoTableRows)
        sum += row->Height;
    return sum;
}

// The vertical counterpart of ColLeft: fixed rows ignore the scroll offset, and an index past the
// last row gives the bottom edge of the table.
int TDravoTableData::RowTop(int aRow) const
{
    int top = 0;
    const int fixedEnd = std::min({aRow, FFixedRows, Rows()});
    for (int r = 0; r < fixedEnd; ++r)
        top += DravoTableRows.Items(r)->Height;
    if (aRow >= FFixedRows) {
        top -= VertScrollOffset();
        const int end = std::min(aRow, Rows());
        for (int r = FFixedRows; r < end; ++r)
            top += DravoTableRows.Items(r)->Height;
    }
    return top;
}

// Converts the position from zoomed pixels to layout units: at 50 percent, position 100 is an
// offset of 200. Printing lays the table out from its start, so the offset is 0 then.
int TDravoTableData::HorzScrollOffset() const
{
    return FIsPrinting ? 0 : UnscalePercent(FScroll[sbHorizontal].Position, FZoom);
}

int TDravoTableData::VertScrollOffset() const
{
    return FIsPrinting ? 0 : UnscalePercent(FScroll[sbVertical].Position, FZoom);
}

// No upper limit is applied because each row has its own number of columns; the loops over fixed
// columns stop at the end of the row.
void TDravoTableData::SetFixedCols(int value)
{
    if (value == FFixedCols || value < 0)
        return;
    FFixedCols = value;
    UpdateScrollRange();
    Invalidate();
}

// More fixed rows than the table has are refused, so the rows must be set before the fixed rows.
void TDravoTableData::SetFixedRows(int value)
{
    if (value == FFixedRows || value < 0 || value > Rows())
        return;
    FFixedRows = value;
    UpdateScrollRange();
    Invalidate();
}

void TDravoTableData::SetBorderWidth(int value)
{
    FBorderWidth = value;
    Invalidate();
}

void TDravoTableData::SetSelectionColor(TColor value)
{
    FSelectionColor = value;
    Invalidate();
}

void TDravoTableData::SetImages(const TImageList *value)
{
    FImages = value;
    Invalidate();
}

void TDravoTableData::SetZoom(int value)
{
    // The lower bound also keeps the percentage away from zero, by which no size could be
    // converted back.
    FZoom = std::clamp(value, 10, 100);
    UpdateScrollRange();
    Invalidate();
}

// Reads as ssNone while UpdateScrollRange runs, which makes a nested call of it return at once.
TScrollStyle TDravoTableData::ScrollBars() const
{
    return FUpdatingScrollRange ? ssNone : FScrollBars;
}

void TDravoTableData::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    UpdateScrollRange();
}

// ---------------------------------------------------------------------------
// Cursor

void TDravoTableData::ScrollIntoView(TScrollBarKind kind, int fixed, int before, int size, int available)
{
    // All lengths are zoomed pixels, and before is measured from the end of the fixed part. With
    // available 200, fixed 30, before 200, size 50 and position 0, the visible stretch ends at
    // 170, short of 250, so the position becomes 250 + 30 - 200 = 80.
    int pos = ScrollPosition(kind);
    if (available + pos - fixed < before + size)
        pos = before + size + fixed - available;
    // Tested last so that the near edge wins when the cell is larger than the visible stretch.
    if (before < pos)
        pos = before;
    SetScrollPosition(kind, pos);
}

// Clamps, scrolls and calls Change even when the column stays the same. The limits come from the
// row in FRow.
void TDravoTableData::SetCol(int value)
{
    FCol = value;
    const TDravoTableRow *row = DravoTableRows.Items(FRow);
    const int count = row ? row->Cols() : 0;
    if (FCol > count - 1)
        FCol = count - 1;
    // The lower limit comes second and so prevails: in an empty row FCol becomes FFixedCols, not
    // -1. No cell exists there, and its width counts as 0 below.
    if (FCol < FFixedCols)
        FCol = FFixedCols;

    int fixed = 0, before = 0, w = 0;
    if (row) {
        for (int c = 0; c < std::min(FFixedCols, count); ++c)
            fixed += ScalePercent(row->DravoTableCells.Items(c)->Width(), FZoom);
        for (int c = FFixedCols; c < std::min(FCol, count); ++c)
            before += ScalePercent(row->DravoTableCells.Items(c)->Width(), FZoom);
        if (const TDravoTableCell *cell = row->DravoTableCells.Items(FCol))
            w = ScalePercent(cell->Width(), FZoom);
    }
    ScrollIntoView(sbHorizontal, fixed, before, w, ClientWidth());
    Change();
    Invalidate();
}

// Works like SetCol for rows: the lower limit prevails, and Change is called even for the same
// row.
void TDravoTableData::SetRow(int value)
{
    FRow = value;
    if (FRow > Rows() - 1)
        FRow = Rows() - 1;
    if (FRow < FFixedRows)
        FRow = FFixedRows;

    int fixed = 0, before = 0, h = 0;
    for (int r = 0; r < std::min(FFixedRows, Rows()); ++r)
        fixed += ScalePercent(DravoTableRows.Items(r)->Height, FZoom);
    for (int r = FFixedRows; r < std::min(FRow, Rows()); ++r)
        before += ScalePercent(DravoTableRows.Items(r)->Height, FZoom);
    if (const TDravoTableRow *row = DravoTableRows.Items(FRow))
        h = ScalePercent(row->Height, FZoom);
    ScrollIntoView(sbVertical, fixed, before, h, ClientHeight());
    Change();
    Invalidate();
}

void TDravoTableData::SetColRow(int aCol, int aRow)
{
    // Both setters call Change; the bracket turns that into one OnChange when it closes.
    TUpdateGuard bracket(this);
    SetCol(aCol);
    SetRow(aRow);
}

// Sets the fields directly: no clamping to the fixed part, no scrolling, no OnChange.
void TDravoTableData::ResetRowCol()
{
    FCol = 0;
    FRow = 0;
}

// Places the cursor at the home cell without scrolling or OnChange, unlike DoHome.
void TDravoTableData::InitCursor()
{
    const QPoint home = GetHomePos();
    FCol = home.x();
    FRow = home.y();
}

void TDravoTableData::DoHome()
{
    const QPoint home = GetHomePos();
    SetCol(home.x());
    SetRow(home.y());
}

void TDravoTableData::DoEnd()
{
    const QPoint end = GetEndPos();
    SetCol(end.x());
    SetRow(end.y());
}

// At the first scrolling row nothing happens, not even OnChange; the other three steps treat their
// edges the same way.
void TDravoTableData::DoUp()
{
    if (FRow > FFixedRows)
        SetRow(FRow - 1);
}

void TDravoTableData::DoDown()
{
    if (FRow < Rows() - 1)
        SetRow(FRow + 1);
}

void TDravoTableData::DoLeft()
{
    if (FCol > FFixedCols)
        SetCol(FCol - 1);
}

// The limit is the length of the current row, since rows can differ in their number of cells.
void TDravoTableData::DoRight()
{
    const TDravoTableRow *row = DravoTableRows.Items(FRow);
    if (row && FCol < row->Cols() - 1)
        SetCol(FCol + 1);
}

QPoint TDravoTableData::GetHomePos() const
{
    return QPoint(1, 1);
}

// The last cell of the last row. An empty table gives (0, -1), which the setters called by DoEnd
// raise to the fixed counts.
QPoint TDravoTableData::GetEndPos() const
{
    const TDravoTableRow *last = DravoTableRows.Items(Rows() - 1);
    return QPoint(last ? last->Cols() - 1 : 0, Rows() - 1);
}

// ---------------------------------------------------------------------------
// Updates

void TDravoTableData::BeginUpdate()
{
    ++FUpdateCount;
}

// Brackets nest, and only the outermost one calls Change, whether or not the cursor moved. A call
// without its BeginUpdate does nothing, so the count cannot fall below 0.
void TDravoTableData::EndUpdate()
{
    if (FUpdateCount <= 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        Change();
}

void TDravoTableData::Change()
{
    if (FUpdateCount <= 0 && OnChange)
        OnChange(this);
}

bool TDravoTableData::CanSelectCell(TDravoTableCell *)
{
    return true;
}

void TDravoTableData::UpdateCellInformation(TDravoTableCell *, QPainter *) {}

bool TDravoTableData::IsCellSelected(const TDravoTableCell *cell) const
{
    // Compares addresses. Without the null test, a null cell would count as selected whenever the
    // cursor is on no cell.
    return cell && cell == Cells(FCol, FRow);
}

// ---------------------------------------------------------------------------
// Hit test and scrolling

TDravoTableCell *TDravoTableData::ItemAt(int X, int Y) const
{
    // The point is converted to layout units once, so RowTop, ColLeft and the cell sizes can be
    // used unscaled.
    const int x = UnscalePercent(X, FZoom);
    const int y = UnscalePercent(Y, FZoom);
    for (int r = 0; r < Rows(); ++r) {
        const TDravoTableRow *row = DravoTableRows.Items(r);
        const int top = RowTop(r);
        // Both edges count as inside, and the first match wins: with heights of 20, y = 20 belongs
        // to row 0, not row 1. Fixed rows come first, so they also win over scrolled rows that
        // have slid beneath them.
        if (y < top || y > top + row->Height)
            continue;
        for (int c = 0; c < row->Cols(); ++c) {
            TDravoTableCell *cell = row->DravoTableCells.Items(c);
            // An invisible cell takes no room, not even its edge.
            if (!cell->Visible)
                continue;
            const int left = row->ColLeft(c);
            if (left <= x && x <= left + cell->Width())
                return cell;
        }
    }
    return nullptr;
}

bool TDravoTableData::SelectCellAt(int X, int Y)
{
    TDravoTableCell *cell = ItemAt(X, Y);
    if (!cell)
        return false;
    SetColRow(cell->Col(), cell->Row());
    Invalidate();
    return true;
}

// Scrolls to the run of cells around the cursor that share its Tag. The run is followed up and
// down in the cursor's column and left and right in its row. Tag 0 marks no block and leaves the
// position alone.
void TDravoTableData::ShowCursorBlock()
{
    const TDravoTableCell *cursor = Cells(FCol, FRow);
    if (!cursor || cursor->Tag == 0)
        return;
    const int tag = cursor->Tag;
    auto sameTag = [&](int c, int r) {
        const TDravoTableCell *cell = Cells(c, r);
        return cell && cell->Tag == tag;
    };
    // With tags 0, 7, 7, 7 down the column and the cursor on row 2, top becomes 1 and bottom 3.
    // Each loop ends at another tag or where Cells gives null.
    int top = FRow, bottom = FRow;
    while (sameTag(FCol, top - 1))
        --top;
    while (sameTag(FCol, bottom + 1))
        ++bottom;
    int left = FCol, right = FCol;
    while (sameTag(left - 1, FRow))
        --left;
    while (sameTag(right + 1, FRow))
        ++right;

    const TDravoTableRow *topRow = DravoTableRows.Items(top);
    const TDravoTableRow *cursorRow = DravoTableRows.Items(FRow);
    int fixed = 0, leftX = 0;
    for (int c = 0; c < std::min(FFixedCols, topRow->Cols()); ++c)
        fixed += ScalePercent(topRow->DravoTableCells.Items(c)->Width(), FZoom);
    for (int c = FFixedCols; c < std::min(left, topRow->Cols()); ++c)
        leftX += ScalePercent(topRow->DravoTableCells.Items(c)->Width(), FZoom);
    int rightX = leftX;
    for (int c = left; c <= right; ++c)
        rightX += ScalePercent(cursorRow->DravoTableCells.Items(c)->Width(), FZoom);
    int available = ClientWidth() - fixed;
    int pos = ScrollPosition(sbHorizontal);
    // Brings the far edge into view: with 170 pixels available, position 0 and rightX 250, the
    // position becomes 80.
    if (available + pos < rightX)
        pos = rightX - available;
    if (fixed + pos > leftX)
        pos = leftX;
    SetScrollPosition(sbHorizontal, pos);

    fixed = 0;
    for (int r = 0; r < std::min(FFixedRows, Rows()); ++r)
        fixed += ScalePercent(DravoTableRows.Items(r)->Height, FZoom);
    int topY = 0;
    for (int r = FFixedRows; r < top; ++r)
        topY += ScalePercent(DravoTableRows.Items(r)->Height, FZoom);
    int bottomY = topY;
    for (int r = top; r <= bottom; ++r)
        bottomY += ScalePercent(DravoTableRows.Items(r)->Height, FZoom);
    available = ClientHeight() - fixed;
    pos = ScrollPosition(sbVertical);
    if (available + pos < bottomY)
        pos = bottomY - available;
    if (fixed + pos > topY)
        pos = topY;
    SetScrollPosition(sbVertical, pos);
    Invalidate();
}

bool TDravoTableData::BarAllowed(TScrollBarKind kind) const
{
    const TScrollStyle style = ScrollBars();
    return style == ssBoth || style == (kind == sbHorizontal ? ssHorizontal : ssVertical);
}

// The largest position that still fills a page: Max 500 and Page 200 give 500 - 199 = 301. Content
// shorter than the page gives 0.
int TDravoTableData::ScrollLimit(TScrollBarKind kind) const
{
    const TScrollState &s = FScroll[kind];
    return std::max(0, s.Max - std::max(s.Page - 1, 0));
}

bool TDravoTableData::ScrollBarInUse(TScrollBarKind kind) const
{
    // Reads FScrollBars directly because ScrollBars() answers ssNone during UpdateScrollRange,
    // which needs ClientWidth and ClientHeight to allow for the bars.
    return (FScrollBars == ssBoth || FScrollBars == (kind == sbHorizontal ? ssHorizontal : ssVertical)) &&
           ScrollLimit(kind) > 0;
}

void TDravoTableData::SetScrollPosition(TScrollBarKind kind, int value)
{
    // Any value may be passed in; with nothing to scroll the position becomes 0.
    FScroll[kind].Position = std::clamp(value, 0, ScrollLimit(kind));
    ScrollStateChanged(kind);
}

void TDravoTableData::UpdateScrollRange()
{
    if (ScrollBars() == ssNone || !IsShowing())
        return;
    // Both answers must be taken before the flag is set, since BarAllowed goes through
    // ScrollBars() and would then refuse both bars.
    const bool horizontal = BarAllowed(sbHorizontal);
    const bool vertical = BarAllowed(sbVertical);
    FUpdatingScrollRange = true;
    // Clears the flag however the function is left, including by an exception; a flag left set
    // would block every later update.
    struct TRestore {
        bool &Flag;
        ~TRestore() { Flag = false; }
    } restore{FUpdatingScrollRange};

    // Page and Max both leave out the fixed part, which does not scroll. The old position is kept
    // as far as the new range allows.
    auto apply = [&](TScrollBarKind kind, int available, int fixedUnits, int total) {
        const int fixed = ScalePercent(fixedUnits, FZoom);
        TScrollState &s = FScroll[kind];
        s.Page = std::max(available - fixed, 0);
        s.Max = ScalePercent(total, FZoom) - fixed;
        s.Position = std::clamp(s.Position, 0, ScrollLimit(kind));
        ScrollStateChanged(kind);
    };
    if (horizontal) {
        int fixedUnits = 0;
        // Row 0 stands for all rows when the width of the fixed columns is measured.
        if (const TDravoTableRow *row0 = DravoTableRows.Items(0))
            for (int c = 0; c < std::min(FFixedCols, row0->Cols()); ++c)
                fixedUnits += row0->DravoTableCells.Items(c)->Width();
        apply(sbHorizontal, ClientWidth(), fixedUnits, TotalColWidth());
    }
    if (vertical) {
        int fixedUnits = 0;
        for (int r = 0; r < std::min(FFixedRows, Rows()); ++r)
            fixedUnits += DravoTableRows.Items(r)->Height;
        // ClientHeight already takes account of the horizontal range just stored above.
        apply(sbVertical, ClientHeight(), fixedUnits, TotalRowHeight());
    }
}

// The width left for cells in zoomed pixels. The vertical bar is deducted according to the stored
// scroll range, so the result can change after UpdateScrollRange.
int TDravoTableData::ClientWidth() const
{
    return FControlWidth - 4 - (ScrollBarInUse(sbVertical) ? ScrollBarExtent() : 0);
}

int TDravoTableData::ClientHeight() const
{
    return FControlHeight - 4 - (ScrollBarInUse(sbHorizontal) ? ScrollBarExtent() : 0);
}

void TDravoTableData::SetControlSize(int width, int height)
{
    FControlWidth = width;
    FControlHeight = height;
    UpdateScrollRange();
    Invalidate();
}
