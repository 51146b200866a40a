/*
 * Turns a stored article into publish-cache rows and writes a draft from them. Every row repeats
 * the article's film, title, text, key and author. There is one row per picture with its caption
 * and picture text, and a single pictureless row only when there are no pictures but there is a
 * title or text. saveDraft makes sure the table exists, then hands the draft rows to the database
 * with the film id as a number.
 */
#include "ArticleRows.h"

#include "core/Config.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/Log.h"

#include <cstdlib>

ArticleRows::Rows ArticleRows::rows(const StoredArticle& a, const std::string& sendFlag)
{
    Rows out;
    auto row = [&](std::optional<std::string> image, std::string aside, std::string asideContent) {
        auto r = std::make_shared<publishCacheModel>();
        r->movie_id = a.movieId;
        r->title = a.title;
        r->content = a.text;
        r->imageData = std::move(image);
        r->aside = std::move(aside);
        r->asideContent = std::move(asideContent);
        r->sendFlag = sendFlag;
        r->article_key = a.key;
        r->user_id = a.userId;
        out.push_back(r);
    };
    // Captions and picture texts are matched by index. With three pictures and one caption, rows
    // two and three get an empty aside.
    for (std::size_t i = 0; i < a.pictures.size(); ++i)
        row(a.pictures[i].jpegData(1.0), i < a.captions.size() ? a.captions[i] : "",
            i < a.pictureTexts.size() ? a.pictureTexts[i] : "");
    if (out.empty() && (!a.title.empty() || !a.text.empty()))
        row(std::nullopt, "", "");
    return out;
}

bool ArticleRows::saveDraft(const StoredArticle& article)
{
    if (!sqlDatabase::createTable(sqlDatabase::kPublishCacheTable)) {
        Log::line("保存用户发表文章数据失败");
        return false;
    }
    // atoll turns a non-numeric movieId into 0.
    if (!sqlDatabase::insertPublishData(rows(article, sqlDatabase::kDraftFlag), std::atoll(article.movieId.c_str()),
                                        article.userId)) {
        Log::line("插入用户发表文章数据失败");
        return false;
    }
    return true;
}

std::string ArticleRows::author()
{
    const std::int64_t id = Config::getUserId();
    // An id of 0 counts as nobody signed in.
    return id ? std::to_string(id) : std::string();
}
