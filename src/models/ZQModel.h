#pragma once
// The JSON-to-record mapper: the base of every record read from a server reply.
//
// Usage: a record is a struct deriving from ZQModel<Self>; its members are the fields and a
// static `fields` function lists, once per class, which JSON key fills which member. The
// header declares the record and `fields`; the file that owns the record includes
// "models/ZQFields.h", defines `fields` and instantiates the mapper for it once, so that the
// files using the record compile a declaration, not the mapper:
//
//     // CinemaModels.h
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
//         static void fields(ZQFields<CinemaModel>& f);
//     };
//     extern template class ZQModel<CinemaModel>;
//
//     // CinemaModels.cpp
//     #include "models/ZQFields.h"
//     void CinemaModel::fields(ZQFields<CinemaModel>& f) {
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
//     }
//     template class ZQModel<CinemaModel>;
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
#include <memory>
#include <optional>
#include <string>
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

// One entry of a record's table (defined with the mapper in ZQFields.h).
struct Field;

} // namespace zqmodel

template <class T>
class ZQFields;

// Base of every mapped record. Records are plain structs, mutable and shared.
class ZQModelBase {
public:
    virtual ~ZQModelBase() = default;
    virtual Json toJson() const = 0;
};

// The mapping entry points; defined in ZQFields.h and instantiated where the record's table is.
template <class Self>
class ZQModel : public ZQModelBase {
public:
    // Maps an object onto a new record; nullptr (and *error filled) when it does not map.
    static std::shared_ptr<Self> map(const Json& value, Error* error = nullptr);

    // Maps an array of objects; all or nothing (an element that does not map fails the lot).
    static std::optional<std::vector<std::shared_ptr<Self>>> mapArray(const Json& value, Error* error = nullptr);

    Json toJson() const override;

    // Used by the mapper for nested records.
    static bool mapInto(Self& record, const Json& value, zqmodel::Context& ctx);
    static bool mapArrayInto(std::vector<std::shared_ptr<Self>>& out, const Json& value, zqmodel::Context& ctx);

    static const std::vector<zqmodel::Field>& table();
};
