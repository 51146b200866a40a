#pragma once
// What the pickers' grids show and what they keep as picks. A film still is its URL (the small
// one in the grid and the picks, the large one in the browser); an album photo is the library
// asset in the grid and a PkAssets record once picked.
#include "PkAssets.h"
#include "platform/device/PhotoLibrary.h"

#include <memory>
#include <string>
#include <variant>

using PkGridItem = std::variant<std::string, std::shared_ptr<Asset>>;
using PkPickItem = std::variant<std::string, std::shared_ptr<PkAssets>>;

// The URL that identifies an item: the still's URL or the photo's library URL.
inline std::string pkItemURL(const PkGridItem& item)
{
    if (auto url = std::get_if<std::string>(&item))
        return *url;
    auto asset = std::get<std::shared_ptr<Asset>>(item);
    return asset ? asset->url() : std::string();
}

inline std::string pkItemURL(const PkPickItem& item)
{
    if (auto url = std::get_if<std::string>(&item))
        return *url;
    auto record = std::get<std::shared_ptr<PkAssets>>(item);
    return record ? record->assetPropertyURL : std::string();
}
