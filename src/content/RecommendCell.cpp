/*
 * Builds and lays out the article row. create makes the cell, and build adds every subview once,
 * wiring taps through send, which calls the chosen RecommendCellDelegate member on the weakly held
 * cellDeleagte and does nothing once that delegate is gone. The list then fills the fields and
 * calls updateFrame, which stacks header, picture, title, summary and bar from top to bottom, each
 * placed from the frame above it. heartbeatView is a standalone scale animation, and
 * recommendCellOf finds a control's row through its superviews.
 */
#include "RecommendCell.h"

#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemAlert.h"

namespace {
const Color kSmallText = Color::fromFloats(0.4235, 0.4235, 0.4235);
const Color kSummaryText = Color::fromFloats(0.3843, 0.3882, 0.4);
const Color kRecommendBand = Color::fromFloats(0.9569, 0.9333, 0.9020);
// Used as a width or height no text reaches, so measuring is limited on one axis only.
constexpr double kRecommendUnbounded = 1e6;
} // namespace

std::shared_ptr<RecommendCell> RecommendCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<RecommendCell>(reuseIdentifier);
    cell->build();
    return cell;
}

RecommendCell::RecommendCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
}

template <typename F>
void RecommendCell::send(F f, const std::shared_ptr<View>& sender)
{
    // Calls the member pointer f on the delegate; a released delegate drops the tap.
    if (auto delegate = cellDeleagte.lock())
        (delegate.get()->*f)(sender);
}

void RecommendCell::build()
{
    const Font small = Font::systemFont(12);
    const Font common = Font::systemFont(16);
    auto content = contentView();
    // Every handler captures the cell weakly, since the controls that hold the handlers are owned
    // by the cell.
    std::weak_ptr<RecommendCell> weak = self<RecommendCell>();

    imageViewUserLogo = ImageView::create(Rect { 15, 20, 33, 33 });
    imageViewUserLogo->setCornerRadius(33 / 2.0);
    imageViewUserLogo->setClipsToBounds(true);
    imageViewUserLogo->setUserInteractionEnabled(true);
    imageViewUserLogo->addGestureRecognizer(TapGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->send(&RecommendCellDelegate::touchUpUserLogo, self->imageViewUserLogo);
    }));
    content->addSubview(imageViewUserLogo);

    buttonNick = Button::create();
    buttonNick->setBackgroundColor(Color::white());
    buttonNick->setFont(common);
    buttonNick->setTitleColor(Color::black());
    buttonNick->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->send(&RecommendCellDelegate::touchUpNick, self->buttonNick);
    });
    content->addSubview(buttonNick);

    labelRole = Label::create();
    labelRole->setFont(small);
    labelRole->setTextColor(kSmallText);
    labelRole->setBackgroundColor(Color::clear());
    content->addSubview(labelRole);

    labelPublishTime = Label::create();
    labelPublishTime->setBackgroundColor(Color::clear());
    labelPublishTime->setTextColor(kSmallText);
    labelPublishTime->setFont(small);
    content->addSubview(labelPublishTime);

    labelType = Label::create();
    labelType->setBackgroundColor(Color::clear());
    labelType->setTextColor(kSmallText);
    labelType->setFont(small);
    labelType->setLineBreakMode(LineBreakMode::TruncateMiddle);
    content->addSubview(labelType);

    buttonDelete = Button::create();
    buttonDelete->setTitle("删除");
    buttonDelete->setTitleColor(kSmallText);
    buttonDelete->setFont(small);
    buttonDelete->setContentHorizontalAlignment(ControlContentHorizontalAlignment::Right);
    buttonDelete->setTitleEdgeInsets(EdgeInsets { 15, 0, 0, 15 });
    buttonDelete->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->showDeleteQuestion();
    });
    content->addSubview(buttonDelete);

    viewOfImageContainer = View::create();
    content->addSubview(viewOfImageContainer);

    labelTitle = Label::create();
    labelTitle->setBackgroundColor(Color::clear());
    labelTitle->setLineBreakMode(LineBreakMode::TruncateTail);
    labelTitle->setNumberOfLines(2);
    labelTitle->setTextAlignment(TextAlignment::Left);
    labelTitle->setFont(common);
    content->addSubview(labelTitle);

    labelSummary = Label::create();
    labelSummary->setBackgroundColor(Color::clear());
    labelSummary->setLineBreakMode(LineBreakMode::TruncateTail);
    labelSummary->setNumberOfLines(3);
    labelSummary->setTextColor(kSummaryText);
    labelSummary->setFont(common);
    labelSummary->setTag(kSummaryTag);
    content->addSubview(labelSummary);

    // A 10-point image inset on each side of the 53-point frame leaves 33 points for the image.
    // The handler holds the button weakly and passes it as sender, so the delegate can find the
    // row.
    auto barButton = [&](const char* image, auto callback) {
        auto button = Button::create();
        button->setImage(Image::named(image));
        button->setImageEdgeInsets(EdgeInsets { 10, 10, 10, 10 });
        std::weak_ptr<Button> weakButton = button;
        button->addTarget(ControlEvent::TouchUpInside, [weak, callback, weakButton](Control&) {
            auto self = weak.lock();
            auto sender = weakButton.lock();
            if (self && sender)
                self->send(callback, sender);
        });
        content->addSubview(button);
        return button;
    };
    buttonShare = barButton("button_news_share.png", &RecommendCellDelegate::touchUpShare);
    buttonLike = barButton("button_heart_gray.png", &RecommendCellDelegate::touchUpLikeArticle);

    labelLike = Label::create();
    labelLike->setFont(small);
    labelLike->setTextColor(kSmallText);
    labelLike->setTag(kLikeCountTag);
    content->addSubview(labelLike);

    buttonComment = barButton("newsComment.png", &RecommendCellDelegate::touchUpComment);

    labelComment = Label::create();
    labelComment->setTextAlignment(TextAlignment::Right);
    labelComment->setFont(small);
    labelComment->setTextColor(kSmallText);
    content->addSubview(labelComment);

    viewSeq = View::create();
    viewSeq->setBackgroundColor(kRecommendBand);
    content->addSubview(viewSeq);

    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void RecommendCell::showDeleteQuestion()
{
    std::weak_ptr<RecommendCell> weak = self<RecommendCell>();
    // Only index 1, the second button, confirms; the first button or any other index sends
    // nothing.
    SystemAlert::create("", "确定删除吗？", { "取消", "删除" }, [weak](SystemAlert&, long index) {
        if (index != 1)
            return;
        if (auto self = weak.lock())
            self->send(&RecommendCellDelegate::touchUpDelete, self->buttonDelete);
    })->show();
}

