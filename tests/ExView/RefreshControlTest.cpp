// Pull-to-refresh: engaging on release past the threshold, the header and footer states, the
// page counter.
#include "KitTest.h"

#include "ExView/RefreshControl.h"

using namespace kittest;
using namespace zqtest;

namespace {

// A header that is not a refresh view cannot even be registered; this one can.
class CustomHeader : public View, public RefreshViewDelegate {
public:
    // Implements every RefreshViewDelegate hook as a no-op, which is all registration needs to
    // accept the class as a header.
    explicit CustomHeader(const Rect& f) : View(f) {}
    void resetLayoutSubViews() override {}
    void canEngageRefresh() override {}
    void didDisengageRefresh() override {}
    void startRefreshing() override {}
    void finishRefreshing() override {}
};

// The list is 600 points tall over 2000 of content, so the furthest normal offset is 1400.
class Refresh : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        list = ScrollView::create(Rect(0, 0, 375, 600));
        list->setContentSize(Size(375, 2000));
        root->view()->addSubview(list);
        delegate = std::make_shared<RefreshControlDelegate>();
        // Records each direction the control engages, in order, for the tests to compare.
        delegate->refreshControlDidEngageRefreshDirection = [this](RefreshControl&, RefreshDirection d) {
            engaged.push_back(d);
        };
        control = RefreshControl::create(list, delegate);
    }
    // Holds the list at `overshoot` points past its end (or its top when negative), then lets go.
    void pullAndRelease(double overshoot, bool release = true)
    {
        list->beginDrag(Point(187, 300));
        // Here maxY is 2000 − 600 = 1400, so an overshoot of 64 sets the offset to 1464. A
        // negative overshoot such as −70 is used as the offset itself, pulling the top down.
        const double maxY = list->contentSize().height - list->bounds().height();
        list->setContentOffset(Point(0, overshoot >= 0 ? maxY + overshoot : overshoot));
        // Passing false leaves the drag open, so a test can check the held state before calling
        // endDrag itself.
        if (release)
            list->endDrag(Point(0, 0));
    }
    std::shared_ptr<ScrollView> list;
    std::shared_ptr<RefreshControlDelegate> delegate;
    std::shared_ptr<RefreshControl> control;
    std::vector<RefreshDirection> engaged;
};

} // namespace

TEST_F(Refresh, EngagesPast65PointsOnlyOnRelease)
{
    control->setBottomEnabled(true);
    control->setTopEnabled(true);
    auto footer = std::dynamic_pointer_cast<RefreshBottomView>(control->bottomView());
    auto header = std::dynamic_pointer_cast<RefreshTopView>(control->topView());
    ASSERT_TRUE(footer);
    ASSERT_TRUE(header);
    // The footer sits right at the content's end (2000) and is 65 + 150 points tall. The header
    // hangs above the content at −110 with a height of 110.
    EXPECT_EQ(footer->frame(), Rect(0, 2000, 375, 65 + 150));
    EXPECT_EQ(header->frame(), Rect(0, -110, 375, 110));

    // 64 points is just short of the 65-point threshold, so releasing engages nothing.
    pullAndRelease(64);
    advance(1);
    EXPECT_TRUE(engaged.empty());

    // Held past the threshold: only "can engage", however often it moves.
    pullAndRelease(66, false);
    // Moving while still held past the threshold only arms the control. Direction 0 means none;
    // the checks below show 2 for bottom and 1 for top.
    list->setContentOffset(Point(0, list->contentOffset().y + 3));
    EXPECT_TRUE(engaged.empty());
    EXPECT_EQ(control->refreshingDirection(), 0);
    advance(0.3);
    EXPECT_NEAR(footer->imageView->transform().rotation(), M_PI, 1e-6) << "the footer's arrow turned";
    // Offset 1400 + 66 = 1466 at release is past the threshold, so the bottom engages exactly
    // once.
    list->setContentOffset(Point(0, list->contentSize().height - 600 + 66));
    list->endDrag(Point(0, 0));
    EXPECT_EQ(engaged, std::vector<RefreshDirection>{RefreshDirectionBottom});
    EXPECT_EQ(control->refreshingDirection(), 2);

    // Ignored until the finish and its 0.3 s animation.
    advance(1);
    // While the bottom is refreshing, another release past the threshold is ignored.
    pullAndRelease(80);
    advance(1);
    // Finishing moves the footer to the new content end, 2500. The direction stays 2 until the 0.3
    // s animation ends, so this second pull is also ignored.
    control->finishRefreshingDirection(RefreshDirectionBottom, 2500);
    EXPECT_EQ(control->refreshingDirection(), 2);
    pullAndRelease(80);
    advance(0.31);
    EXPECT_EQ(engaged.size(), 1u);
    EXPECT_EQ(control->refreshingDirection(), 0);
    EXPECT_DOUBLE_EQ(footer->top(), 2500);

    // The top: "下拉刷新" → "松开刷新" → "正在加载...".
    list->setContentOffset(Point(0, 0));
    // Idles at the top so the header shows its resting prompt before the pull.
    advance(1);
    EXPECT_EQ(header->promptLabel->text(), "下拉刷新");
    pullAndRelease(-70, false);
    EXPECT_EQ(header->promptLabel->text(), "松开刷新");
    list->endDrag(Point(0, 0));
    EXPECT_EQ(header->promptLabel->text(), "正在加载...");
    EXPECT_TRUE(header->activityIndicatorView->isAnimating());
    EXPECT_EQ(engaged.back(), RefreshDirectionTop);
    control->finishRefreshingDirection(RefreshDirectionTop, 2000);
    EXPECT_EQ(header->promptLabel->text(), "下拉刷新");
}

