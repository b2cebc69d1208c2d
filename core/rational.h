// The exact rational type of the whole program, exact reading and writing of its text forms, and
// the 256-bit square root. It knows nothing of the calculator's rules or of display formats.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kalvora {

// Arbitrary-precision numerator over a positive denominator, always reduced.
using Rat = boost::multiprecision::cpp_rational;
using BigInt = boost::multiprecision::cpp_int;

// Limits on outside text: a longer text or a larger exponent is refused before any big number is
// built, so "1e999999999" cannot exhaust memory.
constexpr std::size_t kMaxNumberText = 256;
constexpr long kMaxExponent = 400;

// Reads text exactly: an optional sign, then either digits with an optional "." and an optional
// exponent ("e" or "E", optional sign, digits), or a fraction "p/q" of two digit strings with
// q non-zero. No white space is allowed anywhere. Anything else gives nullopt.
std::optional<Rat> ParseRat(std::string_view text);

// "numerator/denominator" in lowest terms, for example "-7/2" or "0/1".
std::string FractionText(const Rat& x);

// Plain decimal text of an integer.
std::string IntText(const BigInt& x);

// 10 to the power n (n >= 0).
BigInt Pow10(unsigned n);

// The square root of x >= 0: x rounded to a binary float with a 256-bit mantissa (round to
// nearest, ties to even), its square root at that precision, converted exactly back.
Rat Sqrt256(const Rat& x);

}  // namespace kalvora
