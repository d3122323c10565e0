#pragma once
// TCustomDravoGrid: a custom-painted grid of cells. Leading rows and
// columns stay fixed while the others scroll by whole rows and columns;
// each cell has a background colour, frame lines, corner marks and a list
// of items (a text or a picture with its own alignment, font and
// rotation). The grid keeps a current cell (Col, Row) and a rectangular
// selection, and asks its descendant to fill each cell just before it is
// painted (UpdateCellInformation). The weight-class usage grid is built on
// it (judo/weighin/usage_grid.h).
//
// Geometry is in pixels of the client area (the viewport), from its top
// left corner. The arithmetic that decides what is visible and how far to
// scroll works on the control's outer width and height (the border is two
// pixels on each side) less a scroll bar that is shown.

#include "model/base/collections.h"
#include "model/base/color.h"
#include "views/grid/grid_integer_list.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPixmap>

#include <functional>

class QLabel;
class QPainter;
class TCustomDravoGrid;
class TDravoGridCell;

// The grid's own enumerations and helpers; the table control of the draw
// sheets declares alignments of the same names, so they live in a
// namespace of their own.
namespace DravoGrid {

enum THorizontalAlignment { haLeft, haRight, haCenter, haLeftHalf, haRightHalf };
enum TVerticalAlignment { vaTop, vaBottom, vaCenter, vaTopHalf, vaBottomHalf };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBorderStyle { bsNone, bsSingle };

// System colours: resolved from the palette when painted.
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

constexpr TColor clBlack = 0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clFuchsia = 0xFF00FF;
// Indicator2's corner mark.
constexpr TColor IndicatorOrange = 34779;
// The cells' frame lines, light grey.
constexpr TColor FrameLineColor = 14737632;

// The colour as 0x00BBGGRR, system colours resolved from the palette.
TColor ColorToRGB(TColor color, const QPalette &palette);
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color, const QPalette &palette);
TColor FromQColor(const QColor &color);

// Each of red, green and blue moves towards 255 by the percentage (0 to
// 100; outside that range it is taken as the nearer end), rounded to the
// nearest integer with ties to even. System colours are resolved from the
// palette (the application's without one).
TColor LightenColor(TColor color, int percent, const QPalette &palette);
TColor LightenColor(TColor color, int percent);

// The font for rotated text: the font's size and family at normal weight,
// without italic, underline or strike-out. The angle itself is the
// painter's rotation.
QFont CreateRotatedFont(const QFont &font);

// The selection shading: an 8 x 8 checkerboard whose pixel (x, y) is black
// when x + y is even and transparent when it is odd, so that painting it
// darkens every other pixel and lets the cells shine through the rest.
QBrush CreateCheckerBrush();

} // namespace DravoGrid

// Column and row indices of a selection: Left/Right columns, Top/Bottom
// rows; may be unordered.
struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TGridRect &) const = default;
};

// One text or picture of a cell.
class TDravoGridCellItem {
public:
    int Tag = 0;
    // Nothing is drawn for an empty text.
    QString Text;
    // A picture of the grid's Images; -1 none.
    int ImageIndex = -1;
    DravoGrid::THorizontalAlignment HorizontalAlignment = DravoGrid::haLeft;
    DravoGrid::TVerticalAlignment VerticalAlignment = DravoGrid::vaTop;
    // Tenths of a degree, counter-clockwise; 0 horizontal.
    int FontRotation = 0;
    bool FontBold = false;
    // Points.
    int FontSize = 8;
    TColor FontColor = DravoGrid::clBlack;
    // Wrap at word breaks instead of one line.
    bool MultiLine = true;
};

// The items of one cell; it knows its cell.
class TDravoGridCellItems : public TOwnedCollection<TDravoGridCellItem> {
public:
    explicit TDravoGridCellItems(TDravoGridCell *owner) : FOwner(owner) {}
    TDravoGridCell *GetOwner() const { return FOwner; }

private:
    TDravoGridCell *FOwner;
};

