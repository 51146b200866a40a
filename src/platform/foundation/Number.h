#pragma once
// A boxed number: an integer or a floating value, printed the way the original platform
// prints numbers (integers without a fraction, doubles with up to 15 significant digits).
#include "Json.h"
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

class Number {
public:
    Number() = default;
    Number(int v) : _value(static_cast<long long>(v)) { }
    Number(long v) : _value(static_cast<long long>(v)) { }
    Number(long long v) : _value(v) { }
    Number(unsigned v) : _value(static_cast<long long>(v)) { }
    Number(double v) : _value(v) { }
    Number(bool v) : _value(static_cast<long long>(v ? 1 : 0)), _isBool(true) { }

    // A JSON number or boolean; nullopt for anything else.
    static std::optional<Number> fromJson(const Json& value);
    // A decimal text such as "12", "-3.5", " 7 " (surrounding blanks allowed); nullopt otherwise.
    static std::optional<Number> fromString(std::string_view text);
    // A record's optional whole number, absent read as 0.
    static long long valueOrZero(const std::optional<Number>& n) { return n ? n->longLongValue() : 0; }

    bool isInteger() const { return std::holds_alternative<long long>(_value); }
    bool isBool() const { return _isBool; }
    int intValue() const;
    long longValue() const { return static_cast<long>(longLongValue()); }
    long long longLongValue() const;
    double doubleValue() const;
    bool boolValue() const { return isInteger() ? longLongValue() != 0 : doubleValue() != 0.0; }
    std::string stringValue() const;
    Json toJson() const;

    bool operator==(const Number& other) const;

private:
    std::variant<long long, double> _value { 0LL };
    bool _isBool = false;
};
