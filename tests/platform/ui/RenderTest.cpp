// The compositor: a small scene checked at sampled pixels, cached drawing and partial repaints,
// opacity groups, clipping, the live blur, and snapshots.
#include "../../support/TestEnvironment.h"
#include "../../support/ui/UiTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PixelBuffer.h"
#include "platform/ui/VisualEffectView.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zqtest;

namespace {

// Compares only the red, green and blue channels, each within the tolerance, and ignores alpha, so
// a translucent sample is judged by its blended colour.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Hides the status bar before the window is shown, so nothing is drawn over the top of the scene.
// The root view is made white, which is why every uncovered sample is expected to read white.
std::shared_ptr<Window> whiteScreen()
{
    Application::shared().setStatusBarHidden(true);
    auto w = showWindow();
    w->rootViewController()->view()->setBackgroundColor(Color::white());
    return w;
}

// Returns the new view so a test can go on changing it after it is attached.
std::shared_ptr<View> box(const std::shared_ptr<View>& parent, Rect r, Color c)
{
    auto v = View::create(r);
    v->setBackgroundColor(c);
    parent->addSubview(v);
    return v;
}

} // namespace

TEST(Rendering, SmallSceneAtSampledPixels)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    box(root, {10, 10, 100, 100}, Color::rgb(255, 0, 0));
    auto glass = box(root, {60, 60, 100, 100}, Color::rgb(0, 0, 255));
    // Half alpha over red gives about (128, 0, 128) where it overlaps the red box. Over white it
    // gives about (128, 128, 255).
    glass->setAlpha(0.5);
    // The glass spans 60 to 160, so its bottom-right corner arc is centred at (140, 140). (158,
    // 158) lies about 25.5 from that centre, which is outside the radius of 20.
    glass->setCornerRadius(20);
    box(root, {200, 10, 50, 50}, Color::rgb(0, 255, 0))->setHidden(true);
    auto framed = box(root, {200, 100, 60, 60}, Color::white());
    framed->setBorderWidth(4);
    framed->setBorderColor(Color::black());
    auto label = Label::create({10, 200, 200, 30});
    label->setText("购票");
    label->setFont(Font::boldSystemFont(24));
    root->addSubview(label);
    auto turned = box(root, {300, 300, 40, 20}, Color::rgb(0, 128, 0));
    // Rotation is about the centre (320, 310), so the box now spans x 310 to 330 and y 290 to 330.
    // Unrotated it would span x 300 to 340 and y 300 to 320.
    turned->setTransform(Transform::makeRotation(3.14159265 / 2)); // now 20 wide, 40 tall

    const QImage& img = render();
    EXPECT_EQ(img.size(), QSize(750, 1334));
    EXPECT_TRUE(near(pixelAt(20, 20), QColor(255, 0, 0)));
    EXPECT_TRUE(near(pixelAt(80, 80), QColor(128, 0, 128), 4)); // half blue over red
    EXPECT_TRUE(near(pixelAt(140, 140), QColor(128, 128, 255), 4)); // half blue over white
    EXPECT_TRUE(near(pixelAt(158, 158), QColor(255, 255, 255)));  // the rounded corner is cut
    EXPECT_TRUE(near(pixelAt(220, 30), QColor(255, 255, 255)));   // hidden: nothing
    EXPECT_TRUE(near(pixelAt(201, 130), QColor(0, 0, 0)));        // border
    EXPECT_TRUE(near(pixelAt(230, 130), QColor(255, 255, 255)));  // inside the border
    // y 293 is outside the unrotated box and inside the rotated one.
    EXPECT_TRUE(near(pixelAt(320, 293), QColor(0, 128, 0)));      // rotated: taller
    // x 305 is inside the unrotated box and outside the rotated one.
    EXPECT_TRUE(near(pixelAt(305, 310), QColor(255, 255, 255)));  // ... and narrower
    // Scans the label's left area in half-point steps for any dark pixel. This only proves that
    // some glyph ink was drawn and does not check its shape.
    bool ink = false;
    for (double x = 10; x < 60 && !ink; x += 0.5)
        for (double y = 200; y < 230 && !ink; y += 0.5)
            ink = pixelAt(x, y).lightness() < 60;
    EXPECT_TRUE(ink);
}

