#pragma once
// The main of a benchmark that makes or paints windows: Qt's widgets on
// the offscreen platform unless the environment names another, then the
// benchmarks the command line selects.

#include <QApplication>

#include <benchmark/benchmark.h>

inline int RunPaintingBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