TEST_F(Refresh, FooterPlacementAndCounter)
{
    // With content shorter than the list, the footer is placed at the bounds height (600), then
    // tracks later content-size changes.
    list->setContentSize(Size(375, 300)); // shorter than the list
    control->setBottomEnabled(true);
    EXPECT_DOUBLE_EQ(control->bottomView()->top(), 600) << "at the bounds height, not the content height";
    list->setContentSize(Size(375, 900));
    EXPECT_DOUBLE_EQ(control->bottomView()->top(), 900) << "follows the content size";

    control->initCountInfo(3, 12);
    // The render lays out the counter labels so their edges can be compared. The total ends 15
    // points from the right edge.
    render();
    auto footer = std::dynamic_pointer_cast<RefreshBottomView>(control->bottomView());
    EXPECT_EQ(footer->currentIndexLabel->text(), "3");
    EXPECT_EQ(footer->sepLabel->text(), "/");
    EXPECT_EQ(footer->totalIndexLabel->text(), "12");
    EXPECT_LT(footer->currentIndexLabel->right(), footer->sepLabel->left() + 0.01);
    EXPECT_LT(footer->sepLabel->right(), footer->totalIndexLabel->left() + 0.01);
    EXPECT_NEAR(footer->totalIndexLabel->right(), 375 - 15, 0.01);
    control->changCurrentIndex(5);
    EXPECT_EQ(footer->currentIndexLabel->text(), "5");
    EXPECT_EQ(footer->totalIndexLabel->text(), "12");

    // Removing the footer also disables the bottom direction, so even a 100-point overshoot
    // engages nothing.
    control->removeBottomView();
    EXPECT_FALSE(control->bottomView());
    EXPECT_FALSE(control->bottomEnabled());
    pullAndRelease(100);
    EXPECT_TRUE(engaged.empty());
}

TEST_F(Refresh, ClassRegistrationAndASilentDelegate)
{
    // An unregistered name is ignored and the default header class is kept.
    control->registerClassForTopView("NoSuchHeader");
    EXPECT_EQ(control->topClass(), "RefreshTopView");
    // A class must be registered under its name before the control can select it for the top.
    RefreshControl::registerViewClass<CustomHeader>("CustomHeader");
    control->registerClassForTopView("CustomHeader");
    control->setTopEnabled(true);
    EXPECT_TRUE(std::dynamic_pointer_cast<CustomHeader>(control->topView()));

    // A delegate that does not answer: the control stays refreshing until told to finish.
    delegate->refreshControlDidEngageRefreshDirection = nullptr;
    // With no engage callback, the control still enters the top refreshing state (1) and stays
    // there until told to finish.
    pullAndRelease(-80);
    EXPECT_EQ(control->refreshingDirection(), 1);
    advance(2);
    EXPECT_EQ(control->refreshingDirection(), 1);
    control->finishRefreshingDirection(RefreshDirectionTop, 2000);
    advance(0.31);
    EXPECT_EQ(control->refreshingDirection(), 0);

    // Started by code: scrolls to show the header, engages 0.25 s later.
    delegate->refreshControlDidEngageRefreshDirection = [this](RefreshControl&, RefreshDirection d) {
        engaged.push_back(d);
    };
    // Started from code, the engage callback has not fired at 0.2 s but has by 0.3 s, which
    // matches a 0.25 s delay.
    control->startRefreshingDirection(RefreshDirectionTop);
    advance(0.2);
    EXPECT_TRUE(engaged.empty());
    advance(0.1);
    EXPECT_EQ(engaged, std::vector<RefreshDirection>{RefreshDirectionTop});
}