void RecommendCell::updateFrame()
{
    const double w = Device::current().screenWidth();
    const Rect logo = imageViewUserLogo->frame();

    const Size nick = Tool::boundingRectWithSize(buttonNick->currentTitle(), buttonNick->font(), Size { 200, 15 });
    // The nickname sits 15 points right of the picture: with the picture at 15 and 33 wide, x is
    // 63, and its size is measured within 200 × 15.
    buttonNick->setFrame(Rect { logo.maxX() + 15, logo.y(), nick.width, nick.height });
    const Rect nickFrame = buttonNick->frame();
    labelRole->setFrame(Rect { nickFrame.maxX() + 15, nickFrame.y() + 4, 100, 15 });

    Size time {};
    // An empty time keeps a zero size and a zero gap below, so the type label starts right under
    // the nickname.
    if (!labelPublishTime->text().empty())
        time = Size { Tool::boundingRectWithSize(labelPublishTime->text(), labelPublishTime->font(), Size { 200, 15 }).width,
                      15 };
    labelPublishTime->setFrame(Rect { nickFrame.x(), nickFrame.maxY(), time.width, time.height });
    const Rect timeFrame = labelPublishTime->frame();
    const double gap = timeFrame.width() > 0 ? 15 : 0;
    // Example: a time 60 wide puts the type at 63 + 60 + 15 = 138; on a 320-point screen with the
    // delete button shown, the type is 150 wide instead of 160.
    const bool narrow = !buttonDelete->isHidden() && w <= 320;
    labelType->setFrame(Rect { timeFrame.maxX() + gap, timeFrame.y(), narrow ? 150.0 : 160.0, 15 });
    if (!buttonDelete->isHidden())
        buttonDelete->setFrame(Rect { w - 80, timeFrame.y() - 15, 80, 30 });

    double areaBottom = logo.maxY();
    if (displayImageType == 2) {
        viewOfImageContainer->setHidden(true);
    } else {
        const double pictureWidth = w - 24;
        // The picture keeps the image's aspect ratio 12 points in from each side: 375 points wide
        // with an 800 × 600 image gives 351 × 263.25. A zero width gives zero height.
        const double pictureHeight = articleImageWidht > 0 ? pictureWidth * articleImageHeight / articleImageWidht : 0;
        viewOfImageContainer->setHidden(false);
        viewOfImageContainer->setFrame(Rect { 12, logo.maxY() + 20, pictureWidth, pictureHeight });
        // The zoom view is made only once, at the first layout with pictures; later layouts resize
        // the container but keep its pictures and its frame.
        if (articleImageList && !articleImageList->empty() && !zoomImageView) {
            zoomImageView = ZoomImageView::create(Rect { 0, 0, pictureWidth, pictureHeight });
            std::vector<ZoomImageView::Picture> pictures;
            for (const auto& p : *articleImageList)
                if (p)
                    pictures.push_back({ p->imageUrl, p->aside });
            zoomImageView->setImageArray(pictures, std::to_string(articleId));
            viewOfImageContainer->addSubview(zoomImageView);
        }
        areaBottom = viewOfImageContainer->frame().maxY();
    }

    double y = areaBottom + 20;
    if (!labelTitle->text().empty()) {
        labelTitle->setHidden(false);
        labelTitle->setFrame(Rect { 15, y, w - 30, 20 });
        // sizeToFit within the two-line limit fixes the height, and the summary follows 10 points
        // below.
        labelTitle->sizeToFit();
        y = labelTitle->frame().maxY() + 10;
    } else {
        labelTitle->setHidden(true);
    }

    const Font& summaryFont = labelSummary->font();
    const double line = Tool::boundingRectWithSize(labelSummary->text(), summaryFont, Size { kRecommendUnbounded, 20 }).height;
    const double full = Tool::boundingRectWithSize(labelSummary->text(), summaryFont, Size { w - 30, kRecommendUnbounded }).height;
    labelSummary->setFrame(Rect { 15, y, w - 30, std::min(full, 3 * line) });

    const double barY = labelSummary->frame().maxY() + 10;
    buttonShare->setFrame(Rect { 5, barY, 53, 53 });
    buttonLike->setFrame(Rect { buttonShare->frame().maxX() + 6, barY, 53, 53 });
    labelLike->setFrame(Rect { buttonLike->frame().maxX(), barY, 53, 53 });
    // Zero counts, for likes here and comments below, are shown as an empty label.
    if (labelLike->text() == "0")
        labelLike->setText("");
    buttonComment->setFrame(Rect { w - 5 - 53, barY, 53, 53 });
    // The comment count ends 3 points inside the comment button, with its text right-aligned
    // against it.
    labelComment->setFrame(Rect { buttonComment->frame().x() - 50, barY, 53, 53 });
    labelComment->setTextAlignment(TextAlignment::Right);
    if (labelComment->text() == "0")
        labelComment->setText("");
    viewSeq->setFrame(Rect { 0, buttonShare->frame().maxY() + 10, w, 10 });
    // The row height follows: the content height is barY + 53 + 10 + 10, the band's bottom.
    contentView()->setFrame(Rect { 0, 0, w, viewSeq->frame().maxY() });
}

