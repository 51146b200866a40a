#pragma once
// The latest topic, laid over the whole home and folded into the home's topic button. For now
// an empty full-screen view: no topic is loaded, so there is no logo yet.
#include "platform/ui/View.h"

#include <memory>
#include <string>

class NewestRecommendViewController : public View {
public:
    // Topic id 0 asks for the latest topic.
    static std::shared_ptr<NewestRecommendViewController> create(const Rect& frame, long recommendId);
    explicit NewestRecommendViewController(const Rect& frame) : View(frame) {}

    long recommendId() const { return _recommendId; }
    // The loaded topic's logo URL; empty while none is loaded.
    std::string recommendLogoUrl() const { return {}; }
    // The bundle picture shown while the logo loads.
    std::string recommendLogoPlaceholderImageUrl() const { return "image_recommend_night_logo_default.png"; }
    // Starts the shine of the header summary (nothing to shine yet).
    void shineHeaderSummary() {}

private:
    long _recommendId = 0;
};
