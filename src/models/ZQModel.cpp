/*
 * Converters and table walkers behind every record. mapObject walks a record's table against a
 * JSON object, pushing each key onto the context's path and calling that entry's reader, which
 * hands the value to the lenient readText, readNumber, readInteger, readBoolean or readDate
 * conversions. The first failure goes through Context::fail, which turns the path into an error
 * description, and every caller then returns false at once. writeObject runs the same table
 * through each entry's writer, leaving out empty optionals and null raw values.
 */
#include "ZQFields.h"

#include "platform/foundation/Date.h"

#include <cmath>

namespace zqmodel {

namespace {
// Shared by dateFromString and stringFromDate, so written dates use the same pattern that reading
// expects.
const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";
}

// Keys are joined by dots and indexes are bracketed with no dot, then last is added as a key:
// parts "cinema", "halls", 2 and last "hallName" give "cinema.halls[2].hallName".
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

// With no error pointer no text is built; an empty path reads "(top level)", as in "Invalid JSON
// data: (top level): expected an object, found an array".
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
    // Null, objects and arrays fail; a null element of a text list reaches here and fails, since
    // only mapObject skips null.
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
        // A boolean is rebuilt from its long long value, so the stored Number is a plain integer
        // rather than a boolean.
        out = n->isBool() ? Number(n->longLongValue()) : *n;
        return true;
    }
    if (v.is_string()) {
        // A text that Number::fromString cannot parse fails.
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
    // Accepts whatever readNumber does, numeric texts and booleans included, and keeps its long
    // long value.
    out = n->longLongValue();
    return true;
}

