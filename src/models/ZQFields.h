#pragma once
// The mapper itself: the table builder that a record's `fields` fills and the definitions of
// ZQModel's entry points. Only the files that own records include it (each instantiates
// ZQModel<X> for its records once), and the tests and tools that define records of their own;
// everything else sees the declarations in ZQModel.h.
//
// A table entry is not a template: its key, whether it is required, the member's
// pointer-to-member kept as bytes, and a reader and a writer. The readers and writers are
// small functions per record and member type that turn the bytes back into the typed member
// and hand it to the converter of its kind (ZQModel.cpp), so a record costs a few small
// functions, not a pair of closures per field.
#include "models/ZQModel.h"

#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zqmodel {

struct Field;
// Reads the (present, non-null) value into the record; false on failure (ctx has the error).
using ReadFn = bool (*)(const Field& field, void* record, const Json& value, Context& ctx);
// Writes the member back to JSON; leaves out empty optional values.
using WriteFn = void (*)(const Field& field, const void* record, Json& out);

struct Field {
    std::string key;
    bool required = false;
    ReadFn read = nullptr;
    WriteFn write = nullptr;
    // The bytes of the member's pointer-to-member (`M T::*`), read back by `read` and `write`.
    unsigned char member[2 * sizeof(void*)] {};
};

// Appends an entry; `member` points at the pointer-to-member's bytes.
void addField(std::vector<Field>& table, std::string_view key, const void* member, std::size_t size, bool required,
              ReadFn read, WriteFn write);

// An object through a record's table, and the record back to an object.
bool mapObject(const std::vector<Field>& table, void* record, const Json& value, Context& ctx);
Json writeObject(const std::vector<Field>& table, const void* record);

// "expected <what>, found <the value's type>".
bool failExpected(Context& ctx, const Json& value, const char* expected);

// One reader and one writer per kind of member.
bool readTextField(std::optional<std::string>& out, const Json& v, Context& ctx);
bool readUrlField(std::optional<std::string>& out, const Json& v, Context& ctx);
bool readNumberField(std::optional<Number>& out, const Json& v, Context& ctx);
bool readDateField(std::optional<std::int64_t>& out, const Json& v, Context& ctx);
bool readLongField(std::optional<std::int64_t>& out, const Json& v, Context& ctx);
bool readBoolField(bool& out, const Json& v, Context& ctx);
bool readJsonField(Json& out, const Json& v, Context& ctx);
bool readTextListField(std::vector<std::string>& out, const Json& v, Context& ctx);
bool readNumberListField(std::vector<Number>& out, const Json& v, Context& ctx);

void writeTextField(const std::optional<std::string>& m, const std::string& key, Json& out);
void writeNumberField(const std::optional<Number>& m, const std::string& key, Json& out);
void writeDateField(const std::optional<std::int64_t>& m, const std::string& key, Json& out);
void writeLongField(const std::optional<std::int64_t>& m, const std::string& key, Json& out);
void writeBoolField(const bool& m, const std::string& key, Json& out);
void writeJsonField(const Json& m, const std::string& key, Json& out);
void writeTextListField(const std::vector<std::string>& m, const std::string& key, Json& out);
void writeNumberListField(const std::vector<Number>& m, const std::string& key, Json& out);
void writeRecord(const ZQModelBase* record, const std::string& key, Json& out);
void appendRecord(Json& array, const ZQModelBase* record);

template <class M>
bool readIntegralField(M& out, const Json& v, Context& ctx)
{
    long long x = 0;
    if (!readInteger(v, x))
        return failExpected(ctx, v, "an integer");
    out = static_cast<M>(x);
    return true;
}

template <class M>
void writeIntegralField(const M& m, const std::string& key, Json& out)
{
    out[key] = static_cast<long long>(m);
}

template <class R>
bool readRecordField(std::shared_ptr<R>& out, const Json& v, Context& ctx)
{
    auto nested = std::make_shared<R>();
    if (!R::mapInto(*nested, v, ctx))
        return false;
    out = std::move(nested);
    return true;
}

template <class R>
void writeRecordField(const std::shared_ptr<R>& m, const std::string& key, Json& out)
{
    writeRecord(m.get(), key, out);
}

template <class R>
bool readRecordListField(std::vector<std::shared_ptr<R>>& out, const Json& v, Context& ctx)
{
    std::vector<std::shared_ptr<R>> list;
    if (!R::mapArrayInto(list, v, ctx))
        return false;
    out = std::move(list);
    return true;
}

template <class R>
void writeRecordListField(const std::vector<std::shared_ptr<R>>& m, const std::string& key, Json& out)
{
    Json a = Json::array();
    for (const auto& x : m)
        appendRecord(a, x.get());
    out[key] = std::move(a);
}

template <class T, class M>
M& memberOf(const Field& field, void* record)
{
    M T::*member;
    std::memcpy(&member, field.member, sizeof member);
    return static_cast<T*>(record)->*member;
}

template <class T, class M>
const M& memberOf(const Field& field, const void* record)
{
    M T::*member;
    std::memcpy(&member, field.member, sizeof member);
    return static_cast<const T*>(record)->*member;
}

