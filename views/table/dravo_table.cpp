/*
 * Paints a table of cells inside a Qt scroll area and turns mouse, key, drag and scroll bar events
 * into changes of the table's state. A paint runs from paintEvent through PaintCells, PaintCell
 * and PaintItem down to the pictures and texts, with FPaintBounds limiting which cells are
 * visited. Texts go through a cache of fonts and layouts that is tied to the painter's base font,
 * so that font must be restored after each item. The table owns its scroll positions:
 * ScrollStateChanged copies them to the Qt bars and BarMoved brings the user's moves back, with
 * FSyncingBars keeping the two from answering each other.
 */
#include "views/table/dravo_table.h"

#include "platform/image_list.h"
#include "platform/resolution_picture.h"
#include "views/grid/grid_control.h"
#include "views/table/data/table_rounding.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QTextOption>
#include <QWheelEvent>

#include <QtMath>
#include <algorithm>
#include <optional>

#include <cmath>
#include <vector>

using namespace DravoTable;
using ViewRounding::ScalePercent;
using ViewRounding::UnscalePercent;

namespace {

// How far one click on a scroll bar's arrow moves, in the units of the table's scroll position.
constexpr int ScrollLineStep = 16;

QColor TableColor(TColor color, const QPalette &palette)
{
    return DravoGrid::ToQColor(color, palette);
}

// A dotted line: one pixel on, two off, as the user-defined frame style.
QPen FramePen(const QColor &color, Qt::PenStyle style)
{
    QPen pen(color, 1, style == psUserStyle ? Qt::CustomDashLine : style);
    // Dash lengths count in pen widths. A square cap would lengthen each one-pixel dash by half a
    // pixel at both ends and eat into the two-pixel gap.
    pen.setCapStyle(Qt::FlatCap);
    if (style == psUserStyle)
        pen.setDashPattern({1.0, 2.0});
    return pen;
}

// The text with its line breaks as Qt lays them out.
QString DisplayText(const QString &text)
{
    QString out = text;
    // The pair goes first: replacing single carriage returns before it would turn one CR LF into
    // two line feeds, and so into an extra empty line.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// Without word wrap the flags are 0, which still breaks the text at line feeds, because
// Qt::TextSingleLine is not set.
int TextFlags(const TDravoTableCellItem &item)
{
    return item.MultiLine ? Qt::TextWordWrap : 0;
}

QFont ItemFont(const QFont &base, const TDravoTableCellItem &item, int size)
{
    QFont font = base;
    // Qt refuses a point size of 0 or less and keeps the old size, so the smallest size passed is
    // 1.
    font.setPointSize(std::max(size, 1));
    font.setBold(item.FontBold);
    font.setItalic(item.FontItalic);
    return font;
}

// The font size from the item's down to the floor, as long as the text
// does not fit: for a multi-line text its height must stay below the
// rectangle's, for one line its width within the rectangle's.
template <typename MetricsOf>
int ShrunkFontSize(const TDravoTableCellItem &item, const QString &text, const QRect &rect, MetricsOf metricsOf,
                   int floor = MinShrinkFontSize)
{
    // Goes down one point at a time. The floor itself is returned without being measured: from 10
    // with a floor of 6 the sizes 10, 9, 8 and 7 are tried, and 6 is the answer if none fits. An
    // item already at or below the floor keeps its size.
    int size = item.FontSize;
    while (size > floor) {
        // The reference holds only until the next call of metricsOf: FittedFontSize hands out the
        // same object again, rebuilt for the next size.
        const QFontMetrics &metrics = metricsOf(size);
        // The two tests differ at the edge: a wrapped text exactly as high as the rectangle is
        // shrunk further, a single line exactly as wide as it is accepted.
        const bool fits = item.MultiLine ? metrics.boundingRect(rect, TextFlags(item), text).height() < rect.height()
                                         : metrics.boundingRect(rect, 0, text).width() <= rect.width();
        if (fits)
            break;
        --size;
    }
    return std::min(size, item.FontSize);
}

// Shrunk to the floor and still too wide, one line ends in an ellipsis
// instead of being cut.
QString ElidedAtFloor(const TDravoTableCellItem &item, const QString &text, int size, const QFontMetrics &metrics,
                      int width, int floor = MinShrinkFontSize)
{
    // A size above the floor means that the shrinking stopped because the text fitted. Wrapped,
    // rotated and multi-line texts are returned whole, since an ellipsis is put only at the end of
    // a single line.
    if (!item.ShrinkToFit || item.MultiLine || item.FontRotation != 0 || size > floor ||
        text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

} // namespace

// Fonts and laid-out single-line texts of the items, kept between paints:
// a draw sheet shows the same names paint after paint. Emptied when the
// base font changes, and when it grows past its bound.
struct TCustomDravoTable::TTextCache {
    // A font with its metrics, built together once so that measuring and drawing use the same
    // font.
    struct TSlot {
        QFont Font;
        QFontMetrics Metrics;
    };
    // What makes two laid-out texts interchangeable. The slot stands for size, bold and italic;
    // the base font is left out because Rebase empties the cache when it changes.
    struct TTextKey {
        QString Text;
        int Slot;
        // The wrapping width, -1 for one line; the alignment of wrapped lines.
        int Width;
        int Align;
        bool operator==(const TTextKey &) const = default;
    };
    // Sizes are clamped to this bound in SlotOf and Get alike, which keeps the slot index at 803
    // or less.
    static constexpr int MaxFontSize = 200;
    // Texts are kept in two generations: when the newer is full it
    // becomes the older, and a text found in the older moves back.
    static constexpr qsizetype MaxTexts = 16384;

    QFont Base;
    bool HasBase = false;
    // Held by pointer, so that a reference returned by Get survives a later resize of the vector.
    std::vector<std::unique_ptr<TSlot>> Slots;
    QHash<TTextKey, QStaticText> Texts;
    QHash<TTextKey, QStaticText> OlderTexts;

    // Four neighbouring slots per size: plain, italic, bold, bold italic. Size 10 in bold gives
    // (10 * 2 + 1) * 2 + 0 = 42. Two sizes above MaxFontSize share their slots.
    static int SlotOf(int size, bool bold, bool italic)
    {
        return (std::clamp(size, 1, MaxFontSize) * 2 + (bold ? 1 : 0)) * 2 + (italic ? 1 : 0);
    }
    // To be called before Get, Layout or Start in each paint of a text. HasBase makes the first
    // call store its font even if that equals a default QFont. Slots and texts go together, since
    // the layouts were prepared with the slots' fonts.
    void Rebase(const QFont &base)
    {
        if (HasBase && base == Base)
            return;
        Base = base;
        HasBase = true;
        Slots.clear();
        Texts.clear();
        OlderTexts.clear();
    }
    // Returns the slot's font and metrics, building them on first use. Layout and Start read the
    // slot without this check, so Get must have been called for it before.
    const TSlot &Get(int size, bool bold, bool italic)
    {
        const int slot = SlotOf(size, bold, italic);
        if (Slots.size() <= static_cast<size_t>(slot))
            Slots.resize(static_cast<size_t>(slot) + 1);
        if (!Slots[static_cast<size_t>(slot)]) {
            QFont font = Base;
            font.setPointSize(std::clamp(size, 1, MaxFontSize));
            font.setBold(bold);
            font.setItalic(italic);
            Slots[static_cast<size_t>(slot)] = std::make_unique<TSlot>(TSlot{font, QFontMetrics(font)});
        }
        return *Slots[static_cast<size_t>(slot)];
    }
    // The text laid out in the slot's font: on one line for a width of
    // -1, else wrapped at word breaks within the width with its lines
    // aligned.
    const QStaticText &Layout(const QString &text, int slot, int width, int align)
    {
        // A single line has no alignment of its own, as the caller works out its x. Storing 0 lets
        // left, centred and right-aligned uses share one layout.
        TTextKey key{text, slot, width, width < 0 ? 0 : align};
        auto it = Texts.find(key);
        if (it != Texts.end())
            return it.value();
        // The generations change before the look into OlderTexts, because the move replaces that
        // hash and would leave an iterator into it dangling.
        if (Texts.size() >= MaxTexts) {
            OlderTexts = std::move(Texts);
            Texts = QHash<TTextKey, QStaticText>();
        }
        if (auto older = OlderTexts.find(key); older != OlderTexts.end()) {
            it = Texts.insert(key, older.value());
        } else {
            QStaticText laidOut(text);
            // With Qt's default of guessing the format, a text that happens to look like markup
            // would be shown formatted instead of as it was entered.
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            if (width >= 0) {
                laidOut.setTextWidth(width);
                QTextOption option(static_cast<Qt::Alignment>(align));
                option.setWrapMode(QTextOption::WordWrap);
                laidOut.setTextOption(option);
            }
            // Lays the text out now, in the slot's font. drawStaticText does this work again when
            // the painter has another font, which is why PaintItemText sets the slot's font before
            // drawing.
            laidOut.prepare(QTransform(), Slots[static_cast<size_t>(slot)]->Font);
            it = Texts.insert(key, laidOut);
        }
        // The reference is good only until the next insertion, as a QHash may move its values when
        // it grows.
        return it.value();
    }
    // The longest start of a one-line text that is at most the width wide:
    // what a left-aligned text shows of itself when cut at the right edge.
    const QStaticText &Start(const QString &text, int slot, int width)
    {
        // Cut texts share the hash with Layout's but have widths of -2 and below: a width of 0 is
        // stored as -2, one of 100 as -102. They can't be taken for a single line (-1) or a
        // wrapped text (0 and up).
        const TTextKey key{text, slot, -2 - width, 0};
        if (auto it = Texts.find(key); it != Texts.end())
            return it.value();
        if (auto older = OlderTexts.find(key); older != OlderTexts.end())
            return Texts.insert(key, older.value()).value();
        const QFontMetrics &metrics = Slots[static_cast<size_t>(slot)]->Metrics;
        // Binary search for the cut: the first `fits` characters are known to fit, and `tooLong`
        // is taken as too wide. The full length is never measured, as the caller comes here only
        // with a text that is too wide. With 8 characters of which 5 fit, 4 fits, 6 does not, 5
        // does, and the search ends at 5.
        qsizetype fits = 0, tooLong = text.size();
        while (tooLong - fits > 1) {
            const qsizetype mid = (fits + tooLong) / 2;
            if (metrics.horizontalAdvance(text.left(mid)) <= width)
                fits = mid;
            else
                tooLong = mid;
        }
        if (Texts.size() >= MaxTexts) {
            OlderTexts = std::move(Texts);
            Texts = QHash<TTextKey, QStaticText>();
        }
        QStaticText laidOut(text.left(fits));
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), Slots[static_cast<size_t>(slot)]->Font);
        return Texts.insert(key, laidOut).value();
    }
};

// Covers the same four fields that operator== compares. A field added to the key belongs in both;
// one hashed but not compared would let equal keys miss each other.
size_t qHash(const TCustomDravoTable::TTextCache::TTextKey &key, size_t seed)
{
    return qHashMulti(seed, key.Text, key.Slot, key.Width, key.Align);
}

TCustomDravoTable::TCustomDravoTable(QWidget *parent)
    : QAbstractScrollArea(parent), FTextCache(std::make_unique<TTextCache>())
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before a paint, which avoids flicker but obliges paintEvent
    // to cover every pixel itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    // The viewport lies over the client area, so it is the widget a drag actually meets; the
    // scroll area then passes its drag events to the handlers below.
    viewport()->setAcceptDrops(true);
    ApplyBorderStyle();
    ApplyScrollBarPolicies();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { BarMoved(sbHorizontal, value); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { BarMoved(sbVertical, value); });
    resize(100, 100);
}

