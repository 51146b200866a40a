// Pictures from URLs in image views and buttons: placeholder first, then the picture or the
// failure; a new URL or a reused view cancels the earlier load.
#include "../../support/ui/UiTest.h"

#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageFetcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

using namespace zqtest;

namespace {

// Per-test network fixture: registers fake replies on a fresh transport, installs it in the shared
// client and detaches it on destruction, and clears the fetcher's memory cache so every test
// starts from the network.
struct Images {
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // The three pictures differ in size (10, 20 and 5 points wide), so a result can be told apart
    // by its width alone.
    Image red = Image::filled({10, 10}, QColor(255, 0, 0), 1);
    Image blue = Image::filled({20, 10}, QColor(0, 0, 255), 1);
    Image placeholder = Image::filled({5, 5}, QColor(128, 128, 128), 1);

    Images()
    {
        // Without this, a picture cached by an earlier test would appear at once and skip the
        // placeholder stage the tests check.
        ImageFetcher::shared().clearMemoryCache();
        HttpClient::shared().setTransport(transport);
        // Red answers after 0.5 s and blue after 0.1 s, so a later blue request can finish before
        // an earlier red one.
        serve("/red.png", red, 0.5);
        serve("/blue.png", blue, 0.1);
        // A 404 with a non-image body: a server failure rather than a transport one.
        transport->on("/missing.png", [](const HttpRequest&) {
            FakeReply r;
            r.status = 404;
            r.body = "no";
            return r;
        });
        // A transport-level error with no HTTP status at all.
        transport->on("/offline.png", [](const HttpRequest&) { return FakeReply::error(-1009); });
    }
    // Detaches the fake so the shared client stops using it once the fixture is gone.
    ~Images() { HttpClient::shared().setTransport(nullptr); }

    // Encodes the picture to PNG once; the handler captures the bytes and delay by value, so every
    // request gets the same body after the given delay.
    void serve(const std::string& path, const Image& img, double delay)
    {
        std::string bytes = img.pngData();
        transport->on(path, [bytes, delay](const HttpRequest&) {
            FakeReply r;
            r.headers = {{"content-type", "image/png"}};
            r.body = bytes;
            r.delay = delay;
            return r;
        });
    }
};

} // namespace

TEST(UrlImages, PlaceholderThenThePictureOrTheFailure)
{
    Images net;
    auto v = ImageView::create(Rect{0, 0, 50, 50});
    std::vector<std::string> results;
    // Records "got <width>" on success and "failed <url>" when an error is passed, so outcome and
    // picture show in one string.
    auto done = [&](const Image& img, const Error* e, const std::string& url) {
        results.push_back(e ? "failed " + url : "got " + std::to_string(int(img.size().width)));
    };
    v->setImageWithURL("http://pics.test/red.png", net.placeholder, done);
    EXPECT_EQ(v->image(), net.placeholder);
    EXPECT_TRUE(v->isLoadingImage());
    // One second covers red's 0.5 s delay, so the load has finished.
    advance(1);
    EXPECT_EQ(results, std::vector<std::string>{"got 10"});
    EXPECT_EQ(v->image().size(), (Size{10, 10}));
    EXPECT_FALSE(v->isLoadingImage());

    // Covers an HTTP error status, a transport error and a URL whose scheme is not http.
    for (std::string bad : {"http://pics.test/missing.png", "http://pics.test/offline.png", "ftp://pics.test/x.png"}) {
        results.clear();
        v->setImageWithURL(bad, net.placeholder, done);
        advance(1);
        EXPECT_EQ(results, std::vector<std::string>{"failed " + bad}) << bad;
        EXPECT_EQ(v->image(), net.placeholder) << bad; // the placeholder stays
    }
}

TEST(UrlImages, ANewUrlOrAReusedViewCancelsTheEarlierLoad)
{
    Images net;
    auto v = ImageView::create(Rect{0, 0, 50, 50});
    std::vector<std::string> results;
    auto done = [&](const Image&, const Error* e, const std::string& url) { results.push_back(url); };
    v->setImageWithURL("http://pics.test/red.png", net.placeholder, done);  // slow
    v->setImageWithURL("http://pics.test/blue.png", net.placeholder, done); // fast, replaces it
    // After two seconds both replies would have arrived, yet only blue's callback ran and the view
    // holds the 20×10 picture: red's later reply was dropped.
    advance(2);
    EXPECT_EQ(results, std::vector<std::string>{"http://pics.test/blue.png"});
    EXPECT_EQ(v->image().size(), (Size{20, 10}));

    // A cell reused with a plain image drops its pending load.
    results.clear();
    v->setImageWithURL("http://pics.test/red.png", net.placeholder, done);
    // Cancelling before setImage keeps the pending red reply from replacing the plain blue picture
    // when it lands.
    v->cancelImageLoad();
    v->setImage(net.blue);
    advance(2);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(v->image(), net.blue);

    // A view released while loading is never called back.
    v->setImageWithURL("http://pics.test/red.png", net.placeholder, done);
    // Dropping the only reference destroys the view while its red load is pending.
    v.reset();
    advance(2);
    EXPECT_TRUE(results.empty());
}