TEST(Rendering, OnlyWhatChangedIsDrawnAgain)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    std::vector<std::shared_ptr<Label>> labels;
    for (int i = 0; i < 20; ++i) {
        auto l = Label::create({10, 30.0 + i * 30, 300, 24});
        l->setText("第" + std::to_string(i) + "行");
        root->addSubview(l);
        labels.push_back(l);
    }
    render();
    // The first frame draws every one of the 20 labels.
    EXPECT_EQ(Compositor::shared().lastDrawCount(), 20);
    render();
    EXPECT_EQ(Compositor::shared().lastPaintedViewCount(), 0); // nothing changed, nothing painted

    // Only one label changes, so the next frame must draw just that label and must not fall back
    // to a full render.
    labels[5]->setText("改过的一行");
    render();
    EXPECT_EQ(Compositor::shared().lastDrawCount(), 1);
    EXPECT_FALSE(Compositor::shared().lastRenderWasFull());

    // A moved view leaves no trace at its old place.
    auto red = box(root, {250, 500, 50, 50}, Color::rgb(255, 0, 0));
    render();
    // The old place (250 to 300) must be part of the repaint, or stale red would remain at x 270.
    red->setLeft(10);
    render();
    EXPECT_TRUE(near(pixelAt(270, 520), QColor(255, 255, 255)));
    EXPECT_TRUE(near(pixelAt(30, 520), QColor(255, 0, 0)));
    // Removing the view must also repaint the area it covered.
    red->removeFromSuperview();
    render();
    EXPECT_TRUE(near(pixelAt(30, 520), QColor(255, 255, 255)));
}

namespace {
// Counts its draw() calls: which views a frame really paints.
class CountingView : public View {
public:
    // Setting this flag is what makes the compositor call draw(). The draw counter then records
    // which views a frame actually paints.
    explicit CountingView(const Rect& r) : View(r) { setDrawsContent(true); }
    void draw(Canvas& canvas, const Rect&) override
    {
        ++draws;
        canvas.fillRect(bounds(), Color::rgb(0, 0, 255));
    }
    int draws = 0;
};
} // namespace

TEST(Rendering, AFullFramePaintsOnlyWhatAClippingViewShows)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    // A strip 100 points high over a column of 40 cells: four of them lie inside it.
    auto strip = View::create({0, 100, 375, 100});
    strip->setClipsToBounds(true);
    root->addSubview(strip);
    std::vector<std::shared_ptr<CountingView>> cells;
    for (int i = 0; i < 40; ++i) {
        auto c = std::make_shared<CountingView>(Rect{10, 25.0 * i, 20, 20});
        strip->addSubview(c);
        cells.push_back(c);
    }
    // With bounds 0 to 100, cells 0 to 3 (y 0, 25, 50, 75) intersect the strip. Cell 4 starts at
    // 100, exactly on the edge, and is expected not to be drawn.
    Compositor::shared().renderFull();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(cells[i]->draws, i < 4 ? 1 : 0) << "cell " << i;
    EXPECT_TRUE(near(pixelAt(20, 110), QColor(0, 0, 255)));
    // Cell 4 would cover screen y 200 to 220 if it were not clipped.
    EXPECT_TRUE(near(pixelAt(20, 210), QColor(255, 255, 255))) << "clipped below the strip";

    // Scrolled: the cells now inside are painted, the others stay untouched.
    strip->setBounds({0, 500, 375, 100});
    Compositor::shared().renderFull();
    // The counts are cumulative. Cells 0 to 3 stay at one draw and are not painted again when they
    // scroll out.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(cells[i]->draws, i < 4 || (i >= 20 && i < 24) ? 1 : 0) << "cell " << i;
    // Cell 20 (bounds y 500 to 520) now appears at screen y 100 to 120.
    EXPECT_TRUE(near(pixelAt(20, 110), QColor(0, 0, 255)));
}

