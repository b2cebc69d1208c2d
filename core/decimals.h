// The decimal selector, the rounding switch and the KDV rate of the calculator: their codes,
// the rounding of a result to the selected decimals, the texts the settings file and the tools
// store them as, and the marks the display shows for them. Pure functions; the engine applies
// them (calc.h) and the shell changes them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/rational.h"

namespace kalvora {

// Decimals of a result, by the selector (decimalNames): automatic as the display fits them
// (free, "F"), a fixed 0, 2, 3 or 4, or kuruş entry ("A": results with 2, and a number typed
// without a comma taken as hundredths where it is added or subtracted).
enum class decimalMode : int { free = 0, zero = 1, two = 2, three = 3, four = 4, kurus = 5 };
// How a result is cut to the fixed decimals (roundingNames): half away from zero ("5/4"), away
// from zero when any dropped digit is not zero (up, "↑"), or the dropped digits left off (down,
// "↓"). Each acts on the magnitude, so −x rounds as x does, with its sign.
enum class roundingMode : int { half = 0, up = 1, down = 2 };

// As the settings file stores them ("ondalik=", "yuvarlama="), in code order.
inline constexpr std::array<const char*, 6> decimalNames = {"F", "0", "2", "3", "4", "A"};
inline constexpr std::array<const char*, 3> roundingNames = {"54", "yukari", "asagi"};

// The KDV rate in percent a calculator starts with, and the three the F8 key steps through.
inline const Rat& defaultKdvRate() {
    static const Rat rate(20);
    return rate;
}

// The fixed decimals of a mode: 0, 2, 3 or 4 (2 for kuruş entry); -1 for the automatic ones.
int fixedDecimals(decimalMode mode);

// x to n >= 0 decimals by the rounding switch; a value that rounds to zero has no sign.
Rat RoundBy(const Rat& x, int n, roundingMode rounding);

// The code a stored text names, or none.
std::optional<decimalMode> readDecimals(std::string_view text);
std::optional<roundingMode> readRounding(std::string_view text);

// A KDV rate a user may choose: above 0, at most 100, with at most two decimals.
bool validKdvRate(const Rat& rate);
// A rate as the program writes numbers ("20", "0,5"; a "." is taken for the comma too), when
// it is one validKdvRate accepts.
std::optional<Rat> readKdvRate(std::string_view text);
// The rate as the program writes numbers: "20", "0,5".
std::string kdvRateText(const Rat& rate);

// The mark the display shows after its indicators: the mode's digit or "A", with "↑" or "↓"
// when the rounding is not 5/4 ("2↓"); empty for the automatic decimals, whatever the rounding.
std::string modeMark(decimalMode mode, roundingMode rounding);
// The same in words for screen readers: "2 ondalık", "2 ondalık, yukarı yuvarlama",
// "kuruş girişi, 2 ondalık, aşağı yuvarlama"; empty for the automatic decimals.
std::string modeWords(decimalMode mode, roundingMode rounding);

}  // namespace kalvora
