// What the engine reports as finished calculations: the keys that end one, with the tape and the
// result the roll keeps, and the keys that end none.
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

// Presses every key of `keys` but the last, drops what they finished, presses the last one and
// returns what it finished.
std::optional<Finished> lastKeyFinishes(const std::string& keys, Calc& calc) {
    std::size_t space = keys.rfind(' ');
    pressAll(calc, space == std::string::npos ? std::string() : keys.substr(0, space));
    calc.TakeFinished();
    calc.Press(space == std::string::npos ? keys : keys.substr(space + 1));
    return calc.TakeFinished();
}

TEST(Finished, KeysThatEndACalculation) {
    struct Case {
        std::string keys;
        const char* tape;
        const char* result;
    };
    const std::string nines = repeat("9", 20);
    const Case cases[] = {
        {"1 2 + 7 =", "12 + 7 =", "19"},
        {"5 * =", "5 × 5 =", "25"},
        {"2 * 3 = =", "6 × 3 =", "18"},  // a repeated "="
        {"2 * 3 = 4 =", "4 × 3 =", "12"},
        {"1 0 0 + 9 sqrt =", "100 + √9 =", "103"},
        // Percent and mark-up ending a chain.
        {"2 0 0 + 1 0 %", "200 + 10% =", "220"},
        {"5 0 / 2 0 0 %", "50 ÷ 200% =", "25"},
        {"8 0 / 2 0 mu", "80 ÷ 20 MU =", "100"},
        {"2 0 0 * 1 0 mu", "200 × 10 MU =", "220"},
        // The average.
        {"1 9 + 2 4 + 5 avg", "ORT(19 + 24 + 5) =", "16"},
        {"1 9 + 2 4 + 5 = avg", "ORT(19 + 24 + 5) =", "16"},
        {"7 avg", "ORT(7) =", "7"},
        // Root and percent with no operator pending.
        {"9 sqrt", "√9", "3"},
        {"1 6 sqrt sqrt", "√√16", "2"},
        {"5 0 %", "50%", "0,5"},
        // "m+" completes the pending calculation first, as a key of its own.
        {"5 + 3 m+", "5 + 3 =", "8"},
        {"5 + 3 m-", "5 + 3 =", "8"},
        // A calculation that ends in the error state.
        {"7 / 0 =", "7 ÷ 0 =", "HATA"},
        {"7 / 0 +", "7 ÷ 0 + ", "HATA"},
        {"5 0 / 0 %", "50 ÷ 0% =", "HATA"},
        {"8 0 / 1 0 0 mu", "80 ÷ 100 MU =", "HATA"},
        {nines + "+ 1 =", "99.999.999.999.999.999.999 + 1 =", "HATA"},
        {nines + "* 9 +", "99.999.999.999.999.999.999 × 9 + ", "HATA"},
        {"5 + 3 m+ 1 / 0 m+", "1 ÷ 0 =", "HATA"},
        // The tape does not show a refused root; the roll gets the root's own text.
        {"5 sign sqrt", "√-5", "HATA"},
        {"1 0 0 + 5 sign sqrt", "100 + √(-5)", "HATA"},
        {"1 2 + 7 = sign sqrt", "√(-19)", "HATA"},
    };
    for (const Case& c : cases) {
        Calc calc;
        std::optional<Finished> f = lastKeyFinishes(c.keys, calc);
        ASSERT_TRUE(f) << c.keys;
        EXPECT_EQ(f->Tape, c.tape) << c.keys;
        EXPECT_EQ(f->Result, c.result) << c.keys;
        EXPECT_EQ(f->Result, calc.Display()) << c.keys;
        EXPECT_EQ(f->Rate, "") << c.keys;
        EXPECT_FALSE(calc.TakeFinished()) << c.keys << ": handed over once";
    }
}

