#pragma once
// A table of rows x cols cells of one width and height, for the table's
// tests.

#include "views/table/data/table_data.h"

inline void FillTable(TDravoTableData &table, int rows, int cols, int width = 30, int height = 20)
{
    table.SetRows(rows);
    for (TDravoTableRow *row : table.DravoTableRows) {
        row->Height = height;
        row->SetCols(cols);
        for (TDravoTableCell *cell : row->DravoTableCells)
            cell->SetWidth(width);
    }
    table.UpdateScrollRange();
}
