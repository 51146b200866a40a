/*
 * Lets a test process drive the app through JSON commands, one per input line, answered with one
 * JSON line each. `Driver::run` keeps the real stdout for answers and sends everything else to
 * stderr. It starts the host, and a reader thread posts each stdin line to the main run loop.
 * There `DriverSession` queues lines and runs them one at a time: a command's reply writes its
 * answer and starts the next. Commands fake touches and typing, wait, change network or app state,
 * and report the view tree or visible texts through `ScreenQuery`. Delayed callbacks check a
 * shared alive flag and do nothing once the session is gone.
 */
#include "Driver.h"
#include "Host.h"
#include "ScreenQuery.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

// Each gesture takes a new finger id, so touches of separate gestures never share one.
int nextFinger = 1000;

Json rectJson(const Rect& r)
{
    // Rounds to two decimals, e.g. 12.3456 becomes 12.35.
    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    return Json::array({round2(r.x()), round2(r.y()), round2(r.width()), round2(r.height())});
}

// A view in a window reports its bounds in screen coordinates; a view outside any window reports
// its frame as it stands.
Rect screenFrame(const View& v) { return v.window() ? ScreenQuery::screenRect(v, v.bounds()) : v.frame(); }

// The texts a user reads on the view, each with its visible part: the texts it draws, and an
// input's text or, while it is empty, its placeholder.
std::vector<DrawnText> shownTexts(View& v)
{
    auto out = ScreenQuery::visibleTexts(v);
    auto input = ScreenQuery::inputTextOf(v);
    // The placeholder is used when the input is empty or the view has no input text.
    std::string t = input && !input->empty() ? *input : ScreenQuery::placeholderOf(v).value_or("");
    if (Rect r = ScreenQuery::visibleRect(v); !t.empty() && !r.isEmpty())
        out.push_back({t, r, std::nullopt});
    return out;
}

// One text found on screen and the view that shows it.
struct Found {
    std::shared_ptr<View> view;
    DrawnText text;
};

// The frontmost seen text that is `text`; an input also matches by its text and, when
// `placeholders`, by its placeholder whatever it holds.
std::optional<Found> frontmost(const std::string& text, bool placeholders, bool touchable)
{
    auto seen = ScreenQuery::seenViews();
    // Walks `seenViews` from the end, so a later view wins over an earlier one showing the same
    // text.
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
        View& v = **it;
        if (touchable && !ScreenQuery::ancestorsTakeTouches(v))
            continue;
        for (auto& t : ScreenQuery::visibleTexts(v))
            if (t.text == text)
                return Found{*it, t};
        // An empty optional compares unequal to any text, so views without input text or
        // placeholder never match here.
        bool input = ScreenQuery::inputTextOf(v) == text || (placeholders && ScreenQuery::placeholderOf(v) == text);
        if (Rect r = ScreenQuery::visibleRect(v); input && !r.isEmpty())
            return Found{*it, {text, r, std::nullopt}};
    }
    return std::nullopt;
}

// A short description of a view for answers: with `text`, that text and where it is; else the
// view's frame and what it shows.
Json brief(const std::shared_ptr<View>& v, const DrawnText* text = nullptr)
{
    if (!v)
        return nullptr;
    // With `text` the frame is that text's own frame; otherwise it is the view's screen frame.
    Json j = {{"class", ScreenQuery::className(*v)}, {"frame", rectJson(text ? text->frame : screenFrame(*v))}};
    if (text) {
        j["text"] = text->text;
    } else if (auto all = shownTexts(*v); all.size() == 1) {
        j["text"] = all[0].text;
    } else if (!all.empty()) {
        j["texts"] = Json::array();
        for (auto& t : all)
            j["texts"].push_back(t.text);
    }
    // The tag is included only when it is nonzero.
    if (v->tag())
        j["tag"] = v->tag();
    return j;
}

