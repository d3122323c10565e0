#pragma once
// The table of the draw sheets, without its window: rows from top to
// bottom, each with its own cells from left to right and its own widths
// (there are no columns: a cell's column is its index in its row), each
// cell with items (texts, pictures of an image list, a state picture, a
// picture) drawn on top of each other. Here live the layout in table units
// (pixels at zoom 100), the cursor and its clamps, the update brackets
// and OnChange, the scroll arithmetic that keeps the cursor in view, the
// hit test and the HTML and XSL output. The window that paints it and
// takes the keys and the mouse is TCustomDravoTable
// (views/table/dravo_table.h); it tells this class its client size and
// keeps its scroll bars in step with the positions kept here.
//
// Plain C++ over QtCore: nothing here needs a window, so its tests run in
// the GUI-free tree.

#include "model/base/collections.h"
#include "model/base/color.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <vector>

class QImage;
class QPainter;
class TImageList;
class TDravoTableCell;
class TDravoTableRow;
class TDravoTableRows;
class TDravoTableData;

namespace DravoTable {

enum THorizontalAlignment { haLeft, haRight, haCenter, haLeftHalf, haRightHalf };
enum TVerticalAlignment { vaTop, vaBottom, vaCenter, vaTopHalf, vaBottomHalf };
// hsProgress draws nothing of its own: the shading follows Progress alone.
enum THeaderStatus { hsNotVisible, hsVisible, hsProgress };
enum TItemAlignment { iaFull, iaTopHalf, iaBottomHalf };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBorderStyle { bsNone, bsSingle };
enum TScrollBarKind { sbHorizontal, sbVertical };

// System colours, resolved from the palette when painted.
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clBlack = 0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clSilver = 0xC0C0C0;
// No colour: a transparent text background.
constexpr TColor clNone = 0x1FFFFFFF;
// The cursor cell's background on screen, a light blue.
constexpr TColor DefaultSelectionColor = 15717303;
// The pen style of a dotted bottom frame.
constexpr Qt::PenStyle psUserStyle = Qt::CustomDashLine;
// The opacity (of 255) of the black laid over a cell's progress part.
constexpr int ProgressShadeAlpha = 66;
// The smallest font size (points) a shrink-to-fit text is given; a text
// that still does not fit is clipped.
constexpr int MinShrinkFontSize = 4;

} // namespace DravoTable

// One text, picture or state picture of a cell.
class TDravoTableCellItem {
public:
    // A picture of the table's Images; -1 none.
    int ImageIndex = -1;
    // May hold line breaks.
    QString Text;
    int Tag = 0;
    DravoTable::THorizontalAlignment HorizontalAlignment = DravoTable::haLeft;
    // vaTopHalf and vaBottomHalf choose a half of Picture.
    DravoTable::TVerticalAlignment VerticalAlignment = DravoTable::vaTop;
    // Tenths of a degree; not 0 draws the text turned.
    int FontRotation = 0;
    bool FontBold = false;
    // Points.
    int FontSize = 8;
    // Free for the descendant (the draw sheet's contents); the XSL output
    // takes a cell whose first item has type SheetItemPlayer1
    // (model/vocabulary/sheet_item_types.h) for a line of a draw.
    int ItemType = 0;
    DravoTable::TItemAlignment ItemAlignment = DravoTable::iaFull;
    TColor FontColor = DravoTable::clBlack;
    // Wraps at word breaks.
    bool MultiLine = true;
    // clNone: the text is drawn without a background.
    TColor BackColor = DravoTable::clNone;
    bool FontItalic = false;
    // The font is made smaller (down to MinShrinkFontSize) until the text
    // fits.
    bool ShrinkToFit = false;
    // A picture of the table's StateImages in the top right corner; -1 none.
    int StateIndex = -1;
    DravoTable::THorizontalAlignment HorizontalImageAlignment = DravoTable::haCenter;
    // Stretched over the item; not owned.
    const QImage *Picture = nullptr;
};

