// How the account, system, content, comment, stills and feedback clients turn replies into
// callbacks: content replies that need a non-empty "b", 403, records that do not map, the
// operations with handlings of their own, and transport errors.
#include "../ServiceFixture.h"

#include "net/ZQNetWorkRequest.h"
#include "services/ServiceFeedback.h"
#include "services/ServiceStills.h"
#include "services/ServicesComment.h"
#include "services/ServicesContent.h"
#include "services/ServicesSystem.h"
#include "services/ServicesUser.h"

#include <functional>

namespace {

using servicetest::Fail;
using servicetest::Got;
using servicetest::got;

// One row of a table-driven reply test: the operation to start with its success and failure
// callbacks, the canned reply the fake answers with, and what should come back. The defaults let a
// plain success case give only name, call, reply and sequence, leaving code 0 and an empty text
// for cases that never fail.
struct ReplyCase {
    const char* name;
    std::function<void(Got, Fail)> call;
    FakeReply reply;
    const char* sequence;  // callbacks in order
    bool record = false;   // whether the success callback got a record
    long code = 0;         // of the first failure
    const char* text = ""; // of the first failure
};

// Wraps a JSON value as the fake's reply. content200 adds the envelope the content endpoints
// answer with: a head "h" whose status "s" is 200, and the given value as the body "b".
FakeReply reply(const Json& j) { return FakeReply::json(j); }
FakeReply content200(const Json& b) { return reply({ { "h", { { "s", 200 } } }, { "b", b } }); }

// Fixture for the reply tests. check hands a table straight to checkReplies of
// servicetest::ServiceTest. Tests whose expectations do not fit the ReplyCase shape drive the
// clients by hand, then drain the main run loop before reading what the callbacks stored.
class AReplies : public servicetest::ServiceTest {
protected:
    void check(const std::vector<ReplyCase>& cases) { checkReplies(cases); }
};

// Each lambda starts one client call and adapts its typed success callback to Got through
// got<Model>. The arguments are fixed, such as topic 7 and article 99; between cases only the
// reply changes.
auto topic = [](Got g, Fail f) { ServicesContent::getTopicList(7, got<ContentBlockModel>(g), f); };
auto past = [](Got g, Fail f) { ServicesContent::getRecommendPastList(1, got<MorningEveningDrumListModel>(g), f); };
auto comments = [](Got g, Fail f) { ServicesComment::getCommentList(1, 99, got<NewCommentModel>(g), f); };
auto viewers = [](Got g, Fail f) { ServicesComment::getUserBrowseRecordList(1, "article", got<UserListModel>(g), f); };
auto myInfo = [](Got g, Fail f) { ServicesUser::getMyInfo(got<UserModel>(g), f); };
auto followers = [](Got g, Fail f) { ServicesUser::getUserFollowerList(0, 1, got<UserListModel>(g), f); };

// Builds one comment with an id, a text, an author whose id is 3 and a like mark. Keys in
// overrides replace or add fields through update, so passing nullptr for a key turns that field
// into JSON null. comment({}) passes a null, which is not an object, so the base record comes back
// unchanged.
Json comment(Json overrides)
{
    Json c = { { "comment_id", 1 }, { "content", "好" }, { "published_by", { { "id", 3 } } }, { "is_like", true } };
    if (overrides.is_object())
        c.update(overrides);
    return c;
}

// The content operations differ on an empty or missing "b". Topic, viewers and followers call
// success without a record, while past issues and my info map an empty object into one. A 403 head
// fails with the head's status and its message "m". A reply without "h", or one that is not an
// object, fails with code 0 and an empty text.
TEST_F(AReplies, ContentRepliesNeedStatus200AndABody)
{
    const Json forbidden = { { "h", { { "s", 403 }, { "m", "请登录" } } } };
    check({
        { "topic maps b", topic, content200({ { "id", 7 }, { "content_list", Json::array() } }), "success", true },
        { "topic with empty b: no record", topic, content200(Json::object()), "success", false },
        { "topic without b: no record", topic, reply({ { "h", { { "s", 200 } } } }), "success", false },
        { "topic 403", topic, reply(forbidden), "failure", false, 403, "请登录" },
        { "topic without h: status 0", topic, reply({ { "b", { { "id", 1 } } } }), "failure", false, 0, "" },
        { "topic reply not an object", topic, reply(Json::array({ 1 })), "failure", false, 0, "" },
        { "topic transport error", topic, FakeReply::error(-1004), "failure", false, -1004, "未能连接到服务器。" },
        { "past issues: empty b still maps", past, content200(Json::object()), "success", true },
        { "past issues 403", past, reply(forbidden), "failure", false, 403, "请登录" },
        { "viewers with empty b", viewers, content200(Json::object()), "success", false },
        { "viewers 403", viewers, reply(forbidden), "failure", false, 403, "请登录" },
        { "my info maps an empty b", myInfo, content200(Json::object()), "success", true },
        { "my info without b", myInfo, reply({ { "h", { { "s", 200 } } } }), "success", false },
        { "followers without b", followers, reply({ { "h", { { "s", 200 } } } }), "success", false },
        { "followers 403", followers, reply(forbidden), "failure", false, 403, "请登录" },
    });
}

// Seven content operations are each answered with the same 403 head. Each one must report a single
// failure carrying 403 and the head's message "X". The loop builds one case per entry in calls, so
// adding an operation to that list covers it as well.
TEST_F(AReplies, EveryContentOperationPassesTheServersFailure)
{
    const Json forbidden = { { "h", { { "s", 403 }, { "m", "X" } } } };
    auto feed = [](Got g, Fail f) { ServicesContent::getAttentionFilmList(1, got<AttentionFilmModel>(g), f); };
    auto friends = [](Got g, Fail f) { ServicesContent::getAttentionFriendsList(1, got<AttentionFilmModel>(g), f); };
    auto person = [](Got g, Fail f) { ServicesContent::getPersonCenterList({}, got<AttentionFilmModel>(g), f); };
    auto articles = [](Got g, Fail f) {
        ServicesContent::getFilmCinemaList({}, ZQServer::contentUrl("/content/by_cinema"), got<FilmCinemaModel>(g), f);
    };
    auto detail = [](Got g, Fail f) { ServicesContent::getContentDetial({}, got<ContentDetialModel>(g), f); };
    std::vector<ReplyCase> cases;
    const std::vector<std::function<void(Got, Fail)>> calls { topic, past, feed, friends, person, articles, detail };
    for (const auto& call : calls)
        cases.push_back({ "403", call, reply(forbidden), "failure", false, 403, "X" });
    check(cases);
}

// A comment or quoted floor without a like mark or an author still maps (missing reads as no
// like, no author); only a value of the wrong kind fails the page.
TEST_F(AReplies, CommentPageMapsCommentsWithoutAuthorOrLikeMark)
{
    // Wraps a list of comments into a page with total_page 2 inside a 200 envelope.
    auto page = [](Json list) { return content200({ { "total_page", 2 }, { "comment_list", list } }); };
    // A like mark may be a number, and the "parent" list of quoted floors maps with or without
    // like marks. But an author given as a string, or a bare number inside comment_list, makes the
    // whole page unmappable. Success is still called, with no record, rather than failure.
    check({
        { "complete page", comments, page({ comment({}) }), "success", true },
        { "numeric like mark", comments, page({ comment({ { "is_like", 1 } }) }), "success", true },
        { "a comment without is_like", comments, page({ comment({}), comment({ { "is_like", nullptr } }) }), "success",
          true },
        { "a comment without author", comments, page({ comment({ { "published_by", nullptr } }) }), "success", true },
        { "author not an object", comments, page({ comment({ { "published_by", "x" } }) }), "success", false },
        { "quoted comment without is_like", comments,
          page({ comment({ { "parent", { { { "comment_id", 2 }, { "content", "a" } } } } }) }), "success", true },
        { "quoted comment with is_like", comments,
          page({ comment({ { "parent", { { { "comment_id", 2 }, { "is_like", false } } } } }) }), "success", true },
        { "a list member that is not an object", comments, page({ comment({}), 5 }), "success", false },
    });
}

// Reads one mapped page field by field. The numeric like mark 1 reads as true, and the author
// keeps id 3. Both quoted floors in "parent" are kept in order: the first with its status text,
// the second with no status at all rather than an empty one.
TEST_F(AReplies, CommentRecordsKeepWhatTheScreensRead)
{
    answerAll(content200({ { "comment_list",
                             { comment({ { "is_like", 1 },
                                         { "parent",
                                           { { { "is_like", false }, { "status", "该评论已被删除" } },
                                             { { "is_like", true } } } } }) } } }));
    std::shared_ptr<NewCommentModel> page;
    ServicesComment::getCommentList(1, 99, [&](std::shared_ptr<NewCommentModel> p) { page = p; }, nullptr);
    // The run loop is drained so the reply has been handled and the callback has run before page
    // is checked. Without this, page would still be empty.
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->comment_list.size(), 1u);
    const auto& c = *page->comment_list[0];
    EXPECT_TRUE(c.is_like);
    ASSERT_TRUE(c.published_by);
    EXPECT_EQ(c.published_by->id->intValue(), 3);
    ASSERT_EQ(c.parent.size(), 2u);
    EXPECT_EQ(c.parent[0]->status.value_or(""), "该评论已被删除");
    EXPECT_FALSE(c.parent[1]->status.has_value());
}

