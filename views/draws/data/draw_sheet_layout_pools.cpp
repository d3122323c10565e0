// The sheets of pools (round robin, Swiss ladder) and of the draw kinds
// drawn from fixed pictures: the compass (half-brackets round a centre
// column), the continuous draw (bracket pieces placed by table) and match
// play (winners to the right, losers to the left of the first round).

#include "views/draws/data/draw_sheet.h"

#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sheet_item_types.h"
#include "model/vocabulary/stat.h"
#include "views/table/data/table_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// (224, 224, 224): a pool's cell of an entry against itself.
constexpr TColor PoolDiagonalGrey = 0xE0E0E0;
constexpr int PoolNameWidth = 140;
constexpr int PoolMatchWidth = 80;
constexpr int StandingsHeaderHeight = 28;
constexpr int DoublesStandingsHeight = 32;
constexpr int CompassCellWidth = 140;
constexpr int ContinuousCellWidth = 160;
constexpr int MatchplayCellWidth = 140;
constexpr int MatchplayFirstWidth = 4;

// round(log2 x), the nearest whole number; 0 for x below 1.
int NearestLog2(int x)
{
    return x >= 1 ? static_cast<int>(std::lround(std::log2(static_cast<double>(x)))) : 0;
}

// A sheet without a draw, or a draw without an event, counts as singles, so the layout code can
// ask without checking either pointer.
bool IsDoublesSheet(const TDraw *draw)
{
    return draw && draw->Event && draw->Event->IsDoubles();
}

// The cell is dereferenced unchecked. Callers that look it up with Cells() and may miss test the
// pointer first; the others have just sized the row themselves.
TDravoTableCellItem *AddItem(TDravoTableCell *cell, int type)
{
    TDravoTableCellItem *item = cell->Items.Add();
    item->ItemType = type;
    return item;
}

TDravoTableCellItem *AddFixedText(TDravoTableCell *cell, const QString &text)
{
    TDravoTableCellItem *item = AddItem(cell, SheetItemFixedText);
    item->Text = text;
    return item;
}

// Every row gets `cells` cells; columns from..to take the width.
void SizeRows(TDravoTableData &table, int rows, int cells, int from, int to, int width)
{
    table.SetRows(rows);
    for (TDravoTableRow *row : table.DravoTableRows) {
        row->SetCols(cells);
        for (int c = from; c <= to && c < cells; ++c)
            row->DravoTableCells[c]->SetWidth(width);
    }
}

// A negative fromRow is clamped to the header row, a null cell is skipped, and a toRow below the
// start frames nothing. Both ends are included.
void FrameRightRows(TDravoTableData &table, int col, int fromRow, int toRow)
{
    for (int r = std::max(fromRow, 0); r <= toRow; ++r)
        if (TDravoTableCell *cell = table.Cells(col, r))
            cell->FrameRight = true;
}

// A bold, bottom-aligned header text with a bottom frame.
void AddColumnHeader(TDravoTableData &table, int col, const QString &text)
{
    TDravoTableCell *cell = table.Cells(col, 0);
    if (!cell)
        return;
    TDravoTableCellItem *item = AddFixedText(cell, text);
    item->FontBold = true;
    item->VerticalAlignment = DravoTable::vaBottom;
    cell->FrameBottom = true;
}

// The two player items of a line on row `row` of column `col`: player 1
// on the line and player 2 above it (the other way round in doubles).
void AddLinePair(TDravoTableData &table, int col, int row, bool swap, bool shrink)
{
    TDravoTableCell *line = table.Cells(col, row);
    TDravoTableCell *above = table.Cells(col, row - 1);
    for (auto [cell, type] : {std::pair{line, swap ? SheetItemPlayer2 : SheetItemPlayer1},
                              std::pair{above, swap ? SheetItemPlayer1 : SheetItemPlayer2}}) {
        // The two cells are tested separately, so a line whose upper or lower cell is missing
        // still gets its other player.
        if (!cell)
            continue;
        TDravoTableCellItem *item = AddItem(cell, type);
        item->VerticalAlignment = DravoTable::vaBottom;
        item->MultiLine = false;
        item->ShrinkToFit = shrink;
    }
}

// A blue, top-aligned, shrink-to-fit item below a line: its score
// (SheetItemScore) or its source (SheetItemSource).
void AddBelowLine(TDravoTableCell *cell, int type)
{
    if (!cell)
        return;
    TDravoTableCellItem *item = AddItem(cell, type);
    item->VerticalAlignment = DravoTable::vaTop;
    item->FontColor = DrawSheetColors::Blue;
    item->ShrinkToFit = true;
}

// A null cell is skipped, so brackets can tag the rows around a line without testing the table's
// bounds first.
void SetTag(TDravoTableData &table, int col, int row, int tag)
{
    if (TDravoTableCell *cell = table.Cells(col, row))
        cell->Tag = tag;
}

void SetBottomFrame(TDravoTableData &table, int col, int row)
{
    if (TDravoTableCell *cell = table.Cells(col, row))
        cell->FrameBottom = true;
}

