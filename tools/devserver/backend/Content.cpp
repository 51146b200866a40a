// The content endpoint: profiles and follows, feeds, topics, articles, comments, likes, uploads.
#include "Impl.h"

namespace devserver {

// Reads "page_no" as a number or its decimal text and clamps it to at least 1, so a missing, "0"
// or "-3" value all give page 1. There is no upper bound: a page past the end yields an empty list
// with the real page count.
static int pageOf(const Json& b)
{
    return static_cast<int>(std::max<std::int64_t>(1, num(b, "page_no", 1)));
}

Reply Backend::Impl::versionCheck(Ctx& c)
{
    // Release notes and the upgrade link come from the config file's "version" object only when a
    // version is offered; otherwise the answer echoes the client's own "av" header version, so the
    // app sees nothing newer.
    const Json& v = filesConfig.value("version", Json::object());
    Json available;
    if (offeredVersion.empty())
        available = { { "version", text(c.h, "av") }, { "release_info", "" }, { "upgrade_url", "" }, { "update_must", 0 } };
    else
        available = { { "version", offeredVersion }, { "release_info", v.value("release_info", "") },
                      { "upgrade_url", v.value("upgrade_url", "") }, { "update_must", offeredForced ? 1 : 0 } };
    return cOk(c, { { "available", available } });
}

Reply Backend::Impl::userInfoGet(Ctx& c)
{
    // Passes the caller as both subject and viewer, so the model is built as the user sees
    // themselves.
    return cOk(c, userModel(*c.user, c.user));
}

Reply Backend::Impl::userInfoSet(Ctx& c)
{
    // Nickname is required and limited to 60 bytes, not characters: twenty three-byte CJK
    // characters already reach the limit.
    std::string nickname = text(c.b, "nickname");
    if (nickname.empty())
        return cFail(c, 400, "昵称不能为空");
    if (nickname.size() > 60)
        return cFail(c, 400, "昵称太长了");
    // The app sends the birthday as loaded ("yyyy-MM-dd") until the wheels move, then with
    // " 00:00:00"; both are kept in the form "/user/info/get" answers.
    std::string birthday = text(c.b, "birthday");
    // Only the length is checked. For example, "1990-05-01" (10) becomes "1990-05-01 00:00:00"
    // (19). Any other non-empty length is refused, and an empty birthday leaves the stored one
    // alone.
    if (birthday.size() == 10)
        birthday += " 00:00:00";
    if (!birthday.empty() && birthday.size() != 19)
        return cFail(c, 400, "生日格式错误");
    // Fields differ on absence. Signature is always overwritten, even with "". Name is set only
    // when non-empty. Gender "1" maps to 男 and "2" to 女, and any other value keeps the stored
    // gender.
    std::string gender = text(c.b, "gender");
    c.user->profile["nickname"] = nickname;
    c.user->profile["signature"] = text(c.b, "signature");
    c.user->profile["gender"] = gender == "1" ? "男" : gender == "2" ? "女" : c.user->profile.value("gender", "");
    if (!birthday.empty())
        c.user->profile["birthday"] = birthday;
    if (!text(c.b, "name").empty())
        c.user->profile["name"] = text(c.b, "name");
    return cOk(c, userModel(*c.user, c.user), "保存成功");
}

Reply Backend::Impl::userPortraitSet(Ctx& c)
{
    // The address is stored as given; nothing ties it to an upload grant.
    std::string url = text(c.b, "portrait_url");
    if (url.empty())
        return cFail(c, 400, "头像地址不能为空");
    c.user->profile["portrait_url"] = url;
    return cOk(c, { { "portrait_url", url } });
}

Reply Backend::Impl::userCard(Ctx& c)
{
    // The viewer may be null for a guest, and userModel receives it as such.
    User* u = userById(num(c.b, "user_id"));
    if (!u)
        return cFail(c, 404, "用户不存在");
    return cOk(c, userModel(*u, c.user));
}

Reply Backend::Impl::userFollow(Ctx& c)
{
    User* u = userById(num(c.b, "user_id"));
    if (!u)
        return cFail(c, 404, "用户不存在");
    // Self-follow is refused before the toggle. Because follows is a set, repeating a follow or
    // unfollow changes nothing, and the reply reports the resulting state.
    if (u->id == c.user->id)
        return cFail(c, 400, "不能关注自己");
    if (truthy(c.b, "is_follow"))
        c.user->follows.insert(u->id);
    else
        c.user->follows.erase(u->id);
    return cOk(c, { { "is_follow", c.user->follows.count(u->id) ? 1 : 0 }, { "user_id", u->id } });
}

Reply Backend::Impl::userFollowerList(Ctx& c)
{
    // A missing or zero user_id means the caller, so login is needed only in that case.
    std::int64_t id = num(c.b, "user_id");
    if (!id) {
        if (!c.user)
            return cFail(c, 403, "请先登录");
        id = c.user->id;
    }
    if (!userById(id))
        return cFail(c, 404, "用户不存在");
    // Followers are found by scanning every user's follows set, so they come in users-map order,
    // by ascending id.
    std::vector<const User*> followers;
    for (const auto& [uid, u] : users)
        if (u.follows.count(id))
            followers.push_back(&u);
    const int pageSize = 20;
    int page = pageOf(c.b);
    // Unlike feedPage and topicPast, this reports at least one page even with no followers. With
    // 41 followers, (41+19)/20 = 3 pages, and page 3 holds only index 40.
    int total = std::max(1, static_cast<int>((followers.size() + pageSize - 1) / pageSize));
    Json list = Json::array();
    for (size_t i = (page - 1) * pageSize; i < followers.size() && i < static_cast<size_t>(page * pageSize); ++i)
        list.push_back(userModel(*followers[i], c.user));
    return cOk(c, { { "user_list", list }, { "page_no", page }, { "total_page", total }, { "id", id },
                    { "total_count", followers.size() } });
}

Json Backend::Impl::feedEntry(const Json& article, const std::string& action, std::int64_t actionBy, std::int64_t at,
                              std::int64_t actionId, bool withMovie) const
{
    // action_at is formatted to the minute. The film card is attached only when the article model
    // carries a non-zero movieId that names a known film, with a "!200" poster.
    Json j = { { "content_type", "article" }, { "article", article }, { "action", action }, { "action_id", actionId },
               { "action_by", publishUser(actionBy) }, { "action_at", formatLocal(at, "yyyy-MM-dd HH:mm") } };
    if (withMovie)
        if (int m = article.value("movieId", 0); m && films.count(m))
            j["movie"] = { { "id", m }, { "title", films.at(m).value("title", "") },
                           { "logo_url", pictureUrl("poster", std::to_string(m), "png", "!200") } };
    return j;
}

Json Backend::Impl::feedPage(const std::vector<Json>& entries, int page) const
{
    const int pageSize = 10;
    // With no entries the total is 0 pages. The version is fixed at 1.
    int total = static_cast<int>((entries.size() + pageSize - 1) / pageSize);
    Json feed = Json::array();
    for (size_t i = (page - 1) * pageSize; i < entries.size() && i < static_cast<size_t>(page * pageSize); ++i)
        feed.push_back(entries[i]);
    return { { "total_page", total }, { "page_no", page }, { "version", 1 }, { "feed", feed } };
}

// The activities of the given users, newest first: articles written and comments made.
static std::vector<Json> activitiesOf(const Backend::Impl& d, const std::set<std::int64_t>& who, const User* viewer)
{
    // Pairs each entry with its timestamp so the sort needs no JSON lookups.
    struct Entry { std::int64_t at; Json json; };
    std::vector<Entry> entries;
    for (const auto& [id, a] : d.articles) {
        if (a.value("removed", false) || !who.count(a.value("authorId", 0)))
            continue;
        Json model = d.articleModel(a, viewer);
        // movieId is copied onto the model so feedEntry can find the film. It is erased again
        // below before the entries leave this function.
        model["movieId"] = a.value("movieId", 0);
        std::int64_t at = a.value("publishedAt", std::int64_t(0));
        entries.push_back({ at, d.feedEntry(model, "发布了文章", a.value("authorId", 0), at, id, true) });
    }
    // Comments count as activity only when neither the comment nor its article is deleted or
    // removed. The entry carries the comment's id, author and time, but the article's model.
    for (const auto& [id, c] : d.comments) {
        if (c.value("deleted", false) || !who.count(c.value("authorId", 0)))
            continue;
        auto a = d.articles.find(c.value("articleId", 0));
        if (a == d.articles.end() || a->second.value("removed", false))
            continue;
        Json model = d.articleModel(a->second, viewer);
        model["movieId"] = a->second.value("movieId", 0);
        std::int64_t at = c.value("publishedAt", std::int64_t(0));
        entries.push_back({ at, d.feedEntry(model, "评论了文章", c.value("authorId", 0), at, id, true) });
    }
    // Newest first. The stable sort keeps ties in insertion order: articles before comments, each
    // by ascending id.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.at > y.at; });
    std::vector<Json> out;
    for (auto& e : entries) {
        e.json["article"].erase("movieId");
        out.push_back(std::move(e.json));
    }
    return out;
}

Reply Backend::Impl::userFeed(Ctx& c)
{
    std::int64_t id = num(c.b, "user_id");
    if (!id) {
        if (!c.user)
            return cFail(c, 403, "请先登录");
        id = c.user->id;
    }
    if (!userById(id))
        return cFail(c, 404, "用户不存在");
    return cOk(c, feedPage(activitiesOf(*this, { id }, c.user), pageOf(c.b)));
}

Reply Backend::Impl::userFriendsFeed(Ctx& c)
{
    // The caller's own activity is not included. With no follows, the feed is empty and total_page
    // is 0.
    return cOk(c, feedPage(activitiesOf(*this, c.user->follows, c.user), pageOf(c.b)));
}

Reply Backend::Impl::userMovieFeed(Ctx& c)
{
    // Films the user wants to see or has bought tickets for.
    std::set<int> movies(c.user->wantMovies.begin(), c.user->wantMovies.end());
    // Beyond wanted films, only orders with payStatus 1 whose showtime still exists contribute
    // their film.
    for (const auto& [id, o] : orders)
        if (o.userId == c.user->id && o.payStatus == 1)
            if (auto s = showtimes.find(o.showtimeId); s != showtimes.end())
                movies.insert(s->second.movieId);
    struct Entry { std::int64_t at; Json json; };
    std::vector<Entry> entries;
    for (const auto& [id, a] : articles) {
        if (a.value("removed", false) || !movies.count(a.value("movieId", 0)))
            continue;
        Json model = articleModel(a, c.user);
        model["movieId"] = a.value("movieId", 0);
        std::int64_t at = a.value("publishedAt", std::int64_t(0));
        // Every non-removed article about those films is shown as a review published by its
        // author, timed by the article's publishedAt.
        Json e = feedEntry(model, "发布了影评", a.value("authorId", 0), at, id, true);
        e["article"].erase("movieId");
        entries.push_back({ at, e });
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.at > y.at; });
    std::vector<Json> out;
    for (auto& e : entries)
        out.push_back(std::move(e.json));
    return cOk(c, feedPage(out, pageOf(c.b)));
}

