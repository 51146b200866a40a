#pragma once
// The member cards a cinema offers, with the state of the user's own cards.
#include "models/MemberModels.h"

#include <functional>
#include <memory>

class ServicesMember {
public:
    using Failure = std::function<void(const Error&)>;

    // "/cinemaCard/getCinemaCardCollectionByCinemaId". A reply that does not map reaches the
    // failure callback first and then the success callback with no record.
    static void getCinemaUserCardList(std::int64_t cinemaId, std::function<void(std::shared_ptr<MemberModel>)> success,
                                      Failure failure);
};
