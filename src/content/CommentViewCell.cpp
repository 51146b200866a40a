/*
 * Builds and lays out one comment row and the quoted floors inside it. fill copies a CommentInfo
 * into the row's controls and rebuilds one CommentReplyView per reply, numbered from 1. Each floor
 * is laid out by its own updateFrame first, so its height is known. The row's updateFrame then
 * stacks the floors in a rounded box and places the text and the band below it. The content view's
 * height that results is what the page uses as the row height. Taps reach the delegate through
 * weak references, and commentCellOf walks up the superviews to map a tapped control back to its
 * row.
 */
#include "CommentViewCell.h"

#include "core/Tool.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <cstdio>

namespace {
const Color kGray = Color::rgb(175, 175, 177);
const Color kCellBand = Color::rgb(247, 241, 236);
const Color kFloorLine = Color::rgb(222, 216, 212);
const Color kDeleted = Color::fromFloats(0, 0, 0, 0.4);
// Height bound for text measurement, large enough that only the width limits the measured size.
constexpr double kCellUnbounded = 1e6;

// Each label here starts with a clear background, so the white content view or the floors' band
// colour shows through it.
std::shared_ptr<Label> makeLabel(const Font& font, const Color& color)
{
    auto label = Label::create();
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    return label;
}
} // namespace

// --- Floor ----------------------------------------------------------------------------------

std::shared_ptr<CommentReplyView> CommentReplyView::create()
{
    auto floor = std::make_shared<CommentReplyView>();
    // The object must already be owned by a shared_ptr before build runs, so construction happens
    // in two steps here.
    floor->build();
    return floor;
}

// Subviews are added once the floor is owned: a view added in the constructor would have no
// superview to convert its frame through (it draws, but cannot be found or hit on screen).
void CommentReplyView::build()
{
    // The text label's font and colour set here are set again by updateFrame, which switches
    // between 14 and 12 points depending on isDeleted.
    labelNumber = makeLabel(Font::systemFont(11), Color::black());
    labelNumber->setTextAlignment(TextAlignment::Center);
    labelNickName = makeLabel(Font::systemFont(17), Color::black());
    labelUserRole = makeLabel(Font::systemFont(11), kGray);
    labelCommentContent = makeLabel(Font::systemFont(14), Color::black());
    // Tag 1001 marks a floor's text label; the row's own text label uses kContentTag, which is
    // 1000.
    labelCommentContent->setTag(1001);
    labelCommentContent->setTextAlignment(TextAlignment::Left);
    // Zero lines with character wrapping lets the text grow to any height; updateFrame measures
    // the text to size the frame.
    labelCommentContent->setNumberOfLines(0);
    labelCommentContent->setLineBreakMode(LineBreakMode::CharWrap);
    for (const auto& label : { labelNumber, labelNickName, labelUserRole, labelCommentContent })
        addSubview(label);
}

// Each branch sets every property the other branch changes, so a floor can be laid out again after
// isDeleted flips. The floor's height ends at the bottom of its text label. The deleted form is 24
// + 12 = 36 tall. The normal form with a 15-point nickname and 40 points of text is 22 + 15 + 15 +
// 40 = 92 tall.
void CommentReplyView::updateFrame()
{
    const double w = Screen::width();
    // The number label sits in the same place in both forms; only its colour changes.
    labelNumber->setFrame({ 8, 24, 33, 11 });
    if (isDeleted) {
        labelNumber->setTextColor(kDeleted);
        labelNickName->setHidden(true);
        labelUserRole->setHidden(true);
        labelCommentContent->setFont(Font::systemFont(12));
        labelCommentContent->setTextColor(kDeleted);
        labelCommentContent->setFrame({ 58, 24, 200, 12 });
    } else {
        labelNumber->setTextColor(Color::black());
        labelNickName->setHidden(false);
        labelUserRole->setHidden(false);
        labelCommentContent->setFont(Font::systemFont(14));
        labelCommentContent->setTextColor(Color::black());
        // The nickname is measured within a 300 × 15 box, and the role label starts 7 points after
        // the measured width.
        const Size nick = Tool::boundingRectWithSize(labelNickName->text(), labelNickName->font(), { 300, 15 });
        labelNickName->setFrame({ 58, 22, nick.width, nick.height });
        labelUserRole->setFrame({ 58 + nick.width + 7, 22 + 7, 100, 11 });
        // The available width is the screen less a 20-point right margin and the 58-point left
        // column that holds the number.
        const Size text = Tool::boundingRectWithSize(labelCommentContent->text(), Font::systemFont(14),
                                                     { w - 20 - 58, kCellUnbounded });
        labelCommentContent->setFrame({ 58, 22 + nick.height + 15, text.width, text.height });
    }
    const Rect t = labelCommentContent->frame();
    // A width of w − 14 matches the replies box, which is inset 7 points on each side of the row.
    setFrame({ 0, 0, w - 14, t.origin.y + t.size.height });
}

