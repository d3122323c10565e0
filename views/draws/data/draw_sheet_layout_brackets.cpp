// The knock-out layouts drawn straight onto the grid, without the draw
// designer: the bracket of a consolation or plate part, the two feed-in
// shapes (first-match consolation and ISTS), the qualifying bracket, the
// two bracket pieces other layouts are composed of (DrawBracket and
// DrawMiniBracket) and the progressive grid in which every position is
// played out.
//
// A bracket column of n lines puts its first line on row R0 and one line
// every S rows; the next column has half the lines, twice the step and
// starts half the old step lower. Planning numbers are round x 1000 +
// position (the winner's single line is round 1) plus the part's block.

#include "views/draws/data/draw_sheet.h"

#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/vocabulary/sheet_item_types.h"
#include "model/vocabulary/stage_types.h"
#include "views/table/data/table_data.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int BracketsCellWidth = 160;
constexpr int ProgressiveCellWidth = 140;
constexpr int ProgressiveLabelFontSize = 6;
// The largest bracket these layouts draw (lines of the first column);
// larger or non-positive sizes lay out nothing.
constexpr int BracketsMaxSize = 1024;

// round(log2 x), the nearest whole number; 0 for x below 1.
int BracketsRoundLog2(int x)
{
    return x < 1 ? 0 : static_cast<int>(std::lround(std::log2(static_cast<double>(x))));
}

bool BracketsSizeInRange(int size)
{
    return size >= 1 && size <= BracketsMaxSize;
}

bool BracketsDoubles(const TDraw *draw)
{
    return draw && draw->Event && draw->Event->IsDoubles();
}

// The block of a consolation or plate part.
int BracketsPartOffset(TDravoDrawSubType subType)
{
    switch (subType) {
    case ddConsolation:
    case ddPlate:
        return 100000;
    case ddConsolationPlayoff:
        return 100002;
    case ddSpecialPlate:
        return 200000;
    case ddConsolationPlate:
        return 300000;
    default:
        return 0;
    }
}

// The knock-out titles counted from the last column: "Winner", "Final",
// "Semifinals", "Quarterfinals", else "Round <col>".
QString BracketsTitle(int col, int numCols)
{
    if (col == numCols)
        return QStringLiteral("Winner");
    if (col == numCols - 1)
        return QStringLiteral("Final");
    if (col == numCols - 2)
        return QStringLiteral("Semifinals");
    if (col == numCols - 3)
        return QStringLiteral("Quarterfinals");
    return QStringLiteral("Round %1").arg(col);
}

TDravoTableCellItem *BracketsAddItem(TDravoTableCell *cell, int type)
{
    TDravoTableCellItem *item = cell->Items.Add();
    item->ItemType = type;
    return item;
}

// A bold, bottom-aligned header text with the header's bottom frame.
void BracketsHeader(TDravoTableData &table, int col, const QString &text)
{
    TDravoTableCell *cell = table.Cells(col, 0);
    if (!cell)
        return;
    TDravoTableCellItem *item = BracketsAddItem(cell, SheetItemFixedText);
    item->Text = text;
    item->FontBold = true;
    item->VerticalAlignment = DravoTable::vaBottom;
    cell->FrameBottom = true;
}

// A bold, bottom-aligned, left-aligned text (titles and labels of pieces).
void BracketsLabel(TDravoTableData &table, int col, int row, const QString &text)
{
    TDravoTableCell *cell = table.Cells(col, row);
    if (!cell)
        return;
    TDravoTableCellItem *item = BracketsAddItem(cell, SheetItemFixedText);
    item->Text = text;
    item->FontBold = true;
    item->VerticalAlignment = DravoTable::vaBottom;
    item->HorizontalAlignment = DravoTable::haLeft;
}

// The number of first-column line i: bottom-aligned, centred, underlined.
void BracketsNumber(TDravoTableData &table, int row, int i)
{
    TDravoTableCell *cell = table.Cells(0, row);
    if (!cell)
        return;
    TDravoTableCellItem *item = BracketsAddItem(cell, SheetItemFixedText);
    item->Text = QString::number(i);
    item->VerticalAlignment = DravoTable::vaBottom;
    item->HorizontalAlignment = DravoTable::haCenter;
    cell->FrameBottom = true;
}