Reply Backend::Impl::topicPast(Ctx& c)
{
    std::vector<const Json*> published;
    // Issues whose publishAt lies after the injected clock's now are hidden. The rest are listed
    // newest first, six per page.
    for (const auto& t : topics)
        if (t.value("publishAt", std::int64_t(0)) <= now())
            published.push_back(&t);
    std::stable_sort(published.begin(), published.end(), [](const Json* a, const Json* b) {
        return a->value("publishAt", std::int64_t(0)) > b->value("publishAt", std::int64_t(0));
    });
    const int pageSize = 6;
    int page = pageOf(c.b);
    int total = static_cast<int>((published.size() + pageSize - 1) / pageSize);
    Json list = Json::array();
    for (size_t i = (page - 1) * pageSize; i < published.size() && i < static_cast<size_t>(page * pageSize); ++i)
        list.push_back(topicModel(*published[i], c.user, false));
    return cOk(c, { { "total_page", total }, { "page_no", page }, { "topic_list", list } });
}

Reply Backend::Impl::topicGet(Ctx& c)
{
    std::int64_t id = num(c.b, "id");
    const Json* found = nullptr;
    // Id 0 asks for the current issue. When activeTopicIndex returns a negative index, none is
    // found and the answer is 404.
    if (id == 0) {
        int i = activeTopicIndex();
        if (i >= 0)
            found = &topics[i];
    } else {
        // An explicit id must also be published already. If several entries share an id, the last
        // one wins.
        for (const auto& t : topics)
            if (t.value("id", 0) == id && t.value("publishAt", std::int64_t(0)) <= now())
                found = &t;
    }
    if (!found)
        return cFail(c, 404, "期刊不存在");
    // Only signed-in viewers have the issue recorded in viewedTopics.
    if (c.user)
        c.user->viewedTopics.insert(found->value("id", 0));
    return cOk(c, topicModel(*found, c.user, true));
}

