// The Turkish text forms of numbers: rounding half away from zero, the integer-digit count behind
// the 20-digit limit, thousands grouping and the display text of an exact rational. Pure
// functions without state; the calculator's own texts (Display, Plain) live in calc.h.
#pragma once

#include <cstdint>
#include <string>

#include "core/rational.h"

namespace kalvora {

// x rounded to n >= 0 decimal places, half away from zero; a value that rounds to zero has no sign.
Rat RoundRat(const Rat& x, int n);

// Count of decimal digits of the integer part of |x|; at least 1.
int IntDigits(const Rat& x);

// "." between groups of three digits counted from the right: 1234567 -> 1.234.567.
std::string groupThousands(const std::string& digits);

// Display text of x with n decimals, or with automatic decimals when n is negative (as many as
// fit beside the integer digits in 20 places, trailing zeros dropped).
std::string FormatRat(const Rat& x, int n);

// Decimal text of a machine integer, "-" before negatives.
std::string itoaInt(std::int64_t v);

// Plain decimal text of x rounded to n decimals, "." as decimal point, no grouping, exactly n
// decimals (the form the settings file stores rates in).
std::string PlainDecimal(const Rat& x, int n);

}  // namespace kalvora