// A number column inserted at `col` in every row: line k on row 2k shows
// k, centred and bottom-aligned, framed below and on the right of its two
// rows.
void InsertNumberColumn(TDravoTableData &table, int col, int lines)
{
    for (TDravoTableRow *row : table.DravoTableRows) {
        // A row with exactly `col` cells still takes the new one at its end; a shorter row has no
        // such position and is left alone.
        if (row->Cols() < col)
            continue;
        // The new cell is appended first and then moved into place, so the existing cells keep
        // their items, tags and frames and just shift right.
        row->DravoTableCells.Add();
        row->DravoTableCells.Move(row->Cols() - 1, col);
    }
    SetBottomFrame(table, col, 0);
    for (int i = 1; i <= lines; ++i) {
        TDravoTableCell *cell = table.Cells(col, 2 * i);
        if (!cell)
            continue;
        TDravoTableCellItem *item = AddFixedText(cell, QString::number(i));
        item->HorizontalAlignment = DravoTable::haCenter;
        item->VerticalAlignment = DravoTable::vaBottom;
        cell->FrameBottom = true;
        FrameRightRows(table, col, 2 * i - 1, 2 * i);
    }
}

// The first-column numbers of the continuous sheet's main tab.
void AddLineNumbers(TDravoTableData &table, int lines)
{
    for (int i = 1; i <= lines; ++i) {
        TDravoTableCell *cell = table.Cells(0, 2 * i);
        if (!cell)
            continue;
        TDravoTableCellItem *item = AddFixedText(cell, QString::number(i));
        item->VerticalAlignment = DravoTable::vaBottom;
        item->HorizontalAlignment = DravoTable::haCenter;
        cell->FrameBottom = true;
        FrameRightRows(table, 0, 2 * i - 1, 2 * i);
    }
}

// ---- the continuous sheet's pieces ----

// One piece of a continuous sheet: a bracket (DeltaY unused) or a mini
// bracket; a Size 1 mini bracket is a single line.
struct TContinuousPiece {
    bool Bracket;
    int X0, Y0, Planning, Size, DeltaY;
    const char *Title;
};

constexpr TContinuousPiece Single(int x0, int y0, int planning, const char *title = "")
{
    return {false, x0, y0, planning, 1, 0, title};
}
constexpr TContinuousPiece Pair(int x0, int y0, int planning, int deltaY, const char *title = "")
{
    return {false, x0, y0, planning, 2, deltaY, title};
}
constexpr TContinuousPiece Bracket(int x0, int y0, int planning, int size, const char *title)
{
    return {true, x0, y0, planning, size, 0, title};
}

// In this table and the other continuous ones, the number in a title is also the piece's planning
// number: as it stands for a bracket, plus 1000 for a mini bracket. Here that gives 1 for "1." and
// 1002 for "2."; the two must be changed together.
const TContinuousPiece Continuous16Main[] = {Bracket(0, 0, 1, 16, "1."), Single(4, 27, 1002, "2.")};

// The pieces up to "4." follow the same stepping as Continuous32Consolation at half the count: the
// Pair entries of column 0, for instance, are Pair(0, 8 * i, 5017 + 2 * i, 4) for i from 0 to 3.
// The places from "5." on are stacked below them, whereas size 32 puts them on a tab of their own.
const TContinuousPiece Continuous16Consolation[] = {
    Single(0, 0, 6017),           Single(0, 4, 6018),         Single(0, 8, 6019),           Single(0, 12, 6020),
    Single(0, 16, 6021),          Single(0, 20, 6022),        Single(0, 24, 6023),          Single(0, 28, 6024),
    Pair(0, 0, 5017, 4),          Pair(0, 8, 5019, 4),        Pair(0, 16, 5021, 4),         Pair(0, 24, 5023, 4),
    Single(1, 6, 5018),           Single(1, 14, 5020),        Single(1, 22, 5022),          Single(1, 30, 5024),
    Pair(1, 2, 4009, 4),          Pair(1, 10, 4010, 4),       Pair(1, 18, 4011, 4),         Pair(1, 26, 4012, 4),
    Pair(2, 4, 3005, 8),          Single(3, 16, 3006),        Pair(2, 20, 3007, 8),         Single(3, 32, 3008),
    Pair(3, 8, 2003, 8),          Pair(3, 24, 2004, 8),       Pair(4, 12, 1003, 16, "3."),  Single(5, 32, 1004, "4."),
    Bracket(4, 34, 5, 2, "5."),   Single(5, 38, 1006, "6."),  Bracket(4, 40, 7, 2, "7."),   Single(5, 44, 1008, "8."),
    Bracket(3, 45, 9, 4, "9."),   Single(5, 51, 1010, "10."), Bracket(4, 53, 11, 2, "11."), Single(5, 57, 1012, "12."),
    Bracket(3, 58, 13, 4, "13."), Single(5, 64, 1014, "14."), Bracket(4, 66, 15, 2, "15."), Single(5, 70, 1016, "16."),
};

