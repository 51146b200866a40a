#pragma once
// What the topic page hands to the share panel: an article's web page, or the topic's header
// picture with its two summary lines drawn onto it.
#include "ArticleInfo.h"
#include "activity/ShareView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <string>

struct ShareValues {
    std::string shareUrl;
    std::string shareTitle;
    std::string shareDescription;
    std::string shareImgUrl;  // the thumbnail's address; empty: the panel's default
    std::string imageTitle;
    int shareContentType = 0; // 0 a web page, 1 a picture
    std::int64_t shareObjectId = 0;
    int shareObjectType = 0;  // 0 article, 2 topic
};

// An article's share: its page as the list that opened it names it (the topic: "topic", 0).
ShareValues articleShareValues(const ArticleInfo& article, const std::string& source = "topic",
                               std::int64_t actionId = 0);
// Hands the values to the panel.
void applyShareValues(ShareView& panel, const ShareValues& values);

// The header picture drawn at twice the picture view's size with the summary labels' texts at
// twice their size; `smallScreen` is the 640 × 960 mode.
Image composeShareImage(const Image& picture, const View& pictureView, const Label& summary, const Label& summary2,
                        bool smallScreen);
// The header picture view drawn at its own size, scale 1.
Image shareThumbImage(const View& pictureView);
// Whether the main screen's mode is 640 × 960 or 320 × 640.
bool isSmallScreenMode();
