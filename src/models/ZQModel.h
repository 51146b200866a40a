#pragma once
// The JSON-to-record mapper: the base of every record read from a server reply.
//
// Usage: a record is a struct deriving from ZQModel<Self>; its members are the fields and a
// static `fields` function lists, once per class, which JSON key fills which member.
//
//     struct CinemaModel : ZQModel<CinemaModel> {
//         std::optional<Number> cinemaId;                 // number, optional
//         std::optional<std::string> cinemaName;          // text, optional
//         long respStatus = 0;                            // integer: required by nature
//         bool follow = false;                            // boolean: required by nature
//         std::optional<std::int64_t> birthday;           // date (epoch ms), with ZQField::Date;
//                                                         // without it: an optional 64-bit integer
//         std::optional<std::string> portrait_url;        // URL, with ZQField::Url
//         std::shared_ptr<HallModel> hall;                // nested record
//         std::vector<std::shared_ptr<SeatModel>> seats;  // array of records
//         std::vector<std::string> tags;                  // array of texts (or std::vector<Number>)
//         Json seq;                                       // raw JSON: never fails its record
//         int localOnly = 0;                              // not in the table: local-only field
//
//         static void fields(ZQFields<CinemaModel>& f) {
//             f("cinemaId", &CinemaModel::cinemaId);
//             f("cinemaName", &CinemaModel::cinemaName, ZQField::Required);
//             f("respStatus", &CinemaModel::respStatus);
//             f("follow", &CinemaModel::follow);
//             f("birthday", &CinemaModel::birthday, ZQField::Date);
//             f("portrait_url", &CinemaModel::portrait_url, ZQField::Url);
//             f("hall", &CinemaModel::hall);
//             f("seats", &CinemaModel::seats);
//             f("tags", &CinemaModel::tags);
//             f("seq", &CinemaModel::seq);
//         }
//     };
//
//     Error error;
//     std::shared_ptr<CinemaModel> cinema = CinemaModel::map(reply["cinema"], &error);
//     if (!cinema) Log::line(error.localizedDescription);   // names the key path
//     auto all = CinemaModel::mapArray(reply["cinemas"], &error); // all or nothing
//     Json back = cinema->toJson();
//
// Rules: the kind follows from the member's type (text, Number, integer, boolean, nested
// record, array of records, array of texts or numbers, raw Json); dates and URLs are marked.
// Optional fields (the default for texts, numbers, dates, URLs, records and arrays) stay empty
// when the key is missing or null. Integers and booleans are required unless marked Optional.
// A required key missing or null, or a value that cannot be converted, fails the whole
// record with an error naming the key path ("cinema.halls[2].hallName").
// Conversions: a number or boolean fills a text with its text; a numeric text fills a number
// or integer; true/false fill a number or integer as 1/0; numbers fill a boolean.
// Dates are texts "yyyy-MM-dd HH:mm:ss" in the device time zone; a text that does not match
// leaves the date empty.
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Number.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// Options of one field (combine with |).
namespace ZQField {
enum Flag : unsigned {
    None = 0,
    Required = 1,   // a text, number, record or array that must be present and not null
    Optional = 2,   // an integer or boolean that may be missing (stays 0 / false)
    Date = 4,       // std::optional<std::int64_t> holding epoch milliseconds
    Url = 8,        // std::optional<std::string> holding an address
};
inline Flag operator|(Flag a, Flag b) { return Flag(unsigned(a) | unsigned(b)); }
} // namespace ZQField

// The error domain of mapping failures; the code is 1 and the description names the key path.
inline constexpr const char* ZQModelErrorDomain = "ZQModelErrorDomain";

// Shared machinery (not for direct use by records).
namespace zqmodel {

// The key path of the value being mapped; kept as pieces so that a success costs nothing.
class Path {
public:
    void push(const std::string* key) { _parts.push_back({ key, -1 }); }
    void pushIndex(long index) { _parts.push_back({ nullptr, index }); }
    void pop() { _parts.pop_back(); }
    std::string text(const std::string* last = nullptr) const;

private:
    struct Part {
        const std::string* key;
        long index;
    };
    std::vector<Part> _parts;
};

struct Context {
    Path path;
    Error* error = nullptr;
    // Records the first failure; returns false so callers can `return ctx.fail(...)`.
    bool fail(const std::string* key, const std::string& reason);
};

// Converters shared by every record.
bool readText(const Json& v, std::optional<std::string>& out);
bool readNumber(const Json& v, std::optional<Number>& out);
bool readInteger(const Json& v, long long& out);
bool readBoolean(const Json& v, bool& out);
bool readDate(const Json& v, std::optional<std::int64_t>& out);
const char* typeName(const Json& v);

std::optional<std::int64_t> dateFromString(const std::string& text);
std::string stringFromDate(std::int64_t epochMillis);

template <class T>
struct IsSharedPtr : std::false_type { };
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using element = T; };

template <class T>
struct IsVector : std::false_type { };
template <class T>
struct IsVector<std::vector<T>> : std::true_type { using element = T; };

