// The picked-photo browser over a picker's grid, and the one-image viewer.
#include "PickerTest.h"

#include "publish/PhotoBrowser.h"
#include "publish/PkPhotoBrowserCell.h"

using namespace pickertest;

namespace {

class Browser : public PickerTest {
protected:
    // Lays out first so the current page's cell exists. The cast gives null when there is no such
    // cell.
    static std::shared_ptr<PkPhotoBrowserCell> page(PkPhotoBrowser& browser)
    {
        zqtest::layout();
        return std::dynamic_pointer_cast<PkPhotoBrowserCell>(
            browser.collectionView()->cellForItemAtIndexPath(IndexPath::forItem(browser.currentPage(), 0)));
    }
    // Drags across the middle of a 375 by 667 screen by dx, in ten steps over 0.15 s; a negative
    // dx moves to the next page. The long settle lets paging come to rest.
    static void swipe(PkPhotoBrowser& browser, double dx)
    {
        zqtest::drag(Point(187, 333), Point(187 + dx, 333), 10, 0.15);
        settle(1.5);
    }
};

} // namespace

TEST_F(Browser, ALargeStillShowsPickedByItsSmallURL)
{
    auto picker = openPublishing(0);
    check(*picker, 1);
    open(*picker, 1);
    auto browser = picker->photoBrowser();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isStills());
    // The still picked by its small URL shows in the browser by its large "!640" URL, marked as
    // picked with a count of 1.
    EXPECT_NE(pkItemURL(browser->assetsArray().at(1)).find("!640"), std::string::npos);
    EXPECT_TRUE(browser->checkButton()->isSelected());
    EXPECT_EQ(browser->btnNum()->currentTitle(), "1");

    // Swiping 200 left moves to the unpicked page 2, and swiping back returns to the pick.
    swipe(*browser, -200);
    EXPECT_EQ(browser->currentPage(), 2);
    EXPECT_FALSE(browser->checkButton()->isSelected());
    swipe(*browser, 200);
    EXPECT_EQ(browser->currentPage(), 1);
    EXPECT_TRUE(browser->checkButton()->isSelected());

    // Unpicking here unpicks in the grid.
    ASSERT_TRUE(zqtest::tap(browser->checkButton()));
    // Unpicking here drops the count to 0, clears the grid's picks and turns its finish button
    // off.
    EXPECT_EQ(browser->btnNum()->currentTitle(), "0");
    EXPECT_TRUE(picker->selectedAssetArray().empty());
    EXPECT_FALSE(picker->finishButton()->isEnabled());
    ASSERT_TRUE(zqtest::tap(browser->backButton()));
    settle(0.5);
    EXPECT_FALSE(browser->superview());
    EXPECT_FALSE(cell(*picker, 1)->isSelected());
}

TEST_F(Browser, FinishNeedsACount)
{
    addPhoto("", "a.png", 3);
    auto picker = openFeedback(0);
    open(*picker, 1);
    auto browser = picker->photoBrowser();
    ASSERT_TRUE(browser);
    ASSERT_TRUE(zqtest::tap(browser->finishButton()));
    // With no pick, finish shows a tip, and the browser stays open with no result.
    EXPECT_EQ(tip(), "请选择一张图片");
    settle(0.5);
    EXPECT_TRUE(browser->superview());
    EXPECT_TRUE(host->results.empty());

    clearTip();
    ASSERT_TRUE(zqtest::tap(browser->checkButton()));
    ASSERT_TRUE(zqtest::tap(browser->finishButton()));
    // Partway through, the browser is fading out; the next 0.3 s removes it.
    zqtest::advance(0.15);
    EXPECT_LT(browser->presentationAlpha(), 1.0);
    settle(0.3);
    EXPECT_FALSE(browser->superview());
    ASSERT_EQ(host->results.size(), 1u);
    ASSERT_EQ(host->results[0].assets.size(), 1u);
    EXPECT_FALSE(host->results[0].isSource);
}