template <class T, class M, bool (*Read)(M&, const Json&, Context&)>
bool readMember(const Field& field, void* record, const Json& v, Context& ctx)
{
    return Read(memberOf<T, M>(field, record), v, ctx);
}

template <class T, class M, void (*Write)(const M&, const std::string&, Json&)>
void writeMember(const Field& field, const void* record, Json& out)
{
    Write(memberOf<T, M>(field, record), field.key, out);
}

template <class T>
struct IsSharedPtr : std::false_type { };
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using element = T; };

template <class T>
struct IsVector : std::false_type { };
template <class T>
struct IsVector<std::vector<T>> : std::true_type { using element = T; };

} // namespace zqmodel

// The builder a record's `fields` function fills: f("key", &Self::member [, flags]).
template <class T>
class ZQFields {
public:
    template <class M>
    void operator()(std::string_view key, M T::*member, ZQField::Flag flags = ZQField::None)
    {
        using namespace zqmodel;
        static_assert(sizeof(member) <= sizeof(Field::member), "pointer-to-member larger than its slot");
        bool markedRequired = flags & ZQField::Required;
        bool markedOptional = flags & ZQField::Optional;
        bool required = markedRequired;
        ReadFn read = nullptr;
        WriteFn write = nullptr;

        if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            if (flags & ZQField::Url)
                read = &readMember<T, M, &readUrlField>;
            else
                read = &readMember<T, M, &readTextField>;
            write = &writeMember<T, M, &writeTextField>;
        } else if constexpr (std::is_same_v<M, std::optional<Number>>) {
            read = &readMember<T, M, &readNumberField>;
            write = &writeMember<T, M, &writeNumberField>;
        } else if constexpr (std::is_same_v<M, std::optional<std::int64_t>>) {
            if (flags & ZQField::Date) {
                read = &readMember<T, M, &readDateField>;
                write = &writeMember<T, M, &writeDateField>;
            } else {
                // An optional 64-bit integer: missing or null leaves it empty.
                read = &readMember<T, M, &readLongField>;
                write = &writeMember<T, M, &writeLongField>;
            }
        } else if constexpr (std::is_same_v<M, bool>) {
            required = !markedOptional;
            read = &readMember<T, M, &readBoolField>;
            write = &writeMember<T, M, &writeBoolField>;
        } else if constexpr (std::is_integral_v<M>) {
            required = !markedOptional;
            read = &readMember<T, M, &readIntegralField<M>>;
            write = &writeMember<T, M, &writeIntegralField<M>>;
        } else if constexpr (std::is_same_v<M, Json>) {
            read = &readMember<T, M, &readJsonField>;
            write = &writeMember<T, M, &writeJsonField>;
        } else if constexpr (IsSharedPtr<M>::value) {
            using R = typename IsSharedPtr<M>::element;
            read = &readMember<T, M, &readRecordField<R>>;
            write = &writeMember<T, M, &writeRecordField<R>>;
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::element;
            if constexpr (IsSharedPtr<E>::value) {
                using R = typename IsSharedPtr<E>::element;
                read = &readMember<T, M, &readRecordListField<R>>;
                write = &writeMember<T, M, &writeRecordListField<R>>;
            } else if constexpr (std::is_same_v<E, std::string>) {
                read = &readMember<T, M, &readTextListField>;
                write = &writeMember<T, M, &writeTextListField>;
            } else if constexpr (std::is_same_v<E, Number>) {
                read = &readMember<T, M, &readNumberListField>;
                write = &writeMember<T, M, &writeNumberListField>;
            } else {
                static_assert(sizeof(E) == 0, "unsupported array element type");
            }
        } else {
            static_assert(sizeof(M) == 0, "unsupported field type");
        }
        addField(_entries, key, &member, sizeof member, required, read, write);
    }

private:
    friend class ZQModel<T>;
    std::vector<zqmodel::Field> _entries;
};

template <class Self>
std::shared_ptr<Self> ZQModel<Self>::map(const Json& value, Error* error)
{
    zqmodel::Context ctx;
    ctx.error = error;
    auto record = std::make_shared<Self>();
    if (!mapInto(*record, value, ctx))
        return nullptr;
    return record;
}

template <class Self>
std::optional<std::vector<std::shared_ptr<Self>>> ZQModel<Self>::mapArray(const Json& value, Error* error)
{
    zqmodel::Context ctx;
    ctx.error = error;
    std::vector<std::shared_ptr<Self>> out;
    if (!mapArrayInto(out, value, ctx))
        return std::nullopt;
    return out;
}

template <class Self>
Json ZQModel<Self>::toJson() const
{
    return zqmodel::writeObject(table(), static_cast<const Self*>(this));
}

template <class Self>
bool ZQModel<Self>::mapInto(Self& record, const Json& value, zqmodel::Context& ctx)
{
    return zqmodel::mapObject(table(), &record, value, ctx);
}

template <class Self>
bool ZQModel<Self>::mapArrayInto(std::vector<std::shared_ptr<Self>>& out, const Json& value, zqmodel::Context& ctx)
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

template <class Self>
const std::vector<zqmodel::Field>& ZQModel<Self>::table()
{
    static const std::vector<zqmodel::Field> entries = [] {
        ZQFields<Self> f;
        Self::fields(f);
        return std::move(f._entries);
    }();
    return entries;
}
