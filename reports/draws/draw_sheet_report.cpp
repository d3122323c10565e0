#include "reports/draws/draw_sheet_report.h"

#include "platform/program_helpers.h"
#include "platform/resolution_picture.h"
#include "reports/core/report_tools.h"
#include "views/draws/dravo_draw.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>

#include <cmath>

namespace {

// A table unit is a screen pixel: 96 of them to the inch on paper, unless
// the sheet must shrink to the page's width.
constexpr double ScreenMillimetresPerUnit = 25.4 / 96;
// The room between the page header and the sheet, in report units.
constexpr double HeaderGap = 30;

} // namespace

TqrDrawSheet::TqrDrawSheet(TDravoDraw &ASheet) : FSheet(ASheet)
{
    // The file's and the print job's title: the draw's name.
    ReportTitle = ASheet.DrawName().trimmed();
    if (ReportTitle.isEmpty())
        ReportTitle = GetApplicationTitle();
    FTableWidth = ASheet.TotalColWidth();
    RecordRows(PaperScale());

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
    FFixedRows = fixedRows;

    OnBeforePrint = [this, header, headerDrawing, sliceDrawing, heights, fixedRows](TReport &) {
        // On other paper the texts are fitted again to the scale they
        // print at there.
        RecordRows(PaperScale());
        const double width = BandWidth();
        headerDrawing->Width = width;
        headerDrawing->Height = width * 100 / 690;
        header->Height = headerDrawing->Height + HeaderGap;

        FMillimetresPerUnit = ScreenMillimetresPerUnit;
        if (FTableWidth > 0)
            FMillimetresPerUnit = std::min(FMillimetresPerUnit, width / 10 / FTableWidth);
        const double unit = FMillimetresPerUnit * 10; // report units per table unit
        const double body = BodyHeight() - header->Height;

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

double TqrDrawSheet::PaperScale() const
{
    return FTableWidth > 0 ? std::min(1.0, BandWidth() / 10 / (FTableWidth * ScreenMillimetresPerUnit)) : 1.0;
}

void TqrDrawSheet::RecordRows(double APaperScale)
{
    // A sheet wider than the page prints scaled down: its texts shrink
    // to the reports' floor as printed, not as on screen, and are
    // shortened below it.
    const int screenFloor = FSheet.ShrinkFloor();
    const int floor =
        std::max(screenFloor, int(std::ceil(ShrinkToFitMinPointSize / std::max(APaperScale, 0.05) - 1e-9)));
    if (floor == FRecordedFloor && !FRows.empty())
        return;
    FRecordedFloor = floor;
    // In the table's own units: the screen's resolution. A picture a row,
    // each clipped to its row, so that a page plays only its rows.
    const int dpi = FSheet.logicalDpiY();
    FSheet.SetShrinkFloor(floor);
    FRows.clear();
    FRows.reserve(size_t(std::max(FSheet.DravoTableRows.Count(), 0)));
    for (int r = 0; r < FSheet.DravoTableRows.Count(); ++r)
        FRows.push_back(FSheet.RecordRows(r, r + 1, dpi));
    FSheet.SetShrinkFloor(screenFloor);
    FHeader = FSheet.RecordHeader(dpi);
}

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
    const double played = double(printer.Resolution()) / std::max(FHeader->logicalDpiX(), 1);
    canvas.translate(box.topLeft());
    canvas.scale(double(box.width()) / source.width() / played, double(box.height()) / source.height() / played);
    DrawPictureWithTextBoxes(canvas, -source.topLeft(), *FHeader);
}

void TqrDrawSheet::DrawSlice(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) const
{
    if (FDrawnSlice >= FSlices.size() || FTableWidth <= 0)
        return;
    const TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    const TSlice &slice = FSlices[FDrawnSlice];
    // The page's rows are played onto the page as they were recorded:
    // texts, lines and fills, in table units scaled to the drawing's
    // width. The sheet's fonts keep the size they were fitted at.
    const QRect target(
        QPoint(printer.XPos(ASelf.Left + OfsX), printer.YPos(ASelf.Top + OfsY)),
        QPoint(printer.XPos(ASelf.Left + OfsX + ASelf.Width), printer.YPos(ASelf.Top + OfsY + ASelf.Height)));
    const double scale = double(target.width()) / FTableWidth; // device pixels per table unit
    const auto playRow = [&](int ARow) {
        const QPicture *row = ARow >= 0 && size_t(ARow) < FRows.size() ? FRows[size_t(ARow)].get() : nullptr;
        if (!row)
            return;
        // A picture plays at the resolution it was recorded in: only what
        // is left of the scale is the painter's.
        const double played = double(printer.Resolution()) / std::max(row->logicalDpiX(), 1);
        canvas.save();
        canvas.scale(1 / played, 1 / played);
        DrawPictureWithTextBoxes(canvas, QPointF(0, 0), *row);
        canvas.restore();
    };
    canvas.save();
    canvas.translate(target.topLeft());
    canvas.scale(scale, scale);
    // The heading rows on every page, then the page's rows under them.
    for (int r = 0; r < FFixedRows; ++r)
        playRow(r);
    canvas.translate(0, FHeadingHeight - slice.Top);
    for (int r = slice.FirstRow; r < slice.EndRow; ++r)
        playRow(r);
    canvas.restore();
}
