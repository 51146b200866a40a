/*
 * Builds every row of the stand-alone growth page from one cell class. The constructor creates all
 * controls, and the caller picks a row kind by calling its Postion method and then its Text method
 * (header, gift), or by calling setSplitLine alone (band). Controls of the other kinds stay in the
 * cell unplaced. The header's Text call starts a profile request that holds the cell weakly, and
 * an avatar tap goes through the weak growthDelegate to the page.
 */
#include "GrowthTableViewCell.h"

#include "ExView/HudOverlayView.h"
#include "MembershipRules.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/ui/Screen.h"
#include "services/ServicesUser.h"

#include <fmt/format.h>

namespace {
// Side of the square that the cartoon and the dial hand share, about 224.6 points.
constexpr double kCartoonSide = 292 / 1.3;
constexpr int kCartoonFrames = 172;

// Makes a clear-backed label in the given font and colour and adds it to the view; callers only
// set the frame and text.
std::shared_ptr<Label> label(const std::shared_ptr<View>& on, const Font& font, const Color& color)
{
    auto l = Label::create();
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(Color::clear());
    on->addSubview(l);
    return l;
}

// The cartoon's frames, decoded once for every header row.
const std::vector<Image>& cartoonFrames()
{
    // The static is filled on the first call only, so the 172 images load once and are shared by
    // every header built later.
    static const std::vector<Image> frames = [] {
        std::vector<Image> list;
        for (int i = 1; i <= kCartoonFrames; ++i)
            list.push_back(Image::named(fmt::format("GrowthCartoon{}.png", i)));
        return list;
    }();
    return frames;
}
} // namespace

std::shared_ptr<GrowthTableViewCell> GrowthTableViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<GrowthTableViewCell>(reuseIdentifier);
    // The cell's own button stores the handler, so a strong capture would keep the cell alive
    // through itself; the weak pointer can only be taken here, once make_shared owns the cell, not
    // in the constructor.
    std::weak_ptr<GrowthTableViewCell> weak = cell;
    cell->_btnHeadImage->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonHead();
    });
    return cell;
}

GrowthTableViewCell::GrowthTableViewCell(const std::string& reuseIdentifier)
    : GrowthDialCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clear());
    contentView()->setBackgroundColor(Color::clear());
    initCtrl();
}

void GrowthTableViewCell::initCtrl()
{
    auto c = contentView();
    _btnHeadImage = Button::create();
    c->addSubview(_btnHeadImage);
    _labelNick = label(c, Font::systemFont(17), Color::white());
    _imageViewSex = ImageView::create();
    c->addSubview(_imageViewSex);
    _labelUserTel = label(c, Font::systemFont(14), Color::white());
    _imageViewGrowthGif = ImageView::create();
    c->addSubview(_imageViewGrowthGif);
    // Not a new view: the progress view is _dialHand from the base, so the header layout places
    // that same view over the cartoon.
    _imageViewGrowthProcess = _dialHand;
    c->addSubview(_imageViewGrowthProcess);
    _labelProcessDesc = label(c, Font::boldSystemFont(17), Color::white());
    _labelProcessDesc->setTextAlignment(TextAlignment::Center);
    _labelDescribe = label(c, Font::systemFont(14), Color::white());
    _labelDescribe->setTextAlignment(TextAlignment::Center);
    _labelDescribe->setNumberOfLines(0);
    _labelDescribe->setLineBreakMode(LineBreakMode::CharWrap);
    _imageAward = ImageView::create();
    c->addSubview(_imageAward);
    _labelName = label(c, Font::systemFont(14), Color::white());
    _labelName->setNumberOfLines(0);
    _labelName->setLineBreakMode(LineBreakMode::WordWrap);
    _labelLine = label(c, Font::systemFont(12), Color::white());
    _labelLineText = label(c, Font::systemFont(12), Color::white());
}

