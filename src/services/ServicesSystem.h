#pragma once
// The app-level calls: the version check at launch, the usage agreement text, the system
// configuration list and the once-per-install start-up report.
#include "models/SystemModels.h"
#include "net/RequestResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServicesSystem {
public:
    using Failure = std::function<void(const Error&)>;
    using Text = std::optional<std::string>;

    // Content "/version/check", no body. No status test: success gets "b"."available" mapped
    // (nullptr when missing or unmappable); a reply that is no JSON object fails with code 0.
    static void getVersionInfo(std::function<void(std::shared_ptr<VersionUpdateModel>)> success, Failure failure);
    // A plain GET of content "/user/license" without the envelope. "h"."s" 200 or absent:
    // success gets "h"."m" ("" when missing); any other status: failure with "m" and the status.
    static void getProtocolContent(std::function<void(std::string)> success, Failure failure);
    // Ticketing "/home/systemConfig" {"deviceToken", "getuiClientId"}; whatever the status,
    // success gets the entries of "configList" that map (empty when missing).
    static void getSystemConfig(const Text& deviceToken, const Text& clientId,
                                std::function<void(std::vector<std::shared_ptr<SystemConfigModel>>)> success,
                                Failure failure);
    // Ticketing "/home/firstStartUp" {"getuiClientId"}; status reply.
    static void firstStartApp(const Text& clientId, std::function<void(std::shared_ptr<RequestResult>)> success,
                              Failure failure);
};
