// The layouts of the draw designer's compositions (the generic sheet, the
// single elimination bracket, Monrad and template sheets), the sheet's
// build by plan, and the insertion of the extra columns.

#include "views/draws/data/draw_sheet.h"

#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/sheet_item_types.h"
#include "model/vocabulary/stage_types.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/designer/draw_designer.h"
#include "views/table/data/table_data.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

namespace {
// Turns a draw and its plan into table cells. Build stores both on the sheet, prepares DrawColumns
// and picks one layout. The designer-based layouts render into a TDrawDesigner, let
// LayDesignerGrid size FTable, and then place players, scores, numbers and captions by column and
// row. InsertExtraColumns runs after the cells are filled, because it shifts the bracket to the
// right and copies tags, frames and item kinds from its first column. Build finishes with the
// matches, the column visibility and the cursor.
constexpr int BracketCellWidth = 160;
} // namespace

// Names a bracket column by its distance from the last one, with both numbers counted from 1. With
// 5 columns the titles run Round 1, Quarterfinals, Semifinals, Final, Winner. Without a draw, or
// for a draw type not handled below, the title stays empty.
QString TDrawSheet::ColumnTitle(int aCol, int numCols, const TDraw *draw, TDravoDrawSubType subType)
{
    QString result;
    if (!draw)
        return result;
    const int type = draw->DrawType;
    if (type == DrawTypeKnockOut || type == DrawTypeKnockOutAllPlaces || type == DrawTypeCompass) {
        // The last column is tested first, so a bracket of a single column is titled "Winner" and
        // not "Round 1".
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
    } else if (type == DrawTypeQualifying) {
        if (aCol == numCols) {
            // A draw without a stage counts as no qualifying stage, so its last column reads
            // "Winners".
            const int stageType = draw->Stage ? draw->Stage->StageType : StageTypeNone;
            result = IsQualifyingStageType(stageType) ? QStringLiteral("Qualifiers") : QStringLiteral("Winners");
        } else if (aCol == numCols - 1)
            result = QStringLiteral("Finals");
        else
            result = QStringLiteral("Round %1").arg(aCol);
    }
    // Comes after the draw type's titles because it replaces them: a repechage consolation of a
    // knock-out ends in "3rd place", not in "Winner".
    if (subType == ddConsolation && IsRepechageConsolation(draw->Consolation)) {
        if (aCol == numCols)
            result = QStringLiteral("3rd place");
        else if (aCol == numCols - 1)
            result = QStringLiteral("Repechage Final");
        else
            result = QStringLiteral("Round %1").arg(aCol);
    }
    return result;
}

// Appends the text as a further item, so whatever the cell already holds stays. A position outside
// the table, where no cell is found, is skipped.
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

// Fills up to four cells around one bracket line: player on the line, opponent one row above,
// score or source one row below, official two rows below. All of them get the same tag. Nothing is
// drawn unless both the line and the row above it exist, so row 0 cannot hold a line.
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
    // The players go in before any score, source or official. InsertExtraColumns reads only the
    // first item of a cell to tell what it holds, so this order matters. In doubles the two
    // players change places.
    addPlayer(line, swap ? SheetItemPlayer2 : SheetItemPlayer1);
    addPlayer(above, swap ? SheetItemPlayer1 : SheetItemPlayer2);
    TDravoTableCell *below = FTable.Cells(col, row + 1);
    // The score wins when both flags are set, since the two share the cell below the line. With
    // lines two rows apart this is also the upper cell of the next line, whose tag then replaces
    // this one.
    if (below && scoreCell) {
        below->Tag = tag;
        TDravoTableCellItem *item = below->Items.Add();
        item->ItemType = SheetItemScore;
        item->VerticalAlignment = DravoTable::vaTop;
        item->FontColor = DrawSheetColors::Blue;
        item->ShrinkToFit = true;
        item->MultiLine = false;
    } else if (below && sourceCell) {
        below->Tag = tag;
        TDravoTableCellItem *item = below->Items.Add();
        item->ItemType = SheetItemSource;
        item->VerticalAlignment = DravoTable::vaTop;
        item->FontColor = DrawSheetColors::Blue;
    }
    TDravoTableCell *official = FTable.Cells(col, row + 2);
    if (official && officialCell) {
        official->Tag = tag;
        TDravoTableCellItem *item = official->Items.Add();
        item->ItemType = SheetItemOfficial;
        item->VerticalAlignment = DravoTable::vaTop;
        item->FontColor = DrawSheetColors::Red;
        item->FontItalic = true;
    }
}

