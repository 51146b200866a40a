#pragma once
// The sender of the article outbox: articles the preview queued while offline are published
// when the device reports Wi-Fi, without any screen; results are only logged.
//
// Each queued article is sent on its own, oldest first: its pictures (one per row, JPEG) go
// through an upload grant, then the article under its own film with its key as
// "Idempotency-Key"; after "h"."s" 200 exactly its rows are deleted, in one transaction, so a
// kill at any point loses nothing and a repeat publishes nothing twice. A failure keeps the
// article's rows and the run goes on with the next. An article waits while the account that
// queued it is not signed in. One run at a time: a Wi-Fi report during a run causes one more
// pass after it.
#include "models/UploadModels.h"

#include <memory>
#include <string>
#include <vector>

class upLoadPublishArt {
public:
    using Row = std::shared_ptr<publishCacheModel>;

    // One article of the outbox: its rows in table order.
    struct Article {
        std::string key;    // "" for rows stored by earlier builds
        std::string userId; // "" likewise
        std::string movieId;
        std::vector<Row> rows;
    };

    // Starts a run, or asks the running one for one more pass.
    static void upLoadArt();
    static bool isRunning();

    // Groups queued rows into articles, in the order of their first rows: rows of one key form
    // one article; keyless rows form one article per run of consecutive rows of one film.
    static std::vector<Article> articlesOf(const std::vector<Row>& rows);
    // The key a keyless article is sent with: the same for the same rows on every run.
    static std::string keyOf(const Article& article);
};
