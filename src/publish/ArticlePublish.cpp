/*
 * Builds and sends the article publish request. formFields flattens the article into ordered form
 * parts, and post sends them as a multipart POST with the key and credential headers. The reply's
 * status and message go to answered, and a transport error goes to failed, each only when that
 * callback is set.
 */
#include "ArticlePublish.h"

#include "core/Config.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Uuid.h"

std::vector<FormField> ArticlePublish::formFields(const PublishArticle& article)
{
    std::vector<FormField> fields {
        { "title", article.title },
        { "text", article.text },
        { "movie_id", article.movieId },
        { "activity_id", "" },
    };
    for (const auto& p : article.pictures) {
        // For example, two pictures and stills false give title, text, movie_id, activity_id, then
        // image_url, aside, text twice: ten parts, three of them named "text".
        fields.push_back({ article.stills ? "still" : "image_url", p.url });
        fields.push_back({ "aside", p.aside });
        fields.push_back({ "text", p.text });
    }
    return fields;
}

std::string ArticlePublish::newKey() { return Uuid::make(); }

void ArticlePublish::post(const PublishArticle& article, const std::string& key,
                          std::function<void(long long, std::string)> answered, std::function<void(const Error&)> failed)
{
    std::map<std::string, std::string> headers { { "Idempotency-Key", key } };
    auto credential = Config::getUserCredential();
    // With no credential the header is still sent, with an empty value.
    headers["Authorization"] = credential ? std::string(*credential) : std::string();
    HttpClient::shared().postMultipart(
        ZQServer::contentUrl("/content/article/publish/v1.2"), formFields(article), {},
        [answered](const std::shared_ptr<HttpTask>&, const HttpResponse& response) {
            zqclient::logReply(response.json);
            auto head = zqclient::contentHead(response.json);
            // Every reply reaching this handler is passed on whatever its status; judging the
            // status is left to the caller.
            if (answered)
                answered(head.status, head.message);
        },
        [failed](const std::shared_ptr<HttpTask>&, const Error& error) {
            if (failed)
                failed(error);
        },
        std::move(headers));
}
