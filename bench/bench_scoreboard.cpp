// Painting the judo scoreboard: a whole full-HD board as the second
// monitor gets it at every change (the clock asks for one at most every
// 20 ms tick, and only when a shown second or the blink phase changes),
// the operator's preview, and the pause screen.
#include "judo/demo_contest.h"
#include "judo/manual_judo_clock.h"

#include "common/program_folder.h"
#include "judo/contest/judo_match.h"
#include "judo/scoreboard/scoreboard_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void PaintLoop(benchmark::State &state, bool pause, bool preview)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    TDemoContest demo;
    TManualJudoClock clock;
    TJudoMatch judo(&clock);
    TJudoSettings settings;
    settings.JudoShowCountry = true;
    settings.JudoShowDistrict = true;
    settings.JudoShowMatNr = true;
    settings.JudoMatNr = 3;
    settings.JudoPauseText = QStringLiteral("Welcome to the tournament");
    judo.SettingsSource = [&settings] { return settings; };
    judo.Init(demo.Semi1);
    judo.SetPause(pause);
    judo.StartClock();
    judo.IncWazari1();
    judo.IncShido2();
    judo.StartHoudGreep2();
    clock.Advance(4'000);
    TScoreboardPainter painter;
    QImage image(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        painter.Paint(p, judo, w, h, preview);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        clock.Advance(20); // one tick of the clock between two paints
    }
}

void BM_PaintScoreboard(benchmark::State &state)
{
    PaintLoop(state, false, false);
}
BENCHMARK(BM_PaintScoreboard)->Args({1920, 1080})->Args({640, 400})->Unit(benchmark::kMillisecond);

void BM_PaintPauseScreen(benchmark::State &state)
{
    PaintLoop(state, true, false);
}
BENCHMARK(BM_PaintPauseScreen)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#ifdef FX_PROGRAM_DIR
    SetProgramFolder(QStringLiteral(FX_PROGRAM_DIR "/"));
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
