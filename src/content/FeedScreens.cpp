/*
 * Builds the two feed screens and the activity screen on top of a shared layout.
 * FeedScreen::viewDidLoad covers the whole screen with an ArticleListTableView, places the title
 * bar and back button over it, and shows a loading box. The table then reports each scroll through
 * the delegate method scrollTable, which fades bar and button together. Back buttons reach their
 * screen through a weak pointer, so a button's handler never keeps its screen alive. The activity
 * screen uses only the two helpers.
 */
#include "FeedScreens.h"

#include "ExView/HudOverlayView.h"

#include <functional>
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const Color kFeedBackground = Color::rgb(247, 241, 236);
const Color kTitleBar = Color::rgb(26, 29, 36);

// The 53-point button sits 10 points from the left, and its bottom edge is 10 points above the
// screen bottom (H - 63 + 53 = H - 10). The caller picks the control event, so each screen can
// choose when its back action fires.
std::shared_ptr<Button> makeBackButton(const std::shared_ptr<View>& parent, ControlEvent event, std::function<void()> action)
{
    const double H = Screen::main().bounds().height();
    auto button = Button::create(Rect { 10, H - 63, 53, 53 });
    button->setImage(Image::named("btn_toback.png"));
    button->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    button->addTarget(event, [action](Control&) { action(); });
    parent->addSubview(button);
    return button;
}

// The bar spans the screen width. The label is sized to its text once the font is set, so the 200
// by 14 frame only fixes the label's origin.
std::shared_ptr<View> titleBar(const std::shared_ptr<View>& parent, double height, const char* text, double labelY,
                               double fontSize)
{
    const double W = Screen::main().bounds().width();
    auto bar = View::create(Rect { 0, 0, W, height });
    bar->setBackgroundColor(kTitleBar);
    auto label = Label::create(Rect { 20, labelY, 200, 14 });
    label->setText(text);
    label->setTextColor(Color::white());
    label->setFont(Font::systemFont(fontSize));
    label->sizeToFit();
    bar->addSubview(label);
    parent->addSubview(bar);
    return bar;
}

} // namespace

void FeedScreen::viewDidLoad()
{
    const Rect screen = Screen::main().bounds();
    view()->setBackgroundColor(kFeedBackground);
    _articleTable = ArticleListTableView::createWithPageType(Rect { 0, 0, screen.width(), screen.height() }, _pageType);
    _articleTable->setNavigationController(navigationController());
    _articleTable->setDelegate(std::static_pointer_cast<ArticleListTableViewDelegate>(self<FeedScreen>()));
    // The 60-point top inset matches the title bar's height, so the first row starts below the
    // bar.
    _articleTable->setTableContentOffset(EdgeInsets { 60, 0, 40, 0 });
    view()->addSubview(_articleTable);
    // Bar and button are added after the table so they stay above it.
    _titleView = titleBar(view(), 60, _title, 25, 16);
    std::weak_ptr<FeedScreen> weak = self<FeedScreen>();
    _btnBack = makeBackButton(view(), _backEvent, [weak] {
        if (auto self = weak.lock())
            self->toBack();
    });
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
}

void FeedScreen::scrollTable(bool up, double)
{
    auto bar = _titleView;
    auto back = _btnBack;
    // Up means the list moved back toward its top, so both views fade in to alpha 1; otherwise
    // they fade out to 0.
    const double target = up ? 1 : 0;
    // A fade already at its end is not started again.
    if ((up && (bar->alpha() == 0 || back->alpha() == 0)) || (!up && (bar->alpha() == 1 || back->alpha() == 1)))
        View::animate(0.3, [bar, back, target] {
            bar->setAlpha(target);
            back->setAlpha(target);
        });
}

void FeedScreen::toBack()
{
    // The table leaves the notification center before the screen is popped.
    _articleTable->removeObserverFromNotificationCenter();
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ActivityDynamicsViewController::viewDidLoad()
{
    view()->setBackgroundColor(kFeedBackground);
    // This screen is taller at 70 points, with its label at y 40 in 14-point type. It has no list
    // and no loading box.
    titleBar(view(), 70, "参加的活动动态", 40, 14);
    std::weak_ptr<ActivityDynamicsViewController> weak = self<ActivityDynamicsViewController>();
    makeBackButton(view(), ControlEvent::TouchDown, [weak] {
        if (auto self = weak.lock())
            self->toBack();
    });
}

void ActivityDynamicsViewController::toBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}
