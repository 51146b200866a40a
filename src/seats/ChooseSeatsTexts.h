#pragma once
// The seat-choice screen's texts and sizes as plain functions, and the order draft it fills
// on "下一步". Amounts are whole fen.
#include "models/SeatModels.h"
#include "order/BuildOrderModel.h"
#include "platform/foundation/Device.h"
#include "seats/SeatInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ChooseSeatsTexts {

// Language and version joined by "/" when both are there, else whichever is.
std::string languageLine(const std::string& language, const std::string& version);
// "1号厅(80座)", or the hall name alone without a size text.
std::string hallTitle(const HallModel* hall);
// The film title's width: its text's width, ending at least 45 points before the right edge;
// cut to 185 on screens at most 375 wide and to 130 on screens at most 320 wide.
double titleWidth(double textWidth, double titleX, double screenWidth);
// 17 on the screen modes 750 × 1334, 1125 × 2001 and 1242 × 2208 pixels, else 14.
double priceFontSize(const std::optional<PixelSize>& mode);
// "¥ 90元" for the plain price ("非会员"), else "金卡价：￥90".
std::string priceLine(const std::string& strPriceName, std::int64_t allPrice);
// The seat's name without its area's name ("VIP区15排8座" → "15排8座").
std::string stripName(const SeatInfo& seat);
// Left edge of strip label i of width w in a strip S wide: four equal labels spread over it.
inline double stripX(long i, double stripWidth, double labelWidth) { return double(i) * (stripWidth - labelWidth) / 3; }

// What the draft takes besides the seat-map reply and the choice.
struct DraftInputs {
    std::int64_t showtimeId = 0;
    std::int64_t cardId = 0;
    std::int64_t totalPrice = 0;   // one ticket, fen
    std::int64_t servicePrice = 0; // fen
    std::string dayText;           // the header's "MM月dd日"
    std::optional<Number> startPlayTime;
};
// A new draft for the chosen seats: film, cinema, hall, language and version from the reply,
// names and ids in choice order, the ticket subtotal as "%.1f" in both price fields.
std::shared_ptr<BuildOrderModel> makeDraft(const ShowTimeDetialModel* reply, const SeatInfoList& chosen,
                                           const DraftInputs& in);

} // namespace ChooseSeatsTexts
