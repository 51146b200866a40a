/*
 * Small helpers for the cinema rows, with no state kept between calls: the distance text, a label
 * on a clear background, and the row background with its pressed view.
 */
#include "CinemaRowParts.h"

#include <fmt/format.h>

std::optional<std::string> cinemaDistanceText(const std::optional<Number>& distance)
{
    if (!distance || distance->doubleValue() == 0)
        return std::nullopt;
    const float d = static_cast<float>(distance->doubleValue());
    // The comparison and the km value both use the float, so the km text comes from the
    // single-precision number.
    if (d >= 1000)
        return fmt::format("<{:.2f}km", d / 1000);
    // Below 1000 the Number's own string is used rather than the float, so nothing is rounded
    // here.
    return "<" + distance->stringValue() + "m";
}

std::shared_ptr<Label> cinemaRowLabel(const Font& font, const Color& color)
{
    auto label = Label::create();
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    return label;
}

void styleCinemaRow(TableViewCell& cell)
{
    const Color background = Color::rgb(26, 29, 36);
    cell.setBackgroundColor(background);
    cell.contentView()->setBackgroundColor(background);
    auto selected = View::create();
    selected->setBackgroundColor(Color::white(0, 0.2));
    cell.setSelectedBackgroundView(selected);
}
