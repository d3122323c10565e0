#include "views/grid/grid_control.h"
#include "platform/colors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

using namespace DravoGrid;

// ---------------------------------------------------------------------------
// Colours

namespace DravoGrid {

namespace {
int Red(TColor c)
{
    return c & 0xFF;
}
int Green(TColor c)
{
    return (c >> 8) & 0xFF;
}
int Blue(TColor c)
{
    return (c >> 16) & 0xFF;
}
TColor RGB(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// c + (255 - c) * percent / 100, rounded to the nearest integer, ties to
// even; exact in integers.
int LightenComponent(int c, int percent)
{
    const int num = (255 - c) * percent;
    int q = num / 100;
    const int rest = num % 100;
    if (rest > 50 || (rest == 50 && (q % 2) != 0))
        ++q;
    return c + q;
}
} // namespace

TColor ColorToRGB(TColor color, const QPalette &palette)
{
    if (color >= 0)
        return color & 0xFFFFFF;
    switch (static_cast<unsigned>(color)) {
    case static_cast<unsigned>(clWindow):
        return FromQColor(palette.color(QPalette::Base));
    case static_cast<unsigned>(clWindowText):
        return FromQColor(palette.color(QPalette::Text));
    case static_cast<unsigned>(clHighlight):
        return FromQColor(palette.color(QPalette::Highlight));
    case static_cast<unsigned>(clInfoBk):
        return FromQColor(palette.color(QPalette::ToolTipBase));
    default:
        return color & 0xFFFFFF;
    }
}

TColor ColorToRGB(TColor color)
{
    return ColorToRGB(color, QApplication::palette());
}

QColor ToQColor(TColor color, const QPalette &palette)
{
    return ::ToQColor(ColorToRGB(color, palette));
}

TColor FromQColor(const QColor &color)
{
    return RGB(color.red(), color.green(), color.blue());
}

TColor LightenColor(TColor color, int percent, const QPalette &palette)
{
    percent = std::clamp(percent, 0, 100);
    const TColor rgb = ColorToRGB(color, palette);
    return RGB(LightenComponent(Red(rgb), percent), LightenComponent(Green(rgb), percent),
               LightenComponent(Blue(rgb), percent));
}

TColor LightenColor(TColor color, int percent)
{
    return LightenColor(color, percent, QApplication::palette());
}

QFont CreateRotatedFont(const QFont &font)
{
    QFont rotated(font.family());
    if (font.pixelSize() > 0)
        rotated.setPixelSize(font.pixelSize());
    else
        rotated.setPointSizeF(font.pointSizeF());
    rotated.setWeight(QFont::Normal);
    rotated.setItalic(false);
    rotated.setUnderline(false);
    rotated.setStrikeOut(false);
    return rotated;
}

QBrush CreateCheckerBrush()
{
    QImage pattern(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, (x + y) % 2 == 0 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
    return QBrush(pattern);
}

} // namespace DravoGrid

// ---------------------------------------------------------------------------
// Cells

int TDravoGridCell::Col() const
{
    const int columns = FGrid->Columns();
    return columns > 0 ? FIndex % columns : 0;
}

int TDravoGridCell::Row() const
{
    const int columns = FGrid->Columns();
    return columns > 0 ? FIndex / columns : 0;
}

// ---------------------------------------------------------------------------
// Creation

TCustomDravoGrid::TCustomDravoGrid(QWidget *parent) : QAbstractScrollArea(parent), FCells(this)
{
    FSelectionColor = LightenColor(clHighlight, 70);
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    viewport()->setAutoFillBackground(false);
    resize(100, 100);

    HintWindow = new QLabel(this, Qt::ToolTip);
    HintWindow->setAutoFillBackground(true);
    QPalette hintPalette = HintWindow->palette();
    hintPalette.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    hintPalette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    HintWindow->setPalette(hintPalette);
    HintWindow->hide();

    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { ScrollBarMoved(Qt::Horizontal, value); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { ScrollBarMoved(Qt::Vertical, value); });
    ApplyScrollBarPolicies();

    RebuildCells();
}

TCustomDravoGrid::~TCustomDravoGrid() = default;

// ---------------------------------------------------------------------------
// Cells and sizes

TDravoGridCell *TCustomDravoGrid::Cells(int c, int r) const
{
    if (c < 0 || r < 0 || c > FColumns - 1 || r > FRows - 1)
        return nullptr;
    return FCells.Items(c + r * FColumns);
}

int TCustomDravoGrid::ColWidth(int i) const
{
    return (i >= 0 && i < FColWidths.Count()) ? FColWidths.Integers(i) : FDefaultColWidth;
}

void TCustomDravoGrid::SetColWidth(int i, int width)
{
    if (i < 0 || i >= FColumns || ColWidth(i) == width)
        return;
    // A grid that has not been sized yet has no stored widths.
    while (FColWidths.Count() <= i)
        FColWidths.Add(FDefaultColWidth);
    FColWidths.SetIntegers(i, width);
    viewport()->update();
}

int TCustomDravoGrid::RowHeight(int i) const
{
    return (i >= 0 && i < FRowHeights.Count()) ? FRowHeights.Integers(i) : FDefaultRowHeight;
}

void TCustomDravoGrid::SetRowHeight(int i, int height)
{
    if (i < 0 || i >= FRows || RowHeight(i) == height)
        return;
    while (FRowHeights.Count() <= i)
        FRowHeights.Add(FDefaultRowHeight);
    FRowHeights.SetIntegers(i, height);
    viewport()->update();
}

int TCustomDravoGrid::TotalColWidth() const
{
    int total = 0;
    for (int i = 0; i < FColumns; ++i)
        total += ColWidth(i);
    return total;
}

int TCustomDravoGrid::TotalRowHeight() const
{
    int total = 0;
    for (int i = 0; i < FRows; ++i)
        total += RowHeight(i);
    return total;
}

void TCustomDravoGrid::SetDefaultColWidth(int value)
{
    FDefaultColWidth = value;
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Layout

int TCustomDravoGrid::ColLeft(int i) const
{
    int x = 0;
    for (int c = 0; c < std::min(i, FFixedCols); ++c)
        x += ColWidth(c);
    if (i < FFixedCols)
        return x;
    if (i > FLeftCol) {
        for (int c = FLeftCol; c < i; ++c)
            x += ColWidth(c);
    } else {
        for (int c = i; c < FLeftCol; ++c)
            x -= ColWidth(c);
    }
    return x;
}

int TCustomDravoGrid::RowTop(int j) const
{
    int y = 0;
    for (int r = 0; r < std::min(j, FFixedRows); ++r)
        y += RowHeight(r);
    if (j < FFixedRows)
        return y;
    if (j > FTopRow) {
        for (int r = FTopRow; r < j; ++r)
            y += RowHeight(r);
    } else {
        for (int r = j; r < FTopRow; ++r)
            y -= RowHeight(r);
    }
    return y;
}

QRect TCustomDravoGrid::CellRect(int c, int r) const
{
    return QRect(ColLeft(c), RowTop(r), ColWidth(c), RowHeight(r));
}

int TCustomDravoGrid::ScrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

bool TCustomDravoGrid::ScrollBarShown(Qt::Orientation orientation) const
{
    const bool wanted = orientation == Qt::Horizontal ? (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
                                                      : (FScrollBars == ssVertical || FScrollBars == ssBoth);
    const QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    return wanted && bar->maximum() > bar->minimum();
}

TCustomDravoGrid::TVisibleRange TCustomDravoGrid::GetVisibleRange() const
{
    TVisibleRange range;
    const int usableWidth = width() - 4 - (ScrollBarShown(Qt::Vertical) ? ScrollBarExtent() : 0);
    int sum = 0;
    for (int c = 0; c < std::min(FFixedCols, FColumns) && sum < usableWidth; ++c) {
        range.LastFixedCol = c;
        sum += ColWidth(c);
    }
    range.LastCol = FLeftCol - 1;
    for (int c = FLeftCol; c < FColumns && sum < usableWidth; ++c) {
        range.LastCol = c;
        sum += ColWidth(c);
    }

    const int usableHeight = height();
    sum = 0;
    for (int r = 0; r < std::min(FFixedRows, FRows) && sum < usableHeight; ++r) {
        range.LastFixedRow = r;
        sum += RowHeight(r);
    }
    range.LastRow = FTopRow - 1;
    for (int r = FTopRow; r < FRows && sum < usableHeight; ++r) {
        range.LastRow = r;
        sum += RowHeight(r);
    }
    return range;
}

TDravoGridCell *TCustomDravoGrid::ItemAt(int x, int y) const
{
    const TVisibleRange range = GetVisibleRange();
    const QPoint point(x, y);
    auto hit = [&](int c, int r) -> TDravoGridCell * { return CellRect(c, r).contains(point) ? Cells(c, r) : nullptr; };
    for (int r = 0; r <= range.LastFixedRow; ++r)
        for (int c = FLeftCol; c <= range.LastCol; ++c)
            if (TDravoGridCell *cell = hit(c, r))
                return cell;
    for (int r = FTopRow; r <= range.LastRow; ++r)
        for (int c = 0; c <= range.LastFixedCol; ++c)
            if (TDravoGridCell *cell = hit(c, r))
                return cell;
    for (int r = FTopRow; r <= range.LastRow; ++r)
        for (int c = FLeftCol; c <= range.LastCol; ++c)
            if (TDravoGridCell *cell = hit(c, r))
                return cell;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Grid size

void TCustomDravoGrid::SetColumns(int value)
{
    FColumns = std::max(value, 0);
    while (FColWidths.Count() < FColumns)
        FColWidths.Add(FDefaultColWidth);
    UpdateScrollBars();
    RebuildCells();
    if (FLeftCol > FColumns - 1)
        SetLeftCol(FColumns - 1);
    viewport()->update();
}

void TCustomDravoGrid::SetRows(int value)
{
    FRows = std::max(value, 0);
    while (FRowHeights.Count() < FRows)
        FRowHeights.Add(FDefaultRowHeight);
    UpdateScrollBars();
    RebuildCells();
    if (FTopRow > FRows - 1)
        SetTopRow(FRows - 1);
    viewport()->update();
}

void TCustomDravoGrid::RebuildCells()
{
    FCells.Clear();
    for (int i = 0; i < FRows * FColumns; ++i)
        FCells.Add();
}

void TCustomDravoGrid::SetFixedCols(int value)
{
    if (value == FFixedCols || value < 0 || value > FColumns)
        return;
    FFixedCols = value;
    // The first scrolling column comes after the fixed ones; otherwise a
    // column would be painted both fixed and scrolled.
    if (FLeftCol < FFixedCols)
        FLeftCol = FFixedCols;
    UpdateScrollBars();
    viewport()->update();
}

void TCustomDravoGrid::SetFixedRows(int value)
{
    if (value == FFixedRows || value < 0 || value > FRows)
        return;
    FFixedRows = value;
    if (FTopRow < FFixedRows)
        FTopRow = FFixedRows;
    UpdateScrollBars();
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Current cell

void TCustomDravoGrid::SetCol(int value)
{
    FCol = std::min(value, FColumns - 1);
    if (FCol >= FFixedCols) {
        const int usableWidth = width() - 2 - (ScrollBarShown(Qt::Vertical) ? ScrollBarExtent() : 0);
        // Once the column is the first scrolling one shown it cannot move
        // further left.
        while (ColLeft(FCol) + ColWidth(FCol) > usableWidth && FLeftCol < FCol)
            ++FLeftCol;
        if (FCol < FLeftCol)
            FLeftCol = FCol;
    }
    Selection = TGridRect{FCol, FRow, FCol, FRow};
    Change();
    viewport()->update();
    UpdateScrollPositions();
}

void TCustomDravoGrid::SetRow(int value)
{
    FRow = std::min(value, FRows - 1);
    if (FRow <= 0)
        FRow = 1;
    if (FRow >= FFixedRows) {
        const int usableHeight = height() - 2 - (ScrollBarShown(Qt::Horizontal) ? ScrollBarExtent() : 0);
        while (RowTop(FRow) + RowHeight(FRow) > usableHeight && FTopRow < FRow)
            ++FTopRow;
        if (FRow < FTopRow)
            FTopRow = FRow;
    }
    if (FTopRow < 1)
        FTopRow = 1;
    Selection = TGridRect{FCol, FRow, FCol, FRow};
    Change();
    viewport()->update();
    UpdateScrollPositions();
}

void TCustomDravoGrid::SetLeftCol(int value)
{
    if (value >= 0)
        FLeftCol = value;
    if (FLeftCol < FFixedCols)
        FLeftCol = FFixedCols;
    viewport()->update();
}

void TCustomDravoGrid::SetTopRow(int value)
{
    if (value > 0)
        FTopRow = value;
    if (FTopRow < FFixedRows)
        FTopRow = FFixedRows;
    viewport()->update();
}

void TCustomDravoGrid::SelectCell(TDravoGridCell *cell)
{
    if (!cell || !CanSelectCell(cell))
        return;
    if (cell->Col() == FCol && cell->Row() == FRow)
        return;
    TUpdateGuard guard(this);
    SetCol(cell->Col());
    SetRow(cell->Row());
}

void TCustomDravoGrid::BeginUpdate()
{
    ++FUpdateCount;
}

void TCustomDravoGrid::EndUpdate()
{
    if (FUpdateCount <= 0)
        return;
    if (--FUpdateCount == 0)
        Change();
}

void TCustomDravoGrid::Change()
{
    if (FUpdateCount <= 0 && OnChange)
        OnChange(this);
}

bool TCustomDravoGrid::CanSelectCell(TDravoGridCell *)
{
    return true;
}

void TCustomDravoGrid::UpdateCellInformation(TDravoGridCell *) {}

bool TCustomDravoGrid::IsCellSelected(TDravoGridCell *cell)
{
    return cell && cell->Row() == FRow && cell->Col() == FCol;
}

void TCustomDravoGrid::CursorUp()
{
    if (FRow > FFixedRows)
        SetRow(FRow - 1);
}

void TCustomDravoGrid::CursorDown()
{
    if (FRow < FRows - 1)
        SetRow(FRow + 1);
}

void TCustomDravoGrid::CursorLeft()
{
    if (FCol > FFixedCols)
        SetCol(FCol - 1);
}

void TCustomDravoGrid::CursorRight()
{
    if (FCol < FColumns)
        SetCol(FCol + 1);
}

// ---------------------------------------------------------------------------
// Look

void TCustomDravoGrid::SetDrawSelection(bool value)
{
    FDrawSelection = value;
    viewport()->update();
}

void TCustomDravoGrid::SetSelectionColor(TColor value)
{
    FSelectionColor = value;
    viewport()->update();
}

void TCustomDravoGrid::SetBorderWidth(int value)
{
    FBorderWidth = value;
    viewport()->update();
}

void TCustomDravoGrid::SetImages(const QList<QPixmap> *value)
{
    FImages = value;
    viewport()->update();
}

TScrollStyle TCustomDravoGrid::ScrollBars() const
{
    return FUpdatingScrollBars ? ssNone : FScrollBars;
}

void TCustomDravoGrid::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    ApplyScrollBarPolicies();
    UpdateScrollBars();
    viewport()->update();
}

void TCustomDravoGrid::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    setFrameStyle(value == bsSingle ? (QFrame::WinPanel | QFrame::Sunken) : QFrame::NoFrame);
    UpdateScrollBars();
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Scroll bars

void TCustomDravoGrid::ApplyScrollBarPolicies()
{
    const bool horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FSettingScrollBars = true;
    if (!horizontal)
        horizontalScrollBar()->setRange(0, 0);
    if (!vertical)
        verticalScrollBar()->setRange(0, 0);
    FSettingScrollBars = false;
}

void TCustomDravoGrid::UpdateScrollBars()
{
    if (ScrollBars() == ssNone)
        return;
    FUpdatingScrollBars = true;
    {
        FSettingScrollBars = true;
        // A bar's range runs from the first scrolling column (row) to the
        // last; its page is the number of trailing columns (rows) that fit
        // beside the fixed ones. The bar's own maximum is the last first
        // column that still fills a page.
        auto setBar = [](QScrollBar *bar, int first, int last, int page) {
            const int maxPosition = std::max(first, last - std::max(page - 1, 0));
            bar->setRange(first, maxPosition);
            bar->setPageStep(std::max(page, 1));
        };
        if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
            int room = width() - 4 - (ScrollBarShown(Qt::Vertical) ? ScrollBarExtent() : 0);
            for (int c = 0; c < FFixedCols; ++c)
                room -= ColWidth(c);
            int page = 0, used = 0;
            for (int c = FColumns - 1; c >= FFixedCols && used + ColWidth(c) <= room; --c) {
                used += ColWidth(c);
                ++page;
            }
            setBar(horizontalScrollBar(), FFixedCols, FColumns - 1, page);
        }
        if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
            int room = height() - 4 - (ScrollBarShown(Qt::Horizontal) ? ScrollBarExtent() : 0);
            for (int r = 0; r < FFixedRows; ++r)
                room -= RowHeight(r);
            int page = 0, used = 0;
            for (int r = FRows - 1; r >= FFixedRows && used + RowHeight(r) <= room; --r) {
                used += RowHeight(r);
                ++page;
            }
            setBar(verticalScrollBar(), FFixedRows, FRows - 1, page);
        }
        FSettingScrollBars = false;
    }
    FUpdatingScrollBars = false;
    UpdateScrollPositions();
}

void TCustomDravoGrid::UpdateScrollPositions()
{
    if (ScrollBars() == ssNone)
        return;
    FSettingScrollBars = true;
    if (horizontalScrollBar()->value() != FLeftCol)
        horizontalScrollBar()->setValue(FLeftCol);
    if (verticalScrollBar()->value() != FTopRow)
        verticalScrollBar()->setValue(FTopRow);
    FSettingScrollBars = false;
}

void TCustomDravoGrid::ScrollBarMoved(Qt::Orientation orientation, int value)
{
    if (FSettingScrollBars)
        return;
    if (orientation == Qt::Horizontal)
        SetLeftCol(value);
    else
        SetTopRow(value);
}

// ---------------------------------------------------------------------------
// Painting

void TCustomDravoGrid::paintEvent(QPaintEvent *)
{
    QWidget *client = viewport();
    if (client->width() <= 0 || client->height() <= 0)
        return;
    QPainter canvas(client);
    canvas.setFont(font());
    canvas.fillRect(client->rect(), ToQColor(clWindow, palette()));
    canvas.setBrush(Qt::NoBrush);
    PaintGrid(canvas, client->rect().adjusted(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth));
}

void TCustomDravoGrid::PaintGrid(QPainter &canvas, const QRect &)
{
    const int selLeft = std::min(Selection.Left, Selection.Right);
    const int selRight = std::max(Selection.Left, Selection.Right);
    const int selTop = std::min(Selection.Top, Selection.Bottom);
    const int selBottom = std::max(Selection.Top, Selection.Bottom);

    const TVisibleRange range = GetVisibleRange();
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));

