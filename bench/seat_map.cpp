// The 2,080-seat hall of the dev server's 星光影城（东直门店）: its seat-map reply made into seat
// records, the grid, the drawn map with its mini map and the first frame at scale 2, the seat
// pictures already in memory (budget: 8 ms), and one tap's rule check with its button refresh (budget: 1 ms). Each reports its time
// ("ms_per_frame", per run) and its ratio to a plain fill of a frame-sized image measured in the
// same run ("x_fill").
#include "fake/FakeServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Window.h"
#include "seats/MTSeatsView.h"

#include "FrameBaseline.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct Chooser : MTSeatsViewProtocol {
    std::shared_ptr<ChooseSeatManager> grid;
    bool seatsViewSeatClickedx(MTSeatsView&, long x, long y) override { return grid->chooseSeat(x, y) == ChooseSeatManager::Done; }
};

struct Scene {
    std::shared_ptr<devserver::Backend> backend = devserver::makeTestBackend();
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::string replyText;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();

    Scene()
    {
        devserver::attach(*transport, backend);
        HttpClient::shared().setTransport(transport);
        replyText = devserver::seatMapOfHall(*backend, 101, "3号厅").dump();
        Application::shared().setStatusBarHidden(true);
        window = Window::create();
        root = ViewController::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->view()->setBackgroundColor(Color::rgb(245, 240, 237));
        Compositor::shared().renderFull();
        // The showtime's seat pictures in memory, as on every visit after the first and on
        // every redraw of the map: each measured frame shows them, with no load still to come.
        auto first = draw();
        RunLoop::main().advance(2);
        first->removeFromSuperview();
    }

    // What the seat-choice screen does with a loaded reply, up to the first frame.
    std::shared_ptr<MTSeatsView> draw()
    {
        auto reply = ShowTimeDetialModel::map(Json::parse(replyText));
        auto seats = seatInfosFromReply(*reply);
        chooser->grid = ChooseSeatManager::create();
        chooser->grid->initSeatsWithSeatsData(seats, 4);
        auto map = MTSeatsView::create(Rect(0, 165, 375, 352), chooser->grid, reply->specialSeatImage);
        map->setRowNameList(reply->rowList);
        map->setDelegate(chooser);
        map->setBackgroundColor(Color::white());
        root->view()->addSubview(map);
        map->drawSeat();
        benchmark::DoNotOptimize(Compositor::shared().render().constBits());
        return map;
    }
};

// Kept to the end of the process: its seat buttons cancel their picture loads when they go,
// which must not happen after the image loader itself is gone.
Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

using framebaseline::report;

void BM_PlainFill(benchmark::State& state) { framebaseline::plainFill(state); }

void BM_HallReplyToFirstFrame(benchmark::State& state)
{
    auto& s = scene();
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto map = s.draw();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
        state.PauseTiming();
        state.counters["buttons"] = double(map->buttonCount());
        // Delayed calls run while the map is still there, as on the screen.
        RunLoop::main().advance(2);
        map->removeFromSuperview();
        map.reset();
        state.ResumeTiming();
    }
    report(state, total, runs);
}

void BM_TapRuleAndRefresh(benchmark::State& state)
{
    auto& s = scene();
    auto map = s.draw();
    RunLoop::main().advance(2);
    // A free seat in the middle of the hall; each tap chooses it or releases it again.
    std::shared_ptr<SeatUIButton> button;
    for (long x = 20; x < 34 && !button; ++x)
        if (auto seat = s.chooser->grid->getSeatInfo(x, 20); seat && seat->status == 2)
            button = map->buttonForKey(ChooseSeatManager::getSeatInfoKey(*seat));
    if (!button) {
        state.SkipWithError("no free seat");
        return;
    }
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        button->sendActions(ControlEvent::TouchUpInside);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
    }
    report(state, total, runs);
    map->removeFromSuperview();
}

BENCHMARK(BM_PlainFill);
BENCHMARK(BM_HallReplyToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapRuleAndRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return framebaseline::runOffscreen(argc, argv); }