// Sizes the table and draws the header, corner and number column. It must run before any line is
// placed, since the placing methods only fill cells that exist.
void TDrawSheet::LayDesignerGrid(const TDrawDesigner &designer, bool rightCaptionColumn)
{
    const int numCols = designer.Columns.Count();
    // The last row index is MaxRow() + 2, which leaves room for the score and the official below a
    // line on MaxRow().
    FTable.SetRows(designer.MaxRow() + 3);
    for (TDravoTableRow *row : FTable.DravoTableRows) {
        // Column 0 is for the line numbers, columns 1 to numCols for the bracket, and one more is
        // added when captions stand to the right of the last bracket column. That caption column
        // keeps its default width.
        row->SetCols(numCols + 1 + (rightCaptionColumn ? 1 : 0));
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
    if (numCols > 0) {
        // The edge beside the numbers ends at the last line of the first column, so the score and
        // official rows below it stay open.
        const TDrawLines &first = designer.Columns.Items(0)->DrawLines;
        if (first.Count() > 0)
            for (int r = 0; r <= first.Items(first.Count() - 1)->Row; ++r)
                if (TDravoTableCell *cell = FTable.Cells(0, r))
                    cell->FrameRight = true;
    }
}

// Without text the cell still gets its item and its underline, so the number column looks the same
// beside lines that have no number.
void TDrawSheet::AddLineNumber(int row, int i, bool withText)
{
    TDravoTableCell *number = FTable.Cells(0, row);
    if (!number)
        return;
    TDravoTableCellItem *item = number->Items.Add();
    if (withText)
        item->Text = QString::number(i);
    item->VerticalAlignment = DravoTable::vaBottom;
    item->HorizontalAlignment = DravoTable::haCenter;
    number->FrameBottom = true;
}

namespace {
// Right frames on the cells of one column from below a line down to the
// next line's row: the vertical edge of a pair.
void FrameDown(TDravoTableData &table, int col, int fromRow, int toRow)
{
    // Both ends are included, and a start below the end draws nothing. Callers start one row under
    // the upper line, so lines on rows 2 and 6 frame rows 3 to 6.
    for (int r = fromRow; r <= toRow; ++r)
        if (TDravoTableCell *cell = table.Cells(col, r))
            cell->FrameRight = true;
}

// A missing draw or event counts as singles, which leaves player 1 on the line and player 2 above
// it.
bool DoublesDraw(const TDraw *draw)
{
    return draw && draw->Event && draw->Event->IsDoubles();
}
} // namespace

// Ignores the size and tab it is given: the columns and lines the designer composed decide the
// grid.
void TDrawSheet::DrawGeneric(int, int)
{
    const bool swap = DoublesDraw(Draw);
    TDrawDesigner designer;
    // The designer composes no consolation part for the knock-outs of all
    // places and with inline consolation; one of their draws that has
    // consolation lines shows them as a knock-out's consolation sheet.
    const bool ownConsolation =
        Draw && DrawSubType == ddConsolation &&
        (Draw->DrawType == DrawTypeKnockOutAllPlaces || Draw->DrawType == DrawTypeKnockOutInlineConsolation);
    if (ownConsolation)
        designer.RenderConsolation(*Draw);
    else if (Draw)
        designer.RenderDraw(*Draw, DrawSubType, 0);
    const int numCols = designer.Columns.Count();
    bool rightCaptions = false;
    if (numCols > 0) {
        // Only right captions of the last column need an extra table column. Those of earlier
        // columns land in the bracket column that follows.
        const TDrawLines &last = designer.Columns.Items(numCols - 1)->DrawLines;
        for (int k = 0; k < last.Count() && !rightCaptions; ++k)
            rightCaptions = !last.Items(k)->CaptionRight.isEmpty();
    }
    LayDesignerGrid(designer, rightCaptions);
    const int drawSize = Draw ? Draw->DrawSize : 0;
    for (int c = 1; c <= numCols; ++c) {
        const TDrawLines &lines = designer.Columns.Items(c - 1)->DrawLines;
        if (lines.Count() == 0)
            continue;
        if (c == 1) {
            // The home and end positions mark the first and last line of the first bracket column.
            HomePos = QPoint(1, lines.Items(0)->Row);
            EndPos = QPoint(1, lines.Items(lines.Count() - 1)->Row);
        }
        for (int k = 0; k < lines.Count(); ++k) {
            const TDrawLine *line = lines.Items(k);
            const int r = line->Row;
            if (c == 1)
                AddLineNumber(r, k + 1, k + 1 <= drawSize);
            if (k + 1 < lines.Count()) {
                const int r2 = lines.Items(k + 1)->Row;
                // Vertical edges need a next line to run to, so frame flags on the last line of a
                // column have no effect.
                if (line->FrameRight)
                    FrameDown(FTable, c, r + 1, r2);
                // A left edge is drawn as the right frame of the column before, which for column 1
                // is the number column.
                if (line->FrameLeft)
                    FrameDown(FTable, c - 1, r + 1, r2);
            }
            // ShowScore is passed twice on purpose of layout: the official appears exactly where a
            // score does.
            AddLineBlock(c, r, line->Planning, swap, line->ShowScore, line->ShowSource, line->ShowScore);
            if (!line->CaptionLeft.isEmpty())
                AddCaption(c - 1, r, line->CaptionLeft);
            if (!line->CaptionRight.isEmpty())
                AddCaption(c + 1, r, line->CaptionRight);
        }
    }
    // Must follow the loop, because the loop addresses columns by their number before the shift.
    if (!IsConsolation)
        InsertExtraColumns(TExtraColumnStyle::Generic);
    FTable.UpdateScrollRange();
}

void TDrawSheet::DrawElimination(int size)
{
    int offset = 0;
    // The offset keeps the planning numbers of a part apart from the main bracket's, whose offset
    // is 0. The consolation and plate values equal those of BracketsPartOffset, so a part gets the
    // same block whichever way it is drawn; change both together.
    switch (DrawSubType) {
    case ddConsolation:
    case ddPlate:
    case ddCompassW:
        offset = 100000;
        break;
    case ddConsolationPlayoff:
        offset = 100002;
        break;
    case ddSpecialPlate:
    case ddCompassNE:
        offset = 200000;
        break;
    case ddConsolationPlate:
    case ddCompassSW:
        offset = 300000;
        break;
    case ddCompassN:
        offset = 400000;
        break;
    case ddCompassNW:
        offset = 500000;
        break;
    case ddCompassS:
        offset = 600000;
        break;
    case ddCompassSE:
        offset = 700000;
        break;
    default:
        break;
    }
    const int drawType = Draw ? Draw->DrawType : DrawTypeNone;
    // Compass parts have an offset too, but count as brackets in their own right: no consolation
    // shape, and they do get the extra columns.
    const bool consolationStyle = offset != 0 && drawType != DrawTypeCompass;
    const int consolation = Draw ? Draw->Consolation : ConsolationTypeNone;
    TBracketType bracketType = btStandard;
    if (consolationStyle && consolation == ConsolationTypeFirstMatch)
        bracketType = btFirstMatch;
    else if (consolationStyle && consolation == ConsolationTypeFullFeedIn)
        bracketType = btFullFeedin;
    // Tested last, so double elimination overrides any shape chosen from the consolation type.
    if (drawType == DrawTypeDoubleElimination)
        bracketType = btAMT;
    const bool swap = DoublesDraw(Draw);
    const int position = Draw ? Draw->Position : 1;
    const bool qualification = Draw && Draw->ShowAsQualification();
    const int lastFeedIn = Draw ? Draw->LastFeedInRound() : 0;

    TDrawDesigner designer;
    designer.SetDrawType(static_cast<TDrawType>(drawType));
    designer.DrawBracket(offset, false, size, 0, bracketType, true, position, qualification, consolationStyle,
                         lastFeedIn, QString());
    // Adds a two-line play-off bracket to the same designer, before the grid is laid, so that the
    // column and row counts include it. 100002 is the offset ddConsolationPlayoff uses above; the
    // main bracket's play-off has offset 2.
    if (consolationStyle && Draw && Draw->ConsolationPlayOffSize > 0)
        designer.DrawBracket(100002, false, 2, 0, btStandard, true, position, qualification, true, lastFeedIn,
                             QString());
    else if (!consolationStyle && Draw && Draw->PlayOffSize > 0)
        designer.DrawBracket(2, false, 2, 0, btStandard, true, position, qualification, false, lastFeedIn, QString());

    LayDesignerGrid(designer, false);
    const int numCols = designer.Columns.Count();
    for (int c = 1; c <= numCols; ++c) {
        const TDrawLines &lines = designer.Columns.Items(c - 1)->DrawLines;
        if (lines.Count() == 0)
            continue;
        if (c == 1) {
            HomePos = QPoint(1, lines.Items(0)->Row);
            EndPos = QPoint(1, lines.Items(lines.Count() - 1)->Row);
        }
        // The last column leads nowhere and a single line has no partner, so neither gets vertical
        // edges.
        const bool connect = lines.Count() > 1 && c < numCols;
        for (int k = 0; k < lines.Count(); ++k) {
            const TDrawLine *line = lines.Items(k);
            const int r = line->Row;
            if (c == 1)
                AddLineNumber(r, k + 1, true);
            // The 1st, 3rd, ... line joined to the line below it.
            if (connect && k % 2 == 0 && k + 1 < lines.Count())
                FrameDown(FTable, c, r + 1, lines.Items(k + 1)->Row);
            AddLineBlock(c, r, line->Planning, swap, line->ShowScore, line->ShowSource, line->ShowScore);
        }
    }
    if (!consolationStyle)
        InsertExtraColumns(TExtraColumnStyle::Elimination, size);
    FTable.UpdateScrollRange();
}

void TDrawSheet::DrawMonrad(int size, int)
{
    if (Draw && (size == 8 || size == 16 || size == 32 || size == 64)) {
        // Made as the other designer layouts are, but a Monrad sheet has
        // no bracket of its own to read from it.
        TDrawDesigner designer;
        designer.RenderDraw(*Draw, DrawSubType, 0);
    }
    HomePos = QPoint(1, 1);
    EndPos = QPoint(1, 2 * size);
    InsertExtraColumns(TExtraColumnStyle::Continuous, size);
    FTable.UpdateScrollRange();
}

// Lays out a sheet from template text. When the text cannot be rendered it returns before touching
// the table.
void TDrawSheet::LoadFromTemplate(const QStringList &drawTemplate)
{
    TDrawDesigner designer;
    if (!designer.RenderFromStrings(drawTemplate))
        return;
    const int numCols = designer.Columns.Count();
    bool rightCaptions = false;
    if (numCols > 0) {
        const TDrawLines &last = designer.Columns.Items(numCols - 1)->DrawLines;
        for (int k = 0; k < last.Count() && !rightCaptions; ++k)
            rightCaptions = !last.Items(k)->CaptionRight.isEmpty();
    }
    LayDesignerGrid(designer, rightCaptions);
    // Replaces the standard width that LayDesignerGrid has just set, so it has to come after that
    // call.
    for (TDravoTableRow *row : FTable.DravoTableRows)
        for (int c = 1; c <= numCols && c < row->Cols(); ++c)
            row->DravoTableCells[c]->SetWidth(designer.Columns.Items(c - 1)->Width);
    for (int c = 1; c <= numCols; ++c) {
        const TDrawLines &lines = designer.Columns.Items(c - 1)->DrawLines;
        if (lines.Count() == 0)
            continue;
        if (c == 1) {
            HomePos = QPoint(1, lines.Items(0)->Row);
            EndPos = QPoint(1, lines.Items(lines.Count() - 1)->Row);
        }
        for (int k = 0; k < lines.Count(); ++k) {
            const TDrawLine *line = lines.Items(k);
            const int r = line->Row;
            if (c == 1)
                AddLineNumber(r, k + 1, true);
            if (k + 1 < lines.Count()) {
                const int r2 = lines.Items(k + 1)->Row;
                if (line->FrameRight)
                    FrameDown(FTable, c, r + 1, r2);
                if (line->FrameLeft)
                    FrameDown(FTable, c - 1, r + 1, r2);
            }
            // Unlike AddLineBlock this places one item on the line and none above it, as a single
            // item type stands for either the player or the source.
            if (TDravoTableCell *cell = FTable.Cells(c, r)) {
                cell->FrameBottom = true;
                cell->Tag = line->Planning;
                TDravoTableCellItem *item = cell->Items.Add();
                item->ItemType = SheetItemPlayer1OrSource;
                item->VerticalAlignment = DravoTable::vaBottom;
                item->MultiLine = false;
                item->ShrinkToFit = true;
            }
            // Below the upper line of a pair: the score of the match its
            // winner plays next.
            if (line->Planning % 2 != 0)
                if (TDravoTableCell *below = FTable.Cells(c, r + 1)) {
                    // The cell carries the line's own planning although it shows a later match;
                    // the item type makes the difference.
                    below->Tag = line->Planning;
                    TDravoTableCellItem *item = below->Items.Add();
                    item->ItemType = SheetItemWinnerToScore;
                    item->VerticalAlignment = DravoTable::vaTop;
                    item->FontColor = DrawSheetColors::Blue;
                    item->ShrinkToFit = true;
                    item->MultiLine = false;
                }
            if (!line->CaptionLeft.isEmpty())
                AddCaption(c - 1, r, line->CaptionLeft);
            if (!line->CaptionRight.isEmpty())
                AddCaption(c + 1, r, line->CaptionRight);
        }
    }
    if (!IsConsolation)
        InsertExtraColumns(TExtraColumnStyle::Template);
}

// The fields are set before the layout runs because the layouts read the draw, the part and the
// consolation flag from the sheet. With a null draw no layout runs, but the matches and the cursor
// are still initialised.
void TDrawSheet::Build(TDraw *draw, const TDrawSheetPlan &plan)
{
    Draw = draw;
    ID = draw ? draw->ID : 0;
    DrawSubType = plan.SubType;
    IsConsolation = plan.IsConsolation;
    SheetID = plan.SheetID;
    const TTournament *tournament = Tournament();
    // Has to precede the layouts, as InsertExtraColumns takes its columns from here. Organization
    // 0 is used when there is no tournament.
    DrawColumns.Init(tournament ? tournament->Organization : 0);
    if (draw) {
        switch (plan.Layout) {
        case TDrawSheetLayout::None:
            break;
        case TDrawSheetLayout::Generic:
            DrawGeneric(plan.Size, plan.Tab);
            break;
        case TDrawSheetLayout::Elimination:
            DrawElimination(plan.Size);
            break;
        case TDrawSheetLayout::EliminationConsolation:
            DrawEliminationConsolation(plan.Size);
            break;
        case TDrawSheetLayout::Template: {
            // The template text comes from whoever keeps the tournament's
            // templates; without one the sheet stays empty.
            QStringList drawTemplate;
            TTournament *owner = Tournament();
            if (owner && owner->OnReadDrawTemplate)
                owner->OnReadDrawTemplate(draw, &drawTemplate);
            LoadFromTemplate(drawTemplate);
            // Done here because LoadFromTemplate does not do it, neither when it succeeds nor when
            // it returns early.
            FTable.UpdateScrollRange();
            break;
        }
        case TDrawSheetLayout::RoundRobin:
            DrawRoundRobin(plan.Size, plan.Tab);
            break;
        case TDrawSheetLayout::SwissLadder:
            DrawSwissLadder(plan.Size, plan.Tab);
            break;
        case TDrawSheetLayout::Compass:
            DrawCompass(plan.Size, plan.Tab);
            break;
        case TDrawSheetLayout::Continuous:
            DrawContinuous(plan.Size, plan.Tab);
            break;
        case TDrawSheetLayout::Matchplay:
            DrawMatchplay(plan.Size);
            break;
        default:
            // A draw type or consolation kind without a layout: an empty
            // sheet.
            FTable.UpdateScrollRange();
            break;
        }
    }
    InitMatches();
    if (draw) {
        // Follows the layout because it looks for the extra columns among the cells already laid.
        SetVisibleColumns(draw->Columns);
        HeaderType = draw->Header;
    }
    FTable.InitCursor();
}

// Inserts one cell per extra column into each row, between the number column and the bracket, and
// derives its look and item type from the bracket cell beside it. The style decides how that
// derivation works.
void TDrawSheet::InsertExtraColumns(TExtraColumnStyle style, int bracketSize, int numberColumn, int lastRow)
{
    using S = TExtraColumnStyle;
    const bool grid = style == S::Grid || style == S::ProgressiveGrid;
    const bool line = style == S::Line || style == S::Continuous;
    // lastRow is the last row included, and a negative value means the whole table.
    const int rows = lastRow < 0 ? FTable.Rows() : std::min(lastRow + 1, FTable.Rows());
    for (int k = 0; k < DrawColumns.Count(); ++k) {
        const TDrawColumn *column = DrawColumns[k];
        // Each column goes in after the ones inserted before it, which keeps their order. With
        // numberColumn 0 the first lands at 1 and the second at 2.
        const int p = numberColumn + 1 + k;
        for (int r = 0; r < rows; ++r) {
            TDravoTableRow *row = FTable.DravoTableRows[r];
            // A row that ends before the insert position is left alone; one that ends exactly
            // there gets the cell appended.
            if (!row || row->Cols() < p)
                continue;
            TDravoTableCell *cell = row->DravoTableCells.Add();
            row->DravoTableCells.Move(row->Cols() - 1, p);
            // After the move this is the cell pushed to the right, so it is the first bracket cell
            // for every extra column and not another extra one.
            const TDravoTableCell *neighbour = p + 1 < row->Cols() ? row->DravoTableCells[p + 1] : nullptr;
            // Sharing the neighbour's tag ties the extra cell to the same planning number as the
            // player beside it.
            cell->Tag = neighbour ? neighbour->Tag : 0;
            cell->SetWidth(column->Width);
            cell->Visible = column->Visible;
            cell->FrameTop = neighbour && neighbour->FrameTop;
            cell->FrameBottom = neighbour && neighbour->FrameBottom;
            // -1 stands for a missing or empty neighbour; otherwise the first item alone decides.
            const int neighbourType = neighbour && neighbour->Items.Count() > 0 ? neighbour->Items[0]->ItemType : -1;
            if (line)
                cell->FrameRight = r <= 2 * bracketSize;
            else if (style == S::Template)
                cell->FrameRight = false;
            else
                cell->FrameRight = style == S::Elimination || grid || IsSheetPlayerItem(neighbourType);
            TDravoTableCellItem *item = cell->Items.Add();
            item->HorizontalAlignment = column->HorizontalAlignment;
            item->VerticalAlignment = DravoTable::vaBottom;
            item->ItemAlignment = DravoTable::iaFull;
            item->MultiLine = false;
            // An extra column's text keeps to its column, as the names do
            // to theirs: shrunk, then shortened.
            item->ShrinkToFit = true;
            if (r == 0) {
                item->Text = column->Caption;
                item->FontBold = style != S::ProgressiveGrid;
                item->ItemType = SheetItemFixedText;
                // The header is complete here; the type choices below are for data rows only.
                continue;
            }
            if (grid) {
                // A grid cell holds both players, so Type1 takes the upper half and Type2 the
                // lower half of the same cell.
                item->ItemAlignment = DravoTable::iaTopHalf;
                item->ItemType = column->Type1;
                TDravoTableCellItem *second = cell->Items.Add();
                second->HorizontalAlignment = column->HorizontalAlignment;
                second->VerticalAlignment = DravoTable::vaTop;
                second->ItemAlignment = DravoTable::iaBottomHalf;
                second->MultiLine = false;
                second->ShrinkToFit = true;
                second->ItemType = column->Type2;
                continue;
            }
            if (line) {
                // The item follows the player beside it, which also keeps it right in doubles,
                // where the players are swapped.
                item->ItemType = neighbourType == SheetItemPlayer1   ? column->Type1
                                 : neighbourType == SheetItemPlayer2 ? column->Type2
                                                                     : SheetItemFixedText;
                // Rows below the bracket take Type2 whatever stands beside them.
                if (style == S::Continuous && r > 2 * bracketSize)
                    item->ItemType = column->Type2;
            } else if (style == S::Elimination) {
                item->ItemType = SheetItemFixedText;
                if (r > 2 * bracketSize)
                    item->ItemType = column->Type2;
                else if (neighbourType == SheetItemPlayer1)
                    item->ItemType = column->Type1;
                else if (neighbourType == SheetItemPlayer2)
                    item->ItemType = column->Type2;
            } else if (style == S::Template) {
                item->ItemType = column->Type0;
                if (neighbourType == SheetItemPlayer1 || neighbourType == SheetItemWinnerToScore ||
                    neighbourType == SheetItemPlayer1OrSource)
                    item->ItemType = column->Type1;
                else if (neighbourType == SheetItemPlayer2)
                    item->ItemType = column->Type2;
                // The score beside this cell belongs to a later match, so the tag copied from it
                // is dropped.
                if (neighbourType == SheetItemWinnerToScore)
                    cell->Tag = 0;
            } else {
                item->ItemType = column->Type0;
                // Rows beside an empty cell keep Type0. Beside a filled one, player 2 gives Type2
                // and everything else Type1.
                if (neighbourType >= 0) {
                    item->ItemType = neighbourType == SheetItemPlayer2 ? column->Type2 : column->Type1;
                    if (neighbourType == SheetItemSource)
                        cell->Tag = 0;
                }
            }
            // Odd and even rows align to opposite halves: row 1 to the top half, row 2 to the
            // bottom half.
            if (IsSheetPictureItem(item->ItemType))
                item->VerticalAlignment = r % 2 == 1 ? DravoTable::vaTopHalf : DravoTable::vaBottomHalf;
        }
    }
}

namespace {
// Recognises an extra column's cell by its first item. Type0 counts as well, since
// InsertExtraColumns gives it to cells without a player beside them.
bool HasColumnType(const TDravoTableCell *cell, const TDrawColumn &column)
{
    if (!cell || cell->Items.Count() == 0)
        return false;
    const int type = cell->Items[0]->ItemType;
    return type == column.Type1 || type == column.Type2 || type == column.Type0;
}
} // namespace

// Applies the mask to DrawColumns first and then copies each column's flag to its cells, found by
// item type and not by position.
void TDrawSheet::SetVisibleColumns(int mask)
{
    DrawColumns.SetVisibleColumns(mask);
    TDravoTableData &table = FTable;
    if (table.Rows() < 2)
        return;
    const int referenceRow = Draw && Draw->DrawType == DrawTypeRoundsFromLastRow ? 2 : 1;
    const TDravoTableRow *reference = table.DravoTableRows[referenceRow];
    if (!reference)
        return;
    for (const TDrawColumn *column : DrawColumns) {
        int sheetCol = -1;
        // Stops at the first match. A sheet without the extra columns, such as a consolation,
        // finds none and leaves its cells as they are.
        for (int c = 0; c < reference->Cols() && sheetCol < 0; ++c)
            if (HasColumnType(reference->DravoTableCells[c], *column))
                sheetCol = c;
        if (sheetCol < 0)
            continue;
        for (int r = 1; r < table.Rows(); ++r) {
            TDravoTableCell *cell = table.Cells(sheetCol, r);
            if (HasColumnType(cell, *column))
                cell->Visible = column->Visible;
        }
        // The header holds fixed text and so never matches by type; it is reached through the
        // column number found above.
        if (TDravoTableCell *header = table.Cells(sheetCol, 0))
            header->Visible = column->Visible;
    }
}