// rows rows of cols cells each, the bracket columns 1 .. bracketCols
// 160 wide, the number column framed on the right in every row.
void BracketsGrid(TDravoTableData &table, int rows, int cols, int bracketCols)
{
    table.SetRows(rows);
    for (TDravoTableRow *row : table.DravoTableRows) {
        row->SetCols(cols);
        for (int c = 1; c <= bracketCols && c < cols; ++c)
            row->DravoTableCells[c]->SetWidth(BracketsCellWidth);
        row->DravoTableCells[0]->FrameRight = true;
    }
}

} // namespace

// What one column of a bracket puts on the grid.
struct TDrawSheet::TBracketColumn {
    int Col = 1;
    int Lines = 1;
    int FirstRow = 2;
    int Step = 2;
    // The tag of line k (1-based); unset: the lines carry no tag and no
    // items, only their frames.
    std::function<int(int k)> Tag;
    // The rows relative to the line that carry the tag.
    int TagFrom = -1;
    int TagTo = 0;
    bool ShrinkPair = true;
    // The item type below line k (SheetItemScore, SheetItemSource, or
    // SheetItemFixedText for none).
    std::function<int(int k)> Below;
    // An official item two rows below the line.
    bool Official = false;
    // The right frames joining each pair of lines.
    bool Connectors = true;
};

void TDrawSheet::LayBracketColumn(const TBracketColumn &column)
{
    const bool swap = BracketsDoubles(Draw);
    for (int k = 1; k <= column.Lines; ++k) {
        const int r = column.FirstRow + (k - 1) * column.Step;
        if (TDravoTableCell *line = FTable.Cells(column.Col, r))
            line->FrameBottom = true;
        if (column.Connectors && k % 2 == 0)
            for (int row = std::max(r - column.Step + 1, 1); row <= r; ++row)
                if (TDravoTableCell *cell = FTable.Cells(column.Col, row))
                    cell->FrameRight = true;
        if (!column.Tag)
            continue;
        const int tag = column.Tag(k);
        for (int d = column.TagFrom; d <= column.TagTo; ++d)
            if (TDravoTableCell *cell = FTable.Cells(column.Col, r + d))
                cell->Tag = tag;
        // The line pair: player 1 on the line and player 2 above it, the
        // other way round in a doubles event.
        for (int d : {0, -1}) {
            TDravoTableCell *cell = FTable.Cells(column.Col, r + d);
            if (!cell)
                continue;
            TDravoTableCellItem *item = BracketsAddItem(cell, (d == 0) != swap ? SheetItemPlayer1 : SheetItemPlayer2);
            item->VerticalAlignment = DravoTable::vaBottom;
            item->MultiLine = false;
            item->ShrinkToFit = column.ShrinkPair;
        }
        const int below = column.Below ? column.Below(k) : SheetItemFixedText;
        if (below != SheetItemFixedText)
            if (TDravoTableCell *cell = FTable.Cells(column.Col, r + 1)) {
                TDravoTableCellItem *item = BracketsAddItem(cell, below);
                item->VerticalAlignment = DravoTable::vaTop;
                item->FontColor = DrawSheetColors::Blue;
                if (below == SheetItemScore) {
                    item->ShrinkToFit = true;
                    item->MultiLine = false;
                }
            }
        if (column.Official)
            if (TDravoTableCell *cell = FTable.Cells(column.Col, r + 2)) {
                TDravoTableCellItem *item = BracketsAddItem(cell, SheetItemOfficial);
                item->VerticalAlignment = DravoTable::vaTop;
                item->FontColor = DrawSheetColors::Red;
                item->FontItalic = true;
            }
    }
}

void TDrawSheet::DrawEliminationConsolation(int size)
{
    if (!BracketsSizeInRange(size))
        return;
    const int a = BracketsPartOffset(DrawSubType);
    const int n = BracketsRoundLog2(size);
    BracketsGrid(FTable, 4 * size, n + 2, n + 1);
    if (TDravoTableCell *corner = FTable.Cells(0, 0))
        corner->FrameBottom = true;
    for (int i = 1; i <= size; ++i)
        BracketsNumber(FTable, 4 * i - 2, i);
    TBracketColumn column;
    column.FirstRow = 2;
    column.Step = 4;
    column.TagTo = 1;
    column.ShrinkPair = false;
    int lines = size;
    for (int i = 1; i <= n + 1; ++i) {
        column.Col = i;
        column.Lines = std::max(lines, 1);
        column.Tag = [n, i, a](int k) { return (n - i + 2) * 1000 + a + k; };
        column.Below = [i](int) { return i == 1 ? SheetItemSource : SheetItemScore; };
        LayBracketColumn(column);
        column.FirstRow += column.Step / 2;
        column.Step *= 2;
        lines /= 2;
    }
    const bool playOff = DrawSubType == ddPlayOff || DrawSubType == ddConsolationPlayoff;
    for (int i = 1; i <= n + 1; ++i)
        BracketsHeader(FTable, i, i == n + 1 && playOff ? QStringLiteral("3rd place") : BracketsTitle(i, n + 1));
    FTable.UpdateScrollRange();
}

