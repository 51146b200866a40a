#pragma once
// The order draft: one record that the screen starting a purchase creates and hands, by
// reference, to every later screen of that purchase; each rewrites its fields in place, so a
// screen further back sees what a later one changed. Amounts are decimal texts of fen whose
// number of decimals depends on the writer ("7000.0" from the seat page, "%.2f" from the card
// pack); readers take the text's value and never its format. No behaviour of its own.
#include "platform/foundation/Number.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BuildOrderModel {
    std::int64_t showtimeId = 0;
    std::string strCinema;                  // cinema name
    std::optional<Number> strCinemaId;
    std::optional<Number> strCardId;        // member card of the chosen showtime price
    std::string strImgFilm;                 // poster URL
    std::string strFilmName;
    std::string strFilmLanguage;
    std::string version;
    std::string strDate;                    // the seat page's day text ("MM月dd日")
    std::optional<Number> strTime;          // start, epoch ms
    std::string strHall;
    std::string strPlayType;                // hall size description
    std::vector<std::string> arrSeats;      // seat names in the order of choice
    std::vector<std::string> arrSeatIds;    // their seat ids, "%ld", same order
    std::string strFilmPrice;               // ticket subtotal, fen
    std::string strServicePrice;            // service fee of one ticket, fen
    std::string strTotalPrice;              // order total, fen
    std::string strAllPrice;                // amount to pay, fen

    static std::shared_ptr<BuildOrderModel> create() { return std::make_shared<BuildOrderModel>(); }
};