TEST(Rendering, WhatAnOpaquePageCoversIsNotDrawn)
{
    // RGB32 carries no alpha channel, while the second image is filled with alpha 128. At scale 2
    // each image is 375 by 667 points, the same size as the screen.
    QImage solid(750, 1334, QImage::Format_RGB32);
    solid.fill(QColor(0, 128, 0));
    QImage seeThrough(750, 1334, QImage::Format_ARGB32_Premultiplied);
    seeThrough.fill(QColor(0, 128, 0, 128));
    struct Case {
        const char* name;
        std::function<std::shared_ptr<View>()> page;
        bool covers;
    };
    const Rect screen{0, 0, 375, 667};
    auto colored = [](Rect r, Color c) {
        return [r, c] {
            auto v = View::create(r);
            v->setBackgroundColor(c);
            return v;
        };
    };
    auto picture = [screen](const QImage& px, ContentMode mode) {
        return [screen, px, mode] {
            auto v = ImageView::create(Image(px, 2));
            v->setFrame(screen);
            v->setContentMode(mode);
            return v;
        };
    };
    // Each case pairs a page with whether it hides the view beneath it. Center is expected not to
    // count as covering even though the picture matches the frame. The 0.25 offset leaves a sliver
    // at the left edge. The clipped holder stops at y 300.
    const Case cases[] = {
        { "opaque color over the screen", colored(screen, Color::rgb(0, 128, 0)), true },
        { "opaque picture over the screen", picture(solid, ContentMode::ScaleToFill), true },
        { "opaque picture filling the screen", picture(solid, ContentMode::ScaleAspectFill), true },
        { "picture fitted inside", picture(solid, ContentMode::Center), false },
        { "picture with alpha", picture(seeThrough, ContentMode::ScaleToFill), false },
        { "translucent color", colored(screen, Color::rgb(0, 128, 0, 0.9)), false },
        { "short of the bottom", colored({0, 0, 375, 600}, Color::rgb(0, 128, 0)), false },
        { "off the whole points", colored({0.25, 0, 375, 667}, Color::rgb(0, 128, 0)), false },
        { "rounded", [&] { auto v = colored(screen, Color::rgb(0, 128, 0))(); v->setCornerRadius(8); return v; }, false },
        { "half transparent", [&] { auto v = colored(screen, Color::rgb(0, 128, 0))(); v->setAlpha(0.5); return v; }, false },
        { "clipped by its parent", [&] {
              auto holder = View::create({0, 0, 375, 300});
              holder->setClipsToBounds(true);
              holder->addSubview(colored(screen, Color::rgb(0, 128, 0))());
              return holder;
          }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = whiteScreen();
        auto root = w->rootViewController()->view();
        // The beneath view sits at y 620 to 640. That is inside every full-screen page, but below
        // the page that stops at 600 and below the holder clipped at 300.
        auto beneath = std::make_shared<CountingView>(Rect{10, 620, 20, 20});
        root->addSubview(beneath);
        auto page = c.page();
        root->addSubview(page);
        // The above view is a child of the page, so it must be drawn in every case.
        auto above = std::make_shared<CountingView>(Rect{50, 50, 20, 20});
        page->addSubview(above);
        Compositor::shared().renderFull();
        EXPECT_EQ(beneath->draws, c.covers ? 0 : 1);
        EXPECT_EQ(above->draws, 1) << "what lies on the page is drawn";
        // The exact blue is only expected when the page is fully opaque. With alpha 0.5 the
        // child's colour is blended.
        if (page->alpha() > 0.999)
            EXPECT_TRUE(near(pixelAt(60, 60), QColor(0, 0, 255)));
        // When the page covers, the spot where the beneath view sits shows the page's green.
        if (c.covers)
            EXPECT_TRUE(near(pixelAt(20, 630), QColor(0, 128, 0)));
        // The page goes: what it covered shows again.
        page->removeFromSuperview();
        Compositor::shared().renderFull();
        // Across both frames the beneath view is drawn once. That draw happens in the first frame
        // when the page does not cover it, or in this frame once the page is gone.
        EXPECT_EQ(beneath->draws, 1) << "drawn once: beneath an open page, or when it goes";
        EXPECT_TRUE(near(pixelAt(20, 630), QColor(0, 0, 255)));
        // Detaches this case's root view before the next case builds a new window.
        root->removeFromSuperview();
    }
}

TEST(Rendering, APictureShownPixelForPixelIsItsOwnKeptDrawing)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    // 40 x 20 pixels shown on 20 x 10 points: one picture pixel per screen pixel.
    QImage px(40, 20, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            px.setPixel(x, y, x < 20 ? qRgba(6 * x, 12 * y, 90, 255) : qRgba(50, 0, 0, 128));
    auto sharp = ImageView::create(Image(px, 2));
    sharp->setFrame({10, 10, 20, 10});
    root->addSubview(sharp);
    auto scaled = ImageView::create(Image(px, 2));
    scaled->setFrame({10, 100, 40, 20});
    root->addSubview(scaled);
    Compositor::shared().renderFull();
    // The sharp picture is expected to be used as it is. Only the stretched one is drawn into a
    // cached copy.
    EXPECT_EQ(Compositor::shared().lastDrawCount(), 1) << "only the scaled picture is drawn into a kept copy";
    const QImage& screen = Compositor::shared().image();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // Premultiplied red 50 plus white times (1 − 128/255) gives about 50 + 127 for red and
            // 127 for green and blue. The frame origin of 10 points is screen pixel 20.
            QRgb want = x < 20 ? qRgb(6 * x, 12 * y, 90) : qRgb(50 + 127, 127, 127); // half red-ish over white
            QRgb got = screen.pixel(20 + x, 20 + y);
            // The opaque half must match exactly (tolerance 0), which shows no resampling
            // happened. The blended half may differ by up to 3 in total.
            ASSERT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                          std::abs(qBlue(got) - qBlue(want)),
                      x < 20 ? 0 : 3)
                << x << "," << y;
        }
}