Json describe(const std::shared_ptr<View>& v)
{
    Json j = {{"class", ScreenQuery::className(*v)},
              {"frame", rectJson(screenFrame(*v))},
              {"hidden", v->isHidden()},
              {"alpha", std::round(v->alpha() * 1000) / 1000},
              {"tag", v->tag()}};
    if (auto* b = dynamic_cast<Button*>(v.get())) {
        j["title"] = b->currentTitle();
        if (auto n = b->currentImage().loadedName(); !n.empty())
            j["image"] = n;
        else if (auto bg = b->currentBackgroundImage().loadedName(); !bg.empty())
            j["image"] = bg;
    } else if (auto texts = ScreenQuery::drawnTexts(*v); texts.size() == 1 && !texts[0].selected) {
        j["text"] = texts[0].text;
    } else if (!texts.empty()) {
        // Several texts, or choices: each with its frame, the chosen one marked.
        j["texts"] = Json::array();
        for (auto& t : texts) {
            Json e = {{"text", t.text}, {"frame", rectJson(t.frame)}};
            if (t.selected)
                e["selected"] = *t.selected;
            j["texts"].push_back(std::move(e));
        }
    } else if (auto t = ScreenQuery::inputTextOf(*v)) {
        j["text"] = *t;
    }
    if (auto p = ScreenQuery::placeholderOf(*v); p && !p->empty())
        j["placeholder"] = *p;
    if (auto* iv = dynamic_cast<ImageView*>(v.get()))
        if (auto n = iv->image().loadedName(); !n.empty())
            j["image"] = n;
    if (auto* c = dynamic_cast<Control*>(v.get())) {
        j["selected"] = c->isSelected();
        j["enabled"] = c->isEnabled();
    }
    // Hidden or nearly transparent views are listed but not descended into.
    if (!v->isHidden() && v->alpha() >= 0.01 && !v->subviews().empty()) {
        Json subs = Json::array();
        for (auto& s : v->subviews())
            subs.push_back(describe(s));
        j["subviews"] = std::move(subs);
    }
    return j;
}

Json error(const std::string& text) { return {{"ok", false}, {"error", text}}; }
Json ok() { return {{"ok", true}}; }

// Dumping a JSON string gives the text quoted and escaped.
std::string inQuotes(const std::string& s) { return json::dump(Json(s)); }

// "a", "b", ... for error texts, at most `limit` of them.
std::string listed(const std::vector<std::string>& items, size_t limit = 20)
{
    std::string out;
    for (size_t i = 0; i < items.size() && i < limit; ++i)
        out += (i ? ", " : "") + inQuotes(items[i]);
    if (items.size() > limit)
        out += ", ...";
    return out;
}

std::optional<Point> pointOf(const Json& j)
{
    // Only a two-element array of numbers counts as a point.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return std::nullopt;
    return Point{j[0].get<double>(), j[1].get<double>()};
}

void send(int finger, TouchPhase phase, Point p) { Application::shared().sendTouches({{finger, phase, p}}); }

} // namespace

DriverSession::~DriverSession() { *_alive = false; }

void DriverSession::feed(const std::string& line)
{
    // Lines of only spaces, tabs or carriage returns are dropped without an answer.
    if (line.find_first_not_of(" \t\r") == std::string::npos)
        return;
    _queue.push_back(line);
    // While a command is running, the line waits; `next` picks it up when the running command
    // replies.
    if (!_busy)
        next();
}

void DriverSession::finish(std::function<void()> done)
{
    _finished = true;
    _done = std::move(done);
    // When idle with nothing queued, `done` runs at once; otherwise `next` runs it once the queue
    // drains, and `exchange` ensures it runs only once.
    if (!_busy && _queue.empty() && _done)
        std::exchange(_done, nullptr)();
}

void DriverSession::next()
{
    if (_queue.empty()) {
        _busy = false;
        if (_finished && _done)
            std::exchange(_done, nullptr)();
        return;
    }
    _busy = true;
    std::string line = std::move(_queue.front());
    _queue.pop_front();
    // The reply holds the shared flag, so an answer arriving after the session is destroyed writes
    // nothing.
    auto alive = _alive;
    auto reply = [this, alive](Json answer) {
        if (!*alive)
            return;
        _sink(json::dump(answer));
        // Each reply starts the next queued line, which makes commands strictly sequential.
        next();
    };
    auto command = json::parse(line);
    // An empty object is rejected, since it names no command.
    if (!command || !command->is_object() || command->empty()) {
        reply(error("not a JSON object with a command: " + line));
        return;
    }
    execute(*command, reply);
}

