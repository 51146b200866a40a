// Rendering a 375 × 667 screen at scale 2 with a tree of 500 views: a full frame, and the
// frame after one label changed, each against a plain fill of a frame-sized QImage measured in
// the same run ("x_fill" is the ratio to that baseline).
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "FrameBaseline.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// One window with its view tree, kept for the process by the static in scene(). Each row's title
// label is kept in labels, so a benchmark can change one of them.
struct Scene {
    std::shared_ptr<Window> window;
    std::vector<std::shared_ptr<Label>> labels;

    Scene()
    {
        Application::shared().setStatusBarHidden(true);
        window = Window::create();
        auto root = ViewController::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        auto base = root->view();
        base->setBackgroundColor(Color::rgb(244, 244, 244));
        // A single 40 × 40 orange image is shared by all 83 icon views.
        Image icon = Image::filled({40, 40}, QColor(255, 128, 0), 2);
        // 83 rows of 6 views (row, icon, two labels, a badge, a separator) + root and window.
        for (int i = 0; i < 83; ++i) {
            // Rows are only 8 points apart but 44 tall, so each overlaps the next five. Row 82
            // starts at 656 and reaches 700, past the 667-point screen.
            auto row = View::create({0, i * 8.0, 375, 44});
            // Odd rows are white and even rows a light gray.
            row->setBackgroundColor(i % 2 ? Color::white() : Color::rgb(250, 250, 250));
            base->addSubview(row);
            auto img = ImageView::create(Rect{8, 2, 40, 40});
            img->setImage(icon);
            row->addSubview(img);
            auto title = Label::create({56, 2, 200, 20});
            title->setText("第" + std::to_string(i) + "场 星际漫游");
            title->setFont(Font::boldSystemFont(15));
            row->addSubview(title);
            // Holds 83 titles. Index 40, a row near the middle, is the one BM_OneLabelChanged
            // edits.
            labels.push_back(title);
            auto sub = Label::create({56, 22, 200, 18});
            sub->setText("2号厅 · 国语3D · ¥35");
            sub->setFont(Font::systemFont(12));
            sub->setTextColor(Color::gray());
            row->addSubview(sub);
            auto badge = View::create({330, 12, 30, 20});
            badge->setBackgroundColor(Color::rgb(255, 128, 0));
            badge->setCornerRadius(10);
            row->addSubview(badge);
            // The 0.5-point separator at y 43.5 covers one pixel at scale 2.
            auto line = View::create({56, 43.5, 319, 0.5});
            line->setBackgroundColor(Color::rgb(220, 220, 220));
            row->addSubview(line);
        }
        // The first complete render happens here, before any benchmark starts timing.
        Compositor::shared().renderFull();
    }
};

Scene& scene()
{
    // Built on the first call, which each benchmark makes before its timing loop.
    static Scene s;
    return s;
}

using framebaseline::report;

void BM_PlainFill(benchmark::State& state) { framebaseline::plainFill(state); }

void BM_FullFrame500Views(benchmark::State& state)
{
    auto& s = scene();
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        // Marking the whole window dirty outside the timed span makes each measured render redraw
        // the full tree rather than only what changed.
        s.window->invalidateAll();
        auto t0 = Clock::now();
        // Reading the frame's bits through DoNotOptimize keeps the render from being optimized
        // away.
        benchmark::DoNotOptimize(Compositor::shared().render().constBits());
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    // A fixed figure: 83 rows of 6 views is 498, plus root and window.
    state.counters["views"] = 500;
    report(state, total, frames);
}

void BM_OneLabelChanged(benchmark::State& state)
{
    auto& s = scene();
    double total = 0;
    long frames = 0;
    int i = 0;
    for (auto _ : state) {
        // ++i gives a different text on every iteration, so each frame has a real change to
        // redraw. Setting the text stays outside the timed span.
        s.labels[40]->setText("第" + std::to_string(++i) + "场 星际漫游");
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Compositor::shared().render().constBits());
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    report(state, total, frames);
    // Read after the loop, so it reports only the last frame's redraw count.
    state.counters["redrawn"] = Compositor::shared().lastDrawCount();
}

BENCHMARK(BM_PlainFill);
BENCHMARK(BM_FullFrame500Views)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLabelChanged)->Unit(benchmark::kMillisecond);

} // namespace

// Runs the benchmarks without a visible display.
int main(int argc, char** argv) { return framebaseline::runOffscreen(argc, argv); }
