/*
 * Reads number text into exact fractions, writes them back, and takes square roots at 256 bits.
 * ParseRat checks the length, the digits and the exponent before it scales by a power of ten, so
 * no step rounds. Sqrt256 does round: roundToBinary makes an integer mantissa and a binary
 * exponent, the float root is taken from those, and the root goes back to a fraction exactly.
 */
#include "core/rational.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cassert>

namespace kalvora {

namespace mp = boost::multiprecision;

namespace {

// False for an empty text, which is how ParseRat refuses "/5", "1/" and "1e".
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The caller must have checked the digits; an empty text gives 0.
BigInt digitsValue(std::string_view s) {
    BigInt v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

}  // namespace

// Squares and multiplies along the bits of n: for 5, r becomes 10, base goes through 100 to 10000,
// and r ends at 100000.
BigInt Pow10(unsigned n) {
    BigInt r = 1;
    BigInt base = 10;
    while (n) {
        if (n & 1) r *= base;
        n >>= 1;
        // The last squaring is skipped, as its result, the largest of all, would go unused.
        if (n) base *= base;
    }
    return r;
}

std::optional<Rat> ParseRat(std::string_view text) {
    if (text.empty() || text.size() > kMaxNumberText) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Rat value;
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        std::string_view p = text.substr(0, slash), q = text.substr(slash + 1);
        if (!allDigits(p) || !allDigits(q)) return std::nullopt;
        BigInt den = digitsValue(q);
        // Tested here because building a Rat over zero throws.
        if (den == 0) return std::nullopt;
        value = Rat(digitsValue(p), den);
    } else {
        long scale = 0;  // power of ten applied to the digits
        std::string_view mantissa = text;
        if (auto e = text.find_first_of("eE"); e != std::string_view::npos) {
            mantissa = text.substr(0, e);
            std::string_view exponent = text.substr(e + 1);
            bool expNegative = false;
            if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
                expNegative = exponent.front() == '-';
                exponent.remove_prefix(1);
            }
            if (!allDigits(exponent)) return std::nullopt;
            // Leading zeros go first, so "1e0005" passes the length test, which then keeps the
            // value within 9999 for the cast to long.
            while (exponent.size() > 1 && exponent.front() == '0')
                exponent.remove_prefix(1);
            if (exponent.size() > 4) return std::nullopt;
            scale = static_cast<long>(digitsValue(exponent));
            if (scale > kMaxExponent) return std::nullopt;
            if (expNegative) scale = -scale;
        }
        std::string_view intPart = mantissa, fracPart;
        if (auto dot = mantissa.find('.'); dot != std::string_view::npos) {
            intPart = mantissa.substr(0, dot);
            fracPart = mantissa.substr(dot + 1);
        }
        // Either side of the point may be empty, so "5." and ".5" are read, but not "." or "e5".
        if (intPart.empty() && fracPart.empty()) return std::nullopt;
        if ((!intPart.empty() && !allDigits(intPart)) ||
            (!fracPart.empty() && !allDigits(fracPart)))
            return std::nullopt;
        BigInt num = digitsValue(std::string(intPart) + std::string(fracPart));
        // For "12.34e1" the digits are 1234 and the scale is 1 - 2 = -1, giving 1234/10, reduced
        // to 617/5.
        scale -= static_cast<long>(fracPart.size());
        value = scale >= 0 ? Rat(num * Pow10(static_cast<unsigned>(scale)))
                           : Rat(num, Pow10(static_cast<unsigned>(-scale)));
    }
    if (negative) value = -value;
    return value;
}

std::string IntText(const BigInt& x) {
    return x.str();
}

std::string FractionText(const Rat& x) {
    return mp::numerator(x).str() + "/" + mp::denominator(x).str();
}

namespace {

constexpr unsigned kBits = 256;
using Float256 = mp::number<mp::cpp_bin_float<kBits, mp::digit_base_2>, mp::et_off>;

// x > 0 as m * 2^e with 2^255 <= m < 2^256, m rounded to nearest with ties to even.
void roundToBinary(const Rat& x, BigInt& m, long& e) {
    BigInt p = mp::numerator(x), q = mp::denominator(x);
    long bits = static_cast<long>(mp::msb(p)) - static_cast<long>(mp::msb(q));
    // p/q lies in [2^(bits-1), 2^(bits+1)); choose e so that m = p/q / 2^e has 256 bits.
    e = bits - static_cast<long>(kBits) + 1;
    auto scaled = [&](long ex, BigInt& quot, BigInt& rem) {
        BigInt n = p, d = q;
        if (ex < 0)
            n <<= static_cast<unsigned>(-ex);
        else
            d <<= static_cast<unsigned>(ex);
        mp::divide_qr(n, d, quot, rem);
        return d;
    };
    BigInt quot, rem;
    BigInt d = scaled(e, quot, rem);
    // For 5/3, bits is 1 and the first quotient has only 255 bits. Dividing again, rather than
    // shifting the quotient, keeps the remainder exact for the rounding below.
    if (mp::msb(quot) < kBits - 1) {
        --e;
        d = scaled(e, quot, rem);
    } else if (mp::msb(quot) >= kBits) {
        ++e;
        d = scaled(e, quot, rem);
    }
    assert(mp::msb(quot) == kBits - 1);
    BigInt twice = rem * 2;
    if (twice > d || (twice == d && mp::bit_test(quot, 0))) {
        ++quot;
        // A mantissa of all ones rounds up to 2^256; halving that loses nothing.
        if (mp::msb(quot) == kBits) {
            quot >>= 1;
            ++e;
        }
    }
    m = quot;
}

}  // namespace

Rat Sqrt256(const Rat& x) {
    // Negative input gives 0 too, and zero must not reach roundToBinary, since msb needs a set
    // bit.
    if (x <= 0) return Rat(0);
    BigInt m;
    long e = 0;
    roundToBinary(x, m, e);
    Float256 f(m);  // exact: m has exactly 256 bits
    f = mp::ldexp(f, static_cast<int>(e));
    Float256 r = mp::sqrt(f);  // correctly rounded at 256 bits
    int re = 0;
    Float256 frac = mp::frexp(r, &re);  // r = frac * 2^re, frac in [0.5, 1)
    // The fraction has at most 256 bits, so the cast drops nothing. A root of 3 is 0.75 * 2^2:
    // shift is -254, and 0.75 * 2^256 / 2^254 is 3 again.
    BigInt rm = static_cast<BigInt>(mp::ldexp(frac, static_cast<int>(kBits)));
    long shift = static_cast<long>(re) - static_cast<long>(kBits);
    if (shift >= 0) return Rat(rm << static_cast<unsigned>(shift));
    return Rat(rm, BigInt(1) << static_cast<unsigned>(-shift));
}

}  // namespace kalvora
