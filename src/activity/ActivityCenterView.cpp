/*
 * Draws one activity card: a title, the end date, the number of takers, a picture, a scrolling
 * description and an action button. The constructor picks the activity by index from the list;
 * create builds the controls, then setData fills them in one of two forms. The notice form shows a
 * single view-details button. The normal form derives the texts and the main button's state
 * through the activity rules. Frames depend on the screen class; refreshFrame lays out again,
 * refreshData marks the card as taken, and both buttons forward to the delegate.
 */
#include "ActivityCenterView.h"

#include "ActivityRules.h"

namespace {

using activity::ScreenClass;

// offset is measured from the picture's bottom to the scroll area's top, and height is the area's
// height.
struct Area {
    double offset, height;
};

// The description's scroll area below the picture, by the card's form and the screen class.
Area scrollArea(bool notice, bool withCheck, bool refresh)
{
    // The index relies on the four screen classes having the order the comment gives; the tables
    // need exactly one row per class.
    const int c = static_cast<int>(activity::screenClass()); // ThreeFive, Four, FiveFive, Standard
    static const Area kNotice[] = { { 15, 90 }, { 15, 150 }, { 15, 180 }, { 15, 180 } };
    static const Area kNoCheck[] = { { 41, 65 }, { 41, 120 }, { 51, 135 }, { 51, 135 } };
    static const Area kCheckSet[] = { { 41, 40 }, { 42, 95 }, { 42, 120 }, { 50, 110 } };
    static const Area kCheckRefresh[] = { { 50, 42 }, { 50, 100 }, { 50, 116 }, { 50, 113 } };
    // The notice form wins over the other two; when the check button is shown, refresh picks
    // between the layout from setData and the one from refreshFrame. Example: FiveFive, check
    // shown, no refresh gives kCheckSet[2], an area 42 below the picture and 120 tall.
    if (notice)
        return kNotice[c];
    if (!withCheck)
        return kNoCheck[c];
    return refresh ? kCheckRefresh[c] : kCheckSet[c];
}

Size mainButtonSize()
{
    // The two smallest classes get smaller buttons; every other class falls to the 178×35 default.
    switch (activity::screenClass()) {
    case ScreenClass::ThreeFive: return { 100, 20 };
    case ScreenClass::Four: return { 120, 25 };
    default: return { 178, 35 };
    }
}

double mainButtonRadius()
{
    // Each radius is about half the matching height in mainButtonSize, which gives rounded ends.
    switch (activity::screenClass()) {
    case ScreenClass::ThreeFive: return 8;
    case ScreenClass::Four: return 10;
    default: return 18;
    }
}

const Color kActivityOrange = Color::rgb(245, 118, 67);

std::shared_ptr<Label> activityLabel(const Rect& frame, double size, const Color& color)
{
    auto l = Label::create(frame);
    l->setFont(Font::systemFont(size));
    l->setTextColor(color);
    l->setBackgroundColor(Color::clear());
    return l;
}

} // namespace

std::shared_ptr<ActivityCenterView> ActivityCenterView::create(const Rect& frame, std::int32_t viewType,
                                                               const std::shared_ptr<ActivityListModel>& list,
                                                               const std::shared_ptr<UserJoinActivityModel>& join,
                                                               bool isNotify)
{
    auto card = std::make_shared<ActivityCenterView>(frame, viewType, list, join, isNotify);
    card->initControl();
    // _aModel was already chosen in the constructor; setData fills the controls from it.
    card->setData(card->_aModel);
    return card;
}

ActivityCenterView::ActivityCenterView(const Rect& frame, std::int32_t viewType, std::shared_ptr<ActivityListModel> list,
                                       std::shared_ptr<UserJoinActivityModel> join, bool isNotify)
    : View(frame),
      _aJoinModel(join ? std::move(join) : std::make_shared<UserJoinActivityModel>()),
      _aListModel(std::move(list)),
      _isNotify(isNotify),
      _viewType(viewType)
{
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
    setCornerRadius(5);
    setBorderWidth(0.2);
    setBorderColor(Color::gray());
    // viewType is used as the index into the list; a negative value, an index past the end or a
    // missing list leaves an empty activity.
    if (_aListModel && viewType >= 0 && std::size_t(viewType) < _aListModel->activityList.size())
        _aModel = _aListModel->activityList[std::size_t(viewType)];
    if (!_aModel)
        _aModel = std::make_shared<ActivityModel>();
}

