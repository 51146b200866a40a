/*
 * Fetches a film's stills from the content endpoint and picks the picture width from the exact
 * pixel size of the screen's current mode. getStills calls stillsWidth first, and when no size
 * matches, the body stays null. The reply callback maps each element of "b" on its own and logs
 * the ones that fail, so one bad element does not lose the rest.
 */
#include "ServiceStills.h"

#include "net/ZQClient.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"

std::optional<std::string> ServiceStills::stillsWidth()
{
    auto mode = Device::current().currentMode();
    if (!mode)
        return std::nullopt;
    // Only exact sizes match. For example, a 750 by 1334 mode gives "750", while 1242 by 2208 and
    // 1125 by 2001 both give "828".
    auto is = [&](double w, double h) { return mode->width == w && mode->height == h; };
    if (is(640, 960) || is(640, 1136))
        return "640";
    if (is(750, 1334))
        return "750";
    if (is(1242, 2208) || is(1125, 2001))
        return "828";
    return std::nullopt;
}

void ServiceStills::getStills(const std::string& movieId,
                              std::function<void(std::vector<std::shared_ptr<StillsModel>>)> success,
                              std::function<void(const Error&)> failure)
{
    Json body; // null: the envelope carries "h" alone
    // The movie id is sent only together with a width, so when no size matches, neither key is in
    // the body.
    if (auto width = stillsWidth())
        body = { { "movie_id", movieId }, { "width", *width } };
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/movie/still"), body,
        [success](const std::shared_ptr<HttpTask>&, const Json& reply) {
            std::vector<std::shared_ptr<StillsModel>> stills;
            const Json* b = json::find(reply, "b");
            if (b && b->is_array()) {
                for (const auto& element : *b) {
                    Error error;
                    if (auto still = StillsModel::map(element, &error))
                        stills.push_back(std::move(still));
                    else
                        zqclient::logMappingError(error);
                }
            }
            if (success)
                success(std::move(stills));
        },
        [failure](const std::shared_ptr<HttpTask>&, const Error& error) {
            // The error text is logged before the caller's failure callback runs, and it is logged
            // even when no failure callback was given.
            Log::line(error.message());
            if (failure)
                failure(error);
        });
}