const TContinuousPiece Continuous32Main[] = {Bracket(0, 0, 1, 32, "1."), Single(5, 55, 1002, "2.")};

// The consolation of 32, by rule (the pieces repeat down the sheet).
std::vector<TContinuousPiece> Continuous32Consolation()
{
    std::vector<TContinuousPiece> pieces;
    for (int i = 0; i <= 15; ++i)
        pieces.push_back(Single(0, 4 * i, 8033 + i));
    for (int i = 0; i <= 7; ++i) {
        // With i = 1 this step adds Pair(0, 8, 7035, 4) and Single(1, 14, 7036), following 7033
        // and 7034 from i = 0.
        pieces.push_back(Pair(0, 8 * i, 7033 + 2 * i, 4));
        pieces.push_back(Single(1, 8 * i + 6, 7034 + 2 * i));
    }
    for (int i = 0; i <= 7; ++i)
        pieces.push_back(Pair(1, 8 * i + 2, 6033 + i, 4));
    for (int i = 0; i <= 3; ++i) {
        pieces.push_back(Pair(2, 16 * i + 4, 5017 + 2 * i, 8));
        pieces.push_back(Single(3, 16 * i + 16, 5018 + 2 * i));
    }
    for (int i = 0; i <= 3; ++i)
        pieces.push_back(Pair(3, 16 * i + 8, 4009 + i, 8));
    for (int i = 0; i <= 1; ++i) {
        pieces.push_back(Pair(4, 32 * i + 12, 3005 + 2 * i, 16));
        pieces.push_back(Single(5, 32 * i + 36, 3006 + 2 * i));
    }
    for (int i = 0; i <= 1; ++i)
        pieces.push_back(Pair(5, 32 * i + 20, 2003 + i, 16));
    pieces.push_back(Pair(6, 28, 1003, 32, "3."));
    pieces.push_back(Single(7, 68, 1004, "4."));
    return pieces;
}

// Places 5 to 32 of the 32 sheet. Each Bracket for an odd place is followed by a Single for the
// next even place, and a bracket of 4 or 8 starts further left so that its last column lines up
// with the smaller ones.
const TContinuousPiece Continuous32Places[] = {
    Bracket(2, 0, 5, 2, "5."),    Single(3, 4, 1006, "6."),   Bracket(2, 6, 7, 2, "7."),    Single(3, 10, 1008, "8."),
    Bracket(1, 11, 9, 4, "9."),   Single(3, 17, 1010, "10."), Bracket(2, 19, 11, 2, "11."), Single(3, 23, 1012, "12."),
    Bracket(1, 24, 13, 4, "13."), Single(3, 30, 1014, "14."), Bracket(2, 32, 15, 2, "15."), Single(3, 36, 1016, "16."),
    Bracket(0, 35, 17, 8, "17."), Single(3, 48, 1018, "18."), Bracket(2, 50, 19, 2, "19."), Single(3, 54, 1020, "20."),
    Bracket(1, 55, 21, 4, "21."), Single(3, 62, 1022, "22."), Bracket(2, 64, 23, 2, "23."), Single(3, 68, 1024, "24."),
    Bracket(0, 67, 25, 8, "25."), Single(3, 80, 1026, "26."), Bracket(2, 82, 27, 2, "27."), Single(3, 86, 1028, "28."),
    Bracket(1, 87, 29, 4, "29."), Single(3, 94, 1030, "30."), Bracket(2, 96, 31, 2, "31."), Single(3, 100, 1032, "32."),
};

// The rows and bracket columns of each continuous sheet.
struct TContinuousSheet {
    int Size, Tab, Rows, Columns;
};
// Rows includes the header row, and Columns leaves out column 0, so a sheet gets Columns + 1 cells
// per row. Rows must leave room for the lowest piece of the matching table, so moving a piece down
// means checking the count here too.
constexpr TContinuousSheet ContinuousSheets[] = {
    {16, 1, 36, 6}, {16, 2, 74, 7}, {32, 1, 68, 7}, {32, 2, 72, 9}, {32, 3, 104, 5},
};