class TDravoTableCellItems : public TOwnedCollection<TDravoTableCellItem> {
public:
    explicit TDravoTableCellItems(TDravoTableCell *owner) : FOwner(owner) {}
    TDravoTableCell *GetOwner() const { return FOwner; }

private:
    TDravoTableCell *FOwner;
};

class TDravoTableCell {
public:
    explicit TDravoTableCell(TDravoTableRow *row) : Items(this), FRow(row) {}
    TDravoTableCell(const TDravoTableCell &) = delete;
    TDravoTableCell &operator=(const TDravoTableCell &) = delete;

    bool FrameTop = false, FrameBottom = false, FrameRight = false, FrameLeft = false;
    TColor Color = DravoTable::clWindow;
    // Free for the descendant (the draw sheet's match); never freed here.
    void *Data = nullptr;
    // Free for the descendant (the draw sheet's planning number); cells
    // next to each other that share a Tag other than 0 form one block.
    int Tag = 0;
    // Drawn in list order.
    TDravoTableCellItems Items;
    Qt::PenStyle LeftPenStyle = Qt::SolidLine, TopPenStyle = Qt::SolidLine, BottomPenStyle = Qt::SolidLine,
                 RightPenStyle = Qt::SolidLine;
    // An invisible cell takes no room, is not painted and not exported.
    bool Visible = true;
    // In print the cell is crossed out instead of filled.
    bool ReplaceColorWhenPrinting = false;
    // A small red triangle in the top right corner, on screen only.
    bool Indicator = false;
    TColor HeaderColor = DravoTable::clBlack;
    // hsVisible: a bar of 3 units in HeaderColor at the top.
    DravoTable::THeaderStatus HeaderStatus = DravoTable::hsNotVisible;
    // Percent; above 0 the top part of the cell of that share of its
    // height is shaded.
    int Progress = 0;

    // Table units; 0 while the cell is invisible (the width set is kept).
    int Width() const { return Visible ? FWidth : 0; }
    void SetWidth(int value) { FWidth = value; }
    int StoredWidth() const { return FWidth; }

    TDravoTableRow *OwnerRow() const { return FRow; }
    // The index of the cell's row in the table, and of the cell in its row.
    int Row() const;
    int Col() const;
    // Takes over everything of the other cell but its place: frames, pens,
    // colours, Data, Tag, the width set, visibility, header and progress,
    // and a copy of each of its items. Nothing for the cell itself.
    void Assign(const TDravoTableCell &ASource);

private:
    TDravoTableRow *FRow;
    int FWidth = 30;
};

class TDravoTableCells : public TOwnedCollection<TDravoTableCell> {
public:
    explicit TDravoTableCells(TDravoTableRow *owner) : FOwner(owner) {}
    TDravoTableRow *GetOwner() const { return FOwner; }
    TDravoTableCell *Add() { return TOwnedCollection<TDravoTableCell>::Add(FOwner); }

private:
    TDravoTableRow *FOwner;
};

class TDravoTableRow {
public:
    explicit TDravoTableRow(TDravoTableRows *owner) : DravoTableCells(this), FOwner(owner) {}
    TDravoTableRow(const TDravoTableRow &) = delete;
    TDravoTableRow &operator=(const TDravoTableRow &) = delete;

    TDravoTableCells DravoTableCells;
    // Table units.
    int Height = 20;

    // The sum of the cells' widths as they read (invisible cells 0).
    int Width() const;
    int Cols() const { return DravoTableCells.Count(); }
    // Deletes cells from the end or appends default ones; no repaint.
    void SetCols(int value);
    // Left edge of cell aCol in table units: the fixed cells before it,
    // and for a scrolling cell the scrolling cells before it less the
    // horizontal scroll offset.
    int ColLeft(int aCol) const;

    TDravoTableRows *GetOwner() const { return FOwner; }
    TDravoTableData *Table() const;
    int Index() const;

private:
    TDravoTableRows *FOwner;
};

class TDravoTableRows : public TOwnedCollection<TDravoTableRow> {
public:
    explicit TDravoTableRows(TDravoTableData *owner) : FOwner(owner) {}
    TDravoTableData *GetOwner() const { return FOwner; }
    TDravoTableRow *Add() { return TOwnedCollection<TDravoTableRow>::Add(this); }

private:
    TDravoTableData *FOwner;
};

