#pragma once
// The baseline the UI benchmarks report against: one plain fill of a frame-sized image
// (375 × 667 points at scale 2), measured once per run.
#include "platform/foundation/RunLoop.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace framebaseline {

inline double fillSeconds()
{
    static double seconds = [] {
        using Clock = std::chrono::steady_clock;
        QImage img(750, 1334, QImage::Format_ARGB32_Premultiplied);
        int n = 300;
        auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            img.fill(QColor(i % 255, 0, 0));
            benchmark::DoNotOptimize(img.constBits());
        }
        return std::chrono::duration<double>(Clock::now() - t0).count() / n;
    }();
    return seconds;
}

// The baseline as a benchmark of its own, so that a run lists it beside the others.
inline void plainFill(benchmark::State& state)
{
    QImage img(750, 1334, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        img.fill(QColor(++i % 255, 0, 0));
        benchmark::DoNotOptimize(img.constBits());
    }
}

// The mean of `count` measured runs as "ms_per_frame" and as "x_fill", its ratio to the baseline.
inline void report(benchmark::State& state, double totalSeconds, long count)
{
    double per = totalSeconds / double(std::max(1L, count));
    state.counters["ms_per_frame"] = per * 1000;
    state.counters["x_fill"] = per / fillSeconds();
}

// The main of a UI benchmark program: headless, on the virtual run loop, with a data folder of
// its own so that nothing is written where the app keeps its settings.
inline int runOffscreen(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ZENTIQ_HOME", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    RunLoop::useVirtualDriver();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace framebaseline