// Defined here, where TTextCache is complete: the unique_ptr to it could not be destroyed where
// the type is only declared.
TCustomDravoTable::~TCustomDravoTable() = default;

// ---------------------------------------------------------------------------
// Window

void TCustomDravoTable::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    ApplyBorderStyle();
    WindowChanged();
}

void TCustomDravoTable::WindowChanged()
{
    // Qt has laid the viewport and the bars out anew: the ranges follow.
    UpdateScrollRange();
    Invalidate();
}

void TCustomDravoTable::ApplyBorderStyle()
{
    setFrameStyle(FBorderStyle == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void TCustomDravoTable::SetScrollBars(TScrollStyle value)
{
    if (value == ScrollBars())
        return;
    // The qualified name calls the base class, which stores the value; without it the method would
    // call itself.
    TDravoTableData::SetScrollBars(value);
    ApplyScrollBarPolicies();
    WindowChanged();
}

void TCustomDravoTable::ApplyScrollBarPolicies()
{
    // A bar that the style leaves out is only hidden. It still gets its range and value in
    // ScrollStateChanged.
    const TScrollStyle style = ScrollBars();
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    const bool vertical = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TCustomDravoTable::ClientWidth() const
{
    return viewport()->width();
}

int TCustomDravoTable::ClientHeight() const
{
    return viewport()->height();
}

bool TCustomDravoTable::IsShowing() const
{
    return isVisible();
}

int TCustomDravoTable::ScrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TCustomDravoTable::Invalidate()
{
    viewport()->update();
}

// Copies the table's scroll state to the Qt bar. The bar emits valueChanged during this, and
// without the flag BarMoved would write those values back: a limit falling from 500 to 300 makes a
// bar at 400 jump to 300 inside setRange, before its new value is set.
void TCustomDravoTable::ScrollStateChanged(TScrollBarKind kind)
{
    QScrollBar *bar = kind == sbHorizontal ? horizontalScrollBar() : verticalScrollBar();
    FSyncingBars = true;
    // The range comes before the value, because setValue clamps to the range in force: a position
    // of 500 would stop at an old limit of 300.
    bar->setRange(0, ScrollLimit(kind));
    bar->setPageStep(std::max(ScrollPage(kind), 1));
    bar->setSingleStep(ScrollLineStep);
    bar->setValue(ScrollPosition(kind));
    FSyncingBars = false;
}

// Reached from valueChanged of either bar. Only moves that did not start in ScrollStateChanged go
// on to the table.
void TCustomDravoTable::BarMoved(TScrollBarKind kind, int value)
{
    if (FSyncingBars)
        return;
    SetScrollPosition(kind, value);
    Invalidate();
}

void TCustomDravoTable::scrollContentsBy(int, int)
{
    // The table paints from its own scroll positions (BarMoved).
}

// ---------------------------------------------------------------------------
// Drag and drop, pop-up menu

bool TCustomDravoTable::AskDragOver(QObject *source, const QPoint &at, TDragState state)
{
    // Kept for dragLeaveEvent, since Qt's leave event carries no position.
    FDragPoint = at;
    // Without a handler the answer stays false, so the table refuses drags by default.
    bool accept = false;
    if (OnDragOver)
        OnDragOver(this, source, at.x(), at.y(), state, accept);
    return accept;
}

void TCustomDravoTable::dragEnterEvent(QDragEnterEvent *event)
{
    if (AskDragOver(event->source(), event->position().toPoint(), dsDragEnter))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCustomDravoTable::dragMoveEvent(QDragMoveEvent *event)
{
    if (AskDragOver(event->source(), event->position().toPoint(), dsDragMove))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCustomDravoTable::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Qt does not say who dragged: the drag has left.
    AskDragOver(nullptr, FDragPoint, dsDragLeave);
    event->accept();
}

void TCustomDravoTable::dropEvent(QDropEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Without a drop handler the event is left unaccepted, so that the source does not take the
    // drop as done.
    if (!OnDragDrop) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OnDragDrop(this, event->source(), at.x(), at.y());
}

void TCustomDravoTable::contextMenuEvent(QContextMenuEvent *event)
{
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    // A click arrives from the viewport, in client coordinates.
    const QPoint mousePos = fromKeyboard ? QPoint(-1, -1) : event->pos();
    bool handled = false;
    if (OnContextPopup)
        OnContextPopup(this, mousePos, handled);
    // A handled event is accepted and ends here. One that nobody handled and that has no menu to
    // show is ignored, so that Qt offers it to the parent widget.
    if (handled || !PopupMenu) {
        event->setAccepted(handled);
        return;
    }
    QPoint at = event->globalPos();
    if (fromKeyboard) {
        // The cursor cell's top left corner, or the client area's.
        QPoint local(0, 0);
        // The cursor may stand on no existing row or cell, hence both checks. Cell positions are
        // in table units and are scaled to the screen: a left edge of 250 at a zoom of 50 lies at
        // 125.
        if (const TDravoTableRow *row = DravoTableRows.Items(Row()); row && row->DravoTableCells.Items(Col()))
            local = QPoint(ScalePercent(row->ColLeft(Col()), Zoom()), ScalePercent(RowTop(Row()), Zoom()));
        at = viewport()->mapToGlobal(local);
    }
    PopupMenu->popup(at);
    event->accept();
}

void TCustomDravoTable::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Invalidate();
    UpdateScrollRange();
}

void TCustomDravoTable::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    UpdateScrollRange();
}

void TCustomDravoTable::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    Invalidate();
}

void TCustomDravoTable::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Invalidate();
}

