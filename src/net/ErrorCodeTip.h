#pragma once
// A failed call's text as a timed warning tip; the "cannot connect" transport code gets a fixed
// no-network text.
#include <string>

class ErrorCodeTip {
public:
    static void showErrorCodeTip(long code, const std::string& text, double seconds);
};
