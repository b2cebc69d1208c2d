/*
 * Types an amount by key presses, calls Convert with a rate, a direction and two unit names, and
 * checks what the calculator then shows and remembers. A successful conversion puts the converted
 * amount in place of the shown number and keeps a text such as "100 USD→TL" for the tape, so later
 * keys can calculate with it. A refused one leaves the error state, which blocks further
 * conversions until it is cleared. Steps on one Calc build on each other, so their order matters;
 * assigning a new pressAll result starts afresh.
 */
#include <gtest/gtest.h>

#include "core/calc.h"
#include "tests/core/calc_keys.h"

namespace kalvora {
namespace {

using calctest::pressAll;
using calctest::R;
using calctest::repeat;

const Rat kDollar = R("34.1234");
const Rat kGold = R("3456.78");

TEST(Convert, ResultTapeAndInfo) {
    struct Case {
        const char* keys;  // typed before the conversion
        Rat rate;
        // True multiplies the amount by the rate, false divides by it: 1000 / 34.1234 gives
        // 29,3054.
        bool multiply;
        const char* from;
        const char* to;
        const char* display;
        const char* tape;
        const char* info;
    };
    const Case cases[] = {
        {"1 0 0", kDollar, true, "USD", "TL", "3.412,34", "100 USD→TL", "100 USD = 3.412,34 TL"},
        {"1 0 0 0", kDollar, false, "TL", "USD", "29,3054", "1.000 TL→USD",
         "1.000 TL = 29,3054 USD"},
        {"1", kGold, false, "TL", "gr altın", "0,0003", "1 TL→gr altın", "1 TL = 0,0003 gr altın"},
        {"5", kGold, false, "TL", "gr altın", "0,0014", "5 TL→gr altın", "5 TL = 0,0014 gr altın"},
        {"1 0", R("17/3"), false, "TL", "EURO", "1,7647", "10 TL→EURO", "10 TL = 1,7647 EURO"},
        {"1 0", R("-2.5"), true, "USD", "TL", "-25", "10 USD→TL", "10 USD = -25 TL"},
        {"1 0", R("-2.5"), false, "TL", "USD", "-4", "10 TL→USD", "10 TL = -4 USD"},
        {"1 0", R("0"), true, "USD", "TL", "0", "10 USD→TL", "10 USD = 0 TL"},
        // The amount is rounded to four decimals, half away from zero.
        {"1", R("0.00005"), true, "gr altın", "TL", "0,0001", "1 gr altın→TL",
         "1 gr altın = 0,0001 TL"},
        {"1 sign", R("0.00005"), true, "gr altın", "TL", "-0,0001", "-1 gr altın→TL",
         "-1 gr altın = -0,0001 TL"},
        {"1 / 3 =", R("3"), true, "USD", "TL", "1", "0,3333333333333333333 USD→TL",
         "0,3333333333333333333 USD = 1 TL"},
    };
    for (const Case& c : cases) {
        Calc calc = pressAll(c.keys);
        // Read before converting because the keys may already have added to the total, as the "="
        // in "1 / 3 =" does; comparing with zero would fail there.
        Rat gt = calc.GT;
        calc.Convert(c.rate, c.multiply, c.from, c.to);
        EXPECT_EQ(calc.Display(), c.display) << c.keys << " " << c.from;
        EXPECT_EQ(calc.Tape(), c.tape) << c.keys << " " << c.from;
        EXPECT_EQ(calc.Info, c.info) << c.keys << " " << c.from;
        EXPECT_EQ(calc.lastKey, "convert");
        EXPECT_EQ(calc.GT, gt) << "a conversion is not a completed calculation";
    }
}

TEST(Convert, AsRightOperandAndBeforeAnOperator) {
    Calc calc = pressAll("5 0 + 1 0 0");
    calc.Convert(kDollar, true, "USD", "TL");
    EXPECT_EQ(calc.Display(), "3.412,34");
    // The conversion's text joins the tape only once "=" completes the chain: 50 + 3412.34 =
    // 3462.34.
    EXPECT_EQ(calc.Tape(), "50 + ");
    calc.Press("=");
    EXPECT_EQ(calc.Tape(), "50 + 100 USD→TL =");
    EXPECT_EQ(calc.Display(), "3.462,34");
    EXPECT_EQ(calc.Info, "");

    // Without a right operand the left one is converted.
    calc = pressAll("5 0 +");
    // The pending 50 becomes 50 × 2 = 100 as the right operand, while the left one stays 50, hence
    // 150.
    calc.Convert(R("2"), true, "USD", "TL");
    pressAll(calc, "=");
    EXPECT_EQ(calc.Tape(), "50 + 50 USD→TL =");
    EXPECT_EQ(calc.Display(), "150");

    // A negative amount is parenthesised on a tape that already holds something.
    calc = pressAll("5 0 + 3 sign");
    calc.Convert(R("2"), true, "USD", "TL");
    EXPECT_EQ(calc.Info, "-3 USD = -6 TL");
    pressAll(calc, "=");
    EXPECT_EQ(calc.Tape(), "50 + (-3) USD→TL =");
    EXPECT_EQ(calc.Display(), "44");

    calc = pressAll("1 0 0");
    calc.Convert(kDollar, true, "USD", "TL");
    // The converted amount serves as the left operand, and its text stands in for the number on
    // the tape.
    pressAll(calc, "+ 1 =");
    EXPECT_EQ(calc.Tape(), "100 USD→TL + 1 =");
    EXPECT_EQ(calc.Display(), "3.413,34");
}

TEST(Convert, TwiceInARowConvertsThePreviousResult) {
    Calc calc = pressAll("1 0 0");
    calc.Convert(kDollar, true, "USD", "TL");
    // Starts from 3412.34, and 3412.34 / 34.1234 is exactly 100; the new text replaces the first
    // instead of extending it.
    calc.Convert(kDollar, false, "TL", "USD");
    EXPECT_EQ(calc.Tape(), "3.412,34 TL→USD");
    EXPECT_EQ(calc.Display(), "100");
    EXPECT_EQ(calc.Info, "3.412,34 TL = 100 USD");
}

TEST(Convert, FailuresAndTheErrorState) {
    // A zero rate cannot be divided by.
    Calc calc = pressAll("1 0 0");
    // Only division refuses a zero rate; multiplying by zero gives a plain 0, as in the table of
    // the first test.
    calc.Convert(R("0"), false, "TL", "USD");
    EXPECT_EQ(calc.Display(), "HATA");
    EXPECT_EQ(calc.Err, "Kur bilgisi geçersiz.");
    EXPECT_EQ(calc.Info, "Kur bilgisi geçersiz. C veya AC ile temizleyiniz.");
    // Still the last typed digit, since a refused conversion is not recorded as "convert".
    EXPECT_EQ(calc.lastKey, "0");

    // Locked: nothing changes, not even lastKey.
    calc.Convert(kDollar, true, "USD", "TL");
    EXPECT_EQ(calc.Err, "Kur bilgisi geçersiz.");
    EXPECT_EQ(calc.lastKey, "0");
    calc.Press("c");
    EXPECT_EQ(calc.Display(), "0");

    // A result beyond twenty integer digits is refused and the amount kept.
    calc = pressAll(repeat("9", 20));
    // The product is about 3.4 × 10^21, which has 22 integer digits.
    calc.Convert(kDollar, true, "USD", "TL");
    EXPECT_EQ(calc.Err, "20 basamak sınırı aşıldı.");
    EXPECT_EQ(calc.lastKey, "9");
    EXPECT_EQ(calc.Tape(), "");
    EXPECT_TRUE(calc.label.empty());
}

}  // namespace
}  // namespace kalvora