TEST(Rendering, LargePictureBuffersStartOnAHugePageAndBehaveAsAnyPicture)
{
    struct Case {
        QSize size;
        QImage::Format format;
        bool ownMapping;
    };
    // The mapping check asks whether the bits start on a 2 MiB boundary (2u << 20 = 2,097,152).
    // 750·1334·4 = 4,002,000 bytes and 1125·2001·4 = 9,004,500 bytes are expected to be aligned.
    // 750·750·4 = 2,250,000 bytes is expected not to be, since it would need two 2 MiB pages. The
    // small buffer and the RGB16 buffer are also expected not to be aligned.
    const Case cases[] = {
        { { 750, 1334 }, QImage::Format_ARGB32_Premultiplied, true }, // the screen
        { { 1125, 2001 }, QImage::Format_RGB32, true },
        { { 200, 100 }, QImage::Format_ARGB32_Premultiplied, false }, // small: QImage's own
        { { 750, 750 }, QImage::Format_ARGB32_Premultiplied, false }, // 2.1 MB would take 4
        { { 750, 1334 }, QImage::Format_RGB16, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        QImage img = PixelBuffer::image(c.size, c.format);
        ASSERT_EQ(img.size(), c.size);
        ASSERT_EQ(img.format(), c.format);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(img.constBits()) % (2u << 20) == 0, c.ownMapping);
        img.fill(Qt::red);
        // The copy shares data with img until painting on img detaches it, so the copy must keep
        // red.
        QImage copy = img;
        {
            QPainter p(&img); // drawing into a shared picture leaves the copy alone
            p.fillRect(0, 0, 10, 10, Qt::blue);
        }
        EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::blue));
        EXPECT_EQ(copy.pixelColor(5, 5), QColor(Qt::red));
        // The far corner shows that the fill reached the last pixel of the buffer.
        EXPECT_EQ(img.pixelColor(c.size.width() - 1, c.size.height() - 1), QColor(Qt::red));
    }
}

