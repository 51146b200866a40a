#pragma once
// An article as the store keeps it ("tab_publishCache"): one row per picture, or one row without
// picture when it has none, each carrying the article's texts, its key and its author. The
// composer's draft and the preview's outbox save build their rows here.
#include "models/UploadModels.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

struct StoredArticle {
    std::string movieId; // the film id in decimal
    std::string title, text;
    std::vector<Image> pictures;
    std::vector<std::string> captions, pictureTexts; // by slot; missing entries are ""
    std::string key;    // the article's "Idempotency-Key"
    std::string userId; // the author; "" when nobody is signed in
};

namespace ArticleRows {

using Rows = std::vector<std::shared_ptr<publishCacheModel>>;

// The article's rows with the flag ("0" draft, "1" outbox): pictures as JPEG at quality 1.0.
// No rows for an article without picture, title and text.
Rows rows(const StoredArticle& article, const std::string& sendFlag);

// Replaces the author's draft of the film by the article in one transaction (an empty article
// only removes it). false after logging when the store cannot be opened or written.
bool saveDraft(const StoredArticle& article);

// The signed-in user's id as drafts and outbox rows carry it; "" when nobody is signed in.
std::string author();

} // namespace ArticleRows
