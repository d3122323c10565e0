// The draw sheets of a 128-line knock-out with a first-round consolation
// (the badminton sample's largest event, its entries placed with byes):
// laying out and binding both sheets (the main bracket and the
// consolation), one full repaint of both into images at zoom 100, and the
// two together as a draw page does it when the draw is opened, also with
// every name 10,000 characters long (players, clubs, locations, courts,
// events, draws, the tournament), and a page header of each sheet.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 5 bench_draw_sheet [--save FOLDER]
//
// --save FOLDER writes the pictures of both sheets (and of the
// long-name draw's) as PNG files into the folder and stops: two builds'
// pictures compare pixel by pixel.

#include "bench/sample_knock_out.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/draw_generator.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_sheet_data.h"
#include "views/draws/dravo_draw.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kLines = 128;

struct TBenchDraw {
    TTournament T;
    TDraw *Draw = nullptr;
    TBenchDraw() : Draw(SampleKnockOut(T, kLines, 1)) {}
};

TBenchDraw &Bench()
{
    static TBenchDraw bench;
    return bench;
}

// The same draw, every player of it given a last and a first name of
// 5,000 characters each, and every club, location, court, event, draw and
// the tournament a name of 10,000 (a hostile or broken document).
TBenchDraw &LongNamesBench()
{
    static TBenchDraw bench;
    static const bool renamed = [] {
        const QString name = QStringLiteral("Long") + QString(9996, QLatin1Char('w'));
        for (TEntry *e : *bench.T.Entries)
            for (TPlayer *p : {e->Player1(), e->Player2()})
                if (p) {
                    p->Name = QStringLiteral("Long") + QString(4996, QLatin1Char('w'));
                    p->FirstName = QString(5000, QLatin1Char('m'));
                }
        for (TClub *c : *bench.T.Clubs)
            c->Name = name;
        for (TLocation *l : *bench.T.Locations)
            l->Name = name;
        for (TCourt *c : *bench.T.Courts)
            c->Name = name;
        for (TEvent *e : *bench.T.Events)
            e->Name = name;
        for (TDraw *d : *bench.T.Draws)
            d->Name = name;
        if (bench.T.TournamentInformation)
            bench.T.TournamentInformation->TournamentName = name;
        return true;
    }();
    (void)renamed;
    return bench;
}

// Both sheets of the draw as windows, sized to show all of them.
std::vector<std::unique_ptr<TDravoDraw>> BuildSheets(TDraw *draw)
{
    std::vector<std::unique_ptr<TDravoDraw>> sheets;
    for (const TDrawSheetPlan &plan : DrawSheetPlans(*draw)) {
        auto sheet = std::make_unique<TDravoDraw>();
        sheet->Build(draw, plan);
        sheet->SetScrollBars(DravoTable::ssNone);
        sheet->SetBorderStyle(DravoTable::bsNone);
        sheet->resize(sheet->TotalColWidth(), sheet->TotalRowHeight());
        // Shown (the table paints only then) but never put on a screen, so
        // that no paint of the platform's comes in between.
        sheet->setAttribute(Qt::WA_DontShowOnScreen);
        sheet->show();
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

void Repaint(std::vector<std::unique_ptr<TDravoDraw>> &sheets, std::vector<QImage> &images)
{
    images.resize(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        QWidget *client = sheets[i]->viewport();
        if (images[i].size() != client->size())
            images[i] = QImage(client->size(), QImage::Format_ARGB32_Premultiplied);
        client->render(&images[i]);
        benchmark::DoNotOptimize(images[i].constBits());
    }
}

void BM_LayOutAndBind(benchmark::State &state)
{
    TDraw *draw = Bench().Draw;
    int bound = 0;
    for (auto _ : state) {
        bound = 0;
        for (const TDrawSheetPlan &plan : DrawSheetPlans(*draw)) {
            TDrawSheetData sheet;
            sheet.Build(draw, plan);
            bound += sheet.BoundMatchCount();
            benchmark::DoNotOptimize(sheet.Rows());
        }
    }
    state.counters["cells"] = draw->Matches.Count();
    state.counters["bound"] = bound;
}

void BM_Repaint(benchmark::State &state)
{
    auto sheets = BuildSheets(Bench().Draw);
    std::vector<QImage> images;
    Repaint(sheets, images);
    int pixels = 0;
    for (const QImage &image : images)
        pixels += image.width() * image.height();
    for (auto _ : state)
        Repaint(sheets, images);
    state.counters["Mpixels"] = pixels / 1e6;
}

void BM_LayOutBindAndRepaint(benchmark::State &state)
{
    std::vector<QImage> images;
    for (auto _ : state) {
        auto sheets = BuildSheets(Bench().Draw);
        Repaint(sheets, images);
    }
}

// Opening the draw on the page with every name 10,000 characters long:
// each cell lays out no more of a name than it can show.
void BM_LayOutBindAndRepaintLongNames(benchmark::State &state)
{
    std::vector<QImage> images;
    for (auto _ : state) {
        auto sheets = BuildSheets(LongNamesBench().Draw);
        Repaint(sheets, images);
    }
}

// The page header of each sheet, as printing paints it above a page.
void PaintHeaders(benchmark::State &state, TDraw *draw)
{
    auto sheets = BuildSheets(draw);
    QImage image(690, 100, QImage::Format_RGB32);
    for (auto _ : state)
        for (const auto &sheet : sheets)
            for (int type : {0, 1, 2}) {
                sheet->HeaderType = type;
                image.fill(Qt::white);
                QPainter canvas(&image);
                sheet->PaintHeaderToCanvas(canvas, 0, 0, image.width(), image.height());
            }
}

void BM_PageHeaders(benchmark::State &state)
{
    PaintHeaders(state, Bench().Draw);
}

void BM_PageHeadersLongNames(benchmark::State &state)
{
    PaintHeaders(state, LongNamesBench().Draw);
}

} // namespace

BENCHMARK(BM_PageHeaders)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PageHeadersLongNames)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayOutBindAndRepaintLongNames)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayOutAndBind)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayOutBindAndRepaint)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (QLatin1String(argv[i]) == QLatin1String("--save")) {
            const QString folder = QString::fromLocal8Bit(argv[i + 1]);
            bool saved = true;
            for (const auto &[name, draw] : {std::pair{"sheet", Bench().Draw}, {"long-names", LongNamesBench().Draw}}) {
                auto sheets = BuildSheets(draw);
                std::vector<QImage> images;
                Repaint(sheets, images);
                for (size_t k = 0; k < images.size(); ++k)
                    saved =
                        images[k].save(QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(name)).arg(k)) && saved;
            }
            return saved ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    Bench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