TEST(UrlImages, ButtonBackgroundsPerStateWithTheirOwnPlaceholders)
{
    Images net;
    auto b = Button::create(Rect{0, 0, 60, 30});
    b->setBackgroundImageWithURL("http://pics.test/red.png", ControlState::Normal, net.placeholder);
    // The Selected state uses the blue picture as its placeholder, and its URL answers 404.
    b->setBackgroundImageWithURL("http://pics.test/missing.png", ControlState::Selected, net.blue);
    EXPECT_EQ(b->backgroundImageForState(ControlState::Normal), net.placeholder);
    EXPECT_EQ(b->backgroundImageForState(ControlState::Selected), net.blue);
    advance(1);
    EXPECT_EQ(b->backgroundImageForState(ControlState::Normal).size(), (Size{10, 10}));
    EXPECT_EQ(b->backgroundImageForState(ControlState::Selected), net.blue); // failed: placeholder stays
    // States without their own picture show the normal one.
    EXPECT_EQ(b->backgroundImageForState(ControlState::Highlighted).size(), (Size{10, 10}));
}

TEST(UrlImages, AButtonShowsAPictureAlreadyInMemoryAtOnce)
{
    Images net;
    // This button's load fills the fetcher's memory cache, which the fixture cleared at its start.
    auto first = Button::create(Rect{0, 0, 60, 30});
    first->setBackgroundImageWithURL("http://pics.test/red.png", ControlState::Normal, net.placeholder);
    advance(1); // loaded once: now in memory
    auto b = Button::create(Rect{0, 0, 60, 30});
    // A cache hit sets the picture synchronously, inside this call.
    b->setBackgroundImageWithURL("http://pics.test/red.png", ControlState::Normal, net.placeholder);
    EXPECT_EQ(b->backgroundImageForState(ControlState::Normal).size(), (Size{10, 10})) << "no placeholder first";
    // Not in memory: the placeholder until the answer.
    b->setBackgroundImageWithURL("http://pics.test/blue.png", ControlState::Disabled, net.placeholder);
    EXPECT_EQ(b->backgroundImageForState(ControlState::Disabled), net.placeholder);
    advance(1);
    EXPECT_EQ(b->backgroundImageForState(ControlState::Disabled).size(), (Size{20, 10}));
    // A memory hit still answers a fetch on a later turn, once.
    int answers = 0;
    // A direct fetch: the callback receives the decoded image together with the raw bytes.
    ImageFetcher::shared().fetch("http://pics.test/red.png", [&](const QImage& img, const std::string& data, const Error* e) {
        ++answers;
        EXPECT_FALSE(e);
        EXPECT_EQ(img.width(), 10);
        EXPECT_FALSE(data.empty());
    });
    // Nothing yet, even though the picture is cached; the answer waits for the run loop.
    EXPECT_EQ(answers, 0);
    advance(0.1);
    EXPECT_EQ(answers, 1);
}

TEST(ImageViews, FrameAnimationsPlayOnTheRunLoop)
{
    auto w = showWindow();
    auto v = ImageView::create(Rect{0, 0, 10, 10});
    w->addSubview(v);
    Image a = Image::filled({1, 1}, Qt::red, 1), b = Image::filled({1, 1}, Qt::green, 1),
          c = Image::filled({1, 1}, Qt::blue, 1);
    v->setImage(a);
    v->setAnimationImages({a, b, c});
    // 0.3 s over three frames is 0.1 s per frame: a until 0.1, b until 0.2, c until 0.3, then a
    // again.
    v->setAnimationDuration(0.3);
    v->setAnimationRepeatCount(2);
    v->startAnimating();
    EXPECT_EQ(v->currentImage(), a);
    advance(0.11);
    EXPECT_EQ(v->currentImage(), b);
    advance(0.1);
    EXPECT_EQ(v->currentImage(), c);
    advance(0.1);
    EXPECT_EQ(v->currentImage(), a); // second round
    advance(0.3);
    // At 0.61 s the two 0.3 s rounds (0.6 s) are over.
    EXPECT_FALSE(v->isAnimating()); // two rounds played
    EXPECT_EQ(v->currentImage(), a);
    // An animated picture plays by itself.
    v->setImage(Image::animated({b, c}, 0.2));
    EXPECT_EQ(v->currentImage(), b);
    advance(0.11);
    EXPECT_EQ(v->currentImage(), c);
}
