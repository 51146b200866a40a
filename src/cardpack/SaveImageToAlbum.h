#pragma once
// The picture of a ticket order for the photo album: the film, showtime, hall, seats, price,
// cinema, customer service and purchase notes written over the template "image_ablum.png",
// with the film's poster in a round frame. Positions are pixels of the template; a text's top
// is measured upward from the template's bottom edge, and a longer text wraps below its first
// line. Class operations only; no state.
#include "models/CardPackModels.h"
#include "models/GoodsModels.h"
#include "models/OrderModels.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SaveImageToAlbum {
public:
    // One text of the picture: its left edge, its top above the bottom edge, the rectangle's
    // width, the font size and whether it is dark (80 % black) or light (40 %).
    struct Text {
        std::string text;
        double x = 0;
        double top = 0;
        double width = 0;
        double size = 0;
        bool dark = false;
    };

    // The finished picture: the canvas with every text, then the poster (none: the frame
    // alone) in the square 100 × 100 at (35, 350) from the top left, then "image_round.png"
    // over it. The coupon and goods records are not drawn.
    static Image mergeImage(const std::shared_ptr<OrderInfoModel>& order,
                            const std::shared_ptr<NewsCouponInfoModel>& coupon,
                            const std::shared_ptr<GoodsListDetialModel>& goods, const std::optional<Image>& poster);
    // The template with the texts, without the poster.
    static Image changeImageSize(const std::shared_ptr<OrderInfoModel>& order,
                                 const std::shared_ptr<NewsCouponInfoModel>& coupon);
    // Fetches the poster (any failure: none), then makes the picture; the completion runs on
    // the main run loop.
    static void makeImage(const std::shared_ptr<OrderInfoModel>& order, std::function<void(const Image&)> completion);

    // The texts of an order in drawing order; missing ones are left out.
    static std::vector<Text> texts(const OrderInfoModel& order);
    // The seats in two columns: a line break after the second entry, a run of tabs after
    // every other one.
    static std::string seatText(const std::vector<std::string>& seats, bool smallScreen);
    // The tabs after a seat of `length` characters.
    static int tabRun(long length, bool smallScreen);
    // Left edges that end the price ("35", without "￥") and the fee ("1.5") at about one place.
    static double priceColumnX(const std::string& amount);
    static double feeColumnX(const std::string& amount, double priceX);

    // Screens whose picture is laid out narrow.
    static bool isSmallForSeats();   // 320 × 640 and 640 × 960 pixels
    static bool isSmallForAddress(); // those and 640 × 1136
};