static Reply articleList(Backend::Impl& d, Ctx& c, const char* key, const char* field)
{
    // A missing key reads as 0 and so matches articles whose field is absent or 0.
    std::int64_t id = num(c.b, key);
    std::vector<const Json*> list;
    for (const auto& [aid, a] : d.articles)
        if (!a.value("removed", false) && a.value(field, 0) == id)
            list.push_back(&a);
    std::stable_sort(list.begin(), list.end(), [](const Json* a, const Json* b) {
        return a->value("publishedAt", std::int64_t(0)) > b->value("publishedAt", std::int64_t(0));
    });
    const int pageSize = 10;
    int page = pageOf(c.b);
    int total = static_cast<int>((list.size() + pageSize - 1) / pageSize);
    Json items = Json::array();
    for (size_t i = (page - 1) * pageSize; i < list.size() && i < static_cast<size_t>(page * pageSize); ++i)
        items.push_back({ { "content_type", "article" }, { "article", d.articleModel(*list[i], c.user) } });
    return d.cOk(c, { { "total_page", total }, { "page_no", page }, { "content_list", items } });
}

Reply Backend::Impl::contentByCinema(Ctx& c) { return articleList(*this, c, "cinema_id", "cinemaId"); }
Reply Backend::Impl::contentByMovie(Ctx& c) { return articleList(*this, c, "movie_id", "movieId"); }