// The half-brackets of the compass sheets of 4, 8 and 16 (Size, Col,
// StartRow, Step, PlanningBase, ShowSource, Rightward, JoinLeft, StayLast).
using TCompassHalf = TDrawSheet::TCompassBracket;
// The first half puts lines on rows 2, 4, 6, 8 of column 3, then 3 and 7 of column 4, then 5 of
// column 5. The second starts on rows 3 and 7 of column 2, level with the winners' lines of column
// 4, and ends on row 5 of column 1.
const TCompassHalf Compass4[] = {
    {4, 3, 2, 2, 0, false, true, true, false},
    {2, 2, 3, 4, 100000, true, false, false, false},
};
// StayLast keeps the widest halves inside five columns: the size 8 half has its lines of two on
// rows 5 and 13 of column 5 and its last line on row 9 of the same column. The two small halves
// start on row 18, below the 16 rows of the first round.
const TCompassHalf Compass8[] = {
    {8, 3, 2, 2, 0, false, true, true, true},
    {4, 2, 3, 4, 100000, true, false, false, true},
    {2, 4, 18, 4, 400000, true, true, false, false},
    {2, 2, 18, 4, 600000, true, false, false, false},
};
// The planning bases lie 100000 apart, far more than the largest number a half adds to its base
// (5016 for 16 lines), so no two halves share a tag.
const TCompassHalf Compass16[] = {
    {16, 4, 2, 2, 0, false, true, true, true},       {8, 3, 3, 4, 100000, true, false, false, true},
    {2, 6, 34, 4, 200000, true, true, false, false}, {2, 2, 34, 4, 300000, true, false, false, false},
    {4, 6, 42, 4, 400000, true, true, true, true},   {2, 5, 44, 8, 500000, true, false, false, true},
    {4, 2, 42, 4, 600000, true, true, true, true},   {2, 1, 44, 8, 700000, true, false, false, true},
};

// The rows, bracket columns and centre column of a compass sheet of 4, 8
// or 16, and its half-brackets.
struct TCompassSheet {
    int Size, Rows, Columns, Centre;
    const TCompassHalf *Halves;
    int HalfCount;
};
// Rows has to reach one row past the lowest line that shows a source or score. On the 8 sheet the
// lowest such line is on row 22, so 24 rows give a last index of 23.
const TCompassSheet CompassSheets[] = {
    {4, 9, 5, 2, Compass4, 2},
    {8, 24, 5, 3, Compass8, 4},
    {16, 56, 7, 4, Compass16, 8},
};

} // namespace

// ---- pools ----

void TDrawSheet::DrawStandings(int size, const std::vector<const TStat *> &stats, bool poolTitle, bool marks)
{
    const int header = size + 1;
    int cells = 2;
    // Beyond the rank and name cells, a stat takes one cell, or three when it shows a left value,
    // a dash and a right value.
    for (const TStat *stat : stats)
        cells += stat->Columns == 1 ? 1 : 3;
    const bool doubles = IsDoublesSheet(Draw);
    for (int r = header; r <= 2 * size + 1; ++r) {
        TDravoTableRow *row = FTable.DravoTableRows[r];
        row->SetCols(cells);
        row->DravoTableCells[1]->SetWidth(PoolNameWidth);
        int c = 2;
        for (const TStat *stat : stats) {
            const int w = stat->Width;
            if (stat->Columns == 1) {
                // In the header the middle cell of a three-cell stat takes the whole width, so the
                // caption can stretch over the group. In the rank rows a width of 60 is split into
                // 26, 8 and 25.
                row->DravoTableCells[c++]->SetWidth(w);
            } else if (r == header) {
                row->DravoTableCells[c++]->SetWidth(0);
                row->DravoTableCells[c++]->SetWidth(w);
                row->DravoTableCells[c++]->SetWidth(0);
            } else {
                row->DravoTableCells[c++]->SetWidth((w - 8) / 2);
                row->DravoTableCells[c++]->SetWidth(8);
                row->DravoTableCells[c++]->SetWidth(w - (w - 10) / 2 - 10);
            }
        }
    }

    // The header row.
    TDravoTableRow *headerRow = FTable.DravoTableRows[header];
    headerRow->Height = StandingsHeaderHeight;
    TDravoTableCell *title = FTable.Cells(1, header);
    TDravoTableCellItem *titleItem = AddFixedText(title, QStringLiteral("Standings"));
    titleItem->VerticalAlignment = DravoTable::vaBottom;
    // The item keeps its text and alignment and changes just its type; the tag goes on the cell,
    // not on the item.
    if (poolTitle) {
        titleItem->ItemType = SheetItemStandingsTitle;
        title->Tag = 1001;
    }
    int c = 2;
    const auto caption = [this, header](int col, const QString &text, DravoTable::THorizontalAlignment align) {
        TDravoTableCellItem *item = AddFixedText(FTable.Cells(col, header), text);
        item->HorizontalAlignment = align;
        item->VerticalAlignment = DravoTable::vaBottom;
        item->MultiLine = false;
    };
    for (const TStat *stat : stats) {
        if (stat->Columns == 1) {
            caption(c++, stat->Caption, DravoTable::haRight);
        } else {
            caption(c++, QString(), DravoTable::haRight);
            caption(c++, stat->Caption, DravoTable::haCenter);
            caption(c++, QString(), DravoTable::haLeft);
        }
    }
    for (TDravoTableCell *cell : headerRow->DravoTableCells)
        cell->FrameBottom = true;

    // A row per rank.
    const int up = Draw ? Draw->NumEntriesUp : 0;
    const int down = Draw ? Draw->NumEntriesDown : 0;
    const int drawSize = Draw ? Draw->DrawSize : size;
    for (int k = 1; k <= size; ++k) {
        const int r = header + k;
        TDravoTableRow *row = FTable.DravoTableRows[r];
        if (doubles)
            row->Height = DoublesStandingsHeight;
        const auto value = [this, r, k](int col, int statID, DravoTable::THorizontalAlignment align) {
            TDravoTableCell *cell = FTable.Cells(col, r);
            // The negative sign keeps these tags apart from the positive ones of the grid above:
            // rank 2 in column 3 gives -2003, while grid row 2 uses 2000 and up. The item's own
            // tag says which statistic to show, with 0 and 1 for the first two columns.
            cell->Tag = -(k * 1000 + col);
            TDravoTableCellItem *item = AddItem(cell, SheetItemStanding);
            item->Tag = statID;
            item->HorizontalAlignment = align;
            return item;
        };
        value(0, 0, DravoTable::haRight);
        value(1, 1, DravoTable::haLeft)->MultiLine = false;
        int col = 2;
        for (const TStat *stat : stats) {
            if (stat->Columns == 1) {
                value(col++, stat->StatID, DravoTable::haRight);
            } else {
                value(col++, stat->StatIDLeft, DravoTable::haRight);
                AddFixedText(FTable.Cells(col++, r), QStringLiteral("-"))->HorizontalAlignment = DravoTable::haCenter;
                value(col++, stat->StatIDRight, DravoTable::haLeft);
            }
        }
        // Shades the ranks that go up and those that go down. With a draw size of 8, two up and
        // one down, ranks 1 and 2 pass the first test and rank 8 the second (7 < 8), while rank 7
        // stays plain.
        if (marks && (up >= k || drawSize - down < k))
            for (TDravoTableCell *cell : row->DravoTableCells)
                cell->Color = DrawSheetColors::LightGrey;
    }
}

