/*
 * Holds the exact-arithmetic side of the decimal settings: the digit count of a mode, rounding of
 * rationals, and the conversions between settings and text. A count of -1 stands for no fixed
 * number of decimals, and the text builders return an empty string for it. Readers return nullopt
 * on text they do not accept, so a KDV rate that comes back has already passed validKdvRate.
 */
#include "core/decimals.h"

#include <cassert>

#include "core/format.h"

namespace kalvora {

namespace mp = boost::multiprecision;

int fixedDecimals(decimalMode mode) {
    switch (mode) {
        case decimalMode::zero:
            return 0;
        case decimalMode::two:
        case decimalMode::kurus:
            return 2;
        case decimalMode::three:
            return 3;
        case decimalMode::four:
            return 4;
        case decimalMode::free:
            break;
    }
    return -1;
}

// Rounds the magnitude and puts the sign back last, so up means away from zero, down towards zero,
// and halves go away from zero. For x = -201/200 and n = 2, p = 20100 and q = 200: up and half
// give -1.01, down gives -1.00.
Rat RoundBy(const Rat& x, int n, roundingMode rounding) {
    assert(n >= 0);
    const BigInt d = Pow10(static_cast<unsigned>(n));
    const BigInt p = mp::abs(mp::numerator(x)) * d;
    const BigInt& q = mp::denominator(x);
    BigInt magnitude;
    switch (rounding) {
        case roundingMode::up:
            magnitude = (p + q - 1) / q;
            break;
        case roundingMode::down:
            magnitude = p / q;
            break;
        case roundingMode::half:
        default:
            magnitude = (2 * p + q) / (2 * q);
            break;
    }
    if (mp::numerator(x).sign() < 0) magnitude = -magnitude;
    return Rat(magnitude, d);
}

// The position in decimalNames is cast to the mode, so the table must keep the enum's order;
// modeMark indexes it the same way.
std::optional<decimalMode> readDecimals(std::string_view text) {
    for (std::size_t i = 0; i < decimalNames.size(); ++i)
        if (text == decimalNames[i]) return static_cast<decimalMode>(i);
    return std::nullopt;
}

std::optional<roundingMode> readRounding(std::string_view text) {
    for (std::size_t i = 0; i < roundingNames.size(); ++i)
        if (text == roundingNames[i]) return static_cast<roundingMode>(i);
    return std::nullopt;
}

bool validKdvRate(const Rat& rate) {
    // A denominator of 1 means at most two decimals: 18.5 gives 1850, while 0.125 gives 25/2 and
    // is refused.
    const Rat hundredths = rate * 100;
    return rate > 0 && rate <= 100 && mp::denominator(hundredths) == 1;
}

std::optional<Rat> readKdvRate(std::string_view text) {
    // Only digits and one decimal separator: no sign, exponent or fraction.
    std::string plain;
    bool separator = false;
    for (char c : text) {
        if (c == ',' || c == '.') {
            if (separator) return std::nullopt;
            separator = true;
            plain += '.';
        } else if (c >= '0' && c <= '9') {
            plain += c;
        } else {
            return std::nullopt;
        }
        if (plain.size() > 12) return std::nullopt;  // no rate needs more
    }
    // Digits must stand on both sides of a separator: "0,5" passes, ",5" and "5," do not.
    if (plain.empty() || plain.front() == '.' || plain.back() == '.') return std::nullopt;
    std::optional<Rat> rate = ParseRat(plain);
    if (!rate || !validKdvRate(*rate)) return std::nullopt;
    return rate;
}

std::string kdvRateText(const Rat& rate) {
    return FormatRat(rate, -1);
}

std::string modeMark(decimalMode mode, roundingMode rounding) {
    if (fixedDecimals(mode) < 0) return {};
    std::string mark = decimalNames[static_cast<std::size_t>(mode)];
    if (rounding == roundingMode::up) mark += "↑";
    if (rounding == roundingMode::down) mark += "↓";
    return mark;
}

std::string modeWords(decimalMode mode, roundingMode rounding) {
    const int n = fixedDecimals(mode);
    if (n < 0) return {};
    std::string words = mode == decimalMode::kurus ? "kuruş girişi, " : "";
    words += itoaInt(n) + " ondalık";
    if (rounding == roundingMode::up) words += ", yukarı yuvarlama";
    if (rounding == roundingMode::down) words += ", aşağı yuvarlama";
    return words;
}

}  // namespace kalvora
