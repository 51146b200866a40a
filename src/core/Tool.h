#pragma once
// Shared class operations of every screen: tips, price and date texts, text measuring,
// input checks, password scrambling, signing, code texts and notice ids.
#include "platform/foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string>

class Tool {
public:
    // The device's model name (the request header's "clientBrand"); nullopt for the table's
    // empty entries.
    static std::optional<std::string> getDeviceName();
};
