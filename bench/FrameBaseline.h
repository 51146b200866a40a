#pragma once
// The baseline the UI benchmarks report against: one plain fill of a frame-sized image
// (375 × 667 points at scale 2), measured once per run.
#include <QColor>
#include <QImage>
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

} // namespace framebaseline
