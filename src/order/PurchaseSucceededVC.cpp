/*
 * The award pop-up view. create stores the stack weakly and builds the subviews through initCtrl.
 * slideIn adds a pop-up below the screen and animates it to full screen. The view is its own table
 * data source and delegate: each activity in the award model is a section whose row 0 is a plain
 * title cell and whose later rows are PurchaseSucceededTableViewCell grants. set_awardModel and
 * setIsFromView touch subviews, so they need initCtrl to have run, which create ensures.
 */
#include "order/PurchaseSucceededVC.h"

#include "order/PurchaseSucceededTableViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

#include <fmt/format.h>

std::shared_ptr<PurchaseSucceededVC> PurchaseSucceededVC::create(const Rect& frame,
                                                                 const std::shared_ptr<NavigationController>& navigation)
{
    auto v = std::make_shared<PurchaseSucceededVC>(frame);
    // Held weakly, so the pop-up does not keep the stack alive.
    v->_navgation = navigation;
    // Runs after construction so the table and title exist before setIsFromView or set_awardModel
    // use them.
    v->initCtrl();
    return v;
}

std::shared_ptr<PurchaseSucceededVC> PurchaseSucceededVC::slideIn(const std::shared_ptr<View>& host,
                                                                  const std::shared_ptr<NavigationController>& navigation,
                                                                  std::shared_ptr<ActivityAwardModel> awards)
{
    const double W = Device::current().screenWidth(), H = Device::current().screenHeight();
    // Starts as a zero-height strip at the screen's bottom edge, and the animation grows it up to
    // full screen.
    auto popup = create(Rect { 0, H, W, 0 }, navigation);
    popup->setIsFromView(std::string("receive"));
    popup->setAlpha(0);
    // Hidden and transparent until the animation block reveals it.
    popup->setHidden(true);
    popup->set_awardModel(std::move(awards));
    // With no host the pop-up is still animated and returned, but it is in no view hierarchy.
    if (host)
        host->addSubview(popup);
    View::animate(0.4, [popup, W, H] {
        popup->setFrame(Rect { 0, 0, W, H });
        popup->setHidden(false);
        popup->setAlpha(1);
    });
    return popup;
}

PurchaseSucceededVC::PurchaseSucceededVC(const Rect& frame)
    : View(frame)
{
}

void PurchaseSucceededVC::initCtrl()
{
    const double W = Device::current().screenWidth(), H = Device::current().screenHeight();
    // Clipping hides the panel while the frame is still a zero-height strip during the slide.
    setClipsToBounds(true);
    // Taken once when it lands on screen, not followed.
    _backdrop = BlurOverlayView::create(Rect { 0, 0, W, H }, false);
    _backdrop->setTapHandlingEnabled(false);
    addSubview(_backdrop);

    // The panel is inset 30 points at the sides, 40 at the top and 30 at the bottom; on a 375×667
    // screen it is 315×597.
    _viewWhole = View::create(Rect { 30, 40, W - 60, H - 70 });
    _viewWhole->setBackgroundColor(Color::white());
    _viewWhole->setCornerRadius(10);
    addSubview(_viewWhole);
    const double PW = _viewWhole->frame().width(), PH = _viewWhole->frame().height();

    _labelTitle = Label::create(Rect { PW / 2 - 70, 20, 140, 18 });
    _labelTitle->setFont(Font::systemFont(18));
    _labelTitle->setTextAlignment(TextAlignment::Center);
    _labelTitle->setBackgroundColor(Color::clear());
    _labelTitle->setText("购买成功!");
    _viewWhole->addSubview(_labelTitle);

    // Scales the picture height with the panel width by 340/648; a 315-wide panel gives about
    // 165.3.
    const double giftHeight = PW * 340 / 648;
    _imageGift = ImageView::create(Rect { 0, 58, PW, giftHeight });
    _imageGift->setImage(Image::named("image_succeededGift.png"));
    _viewWhole->addSubview(_imageGift);

    // The table starts 5 below the picture and ends 95 above the panel bottom (58 + gift + 5 + PH
    // − 158 − gift), which leaves room for the button at PH − 60.
    _tableView = TableView::create(Rect { 0, _imageGift->bottom() + 5, PW, PH - 158 - giftHeight });
    _tableView->setBackgroundColor(Color::clear());
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(self<PurchaseSucceededVC>());
    _tableView->setDelegate(self<PurchaseSucceededVC>());
    _viewWhole->addSubview(_tableView);

    _button = RippleButton::create(Rect { PW / 2 - 60, PH - 60, 120, 30 });
    _button->setBackgroundColor(Color::rgb(255, 140, 0));
    _button->setTitle(std::string("朕知道了"));
    _button->setTitleColor(Color::white());
    _button->setFont(Font::systemFont(14));
    _button->setCornerRadius(15);
    _button->setClipsToBounds(true);
    _button->setRippleColor(Color::rgb(248, 159, 159));
    // The view owns the button, which owns this handler, so a weak capture avoids a cycle; the tap
    // does nothing once the view is gone.
    std::weak_ptr<PurchaseSucceededVC> weak = self<PurchaseSucceededVC>();
    _button->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonReturn();
    });
    _viewWhole->addSubview(_button);
}

