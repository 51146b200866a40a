#pragma once
// Records of the app-level calls: the version check and the system configuration.
#include "ZQModel.h"

// The "available" member of the version check's "b": the newest version on offer.
struct VersionUpdateModel : ZQModel<VersionUpdateModel> {
    std::optional<std::string> version;        // shown when not empty and not the running version
    std::optional<std::string> release_info;   // release notes
    std::optional<std::string> upgrade_url;    // opened by "立即更新"
    std::optional<Number> update_must;         // non-zero: forced, no "暂不更新"

    static void fields(ZQFields<VersionUpdateModel>& f);
};
extern template class ZQModel<VersionUpdateModel>;

// One entry of the system configuration's "configList".
struct SystemConfigModel : ZQModel<SystemConfigModel> {
    std::optional<std::string> key;
    std::optional<std::string> value;

    static void fields(ZQFields<SystemConfigModel>& f);
};
extern template class ZQModel<SystemConfigModel>;
