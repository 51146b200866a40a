/*
 * Publishes the queued offline articles one after another, chained through the asynchronous
 * callbacks of the picture upload and the post. upLoadArt reads the whole queue from sqlDatabase,
 * groups its rows with articlesOf and passes the shared list to sendFrom. sendFrom skips articles
 * that cannot go out now, uploads one article's pictures, posts it under keyOf, and then calls
 * itself for the next index, whether that article succeeded or failed. RunState keeps a second
 * upLoadArt from starting a parallel run; finishRun ends the chain and starts one fresh pass if
 * one was asked for meanwhile.
 */
#include "upLoadPublishArt.h"

#include "ArticlePublish.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/Log.h"
#include "services/ServicesUpload.h"

namespace {

// Shared by every call: running is set only for a run that has at least one article, and again
// records requests that arrive during it.
struct RunState {
    bool running = false;
    bool again = false;
};
RunState& runState()
{
    static RunState s;
    return s;
}

void sendFrom(std::shared_ptr<std::vector<upLoadPublishArt::Article>> articles, std::size_t index);

void finishRun()
{
    auto& s = runState();
    // The extra pass rereads the queue from the database, so rows deleted by this run are not sent
    // again; running must be cleared first or upLoadArt would only set again once more.
    if (s.again) {
        s.again = false;
        s.running = false;
        upLoadPublishArt::upLoadArt();
        return;
    }
    s.running = false;
}

bool sendable(const upLoadPublishArt::Article& article)
{
    auto credential = Config::getUserCredential();
    if (!credential || credential->empty())
        return false;
    // Userless articles go out under whichever account is signed in.
    return article.userId.empty() || article.userId == std::to_string(Config::getUserId());
}

void sendFrom(std::shared_ptr<std::vector<upLoadPublishArt::Article>> articles, std::size_t index)
{
    while (index < articles->size() && !sendable((*articles)[index]))
        ++index;
    if (index >= articles->size())
        return finishRun();
    const auto& article = (*articles)[index];
    // The shared_ptr keeps the article list alive across the callbacks, and every path ends in
    // next, so one article's failure never stops the run.
    auto next = [articles, index] { sendFrom(articles, index + 1); };
    auto fail = [next](const Error& error) {
        Log::line("离线文章发布文章失败");
        next();
    };
    std::vector<std::string> pictures;
    for (const auto& row : article.rows)
        if (row->imageData && !row->imageData->empty())
            pictures.push_back(*row->imageData);
    ServicesUpload::upLoadImages(
        pictures, "article",
        [articles, index, next, fail](ServicesUpload::Items items, ServicesUpload::Answers) {
            const auto& article = (*articles)[index];
            PublishArticle form;
            // front() is always valid because articlesOf creates an article only together with its
            // first row.
            const auto& first = article.rows.front();
            form.title = first->title.value_or("");
            form.text = first->content.value_or("");
            form.movieId = article.movieId;
            std::size_t item = 0;
            for (const auto& row : article.rows) {
                // Uploaded items are matched to picture rows in order: with pictures in rows 1 and
                // 3 and two items, row 1 takes items[0] and row 3 items[1]; rows past the last
                // item get no picture.
                if (!row->imageData || row->imageData->empty() || item >= items.size())
                    continue;
                form.pictures.push_back({ items[item++]->path.value_or(""), row->aside.value_or(""),
                                          row->asideContent.value_or("") });
            }
            // Every row of the article is deleted after success, text rows and picture rows alike.
            std::vector<std::int64_t> rowids;
            for (const auto& row : article.rows)
                rowids.push_back(row->rowid);
            ArticlePublish::post(
                form, upLoadPublishArt::keyOf(article),
                [rowids, next](long long status, const std::string&) {
                    // Rows stay queued unless the server answered 200 and the deletion succeeded;
                    // either way the run moves on.
                    if (status == 200 && sqlDatabase::deletePublishRows(rowids))
                        Log::line("-------离线文章发布成功");
                    else
                        Log::line("离线文章发布文章失败");
                    next();
                },
                fail);
        },
        fail);
}

} // namespace

bool upLoadPublishArt::isRunning() { return runState().running; }

void upLoadPublishArt::upLoadArt()
{
    auto& s = runState();
    if (s.running) {
        s.again = true;
        return;
    }
    auto articles = std::make_shared<std::vector<Article>>(articlesOf(sqlDatabase::selectPublishQueue()));
    // An empty queue leaves running false, so no finishRun is due.
    if (articles->empty())
        return;
    s.running = true;
    sendFrom(articles, 0);
}

std::vector<upLoadPublishArt::Article> upLoadPublishArt::articlesOf(const std::vector<Row>& rows)
{
    std::vector<Article> out;
    std::map<std::string, std::size_t> byKey;
    bool lastKeyless = false;
    for (const auto& row : rows) {
        if (!row)
            continue;
        const std::string key = row->article_key.value_or("");
        const std::string film = row->movie_id.value_or("");
        if (!key.empty()) {
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                // The article takes the position of its key's first row; later rows of that key
                // join it wherever they appear.
                byKey[key] = out.size();
                out.push_back({ key, row->user_id.value_or(""), film, {} });
                it = byKey.find(key);
            }
            out[it->second].rows.push_back(row);
            lastKeyless = false;
            continue;
        }
        // A keyless row joins the previous article only when the row just before it was keyless
        // and of the same film: rows k1, film 5, film 5, k1, film 5 give k1 with two rows, a
        // film-5 article with two rows, then another with one. lastKeyless also guards out.back()
        // on an empty list.
        if (!lastKeyless || out.back().movieId != film)
            out.push_back({ "", "", film, {} });
        out.back().rows.push_back(row);
        lastKeyless = true;
    }
    return out;
}

std::string upLoadPublishArt::keyOf(const Article& article)
{
    if (!article.key.empty())
        return article.key;
    // The seed is built from the film, every rowid and the first row's title and text, which stay
    // the same while the rows are queued, so a retried article is posted with the same key.
    std::string seed = "outbox:" + article.movieId;
    for (const auto& row : article.rows)
        seed += ":" + std::to_string(row->rowid);
    if (!article.rows.empty())
        seed += ":" + article.rows.front()->title.value_or("") + ":" + article.rows.front()->content.value_or("");
    return Tool::md5(seed);
}