// --- Row ------------------------------------------------------------------------------------

std::shared_ptr<CommentViewCell> CommentViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<CommentViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

CommentViewCell::CommentViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
}

// Handlers capture the row weakly and look up the delegate at tap time. A delegate set after
// build, as the page does on every dequeue, is therefore the one that gets called.
void CommentViewCell::build()
{
    auto content = contentView();
    std::weak_ptr<CommentViewCell> weak = self<CommentViewCell>();

    imageUserLogo = ImageView::create();
    imageUserLogo->setClipsToBounds(true);
    // A radius of 17 on the 33 × 33 frame set by updateFrame draws the avatar as a circle.
    imageUserLogo->setCornerRadius(17);
    imageUserLogo->setUserInteractionEnabled(true);
    imageUserLogo->addGestureRecognizer(TapGestureRecognizer::create([weak](GestureRecognizer&) {
        auto self = weak.lock();
        if (auto d = self ? self->deleagte.lock() : nullptr)
            d->touchUpUserLogo(self->imageUserLogo);
    }));
    content->addSubview(imageUserLogo);

    buttonNickName = Button::create();
    buttonNickName->setBackgroundColor(Color::white());
    buttonNickName->setFont(Font::systemFont(17));
    buttonNickName->setTitleColor(Color::black());
    buttonNickName->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        auto self = weak.lock();
        if (auto d = self ? self->deleagte.lock() : nullptr)
            d->touchUpNick(self->buttonNickName);
    });
    content->addSubview(buttonNickName);

    labelUserRole = makeLabel(Font::systemFont(10), kGray);
    content->addSubview(labelUserRole);
    labelPublishTime = makeLabel(Font::systemFont(10), kGray);
    content->addSubview(labelPublishTime);

    buttonLike = Button::create();
    buttonLike->setContentMode(ContentMode::ScaleAspectFit);
    buttonLike->setTintColor(Color::white());
    buttonLike->setImageEdgeInsets({ 10, 5, 10, 5 });
    buttonLike->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        auto self = weak.lock();
        if (auto d = self ? self->deleagte.lock() : nullptr)
            d->touchUpLike(self->buttonLike);
    });
    content->addSubview(buttonLike);

    labelLikeCount = makeLabel(Font::systemFont(10), kGray);
    labelLikeCount->setTextAlignment(TextAlignment::Right);
    labelLikeCount->setTag(kLikeCountTag);
    content->addSubview(labelLikeCount);

    imageAttitude = ImageView::create();
    // The attitude icon stays hidden until fill sees an attitude of 1 or −1.
    imageAttitude->setHidden(true);
    content->addSubview(imageAttitude);

    labelCommentContent = makeLabel(Font::systemFont(14), Color::black());
    labelCommentContent->setTextAlignment(TextAlignment::Left);
    labelCommentContent->setNumberOfLines(0);
    labelCommentContent->setLineBreakMode(LineBreakMode::CharWrap);
    labelCommentContent->setTag(kContentTag);
    content->addSubview(labelCommentContent);

    // viewSeq is the 8-point band at the foot of the row, drawn in the same colour as the floors
    // box.
    viewSeq = View::create();
    viewSeq->setBackgroundColor(kCellBand);
    content->addSubview(viewSeq);

    content->setBackgroundColor(Color::white());
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

