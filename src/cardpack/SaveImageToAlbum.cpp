/*
 * Draws a ticket order into a picture. texts turns the order into positioned Text records.
 * changeImageSize draws the template at its own pixel size with scale 1 and writes each text onto
 * it. mergeImage copies that result into a second context and adds the poster and the round frame.
 * makeImage fetches the poster, if the film has a logo URL, before calling mergeImage. Every
 * position is a fixed pixel on the template. Only the price, fee and seat layouts change with the
 * content: the string's length decides where they go.
 */
#include "SaveImageToAlbum.h"

#include "CardPackViews.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Text.h"
#include "platform/net/ImageFetcher.h"
#include "platform/ui/Canvas.h"

#include <cmath>
#include <cstdlib>

namespace {

// Tabs advance to the next multiple of this many pixels.
constexpr double kTabWidth = 9;
// Unlike the texts, the poster square is measured from the template's top left.
const Rect kPosterSquare(35, 350, 100, 100);

// A string that is not a number reads as 0.
double integerPart(const std::string& amount) { return std::floor(std::atof(amount.c_str())); }

// Empty pieces are kept, so "a||b" gives {"a", "", "b"}. A text with no separator, including an
// empty one, gives a single piece, so the result is never empty.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

bool SaveImageToAlbum::isSmallForSeats() { return cardpack::screenModeIs({ { 320, 640 }, { 640, 960 } }); }

bool SaveImageToAlbum::isSmallForAddress() { return cardpack::screenModeIs({ { 320, 640 }, { 640, 960 }, { 640, 1136 } }); }

// Seats that are not 4, 5 or 6 characters long, including shorter ones, get the short default run.
// For example, a 4-character seat is followed by 28 tabs on a normal screen and 26 on a small one.
int SaveImageToAlbum::tabRun(long length, bool smallScreen)
{
    switch (length) {
    case 4:
        return smallScreen ? 26 : 28;
    case 5:
        return 24;
    case 6:
        return smallScreen ? 21 : 24;
    default:
        return smallScreen ? 10 : 11;
    }
}

// For seats A, B and C the result is A + tabs + B + "\n" + C + tabs. Only the second entry ends
// with a line break, so the fourth and later entries continue the second line after tab runs and
// rely on word wrap.
std::string SaveImageToAlbum::seatText(const std::vector<std::string>& seats, bool smallScreen)
{
    std::string text;
    for (size_t i = 0; i < seats.size(); ++i) {
        text += seats[i];
        if (i == 1)
            text += "\n";
        else
            text += std::string(static_cast<size_t>(tabRun(static_cast<long>(ns::length(seats[i])), smallScreen)), '\t');
    }
    return text;
}

// Longer amounts start further left so their right edges meet. For example, "1" → 643, "35" → 620,
// "9.5" (3 characters, whole part 9) → 614, "128" → 600, and "12.5" (4 characters, whole part 12)
// → 592.
double SaveImageToAlbum::priceColumnX(const std::string& amount)
{
    const double whole = integerPart(amount);
    switch (ns::length(amount)) {
    case 1:
        return amount == "1" ? 643 : 638;
    case 2:
        return 620;
    case 3:
        return whole < 10 ? 614 : 600;
    case 4:
        return whole < 100 ? 592 : 583;
    case 5:
        return whole < 1000 ? 572 : 565;
    default:
        return 555;
    }
}

// "1.5" has a whole part of 1, so it gives 526, while "2.5" gives 525. A fee of 4 or more
// characters starts at the price's left edge.
double SaveImageToAlbum::feeColumnX(const std::string& amount, double priceX)
{
    switch (ns::length(amount)) {
    case 1:
        return 543;
    case 2:
        return 530;
    case 3:
        return integerPart(amount) < 2 ? 526 : 525;
    default:
        return priceX;
    }
}

// Texts that are unset or empty are dropped, and a text gets the default width of twice the screen
// width unless a width is given. An order without online tickets gives an empty list, so only the
// template is drawn.
std::vector<SaveImageToAlbum::Text> SaveImageToAlbum::texts(const OrderInfoModel& order)
{
    const double width = 2 * cardpack::screenWidth();
    std::vector<Text> out;
    auto add = [&](const std::optional<std::string>& text, double x, double top, double size, bool dark, double w = 0) {
        if (text && !text->empty())
            out.push_back({ *text, x, top, w > 0 ? w : width, size, dark });
    };
    const auto& tickets = order.onlineTickets;
    if (!tickets)
        return out;
    const auto& movie = tickets->movie;
    const auto& showtime = tickets->showtime;
    const auto& hall = tickets->hall;
    const auto& cinema = tickets->cinema;

    add(tickets->exchangeInfo, 139, 1230, 27, false);
    if (tickets->ticketKey && !tickets->ticketKey->empty()) {
        // split never returns an empty list, so parts[0] always exists. The second piece is drawn
        // only when there are exactly two pieces; with three or more, only the first is drawn.
        const auto parts = split(*tickets->ticketKey, '|');
        add(parts[0], 139, 1160, 27, false);
        if (parts.size() == 2)
            add(parts[1], 139, 1110, 27, false);
    }
    add(movie ? movie->movieTitle : std::nullopt, 139, 970, 27, true);
    add(showtime ? showtime->language : std::nullopt, 139, 920, 22, false);
    add(hall ? hall->hallName : std::nullopt, 139, 830, 27, true);
    add(cinema ? cinema->cinemaName : std::nullopt, 139, 515, 27, true);
    // Instead of the default width, the address wraps within 1.7 screen widths on the small
    // screens and 1.3 elsewhere.
    add(cinema ? cinema->cinemaAddress : std::nullopt, 139, 465, 22, false,
        (isSmallForAddress() ? 1.7 : 1.3) * cardpack::screenWidth());
    // The service centre, the hotline lines and the purchase notes do not depend on the order, so
    // every order with tickets gets them.
    add(std::string("客服中心"), 139, 370, 27, true);
    add(Config::getHotLineTel(), 510, 370, 27, true);
    add(Config::getHotLineTelTime(), 139, 325, 22, false);
    add(std::string("购票提示\n1.影票售出后不退不换\n2.卖品售出后不退不换\n3.会员卡售出后不退不换"), 139, 225, 22, false);
    add(showtime ? showtime->versionDesc : std::nullopt, 240, 920, 22, false);
    // The start time gives two texts: the date level with the film title at 970, and the clock
    // time at 920.
    if (showtime && showtime->startPlayTime) {
        add(Tool::returnTime(cardpack::json(showtime->startPlayTime), "MM月dd日"), 580, 970, 27, true);
        add(Tool::returnTime(cardpack::json(showtime->startPlayTime), "HH:mm"), 623, 920, 27, true);
    }
    add(hall ? hall->hallFeatureCode : std::nullopt, 580, 830, 27, true);
    // With no seats the string is empty, and add leaves it out.
    add(seatText(tickets->seateNames, isSmallForSeats()), 139, 790, 27, true);
    const std::string price = cardpack::yuan(tickets->totalPrice);
    // The price's left edge is passed on so that a fee of four or more characters lines up with
    // the price.
    const double priceX = priceColumnX(price);
    add("￥" + price, priceX, 650, 33, true);
    const std::string fee = cardpack::yuan(tickets->serviceFee);
    add("含服务费" + fee + "元/张", feeColumnX(fee, priceX), 600, 22, false);
    return out;
}

Image SaveImageToAlbum::changeImageSize(const std::shared_ptr<OrderInfoModel>& order,
                                        const std::shared_ptr<NewsCouponInfoModel>&)
{
    const Image base = Image::named("image_ablum.png");
    const Size pixels = base.pixelSize();
    // Working at scale 1.0 and at the template's pixel size makes the texts' coordinates template
    // pixels.
    ImageContext context(pixels, true, 1.0);
    Canvas& canvas = context.canvas();
    canvas.drawImage(base, Rect(0, 0, pixels.width, pixels.height));
    // Each rectangle starts top pixels above the bottom edge and reaches down to that edge, so a
    // wrapped text grows downward. For example, a top of 1230 on a template 1334 high starts at y
    // = 104.
    if (order)
        for (const Text& t : texts(*order))
            canvas.drawText(t.text, Rect(t.x, pixels.height - t.top, t.width, t.top), Font::systemFont(t.size),
                            Color::white(0, t.dark ? 0.8 : 0.4), TextAlignment::Left, LineBreakMode::WordWrap, 0, 0, kTabWidth);
    return context.image();
}

Image SaveImageToAlbum::mergeImage(const std::shared_ptr<OrderInfoModel>& order,
                                   const std::shared_ptr<NewsCouponInfoModel>& coupon,
                                   const std::shared_ptr<GoodsListDetialModel>&, const std::optional<Image>& poster)
{
    // The round frame is drawn even when there is no poster. The coupon is passed through to
    // changeImageSize, which does not draw it.
    const Image canvasImage = changeImageSize(order, coupon);
    const Size pixels = canvasImage.pixelSize();
    ImageContext context(pixels, true, 1.0);
    Canvas& canvas = context.canvas();
    canvas.drawImage(canvasImage, Rect(0, 0, pixels.width, pixels.height));
    if (poster && !poster->isNull())
        canvas.drawImage(*poster, kPosterSquare);
    canvas.drawImage(Image::named("image_round.png"), kPosterSquare);
    return context.image();
}

void SaveImageToAlbum::makeImage(const std::shared_ptr<OrderInfoModel>& order, std::function<void(const Image&)> completion)
{
    auto tickets = order ? order->onlineTickets : nullptr;
    const std::string url = tickets && tickets->movie ? tickets->movie->movieLogoUrl.value_or("") : std::string();
    // With no logo URL the completion runs before makeImage returns, without a fetch.
    if (url.empty()) {
        completion(mergeImage(order, nullptr, nullptr, std::nullopt));
        return;
    }
    // The closure holds the order until the fetch answers. An error or an empty image leaves the
    // picture without a poster, and the picture is still made.
    ImageFetcher::shared().fetch(url, [order, completion](const QImage& image, const std::string&, const Error* error) {
        std::optional<Image> poster;
        if (!error && !image.isNull())
            poster = Image(image, 1.0);
        completion(mergeImage(order, nullptr, nullptr, poster));
    });
}
