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
    // The sheet's own text size in points on screen: what sets the
    // smallest scale it prints at.
    const QFont font = ASheet.font();
    FFontPoints =
        font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / std::max(1, ASheet.logicalDpiY());
    FindColumnCuts();
    FGroups = {{0, FTableWidth}};
    RecordRows(PrintScale(BandWidth()));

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

    // An export writes the sheet's lines as a table: a row of the sheet a
    // row, its cells' texts (rows with no text left out).
    Printer().ExportsTable = true;
    std::vector<QVariantList> texts;
    for (const QStringList &row : ASheet.AsTextRows()) {
        if (std::none_of(row.begin(), row.end(), [](const QString &ACell) { return !ACell.isEmpty(); }))
            continue;
        QVariantList values;
        for (const QString &cell : row)
            values.append(cell);
        texts.push_back(std::move(values));
    }

    OnBeforePrint = [this, header, headerDrawing, sliceDrawing, heights, fixedRows, texts](TReport &) {
        for (const QVariantList &row : texts)
            Printer().AddTableRow(row);
        const double width = BandWidth();
        headerDrawing->Width = width;
        headerDrawing->Height = width * 100 / 690;
        header->Height = headerDrawing->Height + HeaderGap;

        // Shrunk to the page's width, but never so far that the sheet's
        // texts print below the reports' floor: a sheet wider than that
        // prints its columns over several pages, cut between columns.
        const double scale = PrintScale(width);
        FMillimetresPerUnit = ScreenMillimetresPerUnit * scale;
        const double unit = FMillimetresPerUnit * 10; // report units per table unit
        FGroups = ColumnGroups(width / unit);
        // On other paper the texts are fitted again to the scale they
        // print at there.
        RecordRows(scale);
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
        // Each part of the rows for every group of columns, left to right.
        if (FGroups.size() > 1) {
            std::vector<TSlice> pages;
            for (const TSlice &slice : FSlices)
                for (size_t g = 0; g < FGroups.size(); ++g) {
                    TSlice page = slice;
                    page.Group = int(g);
                    pages.push_back(page);
                }
            FSlices = std::move(pages);
        }
        sliceDrawing->Width = FTableWidth * unit;
        FNextSlice = 0;
    };
    OnNeedData = [this, detail, sliceDrawing](bool &AMoreData) {
        AMoreData = FNextSlice < FSlices.size();
        if (!AMoreData)
            return;
        FDrawnSlice = FNextSlice++;
        const double unit = FMillimetresPerUnit * 10;
        const TGroup &group = FGroups[size_t(FSlices[FDrawnSlice].Group)];
        sliceDrawing->Width = (FGroups.size() > 1 ? group.Right - group.Left : FTableWidth) * unit;
        sliceDrawing->Height = (FHeadingHeight + FSlices[FDrawnSlice].Height) * unit;
        detail->Height = sliceDrawing->Height;
        // Each slice fills a page of its own.
        if (FDrawnSlice > 0)
            NewPage();
    };
}

TqrDrawSheet::~TqrDrawSheet() = default;

double TqrDrawSheet::PrintScale(double ABandWidth) const
{
    const double fit =
        FTableWidth > 0 ? std::min(1.0, ABandWidth / 10 / (FTableWidth * ScreenMillimetresPerUnit)) : 1.0;
    // The sheet's own size as printed: at least the floor, with a little
    // to spare for the rounding of the faces' sizes.
    const double least = FFontPoints > 0 ? (ShrinkToFitMinPointSize + 0.05) / FFontPoints : 0;
    return std::min(1.0, std::max(fit, least));
}

