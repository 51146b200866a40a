// The comment page with one page of 500 comments, each quoting up to five earlier ones (every
// seventh quote deleted): one reload, which measures every row's height on a fresh sizing cell,
// and one frame while the rows scroll (8 points a frame, as a slow fling), the offset change
// and painting the whole screen. Both are set against a plain text table of as many rows in
// the same window. Replies come from an in-process transport. "x_fill" is the ratio to a plain
// fill of a frame-sized QImage measured in the same run. Target: the scrolled frame under 8 ms.
#include "content/CommentViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "FrameBaseline.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// The row count of both tables and the number of comments in the one reply page, so the two
// reloads and the two scrolls always cover the same number of rows.
constexpr int kRows = 500;

// Wraps a body in the content service's envelope: a header "h" with status 200 and an empty
// message, and the body under "b".
Json contentReply(Json body) { return { { "h", { { "s", 200 }, { "m", "" } } }, { "b", body } }; }

// Authors repeat every 40 comments (ids 10000 to 10039), and only an index divisible by 9 gets a
// non-empty user_type; for example, i = 18 gives id 10018 with the type set, and i = 19 gives id
// 10019 without it.
Json author(int i)
{
    return { { "id", 10000 + i % 40 }, { "nickname", "影迷" + std::to_string(i % 40) }, { "user_type", i % 9 ? "" : "影评人" } };
}

// Text grows by i % 4 extra sentences and the comment quotes i % 6 earlier ones, so rows vary in
// height in a repeating pattern. A quote's id is i * 10 + f; when that id is a multiple of 7 the
// quote carries the deleted status. For example, i = 7 has one quote, id 70, which is marked
// deleted.
Json commentJson(int i)
{
    std::string text = "第" + std::to_string(i + 1) + "条：这部片子的配乐和摄影都很出色，";
    for (int k = 0; k < i % 4; ++k)
        text += "后半段的节奏稍快，但结尾的处理让人久久不能平静。";
    Json parents = Json::array();
    for (int f = 0; f < i % 6; ++f) {
        const int id = i * 10 + f;
        parents.push_back({ { "comment_id", id }, { "content", "被引用的第" + std::to_string(f + 1) + "条评论，同意楼上。" },
                            { "published_at", "2026-12-13 09:00" }, { "published_by", author(id) },
                            { "like_count", 0 }, { "is_like", false }, { "emotion", 0 },
                            { "status", id % 7 ? "" : "该评论已被删除" } });
    }
    // The top-level id is 100000 + i, the like count cycles from 0 to 12, every fifth comment is
    // liked, and emotion cycles through -1, 0 and 1.
    return { { "comment_id", 100000 + i }, { "content", text }, { "published_at", "2026-12-13 10:00" },
             { "published_by", author(i) }, { "like_count", i % 13 }, { "is_like", i % 5 == 0 },
             { "emotion", i % 3 - 1 }, { "parent", parents } };
}

// The comment list comes back as a single page (total_page 1) holding all kRows comments, and the
// viewer list comes back empty.
std::shared_ptr<FakeTransport> transport()
{
    auto t = std::make_shared<FakeTransport>();
    Json list = Json::array();
    for (int i = 0; i < kRows; ++i)
        list.push_back(commentJson(i));
    t->on("/content/comment/list", contentReply({ { "article_id", 501 }, { "page_no", 1 }, { "total_page", 1 }, { "comment_list", list } }));
    t->on("/content/viewer/list", contentReply({ { "viewer_list", Json::array() }, { "total_count", 0 } }));
    return t;
}

// The plain counterpart: as many rows of two text lines each.
struct PlainRows : TableViewDataSource, TableViewDelegate {
    long tableViewNumberOfRowsInSection(TableView&, long) override { return kRows; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        // Reuses a cell under the "Row" identifier when the table hands one back, and creates a
        // Subtitle cell only otherwise.
        auto cell = t.dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = TableViewCell::create(TableViewCellStyle::Subtitle, "Row");
        cell->textLabel()->setText("第" + std::to_string(p.row + 1) + "条：这部片子的配乐和摄影都很出色");
        cell->detailTextLabel()->setText("影迷" + std::to_string(p.row % 40) + " · 2026-12-13 10:00");
        return cell;
    }
    // A fixed height, so the plain reload does no per-row measuring.
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 60; }
};