// One cell. Its column and row follow from its place in the grid's cells.
class TDravoGridCell {
public:
    TDravoGridCell(TCustomDravoGrid *grid, int index) : Items(this), FGrid(grid), FIndex(index) {}
    TDravoGridCell(const TDravoGridCell &) = delete;
    TDravoGridCell &operator=(const TDravoGridCell &) = delete;

    bool FrameTop = false, FrameBottom = false, FrameRight = false, FrameLeft = false;
    Qt::PenStyle LeftPenStyle = Qt::SolidLine, TopPenStyle = Qt::SolidLine, BottomPenStyle = Qt::SolidLine,
                 RightPenStyle = Qt::SolidLine;
    TColor Color = DravoGrid::clWindow;
    // Fill the lower right half, cut along the diagonal, with
    // BottomRightColor.
    bool ShowBottomRightColor = false;
    TColor BottomRightColor = DravoGrid::clWindow;
    // Free for the descendant.
    void *Data = nullptr;
    int Tag = 0, UserData1 = 0, UserData2 = 0;
    // Corner marks: top right red, top left orange, bottom right fuchsia.
    bool Indicator = false, Indicator2 = false, Indicator3 = false;
    TDravoGridCellItems Items;

    int Index() const { return FIndex; }
    int Col() const;
    int Row() const;
    TCustomDravoGrid *Grid() const { return FGrid; }

private:
    TCustomDravoGrid *FGrid;
    int FIndex;
};

// The grid's cells, row by row.
class TDravoGridCells : public TOwnedCollection<TDravoGridCell> {
public:
    explicit TDravoGridCells(TCustomDravoGrid *owner) : FOwner(owner) {}
    TCustomDravoGrid *GetOwner() const { return FOwner; }
    TDravoGridCell *Add() { return TOwnedCollection<TDravoGridCell>::Add(FOwner, Count()); }

private:
    TCustomDravoGrid *FOwner;
};

class TCustomDravoGrid : public QAbstractScrollArea {
public:
    explicit TCustomDravoGrid(QWidget *parent = nullptr);
    ~TCustomDravoGrid() override;

    // Fired by Change: on every change of the current cell outside a
    // BeginUpdate ... EndUpdate bracket, and once at the outermost
    // EndUpdate.
    std::function<void(TCustomDravoGrid *)> OnChange;
    std::function<void(TCustomDravoGrid *)> OnDblClick;
    // After a press that hit a cell, or a press of a button that does not
    // select; X and Y in client coordinates.
    std::function<void(TCustomDravoGrid *, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;

    // Dragging with the mouse extends the selection.
    bool MultiSelect = false;
    // A right click (any button) also selects a cell.
    bool RightClickSelect = true;
    TGridRect Selection{1, 1, 1, 1};

    // ---- cells ----
    // Null outside the grid.
    TDravoGridCell *Cells(int c, int r) const;
    const TDravoGridCells &GridCells() const { return FCells; }
    // The cell under a point of the client area; never one where the fixed
    // rows and columns meet. Null when none.
    TDravoGridCell *ItemAt(int x, int y) const;

    // ---- sizes ----
    int ColWidth(int i) const;
    void SetColWidth(int i, int width);
    int RowHeight(int i) const;
    void SetRowHeight(int i, int height);
    int TotalColWidth() const;
    int TotalRowHeight() const;
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value) { FDefaultRowHeight = value; }

    // ---- layout ----
    // Left edge of a column: the fixed columns before it, then the
    // scrolling columns from LeftCol; a scrolling column left of LeftCol
    // lies left of the visible area.
    int ColLeft(int i) const;
    int RowTop(int j) const;
    QRect CellRect(int c, int r) const;
    struct TVisibleRange {
        int LastFixedCol = -1, LastCol = 0, LastFixedRow = -1, LastRow = 0;
    };
    TVisibleRange GetVisibleRange() const;
    bool ScrollBarShown(Qt::Orientation orientation) const;

