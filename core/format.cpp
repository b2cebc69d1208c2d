#include "core/format.h"

#include <cassert>

namespace kalvora {

namespace mp = boost::multiprecision;

namespace {

// |x| × 10^n rounded half away from zero: the digits of |x| rounded to n decimals, as an integer.
BigInt roundedMagnitude(const Rat& x, int n) {
    assert(n >= 0);
    BigInt p = mp::abs(mp::numerator(x)) * Pow10(static_cast<unsigned>(n));
    const BigInt& q = mp::denominator(x);
    return (2 * p + q) / (2 * q);
}

}  // namespace

Rat RoundRat(const Rat& x, int n) {
    BigInt magnitude = roundedMagnitude(x, n);
    if (mp::numerator(x).sign() < 0) magnitude = -magnitude;
    return Rat(magnitude, Pow10(static_cast<unsigned>(n)));
}

int IntDigits(const Rat& x) {
    BigInt whole = mp::abs(mp::numerator(x)) / mp::denominator(x);
    if (mp::msb(whole | 1) < 64) {
        // Most values fit a machine word; counting there saves a conversion to text.
        auto w = static_cast<std::uint64_t>(whole);
        int digits = 1;
        while (w >= 10) {
            w /= 10;
            ++digits;
        }
        return digits;
    }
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

// The digits of a magnitude rounded to n decimals (roundedMagnitude), cut into the integer part
// and exactly n decimals.
void decimalParts(const BigInt& magnitude, int n, std::string& whole, std::string& fraction) {
    std::string digits = magnitude.str();
    if (digits.size() <= static_cast<std::size_t>(n))
        digits.insert(0, static_cast<std::size_t>(n) + 1 - digits.size(), '0');
    whole = digits.substr(0, digits.size() - static_cast<std::size_t>(n));
    fraction = digits.substr(digits.size() - static_cast<std::size_t>(n));
}

// Integer digits of the value whose rounded magnitude is m at n decimals; at least 1.
int roundedIntDigits(const BigInt& m, int n) {
    int digits = static_cast<int>(m.str().size()) - n;
    return digits > 1 ? digits : 1;
}

}  // namespace

std::string FormatRat(const Rat& x, int n) {
    bool automatic = n < 0;
    BigInt magnitude;
    if (automatic) {
        int digits = IntDigits(x);
        n = digits < 20 ? 20 - digits : 0;
        magnitude = roundedMagnitude(x, n);
        if (n > 0 && roundedIntDigits(magnitude, n) > digits) {
            --n;
            magnitude = roundedMagnitude(x, n);
        }
    } else {
        magnitude = roundedMagnitude(x, n);
    }
    // A value that rounds to zero has no sign; the test below drops the "-" for it anyway.
    bool negative = mp::numerator(x).sign() < 0;
    std::string whole, fraction;
    decimalParts(magnitude, n, whole, fraction);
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
    BigInt magnitude = roundedMagnitude(x, n);
    bool negative = mp::numerator(x).sign() < 0 && magnitude != 0;
    std::string whole, fraction;
    decimalParts(magnitude, n, whole, fraction);
    std::string out = negative ? "-" + whole : whole;
    if (n > 0) out += "." + fraction;
    return out;
}

}  // namespace kalvora
