// Text measuring, attributed text, images (named, decoded, encoded, animated), drawing into an
// offscreen picture and the dark blur.
#include "../../support/ui/UiTest.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

TEST(TextMeasure, LoadingTextAtTwelveIsFortySixPointsWide)
{
    Font f = Font::systemFont(12);
    EXPECT_NEAR(f.widthOf("加载中..."), 46, 1);
    Rect r = f.boundingRect("加载中...", {300, 0});
    EXPECT_NEAR(r.width(), 46, 1);
    EXPECT_NEAR(r.height(), f.lineHeight(), 0.01);
    // Sizes are pixel sizes in point space: doubling the size doubles the width.
    EXPECT_NEAR(Font::systemFont(24).widthOf("加载中..."), 2 * f.widthOf("加载中..."), 1);
}

TEST(TextMeasure, WrapsToTheWidthAndCountsLines)
{
    Font f = Font::systemFont(14);
    double line = f.lineHeight();
    struct Case {
        std::string text;
        double width;
        LineBreakMode mode;
        int lines;
    } cases[] = {
        {"", 100, LineBreakMode::WordWrap, 0},
        {"一二三四五", 200, LineBreakMode::WordWrap, 1},
        {"一二三四五六七八九十", 70, LineBreakMode::WordWrap, 2},  // CJK breaks anywhere: 5 per line
        {"一二\n三", 200, LineBreakMode::WordWrap, 2},              // explicit break
        {"aaaa bbbb", 45, LineBreakMode::WordWrap, 2},             // words keep together
        {"aaaaaaaaaaaaaaaaaaaaaaaa", 40, LineBreakMode::CharWrap, 0}, // many lines, counted below
    };
    for (const auto& c : cases) {
        Rect r = f.boundingRect(c.text, {c.width, 0}, c.mode);
        if (c.lines > 0) {
            EXPECT_NEAR(r.height(), line * c.lines, 0.5) << c.text;
            EXPECT_LE(r.width(), c.width + 0.01) << c.text;
        } else if (c.text.empty()) {
            EXPECT_EQ(r.height(), 0);
        } else {
            EXPECT_GT(r.height(), line * 3) << c.text;
            EXPECT_LE(r.width(), c.width + 0.01);
        }
    }
    // Line spacing goes between lines only; a height limit keeps whole lines.
    Rect spaced = f.boundingRect("一二三四五六七八九十", {70, 0}, LineBreakMode::WordWrap, 6);
    EXPECT_NEAR(spaced.height(), 2 * line + 6, 0.5);
    Rect cut = f.boundingRect("一二三四五六七八九十一二三四五", {70, line * 2.5}, LineBreakMode::WordWrap);
    EXPECT_NEAR(cut.height(), 2 * line, 0.5);
}

TEST(AttributedText, RunsSplitByUtf16RangesAndMeasureWithTheirFonts)
{
    AttributedString s("¥35 原价¥50");
    s.setFont(Font::systemFont(12));
    s.setStrikethrough(true, {4, 6});
    s.setColor(Color::red(), {0, 3});
    EXPECT_EQ(s.string(), "¥35 原价¥50");
    EXPECT_EQ(s.length(), 9);
    EXPECT_TRUE(s.attributesAt(5).strikethrough);
    EXPECT_FALSE(s.attributesAt(2).strikethrough);
    EXPECT_EQ(s.attributesAt(0).color, Color::red());
    // Out-of-range ranges are clamped, not a crash.
    s.setColor(Color::blue(), {7, 100});
    EXPECT_EQ(s.attributesAt(8).color, Color::blue());
    EXPECT_EQ(s.string(), "¥35 原价¥50");

    AttributedString big("宽");
    big.setFont(Font::systemFont(30));
    AttributedString small("宽");
    small.setFont(Font::systemFont(10));
    EXPECT_NEAR(big.boundingRect({0, 0}).width(), 3 * small.boundingRect({0, 0}).width(), 1);
}