void TqrDrawSheet::FindColumnCuts()
{
    // The places where every row has a border between two cells (or has
    // ended): there a page may end without cutting a cell.
    std::vector<std::vector<int>> borders;
    std::vector<int> widths;
    std::vector<int> all;
    for (int r = 0; r < FSheet.DravoTableRows.Count(); ++r) {
        const TDravoTableRow *row = FSheet.DravoTableRows.Items(r);
        std::vector<int> edges;
        int x = 0;
        for (const TDravoTableCell *cell : row->DravoTableCells) {
            x += cell->Width();
            edges.push_back(x);
        }
        all.insert(all.end(), edges.begin(), edges.end());
        borders.push_back(std::move(edges));
        widths.push_back(x);
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    FCuts.clear();
    for (const int x : all) {
        if (x <= 0 || x >= FTableWidth)
            continue;
        bool clean = true;
        for (size_t r = 0; r < borders.size() && clean; ++r)
            clean = x >= widths[r] || std::binary_search(borders[r].begin(), borders[r].end(), x);
        if (clean)
            FCuts.push_back(x);
    }
}

std::vector<TqrDrawSheet::TGroup> TqrDrawSheet::ColumnGroups(double APageUnits) const
{
    std::vector<TGroup> groups;
    if (FTableWidth <= 0 || APageUnits + 1e-6 >= FTableWidth)
        return {{0, FTableWidth}};
    int left = 0;
    while (left < FTableWidth) {
        const int limit = left + std::max(1, int(std::floor(APageUnits + 1e-6)));
        int right = std::min(limit, FTableWidth);
        if (right < FTableWidth) {
            // The last border between cells that fits the page.
            const auto past = std::upper_bound(FCuts.begin(), FCuts.end(), limit);
            if (past != FCuts.begin() && *std::prev(past) > left)
                right = *std::prev(past);
        }
        groups.push_back({left, right});
        left = right;
    }
    return groups;
}

void TqrDrawSheet::RecordRows(double APaperScale)
{
    // A sheet wider than the page prints scaled down: its texts shrink
    // to the reports' floor as printed, not as on screen, and are
    // shortened below it.
    const int screenFloor = FSheet.ShrinkFloor();
    const int floor =
        std::max(screenFloor, int(std::ceil(ShrinkToFitMinPointSize / std::max(APaperScale, 0.05) - 1e-9)));
    if (floor == FRecordedFloor && FRecordedGroups == FGroups && !FRows.empty())
        return;
    FRecordedFloor = floor;
    FRecordedGroups = FGroups;
    // In the table's own units: the screen's resolution. A picture a row
    // (and a group of columns), each clipped to its part, so that a page
    // plays only its own.
    const int dpi = FSheet.logicalDpiY();
    FSheet.SetShrinkFloor(floor);
    // The table is measured once for all its rows, not once a row.
    FRows.clear();
    FRows.resize(FGroups.size());
    for (size_t g = 0; g < FGroups.size(); ++g)
        FRows[g] = FGroups.size() > 1 ? FSheet.RecordEachRow(dpi, FGroups[g].Left, FGroups[g].Right)
                                      : FSheet.RecordEachRow(dpi, 0, FTableWidth);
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
    const size_t g = size_t(std::clamp(slice.Group, 0, int(FGroups.size()) - 1));
    const TGroup &group = FGroups[g];
    const int shownWidth = FGroups.size() > 1 ? group.Right - group.Left : FTableWidth;
    if (shownWidth <= 0)
        return;
    // The page's rows are played onto the page as they were recorded:
    // texts, lines and fills, in table units scaled to the drawing's
    // width. The sheet's fonts keep the size they were fitted at.
    const QRect target(
        QPoint(printer.XPos(ASelf.Left + OfsX), printer.YPos(ASelf.Top + OfsY)),
        QPoint(printer.XPos(ASelf.Left + OfsX + ASelf.Width), printer.YPos(ASelf.Top + OfsY + ASelf.Height)));
    const double scale = double(target.width()) / shownWidth; // device pixels per table unit
    const std::vector<std::unique_ptr<QPicture>> &rows = FRows[g];
    const auto playRow = [&](int ARow) {
        const QPicture *row = ARow >= 0 && size_t(ARow) < rows.size() ? rows[size_t(ARow)].get() : nullptr;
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
    // The page's columns only.
    if (FGroups.size() > 1)
        canvas.translate(-group.Left, 0);
    // The heading rows on every page, then the page's rows under them.
    for (int r = 0; r < FFixedRows; ++r)
        playRow(r);
    canvas.translate(0, FHeadingHeight - slice.Top);
    for (int r = slice.FirstRow; r < slice.EndRow; ++r)
        playRow(r);
    canvas.restore();
}
