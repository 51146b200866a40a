#pragma once
// The text rules of the composer and the picture editor, as plain functions.
#include "platform/foundation/Device.h"

#include <optional>
#include <string>
#include <vector>

namespace PublishRules {

// Typing capacities by the screen's pixel mode: the title 16 / 19 / 22 and the caption
// 20 / 23 / 26 for the small, 750 × 1334 and large modes; other modes use 750 × 1334's.
int titleCapacity(std::optional<PixelSize> mode);
int captionCapacity(std::optional<PixelSize> mode);
bool isSmallScreen(std::optional<PixelSize> mode); // 320 × 640 and 640 × 960

constexpr std::size_t kTextLimit = 2000;
constexpr std::size_t kTitleLimit = 22;
constexpr std::size_t kCaptionLimit = 26;
constexpr std::size_t kPictureTextLimit = 1000;

// Whether typing may go on: a deletion always; else when the text before the change is below the
// capacity, or the change replaces exactly one character.
bool acceptsTyping(const std::string& current, long capacity, long replacedLength, const std::string& replacement);

// The composer's check before the preview: the first warning, in this order: empty text, title
// above 22, text above 2000, a caption above 26, a picture text above 1000 (slots counted
// from 1); nullopt when all pass.
std::optional<std::string> articleProblem(const std::string& title, const std::string& text,
                                          const std::vector<std::string>& captions,
                                          const std::vector<std::string>& pictureTexts);
// The editor's check of one picture: caption above 26, then picture text above 1000.
std::optional<std::string> pictureProblem(const std::string& caption, const std::string& pictureText);

} // namespace PublishRules
