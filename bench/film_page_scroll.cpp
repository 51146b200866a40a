// The film page with its article list in front: one frame while the list scrolls under the
// blurred 70-point bar (8 points a frame, as a slow fling), the offset change and painting the
// whole screen. Replies come from an in-process transport. "x_fill" is the ratio to a plain fill
// of a frame-sized QImage measured in the same run. Target: under 8 ms a frame.
#include "cinema/MovieDetailViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "FrameBaseline.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

Json contentReply(Json body) { return { { "h", { { "s", 200 }, { "m", "" } } }, { "b", body } }; }

std::shared_ptr<FakeTransport> transport()
{
    auto t = std::make_shared<FakeTransport>();
    t->on("/api/movie/getMovie",
          Json { { "respStatus", 1 }, { "id", 1 }, { "title", "流浪星河" }, { "rate", "8.7" }, { "version", "IMAX 3D" },
                 { "director", "郭远航" }, { "star", "吴志坚 / 李晓雪" }, { "releaseDate", "2026-12-01" },
                 { "emotion", "科幻 / 冒险" }, { "origin", "中国大陆" }, { "duration", "138分钟" },
                 { "movieDes", "人类带着地球踏上流浪之旅。" }, { "followCount", 12870 }, { "userIsFollow", 0 } });
    Json list = Json::array();
    for (int i = 0; i < 200; ++i)
        list.push_back({ { "content_type", "article" },
                         { "article", { { "id", i }, { "title", "《流浪星河》观影笔记 第" + std::to_string(i + 1) + "篇" } } } });
    t->on("/content/by_movie", contentReply({ { "total_page", 1 }, { "page_no", 1 }, { "content_list", list } }));
    t->on("/content/viewer/list", contentReply({ { "viewer_list", Json::array() }, { "total_count", 0 } }));
    return t;
}

struct Scene {
    std::shared_ptr<Window> window;
    std::shared_ptr<MovieDetailViewController> page;
    std::shared_ptr<TableView> table;
    double y = -70;

    Scene()
    {
        HttpClient::shared().setTransport(transport());
        Application::shared().setStatusBarHidden(true);
        window = Window::create();
        auto home = ViewController::create();
        auto nav = NavigationController::create(home);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        page = MovieDetailViewController::create();
        page->movieId = 1;
        page->cinemaId = 101;
        page->buyTicketStatus = 1;
        nav->pushViewController(page, false);
        RunLoop::main().runUntilIdle();
        RunLoop::main().advance(2);
        // Hand the screen to the list, as an upward drag does.
        auto scroll = page->contentScrollView();
        page->scrollViewWillBeginDragging(*scroll);
        scroll->setContentOffset({ 0, 1 });
        RunLoop::main().advance(1);
        table = page->actView()->tableView();
        Compositor::shared().renderFull();
    }

    void step()
    {
        y += 8;
        if (y > table->maximumContentOffset().y)
            y = -70;
        table->setContentOffset({ 0, y });
        table->layoutIfNeeded();
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_PlainFill(benchmark::State& state) { framebaseline::plainFill(state); }

void BM_FilmPageListFrame(benchmark::State& state)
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
    framebaseline::report(state, total, frames);
    state.counters["bar_height"] = s.page->statusBarBg()->height();
}

BENCHMARK(BM_PlainFill);
BENCHMARK(BM_FilmPageListFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return framebaseline::runOffscreen(argc, argv); }