// ---------------------------------------------------------------------------
// Painting

void TCustomDravoTable::paintEvent(QPaintEvent *)
{
    QWidget *client = viewport();
    const int w = client->width(), h = client->height();
    // Both branches below divide or fill by the client's size, so an empty or hidden client ends
    // the paint before a painter is opened.
    if (w <= 0 || h <= 0 || !isVisible())
        return;
    QPainter canvas(client);
    const int bw = BorderWidth();
    if (Zoom() == 100) {
        // Every cell fills its own rectangle: filling them twice would be
        // most of the pixels of a large sheet.
        FillAroundCells(canvas, client->rect(), TableColor(clWindow, palette()));
        canvas.setFont(font());
        canvas.setBrush(Qt::NoBrush);
        // PaintCells takes its limits from this field and not from its size arguments. It is reset
        // right after the call, because a null rectangle means unbounded and a leftover one would
        // cut off later painting to another canvas.
        FPaintBounds = client->rect();
        PaintCells(canvas, bw, bw, w - 2 * bw, h - 2 * bw);
        FPaintBounds = QRect();
        return;
    }
    // Below 100 the table is painted at its own size through a painter
    // that shrinks it, smoothing lines, texts and pictures: the same
    // picture as painting it whole and shrinking the bitmap with
    // half-tones, at the cost of the client's pixels only.
    const int zoom = Zoom();
    // The white stays visible beyond the table's own width and height; the window colour further
    // down covers only the table.
    canvas.fillRect(client->rect(), Qt::white);
    const double scale = zoom / 100.0;
    // The visible part in table units. The extra 1 makes up for rounding down: 100 pixels at a
    // zoom of 30 give 333, which shrinks back to 99.9 and leaves the last pixel partly uncovered,
    // while 334 gives 100.2.
    const QRect shown(0, 0, std::min(TotalColWidth(), UnscalePercent(w, zoom) + 1),
                      std::min(TotalRowHeight(), UnscalePercent(h, zoom) + 1));
    canvas.save();
    canvas.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // From here on the painter takes table units, so the cell painting needs no knowledge of the
    // zoom.
    canvas.scale(scale, scale);
    canvas.fillRect(shown, TableColor(clWindow, palette()));
    canvas.setFont(font());
    canvas.setBrush(Qt::NoBrush);
    FPaintBounds = shown;
    PaintCells(canvas, bw, bw, shown.width() - 2 * bw, shown.height() - 2 * bw);
    FPaintBounds = QRect();
    canvas.restore();
}