class TDravoTableData {
public:
    TDravoTableData();
    TDravoTableData(const TDravoTableData &) = delete;
    TDravoTableData &operator=(const TDravoTableData &) = delete;
    virtual ~TDravoTableData();

    TDravoTableRows DravoTableRows;
    // Fired by Change: after the cursor was set outside a BeginUpdate ...
    // EndUpdate bracket, and once at the outermost EndUpdate.
    std::function<void(TDravoTableData *Sender)> OnChange;
    // In print: cell backgrounds and item font colours in colour.
    bool PrintColor = false;
    // Pictures of the items' StateIndex; not owned.
    const TImageList *StateImages = nullptr;

    // ---- rows and cells ----
    int Rows() const { return DravoTableRows.Count(); }
    // Appends rows (height 20, no cells) or deletes them from the end; a
    // negative count is 0. The scroll ranges follow, and the table repaints.
    void SetRows(int value);
    // Null outside the table.
    TDravoTableCell *Cells(int c, int r) const;
    // Writes the cell at column c of row r: it takes over the other cell
    // (TDravoTableCell::Assign) and the table repaints. False, and nothing
    // changed, outside the table.
    bool SetCells(int c, int r, const TDravoTableCell &AValue);
    // The widest row's width, and the sum of the row heights.
    int TotalColWidth() const;
    int TotalRowHeight() const;
    // Top edge of a row in table units, by the rule of ColLeft.
    int RowTop(int aRow) const;
    // The scroll positions in table units (0 while printing).
    int HorzScrollOffset() const;
    int VertScrollOffset() const;

    int FixedCols() const { return FFixedCols; }
    // Ignored when negative or equal to the value.
    void SetFixedCols(int value);
    int FixedRows() const { return FFixedRows; }
    // Ignored when negative, above Rows or equal to the value.
    void SetFixedRows(int value);

