#pragma once
// Growth toward a cinema's next gift, the user's growth gifts, and the cinema's growth rewards.
// The cinema id travels as text, "" when absent.
#include "models/CardPackModels.h"
#include "models/GrowthModels.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ServicesGrowth {
public:
    using Failure = std::function<void(const Error&)>;
    using Text = std::optional<std::string>;

    // Member "nextGift"; no record when it is missing.
    static void getUserGrowthValue(const Text& cinemaId, std::function<void(std::shared_ptr<GrowthValueModel>)> success,
                                   Failure failure);
    // "nextSeq" "" asks for the first page.
    static void getAllOrUnuseCardList(const Text& cinemaId, const std::string& nextSeq,
                                      std::function<void(std::shared_ptr<GrowthCardListModel>)> success,
                                      Failure failure);
    static void getCinemaCardList(const Text& cinemaId, std::function<void(std::shared_ptr<NewsOrderListModel>)> success,
                                  Failure failure);
};
