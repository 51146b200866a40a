/*
 * Tests two networking pieces through their public calls: Reachability's subscription and
 * state-judging rules, and ImageFetcher's download, cache and cancellation behaviour. The Images
 * fixture replaces HttpClient's shared transport with a FakeTransport that serves PNGs drawn in
 * memory. TearDown cancels every fetch, drains the main run loop and then restores the previous
 * transport. Each fetch reports into a shared Got record, so tests count answers and inspect the
 * image and error after RunLoop::main() has run or advanced. Reachability states are checked as
 * ints: WiFi reads back as 2, None as 0 and MobileData as 1.
 */
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/ImageFetcher.h"
#include "platform/net/Reachability.h"

#include <QBuffer>
#include <QDir>
#include <QNetworkInformation>
#include <gtest/gtest.h>

// ---- Reachability

TEST(Reachability, SubscribersHearOnceSoonAfterThenOnEveryChangeUntilReleased)
{
    // Reachability is a process-wide singleton, so the state set here persists into later tests.
    // Setting WiFi first fixes the value every new subscriber hears first.
    auto& r = Reachability::shared();
    r.setStateForTesting(Reachability::WiFi);
    std::vector<int> a, b;
    // Subscriptions are handles whose reset() ends the calls; keeping them in locals keeps both
    // callbacks subscribed for the rest of the test.
    auto subA = r.subscribe([&](int s) { a.push_back(s); });
    auto subB = r.subscribe([&](int s) { b.push_back(s); });
    EXPECT_TRUE(a.empty()) << "the first call comes from the run loop, not from subscribe()";
    // Draining the run loop delivers the deferred first call to both subscribers, each with the
    // current state 2.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(a, std::vector<int> { 2 });

    r.setStateForTesting(Reachability::None);
    // Setting the same state twice must not call subscribers again, so a gains only one 0 here.
    r.setStateForTesting(Reachability::None); // no change, no call
    EXPECT_EQ(r.currentState(), 0);
    subB.reset();
    // Change calls arrive inside setStateForTesting itself, unlike the first call, since no run
    // loop is drained before the checks below. With subB released, only subA hears MobileData.
    r.setStateForTesting(Reachability::MobileData);
    EXPECT_EQ(a, (std::vector<int> { 2, 0, 1 }));
    EXPECT_EQ(b, (std::vector<int> { 2, 0 }));

    // A subscription released before its first call is never called.
    std::vector<int> c;
    auto subC = r.subscribe([&](int s) { c.push_back(s); });
    // Releasing before the run loop runs must cancel the pending first call, which the drain below
    // would otherwise deliver.
    subC.reset();
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(c.empty());
}