// One entry of a record's table, type-erased over the member.
template <class T>
struct FieldEntry {
    std::string key;
    bool required = false;
    // Reads the (present, non-null) value into the record; false on failure (ctx has the error).
    std::function<bool(T&, const Json&, Context&)> read;
    // Writes the member back to JSON; leaves out empty optional values.
    std::function<void(const T&, Json&)> write;
};

} // namespace zqmodel

template <class T>
class ZQFields;

// Base of every mapped record. Records are plain structs, mutable and shared.
class ZQModelBase {
public:
    virtual ~ZQModelBase() = default;
    virtual Json toJson() const = 0;
};

template <class Self>
class ZQModel : public ZQModelBase {
public:
    // Maps an object onto a new record; nullptr (and *error filled) when it does not map.
    static std::shared_ptr<Self> map(const Json& value, Error* error = nullptr)
    {
        zqmodel::Context ctx;
        ctx.error = error;
        auto record = std::make_shared<Self>();
        if (!mapInto(*record, value, ctx))
            return nullptr;
        return record;
    }

    // Maps an array of objects; all or nothing (an element that does not map fails the lot).
    static std::optional<std::vector<std::shared_ptr<Self>>> mapArray(const Json& value, Error* error = nullptr)
    {
        zqmodel::Context ctx;
        ctx.error = error;
        std::vector<std::shared_ptr<Self>> out;
        if (!mapArrayInto(out, value, ctx))
            return std::nullopt;
        return out;
    }

    Json toJson() const override
    {
        Json out = Json::object();
        for (const auto& f : table())
            f.write(static_cast<const Self&>(*this), out);
        return out;
    }

    // Used by the mapper for nested records.
    static bool mapInto(Self& record, const Json& value, zqmodel::Context& ctx)
    {
        if (!value.is_object())
            return ctx.fail(nullptr, std::string("expected an object, found ") + zqmodel::typeName(value));
        for (const auto& f : table()) {
            auto it = value.find(f.key);
            if (it == value.end() || it->is_null()) {
                if (f.required)
                    return ctx.fail(&f.key, "required key missing");
                continue;
            }
            ctx.path.push(&f.key);
            bool ok = f.read(record, *it, ctx);
            ctx.path.pop();
            if (!ok)
                return false;
        }
        return true;
    }

    static bool mapArrayInto(std::vector<std::shared_ptr<Self>>& out, const Json& value, zqmodel::Context& ctx)
    {
        if (!value.is_array())
            return ctx.fail(nullptr, std::string("expected an array, found ") + zqmodel::typeName(value));
        out.reserve(value.size());
        long index = 0;
        for (const auto& element : value) {
            ctx.path.pushIndex(index++);
            auto record = std::make_shared<Self>();
            bool ok = mapInto(*record, element, ctx);
            ctx.path.pop();
            if (!ok)
                return false;
            out.push_back(std::move(record));
        }
        return true;
    }

    static const std::vector<zqmodel::FieldEntry<Self>>& table()
    {
        static const std::vector<zqmodel::FieldEntry<Self>> entries = [] {
            ZQFields<Self> f;
            Self::fields(f);
            return std::move(f._entries);
        }();
        return entries;
    }
};

