// The table on paper: the whole table, the page header and the page
// footer recorded as pictures, and the fitted picture of the headers.

#include "views/table/dravo_table.h"

#include "platform/program_faces.h"
#include "platform/resolution_picture.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>

namespace {

// A resolution of 0 or less gives a plain QPicture. The result is never null, so the recorders can
// open a painter on it at once.
std::unique_ptr<QPicture> NewTablePicture(int ADpi)
{
    if (ADpi > 0)
        return std::make_unique<TResolutionPicture>(ADpi);
    return std::make_unique<QPicture>();
}

} // namespace

std::unique_ptr<QPicture> TCustomDravoTable::PaintToMetaFile()
{
    // It is the window's own size and visibility that count here, not the table's. Callers get an
    // empty picture, not a null pointer.
    if (width() <= 0 || height() <= 0 || !isVisible())
        return std::make_unique<QPicture>();
    return RecordTable();
}

std::unique_ptr<QPicture> TCustomDravoTable::RecordTable(int ADpi)
{
    std::unique_ptr<QPicture> picture = NewTablePicture(ADpi);
    const int w = TotalColWidth(), h = TotalRowHeight();
    if (w <= 0 || h <= 0)
        return picture;
    {
        // The painter lives in a block of its own, so that the recording has ended before the
        // bounding rectangle is set and the picture is handed out.
        QPainter canvas(picture.get());
        PaintCellsForPrint(canvas, QRect(), h, w);
    }
    picture->setBoundingRect(QRect(0, 0, w, h));
    return picture;
}

void TCustomDravoTable::PaintCellsForPrint(QPainter &ACanvas, const QRect &ABounds, int AHeight, int ATotalWidth)
{
    FIsPrinting = true;
    const QRect bounds = FPaintBounds;
    FPaintBounds = ABounds;
    // Puts the state back on every way out, also when painting a cell throws. Otherwise the next
    // paint on screen would follow the print rules and the old bounds.
    struct TRestore {
        bool &Flag;
        QRect &Bounds;
        QRect Kept;
        ~TRestore()
        {
            Flag = false;
            Bounds = Kept;
        }
    } restore{FIsPrinting, FPaintBounds, bounds};
    // A painter on a picture does not take over the window's font, so it is set by hand.
    ACanvas.setFont(font());
    const int bw = BorderWidth();
    PaintCells(ACanvas, bw, bw, ATotalWidth - bw, AHeight - bw);
}

std::unique_ptr<QPicture> TCustomDravoTable::RecordRows(int AFirstRow, int AEndRow, int ADpi)
{
    return RecordRows(AFirstRow, AEndRow, ADpi, 0, TotalColWidth());
}

std::unique_ptr<QPicture> TCustomDravoTable::RecordRows(int AFirstRow, int AEndRow, int ADpi, int ALeft, int ARight)
{
    const int totalWidth = TotalColWidth();
    const int left = std::clamp(ALeft, 0, totalWidth);
    // The right edge is clamped from left up, so the width is never negative: in a table 500 wide,
    // ALeft 450 and ARight 300 give left 450 and width 0, an empty picture.
    const int w = std::clamp(ARight, left, totalWidth) - left;
    const int first = std::clamp(AFirstRow, 0, Rows());
    const int end = std::clamp(AEndRow, first, Rows());
    int top = 0;
    for (int r = 0; r < first; ++r)
        top += DravoTableRows.Items(r)->Height;
    int height = 0;
    for (int r = first; r < end; ++r)
        height += DravoTableRows.Items(r)->Height;
    return RecordBand(first, end, top, height, left, w, ADpi, totalWidth, TotalRowHeight());
}

std::vector<std::unique_ptr<QPicture>> TCustomDravoTable::RecordEachRow(int ADpi, int ALeft, int ARight)
{
    // The table's width and height, and each row's top, measured once.
    const int totalWidth = TotalColWidth();
    const int totalHeight = TotalRowHeight();
    const int left = std::clamp(ALeft, 0, totalWidth);
    const int w = std::clamp(ARight, left, totalWidth) - left;
    std::vector<std::unique_ptr<QPicture>> rows;
    rows.reserve(size_t(std::max(Rows(), 0)));
    int top = 0;
    for (int r = 0; r < Rows(); ++r) {
        const int height = DravoTableRows.Items(r)->Height;
        // A row of height 0 still adds its empty picture, so that the index in the result stays
        // the row number.
        rows.push_back(RecordBand(r, r + 1, top, height, left, w, ADpi, totalWidth, totalHeight));
        top += height;
    }
    return rows;
}

