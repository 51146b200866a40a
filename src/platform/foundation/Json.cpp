/*
 * Thin helpers over nlohmann::json: parsing without exceptions, compact dumping with invalid UTF-8
 * replaced, and member look-ups that accept non-objects and missing keys.
 */
#include "Json.h"

#include "Number.h"

namespace json {

std::optional<Json> parse(std::string_view text)
{
    // With exceptions disabled, bad input yields a discarded value instead of a throw.
    Json v = Json::parse(text.begin(), text.end(), nullptr, false);
    if (v.is_discarded())
        return std::nullopt;
    return v;
}

std::string dump(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* find(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string string(const Json& object, std::string_view key, std::string fallback)
{
    auto* v = find(object, key);
    if (!v)
        return fallback;
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_number())
        return Number::fromJson(*v)->stringValue(); // 3.0 reads "3", as the platform prints it
    return fallback;
}

} // namespace json
