// The viewers strip: who a tap opens and which event it reports, and an empty strip.
#include "../support/ui/UiTest.h"
#include "content/CommentHeaderScrollTableView.h"
#include "account/UserHomeViewController.h"
#include "cinema/HomeLinks.h"
#include "platform/ui/NavigationController.h"
#include "platform/sdk/Analytics.h"

#include <gtest/gtest.h>

namespace {

// A viewer carrying only an id; nothing else in the strip's model is set.
std::shared_ptr<BrowseUserModel> viewer(long id)
{
    auto v = std::make_shared<BrowseUserModel>();
    v->id = Number(id);
    return v;
}

} // namespace

TEST(ViewersStrip, ATapOpensThatViewerAndReportsWhoEmbedsTheStrip)
{
    // Each click type reports its own event, 2 as contentEvent21 and 1 as contentEvent58;
    // analytics and link calls are cleared each round so only that tap's event is counted.
    for (auto [clickType, event] : { std::pair { 2, "contentEvent21" }, std::pair { 1, "contentEvent58" } }) {
        SCOPED_TRACE(clickType);
        Analytics::resetForTesting();
        HomeLinks::clearCalls();
        auto nav = NavigationController::create(ViewController::create());
        nav->setNavigationBarHidden(true); // as the app keeps it
        auto window = zqtest::showWindow(nav);
        auto strip = CommentHeaderScrollTableView::create(Rect { 45, 10, 330, 33 }, { viewer(10002), viewer(10003) },
                                                          nav, clickType);
        nav->topViewController()->view()->addSubview(strip);
        zqtest::layout();
        // The second avatar: 15 in, 33 wide, 15 apart.
        zqtest::tap(Point { 45 + 15 + 33 + 15 + 16, 26 });
        zqtest::advance(0.5);
        auto page = std::dynamic_pointer_cast<UserHomeViewController>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->userId(), 10003);
        EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event), (std::vector<std::string> { event }));
    }
}

// With no viewers the strip and its collection view keep the given size, the collection view at
// the origin, with zero items.
TEST(ViewersStrip, AnEmptyListKeepsItsFrame)
{
    auto window = zqtest::showWindow();
    auto strip = CommentHeaderScrollTableView::create(Rect { 45, 10, 330, 33 }, {}, nullptr, 2);
    window->addSubview(strip);
    zqtest::layout();
    EXPECT_EQ(strip->frame(), (Rect { 45, 10, 330, 33 }));
    EXPECT_EQ(strip->_collectionView->frame(), (Rect { 0, 0, 330, 33 }));
    EXPECT_EQ(strip->_collectionView->numberOfItemsInSection(0), 0);
}