TEST(LabelLayout, SizeToFitAndTruncation)
{
    auto l = Label::create();
    l->setFont(Font::systemFont(12));
    l->setText("加载中...");
    l->sizeToFit();
    EXPECT_NEAR(l->width(), 46, 1);
    EXPECT_EQ(l->width(), std::ceil(l->width())); // whole points

    // Multi-line labels wrap to their width when asked for a fitting size.
    l->setNumberOfLines(0);
    Size s = l->sizeThatFits({30, 0});
    EXPECT_GT(s.height, Font::systemFont(12).lineHeight() * 1.5);
    // Two lines at most.
    l->setText("一二三四五六七八九十一二三四五六七八九十");
    l->setNumberOfLines(2);
    Size two = l->sizeThatFits({60, 0});
    EXPECT_NEAR(two.height, std::ceil(2 * Font::systemFont(12).lineHeight()), 1);
}

namespace {

QImage checker(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, ((x / 4 + y / 4) % 2) ? QColor(200, 30, 40) : QColor(20, 120, 220));
    return img;
}

} // namespace

TEST(Images, EncodeDecodeRoundTrips)
{
    Image src(checker(32, 16), 2.0);
    EXPECT_EQ(src.size(), (Size{16, 8}));
    EXPECT_EQ(src.pixelSize(), (Size{32, 16}));

    Image png = Image::fromData(src.pngData(), 2.0);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.pixelSize(), src.pixelSize());
    EXPECT_EQ(png.qimage().pixelColor(5, 1), src.qimage().pixelColor(5, 1));

    std::string best = src.jpegData(1.0), half = src.jpegData(0.5);
    ASSERT_FALSE(best.empty());
    EXPECT_LT(half.size(), best.size());
    Image jpg = Image::fromData(best);
    ASSERT_FALSE(jpg.isNull());
    QColor c = jpg.qimage().pixelColor(1, 1);
    EXPECT_NEAR(c.blue(), 220, 30);
    EXPECT_NEAR(c.red(), 20, 30);
    // JPEG has no alpha: transparent pixels come back white.
    QImage clear(8, 8, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_EQ(Image::fromData(Image(clear).jpegData(1.0)).qimage().pixelColor(3, 3).lightness(), 255);

    // Unreadable bytes and empty images give empty results.
    EXPECT_TRUE(Image::fromData("not an image").isNull());
    EXPECT_TRUE(Image().pngData().empty());
    EXPECT_TRUE(Image().jpegData(1).empty());
}

TEST(Images, OrientationTurnsTheSizeAndThePixels)
{
    QImage wide(4, 2, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::black);
    wide.setPixelColor(0, 0, Qt::red);
    Image right = Image(wide).withOrientation(ImageOrientation::Right);
    EXPECT_EQ(right.size(), (Size{2, 4}));
    QImage up = right.uprightImage();
    EXPECT_EQ(up.size(), QSize(2, 4));
    EXPECT_EQ(up.pixelColor(1, 0), QColor(Qt::red)); // top-left turned clockwise lands top-right
}

TEST(Images, AnimatedGifKeepsFramesAndDuration)
{
    QByteArray bytes;
    // Qt cannot write GIFs; build a two-frame GIF by hand (2×1 pixels, 0.2 s per frame).
    const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,             // screen 2×1, 2-colour table
        255, 0, 0, 0, 0, 255,                                             // red, blue
        0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        0x21, 0xF9, 4, 0, 20, 0, 0, 0,                                     // 0.2 s
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x04, 0x0A, 0,             // frame 1: red red
        0x21, 0xF9, 4, 0, 20, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x4C, 0x0A, 0,             // frame 2: blue blue
        0x3B};
    Image anim = Image::animatedFromGifData(std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    ASSERT_FALSE(anim.isNull());
    ASSERT_EQ(anim.frames().size(), 2u);
    EXPECT_NEAR(anim.duration(), 0.4, 1e-9);
    EXPECT_EQ(anim.size(), (Size{2, 1}));
}

TEST(Images, NamedLookupFindsVariantsAndLogsMissesOnce)
{
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    // Every form of a name finds the same picture.
    for (std::string name : {"ui_test_dot", "ui_test_dot.png", "ui_test_dot@2x.png"}) {
        Image img = Image::named(name);
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_EQ(img.scale(), 2.0) << name;
        EXPECT_EQ(img.size(), (Size{4, 4})) << name;
    }
    EXPECT_TRUE(lines.empty());
    // Named pictures hold the same pixels as the file decoded directly.
    const Image file = Image::fromFile(*Resources::pathFor("ui_test_dot@2x.png"), 2);
    EXPECT_EQ(Image::named("ui_test_dot").qimage(), file.qimage());
    EXPECT_TRUE(Image::named("no_such_picture_here").isNull());
    EXPECT_TRUE(Image::named("no_such_picture_here.png").isNull());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("no_such_picture_here") != std::string::npos; }),
              2);
}

