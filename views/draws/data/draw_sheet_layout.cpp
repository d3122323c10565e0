// The layout of a sheet straight from its draw's cells, and the insertion
// of the extra columns.

#include "views/draws/data/draw_sheet.h"

#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/table/data/table_data.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

namespace {
constexpr int BracketCellWidth = 160;
// Columns beyond this many rounds keep the row spacing of the last one.
constexpr int MaxSpacingShift = 10;

// The planning blocks (planning / 100000) the sheet shows.
QSet<int> SheetBlocks(const TDraw &draw, TDravoDrawSubType subType)
{
    QSet<int> blocks{SubTypePlanningOffset(subType) / 100000};
    if (subType != ddMain)
        return blocks;
    // The main sheet also shows the blocks that no other laid-out sheet of
    // the draw shows, so that every cell of the draw is on some sheet.
    QSet<int> present;
    for (const TMatch *m : draw.Matches)
        if (m && m->Planning > 0)
            present.insert(m->Planning / 100000);
    for (const TDrawSheetPlan &plan : DrawSheetPlans(draw))
        if (plan.SubType != ddMain && plan.Layout != TDrawSheetLayout::None)
            present.remove(SubTypePlanningOffset(plan.SubType) / 100000);
    return blocks | present;
}
} // namespace

QString TDrawSheet::ColumnTitle(int aCol, int numCols, const TDraw *draw, TDravoDrawSubType subType)
{
    QString result;
    if (!draw)
        return result;
    const int type = draw->DrawType;
    if (type == 1 || type == 3 || type == 5) {
        if (aCol == numCols)
            result = QStringLiteral("Winner");
        else if (aCol == numCols - 1)
            result = QStringLiteral("Final");
        else if (aCol == numCols - 2)
            result = QStringLiteral("Semifinals");
        else if (aCol == numCols - 3)
            result = QStringLiteral("Quarterfinals");
        else
            result = QStringLiteral("Round %1").arg(aCol);
    } else if (type == 6) {
        if (aCol == numCols) {
            const int stageType = draw->Stage ? draw->Stage->StageType : 0;
            result = stageType == 2 || stageType == 4 ? QStringLiteral("Qualifiers") : QStringLiteral("Winners");
        } else if (aCol == numCols - 1)
            result = QStringLiteral("Finals");
        else
            result = QStringLiteral("Round %1").arg(aCol);
    }
    if (subType == ddConsolation && (draw->Consolation == 6 || draw->Consolation == 7)) {
        if (aCol == numCols)
            result = QStringLiteral("3rd place");
        else if (aCol == numCols - 1)
            result = QStringLiteral("Repechage Final");
        else
            result = QStringLiteral("Round %1").arg(aCol);
    }
    return result;
}

void TDrawSheet::AddCaption(int col, int row, const QString &text)
{
    TDravoTableCell *cell = FTable.Cells(col, row);
    if (!cell)
        return;
    TDravoTableCellItem *item = cell->Items.Add();
    item->Text = text;
    item->FontBold = true;
    item->VerticalAlignment = DravoTable::vaBottom;
    item->HorizontalAlignment = DravoTable::haLeft;
}

void TDrawSheet::AddLineBlock(int col, int row, int tag, bool swap, bool scoreCell, bool sourceCell, bool officialCell)
{
    TDravoTableCell *line = FTable.Cells(col, row);
    TDravoTableCell *above = FTable.Cells(col, row - 1);
    if (!line || !above)
        return;
    line->FrameBottom = true;
    line->Tag = tag;
    above->Tag = tag;
    const auto addPlayer = [](TDravoTableCell *cell, int type) {
        TDravoTableCellItem *item = cell->Items.Add();
        item->ItemType = type;
        item->VerticalAlignment = DravoTable::vaBottom;
        item->MultiLine = false;
        item->ShrinkToFit = true;
    };
    addPlayer(line, swap ? 2 : 1);
    addPlayer(above, swap ? 1 : 2);
    TDravoTableCell *below = FTable.Cells(col, row + 1);
    if (below && scoreCell) {
        below->Tag = tag;
        TDravoTableCellItem *item = below->Items.Add();
        item->ItemType = 3;
        item->VerticalAlignment = DravoTable::vaTop;
        item->FontColor = DrawSheetColors::Blue;
        item->ShrinkToFit = true;
        item->MultiLine = false;
    } else if (below && sourceCell) {
        below->Tag = tag;
        TDravoTableCellItem *item = below->Items.Add();
        item->ItemType = 7;
        item->VerticalAlignment = DravoTable::vaTop;
        item->FontColor = DrawSheetColors::Blue;
    }
    TDravoTableCell *official = FTable.Cells(col, row + 2);
    if (official && officialCell) {
        official->Tag = tag;
        TDravoTableCellItem *item = official->Items.Add();
        item->ItemType = 8;
        item->VerticalAlignment = DravoTable::vaTop;
        item->FontColor = DrawSheetColors::Red;
        item->FontItalic = true;
    }
}

