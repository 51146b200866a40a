#include "Log.h"

#include <QUrl>
#include <QUrlQuery>
#include <array>
#include <cstdio>
#include <mutex>

namespace {
std::mutex sinkLock;
std::function<void(const std::string&)>& sink()
{
    static std::function<void(const std::string&)> s;
    return s;
}

constexpr std::array<std::string_view, 20> kSecretKeys {
    "credential", "passwd", "password", "old_passwd", "new_passwd", "nonce", "passwordRandomCode",
    "smsCode", "sms_code", "token", "access_token", "accessToken", "ticketKey", "sign", "prepayid",
    "formXml", "userCode", "Authorization", "secret", "passWord",
};
constexpr std::array<std::string_view, 5> kSecretQueryKeys { "loginToken", "c", "sign", "secret", "access_token" };

Json redactValue(const Json& value, bool isHeader)
{
    if (value.is_object()) {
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
    std::lock_guard g(sinkLock);
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

Json redact(const Json& value) { return redactValue(value, false); }

void json(const std::string& prefix, const Json& value)
{
    line(prefix + redact(value).dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string redactUrl(const std::string& url)
{
    QUrl u(QString::fromStdString(url));
    if (!u.isValid() || !u.hasQuery())
        return url;
    QUrlQuery q(u);
    auto items = q.queryItems(QUrl::FullyEncoded);
    bool changed = false;
    for (auto& [k, v] : items) {
        for (auto s : kSecretQueryKeys)
            if (k.toStdString() == s) {
                v = "***";
                changed = true;
            }
    }
    if (!changed)
        return url;
    QUrlQuery out;
    out.setQueryItems(items);
    u.setQuery(out.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return u.toString(QUrl::FullyEncoded).toStdString();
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
    sink() = nullptr;
}

} // namespace Log