// Topic items keep their order and kind. The "activity" item maps with no article. The like mark
// keeps its raw value, so 0 and 2 read back as the texts "0" and "2" instead of being folded to a
// bool. The image's "value" text comes back unchanged.
TEST_F(AReplies, TopicItemsMapWithActivitiesAndLikeMarks)
{
    Json b = { { "id", 7 },
               { "label", "晨钟" },
               { "content_list",
                 { { { "content_type", "activity" } },
                   { { "content_type", "article" },
                     { "article",
                       { { "id", 1 }, { "is_like", 0 }, { "image_list", { { { "value", "a!388" }, { "aside", "c" } } } } } } },
                   { { "content_type", "article" }, { "article", { { "id", 2 }, { "is_like", 2 } } } } } } };
    answerAll(content200(b));
    std::shared_ptr<ContentBlockModel> issue;
    ServicesContent::getTopicList(7, [&](std::shared_ptr<ContentBlockModel> m) { issue = m; }, nullptr);
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(issue);
    ASSERT_EQ(issue->content_list.size(), 3u);
    EXPECT_EQ(issue->content_list[0]->content_type.value_or(""), "activity");
    EXPECT_FALSE(issue->content_list[0]->article);
    ASSERT_TRUE(issue->content_list[1]->article);
    EXPECT_EQ(issue->content_list[1]->article->is_like->stringValue(), "0");
    EXPECT_EQ(issue->content_list[1]->article->image_list.at(0)->value.value_or(""), "a!388");
    EXPECT_EQ(issue->content_list[2]->article->is_like->stringValue(), "2");
}