void DriverSession::execute(const Json& c, Reply reply)
{
    auto alive = _alive;
    // Delayed work is skipped once the session is gone, and a negative delay is clamped to zero.
    auto later = [alive](double seconds, std::function<void()> fn) {
        RunLoop::main().after(std::max(0.0, seconds), [alive, fn = std::move(fn)] {
            if (*alive)
                fn();
        });
    };

    // Keys are tried in this fixed order and the first present one wins, so an object with both
    // "tap" and "wait" is a tap.
    if (auto* t = json::find(c, "tap"))
        return tap(*t, 0, std::move(reply));
    if (auto* t = json::find(c, "longPress")) {
        double hold = kDefaultLongPress;
        if (auto* s = json::find(c, "seconds")) {
            if (!s->is_number() || s->get<double>() < 0)
                return reply(error("\"seconds\" must be a number of seconds"));
            hold = s->get<double>();
        }
        return tap(*t, hold, std::move(reply));
    }
    if (auto* d = json::find(c, "drag"))
        return drag(*d, std::move(reply));
    if (auto* t = json::find(c, "type")) {
        if (!t->is_string())
            return reply(error("\"type\" takes a text"));
        if (!Responder::focusedTextInput())
            return reply(error("nothing has the keyboard focus"));
        QString q = QString::fromStdString(t->get<std::string>());
        // Walks UTF-16 units and sends a surrogate pair as one insertion, so an emoji is never
        // split.
        for (int i = 0; i < q.size(); ++i) {
            int n = q.at(i).isHighSurrogate() && i + 1 < q.size() ? 2 : 1;
            // The focus is looked up again for every character, since an insertion can move or end
            // it.
            auto* in = Responder::focusedTextInput();
            if (!in)
                return reply(error("the keyboard focus went away while typing"));
            in->insertText(q.mid(i, n).toStdString());
            i += n - 1;
        }
        return reply(ok());
    }
    if (auto* k = json::find(c, "key")) {
        std::string key = k->is_string() ? k->get<std::string>() : "";
        if (key != "return" && key != "backspace")
            return reply(error("\"key\" is \"return\" or \"backspace\""));
        auto* in = Responder::focusedTextInput();
        if (!in)
            return reply(error("nothing has the keyboard focus"));
        if (key == "return")
            in->insertText("\n");
        else
            in->deleteBackward();
        return reply(ok());
    }
    if (auto* w = json::find(c, "wait")) {
        if (!w->is_number() || w->get<double>() < 0)
            return reply(error("\"wait\" takes a number of seconds"));
        return later(w->get<double>(), [reply] { reply(ok()); });
    }
    if (auto* w = json::find(c, "waitFor")) {
        if (!w->is_string() || w->get<std::string>().empty())
            return reply(error("\"waitFor\" takes a text"));
        double timeout = kDefaultWaitForTimeout;
        if (auto* t = json::find(c, "timeout")) {
            if (!t->is_number() || t->get<double>() < 0)
                return reply(error("\"timeout\" must be a number of seconds"));
            timeout = t->get<double>();
        }
        // The deadline is absolute run-loop time, checked on each poll.
        return waitFor(w->get<std::string>(), RunLoop::main().now() + timeout, std::move(reply));
    }
    if (auto* s = json::find(c, "screenshot")) {
        if (!s->is_string() || s->get<std::string>().empty())
            return reply(error("\"screenshot\" takes a file path"));
        std::string path = s->get<std::string>();
        if (!Host::writeScreenshot(path))
            return reply(error("cannot write " + path));
        return reply({{"ok", true}, {"path", path}});
    }
    if (auto* n = json::find(c, "network")) {
        // A change of network as the device would report it; subscribers are told.
        static const std::pair<const char*, int> kStates[] = {
            {"none", Reachability::None}, {"mobile", Reachability::MobileData}, {"wifi", Reachability::WiFi}};
        for (const auto& [name, state] : kStates) {
            // Names match exactly, so "WiFi" is rejected.
            if (n->is_string() && n->get<std::string>() == name) {
                Reachability::shared().setStateForTesting(state);
                return reply(ok());
            }
        }
        return reply(error("\"network\" is \"none\", \"mobile\" or \"wifi\""));
    }
    if (auto* a = json::find(c, "app")) {
        // The app sent to the background or brought back, as when the user leaves it.
        if (a->is_string() && a->get<std::string>() == "background") {
            Application::shared().moveToBackground();
            return reply(ok());
        }
        if (a->is_string() && a->get<std::string>() == "foreground") {
            Application::shared().moveToForeground();
            return reply(ok());
        }
        return reply(error("\"app\" is \"background\" or \"foreground\""));
    }
    if (json::find(c, "tree"))
        return reply({{"ok", true}, {"tree", tree()}});
    if (json::find(c, "texts"))
        return reply({{"ok", true}, {"texts", texts()}});
    reply(error("unknown command " + json::dump(c) +
                "; the commands are tap, longPress, drag, type, key, wait, waitFor, screenshot, network, app, tree, texts"));
}