    // ---- look ----
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor value);
    const TImageList *Images() const { return FImages; }
    void SetImages(const TImageList *value);
    // Percent, 10 to 100.
    int Zoom() const { return FZoom; }
    void SetZoom(int value);
    // Reads ssNone while the scroll ranges are being set.
    DravoTable::TScrollStyle ScrollBars() const;
    virtual void SetScrollBars(DravoTable::TScrollStyle value);

    // True only while AsHTML runs, and while PaintToMetaFile paints.
    bool Exporting() const { return FExporting; }
    bool IsPrinting() const { return FIsPrinting; }

    // ---- cursor ----
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    // Puts the cursor on the column of the cursor row (at most its last
    // cell, at least FixedCols), scrolls it into view, Change, repaint.
    virtual void SetCol(int value);
    // The same for the row: at most Rows - 1, at least FixedRows.
    virtual void SetRow(int value);
    // Column first, then row, in one bracket.
    virtual void SetColRow(int aCol, int aRow);
    // Sets the cursor without checks, scrolling or events.
    void ResetRowCol();
    void InitCursor();
    void DoHome();
    void DoEnd();
    virtual void DoUp();
    virtual void DoDown();
    virtual void DoLeft();
    virtual void DoRight();
    // X the column, Y the row.
    virtual QPoint GetHomePos() const;
    // The base: the last cell of the last row.
    virtual QPoint GetEndPos() const;

    // ---- updates ----
    void BeginUpdate();
    // The outermost EndUpdate calls Change; one without its BeginUpdate
    // does nothing.
    virtual void EndUpdate();
    void Change();
    int UpdateCount() const { return FUpdateCount; }
    class TUpdateGuard {
    public:
        explicit TUpdateGuard(TDravoTableData *table) : FTable(table) { FTable->BeginUpdate(); }
        ~TUpdateGuard() { FTable->EndUpdate(); }
        TUpdateGuard(const TUpdateGuard &) = delete;
        TUpdateGuard &operator=(const TUpdateGuard &) = delete;

    private:
        TDravoTableData *FTable;
    };

    // ---- descendants' hooks ----
    // Whether a click may move the cursor to the cell.
    virtual bool CanSelectCell(TDravoTableCell *cell);
    // Fills the cell's colour and items just before it is painted or
    // exported; canvas is null during AsHTML.
    virtual void UpdateCellInformation(TDravoTableCell *cell, QPainter *canvas);
    // Drawn in SelectionColor; the base: the cursor cell.
    virtual bool IsCellSelected(const TDravoTableCell *cell) const;

    // ---- hit test and scrolling ----
    // The cell under a client point, both edges included (a point on a
    // shared edge belongs to the earlier row and cell); the point is
    // taken to table units by the zoom. Null when none.
    TDravoTableCell *ItemAt(int X, int Y) const;
    // Moves the cursor to the cell under the point and repaints.
    bool SelectCellAt(int X, int Y);
    // Scrolls the block of the cells round the cursor that share its Tag
    // into view.
    void ShowCursorBlock();
    // Recomputes both scroll ranges from the client size and the zoom.
    void UpdateScrollRange();
    // The scroll bar's position (client pixels), its range maximum and
    // page; the position stays within 0 and Max - Page + 1.
    int ScrollPosition(DravoTable::TScrollBarKind kind) const { return FScroll[kind].Position; }
    void SetScrollPosition(DravoTable::TScrollBarKind kind, int value);
    int ScrollMax(DravoTable::TScrollBarKind kind) const { return FScroll[kind].Max; }
    int ScrollPage(DravoTable::TScrollBarKind kind) const { return FScroll[kind].Page; }
    int ScrollLimit(DravoTable::TScrollBarKind kind) const;
    // The bar can move: the table is larger than its page.
    bool ScrollBarInUse(DravoTable::TScrollBarKind kind) const;

    // ---- output ----
    // Appends the table as HTML table mark-up; nothing for null.
    void AsHTML(QStringList *HTML);
    // Appends the rows of an XSL style sheet that renders a draw document
    // (every line of the draw by its cells' Tag); nothing for null, nor
    // when a line's neighbour cell is missing.
    void AsXSL(QStringList *HTML);
    // The table's rows as plain texts, a row's visible cells in order, each
    // cell its items' texts joined by a space (a line break in a text too):
    // what an export of the sheet as a table writes.
    std::vector<QStringList> AsTextRows();

    // ---- the window's size (for a table without one: set by hand) ----
    // The client area's width and height, less a scroll bar in use.
    virtual int ClientWidth() const;
    virtual int ClientHeight() const;
    // The window exists and shows: scroll ranges are kept.
    virtual bool IsShowing() const { return true; }
    void SetControlSize(int width, int height);

protected:
    // Asks for a repaint; the window paints later.
    virtual void Invalidate() {}
    // The window's scroll bar follows the position, range and page.
    virtual void ScrollStateChanged(DravoTable::TScrollBarKind) {}
    // The width of a vertical and the height of a horizontal scroll bar.
    virtual int ScrollBarExtent() const { return 16; }

    int FUpdateCount = 0;
    bool FIsPrinting = false;
    bool FExporting = false;

private:
    struct TScrollState {
        int Position = 0, Max = 0, Page = 0;
    };
    // Scrolls one axis so that [before, before + size) is visible beside
    // fixed pixels of fixed cells.
    void ScrollIntoView(DravoTable::TScrollBarKind kind, int fixed, int before, int size, int available);
    bool BarAllowed(DravoTable::TScrollBarKind kind) const;

    TScrollState FScroll[2];
    DravoTable::TScrollStyle FScrollBars = DravoTable::ssBoth;
    bool FUpdatingScrollRange = false;
    int FBorderWidth = 5;
    int FRow = 1;
    int FCol = 1;
    const TImageList *FImages = nullptr;
    int FFixedCols = 1;
    int FFixedRows = 1;
    TColor FSelectionColor = DravoTable::DefaultSelectionColor;
    int FZoom = 100;
    int FControlWidth = 100;
    int FControlHeight = 100;
};
