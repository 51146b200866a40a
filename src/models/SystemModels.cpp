/*
 * Registers the version-check and system-configuration mapping tables by hand with f(key, member),
 * each key spelled as the server sends it, and instantiates ZQModel for both records.
 */
#include "SystemModels.h"

#include "models/ZQFields.h"

void VersionUpdateModel::fields(ZQFields<VersionUpdateModel>& f)
{
    f("version", &VersionUpdateModel::version);
    f("release_info", &VersionUpdateModel::release_info);
    f("upgrade_url", &VersionUpdateModel::upgrade_url);
    f("update_must", &VersionUpdateModel::update_must);
}
template class ZQModel<VersionUpdateModel>;

void SystemConfigModel::fields(ZQFields<SystemConfigModel>& f)
{
    f("key", &SystemConfigModel::key);
    f("value", &SystemConfigModel::value);
}
template class ZQModel<SystemConfigModel>;