// Fills what no cell covers: the rest of each row to the right of its last cell, then everything
// below the last row. It must run before PaintCells, as the strips of rows scrolled up behind the
// fixed rows are filled too and the fixed cells then paint over them.
void TCustomDravoTable::FillAroundCells(QPainter &canvas, const QRect &area, const QColor &color)
{
    const int fixedRows = std::min(FixedRows(), Rows());
    const int fixedCols = FixedCols();
    // A row covers its strip from the left edge to its last cell: the
    // fixed cells from 0, the scrolling ones from behind them on.
    struct TStrip {
        int Top, Height, End;
    };
    std::vector<TStrip> strips;
    strips.reserve(static_cast<size_t>(Rows()));
    // Turns false on a negative width or height, where the sums no longer tell which pixels the
    // cells cover. The collected strips are then dropped and the whole area is filled.
    bool regular = true;
    int fixedRowsHeight = 0, scrollingHeight = 0;
    for (int r = 0; r < Rows() && regular; ++r) {
        const TDravoTableRow *row = DravoTableRows.Items(r);
        const int cols = row->Cols();
        const int fixedEnd = std::min(fixedCols, cols);
        int fixedWidth = 0, scrollingWidth = 0;
        for (int c = 0; c < cols; ++c) {
            const int width = row->DravoTableCells.Items(c)->Width();
            regular = regular && width >= 0;
            (c < fixedEnd ? fixedWidth : scrollingWidth) += width;
        }
        regular = regular && row->Height >= 0;
        // Scrolling cells vanish behind the fixed ones, so a row never ends before its fixed part.
        // With 50 fixed, 200 scrolling and an offset of 30 it ends at 220; with an offset of 220
        // the sum is 30 and the fixed 50 counts.
        const int end = std::max(fixedWidth, fixedWidth - HorzScrollOffset() + scrollingWidth);
        if (r < fixedRows) {
            strips.push_back({fixedRowsHeight, row->Height, end});
            fixedRowsHeight += row->Height;
        } else {
            strips.push_back({scrollingHeight, row->Height, end});
            scrollingHeight += row->Height;
        }
    }
    if (!regular) {
        canvas.fillRect(area, color);
        return;
    }
    // The scrolling strips were stacked from 0 and are now moved to their place: with 40 of fixed
    // rows and an offset of 100 the first one starts at -60.
    const int scrollingTop = fixedRowsHeight - VertScrollOffset();
    for (int r = fixedRows; r < Rows(); ++r)
        strips[static_cast<size_t>(r)].Top += scrollingTop;
    for (const TStrip &strip : strips) {
        // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge.
        const QRect rest = QRect(strip.End, strip.Top, area.right() + 1 - strip.End, strip.Height) & area;
        if (!rest.isEmpty())
            canvas.fillRect(rest, color);
    }
    // The fixed rows stay in place when the scrolling ones have moved up behind them, so the lower
    // of the two ends counts.
    const int bottom = std::max(fixedRowsHeight, scrollingTop + scrollingHeight);
    const QRect below = QRect(area.left(), bottom, area.width(), area.bottom() + 1 - bottom) & area;
    if (!below.isEmpty())
        canvas.fillRect(below, color);
}

