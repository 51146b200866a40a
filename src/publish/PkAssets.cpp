/*
 * Converts a pick record to and from its keyed JSON form; writing emits all three keys, and
 * reading leaves absent fields empty.
 */
#include "PkAssets.h"

std::shared_ptr<PkAssets> PkAssets::createWithCoder(const Json& coder)
{
    auto record = create();
    // Anything but a JSON object yields a record whose three fields are all empty.
    if (!coder.is_object())
        return record;
    auto text = [&](const char* key) {
        auto it = coder.find(key);
        return it != coder.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    record->groupPropertyID = text(kGroupPropertyIDKey);
    record->groupPropertyURL = text(kGroupPropertyURLKey);
    record->assetPropertyURL = text(kAssetPropertyURLKey);
    return record;
}

Json PkAssets::encodeWithCoder() const
{
    return { { kGroupPropertyIDKey, groupPropertyID },
             { kGroupPropertyURLKey, groupPropertyURL },
             { kAssetPropertyURLKey, assetPropertyURL } };
}
