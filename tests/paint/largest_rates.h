// The rate lines of the largest rates a user will meet, for the tests that check that the line
// stays whole: dollar and euro at 999,9999, gold at 99.999,99 or none (as after TCMB), stamped
// with a time or with a date in either order, fresh or offline; and the line without any rates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rates.h"

namespace kalvora {

inline std::vector<std::string> largestRateLines() {
    std::vector<std::string> lines = {rateText(nullptr, "")};
    for (bool gold : {true, false})
        for (const char* date : {"2026-12-18 16:05:02", "12/18/2026", "18.12.2026"})
            for (bool offline : {false, true}) {
                auto r = std::make_shared<Rates>();
                r->USD = ParseRat("999.9999");
                r->EUR = ParseRat("999.9999");
                if (gold) r->GOLD = ParseRat("99999.99");
                r->Date = date;
                r->Cached = offline;
                lines.push_back(rateText(r, ""));
            }
    return lines;
}

// The longest of them, as the rate line shows it.
inline const char* const longestRateLine =
    "USD 999,9999   EURO 999,9999   GR ALTIN 99.999,99   (çevrimdışı, son: 18.12 16:05)";

}  // namespace kalvora
