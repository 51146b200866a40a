#pragma once
// A thin client of the dev server's backend for its tests: requests in the app's envelope,
// a remembered credential, and the replies parsed.
#include "backend/Backend.h"
#include "fake/FakeServer.h"
#include <string>

namespace devtest {

using devserver::Json;

inline Json header(const std::string& credential)
{
    return { { "v", "1.0" }, { "a", "a1b2c3d4e5f6071829304a5b" }, { "av", "3.2.0" }, { "c", credential },
             { "d", "6F9619FF-8B86-D011-B42D-00C04FC964FF" }, { "clientType", "80" }, { "clientSystemVersion", "9.3" },
             { "clientBrand", "iPhone 6" } };
}

struct Client {
    std::shared_ptr<devserver::Backend> backend = devserver::makeTestBackend();
    std::string credential;

    devserver::Reply raw(const std::string& path, const std::string& body, const std::string& method = "POST")
    {
        devserver::Request r;
        r.method = method;
        size_t q = path.find('?');
        r.path = path.substr(0, q);
        if (q != std::string::npos)
            r.query = path.substr(q + 1);
        r.body = body;
        r.headers["host"] = "127.0.0.1:10080";
        return backend->handle(r);
    }

    // An enveloped POST; a null body sends {"h": ...} alone.
    Json post(const std::string& path, const Json& body = nullptr)
    {
        Json envelope = { { "h", header(credential) } };
        if (!body.is_null())
            envelope["b"] = body;
        return raw(path, envelope.dump()).json();
    }

    // The ticketing endpoint: "/api" + path.
    Json api(const std::string& path, const Json& body = nullptr) { return post("/api" + path, body); }

    // Signs in with the app's scrambling: a nonce first, then the scrambled password.
    bool login(const std::string& mobile = "13800138000", const std::string& password = "123456")
    {
        Json nonce = api("/account/require", { { "mobileno", mobile } });
        Json reply = api("/account/login", { { "mobileno", mobile },
                                             { "passwd", devserver::scramble(password, nonce.value("nonce", "")) },
                                             { "deviceToken", "" }, { "getuiClientId", "" } });
        if (reply.value("respStatus", 0) != 1)
            return false;
        credential = reply.value("credential", "");
        return true;
    }
};

} // namespace devtest