void TDrawSheet::DrawGeneric(int, int)
{
    if (!Draw)
        return;
    const bool swap = Draw->Event && Draw->Event->IsDoubles();
    const bool pool = Draw->IsRoundRobin();
    const QSet<int> blockSet = SheetBlocks(*Draw, DrawSubType);
    // block -> round -> lines in planning order
    std::map<int, std::map<int, std::vector<TMatch *>>> blocks;
    for (TMatch *m : Draw->Matches)
        if (m && m->Planning > 0 && blockSet.contains(m->Planning / 100000))
            blocks[m->Planning / 100000][(m->Planning % 100000) / 1000].push_back(m);

    struct TPlaced {
        TMatch *Match;
        int Col, Row, Index;
        bool FirstBlock;
    };
    std::vector<TPlaced> placed;
    int numCols = 0;
    int base = 0;
    int maxRow = 0;
    bool firstBlock = true;
    for (auto &[block, rounds] : blocks) {
        int c = 0;
        int blockMax = base;
        // A bracket's rows count from its winner (row 1): its first round
        // is the highest row, shown leftmost. A pool's rows are its
        // entries, shown in their order.
        std::vector<std::vector<TMatch *> *> columns;
        for (auto &[round, lines] : rounds)
            columns.push_back(&lines);
        if (!pool)
            std::reverse(columns.begin(), columns.end());
        for (std::vector<TMatch *> *column : columns) {
            std::vector<TMatch *> &lines = *column;
            ++c;
            std::sort(lines.begin(), lines.end(),
                      [](const TMatch *a, const TMatch *b) { return a->Planning < b->Planning; });
            const int shift = pool ? 1 : std::min(c, MaxSpacingShift);
            for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                const int row = base + (2 * i + 1) * (1 << shift);
                placed.push_back({lines[static_cast<size_t>(i)], c, row, i, firstBlock});
                blockMax = std::max(blockMax, row);
            }
        }
        numCols = std::max(numCols, c);
        maxRow = std::max(maxRow, blockMax);
        base = blockMax + 2;
        firstBlock = false;
    }

    FTable.SetRows(maxRow + 3);
    for (TDravoTableRow *row : FTable.DravoTableRows) {
        row->SetCols(numCols + 1);
        for (int c = 1; c <= numCols; ++c)
            row->DravoTableCells[c]->SetWidth(BracketCellWidth);
    }
    if (TDravoTableCell *corner = FTable.Cells(0, 0)) {
        corner->FrameBottom = true;
        corner->FrameRight = true;
    }
    for (int c = 1; c <= numCols; ++c) {
        TDravoTableCell *header = FTable.Cells(c, 0);
        TDravoTableCellItem *item = header->Items.Add();
        item->Text = ColumnTitle(c, numCols, Draw, DrawSubType);
        item->FontBold = true;
        item->VerticalAlignment = DravoTable::vaBottom;
        header->FrameBottom = true;
    }

    int lastFirstColumnRow = 0;
    bool homeSet = false;
    for (const TPlaced &p : placed) {
        const TMatch *m = p.Match;
        if (p.Col == 1 && p.FirstBlock) {
            if (!homeSet) {
                HomePos = QPoint(1, p.Row);
                homeSet = true;
            }
            EndPos = QPoint(1, p.Row);
            TDravoTableCell *number = FTable.Cells(0, p.Row);
            TDravoTableCellItem *item = number->Items.Add();
            if (p.Index + 1 <= Draw->DrawSize)
                item->Text = QString::number(p.Index + 1);
            item->VerticalAlignment = DravoTable::vaBottom;
            item->HorizontalAlignment = DravoTable::haCenter;
            number->FrameBottom = true;
            lastFirstColumnRow = std::max(lastFirstColumnRow, p.Row);
        }
        // Each pair of lines of a bracket round joined by a vertical edge.
        if (!pool && p.Index % 2 == 1) {
            const int from = p.Row - (1 << std::min(p.Col, MaxSpacingShift)) * 2 + 1;
            for (int r = std::max(from, 1); r <= p.Row; ++r)
                if (TDravoTableCell *cell = FTable.Cells(p.Col, r))
                    cell->FrameRight = true;
        }
        const bool isMatch = m->IsMatch();
        const bool showSource = !isMatch && p.Col == 1 && m->IsConsolation();
        AddLineBlock(p.Col, p.Row, m->Planning, swap, isMatch, showSource, isMatch);
    }
    for (int r = 0; r <= lastFirstColumnRow; ++r)
        if (TDravoTableCell *cell = FTable.Cells(0, r))
            cell->FrameRight = true;
    if (!IsConsolation)
        InsertExtraColumns();
    FTable.UpdateScrollRange();
}