    auto paint = [&](int c, int r) { PaintCell(canvas, CellRect(c, r), c, r); };
    for (int r = 0; r <= range.LastFixedRow; ++r) {
        for (int c = 0; c <= range.LastFixedCol; ++c)
            paint(c, r);
        for (int c = FLeftCol; c <= range.LastCol; ++c)
            paint(c, r);
    }
    for (int r = FTopRow; r <= range.LastRow; ++r)
        for (int c = 0; c <= range.LastFixedCol; ++c)
            paint(c, r);
    for (int r = FTopRow; r <= range.LastRow; ++r)
        for (int c = FLeftCol; c <= range.LastCol; ++c)
            paint(c, r);

    if (FDrawSelection) {
        const int left = std::max(ColLeft(selLeft), ColLeft(FLeftCol));
        const int top = std::max(RowTop(selTop), RowTop(FTopRow));
        const int right = ColLeft(selRight) + ColWidth(selRight);
        const int bottom = RowTop(selBottom) + RowHeight(selBottom);
        if (right > left && bottom > top) {
            canvas.save();
            canvas.setBrushOrigin(0, 0);
            canvas.fillRect(QRect(left, top, right - left, bottom - top), CreateCheckerBrush());
            canvas.restore();
        }
    }
}

void TCustomDravoGrid::PaintCell(QPainter &canvas, const QRect &rect, int col, int row)
{
    TDravoGridCell *cell = Cells(col, row);
    if (!cell)
        return;
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    UpdateCellInformation(cell);
    const bool selected = IsCellSelected(cell);

    const QPalette &pal = palette();
    const QColor background = selected ? ToQColor(LightenColor(clHighlight, 70, pal), pal) : ToQColor(cell->Color, pal);
    canvas.fillRect(rect, background);

    // Edges in the exclusive right and bottom of the cell rectangle.
    const int L = rect.left(), T = rect.top(), R = rect.left() + rect.width(), B = rect.top() + rect.height();
    auto triangle = [&](TColor color, QPoint a, QPoint b, QPoint c) {
        const QColor qc = ToQColor(color, pal);
        canvas.setPen(QPen(qc, 1));
        canvas.setBrush(qc);
        canvas.drawPolygon(QPolygon({a, b, c}));
    };
    if (cell->ShowBottomRightColor)
        triangle(cell->BottomRightColor, {R - 1, T}, {L, B - 1}, {R - 1, B - 1});
    if (cell->Indicator)
        triangle(clRed, {R - 6, T}, {R - 2, T}, {R - 2, T + 4});
    if (cell->Indicator2)
        triangle(IndicatorOrange, {L, T}, {L + 4, T}, {L, T + 4});
    if (cell->Indicator3)
        triangle(clFuchsia, {R - 6, B - 2}, {R - 2, B - 2}, {R - 2, B - 6});

    canvas.setBrush(Qt::NoBrush);
    for (const TDravoGridCellItem *item : cell->Items)
        DrawItem(canvas, item, L, T, R, B);

    // Frame lines; a line's last pixel is the one before its end point.
    auto line = [&](bool shown, Qt::PenStyle style, QPoint from, QPoint to) {
        if (!shown)
            return;
        canvas.setPen(QPen(ToQColor(FrameLineColor, pal), 1, style));
        canvas.drawLine(from, to);
    };
    line(cell->FrameLeft, cell->LeftPenStyle, {L, T}, {L, B - 1});
    line(cell->FrameRight, cell->RightPenStyle, {R - 1, T}, {R - 1, B - 1});
    line(cell->FrameTop, cell->TopPenStyle, {L, T}, {R - 1, T});
    line(cell->FrameBottom, cell->BottomPenStyle, {L, B - 1}, {R - 1, B - 1});
}

void TCustomDravoGrid::DrawItem(QPainter &canvas, const TDravoGridCellItem *item, int L, int T, int R, int B)
{
    if (!item->Text.isEmpty()) {
        QFont itemFont = font();
        itemFont.setPointSize(item->FontSize);
        itemFont.setBold(item->FontBold);
        canvas.setFont(itemFont);
        canvas.setPen(ToQColor(item->FontColor, palette()));

        if (item->FontRotation != 0) {
            // The text's top edge faces the rotation; for 2700 it runs
            // downwards in the strip from L to L plus one line height.
            const QFont rotated = CreateRotatedFont(itemFont);
            const int x = L + QFontMetrics(itemFont).height();
            canvas.save();
            canvas.translate(x, T + 2);
            canvas.rotate(-item->FontRotation / 10.0);
            canvas.setFont(rotated);
            canvas.drawText(0, QFontMetrics(rotated).ascent(), item->Text);
            canvas.restore();
        } else {
            const int flags = item->MultiLine ? Qt::TextWordWrap : Qt::TextSingleLine;
            QRect box(QPoint(L + 1, T + 1), QPoint(R - 2, B - 2));
            const int h =
                QFontMetrics(itemFont).boundingRect(box, flags | Qt::AlignLeft | Qt::AlignTop, item->Text).height();
            int top = box.top();
            if (item->VerticalAlignment == vaBottom)
                top = box.bottom() + 1 - h;
            else if (item->VerticalAlignment == vaCenter)
                top = box.top() + (box.height() - h) / 2;
            int left = box.left(), right = box.right();
            const int width = box.width();
            int align = Qt::AlignLeft;
            switch (item->HorizontalAlignment) {
            case haRight:
                align = Qt::AlignRight;
                break;
            case haCenter:
                align = Qt::AlignHCenter;
                break;
            case haLeftHalf:
                right = left + width / 2 - 1;
                align = Qt::AlignHCenter;
                break;
            case haRightHalf:
                left = box.right() + 1 - width / 2;
                align = Qt::AlignHCenter;
                break;
            case haLeft:
                break;
            }
            const QRect textRect(QPoint(left, top), QPoint(right, box.bottom()));
            canvas.save();
            canvas.setClipRect(textRect);
            canvas.drawText(textRect, flags | align | Qt::AlignTop, item->Text);
            canvas.restore();
        }
    }
    if (FImages && item->ImageIndex != -1 && item->ImageIndex >= 0 && item->ImageIndex < FImages->size()) {
        const QPixmap &picture = (*FImages)[item->ImageIndex];
        const QSize size = picture.deviceIndependentSize().toSize();
        int x = L, y = T;
        if (item->HorizontalAlignment == haRight)
            x = R - size.width() - 1;
        else if (item->HorizontalAlignment == haCenter)
            x = L + (R - L - size.width()) / 2;
        if (item->VerticalAlignment == vaBottom)
            y = B - size.height();
        else if (item->VerticalAlignment == vaCenter)
            y = T + (B - T - size.height()) / 2;
        canvas.drawPixmap(x, y, picture);
    }
}

// ---------------------------------------------------------------------------
// Mouse and keys

void TCustomDravoGrid::MouseDown(QMouseEvent *event)
{
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    if (RightClickSelect || event->button() == Qt::LeftButton) {
        TDravoGridCell *cell = ItemAt(pos.x(), pos.y());
        if (!cell)
            return;
        SelectCell(cell);
        if (MultiSelect)
            FMouseIsDown = true;
        Selection = TGridRect{cell->Col(), cell->Row(), cell->Col(), cell->Row()};
        viewport()->update();
    }
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TCustomDravoGrid::mousePressEvent(QMouseEvent *event)
{
    MouseDown(event);
    event->accept();
}

void TCustomDravoGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    MouseDown(event);
    if (OnDblClick)
        OnDblClick(this);
    event->accept();
}

void TCustomDravoGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!FMouseIsDown)
        return;
    const QPoint pos = event->position().toPoint();
    TDravoGridCell *cell = ItemAt(pos.x(), pos.y());
    if (!cell || cell->Col() < FFixedCols || cell->Row() < FFixedRows)
        return;
    const TVisibleRange range = GetVisibleRange();
    const int c = cell->Col(), r = cell->Row();
    if (c < FLeftCol)
        SetLeftCol(FLeftCol - 1);
    else if (c >= range.LastCol && c != FColumns - 1)
        SetLeftCol(FLeftCol + 1);
    if (r < FTopRow)
        SetTopRow(FTopRow - 1);
    else if (r > range.LastRow)
        SetTopRow(FTopRow + 1);
    Selection = TGridRect{FCol, FRow, c, r};
    UpdateScrollPositions();
    viewport()->update();
}

void TCustomDravoGrid::mouseReleaseEvent(QMouseEvent *event)
{
    FMouseIsDown = false;
    event->accept();
}

void TCustomDravoGrid::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() <= 0)
        CursorDown();
    else
        CursorUp();
    event->accept();
}

void TCustomDravoGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        CursorUp();
        break;
    case Qt::Key_Down:
        CursorDown();
        break;
    case Qt::Key_Left:
        CursorLeft();
        break;
    case Qt::Key_Right:
        CursorRight();
        break;
    case Qt::Key_Home:
        SetCol(1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// Window events

void TCustomDravoGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    viewport()->update();
    UpdateScrollBars();
}

void TCustomDravoGrid::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    UpdateScrollBars();
}

void TCustomDravoGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TCustomDravoGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    HintWindow->hide();
    viewport()->update();
}

void TCustomDravoGrid::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    HintWindow->hide();
}