bool readBoolean(const Json& v, bool& out)
{
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    // A text such as "true" is not accepted and fails.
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
    // A number or boolean clears the date instead of failing; objects, arrays and null return
    // false.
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

bool failExpected(Context& ctx, const Json& value, const char* expected)
{
    return ctx.fail(nullptr, std::string("expected ") + expected + ", found " + typeName(value));
}

// The pointer-to-member's bytes go into the fixed slot; ZQFields' static_assert keeps the size
// within it, and memberOf copies them back as the same type.
void addField(std::vector<Field>& table, std::string_view key, const void* member, std::size_t size, bool required,
              ReadFn read, WriteFn write)
{
    Field& f = table.emplace_back();
    f.key = std::string(key);
    f.required = required;
    f.read = read;
    f.write = write;
    std::memcpy(f.member, member, size);
}

bool mapObject(const std::vector<Field>& table, void* record, const Json& value, Context& ctx)
{
    if (!value.is_object())
        return ctx.fail(nullptr, std::string("expected an object, found ") + typeName(value));
    for (const auto& f : table) {
        auto it = value.find(f.key);
        // Missing and null are treated alike; keys that are not in the table are ignored.
        if (it == value.end() || it->is_null()) {
            if (f.required)
                return ctx.fail(&f.key, "required key missing");
            continue;
        }
        ctx.path.push(&f.key);
        bool ok = f.read(f, record, *it, ctx);
        // Popped before the check so the path stays balanced after a failure, whose text the
        // reader already built; members read earlier keep their values.
        ctx.path.pop();
        if (!ok)
            return false;
    }
    return true;
}

Json writeObject(const std::vector<Field>& table, const void* record)
{
    Json out = Json::object();
    // Each writer decides whether its key is emitted.
    for (const auto& f : table)
        f.write(f, record, out);
    return out;
}

bool readTextField(std::optional<std::string>& out, const Json& v, Context& ctx)
{
    return readText(v, out) || failExpected(ctx, v, "a text");
}

bool readUrlField(std::optional<std::string>& out, const Json& v, Context& ctx)
{
    // Unlike readTextField there is no number-to-text conversion: only a JSON string passes.
    if (!v.is_string())
        return failExpected(ctx, v, "an address");
    out = v.get<std::string>();
    return true;
}

bool readNumberField(std::optional<Number>& out, const Json& v, Context& ctx)
{
    return readNumber(v, out) || failExpected(ctx, v, "a number");
}

bool readDateField(std::optional<std::int64_t>& out, const Json& v, Context& ctx)
{
    return readDate(v, out) || failExpected(ctx, v, "a date text");
}

bool readLongField(std::optional<std::int64_t>& out, const Json& v, Context& ctx)
{
    long long x = 0;
    if (!readInteger(v, x))
        return failExpected(ctx, v, "an integer");
    out = x;
    return true;
}

bool readBoolField(bool& out, const Json& v, Context& ctx)
{
    return readBoolean(v, out) || failExpected(ctx, v, "a boolean");
}

bool readJsonField(Json& out, const Json& v, Context&)
{
    // Any value is kept as it is, so this field never fails its record.
    out = v;
    return true;
}

namespace {

// An array of plain values, all or nothing; the failing element's index joins the key path.
template <class E, class F>
bool readList(const Json& v, Context& ctx, std::vector<E>& out, const char* expected, F convert)
{
    if (!v.is_array())
        return failExpected(ctx, v, "an array");
    // Built locally so out keeps its old contents when an element fails.
    std::vector<E> list;
    list.reserve(v.size());
    long index = 0;
    for (const auto& x : v) {
        E item {};
        if (!convert(x, item)) {
            // The index is pushed only for the failing element, giving paths such as "tags[1]".
            ctx.path.pushIndex(index);
            bool r = failExpected(ctx, x, expected);
            ctx.path.pop();
            return r;
        }
        list.push_back(std::move(item));
        ++index;
    }
    out = std::move(list);
    return true;
}

} // namespace

bool readTextListField(std::vector<std::string>& out, const Json& v, Context& ctx)
{
    return readList<std::string>(v, ctx, out, "a text", [](const Json& x, std::string& o) {
        std::optional<std::string> s;
        if (!readText(x, s))
            return false;
        o = std::move(*s);
        return true;
    });
}

bool readNumberListField(std::vector<Number>& out, const Json& v, Context& ctx)
{
    return readList<Number>(v, ctx, out, "a number", [](const Json& x, Number& o) {
        std::optional<Number> n;
        if (!readNumber(x, n))
            return false;
        o = *n;
        return true;
    });
}

void writeTextField(const std::optional<std::string>& m, const std::string& key, Json& out)
{
    if (m)
        out[key] = *m;
}

void writeNumberField(const std::optional<Number>& m, const std::string& key, Json& out)
{
    if (m)
        out[key] = m->toJson();
}

void writeDateField(const std::optional<std::int64_t>& m, const std::string& key, Json& out)
{
    if (m)
        out[key] = stringFromDate(*m);
}

void writeLongField(const std::optional<std::int64_t>& m, const std::string& key, Json& out)
{
    if (m)
        out[key] = static_cast<long long>(*m);
}

// Booleans and text lists are always written, even when false or empty.
void writeBoolField(const bool& m, const std::string& key, Json& out) { out[key] = m; }

void writeJsonField(const Json& m, const std::string& key, Json& out)
{
    // A null raw value is left out, so a missing key reads back as null again.
    if (!m.is_null())
        out[key] = m;
}

void writeTextListField(const std::vector<std::string>& m, const std::string& key, Json& out) { out[key] = m; }

void writeNumberListField(const std::vector<Number>& m, const std::string& key, Json& out)
{
    Json a = Json::array();
    for (const auto& x : m)
        a.push_back(x.toJson());
    out[key] = std::move(a);
}

void writeRecord(const ZQModelBase* record, const std::string& key, Json& out)
{
    if (record)
        out[key] = record->toJson();
}

// A null element is written as JSON null so the other elements keep their positions.
void appendRecord(Json& array, const ZQModelBase* record) { array.push_back(record ? record->toJson() : Json()); }

} // namespace zqmodel