namespace {

// The grid of a pool or Swiss sheet: rows 0 to size, `cells` cells, the
// frames, the tags, the numbers and the entry and score items.
void LayPoolGrid(TDravoTableData &table, int size, int cells, bool diagonal)
{
    for (int r = 0; r <= size; ++r) {
        TDravoTableRow *row = table.DravoTableRows[r];
        row->SetCols(cells);
        // The height is doubled from what the row holds, so a second pass over the same rows would
        // double it again.
        if (r >= 1)
            row->Height *= 2;
        for (int q = 0; q < cells; ++q) {
            TDravoTableCell *cell = row->DravoTableCells[q];
            if (q == 1)
                cell->SetWidth(PoolNameWidth);
            else if (q >= 2)
                cell->SetWidth(PoolMatchWidth);
            // Each cell draws its right and bottom edge, and just the first column and the first
            // row add the left and the top one. An edge between two cells is therefore set on one
            // of them.
            cell->FrameRight = true;
            cell->FrameBottom = true;
            cell->FrameLeft = q == 0;
            cell->FrameTop = r == 0;
            if (r == 0)
                continue;
            // The number and name cells share the row's tag r * 1000, and match columns count up
            // from 1. Row 3, column 4 gives 3003, the third match column of entry 3.
            cell->Tag = q == 0 ? r * 1000 : r * 1000 + q - 1;
            if (q == 0) {
                TDravoTableCellItem *item = AddFixedText(cell, QString::number(r));
                item->HorizontalAlignment = DravoTable::haCenter;
                item->VerticalAlignment = DravoTable::vaCenter;
            } else if (q == 1) {
                // Both players share one cell: the first sits at the bottom of the upper half and
                // the second at the top of the lower half, so the names meet in the middle.
                TDravoTableCellItem *first = AddItem(cell, SheetItemPlayer1);
                first->VerticalAlignment = DravoTable::vaBottom;
                first->ItemAlignment = DravoTable::iaTopHalf;
                first->MultiLine = false;
                TDravoTableCellItem *second = AddItem(cell, SheetItemPlayer2);
                second->VerticalAlignment = DravoTable::vaTop;
                second->ItemAlignment = DravoTable::iaBottomHalf;
                second->MultiLine = false;
            } else {
                TDravoTableCellItem *score = AddItem(cell, SheetItemScore);
                score->HorizontalAlignment = DravoTable::haCenter;
                score->VerticalAlignment = DravoTable::vaCenter;
                score->FontColor = DrawSheetColors::Blue;
                score->ShrinkToFit = true;
                // The modulo repeats the diagonal for each round of matches. With size 4 and two
                // rounds, row 2 is grey at columns 3 and 7.
                if (diagonal && (q - 2) % size + 1 == r) {
                    cell->Color = PoolDiagonalGrey;
                    cell->ReplaceColorWhenPrinting = true;
                }
            }
        }
    }
}

// Null entries are dropped and a null list gives an empty result, so DrawStandings can dereference
// each pointer. The vector only borrows the stats; the list must stay unchanged while it is in
// use.
std::vector<const TStat *> StatsOf(const TStatList *list)
{
    std::vector<const TStat *> stats;
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            if (const TStat *stat = list->Items(i))
                stats.push_back(stat);
    return stats;
}

// A pool sheet's sizes, bounded so that bytes from outside never make it
// allocate without bound.
constexpr int MaxPoolSheetSize = 999;
// At most 999 match columns also keeps the tag r * 1000 + q - 1 below the next row's thousand.
constexpr int MaxPoolSheetColumns = 999;

} // namespace