// Used both by fill and directly by the page for an optimistic like. It only redraws the controls
// and never changes the CommentInfo.
void CommentViewCell::drawLike(bool liked, std::int64_t count)
{
    buttonLike->setImage(Image::named(liked ? "button_heart_red.png" : "button_heart_gray.png"));
    // A count of 0 or below hides the label; setText runs only for counts of 1 or more.
    labelLikeCount->setHidden(count < 1);
    if (count >= 1)
        labelLikeCount->setText(std::to_string(count));
}

void CommentViewCell::fill(const CommentInfo& comment, bool loadAvatar)
{
    // A sizing fill (loadAvatar false) shows the placeholder and starts no download.
    const Image placeholder = Image::named("image_user_logo_default.png");
    if (loadAvatar)
        imageUserLogo->setImageWithURL(comment.userLogoUrl, placeholder);
    else
        imageUserLogo->setImage(placeholder);
    buttonNickName->setTitle(comment.nickName);
    labelUserRole->setText(comment.roleName);
    labelPublishTime->setText(comment.publishTime);
    drawLike(comment.isLike, comment.likeCount);
    // An attitude of 1 or −1 picks the support or against image, and 0 hides the icon. Any other
    // value leaves the icon as the previous fill set it.
    if (comment.attitude == 1) {
        imageAttitude->setHidden(false);
        imageAttitude->setImage(Image::named("button_attitude_support_bg.png"));
    } else if (comment.attitude == -1) {
        imageAttitude->setHidden(false);
        imageAttitude->setImage(Image::named("button_attitude_against_bg.png"));
    } else if (comment.attitude == 0) {
        imageAttitude->setHidden(true);
    }
    labelCommentContent->setText(comment.commentContent);

    // A refilled row must not keep the floors of the comment it showed before.
    if (repliesView) {
        repliesView->removeFromSuperview();
        repliesView = nullptr;
    }
    // The old floors are dropped here and rebuilt below; the box that holds them is rebuilt by
    // updateFrame.
    repliesList.clear();
    std::weak_ptr<CommentViewCell> weak = self<CommentViewCell>();
    int number = 1;
    for (const auto& reply : comment.repliesList) {
        auto floor = CommentReplyView::create();
        char text[32];
        // Floors are numbered 1, 2, 3… in the order of comment.repliesList.
        std::snprintf(text, sizeof text, "%d 楼", number++);
        floor->labelNumber->setText(text);
        // A null reply, or one whose commentState is 0, is drawn in the deleted form, which shows
        // only the number and the fixed text.
        if (reply && reply->commentState != 0) {
            floor->labelNickName->setText(reply->nickName);
            floor->labelUserRole->setText(reply->roleName);
            floor->labelCommentContent->setText(reply->commentContent);
        } else {
            floor->labelCommentContent->setText(CommentReplyView::kDeletedText);
            floor->isDeleted = true;
        }
        // The floor is laid out now so its frame height is ready when the row's updateFrame stacks
        // the floors.
        floor->updateFrame();
        std::weak_ptr<CommentReplyView> weakFloor = floor;
        floor->addGestureRecognizer(TapGestureRecognizer::create([weak, weakFloor](GestureRecognizer&) {
            auto self = weak.lock();
            auto f = weakFloor.lock();
            // The tap fires only while the row, the floor and the delegate all still exist.
            if (auto d = self && f ? self->deleagte.lock() : nullptr)
                d->touchUpReplyView(f);
        }));
        repliesList.push_back(floor);
    }
    // This must run after the floors are built, because updateFrame reads repliesList.
    updateFrame();
}

