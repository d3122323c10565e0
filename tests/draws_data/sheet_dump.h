#pragma once
// A text dump of a laid-out sheet for the layout tests.

#include "views/draws/data/draw_sheet.h"
#include "views/table/data/table_data.h"

#include <QString>
#include <QStringList>

// One text line per row, "<row>:" and then each visible cell that holds
// something, numbered among the row's visible cells: "_" bottom frame, "|"
// right frame, "#<tag>", and each item as [type"text":flags] with the
// flags b bold, i italic, v bottom-aligned, c centred, B blue, R red,
// s shrink-to-fit, 1 single-line.
inline QString DumpSheet(const TDravoTableData &sheet)
{
    QStringList rows;
    for (int r = 0; r < sheet.Rows(); ++r) {
        QString line = QString::number(r) + QLatin1Char(':');
        int visible = 0;
        for (const TDravoTableCell *cell : sheet.DravoTableRows[r]->DravoTableCells) {
            if (!cell->Visible)
                continue;
            const int col = visible++;
            if (!cell->FrameBottom && !cell->FrameRight && cell->Tag == 0 && cell->Items.Count() == 0)
                continue;
            QString token = QStringLiteral(" %1").arg(col);
            if (cell->FrameBottom)
                token += QLatin1Char('_');
            if (cell->FrameRight)
                token += QLatin1Char('|');
            if (cell->Tag != 0)
                token += QStringLiteral("#%1").arg(cell->Tag);
            for (const TDravoTableCellItem *item : cell->Items) {
                QString flags;
                if (item->FontBold)
                    flags += QLatin1Char('b');
                if (item->FontItalic)
                    flags += QLatin1Char('i');
                if (item->VerticalAlignment == DravoTable::vaBottom)
                    flags += QLatin1Char('v');
                if (item->HorizontalAlignment == DravoTable::haCenter)
                    flags += QLatin1Char('c');
                if (item->FontColor == DrawSheetColors::Blue)
                    flags += QLatin1Char('B');
                if (item->FontColor == DrawSheetColors::Red)
                    flags += QLatin1Char('R');
                if (item->ShrinkToFit)
                    flags += QLatin1Char('s');
                if (!item->MultiLine)
                    flags += QLatin1Char('1');
                token += QStringLiteral("[%1").arg(item->ItemType);
                if (!item->Text.isEmpty())
                    token += QLatin1Char('"') + item->Text + QLatin1Char('"');
                if (!flags.isEmpty())
                    token += QLatin1Char(':') + flags;
                token += QLatin1Char(']');
            }
            line += token;
        }
        rows << line;
    }
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