// A single window with a navigation stack: a blank root, then the comment page pushed over it. The
// plain page is built here but only pushed by show(false).
struct Scene {
    std::shared_ptr<Window> window;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<CommentViewController> page;
    std::shared_ptr<ViewController> plainPage;
    std::shared_ptr<TableView> plainTable;
    std::shared_ptr<PlainRows> plainRows = std::make_shared<PlainRows>();

    Scene()
    {
        // The transport is set before the page is created and pushed, so the page's requests are
        // answered from the canned replies.
        HttpClient::shared().setTransport(transport());
        Application::shared().setStatusBarHidden(true);
        window = Window::create();
        nav = NavigationController::create(ViewController::create());
        nav->setNavigationBarHidden(true, false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();

        plainPage = ViewController::create();
        plainTable = TableView::create(window->bounds());
        plainTable->setDataSource(plainRows);
        plainTable->setDelegate(plainRows);
        plainPage->view()->addSubview(plainTable);

        page = CommentViewController::create();
        page->setArticleId(501);
        nav->pushViewController(page, false);
        // Drains pending work, moves the virtual clock 1.5 s so anything due in that span fires,
        // then drains what that queued, so the page has its comments before the first measurement.
        RunLoop::main().runUntilIdle();
        RunLoop::main().advance(1.5);
        RunLoop::main().runUntilIdle();
        page->tableView()->layoutIfNeeded();
    }

    // The comment page or the plain table in front.
    std::shared_ptr<TableView> show(bool comments)
    {
        // The cast gives both arms one type, so the result can be compared with topViewController.
        auto wanted = comments ? std::static_pointer_cast<ViewController>(page) : plainPage;
        // The stack only changes when the wrong page is in front: the plain page is pushed over
        // the comment page, and popping it brings the comment page back. Repeated calls therefore
        // never push twice.
        if (nav->topViewController() != wanted) {
            if (comments)
                nav->popViewController(false);
            else
                nav->pushViewController(plainPage, false);
            RunLoop::main().runUntilIdle();
        }
        auto table = comments ? page->tableView() : plainTable;
        table->layoutIfNeeded();
        // A full render before timing, so the first timed frame starts from a painted screen.
        Compositor::shared().renderFull();
        return table;
    }
};

// Built on the first call from a benchmark, which runs after runOffscreen has created the
// application and chosen the virtual driver. All four UI benchmarks then share this scene.
Scene& scene()
{
    static Scene s;
    return s;
}

void BM_PlainFill(benchmark::State& state) { framebaseline::plainFill(state); }

// Only reloadData plus the layout that follows is timed. The counters let one check that both
// tables have the same row count and compare their content heights.
void reload(benchmark::State& state, bool comments)
{
    auto table = scene().show(comments);
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        table->reloadData();
        table->layoutIfNeeded();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
    }
    framebaseline::report(state, total, runs);
    state.counters["rows"] = double(table->numberOfRowsInSection(0));
    state.counters["content_height"] = table->contentSize().height;
}

// y starts at 0 on each call and moves 8 points a frame, wrapping to 0 once it passes the maximum
// offset. With a maximum of 2000, frame 250 lands on 2000 and frame 251 goes back to 0. The timed
// span covers the offset change, layout and render.
void scrolledFrame(benchmark::State& state, bool comments)
{
    auto table = scene().show(comments);
    double y = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        y += 8;
        if (y > table->maximumContentOffset().y)
            y = 0;
        table->setContentOffset({ 0, y });
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(Compositor::shared().render().constBits());
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    framebaseline::report(state, total, frames);
}

// The flag selects the comment page (true) or the plain table (false).
void BM_CommentPageReload500(benchmark::State& state) { reload(state, true); }
void BM_PlainTableReload500(benchmark::State& state) { reload(state, false); }
void BM_CommentPageScrolledFrame(benchmark::State& state) { scrolledFrame(state, true); }
void BM_PlainTableScrolledFrame(benchmark::State& state) { scrolledFrame(state, false); }

BENCHMARK(BM_PlainFill);
BENCHMARK(BM_CommentPageReload500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTableReload500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentPageScrolledFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTableScrolledFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return framebaseline::runOffscreen(argc, argv); }
