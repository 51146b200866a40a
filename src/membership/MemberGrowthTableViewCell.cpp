/*
 * Draws the rows of the membership view's growth task page with one cell class whose constructor
 * creates and places the progress controls once. The caller then fills a row with
 * setGrowthCellText, with setSplitLine, or with setAwardPostion followed by setAwardCellText. The
 * cartoon's loop-end callback stops it after one pass, and the ring view is the base class's dial
 * hand, passed the record's angle through startDial.
 */
#include "MemberGrowthTableViewCell.h"

#include "MembershipRules.h"
#include "core/Tool.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kMemberCartoonSide = 292 / 1.3;
constexpr double kCartoonTop = 60;
} // namespace

MemberGrowthTableViewCell::MemberGrowthTableViewCell(const std::string& reuseIdentifier)
    : GrowthDialCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    initCtrl();
}

void MemberGrowthTableViewCell::initCtrl()
{
    const double W = Screen::width();
    auto c = contentView();
    // On a 375-point screen the square runs from y 60 to about 284.6, the progress text sits at
    // 234.6 and the description starts at 319.6.
    const Rect square((W - kMemberCartoonSide) / 2, kCartoonTop, kMemberCartoonSide, kMemberCartoonSide);
    _imageViewGif = GifImageView::create(square);
    c->addSubview(_imageViewGif);
    // The ring is not a new view but _dialHand from the base class.
    _imageViewRing = _dialHand;
    _imageViewRing->setFrame(square);
    c->addSubview(_imageViewRing);

    _labelProcess = Label::create(Rect(0, square.maxY() - 50, W, 20));
    _labelProcess->setTextColor(Color::white());
    _labelProcess->setFont(Font::boldSystemFont(17));
    _labelProcess->setTextAlignment(TextAlignment::Center);
    _labelProcess->setBackgroundColor(Color::clear());
    c->addSubview(_labelProcess);

    _labelDescribe = Label::create(Rect(15, square.maxY() + 35, W - 30, 80));
    _labelDescribe->setTextColor(Color::white(0, 0.6));
    _labelDescribe->setTextAlignment(TextAlignment::Center);
    _labelDescribe->setNumberOfLines(0);
    _labelDescribe->setBackgroundColor(Color::clear());
    c->addSubview(_labelDescribe);

    _imageAward = ImageView::create();
    c->addSubview(_imageAward);
    _labelAward = Label::create();
    _labelAward->setTextColor(Color::white(0, 0.6));
    _labelAward->setFont(Font::systemFont(14));
    _labelAward->setNumberOfLines(0);
    _labelAward->setBackgroundColor(Color::clear());
    c->addSubview(_labelAward);
    // This one label is the 10-point top strip of the progress row, the section line or note, or
    // the 1-point divider of an award row, depending on which setter ran.
    _labelLine = Label::create();
    _labelLine->setBackgroundColor(membership::kBackground);
    c->addSubview(_labelLine);
}

void MemberGrowthTableViewCell::setGrowthCellText(const std::shared_ptr<GrowthValueModel>& growth)
{
    const GrowthValueModel empty;
    const GrowthValueModel& g = growth ? *growth : empty;
    // A null record falls back to an empty model's values, which still give a target for
    // startDial.
    const long target = g.ringDegrees();
    _labelLine->setFrame(Rect(0, 0, Screen::width(), 10));

    // The cartoon starts only when the resource exists and decodes; otherwise the ring and texts
    // are still set.
    if (auto data = Resources::data("growth.gif"); data && _imageViewGif->setGifData(*data)) {
        std::weak_ptr<MemberGrowthTableViewCell> weak = self<MemberGrowthTableViewCell>();
        // The player belongs to this cell, so the callback holds the cell weakly to avoid a cycle.
        _imageViewGif->setOnLoopEnd([weak](GifImageView& player, int) {
            if (auto self = weak.lock())
                self->animationWillRepeat(player);
        });
        _imageViewGif->startGif();
    }
    startDial(target);
    _labelProcess->setText(membership::progressText(g));
    _labelDescribe->setAttributedText(membership::giftDescription(g, { Font::boldSystemFont(16), Color::black() },
                                                                  { Font::systemFont(15), Color::white(0, 0.6) }, 6));
}

void MemberGrowthTableViewCell::animationWillRepeat(GifImageView& player)
{
    Log::line("\nanimationWillRepeat");
    player.stopGif();
}

void MemberGrowthTableViewCell::setSplitLine(const std::string& text)
{
    const double W = Screen::width();
    if (text == "有效的成长奖励") {
        _labelLine->setFrame(Rect(0, 0, W, 30));
        _labelLine->setFont(Font::systemFont(12));
        _labelLine->setTextColor(Color::white(0, 0.6));
        _labelLine->setTextAlignment(TextAlignment::Left);
        // Four leading spaces give the text a left inset, since the label spans the full width.
        _labelLine->setText("    " + text);
    } else {
        // Any other text gets a 60-point centred line in a paler grey.
        _labelLine->setFrame(Rect(0, 0, W, 60));
        _labelLine->setFont(Font::boldSystemFont(14));
        _labelLine->setTextAlignment(TextAlignment::Center);
        _labelLine->setTextColor(Color::white(0, 0.4));
        _labelLine->setText(text);
    }
}

void MemberGrowthTableViewCell::setAwardPostion()
{
    _imageAward->setFrame(Rect(15, 23, 27, 27));
    _labelAward->setFrame(Rect(52, 14, Screen::width(), 74));
}

void MemberGrowthTableViewCell::setAwardCellText(const std::shared_ptr<NewsCommonListModel>& award)
{
    _imageAward->setImage(Image::named("image_icon1"));
    // A null award, or one without coupon info, gives awardText an empty name and end date.
    const auto& coupon = award ? award->couponInfo : nullptr;
    _labelAward->setText(membership::awardText(coupon ? coupon->couponName : std::nullopt,
                                               coupon ? coupon->validEndDate : std::nullopt));
    Tool::setLabelSpacing(_labelAward, 2, TextAlignment::Left);
    _labelLine->setFrame(Rect(0, 73, Screen::width(), 1));
}
