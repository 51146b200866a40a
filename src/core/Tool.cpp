#include "Tool.h"

#include "GetDeviceName.h"

std::optional<std::string> Tool::getDeviceName() { return GetDeviceName::nameAtIndex(GetDeviceName::deviceVersion()); }
