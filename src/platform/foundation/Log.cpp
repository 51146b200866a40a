/*
 * Writes log lines to a replaceable sink, or to stderr, masking secrets first. JSON values are
 * walked recursively: keys on the secret list become "***", as does the credential "c" inside
 * anything shaped like a request header. holdsSecret runs the same walk without copying, so values
 * with no secrets are dumped directly. In URLs, query values are masked by hand for a separate
 * list of keys.
 */
#include "Log.h"

#include <QUrl>
#include <array>
#include <cstdio>
#include <mutex>

namespace {
// Guards only the sink's function object, not calls through it.
std::mutex sinkLock;
std::function<void(const std::string&)>& sink()
{
    static std::function<void(const std::string&)> s;
    return s;
}

// Matching is exact and case-sensitive, which is why both "Authorization" and "authorization" are
// listed.
constexpr std::array<std::string_view, 21> kSecretKeys {
    "credential", "passwd", "password", "old_passwd", "new_passwd", "nonce", "passwordRandomCode",
    "smsCode", "sms_code", "token", "access_token", "accessToken", "ticketKey", "sign", "prepayid",
    "formXml", "userCode", "Authorization", "authorization", "secret", "passWord",
};
// Compared after percent-decoding the key, so an encoded key still matches.
constexpr std::array<std::string_view, 5> kSecretQueryKeys { "loginToken", "c", "sign", "secret", "access_token" };

// The request header: the envelope's "h", or a header logged on its own (it carries the
// client's fields next to the credential "c").
bool looksLikeRequestHeader(const Json& value)
{
    // Example: {"c":"x","av":"1"} counts as a header and has "c" masked. {"c":"x"} alone does not
    // count, so its "c" stays.
    return value.is_object() && value.contains("c") && (value.contains("clientType") || value.contains("av"));
}

// Null values are kept as null, so the log still shows the field was empty. The header flag
// reaches only the header object's own members: nested objects and array elements are walked with
// it off.
Json redactValue(const Json& value, bool isHeader)
{
    if (value.is_object()) {
        isHeader = isHeader || looksLikeRequestHeader(value);
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const auto& k = it.key();
            if (Log::isSecretKey(k) && !it.value().is_null())
                out[k] = "***";
            else if (k == "h" && it.value().is_object())
                out[k] = redactValue(it.value(), true);
            else if (isHeader && k == "c" && !it.value().is_null())
                out[k] = "***";
            else
                out[k] = redactValue(it.value(), false);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (auto& v : value)
            out.push_back(redactValue(v, false));
        return out;
    }
    return value;
}

// Whether redactValue would mask anything in `value`: most replies hold no secret and are then
// written as they are, with no masked copy of the whole reply first (a seat map's is large).
bool holdsSecret(const Json& value, bool isHeader)
{
    if (value.is_object()) {
        isHeader = isHeader || looksLikeRequestHeader(value);
        for (auto it = value.begin(); it != value.end(); ++it) {
            const auto& k = it.key();
            if (Log::isSecretKey(k) && !it.value().is_null())
                return true;
            if (k == "h" && it.value().is_object()) {
                if (holdsSecret(it.value(), true))
                    return true;
            } else if (isHeader && k == "c" && !it.value().is_null()) {
                return true;
            } else if (holdsSecret(it.value(), false)) {
                return true;
            }
        }
        return false;
    }
    if (value.is_array())
        for (const auto& v : value)
            if (holdsSecret(v, false))
                return true;
    return false;
}

std::string percentDecoded(std::string_view text)
{
    return QUrl::fromPercentEncoding(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).toStdString();
}

} // namespace

namespace Log {

bool isSecretKey(std::string_view key)
{
    for (auto k : kSecretKeys)
        if (k == key)
            return true;
    return false;
}

void line(const std::string& text)
{
    std::function<void(const std::string&)> target;
    {
        std::lock_guard g(sinkLock);
        target = sink();
    }
    // Outside the lock: a sink may log itself.
    if (target) {
        target(text);
        return;
    }
    // With no sink set, each line goes to stderr with a newline.
    std::fprintf(stderr, "%s\n", text.c_str());
}

Json redact(const Json& value) { return redactValue(value, false); }

void json(const std::string& prefix, const Json& value)
{
    if (!holdsSecret(value, false)) {
        // Uses the same dump settings as json::dump: compact, with invalid UTF-8 replaced.
        line(prefix + value.dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    }
    line(prefix + redact(value).dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string redactUrl(const std::string& url)
{
    // By hand rather than through a URL parser: a URL the parser rejects must not slip through
    // unmasked, and everything but the masked values stays byte for byte.
    auto query = url.find('?');
    if (query == std::string::npos)
        return url;
    auto fragment = url.find('#', query);
    auto end = fragment == std::string::npos ? url.size() : fragment;
    std::string out = url.substr(0, query + 1);
    std::size_t at = query + 1;
    while (at <= end) {
        auto amp = url.find('&', at);
        if (amp == std::string::npos || amp > end)
            amp = end;
        std::string_view pair(url.data() + at, amp - at);
        auto eq = pair.find('=');
        auto key = percentDecoded(pair.substr(0, eq));
        bool secret = false;
        for (auto s : kSecretQueryKeys)
            secret = secret || key == s;
        // Only the value is replaced; the key keeps its original encoding.
        if (secret && eq != std::string_view::npos)
            out += std::string(pair.substr(0, eq + 1)) + "***";
        else
            out += pair;
        if (amp < end)
            out += '&';
        at = amp + 1;
    }
    if (fragment != std::string::npos)
        out += url.substr(fragment);
    return out;
}

void url(const std::string& prefix, const std::string& u) { line(prefix + redactUrl(u)); }

void setSink(std::function<void(const std::string&)> s)
{
    std::lock_guard g(sinkLock);
    sink() = std::move(s);
}

void resetSink()
{
    std::lock_guard g(sinkLock);
    // Clearing the sink sends later lines back to stderr.
    sink() = nullptr;
}

} // namespace Log