// Account operations read "respStatus" instead of a head. Here 1 succeeds, -5 and -3 fail with
// that status as the code and "respMsg" as the text, and a reply without respStatus fails with
// code 0 and an empty text. Default avatars succeed even without "headImgList".
TEST_F(AReplies, AccountOperations)
{
    auto keep = [](Got g, Fail f) { ServicesUser::keepLogin(got<RequestResult>(g), f); };
    auto third = [](Got g, Fail f) {
        ServicesUser::checkThirdLoginData("t", "u", 1, 1, got<ThirdLoginDataModel>(g), f);
    };
    auto avatars = [](Got g, Fail f) {
        // The avatar list is handed over as a vector rather than a model, so "record" here means
        // only that the list was not empty.
        ServicesUser::getDefaultHeadImgList([g](auto list) { g(!list.empty()); }, f);
    };
    // A timeout from the transport reaches the failure callback with the transport's code and
    // message.
    auto logout = [](Got g, Fail f) { ServicesUser::loginLogout(std::nullopt, std::nullopt, got<RequestResult>(g), f); };
    check({
        { "keepalive success", keep, reply({ { "respStatus", 1 }, { "credential", "new" } }), "success", true },
        { "keepalive failure", keep, reply({ { "respStatus", -5 }, { "respMsg", "X" } }), "failure", false, -5, "X" },
        { "keepalive without status", keep, reply({ { "respMsg", "X" } }), "failure", false, 0, "" },
        { "third-party success", third, reply({ { "respStatus", 1 }, { "userId", "9" } }), "success", true },
        { "third-party failure read from the reply", third, reply({ { "respStatus", -3 }, { "respMsg", "绑定" } }),
          "failure", false, -3, "绑定" },
        { "avatars without the list", avatars, reply({ { "respStatus", 1 } }), "success", false },
        { "avatars", avatars, reply({ { "respStatus", 1 }, { "headImgList", { { { "headImgUrl", "u" }, { "gender", 1 } } } } }),
          "success", true },
        { "logout transport error", logout, FakeReply::error(-1001), "failure", false, -1001, "请求超时。" },
    });
}

