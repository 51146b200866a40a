/*
 * Maps the screen's pixel mode onto typing capacities and checks the article's and a picture's
 * texts against fixed limits, returning the first warning text or nullopt. classify is the one
 * place that sorts modes, and both capacity functions switch on its result, so a size added there
 * changes the title and caption capacities together. isSmallScreen keeps its own, shorter list of
 * sizes. No state is kept between calls.
 */
#include "PublishRules.h"

#include "platform/foundation/Text.h"

namespace {

enum class ModeClass { Small, Medium, Large };

// A missing mode counts as Medium, and so does any size not listed. The comparisons are exact, so
// 750 × 1334 or 1080 × 1920 both fall through to Medium.
ModeClass classify(std::optional<PixelSize> mode)
{
    if (!mode)
        return ModeClass::Medium;
    const double w = mode->width, h = mode->height;
    if ((w == 320 && h == 640) || (w == 640 && h == 960) || (w == 640 && h == 1136))
        return ModeClass::Small;
    if ((w == 1125 && h == 2001) || (w == 1242 && h == 2208))
        return ModeClass::Large;
    return ModeClass::Medium;
}

} // namespace

int PublishRules::titleCapacity(std::optional<PixelSize> mode)
{
    switch (classify(mode)) {
    case ModeClass::Small: return 16;
    case ModeClass::Large: return 22;
    default: return 19;
    }
}

int PublishRules::captionCapacity(std::optional<PixelSize> mode)
{
    switch (classify(mode)) {
    case ModeClass::Small: return 20;
    case ModeClass::Large: return 26;
    default: return 23;
    }
}

// Unlike classify's Small group, this list leaves out 640 × 1136.
bool PublishRules::isSmallScreen(std::optional<PixelSize> mode)
{
    return mode && ((mode->width == 320 && mode->height == 640) || (mode->width == 640 && mode->height == 960));
}

bool PublishRules::acceptsTyping(const std::string& current, long capacity, long replacedLength,
                                 const std::string& replacement)
{
    // A deletion is always allowed, so an overlong text can still be shortened. Otherwise the
    // length before the change is tested, not the length after it. With capacity 19 and 18
    // characters, pasting 5 is accepted and gives 23, which is why the limits are checked again on
    // submit. At capacity, only a change that replaces a one-character selection gets through.
    if (replacement.empty())
        return true;
    return static_cast<long>(ns::length(current)) < capacity || replacedLength == 1;
}

std::optional<std::string> PublishRules::articleProblem(const std::string& title, const std::string& text,
                                                        const std::vector<std::string>& captions,
                                                        const std::vector<std::string>& pictureTexts)
{
    // Empty text is reported before any length check, so a blank article with an overlong title
    // gets the empty-text warning.
    if (text.empty())
        return "请输内容";
    if (ns::length(title) > kTitleLimit)
        return "标题字数超出限制";
    if (ns::length(text) > kTextLimit)
        return "正文字数超出限制";
    // Only the first six entries are checked, one per picture slot. The message numbers the slots
    // from 1, so index 2 is reported as picture 3.
    for (std::size_t i = 0; i < captions.size() && i < 6; ++i)
        if (ns::length(captions[i]) > kCaptionLimit)
            return "第" + std::to_string(i + 1) + "张图片的台词字数超出限制";
    for (std::size_t i = 0; i < pictureTexts.size() && i < 6; ++i)
        if (ns::length(pictureTexts[i]) > kPictureTextLimit)
            return "第" + std::to_string(i + 1) + "张图片的图片正文字数超出限制";
    return std::nullopt;
}

std::optional<std::string> PublishRules::pictureProblem(const std::string& caption, const std::string& pictureText)
{
    if (ns::length(caption) > kCaptionLimit)
        return "台词字数超出限制";
    if (ns::length(pictureText) > kPictureTextLimit)
        return "图片正文字数超出限制";
    return std::nullopt;
}
