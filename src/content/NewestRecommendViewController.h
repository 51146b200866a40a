#pragma once
// The latest topic, laid hidden over the whole home and shown through the home's topic button.
// Its end footer counts down to the next issue.
#include "RecommendViewController.h"

class NewestRecommendViewController : public RecommendViewController {
public:
    // Topic id 0 asks for the latest topic.
    static std::shared_ptr<NewestRecommendViewController> create(const Rect& frame, std::int64_t recommendId);
    explicit NewestRecommendViewController(const Rect& frame) : RecommendViewController(frame) {}

    void initFootView() override;
};