// The grid comes first because SetRows and LayPoolGrid create the rows and cells that the header
// numbers and DrawStandings then index without a check. The column count is numDouble * size, so
// nine entries meeting twice get 18 match columns.
void TDrawSheet::DrawRoundRobin(int size, int numDouble)
{
    // A refused size leaves the cells as they are and just refreshes the scroll range.
    if (size < 1 || size > MaxPoolSheetSize || numDouble < 1 || numDouble * size > MaxPoolSheetColumns) {
        FTable.UpdateScrollRange();
        return;
    }
    FTable.SetRows(2 * size + 2);
    LayPoolGrid(FTable, size, numDouble * size + 2, true);
    for (int q = 2; q < numDouble * size + 2; ++q) {
        // The opponents' numbers start again for each round of matches: with size 4, column 5
        // shows 4 and column 6 shows 1.
        TDravoTableCellItem *item = AddFixedText(FTable.Cells(q, 0), QString::number((q - 2) % size + 1));
        item->FontBold = true;
        item->HorizontalAlignment = DravoTable::haCenter;
        item->MultiLine = false;
    }
    HomePos = QPoint(0, 1);
    EndPos = QPoint(0, size);
    const TTournament *tournament = Tournament();
    DrawStandings(size, StatsOf(tournament ? &tournament->StatList : nullptr), true, true);
    InsertExtraColumns(TExtraColumnStyle::Grid, 0, 0, size);
    FTable.UpdateScrollRange();
}

// Takes the same steps as the round robin, but with a column per round instead of per opponent, so
// no diagonal is greyed. The standings use the Swiss statistics and have neither the tagged title
// nor the shaded ranks.
void TDrawSheet::DrawSwissLadder(int size, int numRounds)
{
    // Zero rounds is accepted and gives a grid of just the number and name columns.
    if (size < 1 || size > MaxPoolSheetSize || numRounds < 0 || numRounds > MaxPoolSheetColumns) {
        FTable.UpdateScrollRange();
        return;
    }
    FTable.SetRows(2 * size + 2);
    LayPoolGrid(FTable, size, numRounds + 2, false);
    for (int q = 2; q < numRounds + 2; ++q) {
        TDravoTableCellItem *item =
            AddFixedText(FTable.Cells(q, 0), QStringLiteral("Round %1").arg((q - 2) % size + 1));
        item->FontBold = true;
        item->HorizontalAlignment = DravoTable::haCenter;
        item->MultiLine = false;
    }
    HomePos = QPoint(0, 1);
    EndPos = QPoint(0, size);
    const TTournament *tournament = Tournament();
    DrawStandings(size, StatsOf(tournament ? &tournament->SwissStatList : nullptr), false, false);
    InsertExtraColumns(TExtraColumnStyle::Grid, 0, 0, size);
    FTable.UpdateScrollRange();
}

// ---- compass ----

void TDrawSheet::DrawCompassBracket(const TCompassBracket &b)
{
    const bool swap = IsDoublesSheet(Draw);
    int g = NearestLog2(b.Size) + 1;
    int n = b.Size;
    int col = b.Col;
    int startRow = b.StartRow;
    int step = b.Step;
    bool first = true;
    while (n > 0) {
        const bool tagBelow = !first || b.ShowSource;
        for (int i = 0; i < n; ++i) {
            const int r = startRow + i * step;
            const int tag = b.PlanningBase + g * 1000 + i + 1;
            SetBottomFrame(FTable, col, r);
            // The second line of each pair draws the upright that joins it to the first. With
            // lines on rows 3 and 7 and a step of 4 it covers rows 4 to 7. A leftward half uses
            // the right edge of the column before it, which is the left edge of its own.
            if (i % 2 == 1) {
                FrameRightRows(FTable, b.Rightward ? col : col - 1, r - step + 1, r);
                // The opening round also gets uprights on its left, so that a half running the
                // other way can branch off the same pairs.
                if (b.JoinLeft && first)
                    FrameRightRows(FTable, col - 1, r - step + 1, r);
            }
            SetTag(FTable, col, r, tag);
            SetTag(FTable, col, r - 1, tag);
            if (tagBelow)
                SetTag(FTable, col, r + 1, tag);
            AddLinePair(FTable, col, r, swap, false);
            if (tagBelow)
                AddBelowLine(FTable.Cells(col, r + 1), first ? SheetItemSource : SheetItemScore);
        }
        n /= 2;
        // With StayLast the final line remains in the column of the last pair, on the row midway
        // between the two, instead of taking a column of its own.
        if (!(b.StayLast && n == 1))
            col += b.Rightward ? 1 : -1;
        --g;
        // Moving down by half the old step puts the next line midway between its two feeders: from
        // rows 2 and 4 to row 3, then from 3 and 7 to row 5. It must happen before the step is
        // doubled.
        startRow += step / 2;
        step *= 2;
        first = false;
    }
}

