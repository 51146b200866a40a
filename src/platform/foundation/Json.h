#pragma once
// JSON values as the app passes them around (the platform's dictionaries and arrays).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using Json = nlohmann::json;

namespace json {
// Parses text; nullopt for malformed input (never throws).
std::optional<Json> parse(std::string_view text);
// Compact text with non-ASCII kept as UTF-8 (never throws on invalid UTF-8: replaced).
std::string dump(const Json& value);
// Member look-ups that answer an absent value for a missing key or a non-object.
const Json* find(const Json& object, std::string_view key);
std::string string(const Json& object, std::string_view key, std::string fallback = {});
} // namespace json