TEST(Finished, KeysThatEndNone) {
    const char* const cases[] = {
        "1 2",
        "1 2 +",
        "1 2 + 7",
        "1 2 =",           // no operator: typing ends, nothing is calculated
        "1 2 = =",         // nor after it
        "1 0 0 + 9 sqrt",  // the root is the right operand
        "5 mu",
        "5 + 3 * 2 avg",  // refused: Info only
        "5 + 3 = gt",
        "5 + 3 = gt gt",
        "5 m+ mr",
        "5 m+",  // no calculation pending
        "5 + 3 = c",
        "5 + 3 = ac",
        "5 + 3 = sign",
        "5 + 3 = back",
        "5 + 3 = mc",
        "5 + 3 = x",
        // In the error state no key but "c", "ac" and "mc" does anything, and none of them ends
        // a calculation.
        "7 / 0 = 5",
        "7 / 0 = =",
        "7 / 0 = 5 sqrt",
        "7 / 0 = mc",
        "7 / 0 = c",
    };
    for (const char* keys : cases) {
        Calc calc;
        EXPECT_FALSE(lastKeyFinishes(keys, calc)) << keys;
    }
}

TEST(Finished, EachCallForgetsWhatWasNotTaken) {
    Calc calc = pressAll("1 2 + 7 =");
    calc.Press("5");
    EXPECT_FALSE(calc.TakeFinished());
    pressAll(calc, "+ 1 =");
    calc.Convert(kDollar, true, "USD", "TL");
    std::optional<Finished> f = calc.TakeFinished();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Tape, "6 USD→TL");

    calc = pressAll("1 / 0 =");
    calc.Convert(kDollar, true, "USD", "TL");  // the error state locks conversion
    EXPECT_FALSE(calc.TakeFinished());
}

TEST(Finished, Conversions) {
    struct Case {
        const char* keys;  // typed before the conversion
        Rat rate;
        bool multiply;
        const char* from;
        const char* to;
        const char* tape;
        const char* result;
        const char* rate_text;
    };
    const std::string nines = repeat("9", 20);
    const Case cases[] = {
        {"1 0 0", kDollar, true, "USD", "TL", "100 USD→TL", "3.412,34", "34,1234"},
        {"1 0 0 0", kDollar, false, "TL", "USD", "1.000 TL→USD", "29,3054", "34,1234"},
        {"5", kGold, false, "TL", "gr altın", "5 TL→gr altın", "0,0014", "3.456,78"},
        {"1 0", R("17/3"), false, "TL", "EURO", "10 TL→EURO", "1,7647", "5,6666666666666666667"},
        {"1 0", R("-2.5"), true, "USD", "TL", "10 USD→TL", "-25", "-2,5"},
        // With an operator pending the converted amount becomes the right operand; the tape
        // shows only the chain, the entry the conversion.
        {"5 0 + 1 0 0", kDollar, true, "USD", "TL", "100 USD→TL", "3.412,34", "34,1234"},
        // Refused conversions end in the error state.
        {"1 0 0 0", R("0"), false, "TL", "USD", "1.000 TL→USD", "HATA", "0"},
        {nines.c_str(), R("10"), true, "USD", "TL", "99.999.999.999.999.999.999 USD→TL", "HATA",
         "10"},
    };
    for (const Case& c : cases) {
        Calc calc = pressAll(c.keys);
        calc.Convert(c.rate, c.multiply, c.from, c.to);
        std::optional<Finished> f = calc.TakeFinished();
        ASSERT_TRUE(f) << c.keys << " " << c.from;
        EXPECT_EQ(f->Tape, c.tape) << c.keys << " " << c.from;
        EXPECT_EQ(f->Result, c.result) << c.keys << " " << c.from;
        EXPECT_EQ(f->Result, calc.Display()) << c.keys << " " << c.from;
        EXPECT_EQ(f->Rate, c.rate_text) << c.keys << " " << c.from;
    }

    // "=" after a conversion as right operand finishes the chain, without a rate.
    Calc calc = pressAll("5 0 + 1 0 0");
    calc.Convert(kDollar, true, "USD", "TL");
    calc.TakeFinished();
    calc.Press("=");
    std::optional<Finished> f = calc.TakeFinished();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Tape, "50 + 100 USD→TL =");
    EXPECT_EQ(f->Result, "3.462,34");
    EXPECT_EQ(f->Rate, "");
}

}  // namespace
}  // namespace kalvora