// requestLogin, sendSms and userRegister give their failure callback the HTTP task ahead of the
// error. In the first loop, requestLogin's success must pass on "nonce" when the reply has one and
// nullopt when it has none. Every failure, whether from respStatus or from the transport, must
// come with a non-null task.
TEST_F(AReplies, OneTimeKeyAndSmsHandTheRequestFirst)
{
    // tasks records only whether the failure callback got a non-null task, not the task itself.
    struct Seen {
        std::vector<std::string> calls;
        std::vector<Error> errors;
        std::vector<std::optional<std::string>> nonces;
        std::vector<bool> tasks;
    };
    struct Case {
        const char* name;
        FakeReply reply;
        const char* sequence;
        long code;
        std::optional<std::string> nonce;
    };
    const Case cases[] = {
        { "nonce", reply({ { "respStatus", 1 }, { "nonce", "n1" } }), "success", 0, std::string("n1") },
        { "no nonce", reply({ { "respStatus", 1 } }), "success", 0, std::nullopt },
        { "failure status", reply({ { "respStatus", -2 }, { "respMsg", "X" } }), "failure", -2, std::nullopt },
        { "transport", FakeReply::error(-1004), "failure", -1004, std::nullopt },
    };
    // The fallback reply is replaced on each pass, so each case sees only its own reply. Asserting
    // exactly one callback catches both a missing call and a double call.
    for (const auto& c : cases) {
        answerAll(c.reply);
        Seen seen;
        ServicesUser::requestLogin(
            std::string("138"),
            [&](std::optional<std::string> n) {
                seen.calls.push_back("success");
                seen.nonces.push_back(n);
            },
            [&](const std::shared_ptr<HttpTask>& task, const Error& e) {
                seen.calls.push_back("failure");
                seen.errors.push_back(e);
                seen.tasks.push_back(static_cast<bool>(task));
            });
        RunLoop::main().runUntilIdle();
        ASSERT_EQ(seen.calls.size(), 1u) << c.name;
        EXPECT_EQ(seen.calls[0], c.sequence) << c.name;
        // Nonces are compared only when success ran, and codes only when failure ran. A case's
        // unused fields, such as code 0 or a nullopt nonce, are therefore never checked against
        // the other branch.
        if (!seen.nonces.empty()) {
            EXPECT_EQ(seen.nonces[0], c.nonce) << c.name;
        }
        if (!seen.errors.empty()) {
            EXPECT_EQ(seen.errors[0].code, c.code) << c.name;
            EXPECT_TRUE(seen.tasks[0]) << c.name;
        }
    }

    // For sendSms (reg false) and userRegister (reg true), a respStatus -2 reply must hand over
    // the task. The code is taken from respStatus, and respMsg "X" appears as the error's domain.
    for (auto reg : { false, true }) {
        answerAll(reply({ { "respStatus", -2 }, { "respMsg", "X" } }));
        std::shared_ptr<HttpTask> handed;
        Error error;
        auto failure = [&](const std::shared_ptr<HttpTask>& t, const Error& e) {
            handed = t;
            error = e;
        };
        // The success callback is nullptr because only the failure path is exercised here.
        if (reg)
            ServicesUser::userRegister("138", "1", "p", "", nullptr, failure);
        else
            ServicesUser::sendSms("138", "REG", "", nullptr, failure);
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(handed) << reg;
        EXPECT_EQ(error.code, -2);
        EXPECT_EQ(error.domain, "X");
    }
}

