#pragma once
// The article publish request, shared by the preview and the outbox sender: a multipart form to
// "/content/article/publish/v1.2" with the credential as "Authorization" and the article's key
// as "Idempotency-Key", so that an attempt repeated after a lost answer publishes nothing twice.
#include "platform/foundation/Error.h"
#include "platform/net/HttpClient.h"

#include <functional>
#include <string>
#include <vector>

struct PublishArticle {
    struct Picture {
        std::string url;   // the uploaded picture's path, or the still's URL
        std::string aside; // caption
        std::string text;  // picture text
    };
    std::string title;
    std::string text;
    std::string movieId;
    bool stills = false; // every picture is a film still: "still" parts instead of "image_url"
    std::vector<Picture> pictures;
};

namespace ArticlePublish {

// "title", "text", "movie_id", "activity_id" (empty), then per picture "image_url" (or
// "still"), "aside" and "text"; names repeat.
std::vector<FormField> formFields(const PublishArticle& article);

// A fresh article key.
std::string newKey();

// Sends the article. `answered` gets "h"."s" and "h"."m" of any JSON reply; `failed` a
// transport error.
void post(const PublishArticle& article, const std::string& key, std::function<void(long long, std::string)> answered,
          std::function<void(const Error&)> failed);

} // namespace ArticlePublish