Reply Backend::Impl::contentArticle(Ctx& c)
{
    // Ids are narrowed to int to match the map key.
    auto a = articles.find(static_cast<int>(num(c.b, "article_id")));
    if (a == articles.end() || a->second.value("removed", false))
        return cFail(c, 404, "文章不存在或已删除");
    Json list = articleModel(a->second, c.user);
    Json content = Json::array();
    int pid = 0;
    // Paragraphs are numbered from 1 in their stored order. An image paragraph with no value gets
    // a generated "!388" picture named "<article>-<n>"; for example, article 12's second paragraph
    // becomes "12-2", as a GIF when flagged.
    for (const auto& p : a->second.value("paragraphs", Json::array())) {
        ++pid;
        bool image = p.value("type", "") == "image";
        std::string value = p.value("value", "");
        if (image && value.empty())
            value = pictureUrl("article", std::to_string(a->first) + "-" + std::to_string(pid), p.value("gif", false) ? "gif" : "png", "!388");
        content.push_back({ { "content_type", image ? "image" : "text" }, { "value", value },
                            { "paragraph_id", std::to_string(pid) }, { "aside", p.value("aside", "") } });
    }
    // Shared fields are taken from the list model so the detail and the list agree. is_activity is
    // always 0.
    return cOk(c, { { "id", a->first }, { "title", list["title"] }, { "article_url", list["article_url"] },
                    { "like_count", list["like_count"] }, { "comment_count", list["comment_count"] },
                    { "is_like", list["is_like"] }, { "content", content }, { "published_at", list["published_at"] },
                    { "published_by", list["published_by"] }, { "is_activity", 0 },
                    { "copyright", a->second.value("copyright", "本文由作者授权发布") } });
}