namespace {

// One column of a feed-in bracket: its line count, first row and step.
struct TFeedInColumn {
    int Lines;
    int FirstRow;
    int Step;
    // The column repeats the count of the one before (its second column).
    bool Second;
};

// The columns of the line counts given, first rows and steps as the
// feed-in brackets have them: the first row grows by 2 x Size / count
// after each column; the step is 4 for the first count and doubles when
// the count halves.
std::vector<TFeedInColumn> FeedInColumns(int size, const std::vector<int> &counts)
{
    std::vector<TFeedInColumn> columns;
    int firstRow = 2;
    int step = 4;
    for (size_t i = 0; i < counts.size(); ++i) {
        const bool second = i > 0 && counts[i] == counts[i - 1];
        if (i > 0 && !second)
            step *= 2;
        columns.push_back({counts[i], firstRow, step, second});
        firstRow += 2 * size / std::max(counts[i], 1);
    }
    return columns;
}

int FeedInRows(const std::vector<TFeedInColumn> &columns)
{
    int rows = 0;
    for (const TFeedInColumn &c : columns)
        rows = std::max(rows, c.FirstRow + c.Step * (c.Lines - 1));
    return rows + 2;
}

} // namespace

void TDrawSheet::DrawFirstMatchConsolation(int size)
{
    if (!BracketsSizeInRange(size) || size < 2)
        return;
    const int b = BracketsRoundLog2(size);
    std::vector<int> counts{size};
    for (int lines = size; lines >= 1; lines /= 2)
        counts.push_back(lines);
    const std::vector<TFeedInColumn> columns = FeedInColumns(size, counts);
    const int numCols = static_cast<int>(columns.size());
    BracketsGrid(FTable, FeedInRows(columns), numCols + 1, numCols);
    for (int i = 1; i <= size; ++i)
        BracketsNumber(FTable, 4 * i - 2, i);
    const int offset = DrawSubType == ddConsolation ? 100000 : 0;
    for (int i = 1; i <= numCols; ++i) {
        const TFeedInColumn &fc = columns[static_cast<size_t>(i - 1)];
        TBracketColumn column;
        column.Col = i;
        column.Lines = fc.Lines;
        column.FirstRow = fc.FirstRow;
        column.Step = fc.Step;
        column.TagTo = 1;
        column.ShrinkPair = false;
        column.Tag = [offset, b, i](int k) { return offset + (b + 3 - i) * 1000 + k; };
        // The entries' sources in the first column and, in the second
        // column of the first count, on every line fed in (the even ones).
        column.Below = [i](int k) { return i == 1 || (i == 2 && k % 2 == 0) ? SheetItemSource : SheetItemScore; };
        LayBracketColumn(column);
    }
    for (int i = 1; i <= numCols; ++i)
        BracketsHeader(FTable, i, BracketsTitle(i, numCols));
    FTable.UpdateScrollRange();
}

void TDrawSheet::DrawISTS(int size)
{
    if (!BracketsSizeInRange(size) || size < 2)
        return;
    std::vector<int> counts;
    for (int lines = size; lines >= 1; lines /= 2) {
        counts.push_back(lines);
        if (lines > 4)
            counts.push_back(lines);
    }
    const std::vector<TFeedInColumn> columns = FeedInColumns(size, counts);
    const int count = static_cast<int>(columns.size());
    BracketsGrid(FTable, FeedInRows(columns), count + 1, count);
    for (int i = 1; i <= size; ++i)
        BracketsNumber(FTable, 4 * i - 2, i);
    const int offset = DrawSubType == ddConsolation ? 100000 : 0;
    for (int i = 1; i <= count; ++i) {
        const TFeedInColumn &fc = columns[static_cast<size_t>(i - 1)];
        TBracketColumn column;
        column.Col = i;
        column.Lines = fc.Lines;
        column.FirstRow = fc.FirstRow;
        column.Step = fc.Step;
        column.TagTo = 1;
        column.ShrinkPair = false;
        column.Tag = [offset, count, i](int k) { return (count - i + 1) * 1000 + offset + k; };
        const bool second = fc.Second;
        column.Below = [i, second](int k) {
            return i == 1 || (second && k % 2 == 0) ? SheetItemSource : SheetItemScore;
        };
        LayBracketColumn(column);
    }
    for (int i = 1; i <= count; ++i)
        BracketsHeader(FTable, i, BracketsTitle(i, count));
    FTable.UpdateScrollRange();
}