// Reachability::judge is checked as a pure function of the backend's reachability (or -1 for no
// backend), whether a non-loopback interface is up, whether loopback is up, and whether the
// servers are on loopback. Every case here expects 2 or 0.
TEST(Reachability, JudgesTheMachineLikeThePhonesTwoStates)
{
    using R = QNetworkInformation::Reachability;
    // Passed as the backend value when no QNetworkInformation backend is available.
    const int none = -1;
    struct Case {
        const char* name;
        int backend;
        bool otherUp, loopbackUp, serversOnLoopback;
        int state;
    };
    // Loopback-only connectivity counts as reachable only when the servers are on loopback: the
    // two Disconnected rows differ only in serversOnLoopback and give 2 versus 0. An Unknown
    // backend falls back to the interface flags, as with no backend.
    const Case cases[] = {
        { "backend online", int(R::Online), true, true, false, 2 },
        { "backend site", int(R::Site), false, true, false, 2 },
        { "backend disconnected, servers here", int(R::Disconnected), false, true, true, 2 },
        { "backend disconnected, servers away", int(R::Disconnected), false, true, false, 0 },
        { "backend local only, servers away", int(R::Local), false, true, false, 0 },
        { "backend unknown, cable up", int(R::Unknown), true, true, false, 2 },
        { "no backend, cable up", none, true, true, false, 2 },
        { "no backend, loopback only, servers here", none, false, true, true, 2 },
        { "no backend, loopback only, servers away", none, false, true, false, 0 },
        { "nothing up", none, false, false, true, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::judge(c.backend, c.otherUp, c.loopbackUp, c.serversOnLoopback), c.state) << c.name;
}

// ---- Image fetching

namespace {

// Encodes a solid width × height ARGB32 image as PNG bytes, so each route serves a real decodable
// picture of known size. The default colour is red.
std::string pngBytes(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Wraps PNG bytes in a FakeReply with an image/png content type; the status is left at FakeReply's
// default.
FakeReply imageReply(const std::string& bytes)
{
    FakeReply r;
    r.headers = { { "content-type", "image/png" } };
    r.body = bytes;
    return r;
}

// Collects what one fetch's completion reported. answers counts calls, so tests can prove a
// completion ran exactly once or never. image keeps the last image, and error is set only when an
// error was passed.
struct Got {
    int answers = 0;
    QImage image;
    std::optional<Error> error;
};

// Builds a completion that captures the shared Got by value, so the record outlives the fetch call
// and can be read after the run loop delivers. The string argument is ignored.
ImageFetcher::Completion into(std::shared_ptr<Got> got)
{
    return [got](const QImage& image, const std::string&, const Error* error) {
        ++got->answers;
        got->image = image;
        // A null error pointer means success, so error stays empty and tests check it with
        // EXPECT_FALSE.
        if (error)
            got->error = *error;
    };
}

class Images : public testing::Test {
protected:
    void SetUp() override
    {
        // Saves the client's current transport so TearDown can restore it. HttpClient is shared,
        // so leaving the fake installed would leak into other tests.
        previous = HttpClient::shared().transport();
        HttpClient::shared().setTransport(fake);
        fake->on("/a.png", [](const HttpRequest&) { return imageReply(pngBytes(4, 3)); });
        fake->on("/b.png", [](const HttpRequest&) { return imageReply(pngBytes(8, 8, Qt::blue)); });
        fake->on("/c.png", [](const HttpRequest&) { return imageReply(pngBytes(16, 16, Qt::green)); });
        // Answers with JSON instead of an image; RefusesOtherSchemesAndReportsFailures expects
        // this to end in an error with code -1016.
        fake->on("/text", [](const HttpRequest&) { return FakeReply::json(Json { { "not", "an image" } }); });
    }
    void TearDown() override
    {
        // Cancelling first keeps any completion from running after the test body, and the drain
        // then clears pending loop work before the transport is swapped back.
        fetcher.cancelAll();
        RunLoop::main().runUntilIdle();
        HttpClient::shared().setTransport(previous);
    }
    std::shared_ptr<HttpTransport> previous;
    // Created for each test, so routes added in one test never reach another.
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    ImageFetcher fetcher;
};

} // namespace

TEST_F(Images, LoadOnceThenServeFromMemoryAndDisk)
{
    auto first = std::make_shared<Got>(), twin = std::make_shared<Got>();
    // Two fetches of the same URL before the loop runs join one download, and neither is answered
    // synchronously.
    fetcher.fetch("http://img.test/a.png", into(first));
    fetcher.fetch("http://img.test/a.png", into(twin));
    EXPECT_EQ(first->answers, 0);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(first->answers, 1);
    EXPECT_FALSE(first->error);
    EXPECT_EQ(first->image.size(), QSize(4, 3));
    EXPECT_EQ(twin->image.size(), QSize(4, 3));
    // The fake records each request it served, so a count of 1 proves the second fetch waited on
    // the first download.
    EXPECT_EQ(fake->requests().size(), 1u) << "two fetches of one URL share one download";

    auto fromMemory = std::make_shared<Got>();
    fetcher.fetch("http://img.test/a.png", into(fromMemory));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fromMemory->image.size(), QSize(4, 3));

    // Dropping only the memory cache makes the next fetch read the disk cache. The request count
    // below shows that this still needs no download.
    fetcher.clearMemoryCache();
    auto fromDisk = std::make_shared<Got>();
    fetcher.fetch("http://img.test/a.png", into(fromDisk));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fromDisk->image.size(), QSize(4, 3));
    EXPECT_EQ(fake->requests().size(), 1u) << "cached images are not downloaded again";
    // rfind(prefix, 0) == 0 is a starts-with test: the disk cache must live under
    // Paths::cachesDir().
    EXPECT_TRUE(fetcher.diskCacheDir().rfind(Paths::cachesDir(), 0) == 0);

    // A fresh ImageFetcher has an empty memory cache, so cachedImage finding a.png proves it reads
    // the disk cache. b.png was never fetched in this test, so it is absent.
    ImageFetcher restarted; // a new process finds the disk cache
    ASSERT_TRUE(restarted.cachedImage("http://img.test/a.png"));
    EXPECT_FALSE(restarted.cachedImage("http://img.test/b.png"));
}

