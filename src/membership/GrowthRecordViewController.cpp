/*
 * Shows the user's header (round picture, nickname, sex icon, phone) above a divider, with a table
 * of growth record rows below it and a back button at the bottom left. viewDidLoad lays out the
 * views, then setCtrlText fetches the user's info under a loading HUD and fills the header through
 * membership::showUser. Each row is drawn by GrowthRecordTableViewCell with its fixed texts, as a
 * timeline. Tapping the picture pushes the user's home page; back pops this screen.
 */
#include "GrowthRecordViewController.h"

#include "ExView/HudOverlayView.h"
#include "MembershipRules.h"
#include "account/UserHomeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesUser.h"

void GrowthRecordViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::white());
    initCtrl();
    setCtrlText();
}

void GrowthRecordViewController::initCtrl()
{
    const double W = Screen::main().bounds().width(), H = Screen::main().bounds().height();
    // The button closures capture a weak pointer, so the buttons do not keep the screen alive.
    std::weak_ptr<GrowthRecordViewController> weak = self<GrowthRecordViewController>();
    _btnHeadImage = Button::create(Rect(15, 30, 44, 44));
    // A radius of 22, half of the 44-point side, makes the picture round.
    _btnHeadImage->setCornerRadius(22);
    _btnHeadImage->setClipsToBounds(true);
    _btnHeadImage->setBorderWidth(1);
    _btnHeadImage->setBorderColor(Color::white(1, 0.8));
    _btnHeadImage->setImage(Image::named("UndefinedHeadImg.png"));
    _btnHeadImage->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonHead();
    });
    view()->addSubview(_btnHeadImage);

    _labelNick = Label::create(Rect(69, 32, 80, 17));
    _labelNick->setFont(Font::systemFont(17));
    _labelNick->setTextColor(Color::white(0, 0.6));
    _labelNick->setBackgroundColor(Color::clear());
    view()->addSubview(_labelNick);
    // The sex icon follows the nickname label's fixed 80-point width: x = 69 + 80 + 10 = 159,
    // whatever the length of the name.
    _imageViewSex = ImageView::create(Rect(_labelNick->frame().maxX() + 10, 32, 13, 13));
    view()->addSubview(_imageViewSex);
    // The phone label sits 5 points under the nickname: y = 32 + 17 + 5 = 54.
    _labelUserTel = Label::create(Rect(69, _labelNick->frame().maxY() + 5, W - 95, 18));
    _labelUserTel->setFont(Font::systemFont(16));
    _labelUserTel->setTextColor(Color::white(0, 0.6));
    _labelUserTel->setBackgroundColor(Color::clear());
    view()->addSubview(_labelUserTel);

    // The divider sits 26 points under the picture (30 + 44 + 26 = 100). The table starts at 107,
    // below the 7-point divider, and fills the rest of the screen.
    auto divider = ImageView::create(Rect(0, _btnHeadImage->frame().maxY() + 26, W, 7));
    divider->setImage(Image::named("image_line.png"));
    view()->addSubview(divider);

    const double top = divider->frame().maxY();
    _tableView = TableView::create(Rect(0, top, W, H - top), TableViewStyle::Plain);
    _tableView->setBackgroundColor(Color::clear());
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(self<GrowthRecordViewController>()));
    _tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(self<GrowthRecordViewController>()));
    view()->addSubview(_tableView);

    _btnBack = Button::create(Rect(10, H - 63, 53, 53));
    _btnBack->setImage(Image::named("btn_toback.png"));
    _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _btnBack->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonBack();
    });
    view()->addSubview(_btnBack);
}

void GrowthRecordViewController::setCtrlText()
{
    // The HUD is hidden in both the success and the error reply.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<GrowthRecordViewController> weak = self<GrowthRecordViewController>();
    ServicesUser::getMyInfo(
        [weak](std::shared_ptr<UserModel> user) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->view(), true);
            // With no user, the header keeps its placeholder picture and empty labels.
            if (!user)
                return;
            membership::showUser(*user, *s->_btnHeadImage, *s->_labelNick, *s->_imageViewSex);
            s->_labelUserTel->setText(user->mobileno.value_or(""));
        },
        [weak](const Error&) {
            // An error only hides the HUD: no tip is shown and the header stays empty.
            if (auto s = weak.lock())
                HudOverlayView::hideAlertFromView(s->view(), true);
        });
}

std::shared_ptr<TableViewCell> GrowthRecordViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                          const IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell<GrowthRecordTableViewCell>("GrowthRecordTableViewCell");
    if (!cell)
        cell = GrowthRecordTableViewCell::create("GrowthRecordTableViewCell");
    const long row = indexPath.row;
    // The first row hides its top line, so the timeline begins at the first picture. Only row 4
    // hides its lower line, so the timeline ends there.
    cell->_labelVerticalLineTop()->setHidden(row == 0);
    cell->_labelVerticalLineDown()->setHidden(row == 4);
    // Every row shows the same fixed texts.
    cell->setCellText();
    return cell;
}

void GrowthRecordViewController::onButtonHead()
{
    // Outside a navigation controller the tap does nothing; the same holds for back.
    if (auto nav = navigationController())
        nav->pushViewController(UserHomeViewController::create(), true);
}

void GrowthRecordViewController::onButtonBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}