// Sizes 32 and 64 are passed on to the generic and elimination layouts; 4, 8 and 16 are drawn from
// CompassSheets and have a single tab. Another size or tab ends with just the scroll range
// refreshed.
void TDrawSheet::DrawCompass(int size, int tab)
{
    if (size == 32) {
        if (tab == 1 || tab == 2 || tab == 3 || tab == 6)
            DrawGeneric(size, tab);
        else
            FTable.UpdateScrollRange();
        return;
    }
    if (size == 64) {
        // Tab 1 holds a bracket of 64, tab 2 one of 32, tabs 3 and 6 one of 16, and any other
        // value falls through to one of 8. The rows, the columns and the DrawElimination size
        // below test the tab in the same way and must stay in step.
        const int rows = tab == 1 ? 130 : tab == 2 ? 75 : (tab == 3 || tab == 6) ? 43 : 27;
        const int c = tab == 1 ? 7 : tab == 2 ? 6 : (tab == 3 || tab == 6) ? 5 : 4;
        SizeRows(FTable, rows, c + 1, 1, c, CompassCellWidth);
        HomePos = QPoint(2, 1);
        EndPos = QPoint(2, 128);
        DrawElimination(tab == 1 ? 64 : tab == 2 ? 32 : (tab == 3 || tab == 6) ? 16 : 8);
        return;
    }
    const TCompassSheet *sheet = nullptr;
    for (const TCompassSheet &s : CompassSheets)
        if (s.Size == size)
            sheet = &s;
    if (!sheet || tab != 1) {
        FTable.UpdateScrollRange();
        return;
    }
    const int c = sheet->Columns;
    const int x = sheet->Centre;
    SizeRows(FTable, sheet->Rows, c + 1, 1, c, CompassCellWidth);
    HomePos = QPoint(x + 1, 1);
    EndPos = QPoint(x + 1, 2 * size);
    for (int h = 0; h < sheet->HalfCount; ++h)
        DrawCompassBracket(sheet->Halves[h]);
    if (size >= 8) {
        SetBottomFrame(FTable, 0, 0);
        const int l = NearestLog2(size);
        for (int col = 1; col <= c; ++col) {
            // The round is counted outwards from the centre, so both sides get mirrored headers.
            // For size 8, l is 3 and x is 3: column 3 reads Quarterfinals, columns 2 and 4
            // Semifinals, columns 1 and 5 Final.
            const int f = std::abs(col - x) + 1;
            AddColumnHeader(FTable, col,
                            f == l       ? QStringLiteral("Final")
                            : f == l - 1 ? QStringLiteral("Semifinals")
                            : f == l - 2 ? QStringLiteral("Quarterfinals")
                                         : QStringLiteral("Round %1").arg(f));
        }
        // Comes after the halves and headers, which use the column numbers from before the
        // insertion. From here on the first round is column x + 1.
        InsertNumberColumn(FTable, x, size);
        // Gives the first-round column a player item on each row below the numbered lines, which
        // for size 8 means rows 17 to 23.
        for (int r = 2 * size + 1; r < FTable.Rows(); ++r)
            if (TDravoTableCell *cell = FTable.Cells(x + 1, r)) {
                TDravoTableCellItem *item = AddItem(cell, SheetItemPlayer1);
                item->VerticalAlignment = DravoTable::vaBottom;
                item->MultiLine = false;
            }
        InsertExtraColumns(TExtraColumnStyle::Line, size, x);
    }
    FTable.UpdateScrollRange();
}

// ---- continuous ----