void DriverSession::tap(const Json& target, double hold, Reply reply)
{
    if (Application::shared().isIgnoringInteractionEvents())
        return reply(error("the app ignores touches now"));
    // Brings layout up to date before the frames and hit test below are read.
    ScreenQuery::layout();
    std::optional<Point> at = pointOf(target);
    std::optional<Found> wanted;
    if (!at) {
        if (!target.is_string() || target.get<std::string>().empty())
            return reply(error("a tap takes a text or [x, y]"));
        std::string text = target.get<std::string>();
        wanted = frontmost(text, true, true);
        if (!wanted) {
            std::vector<std::string> similar, all;
            // For the error, every on-screen text that contains the wanted one as a substring is
            // offered as similar; without any, all texts are listed.
            for (auto& t : texts()) {
                all.push_back(t.get<std::string>());
                if (all.back().find(text) != std::string::npos)
                    similar.push_back(all.back());
            }
            std::string why = "nothing touchable on screen shows " + inQuotes(text);
            why += similar.empty() ? "; on screen: " + listed(all) : "; similar: " + listed(similar);
            return reply(error(why));
        }
        // Taps the centre of the matched text's frame, not of its view.
        at = wanted->text.frame.center();
    }
    Point p = *at;
    auto hit = ScreenQuery::viewAt(p);
    Json answer = {{"ok", true}, {"point", Json::array({p.x, p.y})}, {"view", brief(hit)}};
    if (wanted) {
        const View* w = wanted->view.get();
        answer["target"] = brief(wanted->view, &wanted->text);
        // True when the hit view is the target, lies inside it, or contains it.
        answer["reached"] = hit && (hit.get() == w || hit->isDescendantOf(w) || w->isDescendantOf(hit.get()));
    }
    int finger = nextFinger++;
    send(finger, TouchPhase::Began, p);
    // A plain tap begins and ends at once; a long press ends after `hold` seconds and only then
    // answers.
    if (hold <= 0) {
        send(finger, TouchPhase::Ended, p);
        return reply(answer);
    }
    auto alive = _alive;
    RunLoop::main().after(hold, [alive, finger, p, answer, reply] {
        if (!*alive)
            return;
        send(finger, TouchPhase::Ended, p);
        reply(answer);
    });
}

void DriverSession::drag(const Json& a, Reply reply)
{
    // Four or five numbers; a fifth, the duration, may not be negative.
    bool shape = a.is_array() && (a.size() == 4 || a.size() == 5) &&
                 std::all_of(a.begin(), a.end(), [](const Json& v) { return v.is_number(); });
    if (!shape || (a.size() == 5 && a[4].get<double>() < 0))
        return reply(error("\"drag\" takes [x1, y1, x2, y2, seconds]"));
    if (Application::shared().isIgnoringInteractionEvents())
        return reply(error("the app ignores touches now"));
    ScreenQuery::layout();
    Point from{a[0].get<double>(), a[1].get<double>()}, to{a[2].get<double>(), a[3].get<double>()};
    // Without a duration the drag takes 0.3 seconds.
    double seconds = a.size() == 5 ? a[4].get<double>() : 0.3;
    int finger = nextFinger++;
    auto hit = ScreenQuery::viewAt(from);
    send(finger, TouchPhase::Began, from);
    auto alive = _alive;
    // The step function is held through a shared pointer so each step can schedule the next; step
    // i moves to the fraction i/kDragSteps of the way, so the last one lands on `to`.
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [=](int i) {
        if (!*alive)
            return;
        double t = double(i) / kDragSteps;
        Point p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        send(finger, TouchPhase::Moved, p);
        if (i < kDragSteps) {
            RunLoop::main().after(seconds / kDragSteps, [step, i] { (*step)(i + 1); });
            return;
        }
        send(finger, TouchPhase::Ended, to);
        Json answer = {{"ok", true}, {"view", brief(hit)}};
        // The reply is copied first because clearing `*step` destroys this lambda's captures,
        // `reply` among them.
        auto done = reply;
        *step = nullptr; // ends the self-reference; nothing captured is used after this
        done(answer);
    };
    RunLoop::main().after(seconds / kDragSteps, [step] { (*step)(1); });
}

