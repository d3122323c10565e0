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

std::unique_ptr<QPicture> NewTablePicture(int ADpi)
{
    if (ADpi > 0)
        return std::make_unique<TResolutionPicture>(ADpi);
    return std::make_unique<QPicture>();
}

} // namespace

std::unique_ptr<QPicture> TCustomDravoTable::PaintToMetaFile()
{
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
        QPainter canvas(picture.get());
        PaintCellsForPrint(canvas, QRect(), h);
    }
    picture->setBoundingRect(QRect(0, 0, w, h));
    return picture;
}

void TCustomDravoTable::PaintCellsForPrint(QPainter &ACanvas, const QRect &ABounds, int AHeight)
{
    FIsPrinting = true;
    const QRect bounds = FPaintBounds;
    FPaintBounds = ABounds;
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
    ACanvas.setFont(font());
    const int bw = BorderWidth();
    PaintCells(ACanvas, bw, bw, TotalColWidth() - bw, AHeight - bw);
}

std::unique_ptr<QPicture> TCustomDravoTable::RecordRows(int AFirstRow, int AEndRow, int ADpi)
{
    return RecordRows(AFirstRow, AEndRow, ADpi, 0, TotalColWidth());
}

std::unique_ptr<QPicture> TCustomDravoTable::RecordRows(int AFirstRow, int AEndRow, int ADpi, int ALeft, int ARight)
{
    std::unique_ptr<QPicture> picture = NewTablePicture(ADpi);
    const int left = std::clamp(ALeft, 0, TotalColWidth());
    const int w = std::clamp(ARight, left, TotalColWidth()) - left;
    const int first = std::clamp(AFirstRow, 0, Rows());
    const int end = std::clamp(AEndRow, first, Rows());
    int top = 0;
    for (int r = 0; r < first; ++r)
        top += DravoTableRows.Items(r)->Height;
    int height = 0;
    for (int r = first; r < end; ++r)
        height += DravoTableRows.Items(r)->Height;
    if (w <= 0 || height <= 0)
        return picture;
    const QRect band(left - 1, top, w + 2, height + 1);
    {
        QPainter canvas(picture.get());
        canvas.setClipRect(band);
        // Only the rows of the band are painted (the bounds take in a row
        // that only touches them: the band starts a unit lower), and of a
        // part of them the cells that reach into it (alike).
        const int boundsLeft = left > 0 ? left + 1 : 0;
        PaintCellsForPrint(canvas,
                           QRect(boundsLeft, top + 1, std::max(left + w - boundsLeft, 1), std::max(height - 1, 1)),
                           TotalRowHeight());
    }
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
        if (font().pixelSize() > 0)
            headerFont.setPixelSize(font().pixelSize());
        else
            headerFont.setPointSizeF(font().pointSizeF());
        headerFont.setBold(font().bold());
        canvas.setFont(headerFont);
        // A fresh canvas: a black pen and a white brush.
        canvas.setPen(QPen(Qt::black, 1));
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
    if (width <= 0 || height <= 0)
        return;
    const int left = ALeft + (AWidth - width) / 2;
    const int top = ATop + (AHeight - height) / 2;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    ACanvas.drawImage(QRect(left, top, width, height), APicture);
    ACanvas.restore();
}
