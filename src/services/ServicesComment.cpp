/*
 * Builds two content-endpoint requests whose replies ZQClient::content maps onto the model the
 * success callback expects; nothing is kept between calls.
 */
#include "ServicesComment.h"

#include "net/ZQClient.h"
#include "core/Tool.h"

void ServicesComment::getUserBrowseRecordList(std::int64_t id, const std::string& contentType,
                                              std::function<void(std::shared_ptr<UserListModel>)> success,
                                              Failure failure)
{
    // The id and the page go as text, and the page is always the first one; only the width is
    // computed, by Tool.
    Json body = { { "id", std::to_string(id) },
                  { "page_no", "1" },
                  { "content_type", contentType },
                  { "width", Tool::getLoadImageDeviceWidth() } };
    ZQClient::content<UserListModel>(ZQServer::contentUrl("/content/viewer/list"), body, std::move(success),
                                     std::move(failure));
}

void ServicesComment::getCommentList(std::int64_t page, std::int64_t articleId,
                                     std::function<void(std::shared_ptr<NewCommentModel>)> success, Failure failure)
{
    // Unlike the viewer list, both values go as JSON numbers, so page 2 is sent as 2, not "2".
    Json body = { { "article_id", articleId }, { "page_no", page } };
    ZQClient::content<NewCommentModel>(ZQServer::contentUrl("/content/comment/list"), body, std::move(success),
                                       std::move(failure));
}
