// Pop-up panel base, text field with clear button, picture strip, strike-through label,
// blurred backdrop and colour images.
#include "KitTest.h"

#include "ExView/BaseAnimationView.h"
#include "ExView/ExScrollview.h"
#include "ExView/ExUITextView.h"
#include "ExView/SmallViews.h"
#include "core/Tool.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageFetcher.h"
#include "platform/ui/Application.h"

#include <limits>

using namespace kittest;
using namespace zqtest;

namespace {
class SmallViews : public KitTest {};

// Does what the clear button's owner is expected to do: empties the field, hides the button, and
// counts the calls.
struct ClearDelegate : ExUITextViewDelegate {
    void showHide(ExUITextView& v) override
    {
        v.myTextField()->setText("");
        v.btnDelete()->setHidden(true);
        ++calls;
    }
    int calls = 0;
};

struct StripDelegate : EScrollerViewDelegate {
    // Keeps every page index the strip reports, in order.
    void EScrollerViewDidClicked(int index) override { pages.push_back(index); }
    std::vector<int> pages;
};
} // namespace

TEST_F(SmallViews, PanelClosesByGrowingAndFading)
{
    // The status bar is hidden first so the test can see the close tap bring it back.
    Application::shared().setStatusBarHidden(true);
    auto panel = BaseAnimationView::create(Rect(0, 0, 375, 667));
    root->view()->addSubview(panel);
    // The 53-point button sits 10 points from the left, and its bottom is 10 points above the
    // bottom (667 − 63 + 53 = 657).
    EXPECT_EQ(panel->btnClose()->frame(), Rect(10, 667 - 63, 53, 53));
    ASSERT_TRUE(tap(panel->btnClose()));
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
    // The tap sets the grown, transparent end state at once. The view is detached and hidden only
    // once 0.3 s has passed: still attached at 0.29, gone at 0.31.
    EXPECT_EQ(panel->transform(), Transform::makeScale(1.3, 1.3));
    EXPECT_DOUBLE_EQ(panel->alpha(), 0);
    advance(0.29);
    EXPECT_TRUE(panel->superview());
    advance(0.02);
    EXPECT_FALSE(panel->superview());
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(SmallViews, TextFieldWithClearButton)
{
    auto field = ExUITextView::create(Rect(20, 100, 300, 40));
    root->view()->addSubview(field);
    // The text field takes 300 − 18 = 282 points, leaving room for the 18-point button, which is
    // centred vertically: (40 − 18) / 2 = 11.
    EXPECT_DOUBLE_EQ(field->myTextField()->width(), 282);
    EXPECT_EQ(field->btnDelete()->frame(), Rect(282, 11, 18, 18));
    EXPECT_TRUE(field->btnDelete()->isHidden()) << "empty at creation";

    // Without a delegate the button does nothing; the delegate clears.
    field->myTextField()->setText("13800138000");
    // The button is shown by hand so that it can be tapped with no delegate set.
    field->btnDelete()->setHidden(false);
    // With no delegate the tap leaves the text untouched. Once one is set, the delegate's clearing
    // runs.
    ASSERT_TRUE(tap(field->btnDelete()));
    EXPECT_EQ(field->myTextField()->text(), "13800138000");
    auto delegate = std::make_shared<ClearDelegate>();
    field->setTfDelegate(delegate);
    ASSERT_TRUE(tap(field->btnDelete()));
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(field->myTextField()->text(), "");
}

TEST_F(SmallViews, PictureStripPagesAndArrows)
{
    const Image pic = Image::filled({10, 10}, QColor(200, 0, 0));
    struct Case {
        int count;
        int selected;
        bool left, right;
    } cases[] = {
        {3, 2, true, false},
        {3, 1, true, true},
        {3, 0, false, true},
        {1, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pictures opened on " << c.selected);
        auto delegate = std::make_shared<StripDelegate>();
        // Each strip opens on its selected page among identical red pictures.
        auto strip = ExScrollview::create(Rect(0, 0, 375, 300), std::vector<Image>(size_t(c.count), pic), c.selected);
        strip->setDelegate(delegate);
        root->view()->addSubview(strip);
        // Half a second lets the opening scroll settle before the page and arrows are checked.
        advance(0.5);
        EXPECT_EQ(strip->currentPage(), c.selected);
        EXPECT_EQ(strip->leftButton()->isHidden(), !c.left);
        EXPECT_EQ(strip->rightButton()->isHidden(), !c.right);
        // Opening past the first page reports that page to the delegate.
        if (c.selected > 0) {
            ASSERT_FALSE(delegate->pages.empty());
            EXPECT_EQ(delegate->pages.back(), c.selected);
        }
        strip->removeFromSuperview();
    }

    // The arrows move a page at a time; a drag on one picture shows no arrows.
    auto delegate = std::make_shared<StripDelegate>();
    auto strip = ExScrollview::create(Rect(0, 0, 375, 300), {pic, pic, pic}, 0);
    strip->setDelegate(delegate);
    root->view()->addSubview(strip);
    advance(0.5);
    // Each arrow tap moves one page: right from 0 to 1, then left back to 0, where the left arrow
    // hides.
    ASSERT_TRUE(tap(strip->rightButton()));
    advance(0.5);
    EXPECT_EQ(strip->currentPage(), 1);
    ASSERT_TRUE(tap(strip->leftButton()));
    advance(0.5);
    EXPECT_EQ(strip->currentPage(), 0);
    EXPECT_TRUE(strip->leftButton()->isHidden());
    strip->removeFromSuperview();

    auto single = ExScrollview::create(Rect(0, 0, 375, 300), {pic}, 0);
    root->view()->addSubview(single);
    // A drag across the only picture must not make either arrow appear.
    drag(Point(300, 150), Point(100, 150));
    advance(1);
    EXPECT_TRUE(single->leftButton()->isHidden());
    EXPECT_TRUE(single->rightButton()->isHidden());
}

TEST_F(SmallViews, StrikeThroughLineFollowsTheAlignment)
{
    const Font font = Font::systemFont(14);
    // Here tw is the width of the text laid out unbounded on one line. With a 100-wide label and
    // tw = 30, the centred line starts at 35 and the right-aligned one at 70, at y 10 and 1 point
    // thick.
    const double tw = Tool::boundingRectWithSize("¥45", font, Size(std::numeric_limits<float>::max(), font.lineHeight())).width;
    struct Case {
        TextAlignment alignment;
        double x;
    } cases[] = {
        {TextAlignment::Left, 0},
        {TextAlignment::Center, 50 - tw / 2},
        {TextAlignment::Right, 100 - tw},
    };
    for (const auto& c : cases) {
        auto label = LPLabel::create(Rect(0, 0, 100, 20));
        label->setFont(font);
        label->setText("¥45");
        label->setTextAlignment(c.alignment);
        EXPECT_TRUE(label->strikeThroughEnabled());
        EXPECT_EQ(label->strikeThroughRect(), Rect(c.x, 10, tw, 1));
    }

    // Drawn: the line's colour shows at half height across the text only.
    auto label = LPLabel::create(Rect(100, 300, 100, 20));
    label->setFont(font);
    label->setText("¥45");
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(Color::white());
    label->setStrikeThroughColor(Color::rgb(255, 0, 0));
    root->view()->setBackgroundColor(Color::white());
    root->view()->addSubview(label);
    render();
    // The centred label spans x 100–200, so x 150 is mid-text and y 310.25 falls inside the
    // 1-point line. The white text leaves only the red line visible there.
    const QColor line = pixelAt(150, 310.25);
    EXPECT_GT(line.red(), 200);
    EXPECT_LT(line.green(), 100);
    // Three points left of where the text starts the pixel is pure background, so the line covers
    // the text only.
    EXPECT_EQ(pixelAt(150 - tw / 2 - 3, 310.25), QColor(255, 255, 255));
}

TEST_F(SmallViews, BlurredBackdropArrivesOnlyForALiveView)
{
    // The fake transport answers requests from the handlers below, with no network needed.
    auto transport = std::make_shared<FakeTransport>();
    HttpClient::shared().setTransport(transport);
    ImageFetcher::shared().clearMemoryCache();
    // The poster is black on the left half and white on the right (columns 20–39), so the blur
    // should soften the edge at the centre.
    QImage poster(40, 40, QImage::Format_RGB32);
    poster.fill(Qt::black);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            poster.setPixel(x, y, qRgb(255, 255, 255));
    const std::string png = Image(poster).pngData();
    transport->on("/poster.png", [png](const HttpRequest&) {
        FakeReply r;
        r.headers = {{"content-type", "image/png"}};
        r.body = png;
        return r;
    });
    // This path answers with an error reply, so the view must be left without an image.
    transport->on("/missing.png", [](const HttpRequest&) { return FakeReply::error(-1004); });

    auto view = ImageView::create(Rect(0, 0, 40, 40));
    GaussAmbiguityImage::setImageToBlur(view, "http://127.0.0.1:10080/poster.png");
    // The blur is applied asynchronously, so the image is still empty right after the call.
    EXPECT_TRUE(view->image().isNull()) << "returns at once";
    advance(1);
    ASSERT_FALSE(view->image().isNull());
    const QImage blurred = view->image().uprightImage();
    const QRgb mid = blurred.pixel(blurred.width() / 2, blurred.height() / 2);
    EXPECT_GT(qRed(mid), 40);
    EXPECT_LT(qRed(mid), 215) << "the hard edge is blurred";
    EXPECT_LT(qRed(blurred.pixel(0, 20)), 30);
    // Corner pixels keep full alpha and their side's colour, so the blur extends the edges instead
    // of fading them.
    EXPECT_EQ(qAlpha(blurred.pixel(0, 0)), 255) << "the edges are extended, not faded";
    EXPECT_GT(qRed(blurred.pixel(blurred.width() - 1, 0)), 225);

    auto failing = ImageView::create(Rect(0, 0, 40, 40));
    GaussAmbiguityImage::setImageToBlur(failing, "http://127.0.0.1:10080/missing.png");
    advance(1);
    EXPECT_TRUE(failing->image().isNull());

    auto gone = ImageView::create(Rect(0, 0, 40, 40));
    std::weak_ptr<ImageView> weak = gone;
    // The cache is cleared so the fetch really goes through the transport. The only strong
    // reference is then dropped before the reply lands, and the expired weak pointer shows nothing
    // kept the view alive.
    ImageFetcher::shared().clearMemoryCache();
    GaussAmbiguityImage::setImageToBlur(gone, "http://127.0.0.1:10080/poster.png");
    gone.reset();
    advance(1); // nothing to set, nothing crashes
    EXPECT_TRUE(weak.expired());
    HttpClient::shared().setTransport(nullptr);
}

TEST_F(SmallViews, ColourImages)
{
    // A colour image is a single 1 × 1 pixel of that colour.
    const Image dot = UIImageColor::imageWithColor(Color::rgb(255, 0, 0));
    EXPECT_EQ(dot.size(), Size(1, 1));
    EXPECT_EQ(QColor(dot.qimage().pixel(0, 0)), QColor(255, 0, 0));
    // A 10 × 10 image at scale 2 is redrawn at 30 × 20 points and scale 1.
    const Image scaled = UIImageColor::imageWithImage(Image::filled({10, 10}, Qt::blue, 2), Size(30, 20));
    EXPECT_EQ(scaled.size(), Size(30, 20));
    EXPECT_EQ(scaled.scale(), 1);
}
