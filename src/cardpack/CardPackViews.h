#pragma once
// Small layout helpers shared by the card pack's rows and pictures: labels in one style, texts
// wrapped with line spacing, amounts in yuan and the screen's mode.
#include "CardPackFields.h"
#include "ExView/SmallViews.h"
#include "core/Config.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace cardpack {

// The wallet pop-ups' background, behind their white cards.
inline const Color kPanelBackground = Color::rgb(245, 240, 237);

inline std::string yuan(const std::optional<Number>& fen) { return Tool::PreserveTowDecimals(json(fen)); }

inline double screenWidth() { return Screen::main().bounds().width(); }

// Whether the screen's current mode in pixels is one of `modes`; a screen reporting no mode is
// none of them.
inline bool screenModeIs(std::initializer_list<std::pair<double, double>> modes)
{
    auto mode = Device::current().currentMode();
    if (!mode)
        return false;
    return std::any_of(modes.begin(), modes.end(),
                       [&](const auto& m) { return mode->width == m.first && mode->height == m.second; });
}

// The 4.7- and 5.5-inch modes; every other mode is laid out as small.
inline bool isLargeMode() { return screenModeIs({ { 750, 1334 }, { 1125, 2001 }, { 1242, 2208 } }); }

inline std::shared_ptr<Label> label(const Font& font, TextAlignment alignment = TextAlignment::Left,
                                    const Color& color = Color::black())
{
    auto l = Label::create();
    l->setFont(font);
    l->setTextAlignment(alignment);
    l->setTextColor(color);
    l->setBackgroundColor(Color::clear());
    return l;
}

// The label's text as one line.
inline double textWidth(const std::shared_ptr<Label>& l) { return l->sizeThatFits(Size(0, 0)).width; }

// Several lines wrapped by character with the given spacing, at the label's width; below
// `threshold` the label takes `minHeight`.
inline void fitMultiline(const std::shared_ptr<Label>& l, double spacing, double threshold, double minHeight)
{
    l->setNumberOfLines(0);
    l->setLineBreakMode(LineBreakMode::CharWrap);
    const double width = l->frame().width();
    Tool::setLabelSpacing(l, spacing, TextAlignment::Left);
    Rect f = l->frame();
    f.size.width = width;
    f.size.height = std::max(f.height(), l->sizeThatFits(Size(width, 0)).height);
    if (f.height() < threshold)
        f.size.height = minHeight;
    l->setFrame(f);
}

// The pop-ups' header: the current film's poster blurred across the top 68 points, with a white
// 14-point title on it.
struct Header {
    std::shared_ptr<ImageView> image;
    std::shared_ptr<Label> title;
};
inline Header blurredHeader()
{
    const double W = screenWidth();
    Header h;
    h.image = ImageView::create(Rect(0, 0, W, 68));
    h.image->setContentMode(ContentMode::ScaleAspectFill);
    h.image->setClipsToBounds(true);
    h.image->setBackgroundColor(Color::black());
    if (auto url = Config::getHeadUrl(); url && !url->empty())
        GaussAmbiguityImage::setImageToBlur(h.image, *url);
    h.title = label(Font::systemFont(14), TextAlignment::Left, Color::white());
    h.title->setFrame(Rect(15, 20, W - 70, 40));
    h.image->addSubview(h.title);
    return h;
}

} // namespace cardpack
