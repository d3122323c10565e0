#include "reports/draws/draw_sheet_report.h"

#include "platform/program_helpers.h"
#include "views/draws/dravo_draw.h"

#include <QPainter>
#include <QPicture>

#include <QImage>
#include <algorithm>

#include <cmath>

namespace {

// A table unit is a screen pixel: 96 of them to the inch on paper, unless
// the sheet must shrink to the page's width.
constexpr double ScreenMillimetresPerUnit = 25.4 / 96;
// The room between the page header and the sheet, in report units.
constexpr double HeaderGap = 30;
// How finely the sheet is laid onto paper.
constexpr double SliceDotsPerInch = 300;

} // namespace

TqrDrawSheet::TqrDrawSheet(TDravoDraw &ASheet)
{
    ReportTitle = GetApplicationTitle();
    // In the table's own units: the screen's resolution.
    FTable = ASheet.RecordTable(ASheet.logicalDpiY());
    FHeader = ASheet.RecordHeader(ASheet.logicalDpiY());
    FTableWidth = ASheet.TotalColWidth();

    TReportBand *header = AddBand(TReportBandType::rbPageHeader, 0);
    TReportDrawing *headerDrawing = header->Add<TReportDrawing>();
    headerDrawing->OnDraw = [this](TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) {
        DrawHeader(AReport, ASelf, OfsX, OfsY);
    };
    TReportBand *detail = AddBand(TReportBandType::rbDetail, 0);
    TReportDrawing *sliceDrawing = detail->Add<TReportDrawing>();
    sliceDrawing->OnDraw = [this](TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) {
        DrawSlice(AReport, ASelf, OfsX, OfsY);
    };

    // The rows are kept as the sheet has them now; the pages follow the
    // paper at the start of each pass.
    std::vector<int> heights;
    heights.reserve(ASheet.DravoTableRows.Count());
    for (int r = 0; r < ASheet.DravoTableRows.Count(); ++r)
        heights.push_back(std::max(ASheet.DravoTableRows.Items(r)->Height, 0));
    const int fixedRows = std::clamp(ASheet.FixedRows(), 0, int(heights.size()));

    OnBeforePrint = [this, header, headerDrawing, sliceDrawing, heights, fixedRows](TReport &) {
        const double width = BandWidth();
        headerDrawing->Width = width;
        headerDrawing->Height = width * 100 / 690;
        header->Height = headerDrawing->Height + HeaderGap;

        FMillimetresPerUnit = ScreenMillimetresPerUnit;
        if (FTableWidth > 0)
            FMillimetresPerUnit = std::min(FMillimetresPerUnit, width / 10 / FTableWidth);
        const double unit = FMillimetresPerUnit * 10; // report units per table unit
        const double body = (Printer().PageHeightMM() - MarginTop - MarginBottom) * 10 - header->Height;

        FHeadingHeight = 0;
        for (int r = 0; r < fixedRows; ++r)
            FHeadingHeight += heights[r];
        // At least one row a page, however tall.
        const int room = std::max(1, int(body / unit) - FHeadingHeight);
        FSlices.clear();
        int top = FHeadingHeight;
        int r = fixedRows;
        while (r < int(heights.size())) {
            TSlice slice;
            slice.FirstRow = r;
            slice.Top = top;
            int height = 0;
            while (r < int(heights.size()) && (height == 0 || height + heights[r] <= room)) {
                height += heights[r];
                ++r;
            }
            slice.EndRow = r;
            slice.Height = height;
            top += height;
            FSlices.push_back(slice);
        }
        if (FSlices.empty() && FHeadingHeight > 0)
            FSlices.push_back(TSlice{fixedRows, fixedRows, FHeadingHeight, 0});
        sliceDrawing->Width = FTableWidth * unit;
        FNextSlice = 0;
    };
    OnNeedData = [this, detail, sliceDrawing](bool &AMoreData) {
        AMoreData = FNextSlice < FSlices.size();
        if (!AMoreData)
            return;
        FDrawnSlice = FNextSlice++;
        const double unit = FMillimetresPerUnit * 10;
        sliceDrawing->Height = (FHeadingHeight + FSlices[FDrawnSlice].Height) * unit;
        detail->Height = sliceDrawing->Height;
        // Each slice fills a page of its own.
        if (FDrawnSlice > 0)
            NewPage();
    };
}

TqrDrawSheet::~TqrDrawSheet() = default;

void TqrDrawSheet::DrawHeader(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) const
{
    const TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    const QRect box(
        QPoint(printer.XPos(ASelf.Left + OfsX), printer.YPos(ASelf.Top + OfsY)),
        QPoint(printer.XPos(ASelf.Left + OfsX + ASelf.Width), printer.YPos(ASelf.Top + OfsY + ASelf.Height)));
    const QRect source = FHeader ? FHeader->boundingRect() : QRect();
    if (source.width() <= 0 || source.height() <= 0 || box.isEmpty())
        return;
    // A picture plays at the resolution it was recorded in: only what is
    // left of the scale is the painter's.
    // A picture plays at the resolution it was recorded in: only what is
    // left of the scale is the painter's.
    const double played = double(printer.Resolution()) / std::max(FHeader->logicalDpiX(), 1);
    canvas.translate(box.topLeft());
    canvas.scale(double(box.width()) / source.width() / played, double(box.height()) / source.height() / played);
    canvas.drawPicture(-source.topLeft(), *FHeader);
}

void TqrDrawSheet::DrawSlice(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) const
{
    if (!FTable || FDrawnSlice >= FSlices.size() || FTableWidth <= 0)
        return;
    const TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    const TSlice &slice = FSlices[FDrawnSlice];
    // The page's part of the sheet is painted at 300 dots to the inch of
    // paper, in the sheet's own resolution, and laid onto the page: the
    // sheet's fonts keep the size they were fitted at.
    const QRect target(
        QPoint(printer.XPos(ASelf.Left + OfsX), printer.YPos(ASelf.Top + OfsY)),
        QPoint(printer.XPos(ASelf.Left + OfsX + ASelf.Width), printer.YPos(ASelf.Top + OfsY + ASelf.Height)));
    const int dpi = std::max(FTable->logicalDpiX(), 1);
    const double dots = FMillimetresPerUnit / 25.4 * SliceDotsPerInch; // dots per table unit
    const int height = FHeadingHeight + slice.Height;
    QImage image(std::max(1, int(std::ceil(FTableWidth * dots)) + 1), std::max(1, int(std::ceil(height * dots)) + 1),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(dots, dots);
        // The heading rows on every page, then the page's rows under them.
        if (FHeadingHeight > 0) {
            p.save();
            p.setClipRect(QRect(0, 0, FTableWidth + 1, FHeadingHeight), Qt::IntersectClip);
            p.drawPicture(0, 0, *FTable);
            p.restore();
        }
        if (slice.Height > 0) {
            p.translate(0, FHeadingHeight - slice.Top);
            // One unit more on each side keeps the frames drawn on the edges.
            p.setClipRect(QRect(-1, slice.Top, FTableWidth + 2, slice.Height + 1), Qt::IntersectClip);
            p.drawPicture(0, 0, *FTable);
        }
    }
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRectF(target.left(), target.top(), image.width() * target.width() / (FTableWidth * dots),
                            image.height() * target.height() / (height * dots)),
                     image);
}
