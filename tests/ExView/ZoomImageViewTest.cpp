// The article picture view: GIF pictures play once, stills are aspect-filled, failures show
// the default picture; captions align by screen size and length.
#include "KitTest.h"

#include "ExView/ZoomImageView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Paths.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageFetcher.h"

using namespace kittest;
using namespace zqtest;

namespace {

// Fixture that serves four picture paths from a fake transport, each reply after 0.1 s of fake
// time. It clears the fetcher's memory cache so that a picture cached by an earlier test cannot
// skip the loading state.
class Zoom : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ImageFetcher::shared().clearMemoryCache();
        HttpClient::shared().setTransport(transport);
        const std::string gif = Resources::data("Loading.gif").value_or("");
        // A 40x20 solid PNG is served both under a .jpg!388 path and under /still.gif. A .gif name
        // that carries PNG data and lacks the !388 suffix must not start the GIF player.
        const std::string png = Image::filled({40, 20}, QColor(0, 128, 255), 1).pngData();
        // Each reply carries its content type and arrives 0.1 s late, so time has to advance
        // before the view sees any picture.
        auto serve = [this](const std::string& path, std::string body, const char* type) {
            transport->on(path, [body, type](const HttpRequest&) {
                FakeReply r;
                r.headers = {{"content-type", type}};
                r.body = body;
                r.delay = 0.1;
                return r;
            });
        };
        serve("/a.gif!388", gif, "image/gif");
        serve("/still.gif", png, "image/png");
        serve("/still.jpg!388", png, "image/png");
        // The broken path answers with a transport error code instead of a body.
        transport->on("/broken.jpg!388", [](const HttpRequest&) { return FakeReply::error(-1001); });
    }
    // Removes the fake transport and the forced screen mode, so later tests get the defaults.
    void TearDown() override
    {
        HttpClient::shared().setTransport(nullptr);
        Device::current().setCurrentMode(std::nullopt);
        KitTest::TearDown();
    }
    // Gives the view two pictures. Only the first is displayed; the second path has no handler.
    std::shared_ptr<ZoomImageView> show(const std::string& path, const std::string& aside = "海报")
    {
        auto v = ZoomImageView::create(Rect(12, 100, 351, 200));
        root->view()->addSubview(v);
        v->setImageArray({{"http://127.0.0.1:10080" + path, aside}, {"http://127.0.0.1:10080/other.jpg!388", ""}}, "42");
        return v;
    }
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
};

} // namespace

// The placeholder GIF decodes to an animation of at least 8 frames, and the big image view shows
// it centred while the first picture is still on its way.
TEST_F(Zoom, TheLoadingPictureIsARealAnimation)
{
    const Image placeholder = Image::animatedFromGifData(Resources::data("Loading.gif").value_or(""));
    EXPECT_TRUE(placeholder.isAnimated());
    EXPECT_GE(placeholder.frames().size(), 8u);
    auto v = show("/still.jpg!388");
    // Time has not advanced yet, so the 0.1 s reply has not arrived.
    EXPECT_TRUE(v->imageViewBig()->image().isAnimated()) << "shown while loading";
    EXPECT_EQ(v->imageViewBig()->contentMode(), ContentMode::Center);
}

// After 0.5 s, past the 0.1 s delay, each case checks the content mode, whether a GIF player
// exists, whether the default picture replaced a failed load, and that the caption is the given
// aside text.
TEST_F(Zoom, GifRuleStillsAndFailures)
{
    struct Case {
        const char* path;
        bool playsGif;
        ContentMode mode;
        bool defaultPicture;
    } cases[] = {
        {"/a.gif!388", true, ContentMode::Center, false},
        {"/still.gif", false, ContentMode::ScaleAspectFill, false},
        {"/still.jpg!388", false, ContentMode::ScaleAspectFill, false},
        {"/broken.jpg!388", false, ContentMode::ScaleAspectFill, true},
    };
    const Image fallback = Image::named("image_article_image_default.png");
    ASSERT_FALSE(fallback.isNull());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto v = show(c.path);
        advance(0.5);
        EXPECT_EQ(v->imageViewBig()->contentMode(), c.mode);
        // gifPlayer is null for stills and for failures.
        EXPECT_EQ(static_cast<bool>(v->gifPlayer()), c.playsGif);
        EXPECT_EQ(v->imageViewBig()->image() == fallback, c.defaultPicture);
        EXPECT_EQ(v->captionLabel()->text(), "海报");
        if (c.playsGif) {
            auto player = v->gifPlayer();
            EXPECT_TRUE(player->isPlaying());
            // While the player animates, the image view holds no image, so the picture is not
            // drawn twice.
            EXPECT_TRUE(v->imageViewBig()->image().isNull()) << "no second copy looping underneath";
            // Waits frameCount × 0.1 s plus 0.5 s. The player must then have stopped on its last
            // frame and still be there 2 s later: it plays once and does not loop.
            advance(player->frameCount() * 0.1 + 0.5);
            EXPECT_FALSE(player->isPlaying()) << "stopped at the first loop";
            EXPECT_EQ(player->currentFrame(), player->frameCount() - 1);
            advance(2);
            EXPECT_EQ(player->currentFrame(), player->frameCount() - 1);
        }
        EXPECT_EQ(v->pictures().size(), 2u) << "only the first is shown, all are kept";
        // Removed so that the next case's view is the only one on the root.
        v->removeFromSuperview();
    }
}

// A caption is centred up to a length that depends on the screen and left-aligned beyond it: 20
// characters on 640x1136, 22 on 750x1334 and 25 on 1242x2208. On 800x1280 even 3 characters are
// left-aligned, and an empty caption is centred.
TEST_F(Zoom, CaptionAlignmentByScreenAndLength)
{
    struct Case {
        PixelSize mode;
        int length;
        TextAlignment alignment;
    } cases[] = {
        {{640, 1136}, 20, TextAlignment::Center}, {{640, 1136}, 21, TextAlignment::Left},
        {{750, 1334}, 22, TextAlignment::Center}, {{750, 1334}, 23, TextAlignment::Left},
        {{750, 1334}, 0, TextAlignment::Center},  {{1242, 2208}, 25, TextAlignment::Center},
        {{1242, 2208}, 26, TextAlignment::Left},  {{800, 1280}, 3, TextAlignment::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode.width << "x" << c.mode.height << " length " << c.length);
        // Forces the device's screen mode for this case; TearDown resets it with nullopt.
        Device::current().setCurrentMode(c.mode);
        auto v = ZoomImageView::create(Rect(0, 0, 351, 200));
        std::string text;
        // Builds the text from copies of one CJK character, so length counts characters rather
        // than bytes; each copy is 3 bytes in UTF-8.
        for (int i = 0; i < c.length; ++i)
            text += "影";
        v->textLabelHideToShow(v->captionLabel(), text);
        EXPECT_EQ(v->captionLabel()->textAlignment(), c.alignment);
        EXPECT_EQ(v->captionLabel()->text(), text);
    }
}