// The version check does not test the head: a 500 status with a body still maps. A body without an
// object "available" gives success with no record. Here only a reply that is not an object, or a
// transport error, reaches failure.
TEST_F(AReplies, VersionCheckHasNoStatusTest)
{
    auto version = [](Got g, Fail f) { ServicesSystem::getVersionInfo(got<VersionUpdateModel>(g), f); };
    Json available = { { "version", "9.0" }, { "update_must", 1 }, { "upgrade_url", "http://x" } };
    check({
        { "available", version, reply({ { "b", { { "available", available } } } }), "success", true },
        { "a failure status with a body is read all the same", version,
          reply({ { "h", { { "s", 500 } } }, { "b", { { "available", available } } } }), "success", true },
        { "no available", version, reply({ { "b", Json::object() } }), "success", false },
        { "no b", version, reply(Json::object()), "success", false },
        { "available not an object", version, reply({ { "b", { { "available", "x" } } } }), "success", false },
        { "an array is no answer, but the caller is told", version, reply(Json::array()), "failure", false, 0, "" },
        { "transport", version, FakeReply::error(-1004), "failure", false, -1004, "未能连接到服务器。" },
    });

    // A mapped record keeps the version text and the update_must number taken from "available".
    answerAll(reply({ { "b", { { "available", available } } } }));
    std::shared_ptr<VersionUpdateModel> model;
    ServicesSystem::getVersionInfo([&](auto m) { model = m; }, nullptr);
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->version.value_or(""), "9.0");
    EXPECT_EQ(model->update_must->intValue(), 1);
}

// The licence text comes from the head's message "m". A 200 head, or one with no status, succeeds
// and passes on m, or an empty text when m or the whole head is missing. A 500 status fails with
// 500 as the code and m as the error's domain.
TEST_F(AReplies, LicenceTextAndItsFailures)
{
    struct Case {
        const char* name;
        FakeReply reply;
        const char* sequence;
        std::string value; // text or error domain
        long code;
    };
    // On a transport error this client puts the transport's message in the error's domain.
    // getStills, by contrast, keeps the transport's own domain.
    const Case cases[] = {
        { "200", reply({ { "h", { { "s", 200 }, { "m", "协议全文" } } } }), "success", "协议全文", 0 },
        { "no status", reply({ { "h", { { "m", "协议" } } } }), "success", "协议", 0 },
        { "no text", reply({ { "h", { { "s", 200 } } } }), "success", "", 0 },
        { "no head", reply(Json::object()), "success", "", 0 },
        { "failure status", reply({ { "h", { { "s", 500 }, { "m", "忙" } } } }), "failure", "忙", 500 },
        { "transport", FakeReply::error(-1009), "failure", "似乎已断开与互联网的连接。", -1009 },
    };
    for (const auto& c : cases) {
        answerAll(c.reply);
        servicetest::Outcome<std::string> out;
        ServicesSystem::getProtocolContent(out.success(), out.failure());
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(out.sequence(), c.sequence) << c.name;
        if (!out.values.empty()) {
            EXPECT_EQ(out.values[0], c.value) << c.name;
        }
        if (!out.errors.empty()) {
            EXPECT_EQ(out.errors[0].domain, c.value) << c.name;
            EXPECT_EQ(out.errors[0].code, c.code) << c.name;
        }
    }
}

