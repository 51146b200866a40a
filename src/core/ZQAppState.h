#pragma once
// The screen state that the application delegate exposes and Tool works on: the
// navigation-depth counter of the content screens and the article composer's scratch lists.
#include "platform/ui/Image.h"

#include <string>
#include <vector>

class ZQAppState {
public:
    static ZQAppState& shared();

    long nGoHomeCount = 0;
    std::vector<std::string> _arrayTitle;
    std::vector<std::string> _arrayContent;
    std::vector<Image> _arrayImage;
};