void RecommendCell::heartbeatView(const std::shared_ptr<View>& view, double duration)
{
    // With maxSize 0.8 the scales run 0.8, 0.8, 0.5, 1.0; duration sets the number of 0.4 s beats,
    // e.g. 1.2 s gives 3.
    heartbeatView(view, duration, 0.8, 0.4);
}

void RecommendCell::heartbeatView(const std::shared_ptr<View>& view, double duration, double maxSize,
                                  double durationPerBeat)
{
    // Beats of 0.1 s or less, zero included, are refused, which keeps the division below from
    // running by zero.
    if (!view || durationPerBeat <= 0.1)
        return;
    KeyframeAnimation beat;
    for (double s : { 0.8, maxSize, maxSize - 0.3, 1.0 })
        beat.values.push_back(Transform::makeScale(s, s));
    beat.keyTimes = { 0.05, 0.2, 0.6, 1.0 };
    beat.fillForwards = true;
    beat.duration = durationPerBeat;
    beat.repeatCount = static_cast<float>(duration / durationPerBeat);
    view->addKeyframeAnimation(kHeartbeatKey, beat);
}

std::shared_ptr<RecommendCell> recommendCellOf(const std::shared_ptr<View>& control)
{
    // The search starts at the control's superview and stops at the first RecommendCell above it;
    // a null control or no such ancestor gives null.
    for (auto v = control ? control->superview() : nullptr; v; v = v->superview())
        if (auto cell = std::dynamic_pointer_cast<RecommendCell>(v))
            return cell;
    return nullptr;
}
