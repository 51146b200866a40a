#pragma once
// The stills of a film for the article composer's picture picker (content endpoint).
#include "models/UploadModels.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServiceStills {
public:
    // "/movie/still" {"movie_id", "width"}: "width" is "640", "750" or "828" by the pixel size of
    // the screen's current mode; on any other screen the request carries no body. The reply's
    // head is not looked at: success always gets the elements of "b" that map (empty when "b"
    // is missing, empty or no array). A transport failure hands over the transport error itself.
    static void getStills(const std::string& movieId, std::function<void(std::vector<std::shared_ptr<StillsModel>>)> success,
                          std::function<void(const Error&)> failure);
    // The "width" text for the current screen, nullopt when the screen is not one of the table's.
    static std::optional<std::string> stillsWidth();
};