void TDrawSheet::DrawQualifying(int size, int qualificationRounds)
{
    if (!BracketsSizeInRange(size))
        return;
    const int numCols =
        qualificationRounds > 0 ? std::max(BracketsRoundLog2(size) - BracketsRoundLog2(qualificationRounds) + 1, 0) : 0;
    FTable.SetRows(2 * size + 2);
    for (TDravoTableRow *row : FTable.DravoTableRows) {
        row->SetCols(std::max(numCols, 0) + 2);
        for (int c = 1; c <= numCols; ++c)
            row->DravoTableCells[c]->SetWidth(BracketsCellWidth);
        row->DravoTableCells[numCols + 1]->SetWidth(30);
    }
    if (TDravoTableCell *corner = FTable.Cells(0, 0)) {
        corner->FrameBottom = true;
        corner->FrameRight = true;
    }
    for (int i = 1; i <= size; ++i) {
        BracketsNumber(FTable, 2 * i, i);
        if (TDravoTableCell *cell = FTable.Cells(0, 2 * i))
            cell->FrameRight = true;
        if (TDravoTableCell *cell = FTable.Cells(0, 2 * i - 1))
            cell->FrameRight = true;
    }
    for (int c = 1; c <= numCols; ++c)
        BracketsHeader(FTable, c, ColumnTitle(c, numCols, Draw, DrawSubType));
    DrawBracket(0, 0, 1, size, qualificationRounds, QString(), QString());
    InsertExtraColumns(TExtraColumnStyle::Continuous, size);
    FTable.UpdateScrollRange();
}

void TDrawSheet::DrawBracket(int x0, int y0, int planning, int size, int qualificationRounds, const QString &titleLeft,
                             const QString &titleRight)
{
    if (!BracketsSizeInRange(size))
        return;
    const int a = BracketsRoundLog2(size);
    const int numCols = qualificationRounds <= 0 ? a + 1 : a - BracketsRoundLog2(qualificationRounds) + 1;
    if (numCols < 1)
        return;
    TBracketColumn column;
    column.FirstRow = y0 + 2;
    column.Step = 2;
    int lines = size;
    for (int i = 1; i <= numCols && lines >= 1; ++i) {
        column.Col = x0 + i;
        column.Lines = lines;
        column.TagTo = i == 1 ? 0 : 2;
        column.Tag = [planning, a, i](int k) { return planning + (a - i + 2) * 1000 + (k - 1); };
        column.Below = [i](int) { return i == 1 ? SheetItemFixedText : SheetItemScore; };
        column.Official = i > 1;
        column.Connectors = i < numCols;
        LayBracketColumn(column);
        if (i == 1) {
            HomePos = QPoint(1, y0 + 2);
            EndPos = QPoint(1, y0 + 2 + 2 * (size - 1));
        }
        if (i < numCols && lines > 1) {
            column.FirstRow += column.Step / 2;
            column.Step *= 2;
            lines /= 2;
        }
    }
    // column now describes the last column.
    if (!titleLeft.isEmpty())
        BracketsLabel(FTable, x0, y0 + 2, titleLeft);
    if (!titleRight.isEmpty())
        BracketsLabel(FTable, column.Col + 1, column.FirstRow, titleRight);
    if (qualificationRounds <= 0)
        return;
    const int stageType = Draw && Draw->Stage ? Draw->Stage->StageType : StageTypeNone;
    const int position = Draw ? Draw->Position : 1;
    for (int k = 1; k <= column.Lines; ++k) {
        QString label;
        if (IsQualifyingStageType(stageType))
            label = QStringLiteral("Q%1").arg(k);
        else if (stageType != StageTypeConsolation)
            label = QStringLiteral("%1.").arg((k - 1) * 2 + position);
        BracketsLabel(FTable, column.Col + 1, column.FirstRow + (k - 1) * column.Step, label);
    }
}