void ActivityCenterView::initControl()
{
    const double w = bounds().width(), h = bounds().height();
    labelTitle_ = activityLabel(Rect { 15, 20, 200, 17 }, 17, Color::black());
    addSubview(labelTitle_);
    labelEndDate_ = activityLabel(Rect { 15, 47, 150, 12 }, 12, Color::black());
    addSubview(labelEndDate_);
    labelReceive_ = activityLabel(Rect { w - 165, 47, 150, 12 }, 12, Color::white(0, 0.6));
    labelReceive_->setTextAlignment(TextAlignment::Right);
    addSubview(labelReceive_);
    // The height keeps a 648:340 ratio: a card 300 wide gets a picture about 157 tall, below the
    // title (y 20) and the end date (y 47).
    imageActivity_ = ImageView::create(Rect { 0, 74, w, w * 340 / 648 });
    imageActivity_->setBackgroundColor(Color::clear());
    addSubview(imageActivity_);
    const double pictureBottom = imageActivity_->frame().maxY();
    const bool small = activity::screenClass() == ScreenClass::ThreeFive || activity::screenClass() == ScreenClass::Four;
    labelTime_ = activityLabel(Rect { 15, pictureBottom + (small ? 15 : 20), 250, 14 }, 14, Color::black());
    addSubview(labelTime_);
    // The scroll area and the description are given no frame here; layoutScrollArea sets both once
    // the card's form is known.
    _scrollViewContent = ScrollView::create();
    _scrollViewContent->setBackgroundColor(Color::clear());
    _labelContent = activityLabel(Rect {}, 14, Color::black());
    _labelContent->setTextAlignment(TextAlignment::Left);
    _labelContent->setNumberOfLines(0);
    _scrollViewContent->addSubview(_labelContent);
    addSubview(_scrollViewContent);

    const Size b = mainButtonSize();
    // Centred horizontally, 15 points above the card's bottom.
    buttonReceive_ = Button::create(Rect { (w - b.width) / 2, h - 15 - b.height, b.width, b.height });
    buttonReceive_->setBackgroundColor(kActivityOrange);
    buttonReceive_->setTitleColor(Color::white());
    buttonReceive_->setFont(Font::systemFont(14));
    buttonReceive_->setCornerRadius(mainButtonRadius());
    std::weak_ptr<ActivityCenterView> weak = self<ActivityCenterView>();
    buttonReceive_->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonReceive();
    });
    addSubview(buttonReceive_);

    // Right-aligned, its top 24 points above the main button's top.
    buttonCheck_ = Button::create(Rect { w - 75, buttonReceive_->frame().y() - 24, 60, 14 });
    buttonCheck_->setBackgroundColor(Color::clear());
    buttonCheck_->setTitle(std::string("查看详情"));
    buttonCheck_->setTitleColor(Color::black());
    buttonCheck_->setFont(Font::systemFont(14));
    buttonCheck_->setContentHorizontalAlignment(ControlContentHorizontalAlignment::Right);
    buttonCheck_->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonCheck();
    });
    addSubview(buttonCheck_);
}

void ActivityCenterView::styleMainButton(bool orange, bool enabled)
{
    buttonReceive_->setBackgroundColor(orange ? kActivityOrange : Color::gray());
    buttonReceive_->setEnabled(enabled);
}

void ActivityCenterView::layoutScrollArea(bool refresh)
{
    const double w = bounds().width();
    // layoutScrollArea reads the check button's visibility, so callers set that first.
    const bool withCheck = !_isNotify && !buttonCheck_->isHidden();
    const Area area = scrollArea(_isNotify, withCheck, refresh);
    _scrollViewContent->setFrame(Rect { 15, imageActivity_->frame().maxY() + area.offset, w - 30, area.height });
    // The height bound of 1e6 lets the description take as many lines as it needs at the area's
    // width; making the content size equal to the label's size lets the area scroll when the text
    // is taller than the area.
    const Size fitted = _labelContent->sizeThatFits(Size { w - 30, 1e6 });
    _labelContent->setFrame(Rect { 0, 0, w - 30, fitted.height });
    _scrollViewContent->setContentSize(_labelContent->frame().size);
}