void PurchaseSucceededVC::set_awardModel(std::shared_ptr<ActivityAwardModel> model)
{
    _awardModel = std::move(model);
    // Reloads so the sections match the new model; this needs _tableView from initCtrl.
    _tableView->reloadData();
}

void PurchaseSucceededVC::setIsFromView(std::optional<std::string> tag)
{
    _isFromView = std::move(tag);
    // Any tag other than "receive", including none, gives the purchase title.
    _labelTitle->setText(_isFromView && *_isFromView == "receive" ? "领取成功!" : "购买成功!");
}

void PurchaseSucceededVC::onButtonReturn()
{
    // The animation blocks hold this strong copy, so the view lives through the slide-out and its
    // removal.
    auto keep = self<PurchaseSucceededVC>();
    const double W = Device::current().screenWidth(), H = Device::current().screenHeight();
    View::animate(
        0.4,
        [keep, W, H] {
            keep->setFrame(Rect { 0, H, W, 0 });
            keep->setAlpha(0);
        },
        [keep](bool) {
            keep->setHidden(true);
            keep->removeFromSuperview();
        });
    // Posted at once, before the slide-out finishes.
    NotificationCenter::defaultCenter().post("notifition_getAwardData");
}

long PurchaseSucceededVC::numberOfSectionsInTableView(TableView&)
{
    // One section per activity entry; zero with no model.
    return _awardModel ? long(_awardModel->activityGrantList.size()) : 0;
}

long PurchaseSucceededVC::tableViewNumberOfRowsInSection(TableView&, long section)
{
    if (!_awardModel || section < 0 || section >= long(_awardModel->activityGrantList.size()))
        return 0;
    const auto& entry = _awardModel->activityGrantList[size_t(section)];
    // Adds one for the title row; an entry with two grants gives 3 rows, and a null entry still
    // gets its title row.
    return (entry ? long(entry->grantList.size()) : 0) + 1;
}

double PurchaseSucceededVC::tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // Title rows are a fixed 50 points.
    if (indexPath.row == 0)
        return 50;
    // Measured by building the row.
    auto cell = std::static_pointer_cast<PurchaseSucceededTableViewCell>(tableViewCellForRowAtIndexPath(tableView, indexPath));
    // A whole cell is built only to read its height, which is 57 for grant rows.
    return cell->contentView()->frame().height();
}

std::shared_ptr<TableViewCell> PurchaseSucceededVC::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // One operand is a temporary, so the conditional yields a copy of the list, which the
    // reference keeps alive for the whole call.
    const auto& list = _awardModel ? _awardModel->activityGrantList : std::vector<std::shared_ptr<activityGrantListModel>> {};
    // A section past the list gets a null entry, which gives an empty title or a fallback grant
    // row.
    const auto entry = indexPath.section < long(list.size()) ? list[size_t(indexPath.section)] : nullptr;
    if (indexPath.row == 0) {
        // A new plain cell on every call; no reuse queue is consulted.
        auto cell = TableViewCell::create(TableViewCellStyle::Default, "uitableviewcell");
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Color::clear());
        cell->textLabel()->setText(fmt::format("{}", entry && entry->activity ? entry->activity->activityTitle.value_or("") : ""));
        return cell;
    }
    auto cell = PurchaseSucceededTableViewCell::create();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // Row 1 maps to grant 0, because row 0 is the title.
    const size_t g = size_t(indexPath.row - 1);
    // An index out of range passes null, giving the fallback icon, an empty name and "X".
    cell->setPurchaseSucceededCellFrame(entry && g < entry->grantList.size() ? entry->grantList[g] : nullptr);
    return cell;
}