TEST_F(Browser, PhotosOpenFittedAndZoomFromTheFitUpToFive)
{
    // Newest first: the large photo is item 1, the small one item 2.
    addPhoto("", "small.png", 20, QSize(200, 100));
    addPhoto("", "large.png", 10, QSize(3000, 1500));
    struct Case {
        long item;
        double fit;
        Size shown;
    } cases[] = { { 1, 0.5, Size(375, 187.5) }, { 2, 1.0, Size(200, 100) } };
    // Each photo opens at zoom 1, fitted to the 375-wide page. For example, 3000 by 1500 keeps its
    // 2:1 shape at 375 by 187.5, while 200 by 100 fits as it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto picker = openFeedback(0);
        open(*picker, c.item);
        auto browser = picker->photoBrowser();
        ASSERT_TRUE(browser);
        auto p = page(*browser);
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->scrollView()->zoomScale(), 1);
        EXPECT_DOUBLE_EQ(p->scrollView()->minimumZoomScale(), c.fit);
        EXPECT_DOUBLE_EQ(p->scrollView()->maximumZoomScale(), 5);
        EXPECT_DOUBLE_EQ(p->imageView()->width(), c.shown.width);
        EXPECT_DOUBLE_EQ(p->imageView()->height(), c.shown.height);
        // Centred on the page.
        EXPECT_DOUBLE_EQ(p->imageView()->centerX(), 375.0 / 2);
        EXPECT_DOUBLE_EQ(p->imageView()->centerY(), 667.0 / 2);
        // Zoom requests beyond the limits are clamped: 10 gives 5, and 0.1 gives the case's fit
        // value.
        p->scrollView()->setZoomScale(10);
        EXPECT_DOUBLE_EQ(p->scrollView()->zoomScale(), 5);
        p->scrollView()->setZoomScale(0.1);
        EXPECT_DOUBLE_EQ(p->scrollView()->zoomScale(), c.fit);
        EXPECT_DOUBLE_EQ(p->imageView()->centerX(), 375.0 / 2);
        ASSERT_TRUE(zqtest::tap(browser->backButton()));
        host->dismissViewController(false);
        settle();
    }
}

TEST_F(Browser, AStillThatCannotLoadShowsTheEmptyPicture)
{
    transport->on("/movie/still", [](const HttpRequest&) {
        return FakeReply::json({ { "h", { { "s", 200 } } },
                                 { "b", Json::array({ { { "id", 1 }, { "url_small", "http://127.0.0.1:10080/img/none.png!h80" },
                                                        { "url", "http://127.0.0.1:10080/img/none.png!640" } } }) } });
    });
    transport->on("/img/none.png", [](const HttpRequest&) { return FakeReply::error(-1004); });
    auto picker = openPublishing(0);
    // Stills have no camera cell, so item 0 opens the browser on the failing still.
    open(*picker, 0);
    auto p = page(*picker->photoBrowser());
    ASSERT_TRUE(p);
    // A failed load falls back to "ImageNull_750x418.png" in both the image view and the page's
    // image.
    EXPECT_EQ(p->imageView()->image().loadedName(), "ImageNull_750x418.png");
    EXPECT_EQ(p->image().loadedName(), "ImageNull_750x418.png");
}

TEST_F(PickerTest, OneImageViewerShowsThePictureAtItsOwnSizeAndLeavesByItsBackButton)
{
    struct Case {
        QSize size;
        bool fillsScreen;
    } cases[] = { { QSize(100, 60), false }, { QSize(1600, 2400), true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        auto viewer = PhotoBrowser::create(Rect(0, 0, 375, 667));
        viewer->set_image(Image(picture(QColor(250, 200, 0), c.size.width(), c.size.height()), 2.0));
        viewer->show(true);
        EXPECT_EQ(viewer->superview(), Application::shared().keyWindow());
        settle(0.4);
        EXPECT_DOUBLE_EQ(viewer->alpha(), 1);
        zqtest::render();
        // The centre is always the picture. The corner is the picture only when the picture covers
        // the screen, and black otherwise.
        const QColor centre = zqtest::pixelAt(187, 333);
        EXPECT_EQ(centre, QColor(250, 200, 0));
        const QColor corner = zqtest::pixelAt(5, 5);
        EXPECT_EQ(corner == QColor(250, 200, 0), c.fillsScreen);
        if (!c.fillsScreen) {
            EXPECT_EQ(corner, QColor(0, 0, 0));
        }
        ASSERT_TRUE(zqtest::tap(viewer->backButton()));
        // Leaving fades out: the viewer is still attached after 0.2 s and removed after another
        // 0.2 s.
        zqtest::advance(0.2);
        EXPECT_TRUE(viewer->superview());
        settle(0.2);
        EXPECT_FALSE(viewer->superview());
    }
}