Reply Backend::Impl::viewerList(Ctx& c)
{
    Json list = Json::array();
    std::set<std::int64_t> ids;
    // Viewer ids from the content file plus the caller are merged in a set, so duplicates drop and
    // the order is by id. Unknown ids are skipped. total_count reports 120 more than the list
    // holds.
    for (std::int64_t id : filesContent.value("viewers", Json::object()).value("users", std::vector<std::int64_t>()))
        ids.insert(id);
    if (c.user)
        ids.insert(c.user->id);
    for (auto id : ids)
        if (const User* u = userById(id))
            list.push_back(browseUser(*u));
    return cOk(c, { { "viewer_list", list }, { "page_no", 1 }, { "id", num(c.b, "id") }, { "total_count", list.size() + 120 },
                    { "total_page", 1 } });
}

Reply Backend::Impl::commentList(Ctx& c)
{
    int articleId = static_cast<int>(num(c.b, "article_id"));
    if (!articles.count(articleId))
        return cFail(c, 404, "文章不存在或已删除");
    std::vector<Json*> all;
    for (auto& [id, cm] : comments)
        if (cm.value("articleId", 0) == articleId)
            all.push_back(&cm);
    // Floors are numbered oldest first over all comments, deleted ones included, and written back
    // into the stored comments. Deleting one therefore never renumbers the rest: with five
    // comments and the third deleted, the shown floors are 5, 4, 2, 1.
    std::stable_sort(all.begin(), all.end(), [](const Json* a, const Json* b) {
        return a->value("publishedAt", std::int64_t(0)) < b->value("publishedAt", std::int64_t(0));
    });
    int floor = 0;
    for (Json* cm : all)
        (*cm)["floor"] = ++floor;
    std::vector<const Json*> shown;
    // Walking backwards gives the newest first, leaving out deleted comments.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!(*it)->value("deleted", false))
            shown.push_back(*it);
    const int pageSize = 10;
    int page = pageOf(c.b);
    int total = static_cast<int>((shown.size() + pageSize - 1) / pageSize);
    Json list = Json::array();
    for (size_t i = (page - 1) * pageSize; i < shown.size() && i < static_cast<size_t>(page * pageSize); ++i)
        list.push_back(commentModel(*shown[i], c.user, false));
    return cOk(c, { { "total_page", total }, { "page_no", page }, { "article_id", articleId }, { "comment_list", list } });
}

Reply Backend::Impl::commentPublish(Ctx& c)
{
    // A muted user is refused with 446 before any other check.
    if (c.user->muted)
        return cFail(c, 446, "您已被禁言，暂时不能评论");
    int articleId = static_cast<int>(num(c.b, "article_id"));
    if (!articles.count(articleId))
        return cFail(c, 404, "文章不存在或已删除");
    std::string content = text(c.b, "content");
    // Content of only spaces, newlines and tabs counts as empty. The 1500 limit is in bytes.
    if (content.find_first_not_of(" \n\t") == std::string::npos)
        return cFail(c, 400, "评论内容不能为空");
    if (content.size() > 1500)
        return cFail(c, 400, "评论内容太长了");
    std::vector<std::int64_t> parents;
    // A reply's parent must exist on the same article. The new comment's parents are the parent's
    // own chain plus the parent: replying to 80003, whose parents are [80001], gives [80001,
    // 80003].
    if (std::int64_t parentId = num(c.b, "comment_id")) {
        auto p = comments.find(static_cast<int>(parentId));
        if (p == comments.end() || p->second.value("articleId", 0) != articleId)
            return cFail(c, 404, "回复的评论不存在");
        parents = p->second.value("parents", std::vector<std::int64_t>());
        parents.push_back(parentId);
    }
    // Ids are 80000 plus the running counter; for example, nextId 5 gives 80005, and the counter
    // moves on to 6.
    int id = 80000 + static_cast<int>(nextId++);
    std::int64_t at = now();
    comments[id] = { { "id", id }, { "articleId", articleId }, { "authorId", c.user->id }, { "content", content },
                     { "emotion", num(c.b, "emotion") }, { "publishedAt", at }, { "like_count", 0 }, { "parents", parents } };
    return cOk(c, { { "comment_id", id }, { "publish_at", formatLocal(at, "yyyy-MM-dd HH:mm") },
                    { "published_by", publishUser(c.user->id) } });
}

