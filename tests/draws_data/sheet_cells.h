#pragma once
// What the tests read off a laid-out draw sheet, the data alone or the
// widget (both have its rows and cells).

#include "views/table/data/table_data.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class TMatch;

// The names a pool sheet's standings rows show, place by place ("?" for
// an empty place); the cells' information is brought up to date first.
template <typename Sheet>
QStringList StandingNames(Sheet &sheet, int size)
{
    for (TDravoTableRow *row : sheet.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            sheet.UpdateCellInformation(cell, nullptr);
    QStringList names;
    for (int k = 1; k <= size; ++k) {
        const TDravoTableCell *cell = sheet.Cells(1, size + 1 + k);
        names << (cell && cell->Items.Count() > 0 ? cell->Items[0]->Text : QStringLiteral("?"));
    }
    return names;
}

// The centre of the sheet's first cell bound to the match, in its
// viewport; (-1, -1) when none is.
template <typename Sheet>
QPoint MatchCellCentre(const Sheet &sheet, const TMatch *m)
{
    for (int r = 0; r < sheet.Rows(); ++r) {
        const TDravoTableRow *row = sheet.DravoTableRows.Items(r);
        for (int c = 0; c < row->Cols(); ++c) {
            const TDravoTableCell *cell = row->DravoTableCells.Items(c);
            if (cell->Data == m && cell->Width() > 2)
                return QPoint(row->ColLeft(c) + cell->Width() / 2, sheet.RowTop(r) + row->Height / 2);
        }
    }
    return QPoint(-1, -1);
}
