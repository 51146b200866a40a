// The article pages' and feeds' rules without a window: the page address with and without the
// credential, which hosts are our own, where a tapped link leads, a linked page's query, the
// bar's badges and margins, and the feed rows' time and type lines.
#include "content/ArticleRules.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets the content, ticketing and web-domain variables (overwriting any set) and a stored https
// web base on construction, and removes all four on destruction, so each test that declares one
// sees the same hosts and leaves none behind.
struct HostEnvironment {
    HostEnvironment()
    {
        ::setenv("ZENTIQ_CONTENT_HOST", "127.0.0.9", 1);
        ::setenv("ZENTIQ_TICKET_HOST", "10.0.0.2", 1);
        ::setenv("ZENTIQ_WEB_DOMAIN", "www.zentiq.cn", 1);
        Config::saveBaseUrl("https://h5.zentiq.cn/base/");
    }
    ~HostEnvironment()
    {
        ::unsetenv("ZENTIQ_CONTENT_HOST");
        ::unsetenv("ZENTIQ_TICKET_HOST");
        ::unsetenv("ZENTIQ_WEB_DOMAIN");
        Config::saveBaseUrl(std::nullopt);
    }
};

} // namespace

// In these cases a URL is own only when host, scheme and port all match: the content and ticketing
// hosts over http on 10080, the stored base over https on the default or an explicit 443, and the
// web domain over http or https on the default port. Hosts compare without case; a host that only
// begins with ours, a host named in the query, an unparsable string or an empty one is not own.
TEST(ArticleAddresses, OwnHosts)
{
    HostEnvironment hosts;
    struct Case {
        const char* url;
        bool own;
    };
    for (const Case& c : std::vector<Case> {
             { "http://127.0.0.9:10080/web/article/1.html?id=1", true }, // content host
             { "http://10.0.0.2:10080/api/x", true },                     // ticketing host
             { "https://H5.zentiq.cn/act", true },                        // the stored web base, any case
             { "https://h5.zentiq.cn:443/act", true },                    // its port written out
             { "http://www.zentiq.cn/q?cinema_id=1", true },              // the web domain
             { "https://www.zentiq.cn/q", true },
             // Our hosts, but another server: another port or scheme than ours.
             { "http://127.0.0.9:10081/web/article/1.html", false },
             { "http://127.0.0.9/web/article/1.html", false },
             { "https://10.0.0.2:10080/api/x", false },
             { "https://10.0.0.2/api/x", false },
             { "http://h5.zentiq.cn/act", false },
             { "https://h5.zentiq.cn:8443/act", false },
             { "http://www.zentiq.cn:8080/q", false },
             { "ftp://127.0.0.9/file", false },
             { "http://evil.example.com/?u=http://127.0.0.9", false },
             { "http://127.0.0.9.evil.com/", false },
             { "not a url", false },
             { "", false },
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Tool::isOwnHost(c.url), c.own);
    }
}