void ActivityCenterView::setData(const std::shared_ptr<ActivityModel>& activityModel)
{
    // A null model is ignored and the card keeps its old content.
    if (!activityModel)
        return;
    _aModel = activityModel;
    const ActivityModel& a = *activityModel;
    const long days = activity::daysLeft(a.endValidTime);
    // Notice form: the time and taker labels and the check button are hidden; the main button
    // reads "查看详情" (view details) and is hidden when joinStatus is 1. Its colour and enabled state
    // are left as they were.
    if (_isNotify) {
        labelTitle_->setText(a.activityTitle.value_or(""));
        labelEndDate_->setText(activity::endDateText(days));
        labelReceive_->setHidden(true);
        labelTime_->setHidden(true);
        _labelContent->setText(a.activityDescription.value_or(""));
        buttonReceive_->setTitle(std::string("查看详情"));
        buttonCheck_->setHidden(true);
        buttonReceive_->setHidden(activity::integer(a.joinStatus) == 1);
        layoutScrollArea(false);
        imageActivity_->setImageWithURL(a.activityImageUrl.value_or(""), Image::named("image_recomend_header_image_default.png"));
        return;
    }
    const long category = activity::integer(a.activityCategory);
    const long joinType = activity::integer(a.joinType);
    // joinType 0 counts receptions, and every other type counts joins.
    const long takers = joinType == 0 ? activity::integer(a.receiveCount) : activity::integer(a.joinCount);
    const std::string line = activity::takerLine(joinType, takers);
    // Category 5 never shows the taker line, and neither does an empty line.
    labelReceive_->setHidden(category == 5 || line.empty());
    buttonCheck_->setHidden(a.detailUrl.value_or("").empty());
    labelTitle_->setText(activity::categoryTitle(category));
    labelEndDate_->setText(activity::endDateText(days));
    labelReceive_->setText(line);
    imageActivity_->setImageWithURL(a.activityImageUrl.value_or(""), Image::named("image_recomend_header_image_default.png"));
    // Here the activity's own title goes to the time label, while the top label shows the
    // category's title.
    labelTime_->setText(a.activityTitle.value_or(""));
    _labelContent->setText(a.activityDescription.value_or(""));

    // The main button's visibility, title, colour and enabled state come from the user's join
    // status and remaining uses together with the join type and days left; an empty title becomes
    // nullopt.
    const auto button = activity::mainButton(activity::integer(_aJoinModel->joinStatus),
                                             activity::integer(_aJoinModel->validUseCount), joinType, days);
    buttonReceive_->setHidden(button.hidden);
    buttonReceive_->setTitle(button.title.empty() ? std::nullopt : std::optional<std::string>(button.title));
    styleMainButton(button.orange, button.enabled);
    // Runs after the check button's visibility has been set above, which decides which area row is
    // used.
    layoutScrollArea(false);
}

void ActivityCenterView::refreshFrame()
{
    const double w = bounds().width(), h = bounds().height();
    labelReceive_->setFrame(Rect { w - 165, labelEndDate_->frame().y(), 150, 12 });
    // 15 below the end date, which is 47+12+15 = 74, the same top that initControl used.
    imageActivity_->setFrame(Rect { 0, labelEndDate_->frame().maxY() + 15, w, w * 340 / 648 });
    const bool small = activity::screenClass() == ScreenClass::ThreeFive || activity::screenClass() == ScreenClass::Four;
    labelTime_->setFrame(Rect { 15, imageActivity_->frame().maxY() + (small ? 15 : 20), 250, 14 });
    // The normal form takes the refresh row of the area tables; the notice form keeps its own row.
    layoutScrollArea(!_isNotify);
    const Size b = mainButtonSize();
    // The main button is placed before the check button, whose y is taken from it.
    buttonReceive_->setFrame(Rect { (w - b.width) / 2, h - 15 - b.height, b.width, b.height });
    buttonCheck_->setFrame(Rect { w - 75, buttonReceive_->frame().y() - 24, 60, 14 });
}

void ActivityCenterView::refreshData(std::int32_t joinType)
{
    // Always greys and disables the main button; only joinTypes 0, 2 and 3 also change the texts.
    styleMainButton(false, false);
    if (joinType == 2 || joinType == 3) {
        buttonReceive_->setTitle(std::string("已参加"));
        // The count comes from the join model, not the activity, plus one for this user: joinCount
        // 9 shows "10人已参加" (10 joined).
        labelReceive_->setText(std::to_string(activity::integer(_aJoinModel->joinCount) + 1) + "人已参加");
    } else if (joinType == 0) {
        buttonReceive_->setTitle(std::string("已领取"));
        labelReceive_->setText(std::to_string(activity::integer(_aJoinModel->receiveCount) + 1) + "人已领取");
    }
}

void ActivityCenterView::onButtonCheck()
{
    // Does nothing if the delegate has gone.
    if (auto d = _activityDelegate.lock())
        d->openWebview(_aModel);
}

void ActivityCenterView::onButtonReceive()
{
    // Hands over the button too, presumably so the delegate can act on it; with no delegate the
    // tap does nothing.
    if (auto d = _activityDelegate.lock())
        d->receive(_aModel, buttonReceive_);
}
