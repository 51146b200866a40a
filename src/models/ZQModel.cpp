#include "ZQModel.h"

#include "platform/foundation/Date.h"

#include <cmath>

namespace zqmodel {

namespace {
const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";
}

std::string Path::text(const std::string* last) const
{
    std::string out;
    auto addKey = [&out](const std::string& key) {
        if (!out.empty())
            out += '.';
        out += key;
    };
    for (const auto& p : _parts) {
        if (p.key)
            addKey(*p.key);
        else
            out += "[" + std::to_string(p.index) + "]";
    }
    if (last)
        addKey(*last);
    return out;
}

bool Context::fail(const std::string* key, const std::string& reason)
{
    if (error) {
        std::string where = path.text(key);
        error->domain = ZQModelErrorDomain;
        error->code = 1;
        error->localizedDescription = "Invalid JSON data: " + (where.empty() ? std::string("(top level)") : where)
            + ": " + reason;
    }
    return false;
}

const char* typeName(const Json& v)
{
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

bool readText(const Json& v, std::optional<std::string>& out)
{
    if (v.is_string()) {
        out = v.get_ref<const std::string&>();
        return true;
    }
    if (v.is_number() || v.is_boolean()) {
        // A number (or a boolean, which the server's JSON reader sees as a number) fills a
        // text with its text.
        out = Number::fromJson(v)->stringValue();
        return true;
    }
    return false;
}

bool readNumber(const Json& v, std::optional<Number>& out)
{
    if (auto n = Number::fromJson(v)) {
        out = n->isBool() ? Number(n->longLongValue()) : *n;
        return true;
    }
    if (v.is_string()) {
        if (auto n = Number::fromString(v.get_ref<const std::string&>())) {
            out = *n;
            return true;
        }
    }
    return false;
}

bool readInteger(const Json& v, long long& out)
{
    std::optional<Number> n;
    if (!readNumber(v, n))
        return false;
    out = n->longLongValue();
    return true;
}

bool readBoolean(const Json& v, bool& out)
{
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number()) {
        out = Number::fromJson(v)->boolValue();
        return true;
    }
    return false;
}

bool readDate(const Json& v, std::optional<std::int64_t>& out)
{
    if (v.is_string()) {
        out = dateFromString(v.get_ref<const std::string&>()); // no match: stays empty
        return true;
    }
    if (v.is_number() || v.is_boolean()) {
        out.reset();
        return true;
    }
    return false;
}

std::optional<std::int64_t> dateFromString(const std::string& text)
{
    return Date::parse(text, kDateFormat);
}

std::string stringFromDate(std::int64_t epochMillis)
{
    return Date::format(epochMillis, kDateFormat);
}

} // namespace zqmodel