    // ---- size and position ----
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    int Rows() const { return FRows; }
    void SetRows(int value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int value);
    int Col() const { return FCol; }
    void SetCol(int value);
    int Row() const { return FRow; }
    void SetRow(int value);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int value);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int value);

    // ---- look ----
    bool DrawSelection() const { return FDrawSelection; }
    void SetDrawSelection(bool value);
    // Stored and repainted; a selected cell is painted in the highlight
    // colour lightened by 70 % whatever it holds.
    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor value);
    // Stored and repainted; the cells are laid out from the client area's
    // top left corner without it.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    // The pictures of the items; not owned.
    const QList<QPixmap> *Images() const { return FImages; }
    void SetImages(const QList<QPixmap> *value);
    // Reads as ssNone while the scroll bars are being updated.
    DravoGrid::TScrollStyle ScrollBars() const;
    void SetScrollBars(DravoGrid::TScrollStyle value);
    DravoGrid::TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(DravoGrid::TBorderStyle value);

    // ---- selection and updates ----
    // Makes the cell current (OnChange once); nothing for null, a cell
    // CanSelectCell refuses, or the current cell.
    void SelectCell(TDravoGridCell *cell);
    void BeginUpdate();
    // An EndUpdate without its BeginUpdate does nothing.
    void EndUpdate();
    void Change();
    // Holds OnChange for a scope.
    class TUpdateGuard {
    public:
        explicit TUpdateGuard(TCustomDravoGrid *grid) : FGrid(grid) { FGrid->BeginUpdate(); }
        ~TUpdateGuard() { FGrid->EndUpdate(); }
        TUpdateGuard(const TUpdateGuard &) = delete;
        TUpdateGuard &operator=(const TUpdateGuard &) = delete;

    private:
        TCustomDravoGrid *FGrid;
    };

    // ---- overridable ----
    virtual void PaintCell(QPainter &canvas, const QRect &rect, int col, int row);
    virtual bool CanSelectCell(TDravoGridCell *cell);
    // Paints the visible cells and the selection shading; the rectangle
    // (the client area less BorderWidth) is not used.
    virtual void PaintGrid(QPainter &canvas, const QRect &rect);
    // Fills a cell just before it is painted.
    virtual void UpdateCellInformation(TDravoGridCell *cell);
    // The current cell.
    virtual bool IsCellSelected(TDravoGridCell *cell);
    virtual void CursorUp();
    virtual void CursorDown();
    virtual void CursorLeft();
    virtual void CursorRight();

protected:
    // For descendants: a hint window in the application's hint colour,
    // hidden when the mouse leaves and when the grid loses the focus; the
    // grid never shows it itself.
    QLabel *HintWindow = nullptr;

    void UpdateScrollBars();
    void UpdateScrollPositions();
    void RebuildCells();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void MouseDown(QMouseEvent *event);
    void ApplyScrollBarPolicies();
    int ScrollBarExtent() const;
    void ScrollBarMoved(Qt::Orientation orientation, int value);
    void DrawItem(QPainter &canvas, const TDravoGridCellItem *item, int L, int T, int R, int B);

    TDravoGridCells FCells;
    TIntegerList FColWidths;
    TIntegerList FRowHeights;
    DravoGrid::TScrollStyle FScrollBars = DravoGrid::ssBoth;
    DravoGrid::TBorderStyle FBorderStyle = DravoGrid::bsSingle;
    int FUpdateCount = 0;
    int FBorderWidth = 5;
    int FColumns = 10;
    int FRows = 10;
    int FCol = 1;
    int FRow = 1;
    int FLeftCol = 1;
    int FTopRow = 1;
    const QList<QPixmap> *FImages = nullptr;
    bool FMouseIsDown = false;
    bool FDrawSelection = false;
    int FDefaultColWidth = 30;
    int FDefaultRowHeight = 20;
    int FFixedCols = 1;
    int FFixedRows = 1;
    TColor FSelectionColor = 0;
    // UpdateScrollBars is running: ScrollBars reads as ssNone.
    bool FUpdatingScrollBars = false;
    // The grid itself moves the bars: their value changes are not scrolls.
    bool FSettingScrollBars = false;
};