std::unique_ptr<QPicture> TCustomDravoTable::RecordBand(int AFirst, int AEnd, int ATop, int AHeight, int ALeft,
                                                        int AWidth, int ADpi, int ATotalWidth, int ATotalHeight)
{
    std::unique_ptr<QPicture> picture = NewTablePicture(ADpi);
    if (AWidth <= 0 || AHeight <= 0)
        return picture;
    // A row at top 40, 20 high and 500 wide from 0, gives x from -1 to 500 and y from 40 to 60.
    const QRect band(ALeft - 1, ATop, AWidth + 2, AHeight + 1);
    {
        QPainter canvas(picture.get());
        canvas.setClipRect(band);
        // Only the rows of the band are painted (the bounds take in a row
        // that only touches them: the band starts a unit lower), and of a
        // part of them the cells that reach into it (alike). The rows
        // walked are the band's own.
        const int boundsLeft = ALeft > 0 ? ALeft + 1 : 0;
        const TPaintRows kept = FPaintRows;
        // AEnd is at least 1 here, as a band without rows has no height and has returned above. An
        // End of 0 would mean every row.
        FPaintRows = TPaintRows{AFirst, AEnd, ATop};
        struct TRestoreRows {
            TPaintRows &Rows;
            TPaintRows Kept;
            ~TRestoreRows() { Rows = Kept; }
        } restoreRows{FPaintRows, kept};
        // For top 40 and height 20 the bounds run from y 41 to 59, which keeps the neighbouring
        // rows out. The size stays at least 1 because empty bounds mean all cells: a row one unit
        // high would otherwise lift the limit.
        PaintCellsForPrint(
            canvas, QRect(boundsLeft, ATop + 1, std::max(ALeft + AWidth - boundsLeft, 1), std::max(AHeight - 1, 1)),
            ATotalHeight, ATotalWidth);
    }
    // The rectangle stays in table coordinates, so whoever plays the band elsewhere has to shift
    // it by its top and left.
    picture->setBoundingRect(band);
    return picture;
}

std::unique_ptr<QPicture> TCustomDravoTable::PaintHeaderToMetaFile()
{
    if (width() <= 0 || height() <= 0 || !isVisible())
        return std::make_unique<QPicture>();
    return RecordHeader();
}

std::unique_ptr<QPicture> TCustomDravoTable::RecordHeader(int ADpi)
{
    std::unique_ptr<QPicture> picture = NewTablePicture(ADpi);
    {
        QPainter canvas(picture.get());
        // The program's face at the control's size.
        QFont headerFont = ReportFace(TReportFace::DejaVuSans);
        // A QFont holds its size either in pixels or in points and gives -1 for the other, so the
        // size is copied in the unit that was set.
        if (font().pixelSize() > 0)
            headerFont.setPixelSize(font().pixelSize());
        else
            headerFont.setPointSizeF(font().pointSizeF());
        headerFont.setBold(font().bold());
        canvas.setFont(headerFont);
        // A fresh canvas: a black pen and a white brush.
        canvas.setPen(QPen(Qt::black, 1));
        // The base header draws its rectangle with this pen and brush. Without the brush it would
        // not be filled.
        canvas.setBrush(Qt::white);
        PaintHeaderToCanvas(canvas, 0, 0, 690, 100);
    }
    picture->setBoundingRect(QRect(0, 0, 690, 100));
    return picture;
}

std::unique_ptr<QPicture> TCustomDravoTable::PaintFooterToMetaFile()
{
    auto picture = std::make_unique<QPicture>();
    if (width() <= 0 || height() <= 0 || !isVisible())
        return picture;
    {
        QPainter canvas(picture.get()); // a picture with nothing drawn
    }
    picture->setBoundingRect(QRect(0, 0, 690, 1));
    return picture;
}

void TCustomDravoTable::DrawPicture(QPainter &ACanvas, const QImage &APicture, int ALeft, int ATop, int AWidth,
                                    int AHeight)
{
    const int w = APicture.width(), h = APicture.height();
    if (w <= 0 || h <= 0)
        return;
    const double aspect = static_cast<double>(w) / h;
    int width = 0, height = 0;
    // A picture wider than high is fitted to the width first: 400 x 200 in a box of 100 x 100
    // becomes 100 x 50. In a box of 100 x 30 that is too high, so it becomes 60 x 30.
    if (w > h) {
        width = AWidth;
        height = static_cast<int>(std::trunc(AWidth / aspect));
        if (height > AHeight) {
            height = AHeight;
            width = static_cast<int>(std::trunc(AHeight * aspect));
        }
    } else {
        height = AHeight;
        width = static_cast<int>(std::trunc(AHeight * aspect));
        if (width > AWidth) {
            width = AWidth;
            height = static_cast<int>(std::trunc(AWidth / aspect));
        }
    }
    // Truncation can leave nothing to draw: 1000 x 1 in a box 100 wide gives height 0.
    if (width <= 0 || height <= 0)
        return;
    const int left = ALeft + (AWidth - width) / 2;
    const int top = ATop + (AHeight - height) / 2;
    // The smoothing hint is set between save and restore, so the caller's painter keeps its own.
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    ACanvas.drawImage(QRect(left, top, width, height), APicture);
    ACanvas.restore();
}
