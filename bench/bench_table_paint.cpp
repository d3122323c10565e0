// The table control of the draw sheets repainted whole: a table of 300
// rows of 14 cells (widths 40 to 140, one or two texts a cell, frames on
// the lines, a few shaded and marked cells), the control sized to show
// all of it, painted once per iteration at zoom 100 and at zoom 50. The
// "Window" cases paint a 1280 x 800 client scrolled to the middle.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 5 bench_table_paint

#include "bench/painting_bench_main.h"
#include "views/table/dravo_table.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Row and column numbers below feed every cell's looks by remainders, so each run paints the same
// 4200 cells.
constexpr int kRows = 300;
constexpr int kCols = 14;

void FillBenchTable(TCustomDravoTable &table)
{
    using namespace DravoTable;
    table.SetBorderStyle(bsNone);
    table.SetRows(kRows);
    for (int r = 0; r < kRows; ++r) {
        TDravoTableRow *row = table.DravoTableRows.Items(r);
        row->Height = 20;
        // Cells belong to their row, so the columns must be set before the loop asks for them.
        row->SetCols(kCols);
        for (int c = 0; c < kCols; ++c) {
            TDravoTableCell *cell = row->DravoTableCells.Items(c);
            // The remainder spreads neighbouring widths: columns 0 to 3 get 40, 77, 114 and 50.
            cell->SetWidth(40 + (c * 37) % 101);
            cell->Color = (r + c) % 7 == 0 ? 0xE0F0FF : 0xFFFFFF;
            cell->FrameBottom = (r % 2) == 0;
            cell->FrameRight = (c % 3) == 2;
            // Two rows in turn share a tag within a column: rows 2 and 3 of column 5 both get
            // 5001. As r / 2 stays below 1000, columns do not collide.
            cell->Tag = c * 1000 + r / 2;
            cell->Indicator = (r * kCols + c) % 53 == 0;
            cell->Progress = (r * kCols + c) % 41 == 0 ? 30 : 0;
            TDravoTableCellItem *name = cell->Items.Add();
            name->Text = QStringLiteral("Player %1, A. (%2)").arg(r * kCols + c).arg(c % 5 == 0 ? "NED" : "BEL");
            name->MultiLine = (c % 4) == 0;
            // Within 14 columns no cell is both multi-line (0, 4, 8, 12) and shrunk to fit (1, 6,
            // 11).
            name->ShrinkToFit = (c % 5) == 1;
            name->FontBold = (r % 4) == 1;
            name->VerticalAlignment = (c % 2) ? vaCenter : vaTop;
            if (c % 3 == 0) {
                TDravoTableCellItem *score = cell->Items.Add();
                score->Text = QStringLiteral("6-4 7-5");
                score->HorizontalAlignment = haRight;
                score->ItemAlignment = iaBottomHalf;
            }
        }
    }
}

struct TBenchTable {
    std::unique_ptr<TCustomDravoTable> Table = std::make_unique<TCustomDravoTable>();
    TBenchTable(int zoom, bool whole)
    {
        FillBenchTable(*Table);
        if (whole) {
            Table->SetScrollBars(DravoTable::ssNone);
            // The totals are read before SetZoom, so the zoom is applied here, rounded up to keep
            // the last partial pixel: 1201 at zoom 50 gives 601.
            const int w = (Table->TotalColWidth() * zoom + 99) / 100;
            const int h = (Table->TotalRowHeight() * zoom + 99) / 100;
            Table->resize(w, h);
        } else {
            Table->resize(1280, 800);
        }
        Table->show();
        QApplication::processEvents();
        Table->SetZoom(zoom);
        if (!whole) {
            // The cursor is placed after the zoom is set, so that the scroll to it works on the
            // zoomed sizes.
            Table->SetColRow(7, kRows / 2);
            Table->ShowCursorBlock();
        }
        QApplication::processEvents();
    }
};

void PaintTable(benchmark::State &state, bool whole)
{
    const int zoom = static_cast<int>(state.range(0));
    TBenchTable bench(zoom, whole);
    QWidget *client = bench.Table->viewport();
    // Sized once the table has its final zoom and allocated outside the loop, so iterations time
    // painting alone.
    QImage image(client->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Renders directly into the image, without waiting for a paint event.
        client->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["client_w"] = client->width();
    state.counters["client_h"] = client->height();
}

void BM_TableWhole(benchmark::State &state)
{
    PaintTable(state, true);
}

void BM_TableWindow(benchmark::State &state)
{
    PaintTable(state, false);
}

} // namespace

// Each zoom is measured seven times, and only the aggregates over those repetitions are reported.
BENCHMARK(BM_TableWhole)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableWindow)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return RunPaintingBenchmarks(argc, argv);
}