// Paints back to front instead of clipping: scrolling rows before fixed rows, and within each row
// scrolling cells before fixed cells. Whatever has slid under the fixed part is painted over, so
// the order must not change.
void TCustomDravoTable::PaintCells(QPainter &ACanvas, int, int, int, int)
{
    ACanvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const int fixedRows = std::min(FixedRows(), Rows());
    const int fixedCols = FixedCols();
    const bool bounded = !FPaintBounds.isNull();

    int fixedRowsHeight = 0;
    for (int r = 0; r < fixedRows; ++r)
        fixedRowsHeight += DravoTableRows.Items(r)->Height;

    auto paintRow = [&](int r, int top) {
        const TDravoTableRow *row = DravoTableRows.Items(r);
        const int height = row->Height;
        // A row that only touches the bounds is still painted; skipping is a saving and need not
        // be exact.
        if (bounded && (top > FPaintBounds.bottom() || top + height < FPaintBounds.top()))
            return;
        // Rows may differ in their number of cells and in their widths, so the fixed part is
        // measured for each row.
        const int cols = row->Cols();
        const int fixedEnd = std::min(fixedCols, cols);
        int fixedWidth = 0;
        for (int c = 0; c < fixedEnd; ++c)
            fixedWidth += row->DravoTableCells.Items(c)->Width();
        auto paintCell = [&](int c, int left) {
            const int width = row->DravoTableCells.Items(c)->Width();
            if (bounded && (left > FPaintBounds.right() || left + width < FPaintBounds.left()))
                return;
            PaintCell(ACanvas, QRect(left, top, width, height), r, c);
        };
        int left = fixedWidth - HorzScrollOffset();
        for (int c = fixedEnd; c < cols; ++c) {
            // The cells follow each other to the right, so the first one that starts beyond the
            // bounds ends the row.
            if (bounded && left > FPaintBounds.right())
                break;
            paintCell(c, left);
            left += row->DravoTableCells.Items(c)->Width();
        }
        left = 0;
        for (int c = 0; c < fixedEnd; ++c) {
            paintCell(c, left);
            left += row->DravoTableCells.Items(c)->Width();
        }
    };
    int top = fixedRowsHeight - VertScrollOffset();
    int first = fixedRows;
    int end = Rows();
    // A band of rows being recorded walks its own rows only.
    if (FPaintRows.End > FPaintRows.First && FPaintRows.First >= fixedRows) {
        first = FPaintRows.First;
        end = std::min(end, FPaintRows.End);
        // Takes the place of the fixed rows' height in the normal case, so FPaintRows.Top must
        // already include it together with the rows before the band. This saves adding up all the
        // earlier rows.
        top = FPaintRows.Top - VertScrollOffset();
    }
    for (int r = first; r < end; ++r) {
        if (bounded && top > FPaintBounds.bottom())
            break;
        paintRow(r, top);
        top += DravoTableRows.Items(r)->Height;
    }
    // Also done for a band, which limits the scrolling rows only.
    top = 0;
    for (int r = 0; r < fixedRows; ++r) {
        paintRow(r, top);
        top += DravoTableRows.Items(r)->Height;
    }
}

// Layers a cell from the bottom up: background, items, frame lines, progress shading, header bar.
// Each later step may cover the earlier ones.
void TCustomDravoTable::PaintCell(QPainter &ACanvas, const QRect &ARect, int ARow, int ACol)
{
    TDravoTableCell *cell = Cells(ACol, ARow);
    if (!cell || cell->Width() == 0)
        return;
    ACanvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Comes before the cell's colours, items and frames are read, so that a change made to them
    // here already shows in this paint.
    UpdateCellInformation(cell, &ACanvas);
    const bool selected = IsCellSelected(cell);
    const QPalette &pal = palette();
    // Edges as the rectangle's: R and B lie just outside the cell.
    const int L = ARect.left(), T = ARect.top(), R = ARect.left() + ARect.width(), B = ARect.top() + ARect.height();

    // On paper neither the selection nor the indicator is drawn. A cell marked for replacement
    // gets two crossing diagonals instead of its colour, and without PrintColor the paper stays
    // bare.
    if (IsPrinting()) {
        if (cell->ReplaceColorWhenPrinting) {
            ACanvas.drawLine(QPoint(L, T), QPoint(R - 1, B - 1));
            ACanvas.drawLine(QPoint(R, T), QPoint(L - 1, B - 1));
        } else if (PrintColor) {
            ACanvas.fillRect(ARect, TableColor(cell->Color, pal));
        }
    } else {
        ACanvas.fillRect(ARect, TableColor(selected ? SelectionColor() : cell->Color, pal));
        if (cell->Indicator) {
            ACanvas.setPen(QPen(Qt::red, 1));
            ACanvas.setBrush(Qt::red);
            ACanvas.drawPolygon(QPolygon({QPoint(R - 6, T), QPoint(R - 2, T), QPoint(R - 2, T + 4)}));
        }
    }

    ACanvas.setBrush(Qt::NoBrush);
    for (const TDravoTableCellItem *item : cell->Items) {
        QRect itemRect = ARect;
        // Integer halves: at a height of 21 the top half takes the first 10 pixel rows and the
        // bottom half the last 10, and the middle row belongs to neither.
        const int h = ARect.height();
        if (item->ItemAlignment == iaTopHalf)
            itemRect.setHeight(h / 2);
        else if (item->ItemAlignment == iaBottomHalf)
            itemRect.setTop(B - h / 2);
        PaintItem(ACanvas, cell, item, itemRect);
    }

    // Frames are black on paper and silver on screen.
    const QColor frameColor = IsPrinting() ? QColor(Qt::black) : TableColor(clSilver, pal);
    const int grow = IsPrinting() ? 1 : 0; // print lines start one pixel earlier
    // The pen is set again only for another style: most frames are solid.
    bool penSet = false;
    Qt::PenStyle penStyle = Qt::SolidLine;
    auto line = [&](bool shown, Qt::PenStyle style, QPoint from, QPoint to) {
        if (!shown)
            return;
        if (!penSet || style != penStyle) {
            ACanvas.setPen(FramePen(frameColor, style));
            penSet = true;
            penStyle = style;
        }
        ACanvas.drawLine(from, to);
    };
    // R - 1 and B - 1 are the last pixels inside the cell. On paper both ends of a line shift by
    // one: with T = 10 and B = 30 a side runs from 9 to 28 instead of from 10 to 29.
    line(cell->FrameLeft, cell->LeftPenStyle, {L, T - grow}, {L, B - 1 - grow});
    line(cell->FrameRight, cell->RightPenStyle, {R - 1, T - grow}, {R - 1, B - 1 - grow});
    line(cell->FrameTop, cell->TopPenStyle, {L - grow, T}, {R - 1 - grow, T});
    line(cell->FrameBottom, cell->BottomPenStyle, {L - grow, B - 1}, {R - 1 - grow, B - 1});

    if (cell->Progress > 0) {
        // Shaded from the top down, with values above 100 counted as full. A height of 25 at 50
        // percent gives 12.5, rounded to the even 12.
        const int shaded = ScalePercent(ARect.height(), std::min(cell->Progress, 100));
        if (shaded > 0)
            ACanvas.fillRect(QRect(L, T, ARect.width(), shaded), QColor(0, 0, 0, ProgressShadeAlpha));
    }
    if (cell->HeaderStatus == hsVisible && R - 1 > L) {
        const QColor header = TableColor(cell->HeaderColor, pal);
        // Three pixels high, starting one below the top edge and ending one short of the right
        // edge, so that the frame lines there stay visible.
        ACanvas.fillRect(QRect(L, T + 1, R - 1 - L, 3), header);
    }
    // Leaves the canvas with a plain black pen and no brush, whatever the frames and the indicator
    // had set.
    ACanvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    ACanvas.setBrush(Qt::NoBrush);
}

