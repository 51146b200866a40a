// Image operations on small generated pictures.
#include "core/ImageOperation.h"

#include <gtest/gtest.h>

namespace {

// Builds a solid w by h picture in premultiplied ARGB at scale 1.0, so pixel sizes and point sizes
// are the same in every check below.
Image picture(int w, int h, QColor color = Qt::red)
{
    QImage q(w, h, QImage::Format_ARGB32_Premultiplied);
    q.fill(color);
    return Image(q, 1.0);
}

// Reads one pixel through the picture's QImage in pixel coordinates, so every check first asserts
// a size that holds the point it reads.
QColor pixel(const Image& image, int x, int y) { return image.qimage().pixelColor(x, y); }

TEST(ImageOperation, FittingRectangles)
{
    struct Case {
        int w, h;
        Size target;
        Rect fit;
    };
    // Each case fits a w by h picture inside the target, keeping its shape and centring it: 1000 x
    // 500 into 860 x 860 scales by 0.86 to 860 x 430, leaving (860 - 430) / 2 = 215 above. For 3 x
    // 7 into 10 x 10 the width is 30/7 ≈ 4.29, yet the expected x is 2 rather than 2.857, so the
    // offset is whole while the size is not.
    std::vector<Case> cases = {
        { 1000, 500, { 860, 860 }, { 0, 215, 860, 430 } },
        { 500, 1000, { 860, 860 }, { 215, 0, 430, 860 } },
        { 100, 100, { 50, 80 }, { 0, 15, 50, 50 } },
        { 3, 7, { 10, 10 }, { 2, 0, 3 * float(10.0 / 7), 10 } },
    };
    for (auto& tc : cases) {
        Rect r = ImageOperation::getZoomImagePosyHeight(tc.target, picture(tc.w, tc.h));
        EXPECT_DOUBLE_EQ(r.x(), tc.fit.x()) << tc.w << "x" << tc.h;
        EXPECT_DOUBLE_EQ(r.y(), tc.fit.y()) << tc.w << "x" << tc.h;
        // Sizes are compared within 1e-4 because the expected width is built from a float.
        EXPECT_NEAR(r.width(), tc.fit.width(), 1e-4) << tc.w << "x" << tc.h;
        EXPECT_NEAR(r.height(), tc.fit.height(), 1e-4) << tc.w << "x" << tc.h;
    }
    // A 20 x 10 picture is expected to answer true and a square 10 x 10 one false.
    EXPECT_TRUE(ImageOperation::JudgePictureAnyway(picture(20, 10)));
    EXPECT_FALSE(ImageOperation::JudgePictureAnyway(picture(10, 10)));
    EXPECT_EQ(ImageOperation::getImageWidthHeight(picture(20, 10)), Size(20, 10));
    // A null picture fits to an empty rectangle rather than to the target.
    EXPECT_EQ(ImageOperation::getZoomImagePosyHeight({ 10, 10 }, Image()), Rect());
}

TEST(ImageOperation, FitAndBandCut)
{
    // Here the result is only the fitted band, 860 x 430, red out to both corners, unlike
    // scaleToSizeImage below, which keeps the whole target.
    Image wide = ImageOperation::returnResutImage(picture(1000, 500), { 860, 860 });
    EXPECT_EQ(wide.pixelSize(), Size(860, 430));
    EXPECT_EQ(pixel(wide, 0, 0).red(), 255);
    EXPECT_EQ(pixel(wide, 859, 429).red(), 255);

    // The 500 x 1000 picture becomes 430 x 860 centred at x 215 on an 860 x 860 canvas, so x 100
    // lies in the margin and x 430 in the picture.
    Image fitted = ImageOperation::scaleToSizeImage({ 860, 860 }, picture(500, 1000));
    EXPECT_EQ(fitted.pixelSize(), Size(860, 860));
    EXPECT_EQ(fitted.scale(), 1.0);
    EXPECT_EQ(pixel(fitted, 100, 400).alpha(), 0); // margins stay transparent
    EXPECT_EQ(pixel(fitted, 430, 400).red(), 255);

    Image tall = ImageOperation::returnResutImage(picture(500, 1000), { 860, 860 });
    EXPECT_EQ(tall.pixelSize(), Size(860, 531));

    // A short target cuts only what lies inside the fitted picture.
    Image shortBand = ImageOperation::returnResutImage(picture(500, 1000), { 300, 300 });
    EXPECT_EQ(shortBand.pixelSize(), Size(300, 300));
    // Even a null picture yields an image of the target's size.
    EXPECT_TRUE(ImageOperation::returnResutImage(Image(), { 10, 10 }).pixelSize() == Size(10, 10));
}

TEST(ImageOperation, CutStretchColourAndAvatar)
{
    // The rectangle is clipped to the picture: from (5, 5) on a 12 x 12 picture only 7 x 7
    // remains; a rectangle wholly outside, or a null picture, gives a null image.
    Image cut = ImageOperation::cutImage({ 5, 5, 10, 20 }, picture(12, 12));
    EXPECT_EQ(cut.pixelSize(), Size(7, 7));
    EXPECT_TRUE(ImageOperation::cutImage({ 50, 50, 10, 10 }, picture(12, 12)).isNull());
    EXPECT_TRUE(ImageOperation::cutImage({ 0, 0, 10, 10 }, Image()).isNull());

    // Stretches without keeping the shape: a 10 x 40 picture fills all of 30 x 30, with no margin
    // at either corner.
    Image stretched = ImageOperation::changeImageSize(picture(10, 40), { 30, 30 });
    EXPECT_EQ(stretched.pixelSize(), Size(30, 30));
    EXPECT_EQ(pixel(stretched, 0, 0).red(), 255);
    EXPECT_EQ(pixel(stretched, 29, 29).red(), 255);

    Image blue = ImageOperation::imageWithColor(Color::blue(), { 4, 3 });
    EXPECT_EQ(blue.pixelSize(), Size(4, 3));
    EXPECT_EQ(pixel(blue, 3, 2), QColor(Qt::blue));
    // A zero width gives a null image rather than an empty one.
    EXPECT_TRUE(ImageOperation::imageWithColor(Color::blue(), { 0, 3 }).isNull());

    // A square picture fills the whole square; wider or taller ones are fitted inside it on black.
    Image square = ImageOperation::changeHeadImageSize(picture(50, 50), { 100, 100 });
    EXPECT_EQ(pixel(square, 0, 0).red(), 255);
    EXPECT_EQ(pixel(square, 99, 99).red(), 255);

    Image band = ImageOperation::changeHeadImageSize(picture(200, 100), { 100, 100 });
    EXPECT_EQ(pixel(band, 50, 10), QColor(Qt::black));  // black above the 100 x 50 band at y 25
    EXPECT_EQ(pixel(band, 50, 30).red(), 255);
    EXPECT_EQ(pixel(band, 50, 70).red(), 255);
    EXPECT_EQ(pixel(band, 50, 90), QColor(Qt::black));

    Image tall = ImageOperation::changeHeadImageSize(picture(100, 200), { 100, 100 });
    EXPECT_EQ(pixel(tall, 10, 50), QColor(Qt::black));
    EXPECT_EQ(pixel(tall, 50, 50).red(), 255);

    // With no picture the whole square is black.
    Image none = ImageOperation::changeHeadImageSize(Image(), { 8, 8 });
    EXPECT_EQ(pixel(none, 4, 4), QColor(Qt::black));
}

} // namespace