void TDrawSheet::DrawMiniBracket(int x0, int y0, int planning, int size, int deltaY, const QString &title)
{
    if (!BracketsSizeInRange(size))
        return;
    const int numCols = BracketsRoundLog2(size) + 1;
    TBracketColumn column;
    column.FirstRow = y0 + 2;
    column.Step = deltaY;
    int lines = size;
    HomePos = QPoint(1, y0 + 2);
    EndPos = QPoint(1, y0 + 2 + deltaY * (size - 1));
    for (int i = 1; i <= numCols; ++i) {
        column.Col = x0 + i;
        column.Lines = std::max(lines, 1);
        column.Connectors = i < numCols;
        // Only the single line carries the planning; the lines before it
        // are drawn empty (their players stand on other pieces' lines).
        const bool single = column.Lines == 1;
        column.Tag = nullptr;
        if (single)
            column.Tag = [planning](int) { return planning; };
        column.TagTo = i == 1 ? 0 : 2;
        column.Below = [i](int) { return i == 1 ? SheetItemFixedText : SheetItemScore; };
        column.Official = single && i > 1;
        LayBracketColumn(column);
        if (i < numCols) {
            column.FirstRow += column.Step / 2;
            column.Step *= 2;
            lines /= 2;
        }
    }
    if (!title.isEmpty())
        BracketsLabel(FTable, column.Col + 1, column.FirstRow, title);
}

void TDrawSheet::DrawProgressive(int size)
{
    if (!BracketsSizeInRange(size))
        return;
    const int v = BracketsRoundLog2(size) + 2;
    FTable.SetRows(size + 1);
    for (int j = 0; j <= size; ++j) {
        TDravoTableRow *row = FTable.DravoTableRows[j];
        row->SetCols(v);
        if (j > 0)
            row->Height *= 2;
        for (int i = 0; i < v; ++i) {
            TDravoTableCell *cell = row->DravoTableCells[i];
            if (i >= 1)
                cell->SetWidth(ProgressiveCellWidth);
            cell->FrameRight = true;
            cell->FrameBottom = true;
            cell->FrameLeft = i == 0;
            cell->FrameTop = j == 0;
            if (j % 2 == 1)
                cell->BottomPenStyle = Qt::DotLine;
            if (i > 0 && j > 0) {
                cell->Tag = (v - i) * 1000 + j;
                if (i == 1) {
                    TDravoTableCellItem *p1 = BracketsAddItem(cell, SheetItemPlayer1);
                    p1->ItemAlignment = DravoTable::iaTopHalf;
                    p1->VerticalAlignment = DravoTable::vaBottom;
                    p1->MultiLine = false;
                    TDravoTableCellItem *p2 = BracketsAddItem(cell, SheetItemPlayer2);
                    p2->ItemAlignment = DravoTable::iaBottomHalf;
                    p2->VerticalAlignment = DravoTable::vaTop;
                    p2->MultiLine = false;
                } else {
                    TDravoTableCellItem *names = BracketsAddItem(cell, SheetItemEntryWithSeed);
                    names->VerticalAlignment = DravoTable::vaCenter;
                }
                const int f = size >> (i - 1);
                if (f >= 1 && (j - 1) % f == 0) {
                    TDravoTableCellItem *label = BracketsAddItem(cell, SheetItemFixedText);
                    label->Text = f == 1 ? QString::number(j) : QStringLiteral("%1/%2").arg(j).arg(j + f - 1);
                    label->HorizontalAlignment = DravoTable::haRight;
                    label->FontSize = ProgressiveLabelFontSize;
                    label->FontBold = true;
                }
            } else if (i > 0) {
                TDravoTableCellItem *letter = BracketsAddItem(cell, SheetItemGridLabel);
                letter->Text = QString(QChar(u'A' + (i - 1)));
                letter->HorizontalAlignment = DravoTable::haCenter;
            } else if (j > 0) {
                TDravoTableCellItem *number = BracketsAddItem(cell, SheetItemGridLabel);
                number->Text = QString::number(j);
                number->HorizontalAlignment = DravoTable::haCenter;
                number->VerticalAlignment = DravoTable::vaCenter;
            }
        }
    }
    InsertExtraColumns(TExtraColumnStyle::ProgressiveGrid, 0, 0, size);
    FTable.UpdateScrollRange();
}
