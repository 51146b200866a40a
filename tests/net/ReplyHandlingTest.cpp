// The reply handlings on replies already received: statuses, payload shapes, variants.
#include "models/ZQFields.h"
#include "net/ZQClient.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

namespace {

// id is a plain long long with no flag, so a reply without "id" does not map. The RecordReplies
// cases marked "required id missing" depend on that.
struct ItemRec : ZQModel<ItemRec> {
    long long id = 0;
    std::optional<std::string> name;
    static void fields(ZQFields<ItemRec>& f)
    {
        f("id", &ItemRec::id);
        f("name", &ItemRec::name);
    }
};

// What the callbacks saw, in order.
struct Calls {
    // order gets "success" or "failure" per callback, in the order the handler called them.
    // sequence() joins it for comparison.
    std::vector<std::string> order;
    std::vector<Error> errors;
    std::vector<std::shared_ptr<ItemRec>> records;
    std::vector<std::vector<std::shared_ptr<ItemRec>>> lists;
    std::vector<std::shared_ptr<RequestResult>> results;
    std::shared_ptr<HttpTask> failureTask;

    // Each lambda captures this, so a Calls must outlive any call of it. The handle* functions
    // tested here call back before returning, and each test reads the vectors right after.
    ZQTaskFailure failure()
    {
        return [this](const std::shared_ptr<HttpTask>& t, const Error& e) {
            order.push_back("failure");
            errors.push_back(e);
            failureTask = t;
        };
    }
    ZQClient::RecordSuccess<ItemRec> record()
    {
        return [this](std::shared_ptr<ItemRec> r) {
            order.push_back("success");
            records.push_back(r);
        };
    }
    ZQClient::ListSuccess<ItemRec> list()
    {
        return [this](std::vector<std::shared_ptr<ItemRec>> l) {
            order.push_back("success");
            lists.push_back(l);
        };
    }
    ZQClient::RecordSuccess<RequestResult> status()
    {
        return [this](std::shared_ptr<RequestResult> r) {
            order.push_back("success");
            results.push_back(r);
        };
    }
    // For example, order {"failure", "success"} gives "failure,success", and an empty order gives
    // an empty string.
    std::string sequence() const
    {
        std::string s;
        for (auto& o : order)
            s += (s.empty() ? "" : ",") + o;
        return s;
    }
};

// One task handle is passed to every handler, so a test can check that the failure callback
// receives that same task.
const std::shared_ptr<HttpTask> kTask = std::make_shared<HttpTask>();

TEST(ReplyHandling, StatusReply)
{
    struct Case {
        Json reply;
        ZQReplyOptions options;
        const char* sequence;
        long code;
        const char* text;
    };
    // By default only respStatus 1 succeeds, and a missing respStatus fails with code 0.
    // successStatuses replaces that set: with {1, -119} the status -119 passes, and with {0} the
    // status 1 fails. A reply without respStatus then passes, because the missing status is
    // treated as 0. It only passes when the reply is an object.
    std::vector<Case> cases = {
        { { { "respStatus", 1 } }, {}, "success", 0, "" },
        { { { "respStatus", -5 }, { "respMsg", "X" } }, {}, "failure", -5, "X" },
        { { { "respMsg", "no status" } }, {}, "failure", 0, "" },
        { Json::array(), {}, "failure", 0, "" },
        { "text", {}, "failure", 0, "" },
        { { { "respStatus", -119 } }, { .successStatuses = { 1, -119 } }, "success", 0, "" },
        { { { "respStatus", 1 } }, { .successStatuses = { 0 } }, "failure", 1, "" },
        // 0 counted as success: a reply that is no object must not pass as one.
        { Json::array(), { .successStatuses = { 0 } }, "failure", 0, "" },
        { { { "respMsg", "m" } }, { .successStatuses = { 0 } }, "success", 0, "" },
    };
    for (auto& tc : cases) {
        Calls calls;
        ZQClient::handleStatus(kTask, tc.reply, tc.options, calls.status(), calls.failure());
        EXPECT_EQ(calls.sequence(), tc.sequence) << tc.reply.dump();
        if (!calls.errors.empty()) {
            // code and domain are read only when failure was called. The domain carries the
            // server's respMsg text, for example "X" for status -5.
            EXPECT_EQ(calls.errors[0].code, tc.code) << tc.reply.dump();
            EXPECT_EQ(calls.errors[0].domain, tc.text) << tc.reply.dump();
        }
    }
    Calls calls;
    // handleStatus hands success a RequestResult mapped from the reply. The extra "credential" key
    // lands in its member, and respMsg stays empty because the reply has none.
    ZQClient::handleStatus(kTask, { { "respStatus", 1 }, { "credential", "C" } }, {}, calls.status(), calls.failure());
    ASSERT_TRUE(calls.results.at(0));
    EXPECT_EQ(calls.results[0]->respStatus, 1);
    EXPECT_FALSE(calls.results[0]->respMsg);
    EXPECT_EQ(*calls.results[0]->credential, "C");
}

TEST(ReplyHandling, RecordReplies)
{
    // reported sends a mapping error to failure before success is called with no record. direct
    // reads respStatus on its own, so the string "1" passes and a non-string respMsg does not fail
    // the reply as it does otherwise.
    struct Case {
        Json reply;
        ZQReplyOptions options;
        bool reported;
        bool direct;
        const char* sequence;
        bool record;
    };
    Json item { { "id", 7 }, { "name", "n" } };
    // The record comes from the whole reply unless member names a key. A missing member or a
    // failed mapping still gives success, with a null record. A failing status gives failure
    // alone. The last two cases use an array reply with success status 0: it fails the object test
    // unless objectTest is false.
    std::vector<Case> cases = {
        { { { "respStatus", 1 }, { "id", 7 } }, {}, false, false, "success", true },
        { { { "respStatus", 1 }, { "cinema", item } }, { .member = "cinema" }, false, false, "success", true },
        { { { "respStatus", 1 } }, { .member = "cinema" }, false, false, "success", false },
        { { { "respStatus", 1 } }, {}, false, false, "success", false },                // required "id" missing
        { { { "respStatus", 1 } }, {}, true, false, "failure,success", false },         // reported
        { { { "respStatus", 1 }, { "id", 7 } }, {}, true, false, "success", true },
        { { { "respStatus", 2 }, { "respMsg", "bad" } }, {}, true, false, "failure", false },
        { { { "respStatus", "1" }, { "id", 7 } }, {}, false, true, "success", true },  // direct status
        { { { "respStatus", 1 }, { "respMsg", Json::array() }, { "id", 7 } }, {}, false, true, "success", true },
        { { { "respStatus", 1 }, { "respMsg", Json::array() }, { "id", 7 } }, {}, false, false, "failure", false },
        { Json::array({ 1 }), { .successStatuses = { 0 } }, false, false, "failure", false },
        { Json::array({ 1 }), { .successStatuses = { 0 }, .objectTest = false }, false, false, "success", false },
    };
    for (auto& tc : cases) {
        Calls calls;
        ZQClient::handleRecord<ItemRec>(kTask, tc.reply, tc.options, calls.record(), calls.failure(), tc.reported,
                                        tc.direct);
        EXPECT_EQ(calls.sequence(), tc.sequence) << tc.reply.dump();
        if (!calls.records.empty()) {
            // records[0] is null whenever the reply held nothing that maps, even though success
            // was called.
            EXPECT_EQ(bool(calls.records[0]), tc.record) << tc.reply.dump();
        }
    }
    // The reported mapping error is the mapper's own.
    Calls calls;
    // "x" cannot become the long long id, so the reported error is the mapper's, with
    // ZQModelErrorDomain as its domain.
    ZQClient::handleRecord<ItemRec>(kTask, { { "respStatus", 1 }, { "id", "x" } }, {}, calls.record(), calls.failure(), true);
    ASSERT_EQ(calls.errors.size(), 1u);
    EXPECT_EQ(calls.errors[0].domain, ZQModelErrorDomain);
    // The failure callback receives the task that was handed to handleRecord.
    EXPECT_EQ(calls.failureTask, kTask);
}

TEST(ReplyHandling, ListReply)
{
    Json good { { "id", 1 } }, bad { { "name", "no id" } };
    struct Case {
        Json reply;
        bool perElement;
        const char* sequence;
        size_t size;
    };
    // Elements that fail to map are dropped: {good, bad, good} gives 2. With failurePerElement
    // each dropped element, both bad and 5, first reports a failure, then success gets the 2 that
    // mapped. A missing member, an empty array, a single object or a string gives an empty list. A
    // failing status gives failure alone.
    std::vector<Case> cases = {
        { { { "respStatus", 1 }, { "cinemas", Json::array({ good, bad, good }) } }, false, "success", 2 },
        { { { "respStatus", 1 }, { "cinemas", Json::array({ good, bad, 5, good }) } }, true, "failure,failure,success", 2 },
        { { { "respStatus", 1 } }, false, "success", 0 },
        { { { "respStatus", 1 }, { "cinemas", Json::array() } }, false, "success", 0 },
        { { { "respStatus", 1 }, { "cinemas", good } }, false, "success", 0 },
        { { { "respStatus", 1 }, { "cinemas", "x" } }, false, "success", 0 },
        { { { "respStatus", -1 }, { "cinemas", Json::array({ good }) } }, false, "failure", 0 },
    };
    for (auto& tc : cases) {
        Calls calls;
        // The list is always read from the "cinemas" member; only failurePerElement changes per
        // case.
        ZQClient::handleList<ItemRec>(kTask, tc.reply, { .member = "cinemas", .failurePerElement = tc.perElement },
                                      calls.list(), calls.failure());
        EXPECT_EQ(calls.sequence(), tc.sequence) << tc.reply.dump();
        if (!calls.lists.empty()) {
            EXPECT_EQ(calls.lists[0].size(), tc.size) << tc.reply.dump();
        }
    }
}

TEST(ReplyHandling, ContentReply)
{
    Json item { { "id", 3 } };
    struct Case {
        Json reply;
        ZQReplyOptions options;
        const char* sequence;
        bool record;
        long code;
        const char* text;
    };
    // Content replies carry a header "h", with status "s" as a number or numeric string and
    // message "m", and a body "b". Status 200 with an empty, missing or unmappable body gives
    // success with no record, even when requireBody is false. Any other status fails with that
    // code and "m" as the domain, even with a good body. A missing or non-object "h", a non-object
    // reply or a non-string "m" fails with code 0.
    std::vector<Case> cases = {
        { { { "h", { { "s", 200 } } }, { "b", item } }, {}, "success", true, 0, "" },
        { { { "h", { { "s", "200" } } }, { "b", item } }, {}, "success", true, 0, "" },
        // "b" empty or missing where required: the caller's "no record" path instead of silence.
        { { { "h", { { "s", 200 } } }, { "b", Json::object() } }, {}, "success", false, 0, "" },
        { { { "h", { { "s", 200 } } } }, {}, "success", false, 0, "" },
        { { { "h", { { "s", 200 } } }, { "b", Json::object() } }, { .requireBody = false }, "success", false, 0, "" },
        { { { "h", { { "s", 200 } } }, { "b", { { "name", "no id" } } } }, {}, "success", false, 0, "" },
        { { { "h", { { "s", 403 }, { "m", "X" } } } }, {}, "failure", false, 403, "X" },
        { { { "h", { { "s", 446 }, { "m", "muted" } } }, { "b", item } }, {}, "failure", false, 446, "muted" },
        { { { "b", item } }, {}, "failure", false, 0, "" },
        { Json::array(), {}, "failure", false, 0, "" },
        { { { "h", "x" }, { "b", item } }, {}, "failure", false, 0, "" },
        { { { "h", { { "s", 200 }, { "m", Json::array() } } }, { "b", item } }, {}, "failure", false, 0, "" },
    };
    for (auto& tc : cases) {
        Calls calls;
        ZQClient::handleContent<ItemRec>(kTask, tc.reply, tc.options, calls.record(), calls.failure());
        EXPECT_EQ(calls.sequence(), tc.sequence) << tc.reply.dump();
        if (!calls.records.empty()) {
            EXPECT_EQ(bool(calls.records[0]), tc.record) << tc.reply.dump();
        }
        if (!calls.errors.empty()) {
            EXPECT_EQ(calls.errors[0].code, tc.code) << tc.reply.dump();
            EXPECT_EQ(calls.errors[0].domain, tc.text) << tc.reply.dump();
        }
    }
    Calls calls;
    // handleContentList maps a "b" array element by element and drops the 1 that is no object,
    // leaving 2 records.
    ZQClient::handleContentList<ItemRec>(kTask, { { "h", { { "s", 200 } } }, { "b", Json::array({ item, 1, item }) } }, {},
                                         calls.list(), calls.failure());
    ASSERT_EQ(calls.sequence(), "success");
    EXPECT_EQ(calls.lists[0].size(), 2u);
}

TEST(ReplyHandling, LoggingFollowsTheOptionsThroughRedaction)
{
    std::vector<std::string> lines;
    // The sink collects each log line so the test can count lines and look into them.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Calls calls;
    ZQClient::handleStatus(kTask, { { "respStatus", 1 }, { "credential", "SECRET-CRED" } }, {}, calls.status(), calls.failure());
    // With default options, handleStatus writes exactly one line per reply, and the credential
    // value must not appear in it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("SECRET-CRED"), std::string::npos) << lines[0];
    lines.clear();
    // log = false silences handleStatus. The following handleContent call, with default options,
    // writes no line either.
    ZQClient::handleStatus(kTask, { { "respStatus", 1 } }, { .log = false }, calls.status(), calls.failure());
    ZQClient::handleContent<ItemRec>(kTask, { { "h", { { "s", 200 } } }, { "b", { { "id", 1 } } } }, {}, calls.record(), calls.failure());
    EXPECT_TRUE(lines.empty());
    // The sink is reset so later tests do not write into this test's destroyed vector.
    Log::resetSink();
}

} // namespace