// getSystemConfig calls success in every case here, whatever respStatus says. configList entries
// come back in order, and an element whose key is not text is dropped. A missing list, or a reply
// that is not an object, gives an empty vector.
TEST_F(AReplies, SystemConfigListWhateverTheStatus)
{
    struct Case {
        const char* name;
        FakeReply reply;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        { "entries in order",
          reply({ { "respStatus", 1 },
                  { "configList", { { { "key", "h5BaseHost" }, { "value", "http://h5/" } }, { { "key", "k2" } } } } }),
          { "h5BaseHost", "k2" } },
        { "failure status still lists", reply({ { "respStatus", -1 }, { "configList", { { { "key", "a" } } } } }),
          { "a" } },
        { "no list", reply({ { "respStatus", 1 } }), {} },
        { "an element that does not map is left out",
          reply({ { "configList", { { { "key", Json::array() } }, { { "key", "b" } } } } }), { "b" } },
        { "reply not an object", reply(Json::array()), {} },
    };
    // Each case asserts success before reading values[0], so an unexpected failure stops that case
    // instead of indexing an empty vector.
    for (const auto& c : cases) {
        answerAll(c.reply);
        servicetest::Outcome<std::vector<std::shared_ptr<SystemConfigModel>>> out;
        ServicesSystem::getSystemConfig(std::nullopt, std::nullopt, out.success(), out.failure());
        RunLoop::main().runUntilIdle();
        ASSERT_EQ(out.sequence(), "success") << c.name;
        std::vector<std::string> keys;
        for (const auto& e : out.values[0])
            keys.push_back(e->key.value_or(""));
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

// getStills ignores the status as well. An array "b" is mapped element by element, elements that
// are not objects are dropped, and a missing url reads as empty. A missing b, a b that is not an
// array, or a reply that is not an object gives an empty list.
TEST_F(AReplies, StillsSucceedOnAnyStatus)
{
    struct Case {
        const char* name;
        FakeReply reply;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        { "stills in order",
          reply({ { "h", { { "s", 200 } } },
                  { "b", { { { "id", 5 }, { "url_small", "a" }, { "url", "b" } }, { { "id", 6 }, { "url_small", "c" } } } } }),
          { "b", "" } },
        { "status 500 without b", reply({ { "h", { { "s", 500 } } } }), {} },
        { "status 500 with stills", reply({ { "h", { { "s", 500 } } }, { "b", { { { "url", "z" } } } } }), { "z" } },
        { "b not an array", reply({ { "b", { { "url", "z" } } } }), {} },
        { "an element that does not map is left out", reply({ { "b", { 5, { { "url", "y" } } } } }), { "y" } },
        { "reply not an object", reply(Json::array()), {} },
    };
    for (const auto& c : cases) {
        answerAll(c.reply);
        servicetest::Outcome<std::vector<std::shared_ptr<StillsModel>>> out;
        ServiceStills::getStills("1", out.success(), out.failure());
        RunLoop::main().runUntilIdle();
        ASSERT_EQ(out.sequence(), "success") << c.name;
        std::vector<std::string> urls;
        for (const auto& s : out.values[0])
            urls.push_back(s->url.value_or(""));
        EXPECT_EQ(urls, c.urls) << c.name;
    }

    // Only a transport error makes getStills report failure.
    answerAll(FakeReply::error(-1004));
    servicetest::Outcome<std::vector<std::shared_ptr<StillsModel>>> out;
    ServiceStills::getStills("1", out.success(), out.failure());
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(out.sequence(), "failure");
    // The transport's own error, domain and all.
    EXPECT_EQ(out.errors[0].domain, "NSURLErrorDomain");
    EXPECT_EQ(out.errors[0].code, -1004);
}

// Feedback follows the respStatus convention. 1 succeeds with a result, -9 fails with code -9 and
// respMsg as the text, and a reply that is not an object fails with code 0 and an empty text.
TEST_F(AReplies, Feedback)
{
    auto feedback = [](Got g, Fail f) {
        ServiceFeedback::upLoadFeedbackContent(1, "t", "", {}, got<RequestResult>(g), f);
    };
    check({
        { "success", feedback, reply({ { "respStatus", 1 } }), "success", true },
        { "failure", feedback, reply({ { "respStatus", -9 }, { "respMsg", "X" } }), "failure", false, -9, "X" },
        { "not an object", feedback, reply(Json::array()), "failure", false, 0, "" },
    });
}

} // namespace