// With a 17-point nickname, b = 17 + 17 + 6 + 11 = 51, which is the bottom of the time label. With
// no floors the text starts 30 below that, at 81. The band then sits at 81 + text + 25, and the
// content view ends at 81 + text + 33, the band's bottom edge.
void CommentViewCell::updateFrame()
{
    const double w = Screen::width();
    imageUserLogo->setFrame({ 15, 20, 33, 33 });
    // The title falls back to empty text when none is set, which gives a nickname of zero width.
    const Size nick = Tool::boundingRectWithSize(buttonNickName->titleForState(ControlState::Normal).value_or(""), Font::systemFont(17), { 200, 17 });
    buttonNickName->setFrame({ 63, 17, nick.width, nick.height });
    labelUserRole->setFrame({ 63 + nick.width + 7, 17 + 8, 100, 11 });
    labelPublishTime->setFrame({ 63, 17 + nick.height + 6, 100, 11 });
    const double b = 17 + nick.height + 6 + 11;
    // The heart sits at the right edge and the right-aligned count sits just to its left, so the
    // number lies against the heart.
    buttonLike->setFrame({ w - 55, 10, 45, 55 });
    labelLikeCount->setFrame({ w - 55 - 100, 10, 100, 53 });

    double textTop = b + 30;
    if (!repliesList.empty()) {
        if (repliesView)
            repliesView->removeFromSuperview();
        // A new box is made on each layout, and the previous one is taken out of the view first,
        // so calling updateFrame twice never stacks two boxes.
        repliesView = View::create();
        repliesView->setBackgroundColor(kCellBand);
        repliesView->setCornerRadius(3);
        repliesView->setClipsToBounds(true);
        double y = 0;
        for (size_t j = 0; j < repliesList.size(); ++j) {
            const auto& floor = repliesList[j];
            // The tag is the floor's index in repliesList; the page reads it back on a floor tap
            // to find the matching reply.
            floor->setTag(long(j));
            // Spacing uses the whole-point height, while the floor keeps its exact height.
            const double height = std::trunc(floor->frame().height());
            floor->setFrame({ 0, y, floor->frame().width(), floor->frame().height() });
            repliesView->addSubview(floor);
            // Floors are 20 points apart, with a 1-point line in the last point of each gap.
            // Heights of 60 and 40 put the floors at 0 and 80 and the line at 79, leaving y = 120.
            // The box is then 120 + 19 = 139 tall.
            if (j + 1 < repliesList.size()) {
                auto line = View::create(Rect { 0, y + height + 19, w - 14, 1 });
                line->setBackgroundColor(kFloorLine);
                repliesView->addSubview(line);
                y = y + height + 20;
            } else {
                y = y + height;
            }
        }
        repliesView->setFrame({ 7, b + 25, w - 14, y + 19 });
        contentView()->addSubview(repliesView);
        // Continuing the example with b = 51, the box sits at 76 and is 139 tall, so the text
        // starts at 76 + 139 + 29 = 244.
        textTop = b + 25 + (y + 19) + 29;
    } else if (repliesView) {
        // With no floors, an earlier box is hidden rather than removed.
        repliesView->setHidden(true);
    }

    // The attitude icon sits in the avatar column, level with the first line of text.
    imageAttitude->setFrame({ 23, textTop + 2, 15, 15 });
    const Size text = Tool::boundingRectWithSize(labelCommentContent->text(), Font::systemFont(14),
                                                 { (w - 10) - 63, kCellUnbounded });
    labelCommentContent->setFrame({ 63, textTop, text.width, text.height });
    viewSeq->setFrame({ 0, textTop + text.height + 25, w, 8 });
    // This is the row height the page reads: the band's bottom, textTop + text.height + 25 + 8.
    contentView()->setFrame({ 0, 0, w, textTop + text.height + 33 });
}

// The walk starts from the control's superview, so the control itself is never returned. The first
// CommentViewCell ancestor is the result; a null input or no such ancestor gives null.
std::shared_ptr<CommentViewCell> commentCellOf(const std::shared_ptr<View>& control)
{
    for (auto v = control ? control->superview() : nullptr; v; v = v->superview())
        if (auto cell = std::dynamic_pointer_cast<CommentViewCell>(v))
            return cell;
    return nullptr;
}
