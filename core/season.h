// The theme that follows the calendar: one of the four scene themes "Bahar", "Yaz", "Sonbahar"
// and "Kış", chosen by the month and day alone. Looking the name up and applying it is the
// shell's business.
#pragma once

#include <ctime>
#include <string>

namespace kalvora {

// The season's theme for a local calendar date; only tm_mon and tm_mday are read.
// Spring 15 March - 15 May, summer 16 May - 15 September, autumn 16 September - 25 November,
// winter the rest, every bound inclusive.
std::string SeasonTheme(const std::tm& local);

// The season's theme for a point in time, read in the local time zone.
std::string SeasonTheme(std::time_t t);

}  // namespace kalvora