Reply Backend::Impl::commentRemove(Ctx& c)
{
    auto p = comments.find(static_cast<int>(num(c.b, "comment_id")));
    // Removal is a flag, so the comment keeps its floor. A second removal answers 404.
    if (p == comments.end() || p->second.value("deleted", false))
        return cFail(c, 404, "评论不存在");
    if (p->second.value("authorId", 0) != c.user->id)
        return cFail(c, 400, "只能删除自己的评论");
    p->second["deleted"] = true;
    return cOk(c, { { "comment_id", p->first } });
}

Reply Backend::Impl::contentLike(Ctx& c)
{
    std::string type = text(c.b, "content_type");
    std::int64_t id = num(c.b, "id");
    bool like = num(c.b, "is_like") != 0;
    Json* target = nullptr;
    // "activity" likes resolve to articles and are stored under "article", so both names share one
    // like record per id.
    if (type == "article" || type == "activity") {
        if (auto a = articles.find(static_cast<int>(id)); a != articles.end())
            target = &a->second;
        type = "article";
    } else if (type == "comment") {
        if (auto cm = comments.find(static_cast<int>(id)); cm != comments.end())
            target = &cm->second;
    } else if (type == "topic") {
        for (auto& t : topics)
            if (t.value("id", 0) == id)
                target = &t;
    }
    if (!target)
        return cFail(c, 404, "内容不存在");
    // The count changes only when the caller's like state changes. Liking twice from a count of 3
    // gives 4, not 5, while the reply echoes the requested state.
    auto key = std::make_tuple(c.user->id, type, id);
    int count = target->value("like_count", 0);
    if (like && !likes.count(key)) {
        likes.insert(key);
        ++count;
    } else if (!like && likes.count(key)) {
        likes.erase(key);
        --count;
    }
    (*target)["like_count"] = count;
    return cOk(c, { { "is_like", like }, { "like_count", count } });
}

Reply Backend::Impl::contentReport(Ctx& c)
{
    if (text(c.b, "content_id").empty())
        return cFail(c, 400, "举报内容不存在");
    // The reason travels as the chosen sheet item itself: {"name": one of the three reasons}.
    static const std::set<std::string> reasons = { "色情，淫秽或低俗内容", "广告或垃圾信息", "激进时政或者意识形态" };
    // The reason must be an object whose "name" is one of the three listed texts; anything else,
    // including a plain string, is refused.
    const Json reason = c.b.value("reason", Json());
    if (!reason.is_object() || !reason.contains("name") || !reason["name"].is_string() ||
        !reasons.count(reason["name"].get<std::string>()))
        return cFail(c, 400, "举报理由不正确");
    log("report of " + text(c.b, "content_type") + " " + text(c.b, "content_id") + ": " + reason["name"].get<std::string>());
    return cOk(c, { { "content_id", text(c.b, "content_id") } });
}

Reply Backend::Impl::articleRemove(Ctx& c)
{
    auto a = articles.find(static_cast<int>(num(c.b, "article_id")));
    if (a == articles.end() || a->second.value("removed", false))
        return cFail(c, 404, "文章不存在或已删除");
    if (a->second.value("authorId", 0) != c.user->id)
        return cFail(c, 400, "只能删除自己的文章");
    // An article a topic issue features stays.
    for (const auto& t : topics)
        for (const auto& featured : t.value("articles", Json::array()))
            if (featured.is_number_integer() && featured.get<int>() == a->first)
                return cFail(c, 445, "该文章不能被删除");
    a->second["removed"] = true;
    return cOk(c, { { "article_id", a->first } });
}

