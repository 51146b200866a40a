#pragma once
// What the followed-cinema and the search rows share: the distance text, their labels and
// their dark background with its pressed shade.
#include "platform/foundation/Number.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

#include <optional>
#include <string>

// Metres as "<350m" below 1000 and "<1.23km" from 1000 (single precision, as the rows always
// showed it); nothing for an absent or zero distance, which hides the label.
std::optional<std::string> cinemaDistanceText(const std::optional<Number>& distance);

// A row label: the font and colour on a clear background.
std::shared_ptr<Label> cinemaRowLabel(const Font& font, const Color& color);
// The rows' background RGB(26,29,36) and a selected background of black at alpha 0.2.
void styleCinemaRow(TableViewCell& cell);
