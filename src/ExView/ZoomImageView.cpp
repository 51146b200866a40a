/*
 * Builds the article picture view and loads its first picture. create stacks a clear background
 * view, a 1-point bar along the bottom edge, the image view and the caption label on top of it.
 * setImageArray stores the pictures and hands the first one to loadImageIndexZero. The load
 * callback either swaps in a GIF player that stops itself before its first repeat, or shows the
 * loaded picture (or the default picture on error) filled to aspect. Both paths end in
 * textLabelHideToShow, which aligns the caption and fades it in.
 */
#include "ZoomImageView.h"

#include "core/Tool.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Screen.h"

ZoomImageView::ZoomImageView(const Rect& frame) : View(frame) {}

std::shared_ptr<ZoomImageView> ZoomImageView::create(const Rect& frame)
{
    auto view = std::make_shared<ZoomImageView>(frame);
    const double w = frame.width();
    const double h = frame.height();
    view->_backgroundViewDown = View::create(frame);
    view->_backgroundViewDown->setBackgroundColor(Color::clear());
    view->addSubview(view->_backgroundViewDown);

    // The progress bar only the hide-and-reveal mode would move: at 0 it shows nothing.
    view->_progressView = View::create(Rect(0, h - 1, w, 1));
    view->_progressView->setBackgroundColor(Color::clear());
    view->_progressView->setTintColor(Color::rgb(147, 214, 41));
    view->addSubview(view->_progressView);

    view->_imageViewBig = ImageView::create(Rect(0, 0, w, h));
    view->_imageViewBig->setUserInteractionEnabled(true);
    view->_imageViewBig->setClipsToBounds(true);
    view->_imageViewBig->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view->_imageViewBig->setContentMode(ContentMode::Center);
    view->_backgroundViewDown->addSubview(view->_imageViewBig);

    // The caption sits 20 points in from each side and 40 above the bottom: a 320 × 200 frame
    // gives Rect(20, 160, 280, 20).
    view->_captionLabel = ShadowLabel::create(Rect(20, h - 40, w - 40, 20));
    view->_captionLabel->setFont(Font::boldSystemFont(14));
    view->_captionLabel->setTextColor(Color::white());
    view->_captionLabel->setTextAlignment(TextAlignment::Left);
    view->_captionLabel->setBackgroundColor(Color::clear());
    view->_captionLabel->setTextShadowColor(Color::black());
    view->_captionLabel->setTextShadowOffset(Size(0.5, 1));
    view->_captionLabel->setTextShadowBlur(2);
    view->_imageViewBig->addSubview(view->_captionLabel);
    return view;
}

void ZoomImageView::setImageArray(const std::vector<Picture>& pictures, const std::string&)
{
    _count = pictures.size();
    _pictures = pictures;
    // An empty list leaves the view as it was, and only the first picture is ever loaded.
    if (!_pictures.empty())
        loadImageIndexZero(_pictures.front());
}

void ZoomImageView::loadImageIndexZero(const Picture& picture)
{
    // Without the Loading.gif resource the placeholder stays an empty Image.
    Image placeholder;
    if (auto gif = Resources::data("Loading.gif"))
        placeholder = Image::animatedFromGifData(*gif);
    // Reset to Center for the placeholder on each load, because an earlier successful load left
    // the view in ScaleAspectFill.
    _imageViewBig->setContentMode(ContentMode::Center);
    const bool isGif = Tool::imageIsGif(picture.imageUrl);
    // The callback holds the view weakly and copies the address and caption, so it neither keeps
    // the view alive nor depends on `picture` outliving this call.
    std::weak_ptr<ZoomImageView> weak = self<ZoomImageView>();
    const std::string url = picture.imageUrl;
    const std::string aside = picture.aside;
    _imageViewBig->setImageWithURL(url, placeholder, [weak, isGif, url, aside](const Image&, const Error* error,
                                                                               const std::string&) {
        auto me = weak.lock();
        if (!me)
            return;
        if (isGif) {
            // Whatever the outcome: the player fetches the address itself and plays it once.
            if (me->_gifPlayer)
                me->_gifPlayer->removeFromSuperview();
            auto player = GifImageView::create(me->_imageViewBig->bounds());
            player->setContentMode(ContentMode::Center);
            player->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
            std::weak_ptr<ZoomImageView> owner = me;
            player->setOnLoopEnd([owner](GifImageView& p, int) {
                if (auto o = owner.lock())
                    o->animationWillRepeat(p);
            });
            // The player alone shows the picture: a copy left in the image view would loop
            // on underneath it.
            me->_imageViewBig->setImage(Image());
            // Index 0 puts the player beneath the other subviews of the image view, so the caption
            // label stays on top of the animation.
            me->_imageViewBig->insertSubview(player, 0);
            me->_gifPlayer = player;
            player->setGifURL(url);
            me->textLabelHideToShow(me->_captionLabel, aside);
            return;
        }
        // A failed load falls back to the bundled default picture; a successful one keeps what
        // setImageWithURL put in the view.
        if (error)
            me->_imageViewBig->setImage(Image::named("image_article_image_default.png"));
        me->_imageViewBig->setContentMode(ContentMode::ScaleAspectFill);
        me->textLabelHideToShow(me->_captionLabel, aside);
    });
}

void ZoomImageView::animationWillRepeat(GifImageView& player)
{
    Log::line("\nanimationWillRepeat");
    player.stopGif();
}

void ZoomImageView::textLabelHideToShow(const std::shared_ptr<Label>& label, const std::string& text)
{
    if (!label)
        return;
    // Alignment follows the current screen mode in pixels and the caption's length. On 750 × 1334,
    // a 22-character caption is centred and a 23-character one is left-aligned; on 640 × 1136 the
    // limit is 20 inclusive. Any other mode, or no mode, keeps the alignment set before (Left,
    // from create).
    if (auto mode = Screen::main().currentMode()) {
        const long length = ns::length(text);
        const double w = mode->width, h = mode->height;
        std::optional<bool> centred;
        if ((w == 320 && h == 640) || (w == 640 && h == 960) || (w == 640 && h == 1136))
            centred = length <= 20;
        else if (w == 750 && h == 1334)
            centred = length < 23;
        else if ((w == 1125 && h == 2001) || (w == 1242 && h == 2208))
            centred = length < 26;
        if (centred)
            label->setTextAlignment(*centred ? TextAlignment::Center : TextAlignment::Left);
    }
    label->setText(text);
    // Alpha is animated to 1 over 0.3 s with ease-out; the text is already set, so it shows at
    // once if the label is opaque.
    View::animate(0.3, 0, AnimationOptions::easeOut(), [label] { label->setAlpha(1); });
}
