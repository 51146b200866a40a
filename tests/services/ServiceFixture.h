#pragma once
// Client tests: a fake transport behind the shared HTTP client, a recorder of what the
// operations' callbacks received in call order, and the table check of how replies turn into
// callbacks.
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace servicetest {

// What the callbacks saw: "success" and "failure" in call order, the errors and the values.
template <class Value>
struct Outcome {
    std::vector<std::string> calls;
    std::vector<Error> errors;
    std::vector<Value> values;

    auto success()
    {
        return [this](Value v) {
            calls.push_back("success");
            values.push_back(std::move(v));
        };
    }
    auto failure()
    {
        return [this](const Error& e) {
            calls.push_back("failure");
            errors.push_back(e);
        };
    }
    std::string sequence() const
    {
        std::string s;
        for (const auto& c : calls)
            s += (s.empty() ? "" : ",") + c;
        return s;
    }
};

// Reply tables call each operation with these: whether a record arrived, and the failure.
using Got = std::function<void(bool hasRecord)>;
using Fail = std::function<void(const Error&)>;

template <class T>
auto got(Got g)
{
    return [g](std::shared_ptr<T> r) { g(static_cast<bool>(r)); };
}

class ServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = HttpClient::shared().transport();
        HttpClient::shared().setTransport(fake);
    }
    void TearDown() override
    {
        RunLoop::main().runUntilIdle();
        HttpClient::shared().setTransport(previous);
    }

    // Every path answers `reply` from now on.
    void answerAll(const Json& reply)
    {
        fake->setFallback([reply](const HttpRequest&) { return FakeReply::json(reply); });
    }
    void answerAll(FakeReply reply)
    {
        fake->setFallback([reply](const HttpRequest&) { return reply; });
    }
    void answer(const std::string& path, const Json& reply) { fake->on("/api" + path, reply); }

    // The one request sent since the last clear.
    const HttpRequest& onlyRequest()
    {
        EXPECT_EQ(fake->requests().size(), 1u);
        static const HttpRequest none;
        return fake->requests().empty() ? none : fake->requests().back();
    }

    // Each case: `call(success, failure)` against `reply`; the callbacks in order must read
    // `sequence`, the first failure must carry `code` and `text`, the first success `record`.
    template <class Case>
    void checkReplies(const std::vector<Case>& cases)
    {
        for (const auto& tc : cases) {
            answerAll(tc.reply);
            Outcome<bool> out;
            tc.call(out.success(), out.failure());
            RunLoop::main().runUntilIdle();
            EXPECT_EQ(out.sequence(), tc.sequence) << tc.name;
            if (!out.errors.empty()) {
                EXPECT_EQ(out.errors[0].code, tc.code) << tc.name;
                EXPECT_EQ(out.errors[0].domain, tc.text) << tc.name;
            }
            if (!out.values.empty()) {
                EXPECT_EQ(out.values[0], tc.record) << tc.name;
            }
        }
    }

    std::shared_ptr<HttpTransport> previous;
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

} // namespace servicetest