void TDrawSheet::DrawContinuous(int size, int tab)
{
    int rows = FTable.Rows() + 1;
    int c = 0;
    for (const TContinuousSheet &s : ContinuousSheets)
        if (s.Size == size && s.Tab == tab) {
            rows = s.Rows;
            c = s.Columns;
        }
    SizeRows(FTable, rows, c + 1, 1, c, ContinuousCellWidth);
    if (TDravoTableCell *corner = FTable.Cells(0, 0)) {
        corner->FrameBottom = true;
        corner->FrameRight = true;
    }
    // No table entry matched. The sheet then has one column with a framed corner, and the header
    // and piece code is skipped.
    if (c == 0) {
        FTable.UpdateScrollRange();
        return;
    }
    if (tab == 1)
        AddLineNumbers(FTable, size);
    // The names are counted back from the last column, so they depend on the sheet's column count.
    // With six columns the headers read Round 1, Round 2, Quarterfinals, Semifinals, Final,
    // Winner.
    for (int col = 1; col <= c; ++col)
        AddColumnHeader(FTable, col,
                        col == c       ? QStringLiteral("Winner")
                        : col == c - 1 ? QStringLiteral("Final")
                        : col == c - 2 ? QStringLiteral("Semifinals")
                        : col == c - 3 ? QStringLiteral("Quarterfinals")
                                       : QStringLiteral("Round %1").arg(col));

    std::vector<TContinuousPiece> pieces;
    if (size == 16 && tab == 1)
        pieces.assign(std::begin(Continuous16Main), std::end(Continuous16Main));
    else if (size == 16 && tab == 2)
        pieces.assign(std::begin(Continuous16Consolation), std::end(Continuous16Consolation));
    else if (size == 32 && tab == 1)
        pieces.assign(std::begin(Continuous32Main), std::end(Continuous32Main));
    else if (size == 32 && tab == 2)
        pieces = Continuous32Consolation();
    else if (size == 32 && tab == 3)
        pieces.assign(std::begin(Continuous32Places), std::end(Continuous32Places));
    for (const TContinuousPiece &p : pieces) {
        const QString title = QString::fromLatin1(p.Title);
        if (p.Bracket)
            DrawBracket(p.X0, p.Y0, p.Planning, p.Size, 0, QString(), title);
        else
            DrawMiniBracket(p.X0, p.Y0, p.Planning, p.Size, p.DeltaY, title);
    }
    HomePos = QPoint(1, 1);
    EndPos = QPoint(1, 2 * size);
    // The main tab is the one with numbered entry lines; the other tabs get no extra columns.
    if (tab == 1)
        InsertExtraColumns(TExtraColumnStyle::Continuous, size);
    FTable.UpdateScrollRange();
}

// ---- match play ----

void TDrawSheet::DrawMatchplay(int size)
{
    if (size < 1 || size > MaxPoolSheetSize) {
        FTable.UpdateScrollRange();
        return;
    }
    const bool swap = IsDoublesSheet(Draw);
    SizeRows(FTable, 2 * size + 1, 6, 1, 5, MatchplayCellWidth);
    for (TDravoTableRow *row : FTable.DravoTableRows)
        row->DravoTableCells[0]->SetWidth(MatchplayFirstWidth);
    // Column 4 is where the first round ends up once the number column has been inserted at 3 near
    // the end.
    HomePos = QPoint(4, 1);
    EndPos = QPoint(4, 2 * size);
    SetBottomFrame(FTable, 0, 0);
    for (int col = 1; col <= 5; ++col)
        AddColumnHeader(FTable, col, QStringLiteral("Round %1").arg(std::abs(col - 3) + 1));

    // The first round in the centre.
    for (int j = 1; j <= size; ++j) {
        const int r = 2 * j;
        SetBottomFrame(FTable, 3, r);
        SetTag(FTable, 3, r, 5000 + j);
        SetTag(FTable, 3, r - 1, 5000 + j);
        AddLinePair(FTable, 3, r, swap, false);
        if (j % 2 == 0) {
            // Each pair is framed on both sides, because its winners go on to the right and its
            // losers to the left.
            FrameRightRows(FTable, 2, r - 1, r);
            FrameRightRows(FTable, 3, r - 1, r);
        }
    }
    // The winners' rounds to the right, the losers' to the left.
    for (const bool winners : {true, false}) {
        // Both directions restart from the first round's values, so the two sides use the same
        // rows and differ in column and tag base.
        int n = size;
        int step = 2;
        int firstRow = 2;
        int col = 3;
        int round = 5;
        bool firstColumn = true;
        // Two halvings bring n down to size / 4, so the loop runs at most twice and col stays
        // within 1 to 5. For size 8 the bound is 2, and n goes 8, 4, 2.
        while (size / 4 < n) {
            n /= 2;
            --round;
            col += winners ? 1 : -1;
            firstRow += step / 2;
            step *= 2;
            const int base = winners ? 0 : 100000;
            for (int k = 1; k <= n; ++k) {
                const int r = firstRow + (k - 1) * step;
                // The losers' offset separates lines that share a round and position: the first
                // line of the second round is 4001 on the right and 104001 on the left. The size
                // limit of 999 keeps k from spilling into the round's digit.
                const int tag = base + round * 1000 + k;
                SetBottomFrame(FTable, col, r);
                SetTag(FTable, col, r - 1, tag);
                SetTag(FTable, col, r, tag);
                SetTag(FTable, col, r + 1, tag);
                AddLinePair(FTable, col, r, swap, true);
                // The losers' first column shows where its players come from; the other columns
                // show the score.
                AddBelowLine(FTable.Cells(col, r + 1), !winners && firstColumn ? SheetItemSource : SheetItemScore);
                // Once n has come down to size / 4 there is no further column to lead to, so the
                // outermost pairs get no upright.
                if (k % 2 == 0 && size / 4 < n)
                    FrameRightRows(FTable, winners ? col : col - 1, r - step + 1, r);
            }
            firstColumn = false;
        }
    }
    // Inserted after the lines, frames and headers, since those use the numbering in which the
    // first round is column 3.
    InsertNumberColumn(FTable, 3, size);
    InsertExtraColumns(TExtraColumnStyle::Line, size, 3);
    FTable.UpdateScrollRange();
}