void TDrawSheet::Build(TDraw *draw, const TDrawSheetPlan &plan)
{
    Draw = draw;
    ID = draw ? draw->ID : 0;
    DrawSubType = plan.SubType;
    IsConsolation = plan.IsConsolation;
    SheetID = plan.SheetID;
    const TTournament *tournament = Tournament();
    DrawColumns.Init(tournament ? tournament->Organization : 0);
    if (draw && plan.Layout != TDrawSheetLayout::None)
        DrawGeneric(plan.Size, plan.Tab);
    InitMatches();
    if (draw) {
        DrawColumns.SetVisibleColumns(draw->Columns);
        HeaderType = draw->Header;
    }
    FTable.InitCursor();
}

void TDrawSheet::InsertExtraColumns()
{
    for (int k = 0; k < DrawColumns.Count(); ++k) {
        const TDrawColumn *column = DrawColumns[k];
        const int p = 1 + k;
        for (int r = 0; r < FTable.Rows(); ++r) {
            TDravoTableRow *row = FTable.DravoTableRows[r];
            if (!row || row->Cols() < p)
                continue;
            TDravoTableCell *cell = row->DravoTableCells.Add();
            row->DravoTableCells.Move(row->Cols() - 1, p);
            const TDravoTableCell *neighbour = row->DravoTableCells[p + 1];
            cell->Tag = neighbour ? neighbour->Tag : 0;
            cell->SetWidth(column->Width);
            cell->Visible = column->Visible;
            cell->FrameTop = neighbour && neighbour->FrameTop;
            cell->FrameBottom = neighbour && neighbour->FrameBottom;
            const int neighbourType = neighbour && neighbour->Items.Count() > 0 ? neighbour->Items[0]->ItemType : -1;
            cell->FrameRight = neighbourType == 1 || neighbourType == 2;
            TDravoTableCellItem *item = cell->Items.Add();
            item->HorizontalAlignment = column->HorizontalAlignment;
            item->VerticalAlignment = DravoTable::vaBottom;
            item->ItemAlignment = DravoTable::iaFull;
            item->MultiLine = false;
            if (r == 0) {
                item->Text = column->Caption;
                item->FontBold = true;
                item->ItemType = 0;
                continue;
            }
            item->ItemType = column->Type0;
            if (neighbourType >= 0) {
                item->ItemType = neighbourType == 2 ? column->Type2 : column->Type1;
                if (neighbourType == 7)
                    cell->Tag = 0;
            }
            if (item->ItemType == 201 || item->ItemType == 202)
                item->VerticalAlignment = r % 2 == 1 ? DravoTable::vaTopHalf : DravoTable::vaBottomHalf;
        }
    }
}
