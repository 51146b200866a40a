/*
 * Shows a failure as a timed warning, with fixed text for code -1004.
 */
#include "ErrorCodeTip.h"

#include "core/Tool.h"

void ErrorCodeTip::showErrorCodeTip(long code, const std::string& text, double seconds)
{
    Tool::showWarningTip(code == -1004 ? std::string("世界上最遥远的距离就是没网") : text, seconds);
}
