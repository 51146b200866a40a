#pragma once
// The picture area of an article cell: the first picture of the article with its caption on
// it, an animated loading picture while it loads, GIF pictures played once, and a default
// picture when loading fails.
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/extras/GifImageView.h"
#include "platform/ui/extras/ShadowLabel.h"

#include <memory>
#include <string>
#include <vector>

class ZoomImageView : public View {
public:
    // One picture of an article: its address and its caption.
    struct Picture {
        std::string imageUrl;
        std::string aside;
    };

    static std::shared_ptr<ZoomImageView> create(const Rect& frame);
    explicit ZoomImageView(const Rect& frame);

    // Keeps the pictures (at least one) and loads the first; `artId` is not used.
    void setImageArray(const std::vector<Picture>& pictures, const std::string& artId);
    void loadImageIndexZero(const Picture& picture);
    // Sets the caption, aligned by screen size and length, and fades it in.
    void textLabelHideToShow(const std::shared_ptr<Label>& label, const std::string& text);
    // The GIF player is about to loop: stop it, so a GIF plays once.
    void animationWillRepeat(GifImageView& player);

    const std::shared_ptr<View>& backgroundViewDown() const { return _backgroundViewDown; }
    const std::shared_ptr<ImageView>& imageViewBig() const { return _imageViewBig; }
    const std::shared_ptr<ShadowLabel>& captionLabel() const { return _captionLabel; }
    const std::shared_ptr<GifImageView>& gifPlayer() const { return _gifPlayer; }
    const std::vector<Picture>& pictures() const { return _pictures; }
    long buttonIndex() const { return _buttonIndex; }

private:
    std::shared_ptr<View> _backgroundViewDown;
    std::shared_ptr<View> _progressView;
    std::shared_ptr<ImageView> _imageViewBig;
    std::shared_ptr<ShadowLabel> _captionLabel;
    std::shared_ptr<GifImageView> _gifPlayer;
    std::vector<Picture> _pictures;
    std::size_t _count = 0;
    long _buttonIndex = 1;
};