TEST(Rendering, AButtonBackgroundIsDrawnWithoutACache)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    auto button = Button::create({20, 40, 40, 20});
    button->setBackgroundImage(Image::filled({40, 20}, QColor(255, 0, 0), 1));
    root->addSubview(button);
    Compositor::shared().renderFull();
    // Zero cached drawings means the background image is painted straight to the screen.
    EXPECT_EQ(Compositor::shared().lastDrawCount(), 0) << "no picture of its own drawing kept";
    EXPECT_TRUE(button->subviews().empty()) << "no title label or image view made for a background";
    EXPECT_TRUE(near(pixelAt(40, 50), QColor(255, 0, 0)));
    // A title brings its label; the title shows over the background.
    button->setTitle("座");
    EXPECT_EQ(button->subviews().size(), 1u);
    EXPECT_EQ(button->titleLabel()->text(), "座");
    Compositor::shared().renderFull();
    // (22, 42) is 2 points into the button's top-left corner, where the background shows.
    EXPECT_TRUE(near(pixelAt(22, 42), QColor(255, 0, 0)));
    // Darkened while held down: that picture is made once and kept.
    button->setHighlighted(true);
    Compositor::shared().renderFull();
    EXPECT_EQ(Compositor::shared().lastDrawCount(), 1);
    // The held-down picture is a darkened copy of the background. The test checks about 165 red,
    // within 6, and exactly one cached drawing made for it.
    EXPECT_TRUE(near(pixelAt(22, 42), QColor(165, 0, 0), 6));
}

TEST(Rendering, OpacityGroupsClippingAndShadows)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    // A half-transparent parent blends its subtree once: overlapping children do not darken.
    auto group = View::create({10, 10, 200, 100});
    group->setAlpha(0.5);
    root->addSubview(group);
    box(group, {0, 0, 120, 100}, Color::black());
    box(group, {80, 0, 120, 100}, Color::black());
    // A clipping rounded box cuts its child at the corner.
    auto clip = View::create({10, 200, 100, 100});
    clip->setClipsToBounds(true);
    clip->setCornerRadius(30);
    root->addSubview(clip);
    box(clip, {0, 0, 100, 100}, Color::rgb(0, 0, 255));
    // A shadow reaches outside the view.
    auto card = box(root, {200, 200, 100, 100}, Color::white());
    // With offset 10 and radius 4, the shadow extends below the card's bottom edge at 300. That is
    // why (250, 306) must be darker while the card itself stays white.
    card->setShadow(Color::black(), 0.8, {0, 10}, 4);

    render();
    EXPECT_TRUE(near(pixelAt(40, 50), pixelAt(100, 50)));
    EXPECT_TRUE(near(pixelAt(100, 50), QColor(128, 128, 128), 4));
    // (12, 202) lies 2 points into the corner of the radius-30 clip, so the blue child is cut away
    // there.
    EXPECT_TRUE(near(pixelAt(12, 202), QColor(255, 255, 255)));
    EXPECT_TRUE(near(pixelAt(60, 250), QColor(0, 0, 255)));
    EXPECT_LT(pixelAt(250, 306).lightness(), 200);
    EXPECT_TRUE(near(pixelAt(250, 250), QColor(255, 255, 255)));
}

