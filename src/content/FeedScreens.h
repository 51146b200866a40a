#pragma once
// The signed-in user's two feed screens, opened from the personal centre: the friends' articles
// ("好友动态") and the followed films' articles ("影片动态"). Each shows one ArticleListTableView
// under a dark 60-point title bar, with a back button at the bottom left; bar and button fade
// out while the user reads on and come back when the list moves back toward its top. A third
// screen, "参加的活动动态", is a title bar and a back button only.
#include "ArticleListTableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>

class FeedScreen : public ViewController, public ArticleListTableViewDelegate {
public:
    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    void scrollTable(bool up, double contentOffsetY) override;
    void toBack();

    const std::shared_ptr<ArticleListTableView>& articleTable() const { return _articleTable; }
    const std::shared_ptr<View>& titleView() const { return _titleView; }
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }

protected:
    FeedScreen(int pageType, const char* title, ControlEvent backEvent)
        : _pageType(pageType)
        , _title(title)
        , _backEvent(backEvent)
    {
    }

private:
    int _pageType;
    const char* _title;
    ControlEvent _backEvent;
    std::shared_ptr<ArticleListTableView> _articleTable;
    std::shared_ptr<View> _titleView;
    std::shared_ptr<Button> _btnBack;
};

class FriendDynamicsViewController : public FeedScreen {
public:
    static std::shared_ptr<FriendDynamicsViewController> create() { return std::make_shared<FriendDynamicsViewController>(); }
    FriendDynamicsViewController() : FeedScreen(0, "好友动态", ControlEvent::TouchUpInside) {}
};

class MovieDynamicsViewController : public FeedScreen {
public:
    static std::shared_ptr<MovieDynamicsViewController> create() { return std::make_shared<MovieDynamicsViewController>(); }
    // Its back button acts on touch-down.
    MovieDynamicsViewController() : FeedScreen(2, "影片动态", ControlEvent::TouchDown) {}
};

class ActivityDynamicsViewController : public ViewController {
public:
    static std::shared_ptr<ActivityDynamicsViewController> create()
    {
        return std::make_shared<ActivityDynamicsViewController>();
    }
    void viewDidLoad() override;
    void toBack();
};