TEST_F(Images, RefusesOtherSchemesAndReportsFailures)
{
    struct Case {
        const char* url;
        long code;
    };
    // Every non-http(s) scheme and the empty URL give -1002. An http URL with no route gives
    // -1011, and an https reply that is JSON instead of an image gives -1016.
    const Case cases[] = {
        { "file:///etc/passwd", -1002 },
        { "ftp://img.test/a.png", -1002 },
        { "data:image/png;base64,AAAA", -1002 },
        { "javascript:alert(1)", -1002 },
        { "", -1002 },
        { "http://img.test/missing.png", -1011 },
        { "https://img.test/text", -1016 },
    };
    // Each case must answer exactly once, with an error and a null image, even refusals that never
    // reach the network, and only after the run loop runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto got = std::make_shared<Got>();
        fetcher.fetch(c.url, into(got));
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(got->answers, 1);
        ASSERT_TRUE(got->error);
        EXPECT_EQ(got->error->code, c.code);
        EXPECT_TRUE(got->image.isNull());
    }
    // Any recorded request whose URL does not start with http would mean a refused scheme reached
    // the transport.
    for (const auto& r : fake->requests())
        EXPECT_EQ(r.url.rfind("http", 0), 0u) << "only http(s) reaches the network: " << r.url;
}

TEST_F(Images, CancelledFetchesAreNeverAnswered)
{
    // delay = 1 holds this reply for one unit of run-loop time, so cancels issued before
    // advance(2) land while the download is still running.
    fake->on("/slow.png", [](const HttpRequest&) {
        auto r = imageReply(pngBytes(2, 2));
        r.delay = 1;
        return r;
    });
    auto kept = std::make_shared<Got>(), dropped = std::make_shared<Got>(), alone = std::make_shared<Got>();
    fetcher.fetch("http://img.test/slow.png", into(kept));
    // fetch returns a token for this single fetch, which cancel takes; kept and dropped share one
    // download.
    auto t = fetcher.fetch("http://img.test/slow.png", into(dropped));
    fetcher.fetch("http://img.test/b.png", into(alone));
    fetcher.cancel(t);
    // Advancing by 2 passes the 1-unit delay, so the shared download finishes and only the
    // uncancelled completion runs.
    RunLoop::main().advance(2);
    EXPECT_EQ(kept->answers, 1) << "cancelling one fetch leaves the other fetch of the URL";
    EXPECT_EQ(dropped->answers, 0);

    auto later = std::make_shared<Got>();
    fetcher.fetch("http://img.test/c.png", into(later));
    // slow.png was loaded above, so this fetch is served from memory. Its answer is still deferred
    // to the run loop, and cancelAll stops it.
    fetcher.fetch("http://img.test/slow.png", into(later)); // from memory
    fetcher.cancelAll();
    RunLoop::main().advance(2);
    EXPECT_EQ(later->answers, 0);
    // cancelAll ends c.png's download before anything is stored, so cachedImage finds nothing.
    EXPECT_FALSE(fetcher.cachedImage("http://img.test/c.png"));

    // A fetch answered from memory while a load of its URL still runs is no waiter of that
    // load: cancelling it leaves the load to the fetch that waits.
    fetcher.clearMemoryCache();
    auto waiting = std::make_shared<Got>(), answered = std::make_shared<Got>();
    // With memory cleared, this fetch starts a disk read on a worker thread.
    fetcher.fetch("http://img.test/slow.png", into(waiting)); // from the disk, on the worker
    // cachedImage loads slow.png into memory synchronously, so the next fetch is answered from
    // memory while the worker's load still runs.
    ASSERT_TRUE(fetcher.cachedImage("http://img.test/slow.png")); // into memory meanwhile
    // Cancelling the memory-answered fetch must leave the disk load running, since only waiting is
    // a waiter of that load.
    fetcher.cancel(fetcher.fetch("http://img.test/slow.png", into(answered)));
    RunLoop::main().advance(2);
    EXPECT_EQ(waiting->answers, 1);
    EXPECT_FALSE(waiting->error);
    EXPECT_EQ(answered->answers, 0);
}