TEST(Rendering, LiveBlurFollowsWhatLiesBeneath)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    auto left = box(root, {0, 0, 100, 200}, Color::black());
    auto blur = VisualEffectView::create(BlurEffectStyle::Dark, {50, 50, 100, 100});
    root->addSubview(blur);
    render();
    ASSERT_FALSE(blur->backdrop().isNull());
    // The blur spans x 50 to 150, and the black box ends at x 100. The blur's midpoint therefore
    // mixes black and white and is darkened by the dark style.
    int edge = pixelAt(100, 100).lightness();
    EXPECT_GT(edge, 20);  // black and white mixed ...
    EXPECT_LT(edge, 200); // ... and darkened
    // The content beneath changes: the blur follows.
    left->setBackgroundColor(Color::white());
    render();
    // Once the box is white, the left sample must be about as light as the right sample, within 3,
    // because the live blur recaptures what lies beneath it.
    EXPECT_GT(pixelAt(60, 100).lightness(), pixelAt(140, 100).lightness() - 3);
    EXPECT_GT(pixelAt(60, 100).lightness(), 100);

    // Captured once, it keeps the old picture.
    blur->setLive(false);
    left->setBackgroundColor(Color::black());
    render();
    EXPECT_GT(pixelAt(60, 100).lightness(), 100);
}

TEST(Rendering, SnapshotOfAViewAndScreenshotFile)
{
    auto w = whiteScreen();
    auto v = View::create({100, 100, 40, 20});
    v->setBackgroundColor(Color::rgb(255, 0, 0));
    box(v, {20, 0, 20, 20}, Color::rgb(0, 0, 255));
    w->addSubview(v);
    Image snap = v->snapshot(2);
    // At scale 2 the 40-by-20-point view becomes 80 by 40 pixels. The blue child covers points 20
    // to 40, which is pixels 40 to 80.
    ASSERT_EQ(snap.pixelSize(), (Size{80, 40}));
    EXPECT_TRUE(near(snap.qimage().pixelColor(10, 10), QColor(255, 0, 0)));
    EXPECT_TRUE(near(snap.qimage().pixelColor(70, 30), QColor(0, 0, 255)));

    std::string path = zqtest::dataHome() + "/shot.png";
    ASSERT_TRUE(screenshot(path));
    QImage back(QString::fromStdString(path));
    EXPECT_EQ(back.size(), QSize(750, 1334));
    // Pixel 210 is point 105, which lies inside the red view at 100 to 140.
    EXPECT_TRUE(near(back.pixelColor(210, 210), QColor(255, 0, 0)));
}

TEST(Rendering, SmallPictureWithoutTheScreenCaches)
{
    auto w = whiteScreen();
    auto root = w->rootViewController()->view();
    auto area = View::create({0, 100, 300, 300});
    root->addSubview(area);
    for (int i = 0; i < 10; ++i) {
        auto l = Label::create({0, i * 30.0, 300, 24});
        l->setText("第" + std::to_string(i) + "排");
        l->setBackgroundColor(Color::rgb(0, 0, 255));
        area->addSubview(l);
    }
    render();
    // A 30-point context at scale 2 is 60 pixels wide. Scaling by 0.1 fits the 300-point area into
    // it. Pixel (30, 2) maps to area point (150, 10), which is inside the first label's blue
    // background.
    ImageContext small({30, 30}, false, 2);
    small.canvas().scale(0.1, 0.1);
    area->renderInto(small.canvas(), false);
    EXPECT_TRUE(near(small.image().qimage().pixelColor(30, 2), QColor(0, 0, 255)));
    // The offscreen render must not have dirtied any of the screen's cached drawings.
    render();
    EXPECT_EQ(Compositor::shared().lastPaintedViewCount(), 0) << "the screen's drawings were left alone";
    area->invalidateOnScreen();
    render();
    // After invalidating, the screen is repainted from the labels' cached drawings rather than by
    // calling their draw again.
    EXPECT_EQ(Compositor::shared().lastDrawCount(), 0) << "no label had to draw again";
}

