// Scrolling a table of 10,000 rows of text cells frame by frame (8 points a frame, as a slow
// fling): the cost per frame of moving the offset and tiling the rows, and of that plus
// rendering the screen; the number of cells built (it must stay near the visible count while
// heights are asked for every row) and the peak memory of the process. "x_fill" is the ratio
// to a plain fill of a frame-sized QImage measured in the same run.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "FrameBaseline.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Rows : TableViewDataSource, TableViewDelegate {
    long cellsBuilt = 0;
    long heightCalls = 0;
    long tableViewNumberOfRowsInSection(TableView&, long) override { return 10000; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        auto cell = t.dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = TableViewCell::create(TableViewCellStyle::Subtitle, "Row");
            ++cellsBuilt;
        }
        cell->textLabel()->setText("第" + std::to_string(p.row) + "行 星际漫游 2号厅");
        cell->detailTextLabel()->setText("国语3D · ¥35 · 19:30");
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        ++heightCalls;
        return 60;
    }
};

struct Scene {
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    double y = 0;

    Scene()
    {
        Application::shared().setStatusBarHidden(true);
        window = Window::create();
        auto root = ViewController::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        table = TableView::create(root->view()->bounds());
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->view()->addSubview(table);
        table->layoutIfNeeded();
        Compositor::shared().renderFull();
    }

    void step()
    {
        y += 8;
        if (y > table->maximumContentOffset().y)
            y = 0;
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, double total, long frames)
{
    auto& s = scene();
    framebaseline::report(state, total, frames);
    state.counters["cells_built"] = double(s.rows->cellsBuilt);
    state.counters["cells_visible"] = double(s.table->visibleCells().size());
    state.counters["height_calls"] = double(s.rows->heightCalls);
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_PlainFill(benchmark::State& state) { framebaseline::plainFill(state); }

// Offset and tiling: what the table itself costs per frame.
void BM_ScrollTiling10000Rows(benchmark::State& state)
{
    auto& s = scene();
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.step();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    report(state, total, frames);
}

// A whole scrolled frame: offset, tiling and painting the screen.
void BM_ScrolledFrame10000Rows(benchmark::State& state)
{
    auto& s = scene();
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.step();
        benchmark::DoNotOptimize(Compositor::shared().render().constBits());
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    report(state, total, frames);
}

// A reload asks every one of the 10,000 heights again.
void BM_Reload10000Rows(benchmark::State& state)
{
    auto& s = scene();
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.table->reloadData();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    report(state, total, frames);
}

BENCHMARK(BM_PlainFill);
BENCHMARK(BM_ScrollTiling10000Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrolledFrame10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload10000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return framebaseline::runOffscreen(argc, argv); }