void GrowthTableViewCell::setUserAndGrowthCellPostion()
{
    const double W = Screen::width();
    // Fixed header geometry: a 44-point round avatar, the nickname to its right, and the gender
    // icon 10 points after the nickname's 80-point frame until showUser resizes it.
    _btnHeadImage->setFrame(Rect(15, 25, 44, 44));
    _btnHeadImage->setCornerRadius(22);
    _btnHeadImage->setClipsToBounds(true);
    _btnHeadImage->setBorderWidth(1);
    _btnHeadImage->setBorderColor(Color::white(1, 0.8));
    _btnHeadImage->setImage(Image::named("UndefinedHeadImg.png"));
    _labelNick->setFrame(Rect(69, 27, 80, 17));
    _imageViewSex->setFrame(Rect(_labelNick->frame().maxX() + 10, 27, 13, 13));
    _labelUserTel->setFrame(Rect(69, 52, W - 95, 18));
    // Centred 90 points down: on a 375-point screen x = (375 - 224.6) / 2 ≈ 75.2 and the bottom is
    // 314.6, so the progress text sits at 264.6 and the description ends at 424.6, inside the
    // 435-point header row.
    const Rect square((W - kCartoonSide) / 2, 90, kCartoonSide, kCartoonSide);
    _imageViewGrowthGif->setFrame(square);
    _imageViewGrowthProcess->setFrame(square);
    _labelProcessDesc->setFrame(Rect(0, square.maxY() - 50, W, 20));
    _labelDescribe->setFrame(Rect(15, square.maxY() + 20, W - 30, 90));
}

void GrowthTableViewCell::setUserAndGrowthCellText(const std::shared_ptr<GrowthValueModel>& growth)
{
    // A null record is drawn as a default-constructed model, so the labels and dial still get
    // values.
    const GrowthValueModel empty;
    const GrowthValueModel& g = growth ? *growth : empty;

    auto me = self<GrowthTableViewCell>();
    // The overlay covers the cell until the request ends; both callbacks hide it, and a cell
    // already released skips that work.
    HudOverlayView::showDefaultLoadingAlertOnView(me, "加载中...", false, false);
    std::weak_ptr<GrowthTableViewCell> weak = me;
    ServicesUser::getMyInfo(
        [weak](std::shared_ptr<UserModel> user) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->self(), true);
            if (!user)
                return;
            membership::showUser(*user, *s->_btnHeadImage, *s->_labelNick, *s->_imageViewSex);
            // The line under the nickname shows the configured cinema name, or nothing when none
            // is set.
            s->_labelUserTel->setText(Config::getCinemaName().value_or(""));
        },
        [weak](const Error&) {
            if (auto s = weak.lock())
                HudOverlayView::hideAlertFromView(s->self(), true);
        });

    _imageViewGrowthGif->setAnimationImages(cartoonFrames());
    // 172 frames over 12 seconds gives about 14 frames a second.
    _imageViewGrowthGif->setAnimationDuration(12);
    _imageViewGrowthGif->setAnimationRepeatCount(0);
    _imageViewGrowthGif->startAnimating();

    startDial(g.ringDegrees());
    _labelProcessDesc->setText(membership::progressText(g));
    _labelDescribe->setAttributedText(membership::giftDescription(g, { Font::boldSystemFont(17), Color::white() },
                                                                  { Font::systemFont(14), Color::white(1, 0.8) }, 10));
}

void GrowthTableViewCell::setAwardPostion()
{
    _imageAward->setFrame(Rect(15, 23, 27, 27));
    _labelName->setFrame(Rect(52, 16, Screen::width(), 74));
}

void GrowthTableViewCell::setAwardCellText(const std::shared_ptr<GrowthCardDetialModel>& gift)
{
    _imageAward->setImage(Image::named("image_icon3.png"));
    _labelName->setText(membership::awardText(gift ? gift->giftName : std::nullopt, gift ? gift->validEndTime : std::nullopt));
    Tool::setLabelSpacing(_labelName, 2, TextAlignment::Left);
    _labelLine->setFrame(Rect(0, 73, Screen::width(), 1));
    _labelLine->setBackgroundColor(Color::white(1, 0.1));
}

void GrowthTableViewCell::setSplitLine(const std::string& text)
{
    // Exact match only; the page passes this text for row 1.
    if (text != "可使用的优惠")
        return;
    const double W = Screen::width();
    _labelLine->setFrame(Rect(0, 0, W, 20));
    _labelLine->setBackgroundColor(Color::white(1, 0.1));
    _labelLineText->setFrame(Rect(15, 5, W / 2, 12));
    _labelLineText->setTextAlignment(TextAlignment::Left);
    _labelLineText->setText(text);
}

void GrowthTableViewCell::onButtonHead()
{
    // The delegate is held weakly; once the page is gone, a tap does nothing.
    if (auto d = _growthDelegate.lock())
        d->onButtonHead();
}