// A small overview of many buttons sharing one picture: each size of the picture is scaled once
// and copied, and looks as if every button had drawn it, also half transparent and clipped.
TEST(Rendering, RepeatedPicturesLookAsIfEachWereDrawn)
{
    QImage seat(50, 50, QImage::Format_ARGB32_Premultiplied);
    seat.fill(Qt::transparent);
    {
        QPainter p(&seat);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 40, 90));
        p.setPen(QPen(QColor(20, 20, 20), 4));
        p.drawRoundedRect(QRectF(3, 3, 44, 40), 8, 8);
    }
    const Image picture(seat, 2);
    auto grid = View::create({0, 0, 620, 310});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            auto b = Button::create({31.0 * x, 31.0 * y, 21, 21});
            b->setBackgroundImage(picture);
            if (x % 3 == 0)
                b->setAlpha(0.5);
            grid->addSubview(b);
        }
    auto paint = [&](bool repeated) {
        // About 186 by 93 pixels. The scale puts the 31-point button pitch at roughly 9.3 pixels,
        // so seats fall between pixel boundaries.
        ImageContext context({93.3, 46.7}, false, 2); // a scale that puts seats between pixels
        // The clip of 80 by 40 points is 160 by 80 pixels.
        context.canvas().clip(Rect(0, 0, 80, 40));
        context.canvas().scale(93.3 / 620, 46.7 / 310);
        // The repeated-image mode applies while this object lives, and it must outlive the
        // renderInto call below.
        std::optional<Canvas::RepeatedImages> once;
        if (repeated)
            once.emplace();
        grid->renderInto(context.canvas(), false);
        return context.image().qimage();
    };
    const QImage direct = paint(false), stamped = paint(true);
    ASSERT_EQ(direct.size(), stamped.size());
    // Alike at the size shown: pixel blocks the size of a seat match, though an edge pixel may
    // take a quarter pixel more or less of a seat's outline.
    auto blocks = [](const QImage& i) {
        // Averaging 4-by-4 pixel blocks lets the check compare what is visible at that size. It
        // does not require sub-pixel placement of each seat to match.
        return i.scaled(i.width() / 4, i.height() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage a = blocks(direct), b = blocks(stamped);
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : { 0, 8, 16, 24 })
                worst = std::max(worst, std::abs(int((a.pixel(x, y) >> shift) & 0xff) - int((b.pixel(x, y) >> shift) & 0xff)));
    EXPECT_LE(worst, 44) << "a pixel off gives 65, no phase at all 91";
    // x 170 is past the 160-pixel edge of the clip.
    EXPECT_EQ(qAlpha(stamped.pixel(170, 5)), 0) << "the clip holds";
    EXPECT_GT(qAlpha(stamped.pixel(2, 2)), 0);
}

TEST(Rendering, StatusBarFollowsTheTopScreen)
{
    class Dark : public ViewController {
    public:
        bool hidden = false;
        bool prefersStatusBarHidden() const override { return hidden; }
        StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    };
    auto vc = std::make_shared<Dark>();
    auto w = showWindow(vc);
    vc->view()->setBackgroundColor(Color::black());
    // While the status bar shows, it spans the full 375-point width and is 20 points high.
    EXPECT_EQ(Application::shared().statusBarFrame(), (Rect{0, 0, 375, 20}));
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
    render();
    bool light = false;
    // Searches the middle of the bar for a light pixel, since the light-content text must stand
    // out on the black view.
    for (double x = 170; x < 205 && !light; x += 0.5)
        for (double y = 2; y < 18 && !light; y += 0.5)
            light = pixelAt(x, y).lightness() > 200; // white clock on black
    EXPECT_TRUE(light);
    vc->hidden = true;
    // No refresh call is made here. The frame is expected to follow the controller's preference as
    // soon as it changes.
    EXPECT_EQ(Application::shared().statusBarFrame(), Rect{});
}