// The page URL appends isclient, c, actionSource and actionId to the existing query with "&". The
// credential "t/k=" is percent-encoded to t%2Fk%3D and sent only to an own host; signed out or
// foreign gives an empty c=. An actionId past 32 bits, 4294967296, is written in full.
TEST(ArticleAddresses, PageUrlBySourceSignInAndHost)
{
    HostEnvironment hosts;
    struct Case {
        const char* url;
        bool signedIn;
        const char* source;
        long long actionId;
        std::string expected;
    };
    const std::string own = "http://127.0.0.9:10080/web/article/7.html?id=7";
    const std::string foreign = "http://news.example.com/a?id=7";
    for (const Case& c : std::vector<Case> {
             { own.c_str(), true, "userfriendsfeed", 7, own + "&isclient=1&c=t%2Fk%3D&actionSource=userfriendsfeed&actionId=7" },
             { own.c_str(), false, "userfriendsfeed", 7, own + "&isclient=1&c=&actionSource=userfriendsfeed&actionId=7" },
             { own.c_str(), true, "topic", 0, own + "&isclient=1&c=t%2Fk%3D&actionSource=topic&actionId=0" },
             { own.c_str(), true, "movie", 0, own + "&isclient=1&c=t%2Fk%3D&actionSource=movie&actionId=0" },
             { own.c_str(), true, "userfeed", 4294967296LL, own + "&isclient=1&c=t%2Fk%3D&actionSource=userfeed&actionId=4294967296" },
             { foreign.c_str(), true, "usermoviefeed", 0, foreign + "&isclient=1&c=&actionSource=usermoviefeed&actionId=0" },
         }) {
        SCOPED_TRACE(c.expected);
        // The stored credential is set or cleared per case because the URL reads sign-in state at
        // call time.
        if (c.signedIn)
            Config::saveUserCredential("t/k=");
        else
            Config::delUser();
        EXPECT_EQ(Tool::getArticleDetailUrl(c.url, 7, true, c.source, c.actionId), c.expected);
    }
    // A shared link names the user, never the credential, on any host.
    Config::saveUserCredential("t/k=");
    Config::setUserId(10001);
    // With the flag false the URL carries isclient=0 and user_id in place of c, on a foreign host
    // as on any other.
    EXPECT_EQ(Tool::getArticleDetailUrl(foreign, 7, false, "topic", 0),
              foreign + "&isclient=0&user_id=10001&actionSource=topic&actionId=0");
    Config::delUser();
}

TEST(ArticleLinks, WhereATappedLinkLeads)
{
    using Kind = article::LinkTarget::Kind;
    struct Case {
        const char* url;
        Kind kind;
        std::int64_t userId;
        const char* event;
    };
    for (const Case& c : std::vector<Case> {
             { "art://456", Kind::UserPage, 456, "contentEvent67" },
             { "art://&123", Kind::UserPage, 123, "contentEvent73" },
             { "ART://789/profile", Kind::UserPage, 789, "contentEvent67" },
             { "art://3000000000", Kind::UserPage, 3000000000LL, "contentEvent67" }, // past 2^31
             { "art://12abc", Kind::UserPage, 12, "contentEvent67" },
             { "art://", Kind::Nothing, 0, "" },
             { "art://&", Kind::Nothing, 0, "" },
             { "art://abc", Kind::Nothing, 0, "" },
             { "art://99999999999999999999", Kind::Nothing, 0, "" },
             { "http://127.0.0.1:10080/web/article/2.html?id=2", Kind::LinkedPage, 0, "" },
             { "HTTPS://example.com/", Kind::LinkedPage, 0, "" },
             { "mailto:someone@example.com", Kind::Nothing, 0, "" },
             { "zentiqjump://mainview", Kind::Nothing, 0, "" },
             { "no scheme", Kind::Nothing, 0, "" },
         }) {
        SCOPED_TRACE(c.url);
        const auto target = article::linkTarget(c.url);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.userId, c.userId);
        EXPECT_EQ(target.event, c.event);
    }
}

// Pairs split on "&" or ";", and a repeated key takes its later value, while a pair with two "="
// is dropped. Keys and values are percent-decoded, so article%5Fid reads as article_id. A
// non-numeric actionId gives 0, the fragment is cut before parsing, and 8589934592 is kept whole.
TEST(ArticleLinks, ALinkedPagesQuery)
{
    struct Case {
        const char* url;
        const char* articleId;
        const char* source;
        std::int64_t actionId;
    };
    for (const Case& c : std::vector<Case> {
             { "http://h/a?article_id=42&actionSource=topic&actionId=3", "42", "topic", 3 },
             { "http://h/a", "", "", 0 },
             { "http://h/a?", "", "", 0 },
             { "http://h/a?article_id=42;actionSource=movie;actionId=9", "42", "movie", 9 },
             { "http://h/a?article_id=1&article_id=2", "2", "", 0 },                  // a later key wins
             { "http://h/a?article_id=4=2&actionId=5", "", "", 5 },                   // two "=": ignored
             { "http://h/a?article%5Fid=7&actionSource=%E8%AF%9D%E9%A2%98", "7", "话题", 0 },
             { "http://h/a?actionId=abc&article_id=", "", "", 0 },
             { "http://h/a?actionId=8589934592#frag", "", "", 8589934592LL },
         }) {
        SCOPED_TRACE(c.url);
        const auto q = article::linkQuery(c.url);
        EXPECT_EQ(q.articleId, c.articleId);
        EXPECT_EQ(q.actionSource, c.source);
        EXPECT_EQ(q.actionId, c.actionId);
    }
}

