/*
 * Builds share-panel values for an article and renders the topic's share picture. applyShareValues
 * copies the values from articleShareValues onto the panel. composeShareImage takes its layout
 * from topic::shareTextRects, and isSmallScreenMode supplies its last argument.
 */
#include "RecommendShare.h"

#include "RecommendRules.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Canvas.h"

ShareValues articleShareValues(const ArticleInfo& article, const std::string& source, std::int64_t actionId)
{
    ShareValues v;
    v.shareUrl = Tool::getArticleDetailUrl(article.url, article.articleId, false, source, actionId);
    v.shareTitle = article.title;
    v.shareDescription = article.summary;
    // The thumbnail is the first image when there is one and it is set, else the cover, else it is
    // left empty.
    if (article.hasImages() && article.imageList->front())
        v.shareImgUrl = article.imageList->front()->imageUrl;
    else if (!article.coverUrl.empty())
        v.shareImgUrl = article.coverUrl;
    v.shareContentType = 0;
    v.shareObjectId = article.articleId;
    v.shareObjectType = 0;
    return v;
}

void applyShareValues(ShareView& panel, const ShareValues& v)
{
    panel.shareUrl = v.shareUrl;
    panel.shareTitle = v.shareTitle;
    panel.shareDescription = v.shareDescription;
    panel.shareImgUrl = v.shareImgUrl;
    panel.shareContentType = v.shareContentType;
    panel.shareObjectId = v.shareObjectId;
    panel.shareObjectType = v.shareObjectType;
}

Image composeShareImage(const Image& picture, const View& pictureView, const Label& summary, const Label& summary2,
                        bool smallScreen)
{
    const auto rects = topic::shareTextRects(pictureView.frame().size, summary.frame().size, summary2.frame().size,
                                             smallScreen);
    // At scale 1 the canvas has one pixel per unit of the doubled size.
    ImageContext context(rects.canvas, false, 1);
    Canvas& canvas = context.canvas();
    // The white fill stays as the background when the picture is null or has transparent parts.
    canvas.fillRect(Rect { 0, 0, rects.canvas.width, rects.canvas.height }, Color::white());
    if (!picture.isNull())
        canvas.drawImage(picture, Rect { 0, 0, rects.canvas.width, rects.canvas.height });
    // Fonts are doubled to match the doubled rectangles, and the second line is right-aligned
    // inside its box.
    canvas.drawText(summary.text(), rects.first, Font::systemFont(summary.font().pointSize() * 2), summary.textColor());
    canvas.drawText(summary2.text(), rects.second, Font::systemFont(summary2.font().pointSize() * 2),
                    summary2.textColor(), TextAlignment::Right);
    return context.image();
}

Image shareThumbImage(const View& pictureView) { return pictureView.snapshot(1); }

bool isSmallScreenMode()
{
    const auto mode = Device::current().currentMode();
    // A device without a mode counts as not small.
    return mode && ((mode->width == 640 && mode->height == 960) || (mode->width == 320 && mode->height == 640));
}