TEST_F(Images, CachesStayWithinTheirCaps)
{
    auto a = std::make_shared<Got>();
    fetcher.fetch("http://img.test/a.png", into(a));
    RunLoop::main().runUntilIdle();
    // Room for the 16 × 16 picture only: it pushes the older ones out of both caches.
    auto cBytes = pngBytes(16, 16, Qt::green).size();
    // 16 * 16 * 4 = 1024 bytes of ARGB32 pixels, plus c's encoded size, plus 10 bytes of slack.
    // The disk cap allows c's encoded size plus 10.
    fetcher.setMemoryCapBytes(16 * 16 * 4 + cBytes + 10);
    fetcher.setDiskCapBytes(cBytes + 10);
    auto b = std::make_shared<Got>(), c = std::make_shared<Got>();
    fetcher.fetch("http://img.test/b.png", into(b));
    RunLoop::main().runUntilIdle();
    fetcher.fetch("http://img.test/c.png", into(c));
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(c->image.size(), QSize(16, 16));

    qint64 diskBytes = 0;
    // Sums the sizes of plain files directly inside the disk cache directory; the cap must bound
    // this total.
    for (const auto& f : QDir(QString::fromStdString(fetcher.diskCacheDir())).entryInfoList(QDir::Files))
        diskBytes += f.size();
    EXPECT_LE(diskBytes, static_cast<qint64>(cBytes + 10));
    EXPECT_TRUE(fetcher.cachedImage("http://img.test/c.png"));

    auto again = std::make_shared<Got>();
    // Records the request count, so the refetch of a.png must add exactly one download.
    auto before = fake->requests().size();
    fetcher.fetch("http://img.test/a.png", into(again));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fake->requests().size(), before + 1) << "evicted from both caches, so fetched again";
    EXPECT_EQ(again->image.size(), QSize(4, 3));
}

TEST_F(Images, APictureWithOnlyOpaquePixelsArrivesWithoutAlpha)
{
    // Stored with an alpha channel: opaque throughout, or with one see-through pixel.
    QImage shown(6, 4, QImage::Format_ARGB32);
    // Every pixel gets a distinct colour with alpha 255, so a conversion that changed any pixel
    // would fail the equality check below.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            shown.setPixel(x, y, qRgba(40 * x, 60 * y, 200, 255));
    QImage holed = shown.copy();
    // One pixel at alpha 128 must keep the alpha channel in the delivered image.
    holed.setPixel(5, 3, qRgba(10, 20, 30, 128));
    auto png = [](const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    };
    // The routes capture shown and holed by reference; they run only during this test's run-loop
    // drains, while those locals live.
    fake->on("/opaque.png", [&](const HttpRequest&) { return imageReply(png(shown)); });
    fake->on("/holed.png", [&](const HttpRequest&) { return imageReply(png(holed)); });
    auto opaque = std::make_shared<Got>(), withHole = std::make_shared<Got>();
    fetcher.fetch("http://img.test/opaque.png", into(opaque));
    fetcher.fetch("http://img.test/holed.png", into(withHole));
    RunLoop::main().runUntilIdle();
    ASSERT_FALSE(opaque->image.isNull());
    EXPECT_FALSE(opaque->image.hasAlphaChannel());
    // Converting back to ARGB32 compares pixel by pixel with the source, so dropping alpha must
    // not change any colour.
    EXPECT_EQ(opaque->image.convertToFormat(QImage::Format_ARGB32), shown) << "the same pixels";
    ASSERT_FALSE(withHole->image.isNull());
    EXPECT_TRUE(withHole->image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(withHole->image.pixel(5, 3)), 128);

    fetcher.clearMemoryCache(); // read back from the disk cache: the same
    auto fromDisk = std::make_shared<Got>();
    fetcher.fetch("http://img.test/opaque.png", into(fromDisk));
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(fromDisk->image.hasAlphaChannel());
}
