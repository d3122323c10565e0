#pragma once
// TDrawSheetData: a draw sheet on a table without a window, for what needs
// a sheet's contents but no screen (tests, exports). The window is
// TDravoDraw (views/draws/dravo_draw.h); both answer the table's hooks
// with the rules of TDrawSheet.

#include "views/draws/data/draw_sheet.h"
#include "views/table/data/table_data.h"

class TDrawSheetData : public TDravoTableData, public TDrawSheet {
public:
    TDrawSheetData() : TDrawSheet(static_cast<TDravoTableData &>(*this)) {}

    // Texts are not shortened: there is no surface to measure them on.
    void UpdateCellInformation(TDravoTableCell *cell, QPainter *) override { FillCellInformation(cell, {}); }
    bool IsCellSelected(const TDravoTableCell *cell) const override { return IsLineSelected(cell); }
    bool CanSelectCell(TDravoTableCell *cell) override
    {
        return MayTakeCursor(cell) && TDravoTableData::CanSelectCell(cell);
    }
    void DoUp() override { MoveUp(); }
    void DoDown() override { MoveDown(); }
    void DoLeft() override { MoveLeft(); }
    void DoRight() override { MoveRight(); }
    QPoint GetHomePos() const override { return HomePos; }
    QPoint GetEndPos() const override { return EndPos; }
    void SetRow(int value) override
    {
        TDravoTableData::SetRow(value);
        if (UpdateCount() == 0)
            ShowCursorBlock();
    }
    void SetCol(int value) override
    {
        TDravoTableData::SetCol(value);
        if (UpdateCount() == 0)
            ShowCursorBlock();
    }
    void EndUpdate() override
    {
        TDravoTableData::EndUpdate();
        if (UpdateCount() == 0)
            ShowCursorBlock();
    }
};
