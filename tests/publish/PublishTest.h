#pragma once
// Shared by the publishing tests: the app launched against the dev server with the demo account
// signed in on a 750 × 1334 screen and Wi-Fi, a composer pushed the way the film page pushes it,
// drafts and outbox rows stored directly and read back, the articles the server holds, and
// readers for the tip and the toast.
#include "../support/app/AppHarness.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PopView.h"
#include "core/Config.h"
#include "core/ZQAppState.h"
#include "core/sqlDatabase.h"
#include "fake/FakeServer.h"
#include "platform/foundation/Device.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Label.h"
#include "publish/PreviewViewController.h"
#include "publish/PublishEditViewController.h"
#include "publish/PublishViewController.h"
#include "publish/upLoadPublishArt.h"

#include <QColor>
#include <gtest/gtest.h>

namespace publishtest {

class PublishTest : public testing::Test {
protected:
    void SetUp() override
    {
        Device::current().setCurrentMode(PixelSize { 750, 1334 });
        Reachability::shared().setStateForTesting(Reachability::WiFi);
        app.signInDemoUser();
        // No notice box over the composer's top bar: the home's notices have tests of their own.
        app.transport->on("/api/notify/getNotifyList",
                          Json { { "respStatus", 1 }, { "notifyList", Json::array() }, { "conditionList", Json::array() } });
        app.launch();
        app.transport->clearRequests();
    }
    void TearDown() override
    {
        zqtest::advance(5);
        Reachability::shared().setStateForTesting(Reachability::WiFi);
        Device::current().resetForTesting();
    }

    static void settle(double seconds = 1)
    {
        zqtest::runUntilIdle();
        zqtest::advance(seconds);
        zqtest::layout();
    }

    std::shared_ptr<PublishViewController> openComposer(int movieId = 1)
    {
        auto composer = PublishViewController::create();
        composer->set_movieId(movieId);
        app.navigation()->pushViewController(composer, false);
        settle();
        return composer;
    }

    static Image picture(int hue, int width = 320, int height = 200)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue % 360, 160, 200));
        return Image(image);
    }

    // Stores rows for the film: one per caption, each with a picture (or one without picture
    // when `captions` is empty).
    static void storeRows(int movieId, const std::string& flag, const std::vector<std::string>& captions,
                          const std::string& title = "标题", const std::string& text = "正文",
                          std::optional<std::string> key = std::nullopt, std::optional<std::string> user = std::nullopt)
    {
        std::vector<std::shared_ptr<publishCacheModel>> rows;
        auto add = [&](std::optional<std::string> image, const std::string& aside) {
            auto r = std::make_shared<publishCacheModel>();
            r->movie_id = std::to_string(movieId);
            r->title = title;
            r->content = text;
            r->imageData = image;
            r->aside = aside;
            r->asideContent = aside.empty() ? "" : aside + "的正文";
            r->sendFlag = flag;
            r->article_key = key;
            r->user_id = user;
            rows.push_back(r);
        };
        int hue = 0;
        for (const auto& c : captions)
            add(picture(hue += 50).jpegData(0.9), c);
        if (captions.empty())
            add(std::nullopt, "");
        ASSERT_TRUE(sqlDatabase::createTable(sqlDatabase::kPublishCacheTable));
        // Outbox rows are appended; a draft replaces the film's draft.
        ASSERT_TRUE(sqlDatabase::insertPublishData(rows, movieId));
    }

    static std::string me() { return std::to_string(Config::getUserId()); }
    // The film's draft rows the signed-in user sees.
    static std::vector<std::shared_ptr<publishCacheModel>> draftOf(int movieId)
    {
        return sqlDatabase::selectPublishDraft(movieId, me());
    }
    // How many articles of the film the dev server holds under the title.
    int serverArticles(int movieId, const std::string& title) const
    {
        HttpRequest r;
        r.url = "http://127.0.0.1:10080/content/by_movie";
        r.contentType = "application/json";
        r.json = { { "h", { { "v", "1.0" }, { "a", app.backend->options().appKey }, { "av", "1" }, { "c", "" }, { "d", "d" },
                            { "clientType", "80" }, { "clientSystemVersion", "9" }, { "clientBrand", "b" } } },
                   { "b", { { "movie_id", movieId }, { "page_no", 1 } } } };
        const auto feed = app.backend->handle(devserver::toBackendRequest(r)).json();
        int count = 0;
        for (const auto& item : feed["b"]["content_list"])
            count += item["article"].value("title", "") == title;
        return count;
    }

    // The tip shown now ("" when none).
    static std::string tip()
    {
        auto key = Application::shared().keyWindow();
        auto box = key ? key->viewWithTag(HudOverlayView::kBoxTag) : nullptr;
        if (!box || box->isHidden())
            return {};
        for (const auto& s : box->subviews())
            if (auto l = std::dynamic_pointer_cast<Label>(s))
                return l->text();
        return {};
    }
    static std::string toast()
    {
        auto shown = PopView::current();
        return shown ? shown->messageLabel()->text() : std::string();
    }
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& r : app.transport->requests())
            if (r.path().rfind("/img/", 0) != 0) // pictures the screens show
                out.push_back(r.path());
        return out;
    }
    std::vector<HttpRequest> publishes() const { return app.transport->requestsTo("/content/article/publish/v1.2"); }
    static std::vector<std::string> partNames(const HttpRequest& r)
    {
        std::vector<std::string> names;
        for (const auto& f : r.fields)
            names.push_back(f.name);
        return names;
    }
    static std::string part(const HttpRequest& r, const std::string& name, int nth = 0)
    {
        for (const auto& f : r.fields)
            if (f.name == name && nth-- == 0)
                return f.value;
        return "<none>";
    }

    zqtest::AppHarness app;
};

} // namespace publishtest
