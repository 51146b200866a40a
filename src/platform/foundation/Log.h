#pragma once
// Console logging. Every logged JSON value and URL passes the redaction filter, which masks
// secrets (credentials, passwords, codes, tokens, signatures) as "***".
#include "Json.h"
#include <functional>
#include <string>

namespace Log {
void line(const std::string& text);                       // one console line
void json(const std::string& prefix, const Json& value);   // prefix + redacted JSON text
void url(const std::string& prefix, const std::string& url);

Json redact(const Json& value);
std::string redactUrl(const std::string& url);
bool isSecretKey(std::string_view key);

// Where lines go: stderr by default; tests may capture them.
void setSink(std::function<void(const std::string&)> sink);
void resetSink();
} // namespace Log