Reply Backend::Impl::contentShare(Ctx& c)
{
    // Counters are keyed by the raw type and id text, with no check that the content exists. The
    // first share of an item returns 1.
    std::string key = "share:" + text(c.b, "content_type") + ":" + text(c.b, "id");
    int count = ++counters[key];
    return cOk(c, { { "share_count", count }, { "target", text(c.b, "target") } });
}

Reply Backend::Impl::uploadRequire(Ctx& c)
{
    std::string type = text(c.b, "type");
    if (type != "user" && type != "article")
        return cFail(c, 400, "不支持的上传类型");
    // Each grant covers 1 to 9 pictures, and the format defaults to png.
    int count = static_cast<int>(num(c.b, "count"));
    if (count < 1 || count > 9)
        return cFail(c, 400, "图片数量错误");
    std::string format = text(c.b, "format").empty() ? "png" : text(c.b, "format");
    Json params = Json::array();
    for (int i = 0; i < count; ++i) {
        // Each picture gets its own 16-byte policy and a path under the user's folder. The grant
        // is stored by policy and lapses 30 minutes from now. Its signature is the upper-case MD5
        // of the policy followed by the upload secret.
        std::string policy = randomHex(16);
        std::string path = "/storage/" + type + "/" + std::to_string(c.user->id) + "/" + randomHex(8) + "." + format;
        grants[policy] = { path, type, c.user->id, now() + 30 * kMinuteMs, false };
        params.push_back({ { "path", "{base}" + path },
                           { "form_data", Json::array({ { { "key", "policy" }, { "value", policy } },
                                                        { { "key", "signature" }, { "value", md5Upper(policy + opt.uploadSecret) } } }) } });
    }
    return cOk(c, { { "upload_url", "{base}/storage/upload" }, { "image_key", "zq-" + type }, { "image_params", params } });
}

Reply Backend::Impl::movieStills(Ctx& c)
{
    int m = static_cast<int>(num(c.b, "movie_id"));
    if (!films.count(m))
        return cFail(c, 404, "影片不存在");
    Json list = Json::array();
    // The count comes from the content file and defaults to 6. Ids are film × 100 + index, so film
    // 7's third still is 703.
    int n = filesContent.value("stillsPerMovie", 6);
    for (int i = 1; i <= n; ++i) {
        std::string name = std::to_string(m) + "-" + std::to_string(i);
        // One picture, two sizes: the URLs differ only in their last three characters, as the
        // pickers rely on ("!h80" for the grid, "!640" for the browser).
        list.push_back({ { "id", m * 100 + i }, { "url_small", pictureUrl("still", name, "png", "!h80") },
                         { "url", pictureUrl("still", name, "png", "!640") } });
    }
    return cOk(c, list);
}

Reply Backend::Impl::passwdRequire(Ctx& c)
{
    // A new nonce replaces any earlier one for the user. seq is random and not kept.
    std::string nonce = randomHex(4);
    userNonces[c.user->id] = nonce;
    return cOk(c, { { "nonce", nonce }, { "seq", randomHex(4) } });
}

Reply Backend::Impl::passwdChange(Ctx& c)
{
    // The nonce is consumed before any check, so a wrong old password or a bad new one requires a
    // new passwdRequire.
    auto n = userNonces.find(c.user->id);
    if (n == userNonces.end())
        return cFail(c, 400, "请求已失效，请重试");
    std::string nonce = n->second;
    userNonces.erase(n);
    // Both passwords are unscrambled with that nonce. An old password that unscrambles to empty is
    // refused like a wrong one.
    std::string oldPassword = unscramble(text(c.b, "old_passwd"), nonce);
    std::string newPassword = unscramble(text(c.b, "passwd"), nonce);
    if (oldPassword.empty() || hashPassword(c.user->salt, oldPassword) != c.user->passwordHash)
        return cFail(c, 400, "原密码错误");
    // The new password must be 6 to 12 bytes long.
    if (newPassword.size() < 6 || newPassword.size() > 12)
        return cFail(c, 400, "请输入6-12位新密码");
    setPassword(*c.user, newPassword);
    return cOk(c, { { "result", 1 } }, "密码修改成功");
}

} // namespace devserver
