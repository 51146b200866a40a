#pragma once
// Tests of the account, system, content, comment, stills, upload and feedback clients: a fake
// transport behind the shared HTTP client, and a recorder of the callbacks in call order.
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace atest {

class ClientTest : public testing::Test {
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

    const HttpRequest& onlyRequest()
    {
        EXPECT_EQ(fake->requests().size(), 1u);
        static const HttpRequest none;
        return fake->requests().empty() ? none : fake->requests().back();
    }

    std::shared_ptr<HttpTransport> previous;
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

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

} // namespace atest