// The builder a record's `fields` function fills: f("key", &Self::member [, flags]).
template <class T>
class ZQFields {
public:
    template <class M>
    void operator()(const std::string& key, M T::*member, ZQField::Flag flags = ZQField::None)
    {
        using namespace zqmodel;
        FieldEntry<T> e;
        e.key = key;
        bool markedRequired = flags & ZQField::Required;
        bool markedOptional = flags & ZQField::Optional;

        if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            e.required = markedRequired;
            if (flags & ZQField::Url) {
                e.read = [member](T& r, const Json& v, Context& ctx) {
                    if (!v.is_string())
                        return fail(ctx, v, "an address");
                    r.*member = v.template get<std::string>();
                    return true;
                };
            } else {
                e.read = [member](T& r, const Json& v, Context& ctx) {
                    return readText(v, r.*member) || fail(ctx, v, "a text");
                };
            }
            e.write = [member, key](const T& r, Json& out) {
                if (r.*member)
                    out[key] = *(r.*member);
            };
        } else if constexpr (std::is_same_v<M, std::optional<Number>>) {
            e.required = markedRequired;
            e.read = [member](T& r, const Json& v, Context& ctx) {
                return readNumber(v, r.*member) || fail(ctx, v, "a number");
            };
            e.write = [member, key](const T& r, Json& out) {
                if (r.*member)
                    out[key] = (r.*member)->toJson();
            };
        } else if constexpr (std::is_same_v<M, std::optional<std::int64_t>>) {
            e.required = markedRequired;
            if (flags & ZQField::Date) {
                e.read = [member](T& r, const Json& v, Context& ctx) {
                    return readDate(v, r.*member) || fail(ctx, v, "a date text");
                };
                e.write = [member, key](const T& r, Json& out) {
                    if (r.*member)
                        out[key] = stringFromDate(*(r.*member));
                };
            } else {
                // An optional 64-bit integer: missing or null leaves it empty.
                e.read = [member](T& r, const Json& v, Context& ctx) {
                    long long x = 0;
                    if (!readInteger(v, x))
                        return fail(ctx, v, "an integer");
                    r.*member = x;
                    return true;
                };
                e.write = [member, key](const T& r, Json& out) {
                    if (r.*member)
                        out[key] = static_cast<long long>(*(r.*member));
                };
            }
        } else if constexpr (std::is_same_v<M, bool>) {
            e.required = !markedOptional;
            e.read = [member](T& r, const Json& v, Context& ctx) {
                return readBoolean(v, r.*member) || fail(ctx, v, "a boolean");
            };
            e.write = [member, key](const T& r, Json& out) { out[key] = r.*member; };
        } else if constexpr (std::is_integral_v<M>) {
            e.required = !markedOptional;
            e.read = [member](T& r, const Json& v, Context& ctx) {
                long long x = 0;
                if (!readInteger(v, x))
                    return fail(ctx, v, "an integer");
                r.*member = static_cast<M>(x);
                return true;
            };
            e.write = [member, key](const T& r, Json& out) { out[key] = static_cast<long long>(r.*member); };
        } else if constexpr (std::is_same_v<M, Json>) {
            e.required = markedRequired;
            e.read = [member](T& r, const Json& v, Context&) {
                r.*member = v;
                return true;
            };
            e.write = [member, key](const T& r, Json& out) {
                if (!(r.*member).is_null())
                    out[key] = r.*member;
            };
        } else if constexpr (IsSharedPtr<M>::value) {
            using R = typename IsSharedPtr<M>::element;
            e.required = markedRequired;
            e.read = [member](T& r, const Json& v, Context& ctx) {
                auto nested = std::make_shared<R>();
                if (!R::mapInto(*nested, v, ctx))
                    return false;
                r.*member = std::move(nested);
                return true;
            };
            e.write = [member, key](const T& r, Json& out) {
                if (r.*member)
                    out[key] = (r.*member)->toJson();
            };
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::element;
            e.required = markedRequired;
            if constexpr (IsSharedPtr<E>::value) {
                using R = typename IsSharedPtr<E>::element;
                e.read = [member](T& r, const Json& v, Context& ctx) {
                    std::vector<std::shared_ptr<R>> list;
                    if (!R::mapArrayInto(list, v, ctx))
                        return false;
                    r.*member = std::move(list);
                    return true;
                };
                e.write = [member, key](const T& r, Json& out) {
                    Json a = Json::array();
                    for (const auto& x : r.*member)
                        a.push_back(x ? x->toJson() : Json());
                    out[key] = std::move(a);
                };
            } else if constexpr (std::is_same_v<E, std::string>) {
                e.read = [member](T& r, const Json& v, Context& ctx) {
                    return readList<std::string>(v, ctx, r.*member, [](const Json& x, std::string& o) {
                        std::optional<std::string> s;
                        if (!readText(x, s))
                            return false;
                        o = std::move(*s);
                        return true;
                    });
                };
                e.write = [member, key](const T& r, Json& out) { out[key] = r.*member; };
            } else if constexpr (std::is_same_v<E, Number>) {
                e.read = [member](T& r, const Json& v, Context& ctx) {
                    return readList<Number>(v, ctx, r.*member, [](const Json& x, Number& o) {
                        std::optional<Number> n;
                        if (!readNumber(x, n))
                            return false;
                        o = *n;
                        return true;
                    });
                };
                e.write = [member, key](const T& r, Json& out) {
                    Json a = Json::array();
                    for (const auto& x : r.*member)
                        a.push_back(x.toJson());
                    out[key] = std::move(a);
                };
            } else {
                static_assert(sizeof(E) == 0, "unsupported array element type");
            }
        } else {
            static_assert(sizeof(M) == 0, "unsupported field type");
        }
        _entries.push_back(std::move(e));
    }

private:
    friend class ZQModel<T>;

    static bool fail(zqmodel::Context& ctx, const Json& v, const char* expected)
    {
        return ctx.fail(nullptr, std::string("expected ") + expected + ", found " + zqmodel::typeName(v));
    }

    template <class E, class F>
    static bool readList(const Json& v, zqmodel::Context& ctx, std::vector<E>& out, F convert)
    {
        if (!v.is_array())
            return fail(ctx, v, "an array");
        std::vector<E> list;
        list.reserve(v.size());
        long index = 0;
        for (const auto& x : v) {
            E item {};
            if (!convert(x, item)) {
                ctx.path.pushIndex(index);
                bool r = fail(ctx, x, std::is_same_v<E, Number> ? "a number" : "a text");
                ctx.path.pop();
                return r;
            }
            list.push_back(std::move(item));
            ++index;
        }
        out = std::move(list);
        return true;
    }

    std::vector<zqmodel::FieldEntry<T>> _entries;
};
