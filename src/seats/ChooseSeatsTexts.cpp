/*
 * Builds the seat screen's strings, sizes and order draft from plain arguments, with no view
 * state, so each result depends only on what is passed in. makeDraft copies the seat-map reply's
 * fields, skipping any section the reply lacks, and turns the chosen seats into parallel name and
 * id lists.
 */
#include "seats/ChooseSeatsTexts.h"

#include "core/Tool.h"

#include <algorithm>
#include <fmt/format.h>

namespace ChooseSeatsTexts {

std::string languageLine(const std::string& language, const std::string& version)
{
    // The slash goes only between two non-empty parts: ("国语", "") gives "国语", and two empty parts
    // give an empty line.
    const char* separator = !language.empty() && !version.empty() ? "/" : "";
    return language + separator + version;
}

std::string hallTitle(const HallModel* hall)
{
    if (!hall)
        return {};
    const std::string name = hall->hallName.value_or("");
    const std::string size = hall->hallSizeDesc.value_or("");
    return size.empty() ? name : fmt::format("{}({})", name, size);
}

double titleWidth(double textWidth, double titleX, double screenWidth)
{
    // Example: a text 200 wide with the title at x 100 on a 375 screen gives min(200, 230) = 200,
    // and the 375 cap cuts that to 185; the final max keeps a title near the right edge from going
    // negative.
    double width = std::min(textWidth, screenWidth - 45 - titleX);
    if (screenWidth <= 320)
        width = std::min(width, 130.0);
    else if (screenWidth <= 375)
        width = std::min(width, 185.0);
    return std::max(width, 0.0);
}

double priceFontSize(const std::optional<PixelSize>& mode)
{
    if (!mode)
        return 14;
    auto is = [&](double w, double h) { return mode->width == w && mode->height == h; };
    // Exact equality on the pixel size, so any other mode, scaled ones included, falls to 14.
    return is(750, 1334) || is(1125, 2001) || is(1242, 2208) ? 17 : 14;
}

std::string priceLine(const std::string& strPriceName, std::int64_t allPrice)
{
    const std::string amount = Tool::yuanOfFen(allPrice);
    // Only the exact name "非会员" gets the plain form; every other name, also an empty one, is put
    // in front of "价".
    if (strPriceName == "非会员")
        return fmt::format("¥ {}元", amount);
    return fmt::format("{}价：￥{}", strPriceName, amount);
}

std::string stripName(const SeatInfo& seat)
{
    std::string name = seat.name;
    if (!seat.areaName || seat.areaName->empty())
        return name;
    const std::string& area = *seat.areaName;
    // Each search starts again where the last erase was, so repeated or adjacent copies of the
    // area name all go.
    for (auto at = name.find(area); at != std::string::npos; at = name.find(area, at))
        name.erase(at, area.size());
    return name;
}

std::shared_ptr<BuildOrderModel> makeDraft(const ShowTimeDetialModel* reply, const SeatInfoList& chosen,
                                           const DraftInputs& in)
{
    auto draft = BuildOrderModel::create();
    if (reply && reply->cinema) {
        draft->strCinema = reply->cinema->cinemaName.value_or("");
        draft->strCinemaId = reply->cinema->cinemaId;
    }
    if (reply && reply->movie) {
        draft->strImgFilm = reply->movie->movieLogoUrl.value_or("");
        draft->strFilmName = reply->movie->movieTitle.value_or("");
    }
    if (reply && reply->showtime) {
        draft->strFilmLanguage = reply->showtime->language.value_or("");
        draft->version = reply->showtime->version.value_or("");
    }
    if (reply && reply->hall) {
        draft->strHall = reply->hall->hallName.value_or("");
        draft->strPlayType = reply->hall->hallSizeDesc.value_or("");
    }
    draft->strDate = in.dayText;
    draft->strTime = in.startPlayTime;
    draft->showtimeId = in.showtimeId;
    for (const auto& seat : chosen) {
        if (!seat)
            continue;
        draft->arrSeats.push_back(seat->name);
        draft->arrSeatIds.push_back(std::to_string(seat->seatId));
    }
    // Example: 4500 fen per ticket and two non-null seats give 9000, written "9000.0"; null
    // entries in the choice are neither named nor counted.
    const std::int64_t subtotal = in.totalPrice * std::int64_t(draft->arrSeats.size());
    draft->strFilmPrice = fmt::format("{:.1f}", double(subtotal));
    draft->strAllPrice = draft->strFilmPrice;
    draft->strServicePrice = std::to_string(in.servicePrice);
    draft->strCardId = Number(static_cast<long long>(in.cardId));
    return draft;
}

} // namespace ChooseSeatsTexts