// Draws image, state image, picture and text in this order, so the text lies on top. An index of
// -1 means no image.
void TCustomDravoTable::PaintItem(QPainter &canvas, const TDravoTableCell *cell, const TDravoTableCellItem *item,
                                  QRect itemRect)
{
    const int L = itemRect.left(), T = itemRect.top();
    const int R = L + itemRect.width(), B = T + itemRect.height();
    const TImageList *images = Images();
    if (images && item->ImageIndex != -1) {
        const int iw = images->Width(), ih = images->Height();
        // Left is the default, so alignments without a branch here, such as the half ones, put the
        // image at the left edge. The same holds for y and the top edge.
        int x = L;
        if (item->HorizontalImageAlignment == haRight)
            x = R - iw - 2;
        else if (item->HorizontalImageAlignment == haCenter)
            x = L + (itemRect.width() - iw) / 2;
        int y = T;
        if (item->VerticalAlignment == vaTop)
            y = T + 1;
        else if (item->VerticalAlignment == vaBottom)
            y = B - ih - 1;
        else if (item->VerticalAlignment == vaCenter)
            y = T + (itemRect.height() - ih) / 2;
        images->Draw(canvas, x, y, item->ImageIndex);
    }
    if (StateImages && item->StateIndex != -1)
        StateImages->Draw(canvas, R - StateImages->Width() - 1, T + 1, item->StateIndex);
    if (item->Picture)
        PaintItemPicture(canvas, item, itemRect);
    if (!item->Text.isEmpty())
        PaintItemText(canvas, cell, item, itemRect);
}

