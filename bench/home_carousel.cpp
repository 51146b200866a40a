// The home's film carousel mid-swipe: the frame while the user drags from one film to the next,
// with the current and the next poster cross-fading under the film texts, the shading mask and
// the button fading out. Each frame moves the pager by a few points, as a drag does, and renders
// the screen. Baseline in the same run: a plain fill of a frame-sized image. Target: under 8 ms
// a frame.
#include "cinema/IntroControll.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Window.h"

#include "FrameBaseline.h"

#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// A poster-sized picture with a gradient and a few shapes, so the fade blends real content.
Image poster(QColor top, QColor bottom)
{
    QImage img(750, 1334, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 1334);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(255, 255, 255, 60));
    for (int i = 0; i < 12; ++i)
        p.drawEllipse(QPointF(60 * i + 30, 200 + 80 * (i % 5)), 50, 50);
    p.end();
    return Image(img, 2.0);
}

struct Scene {
    std::shared_ptr<Window> window;
    std::shared_ptr<IntroControll> carousel;

    Scene()
    {
        Application::shared().setStatusBarHidden(true);
        window = Window::create();
        auto root = ViewController::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        std::vector<std::shared_ptr<HotMovieListModel>> films;
        const char* titles[] = {"流浪星河", "长安十二时辰", "海上钢琴师"};
        for (int i = 0; i < 3; ++i)
            films.push_back(HotMovieListModel::map({{"movieId", i + 1}, {"movieTitle", titles[i]}, {"rate", 8.7},
                                                    {"releaseDate", "2026-12-01"}, {"originName", "中国大陆"},
                                                    {"emotions", "科幻 / 冒险"}, {"version", "IMAX 3D"},
                                                    {"buyTicketStatus", 1}, {"logoUrlOfBig", ""}}));
        auto cinema = CinemaModel::map({{"cinemaId", 101}, {"cinemaName", "星光影城（东直门店）"}});
        carousel = IntroControll::create(window->bounds(), films, nullptr, false, cinema);
        root->view()->addSubview(carousel);
        RunLoop::main().advance(2);
        // Mid-swipe from the first film to the second: both posters are showing.
        carousel->scrollView()->setContentOffset({375 * 1.3, 0});
        carousel->backgroundImage1()->setImage(poster(QColor(31, 59, 115), QColor(10, 12, 20)));
        carousel->backgroundImage2()->setImage(poster(QColor(122, 59, 31), QColor(20, 10, 8)));
        Compositor::shared().renderFull();
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_CarouselFrameMidSwipe(benchmark::State& state)
{
    auto& s = scene();
    double total = 0;
    long frames = 0;
    int step = 0;
    for (auto _ : state) {
        // Between 30 % and 70 % of the way to the next film, a few points a frame.
        const double x = 375 * (1.3 + 0.4 * ((step++ % 40) / 40.0));
        s.carousel->scrollView()->setContentOffset({x, 0});
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Compositor::shared().render().constBits());
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    framebaseline::report(state, total, frames);
    state.counters["poster_alpha"] = s.carousel->backgroundImage2()->alpha();
    state.counters["target_ms"] = 8;
}

BENCHMARK(BM_CarouselFrameMidSwipe)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return framebaseline::runOffscreen(argc, argv); }
