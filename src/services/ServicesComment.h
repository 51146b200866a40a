#pragma once
// The viewers of an article or a film, and a page of an article's comments (content endpoint).
#include "models/ContentModels.h"
#include "models/UserModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ServicesComment {
public:
    using Failure = std::function<void(const Error&)>;

    // "/content/viewer/list" {"id": text, "page_no": "1", "content_type" ("article" or "movie"),
    // "width": number}.
    static void getUserBrowseRecordList(std::int64_t id, const std::string& contentType,
                                        std::function<void(std::shared_ptr<UserListModel>)> success,
                                        Failure failure);
    // "/content/comment/list" {"article_id", "page_no"} as numbers. A page in which any comment
    // lacks its author or like mark does not map: success gets nullptr.
    static void getCommentList(std::int64_t page, std::int64_t articleId,
                               std::function<void(std::shared_ptr<NewCommentModel>)> success, Failure failure);
};