TEST(Images, NamedDrawingKnowsItsSizeAndRendersAtTwiceIt)
{
    // An SVG drawing: its size comes from the file; its pixels are rendered at 2x when wanted.
    Image img = Image::named("imageLoginbackground.png");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.scale(), 2.0);
    EXPECT_EQ(img.size(), (Size{375, 667}));
    QSvgRenderer svg(QString::fromStdString(*Resources::pathFor("imageLoginbackground.svg")));
    QImage direct(750, 1334, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::transparent);
    {
        QPainter p(&direct);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
    }
    EXPECT_EQ(img.qimage(), direct);
    EXPECT_EQ(Image::named("imageLoginbackground").qimage(), direct) << "one picture for every form of the name";
}

TEST(Images, OffscreenDrawingWithTabsAndStretchableCaps)
{
    ImageContext ctx({100, 40}, true, 2);
    auto& c = ctx.canvas();
    c.fillRect({0, 0, 50, 40}, Color::rgb(255, 0, 0));
    // A tab aligns the second column at the tab stop whatever the first column's width.
    c.drawText("a\tb", {0, 0, 100, 20}, Font::systemFont(12), Color::black(), TextAlignment::Left,
               LineBreakMode::WordWrap, 0, 0, 60);
    Image img = ctx.image();
    EXPECT_EQ(img.pixelSize(), (Size{200, 80}));
    EXPECT_EQ(img.qimage().pixelColor(20, 70), QColor(255, 0, 0));
    EXPECT_EQ(img.qimage().pixelColor(190, 70), QColor(255, 255, 255)); // opaque white
    // Something dark was drawn at the tab stop (x 60..70 points), nothing between the columns.
    auto darkIn = [&](int x0, int x1) {
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x1; ++x)
                if (img.qimage().pixelColor(x, y).lightness() < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkIn(120, 140));
    EXPECT_FALSE(darkIn(100, 118));

    // A stretchable image keeps its corner caps.
    QImage cap(10, 10, QImage::Format_ARGB32_Premultiplied);
    cap.fill(Qt::white);
    for (int i = 0; i < 10; ++i) {
        cap.setPixelColor(0, i, Qt::black);
        cap.setPixelColor(9, i, Qt::black);
    }
    Image stretch = Image(cap).resizable({0, 2, 0, 2});
    ImageContext wide({100, 10}, false, 1);
    wide.canvas().drawImage(stretch, Rect{0, 0, 100, 10});
    QImage out = wide.image().qimage();
    EXPECT_EQ(out.pixelColor(0, 5), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(99, 5), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(50, 5), QColor(Qt::white));
}

TEST(Images, DarkBlurSpreadsEdgesKeepsBordersOpaqueAndDarkens)
{
    // Left half white, right half black.
    QImage img(40, 20, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixelColor(x, y, x < 20 ? Qt::white : Qt::black);
    Image src(img, 1);
    Image plain = src.darkBlurred(4, 0);
    ASSERT_EQ(plain.pixelSize(), src.pixelSize());
    QImage b = plain.qimage();
    // The edge softens into grey; far from it the colours stay; the borders stay opaque
    // (edges were extended, not faded into transparency).
    EXPECT_GT(b.pixelColor(19, 10).lightness(), 60);
    EXPECT_LT(b.pixelColor(19, 10).lightness(), 200);
    EXPECT_GT(b.pixelColor(2, 10).lightness(), 240);
    EXPECT_LT(b.pixelColor(38, 10).lightness(), 15);
    EXPECT_EQ(b.pixelColor(0, 0).alpha(), 255);
    EXPECT_GT(b.pixelColor(0, 0).lightness(), 240);
    // The dark veil.
    EXPECT_LT(src.darkBlurred(4, 0.5).qimage().pixelColor(2, 10).lightness(), 140);

    // On the worker, the result back on the main loop.
    Image got;
    Image::darkBlurInBackground(src, [&](Image i) { got = i; }, 4);
    RunLoop::main().runUntilIdle();
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.pixelSize(), src.pixelSize());
}