TEST(ArticleBar, BadgesAndMargins)
{
    struct Badge {
        std::int64_t count;
        double width;
        const char* image;
    };
    // The badge switches at 100: a count up to 99, zero included, gets width 25 and image_count2,
    // and 100 or more gets width 31 and image_count3.
    for (const Badge& b : std::vector<Badge> { { 0, 25, "image_count2.png" }, { 99, 25, "image_count2.png" },
                                               { 100, 31, "image_count3.png" }, { 12345, 31, "image_count3.png" } }) {
        SCOPED_TRACE(b.count);
        EXPECT_EQ(article::badgeWidth(b.count), b.width);
        EXPECT_STREQ(article::badgeImage(b.count), b.image);
    }
    struct Mode {
        double w, h;
        double side, gap;
    };
    // The 320 and 640 wide modes give side 5 and gap 10, and the 750 and 1242 wide modes give 15
    // and 20.
    for (const Mode& m : std::vector<Mode> { { 320, 640, 5, 10 }, { 640, 960, 5, 10 }, { 640, 1136, 5, 10 },
                                             { 750, 1334, 15, 20 }, { 1242, 2208, 15, 20 } }) {
        SCOPED_TRACE(m.w);
        Device::current().setCurrentMode(PixelSize { m.w, m.h });
        EXPECT_EQ(article::barMargins().side, m.side);
        EXPECT_EQ(article::barMargins().gap, m.gap);
    }
    // Clearing the mode leaves the device unforced and the side falls back to 15.
    Device::current().setCurrentMode(std::nullopt);
    EXPECT_EQ(article::barMargins().side, 15);
}

TEST(FeedRows, TimeAndTypeLines)
{
    auto actor = [](std::int64_t id, const char* nick) {
        auto u = std::make_shared<BrowseUserModel>();
        u->id = Number(id);
        u->nickname = nick;
        return u;
    };
    struct Case {
        int pageType;
        std::string action;
        std::string actionTime;
        std::shared_ptr<BrowseUserModel> actor;
        std::string film;
        std::string time;
        std::string type;
    };
    // Traced here: page type 0 takes actionTime only with an actor and prefixes the nickname,
    // unless the actor is the author (id 5, the record's userId). Type 1 with an empty actionTime
    // falls back to publishTime. Type 2 keeps publishTime and writes 在<title>action, or <action>
    // when the title is empty.
    for (const Case& c : std::vector<Case> {
             { 0, "发表了文章", "1小时前", nullptr, "", "3小时前", "发表了文章" },
             { 0, "赞了文章", "1小时前", actor(9, "小李"), "", "1小时前", "小李赞了文章" },
             { 1, "赞了文章", "", actor(5, "作者本人"), "", "3小时前", "赞了文章" },   // the author acted
             { 1, "评论了文章", "2天前", nullptr, "", "2天前", "评论了文章" },
             { 2, "发布了影评", "1小时前", nullptr, "流浪星河", "3小时前", "在<流浪星河>发布了影评" },
             { 2, "发布了影评", "", nullptr, "", "3小时前", "<发布了影评>" },
         }) {
        SCOPED_TRACE(c.type);
        ArticleInfo a;
        a.userId = 5;
        a.publishTime = "3小时前";
        a.userAction = c.action;
        a.actionTime = c.actionTime;
        a.actionUserInfo = c.actor;
        // A movie is attached for a title or for page type 2, so the last case has a movie with an
        // empty title.
        if (!c.film.empty() || c.pageType == 2) {
            a.movieInfo = std::make_shared<MovieInfo>();
            a.movieInfo->movieTitle = c.film;
        }
        EXPECT_EQ(article::feedTimeText(c.pageType, a), c.time);
        EXPECT_EQ(article::feedTypeLine(c.pageType, a), c.type);
    }
}