// Shows the upper or lower half of a picture, stretched over the whole item rectangle. Other
// vertical alignments draw no picture at all.
void TCustomDravoTable::PaintItemPicture(QPainter &canvas, const TDravoTableCellItem *item, const QRect &itemRect)
{
    const bool top = item->VerticalAlignment == vaTopHalf;
    const bool bottom = item->VerticalAlignment == vaBottomHalf;
    if ((!top && !bottom) || item->Picture->isNull())
        return;
    QImage source;
    QRect target = itemRect;
    if (IsPrinting()) {
        // Printing passes the picture on in its own resolution and leaves the scaling to the
        // painter, so no detail is lost beforehand.
        source = *item->Picture;
        target.setWidth(itemRect.width() - 1);
        if (bottom)
            target.setHeight(itemRect.height() - 1);
    } else {
        const int w = itemRect.width() - 1;
        const int h = itemRect.height() + (bottom ? 19 : 20);
        if (w <= 0 || h <= 0)
            return;
        source = item->Picture->scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // With an odd height the middle row is left out of both halves: of 21 rows the top takes 0 to
    // 9 and the bottom 11 to 20.
    const int half = source.height() / 2;
    if (half <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    const QRect from(0, top ? 0 : source.height() - half, source.width(), half);
    canvas.drawImage(target, source, from);
}

// Measures against the rectangle as given and with the default floor. PaintItemText first takes
// margins and frame lines off its rectangle and shrinks down to FShrinkFloor, so a caller who
// wants the same size must pass the narrowed rectangle.
int TCustomDravoTable::FittedFontSize(const QFont &AFont, const TDravoTableCellItem &AItem, const QRect &ARect)
{
    if (!AItem.ShrinkToFit || AItem.FontRotation != 0)
        return AItem.FontSize;
    // QFontMetrics has no default constructor, so an optional holds the one for the size being
    // tried and rebuilds it for the next.
    std::optional<QFontMetrics> metrics;
    return ShrunkFontSize(AItem, DisplayText(AItem.Text), ARect, [&](int size) -> const QFontMetrics & {
        metrics.emplace(ItemFont(AFont, AItem, size));
        return *metrics;
    });
}

QString TCustomDravoTable::FittedText(const QFont &AFont, const TDravoTableCellItem &AItem, const QRect &ARect)
{
    const QString text = DisplayText(AItem.Text);
    const int size = FittedFontSize(AFont, AItem, ARect);
    return ElidedAtFloor(AItem, text, size, QFontMetrics(ItemFont(AFont, AItem, size)), ARect.width());
}

// Draws one text: rotated texts directly, all others by shrinking, shortening, aligning and then
// drawing. The canvas must arrive with the table's base font, since every item font is derived
// from it.
void TCustomDravoTable::PaintItemText(QPainter &canvas, const TDravoTableCell *cell, const TDravoTableCellItem *item,
                                      const QRect &itemRect)
{
    const QFont base = canvas.font();
    TTextCache &cache = *FTextCache;
    cache.Rebase(base);
    const bool black = IsPrinting() && !PrintColor;
    canvas.setPen(black ? QColor(Qt::black) : TableColor(item->FontColor, palette()));
    const bool opaque = item->BackColor != clNone;
    if (opaque) {
        canvas.setBackgroundMode(Qt::OpaqueMode);
        canvas.setBackground(TableColor(item->BackColor, palette()));
    }
    // The line breaks are converted only if a carriage return is present, which spares most texts
    // the copying.
    QString text = item->Text.contains(QLatin1Char('\r')) ? DisplayText(item->Text) : item->Text;

    // A rotated text is neither shrunk, wrapped nor clipped to the item, and it is not passed to
    // NoteTextBox.
    if (item->FontRotation != 0) {
        const QFont rotated = DravoGrid::CreateRotatedFont(ItemFont(base, *item, item->FontSize));
        const QFontMetrics metrics(rotated);
        canvas.save();
        canvas.translate(itemRect.left() + metrics.boundingRect(QStringLiteral("0")).height(), itemRect.top() + 2);
        // FontRotation counts tenths of a degree counter-clockwise, while Qt turns clockwise: 900
        // becomes -90 and the text runs upwards.
        canvas.rotate(-item->FontRotation / 10.0);
        canvas.setFont(rotated);
        canvas.drawText(0, metrics.ascent(), text);
        canvas.restore();
    } else {
        // Narrowed by 1 on the left and right, and by 1 more on each framed
        // side.
        int left = itemRect.left() + 1 + (cell->FrameLeft ? 1 : 0);
        int right = itemRect.left() + itemRect.width() - 1 - (cell->FrameRight ? 1 : 0);
        int top = itemRect.top() + (cell->FrameTop ? 1 : 0);
        const int bottom = itemRect.top() + itemRect.height() - (cell->FrameBottom ? 1 : 0);
        // Too narrow a cell gives an empty box, not a negative one. A cell 60 wide with both side
        // frames leaves 56, from 2 to 58.
        const QRect box(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
        const int flags = TextFlags(*item);
        // On screen the laid-out texts are kept; on paper (and for texts
        // with line breaks or a background) the text is laid out as drawn.
        const bool cached = !IsPrinting() && !opaque && !text.contains(QLatin1Char('\n'));
        const bool wrap = item->MultiLine;
        // Get comes first because Layout expects the slot to exist. The text is captured by
        // reference, so once it has been shortened further down, the same call lays out the
        // shortened one.
        auto laidOut = [&](int s, int width, int align) -> const QStaticText & {
            cache.Get(s, item->FontBold, item->FontItalic);
            return cache.Layout(text, TTextCache::SlotOf(s, item->FontBold, item->FontItalic), width, align);
        };
        int size = item->FontSize;
        if (item->ShrinkToFit && cached) {
            // The same search as ShrunkFontSize, but measured on the cached layouts: the sizes
            // tried stay in the cache, and the next paint only looks them up.
            while (size > FShrinkFloor) {
                const QSizeF extent = laidOut(size, wrap ? box.width() : -1, Qt::AlignLeft).size();
                if (wrap ? extent.height() < box.height() : extent.width() <= box.width())
                    break;
                --size;
            }
            size = std::min(size, item->FontSize);
        } else if (item->ShrinkToFit) {
            size = ShrunkFontSize(
                *item, text, box,
                [&](int s) -> const QFontMetrics & { return cache.Get(s, item->FontBold, item->FontItalic).Metrics; },
                FShrinkFloor);
        }
        const TTextCache::TSlot &slot = cache.Get(size, item->FontBold, item->FontItalic);
        // Must be the font the layout was prepared with, or drawStaticText lays the text out anew
        // at each paint.
        canvas.setFont(slot.Font);
        text = ElidedAtFloor(*item, text, size, slot.Metrics, box.width(), FShrinkFloor);

        if (item->VerticalAlignment == vaBottom || item->VerticalAlignment == vaCenter) {
            // Rounded up to whole pixels: a height of 14.2 reserves 15, so that a bottom-aligned
            // text does not run past the edge.
            const int measured = cached ? qCeil(laidOut(size, wrap ? box.width() : -1, Qt::AlignLeft).size().height())
                                        : slot.Metrics.boundingRect(box, flags, text).height();
            if (item->VerticalAlignment == vaBottom)
                top = bottom - measured;
            else
                top += (box.height() - measured) / 2;
        }
        int align = Qt::AlignLeft;
        const int width = right - left;
        switch (item->HorizontalAlignment) {
        case haRight:
            align = Qt::AlignRight;
            break;
        case haCenter:
            align = Qt::AlignHCenter;
            break;
        // The half alignments centre the text within one half of the width. Of 57 pixels each half
        // gets 28, and the middle one stays free.
        case haLeftHalf:
            right = left + width / 2;
            align = Qt::AlignHCenter;
            break;
        case haRightHalf:
            left = right - width / 2;
            align = Qt::AlignHCenter;
            break;
        case haLeft:
            break;
        }
        const QRect textRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
        if (textRect.isEmpty()) {
            // nothing to draw in
        } else if (cached) {
            // Valid only until the cache is used again, so everything needed from it is taken
            // before Start is called below.
            const QStaticText &laid = laidOut(size, wrap ? textRect.width() : -1, align);
            const QSizeF extent = laid.size();
            // Wrapped lines are aligned inside their own text width and start at the left edge;
            // only a single line is moved here.
            qreal x = left;
            if (!wrap && align == Qt::AlignRight)
                x = right - extent.width();
            else if (!wrap && align == Qt::AlignHCenter)
                x = left + (textRect.width() - extent.width()) / 2.0;
            // Layout widths are fractions while the box has whole pixels. The half pixel of
            // tolerance keeps a text that ends at 58.4 in a box up to 58 from being cut.
            const bool inside = x >= left && x + extent.width() <= right + 0.5 && extent.height() <= textRect.height();
            const bool fitsHeight = extent.height() <= textRect.height();
            if (inside) {
                canvas.drawStaticText(QPointF(x, top), laid);
            } else if (!wrap && align == Qt::AlignLeft && fitsHeight) {
                // Cut at the right edge by whole characters: a clip of the
                // painter for every such text costs more than the rest of
                // the paint.
                canvas.drawStaticText(
                    QPointF(left, top),
                    cache.Start(text, TTextCache::SlotOf(size, item->FontBold, item->FontItalic), textRect.width()));
            } else {
                // What is left needs a real clip: wrapped texts, centred or right-aligned ones
                // that are too wide, and texts too high for the rectangle. The saved state removes
                // the clip again.
                canvas.save();
                canvas.setClipRect(textRect, Qt::IntersectClip);
                canvas.drawStaticText(QPointF(x, top), laid);
                canvas.restore();
            }
        } else {
            // drawText clips to the rectangle itself, also when a picture
            // replays it.
            canvas.drawText(textRect, flags | align | Qt::AlignTop, text);
        }
        // Gets the final rectangle and the text after shrinking and shortening, also when the
        // rectangle was too small to draw in.
        NoteTextBox(canvas, textRect, text);
    }
    // Without this the next item would take this item's font as its base, and Rebase would empty
    // the whole cache at every change of font.
    canvas.setFont(base);
    if (opaque)
        canvas.setBackgroundMode(Qt::TransparentMode);
}

void TCustomDravoTable::PaintToMetaFileCanvas(QPainter &, int, int, int, int) {}

void TCustomDravoTable::PaintHeaderToCanvas(QPainter &ACanvas, int, int, int AWidth, int AHeight)
{
    // The rectangle's outline runs on its first and last pixels inside it.
    ACanvas.drawRect(QRect(0, 0, AWidth - 1, AHeight - 1));
}

void TCustomDravoTable::PaintFooterToCanvas(QPainter &ACanvas, int, int, int AWidth, int AHeight)
{
    ACanvas.drawRect(QRect(0, 0, AWidth - 1, AHeight - 1));
}

// ---------------------------------------------------------------------------
// Mouse and keys

void TCustomDravoTable::mousePressEvent(QMouseEvent *event)
{
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    // A click beside the cells ends here, without a repaint and without a call of OnMouseDown.
    TDravoTableCell *cell = ItemAt(p.x(), p.y());
    if (!cell)
        return;
    if (CanSelectCell(cell)) {
        // The guard's scope closes before the repaint and the handler, so OnMouseDown runs after
        // the cursor has moved. The handler is also called for a cell that can't be selected.
        TUpdateGuard bracket(this);
        SetColRow(cell->Col(), cell->Row());
    }
    Invalidate();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TCustomDravoTable::wheelEvent(QWheelEvent *event)
{
    // Each wheel event makes one step, the same as the Up or Down key, however large its angle is.
    if (event->angleDelta().y() <= 0)
        DoDown();
    else
        DoUp();
    event->accept();
}

void TCustomDravoTable::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_PageUp:
        // The page keys move the scroll position by one page and leave the choice of the cell
        // alone.
        SetScrollPosition(sbVertical, ScrollPosition(sbVertical) - ScrollPage(sbVertical));
        break;
    case Qt::Key_PageDown:
        SetScrollPosition(sbVertical, ScrollPosition(sbVertical) + ScrollPage(sbVertical));
        break;
    case Qt::Key_End:
        DoEnd();
        break;
    case Qt::Key_Home:
        DoHome();
        break;
    case Qt::Key_Left:
        DoLeft();
        break;
    case Qt::Key_Up:
        DoUp();
        break;
    case Qt::Key_Right:
        DoRight();
        break;
    case Qt::Key_Down:
        DoDown();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // the plus key of the main keyboard, unshifted
        SetZoom(Zoom() + 10);
        break;
    case Qt::Key_Minus:
        SetZoom(Zoom() - 10);
        break;
    default:
        // On the main keyboard 1 to 9 set a zoom of 10 to 90 percent and 0 sets 100. Digits of the
        // keypad are left out.
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && !keypad)
            SetZoom(key == Qt::Key_0 ? 100 : (key - Qt::Key_0) * 10);
        break;
    }
    // Every key is accepted, also one without a meaning here, so none travels on to the parent
    // widget. OnKeyDown is called afterwards and sees the table with the key already applied.
    event->accept();
    if (OnKeyDown)
        OnKeyDown(this, key, event->modifiers());
}
