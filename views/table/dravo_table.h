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

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPicture;

namespace DravoTable {
// Where a drag over the table is: it came in, it moves, or it left.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
} // namespace DravoTable

class TCustomDravoTable : public QAbstractScrollArea, public TDravoTableData {
public:
    explicit TCustomDravoTable(QWidget *parent = nullptr);
    ~TCustomDravoTable() override;

    // After a press on a cell (whether or not it became the cursor); X and
    // Y in client coordinates. A press beside every cell fires nothing.
    std::function<void(TCustomDravoTable *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseDown;
    // After the table handled a key.
    std::function<void(TCustomDravoTable *, int Key, Qt::KeyboardModifiers)> OnKeyDown;
    // Asked while something is dragged over the table, as it comes in, at
    // each move and as it leaves (at the last point it was seen); Source
    // is the widget the drag started from (none for drags from other
    // programs), X and Y client coordinates. Accept starts false; without
    // a handler nothing is accepted.
    std::function<void(TCustomDravoTable *Sender, QObject *Source, int X, int Y, DravoTable::TDragState State,
                       bool &Accept)>
        OnDragOver;
    // After an accepted drag was dropped on the table.
    std::function<void(TCustomDravoTable *Sender, QObject *Source, int X, int Y)> OnDragDrop;
    // On a right click or the menu key, before the pop-up menu: MousePos in
    // client coordinates, (-1, -1) from the keyboard. Setting Handled keeps
    // the menu closed.
    std::function<void(TCustomDravoTable *Sender, const QPoint &MousePos, bool &Handled)> OnContextPopup;
    // Shown at the mouse (from the keyboard: at the cursor cell) unless
    // OnContextPopup handled the request; not owned, none by default.
    QMenu *PopupMenu = nullptr;

    // A change takes effect at once: the frame and the scroll bars are
    // laid out anew and the scroll ranges follow; the scroll positions
    // (within the new ranges) and the cursor stay.
    DravoTable::TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(DravoTable::TBorderStyle value);
    void SetScrollBars(DravoTable::TScrollStyle value) override;

    // ---- painting ----
    // Paints the scrolling rows, then the fixed ones over them; in each
    // row the scrolling cells, then the fixed ones. The frame arguments
    // move nothing: every cell is at its own table coordinates.
    virtual void PaintCells(QPainter &ACanvas, int Xoffset, int Yoffset, int AWidth, int AHeight);
    // One cell: background, items, frames, progress shading, header bar.
    // A cell fills its whole rectangle: on screen the table fills only
    // what no cell covers.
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
    // The page header, 690 x 100, in the program's face at the control's size.
    std::unique_ptr<QPicture> PaintHeaderToMetaFile();
    // The page footer: 690 x 1 with nothing drawn.
    std::unique_ptr<QPicture> PaintFooterToMetaFile();
    // The table and the page header recorded as PaintToMetaFile and
    // PaintHeaderToMetaFile do, whether or not the window is shown (a
    // sheet off its tab prints as one on it); an empty picture only for
    // a table without rows or cells. ADpi above 0: the resolution the
    // picture tells its painters (the screen's, which the table's units
    // are, so that its fonts keep their size wherever it plays).
    std::unique_ptr<QPicture> RecordTable(int ADpi = 0);
    std::unique_ptr<QPicture> RecordHeader(int ADpi = 0);
    // The rows AFirstRow to AEndRow - 1 alone, in the table's coordinates,
    // recorded as RecordTable does and clipped to their band (a unit more
    // on each side and below, for the frames on its edges). The clip is
    // the picture's first command, so that every clip a text of the rows
    // sets is recorded within it and the picture plays inside the band
    // wherever it plays, also inside another picture.
    std::unique_ptr<QPicture> RecordRows(int AFirstRow, int AEndRow, int ADpi = 0);
    // The same for the part of the rows from ALeft to ARight (table units):
    // only the cells that reach into it are painted, clipped to it.
    std::unique_ptr<QPicture> RecordRows(int AFirstRow, int AEndRow, int ADpi, int ALeft, int ARight);
    // Every row alone, a picture each, as RecordRows(r, r + 1, ADpi, ALeft,
    // ARight) records it, with the table measured once for all of them:
    // the cost follows the rows.
    std::vector<std::unique_ptr<QPicture>> RecordEachRow(int ADpi, int ALeft, int ARight);

    // Draws the picture as large as it fits into the box, keeping its
    // proportions, centred. Nothing for an empty picture.
    static void DrawPicture(QPainter &ACanvas, const QImage &APicture, int ALeft, int ATop, int AWidth, int AHeight);
    // The font size a text of the item is drawn in within the rectangle:
    // FontSize, or smaller for ShrinkToFit until it fits, never below
    // DravoTable::MinShrinkFontSize (a line that still does not fit ends
    // in an ellipsis: FittedText).
    static int FittedFontSize(const QFont &AFont, const TDravoTableCellItem &AItem, const QRect &ARect);
    // The item's text as drawn in the rectangle: a single shrink-to-fit
    // line that is still too wide at the floor (MinShrinkFontSize) ends in
    // an ellipsis instead of being cut; any other text as it is.
    static QString FittedText(const QFont &AFont, const TDravoTableCellItem &AItem, const QRect &ARect);
    // The floor the items' texts are painted down to (MinShrinkFontSize
    // unless set): a sheet printed scaled down raises it, so that on paper
    // a text keeps at least the floor's size and is shortened instead.
    int ShrinkFloor() const { return FShrinkFloor; }
    void SetShrinkFloor(int APointSize) { FShrinkFloor = std::max(APointSize, 1); }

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
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Paints the cells within ABounds (empty: all of them) onto ACanvas as
    // for the printer, down to AHeight, the table ATotalWidth wide.
    void PaintCellsForPrint(QPainter &ACanvas, const QRect &ABounds, int AHeight, int ATotalWidth);
    // The rows AFirst to AEnd - 1, the first at ATop (table units), that
    // ATotalWidth and ATotalHeight measure the table at, from ALeft AWidth
    // across: RecordRows's picture.
    std::unique_ptr<QPicture> RecordBand(int AFirst, int AEnd, int ATop, int AHeight, int ALeft, int AWidth, int ADpi,
                                         int ATotalWidth, int ATotalHeight);
    void PaintItem(QPainter &canvas, const TDravoTableCell *cell, const TDravoTableCellItem *item, QRect itemRect);
    void PaintItemText(QPainter &canvas, const TDravoTableCell *cell, const TDravoTableCellItem *item,
                       const QRect &itemRect);
    void PaintItemPicture(QPainter &canvas, const TDravoTableCellItem *item, const QRect &itemRect);
    // Fills with the colour what of the area no cell of PaintCells covers:
    // right of each row's last cell and below the last row (all of it
    // when a width or height is below 0).
    void FillAroundCells(QPainter &canvas, const QRect &area, const QColor &color);
    void ApplyScrollBarPolicies();
    void ApplyBorderStyle();
    void BarMoved(DravoTable::TScrollBarKind kind, int value);
    // The scroll ranges after a new frame or new bars, and a repaint.
    void WindowChanged();
    bool AskDragOver(QObject *source, const QPoint &at, DravoTable::TDragState state);

    DravoTable::TBorderStyle FBorderStyle = DravoTable::bsSingle;
    // Rows and cells wholly outside it are not painted (the client area
    // being repainted, in table units); none while printing.
    QRect FPaintBounds;
    // While a band of rows is recorded: the scrolling rows PaintCells
    // walks are those of the band alone (First to End - 1, First's top at
    // Top); End 0: every row.
    struct TPaintRows {
        int First = 0;
        int End = 0;
        int Top = 0;
    } FPaintRows;
    // The table sets its scroll bars: their value changes are not scrolls.
    bool FSyncingBars = false;
    // Where the drag over the table was last seen (client coordinates).
    QPoint FDragPoint;
    std::unique_ptr<TTextCache> FTextCache;
    int FShrinkFloor = DravoTable::MinShrinkFontSize;
};
