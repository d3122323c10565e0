// Export PDF of a draw sheet at 128, 256 and 512 lines: a knock-out of
// that size of the badminton sample's largest event (its entries placed
// with byes), its main sheet made as the draws page makes it, then what
// the preview's "Export PDF" does: the sheet report recorded, laid out on
// A4 and written as PDF into memory. The cost should grow with the rows,
// not with their square. BM_DrawSheetRecord is the report made alone (the
// rows measured and recorded).
//
//   QT_QPA_PLATFORM=offscreen taskset -c 5 bench_draw_sheet_export
//
// The two report different counters: for --benchmark_format=csv take one
// at a time (--benchmark_filter=Record or =ExportPDF), as the CSV writer
// stops at a counter the first did not have.

#include "bench/painting_bench_main.h"
#include "bench/sample_knock_out.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/draw_generator.h"
#include "model/tournament/tournament.h"
#include "reports/core/report_exports.h"
#include "reports/draws/draw_sheet_report.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include <QPageSize>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct TExportDraw {
    TTournament T;
    TDraw *Draw = nullptr;
    explicit TExportDraw(int ALines) : Draw(SampleKnockOut(T, ALines)) {}
};

TExportDraw &Draw(int ALines)
{
    static std::map<int, std::unique_ptr<TExportDraw>> draws;
    std::unique_ptr<TExportDraw> &draw = draws[ALines];
    if (!draw)
        draw = std::make_unique<TExportDraw>(ALines);
    return *draw;
}

// The draw's main sheet as a window, as the draws page makes it.
std::unique_ptr<TDravoDraw> MainSheet(TDraw *ADraw)
{
    const std::vector<TDrawSheetPlan> plans = DrawSheetPlans(*ADraw);
    auto sheet = std::make_unique<TDravoDraw>();
    sheet->Build(ADraw, plans.front());
    return sheet;
}

void BM_DrawSheetExportPDF(benchmark::State &state)
{
    const int lines = int(state.range(0));
    TDraw *draw = Draw(lines).Draw;
    const std::unique_ptr<TDravoDraw> sheet = MainSheet(draw);
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        TqrDrawSheet report(*sheet);
        report.Prepare();
        std::vector<int> all;
        for (int page = 1; page <= report.Printer().PageCount(); ++page)
            all.push_back(page);
        const QByteArray pdf = ReportPDF(report.Printer(), all, QPageSize(QPageSize::A4));
        benchmark::DoNotOptimize(pdf.constData());
        pages = report.Printer().PageCount();
        bytes = pdf.size();
    }
    state.counters["rows"] = sheet->Rows();
    state.counters["pages"] = pages;
    state.counters["KB"] = double(bytes) / 1024;
}

// The rows recorded alone (what the report does when it is made).
void BM_DrawSheetRecord(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const std::unique_ptr<TDravoDraw> sheet = MainSheet(Draw(lines).Draw);
    for (auto _ : state) {
        TqrDrawSheet report(*sheet);
        benchmark::DoNotOptimize(&report);
    }
    state.counters["rows"] = sheet->Rows();
}

} // namespace

BENCHMARK(BM_DrawSheetRecord)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawSheetExportPDF)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return RunPaintingBenchmarks(argc, argv);
}
