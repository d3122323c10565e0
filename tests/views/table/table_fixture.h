#pragma once
// A table control of three rows of four white cells of 50 x 30, shown
// without border and scroll bars, and the helpers that probe its
// pictures.

#include "views/table/dravo_table.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace DravoTable;

constexpr TColor White = 0xFFFFFF;
constexpr TColor Blue = 0xFF0000; // 0x00BBGGRR
constexpr TColor Green = 0x00C000;

// The table with the print rules reachable from a test.
class TestTable : public TCustomDravoTable {
public:
    bool Selectable = true;
    bool CanSelectCell(TDravoTableCell *cell) override { return Selectable && TCustomDravoTable::CanSelectCell(cell); }
    // The whole table painted straight onto an image by the print rules.
    QImage PaintPrinted()
    {
        QImage image(TotalColWidth(), TotalRowHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        canvas.setFont(font());
        FIsPrinting = true;
        PaintCells(canvas, BorderWidth(), BorderWidth(), image.width(), image.height());
        FIsPrinting = false;
        return image;
    }
};

inline QImage Replay(const QPicture &picture, QColor background = Qt::white)
{
    const QRect bounds = picture.boundingRect();
    QImage image(bounds.size(), QImage::Format_RGB32);
    image.fill(background);
    QPainter canvas(&image);
    canvas.drawPicture(-bounds.topLeft(), picture);
    return image;
}

inline QColor At(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

inline QColor Q(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline bool Near(QColor a, QColor b, int tolerance = 1)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class TableControlTest : public ::testing::Test {
protected:
    TableControlTest()
    {
        Table.SetBorderStyle(bsNone);
        Table.SetScrollBars(ssNone);
        Table.resize(300, 200);
        Table.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Table));
        // Three rows of four cells, 50 x 30 each, on white.
        Table.SetRows(3);
        for (TDravoTableRow *row : Table.DravoTableRows) {
            row->Height = 30;
            row->SetCols(4);
            for (TDravoTableCell *cell : row->DravoTableCells) {
                cell->SetWidth(50);
                cell->Color = White;
            }
        }
        Table.InitCursor(); // (1, 1)
    }
    QImage Paint() { return Table.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TestTable Table;
};
