#include "format.h"

#include <cassert>

namespace kalvora {

namespace mp = boost::multiprecision;

Rat RoundRat(const Rat& x, int n) {
    assert(n >= 0);
    BigInt d = Pow10(static_cast<unsigned>(n));
    BigInt p = mp::abs(mp::numerator(x)) * d;
    BigInt q = mp::denominator(x);
    BigInt magnitude = (2 * p + q) / (2 * q);
    if (mp::numerator(x) < 0) magnitude = -magnitude;
    return Rat(magnitude, d);
}

int IntDigits(const Rat& x) {
    BigInt whole = mp::abs(mp::numerator(x)) / mp::denominator(x);
    if (whole == 0) return 1;
    return static_cast<int>(whole.str().size());
}

std::string groupThousands(const std::string& digits) {
    if (digits.size() < 4) return digits;
    std::string out;
    std::size_t r = digits.size() % 3;
    out.append(digits, 0, r);
    for (std::size_t i = r; i < digits.size(); i += 3) {
        if (!out.empty()) out += '.';
        out.append(digits, i, 3);
    }
    return out;
}

namespace {

// Exact decimal text of a value that has at most n decimals, with exactly n of them: the integer
// part, and the fraction after a "." when n > 0. The sign is returned separately.
void decimalParts(const Rat& rounded, int n, bool& negative, std::string& whole,
                  std::string& fraction) {
    negative = rounded < 0;
    BigInt scaled = mp::abs(mp::numerator(rounded)) * Pow10(static_cast<unsigned>(n)) /
                    mp::denominator(rounded);
    std::string digits = scaled.str();
    if (digits.size() <= static_cast<std::size_t>(n))
        digits.insert(0, static_cast<std::size_t>(n) + 1 - digits.size(), '0');
    whole = digits.substr(0, digits.size() - static_cast<std::size_t>(n));
    fraction = digits.substr(digits.size() - static_cast<std::size_t>(n));
}

}  // namespace

std::string FormatRat(const Rat& x, int n) {
    bool automatic = n < 0;
    Rat rounded;
    if (automatic) {
        int digits = IntDigits(x);
        n = digits < 20 ? 20 - digits : 0;
        rounded = RoundRat(x, n);
        if (IntDigits(rounded) > digits && n > 0) {
            --n;
            rounded = RoundRat(x, n);
        }
    } else {
        rounded = RoundRat(x, n);
    }
    bool negative = false;
    std::string whole, fraction;
    decimalParts(rounded, n, negative, whole, fraction);
    if (automatic) {
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    std::string out = groupThousands(whole);
    if (!fraction.empty()) out += "," + fraction;
    if (negative && out.find_first_not_of("0.,") != std::string::npos) out.insert(0, "-");
    return out;
}

std::string itoaInt(std::int64_t v) {
    // Through an unsigned magnitude, so the most negative value has a text too.
    std::uint64_t magnitude =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    return v < 0 ? "-" + digits : digits;
}

std::string PlainDecimal(const Rat& x, int n) {
    bool negative = false;
    std::string whole, fraction;
    decimalParts(RoundRat(x, n), n, negative, whole, fraction);
    std::string out = negative ? "-" + whole : whole;
    if (n > 0) out += "." + fraction;
    return out;
}

}  // namespace kalvora
