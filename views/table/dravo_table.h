#pragma once
// TCustomDravoTable: the window of the table of the draw sheets
// (views/table/data/table_data.h holds its rows, cells, cursor and
// scrolling). It paints the cells at a zoom of 10 to 100 percent, moves
// the cursor with the keys, the mouse and the wheel, keeps its scroll bars
// in step with the table's positions, and records the whole table, the
// page header and the page footer as pictures for printing. The draw
// sheet derives from it and fills each cell just before it is painted
// (UpdateCellInformation).
//
// Painting at zoom 100 goes straight onto the client area (Qt buffers
// it); below 100 through a painter that shrinks the table with smoothing,
// the picture of the table painted at 100 and shrunk with half-tones. Only
// the rows and cells inside the area being repainted are painted. On
// screen the items' fonts and laid-out texts are kept between paints, and
// a left-aligned line too long for its cell is cut by whole characters
// (a clip per text would cost more than the rest of the paint); on paper
// every text is laid out as drawn and clipped exactly.

#include "views/table/data/table_data.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>

class QPicture;

class TCustomDravoTable : public QAbstractScrollArea, public TDravoTableData {
public:
    explicit TCustomDravoTable(QWidget *parent = nullptr);
    ~TCustomDravoTable() override;

    // After a press on a cell (whether or not it became the cursor); X and
    // Y in client coordinates. A press beside every cell fires nothing.
    std::function<void(TCustomDravoTable *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseDown;
    // After the table handled a key.
    std::function<void(TCustomDravoTable *, int Key, Qt::KeyboardModifiers)> OnKeyDown;

    DravoTable::TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(DravoTable::TBorderStyle value);
    void SetScrollBars(DravoTable::TScrollStyle value) override;

    // ---- painting ----
    // Paints the scrolling rows, then the fixed ones over them; in each
    // row the scrolling cells, then the fixed ones. The frame arguments
    // move nothing: every cell is at its own table coordinates.
    virtual void PaintCells(QPainter &ACanvas, int Xoffset, int Yoffset, int AWidth, int AHeight);
    // One cell: background, items, frames, progress shading, header bar.
    virtual void PaintCell(QPainter &ACanvas, const QRect &ARect, int ARow, int ACol);
    virtual void PaintToMetaFileCanvas(QPainter &ACanvas, int Xoffset, int Yoffset, int AWidth, int AHeight);
    // The base draws the rectangle (0, 0, AWidth, AHeight) with the
    // canvas's pen and brush.
    virtual void PaintHeaderToCanvas(QPainter &ACanvas, int Xoffset, int Yoffset, int AWidth, int AHeight);
    virtual void PaintFooterToCanvas(QPainter &ACanvas, int Xoffset, int Yoffset, int AWidth, int AHeight);

    // The whole table from its origin, TotalColWidth x TotalRowHeight, by
    // the print rules (black frames, crossed cells, no selection, black
    // texts unless PrintColor); an empty picture for a table that is
    // hidden or has no size. The caller owns it.
    std::unique_ptr<QPicture> PaintToMetaFile();
    // The page header, 690 x 100, in the control's font as "tahoma".
    std::unique_ptr<QPicture> PaintHeaderToMetaFile();
    // The page footer: 690 x 1 with nothing drawn.
    std::unique_ptr<QPicture> PaintFooterToMetaFile();

    // Draws the picture as large as it fits into the box, keeping its
    // proportions, centred. Nothing for an empty picture.
    static void DrawPicture(QPainter &ACanvas, const QImage &APicture, int ALeft, int ATop, int AWidth, int AHeight);
    // The font size a text of the item is drawn in within the rectangle:
    // FontSize, or smaller for ShrinkToFit until it fits, never below
    // DravoTable::MinShrinkFontSize (a text that still does not fit is
    // clipped).
    static int FittedFontSize(const QFont &AFont, const TDravoTableCellItem &AItem, const QRect &ARect);

    // ---- the window's size ----
    int ClientWidth() const override;
    int ClientHeight() const override;
    bool IsShowing() const override;

    // The fonts and laid-out texts of the items (dravo_table.cpp).
    struct TTextCache;

protected:
    void Invalidate() override;
    void ScrollStateChanged(DravoTable::TScrollBarKind kind) override;
    int ScrollBarExtent() const override;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PaintItem(QPainter &canvas, const TDravoTableCell *cell, const TDravoTableCellItem *item, QRect itemRect);
    void PaintItemText(QPainter &canvas, const TDravoTableCell *cell, const TDravoTableCellItem *item,
                       const QRect &itemRect);
    void PaintItemPicture(QPainter &canvas, const TDravoTableCellItem *item, const QRect &itemRect);
    void ApplyScrollBarPolicies();
    void ApplyBorderStyle();
    void BarMoved(DravoTable::TScrollBarKind kind, int value);

    DravoTable::TBorderStyle FBorderStyle = DravoTable::bsSingle;
    // Rows and cells wholly outside it are not painted (the client area
    // being repainted, in table units); none while printing.
    QRect FPaintBounds;
    // The table sets its scroll bars: their value changes are not scrolls.
    bool FSyncingBars = false;
    std::unique_ptr<TTextCache> FTextCache;
};