void DriverSession::waitFor(const std::string& text, double deadline, Reply reply)
{
    ScreenQuery::layout();
    // Unlike tap, placeholders do not match and touchability is not required.
    if (auto found = frontmost(text, false, false))
        return reply({{"ok", true}, {"view", brief(found->view, &found->text)}});
    // The deadline is checked only after a search, so a timeout of 0 still looks once.
    if (RunLoop::main().now() >= deadline) {
        std::vector<std::string> all;
        for (auto& t : texts())
            all.push_back(t.get<std::string>());
        return reply(error(inQuotes(text) + " did not show in time; on screen: " + listed(all)));
    }
    auto alive = _alive;
    // Polls every `kPollInterval`, shortening the last wait so it ends at the deadline.
    double wait = std::min(kPollInterval, std::max(0.0, deadline - RunLoop::main().now()));
    RunLoop::main().after(wait, [this, alive, text, deadline, reply] {
        if (*alive)
            waitFor(text, deadline, reply);
    });
}

Json DriverSession::tree()
{
    ScreenQuery::layout();
    Json windows = Json::array();
    // One entry per visible window, in the order the application gives by level, each with its
    // level and key state.
    for (auto& w : Application::shared().visibleWindowsByLevel()) {
        Json j = describe(w);
        j["level"] = w->windowLevel();
        j["key"] = w->isKeyWindow();
        windows.push_back(std::move(j));
    }
    return windows;
}

Json DriverSession::texts()
{
    ScreenQuery::layout();
    struct Item {
        Rect r;
        std::string text;
    };
    std::vector<Item> items;
    for (auto& v : ScreenQuery::seenViews())
        for (auto& t : shownTexts(*v))
            items.push_back({t.frame, t.text});
    // Lines first (by vertical centre), then left to right within a line: a view whose centre
    // lies within the first view of the line joins it.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.r.midY() < b.r.midY(); });
    Json out = Json::array();
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        // A later item joins the line when its vertical centre lies above the first item's bottom
        // and within half that item's height of its centre. Example: first item centre 10, height
        // 20 (bottom 20); an item centred at 15 joins, one at 22 starts a new line.
        while (j < items.size() && items[j].r.midY() < items[i].r.maxY() && items[j].r.midY() - items[i].r.midY() < items[i].r.height() / 2)
            ++j;
        std::stable_sort(items.begin() + long(i), items.begin() + long(j),
                         [](const Item& a, const Item& b) { return a.r.minX() < b.r.minX(); });
        for (size_t k = i; k < j; ++k)
            out.push_back(items[k].text);
        i = j;
    }
    return out;
}

namespace Driver {

bool requested(int argc, char** argv)
{
    // "--drive" anywhere among the arguments turns the driver on.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--drive") == 0)
            return true;
    return false;
}

int run(int argc, char** argv, const std::function<void()>& launch)
{
    std::string error;
    auto options = Host::parseArguments(argc, argv, &error);
    if (!options) {
        Log::line("zentiq: " + error);
        // Bad arguments exit with 2 before any output is redirected.
        return 2;
    }
    bool windowed = false;
    for (int i = 1; i < argc; ++i)
        windowed = windowed || std::strcmp(argv[i], "--window") == 0;

    // Answers keep the real standard output; whatever else writes there lands on stderr.
    std::fflush(stdout);
    int answerFd = ::dup(STDOUT_FILENO);
    FILE* answers = answerFd >= 0 ? ::fdopen(answerFd, "w") : nullptr;
    // After `dup` keeps a handle on the real stdout, descriptor 1 is pointed at stderr, so stray
    // prints cannot mix with answers.
    if (!answers || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        Log::line("zentiq: cannot set up standard output for answers");
        return 1;
    }

    int rc = Host::start(argc, argv, *options, windowed, launch, [&] {
        auto session = std::make_shared<DriverSession>([answers](const std::string& line) {
            std::fputs(line.c_str(), answers);
            std::fputc('\n', answers);
            std::fflush(answers);
        });
        // Standard input is read on its own thread so the run loop never blocks on it.
        std::thread([session] {
            std::string line;
            while (std::getline(std::cin, line))
                RunLoop::main().post([session, line] { session->feed(line); });
            // After end of input the session finishes, and the loop quits with 0 once the queued
            // commands have answered.
            RunLoop::main().post([session] { session->finish([] { RunLoop::main().quit(0); }); });
        }).detach();
        return RunLoop::main().exec();
    });
    // The answer stream is closed only after the host has returned.
    std::fclose(answers);
    return rc;
}

} // namespace Driver
