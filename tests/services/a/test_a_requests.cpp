// Every operation of the account, system, content, comment, stills, upload and feedback clients
// against the fake transport: the endpoint and path it posts to and the exact body ("b") it
// sends, or no "b" at all.
#include "../ServiceFixture.h"

#include "core/Config.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Device.h"
#include "services/ServiceFeedback.h"
#include "services/ServiceStills.h"
#include "services/ServicesComment.h"
#include "services/ServicesContent.h"
#include "services/ServicesSystem.h"
#include "services/ServicesUpload.h"
#include "services/ServicesUser.h"

#include <functional>

namespace {

// One expected request: the call to make with null callbacks, the full URL it must post to, and
// the exact "b" it must carry.
struct RequestCase {
    const char* name;
    std::function<void()> call;
    std::string url; // full URL: the endpoint's base and the path
    Json body;       // null: the envelope carries no "b"
};

class ARequests : public servicetest::ServiceTest {
protected:
    // Every path is answered with respStatus 1 so each call has a reply to handle. For each case,
    // check clears the recorded requests, makes the call and drains the main run loop. It then
    // demands exactly one POST whose JSON is an object with a head "h". Whole JSON values are
    // compared, so an extra or missing key in "b" fails the case.
    void check(const std::vector<RequestCase>& cases)
    {
        answerAll(Json { { "respStatus", 1 } });
        for (const auto& tc : cases) {
            fake->clearRequests();
            tc.call();
            RunLoop::main().runUntilIdle();
            ASSERT_EQ(fake->requests().size(), 1u) << tc.name;
            const HttpRequest& r = fake->requests().back();
            EXPECT_EQ(r.method, "POST") << tc.name;
            EXPECT_EQ(r.url, tc.url) << tc.name;
            ASSERT_TRUE(r.json.is_object()) << tc.name;
            EXPECT_TRUE(r.json.contains("h")) << tc.name;
            if (tc.body.is_null()) {
                // The dump is printed so that a stray "b" shows up in the failure message.
                EXPECT_FALSE(r.json.contains("b")) << tc.name << ": " << r.json.dump();
            } else {
                // A missing "b" reads as null here, so it fails against any expected body that is
                // not null.
                EXPECT_EQ(r.json.value("b", Json()), tc.body) << tc.name;
            }
        }
    }
};

// Full URLs are built from ZQServer's ticket and content bases. A case therefore checks both the
// path and which base an operation uses, without spelling out any host.
std::string ticket(const std::string& path) { return ZQServer::ticketUrl(path); }
std::string content(const std::string& path) { return ZQServer::contentUrl(path); }

// Optional inputs become empty texts: requestLogin without a number, logout without a client id,
// and system config without a device token. Followers of user 0 leave out "user_id" altogether.
// Keepalive, default avatars and the version check send no "b". The register password is sent
// transformed, except that an empty password stays an empty text.
TEST_F(ARequests, AccountAndSystemCalls)
{
    check({
        { "keepalive", [] { ServicesUser::keepLogin(nullptr, nullptr); }, ticket("/account/keepalive"), nullptr },
        { "require with a number", [] { ServicesUser::requestLogin(std::string("13800000000"), nullptr, nullptr); },
          ticket("/account/require"), { { "mobileno", "13800000000" } } },
        { "require without a number", [] { ServicesUser::requestLogin(std::nullopt, nullptr, nullptr); },
          ticket("/account/require"), { { "mobileno", "" } } },
        { "my info", [] { ServicesUser::getMyInfo(nullptr, nullptr); }, content("/user/info/get"), { { "width", 750 } } },
        { "followers of a user", [] { ServicesUser::getUserFollowerList(42, 3, nullptr, nullptr); },
          content("/user/follower/list"), { { "user_id", 42 }, { "page_no", 3 } } },
        { "own followers: no user id", [] { ServicesUser::getUserFollowerList(0, 2, nullptr, nullptr); },
          content("/user/follower/list"), { { "page_no", 2 } } },
        { "third-party sign-in",
          [] { ServicesUser::checkThirdLoginData("tok", "u1", 2, 1, nullptr, nullptr); },
          ticket("/thirdPartyLogin/checkThirdLoginData"),
          { { "loginType", 2 }, { "authorizeStatus", 1 }, { "accessToken", "tok" }, { "unionId", "u1" } } },
        { "sms", [] { ServicesUser::sendSms("138", "REG", "", nullptr, nullptr); }, ticket("/account/sendSms"),
          { { "mobile_no", "138" }, { "reason", "REG" }, { "unionId", "" } } },
        { "register scrambles with the sms code",
          [] { ServicesUser::userRegister("138", "12", "ab", "u", nullptr, nullptr); }, ticket("/account/register"),
          { { "mobileno", "138" }, { "sms_code", "12" }, { "passwd", "5050" }, { "unionId", "u" } } },
        { "register with no password sends an empty text",
          [] { ServicesUser::userRegister("138", "12", "", "", nullptr, nullptr); }, ticket("/account/register"),
          { { "mobileno", "138" }, { "sms_code", "12" }, { "passwd", "" }, { "unionId", "" } } },
        { "default avatars", [] { ServicesUser::getDefaultHeadImgList(nullptr, nullptr); },
          ticket("/user/getDefaultHeadImgList"), nullptr },
        { "logout", [] { ServicesUser::loginLogout(std::string("dt"), std::nullopt, nullptr, nullptr); },
          ticket("/account/accountLogout"), { { "deviceToken", "dt" }, { "getuiClientId", "" } } },
        { "version check", [] { ServicesSystem::getVersionInfo(nullptr, nullptr); }, content("/version/check"),
          nullptr },
        { "system config", [] { ServicesSystem::getSystemConfig(std::nullopt, std::string("cid"), nullptr, nullptr); },
          ticket("/home/systemConfig"), { { "deviceToken", "" }, { "getuiClientId", "cid" } } },
        { "first start", [] { ServicesSystem::firstStartApp(std::string("cid"), nullptr, nullptr); },
          ticket("/home/firstStartUp"), { { "getuiClientId", "cid" } } },
    });
}

// The value types matter. Past issues and topic send page and id as texts, the feeds and the
// comment list send numbers, and viewers send both id and page 1 as texts. The user feed and
// article details forward the caller's body unchanged. Feedback sends its type as text and adds
// the client version and device name of the environment.
TEST_F(ARequests, ContentCommentUploadAndFeedbackCalls)
{
    Json caller = { { "article_id", 5 }, { "source", "topic" }, { "action_id", 0 } };
    check({
        { "past issues: page as text", [] { ServicesContent::getRecommendPastList(2, nullptr, nullptr); },
          content("/content/topic/past/v1.2"), { { "page_no", "2" }, { "width", 750 } } },
        { "topic: id as text", [] { ServicesContent::getTopicList(7, nullptr, nullptr); }, content("/content/topic"),
          { { "id", "7" }, { "width", 750 } } },
        { "film feed: page as number", [] { ServicesContent::getAttentionFilmList(2, nullptr, nullptr); },
          content("/user/movie/feed"), { { "page_no", 2 }, { "width", 750 } } },
        { "friends feed", [] { ServicesContent::getAttentionFriendsList(1, nullptr, nullptr); },
          content("/user/friends/feed"), { { "page_no", 1 }, { "width", 750 } } },
        { "user feed: caller's body", [caller] { ServicesContent::getPersonCenterList(caller, nullptr, nullptr); },
          content("/user/feed"), caller },
        { "film articles: caller's URL",
          [] {
              // getFilmCinemaList posts to whatever URL it is given rather than to a fixed path.
              ServicesContent::getFilmCinemaList({ { "movie_id", 9 }, { "page_no", 1 }, { "width", 750 } },
                                                 ZQServer::contentUrl("/content/by_movie"), nullptr, nullptr);
          },
          content("/content/by_movie"), { { "movie_id", 9 }, { "page_no", 1 }, { "width", 750 } } },
        { "article details", [caller] { ServicesContent::getContentDetial(caller, nullptr, nullptr); },
          content("/content/article"), caller },
        { "viewers of a film", [] { ServicesComment::getUserBrowseRecordList(12, "movie", nullptr, nullptr); },
          content("/content/viewer/list"),
          { { "id", "12" }, { "page_no", "1" }, { "content_type", "movie" }, { "width", 750 } } },
        { "comment page 3 of article 99", [] { ServicesComment::getCommentList(3, 99, nullptr, nullptr); },
          content("/content/comment/list"), { { "article_id", 99 }, { "page_no", 3 } } },
        { "article grant for three", [] { ServicesUpload::requestUpdateImage(3, "article", nullptr, nullptr); },
          content("/content/upload/require"), { { "count", "3" }, { "format", "png" }, { "type", "article" } } },
        { "avatar grant keeps the caller's type", [] { ServicesUpload::requestUpdateImage(1, "user", nullptr, nullptr); },
          content("/content/upload/require"), { { "count", "1" }, { "format", "png" }, { "type", "user" } } },
        { "feedback",
          [] { ServiceFeedback::upLoadFeedbackContent(2, "慢", "a@b.c", { "p/1.png", "p/2.png" }, nullptr, nullptr); },
          ticket("/feedback/addFeedback"),
          { { "feedbackType", "2" },
            { "feedbackContent", "慢" },
            { "email", "a@b.c" },
            { "imageList", { "p/1.png", "p/2.png" } },
            { "clientVersion", "9.3" },
            { "deviceName", "Simulator" } } },
    });
}

// The stills "width" follows the current screen mode's pixel size. Modes 640 wide ask for 640,
// 750x1334 asks for 750, and 1242x2208 and 1125x2001 ask for 828. A 1536x2048 mode sends no body
// at all. The movie id always goes out as text.
TEST_F(ARequests, StillsWidthFollowsTheScreenMode)
{
    struct ModeCase {
        double w, h;
        const char* width; // nullptr: no body
    };
    const ModeCase cases[] = {
        { 640, 960, "640" },   { 640, 1136, "640" },  { 750, 1334, "750" },
        { 1242, 2208, "828" }, { 1125, 2001, "828" }, { 1536, 2048, nullptr },
    };
    for (const auto& c : cases) {
        Device::current().setCurrentMode(PixelSize { c.w, c.h });
        Json body = c.width ? Json { { "movie_id", "33" }, { "width", c.width } } : Json();
        check({ { "stills", [] { ServiceStills::getStills("33", nullptr, nullptr); }, content("/movie/still"), body } });
    }
    // Clearing the mode tests the case with no mode at all, which also sends no body. It also
    // leaves Device::current() without the last mode set by the loop.
    Device::current().setCurrentMode(std::nullopt);
    check({ { "stills without a mode", [] { ServiceStills::getStills("33", nullptr, nullptr); }, content("/movie/still"),
              nullptr } });
}

// The licence request is a GET to /user/license with no JSON at all, not even the "h" head every
// POST above carries.
TEST_F(ARequests, LicenceIsAPlainGetWithoutEnvelope)
{
    answerAll(Json { { "h", { { "s", 200 }, { "m", "协议" } } } });
    ServicesSystem::getProtocolContent(nullptr, nullptr);
    RunLoop::main().runUntilIdle();
    const HttpRequest& r = onlyRequest();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.url, content("/user/license"));
    EXPECT_TRUE(r.json.is_null());
}

// Both calls are made before the run loop is drained. Even so, the first head carries "cred-1" and
// the second, made after the credential was cleared, carries an empty "c". The head therefore
// takes the credential as it stood at each call.
TEST_F(ARequests, HeaderCarriesTheCredentialOfTheMomentOfTheCall)
{
    answerAll(Json { { "respStatus", 1 } });
    Config::saveUserCredential(std::string("cred-1"));
    ServicesUser::loginLogout(std::nullopt, std::nullopt, nullptr, nullptr);
    Config::saveUserCredential(std::nullopt);
    ServicesUser::keepLogin(nullptr, nullptr);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(fake->requests().size(), 2u);
    EXPECT_EQ(fake->requests()[0].json["h"]["c"], "cred-1");
    EXPECT_EQ(fake->requests()[1].json["h"]["c"], "");
}

} // namespace
