#pragma once
// One picked album photo as both photo pickers hand it to their hosts: the album that was shown
// when it was picked and the photo's library URL, which is the identity of a pick (hosts load
// the photo again by it). Its keyed form is a JSON object under three fixed keys.
#include "platform/foundation/Json.h"

#include <memory>
#include <string>

class PkAssets {
public:
    static constexpr const char* kGroupPropertyIDKey = "kPkPickerGroupPropertyID";
    static constexpr const char* kGroupPropertyURLKey = "kPkPickerGroupPropertyURL";
    static constexpr const char* kAssetPropertyURLKey = "kPkPickerAssetPropertyURL";

    static std::shared_ptr<PkAssets> create() { return std::make_shared<PkAssets>(); }
    // The record read back from its keyed form; a missing or non-text key reads as empty.
    static std::shared_ptr<PkAssets> createWithCoder(const Json& coder);
    Json encodeWithCoder() const;

    std::string groupPropertyID;
    std::string groupPropertyURL;
    std::string assetPropertyURL;
};
