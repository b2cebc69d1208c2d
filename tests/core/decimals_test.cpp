// The decimal selector, the rounding switch and the KDV keys, driven through the engine's keys.
#include "core/decimals.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/calc.h"
#include "core/format.h"
#include "tests/core/calc_keys.h"

namespace kalvora {
namespace {

using calctest::pressAll;
using calctest::R;
using calctest::repeat;

// With F a result shows as many decimals as it needs within the display. With A typed digits can
// count as hundredths, so 1234 enters a sum as 12,34, and results have two decimals.
constexpr decimalMode F = decimalMode::free;
constexpr decimalMode A = decimalMode::kurus;
// H rounds to the nearest value with halves going away from zero, Up rounds away from zero and
// Down towards it. They matter only where the mode fixes the number of decimals.
constexpr roundingMode H = roundingMode::half;
constexpr roundingMode Up = roundingMode::up;
constexpr roundingMode Down = roundingMode::down;

// The settings are plain fields of Calc and are put in place before any key is pressed. The rate
// goes through R, which dereferences the parse result unchecked, so it must be a valid number
// written with a point, such as "0.5".
Calc calcIn(decimalMode mode, roundingMode rounding = H, const char* rate = "20") {
    Calc calc;
    calc.Decimals = mode;
    calc.Rounding = rounding;
    calc.Kdv = R(rate);
    return calc;
}

// Meant for 0, 2, 3 and 4. The default branch serves 4, so any other number also gives four
// decimals.
decimalMode fixed(int n) {
    switch (n) {
        case 0:
            return decimalMode::zero;
        case 2:
            return decimalMode::two;
        case 3:
            return decimalMode::three;
        default:
            return decimalMode::four;
    }
}

TEST(Decimals, RoundingActsOnTheMagnitude) {
    struct Case {
        const char* x;
        int n;
        roundingMode rounding;
        const char* want;
    };
    // The sign is set aside while rounding: -3.331 rounded up is -3.34, not -3.33 as a ceiling
    // would give. A value that already fits, such as 3.33, is not moved by Up, and -0.001 rounded
    // down becomes plain 0.
    const Case cases[] = {
        {"3.331", 2, Up, "3.34"},     {"-3.331", 2, Up, "-3.34"}, {"3.339", 2, Down, "3.33"},
        {"-3.339", 2, Down, "-3.33"}, {"2.5", 0, H, "3"},         {"-2.5", 0, H, "-3"},
        {"2.4999", 0, H, "2"},        {"3.33", 2, Up, "3.33"},    {"0.001", 2, Up, "0.01"},
        {"-0.001", 2, Down, "0"},     {"1/3", 4, Up, "0.3334"},   {"2/3", 0, Down, "0"},
    };
    for (const Case& c : cases) {
        Rat got = RoundBy(R(c.x), c.n, c.rounding);
        EXPECT_EQ(got, R(c.want)) << c.x << " to " << c.n;
    }
}

TEST(Decimals, TheTableOfExamples) {
    struct Case {
        decimalMode mode;
        roundingMode rounding;
        const char* rate;
        const char* keys;
        const char* display;
        const char* tape;  // nullptr: not checked
        const char* info;  // nullptr: not checked
    };
    // A rounded result is the operand of the next step: 1 ÷ 3 is kept as 0.33, so times 3 it gives
    // 0,99 and not 1,00. The KDV rows show two decimals at most even in automatic mode: 100 ÷ 1.2
    // becomes 83,33 and the tax is what remains, 16,67. With a chain still open, 100 + 200 is
    // completed first and the 20 percent is added to 300, giving 360.
    const Case cases[] = {
        {fixed(2), H, "20", "1 0 / 3 =", "3,33", "10 ÷ 3 =", nullptr},
        {fixed(2), Up, "20", "1 0 / 3 =", "3,34", nullptr, nullptr},
        {fixed(2), Down, "20", "2 / 3 =", "0,66", nullptr, nullptr},
        {fixed(2), Up, "20", "1 0 sign / 3 =", "-3,34", nullptr, nullptr},
        {fixed(0), H, "20", "5 / 2 =", "3", nullptr, nullptr},
        {fixed(2), H, "20", "1 0 / 4 =", "2,50", nullptr, nullptr},
        {fixed(2), H, "20", "1 / 3 = * 3 =", "0,99", "0,33 × 3 =", nullptr},
        {fixed(4), H, "20", "2 sqrt", "1,4142", "√2", nullptr},
        {A, H, "20", "1 2 3 4 + 5 =", "12,39", "12,34 + 0,05 =", nullptr},
        {F, H, "20", "1 0 0 0 kdv+", "1.200", "1.000 + %20 KDV =", "KDV (%20): 200"},
        {F, H, "20", "1 2 0 0 kdv-", "1.000", "1.200 − %20 KDV =", "KDV (%20): 200"},
        {F, H, "20", "1 0 0 kdv-", "83,33", "100 − %20 KDV =", "KDV (%20): 16,67"},
        {F, H, "20", "9 9 . 9 9 kdv+", "119,99", "99,99 + %20 KDV =", "KDV (%20): 20"},
        {F, H, "10", "1 1 0 kdv-", "100", "110 − %10 KDV =", "KDV (%10): 10"},
        {F, H, "20", "1 0 0 + 2 0 0 kdv+", "360", "300 + %20 KDV =", "KDV (%20): 60"},
    };
    for (const Case& c : cases) {
        Calc calc = calcIn(c.mode, c.rounding, c.rate);
        pressAll(calc, c.keys);
        EXPECT_EQ(calc.Display(), c.display) << c.keys;
        if (c.tape) {
            EXPECT_EQ(calc.Tape(), c.tape) << c.keys;
        }
        if (c.info) {
            EXPECT_EQ(calc.Info, c.info) << c.keys;
        }
    }
}

// Every kind of result is rounded in a fixed mode, and that value is what the next step uses.
TEST(Decimals, EveryResultIsRounded) {
    struct Case {
        decimalMode mode;
        roundingMode rounding;
        const char* keys;
        const char* display;
        const char* tape;
        const char* cur;  // the value kept, exactly
    };
    // The tape tells which value was carried on: the second "=" of 2 / 3 = = divides the rounded
    // 0,67, and 0.2233… becomes 0.22. For 2 / 3 + 1 the tape keeps the original operands although
    // the sum starts from 0.66. In the average, (0.33 + 1) ÷ 2 = 0.665 lies exactly on a half, so
    // H gives 0.67 and Down 0.66.
    const Case cases[] = {
        // "=" and its repetition, and the intermediate result of a chain.
        {fixed(2), H, "2 / 3 = =", "0,22", "0,67 ÷ 3 =", "0.22"},
        {fixed(2), Down, "2 / 3 + 1 =", "1,66", "2 ÷ 3 + 1 =", "1.66"},
        {fixed(2), Down, "2 / 3 +", "0,66", "2 ÷ 3 + ", "0.66"},
        // Percent, MU, the square root and the average of rounded values.
        {fixed(0), H, "5 %", "0", "5%", "0"},
        {fixed(2), Up, "2 0 0 / 3 %", "6.666,67", "200 ÷ 3% =", "6666.67"},
        {fixed(2), Down, "1 0 / 3 mu", "10,30", "10 ÷ 3 MU =", "10.30"},
        {fixed(3), Down, "3 sqrt", "1,732", "√3", "1.732"},
        {fixed(2), H, "1 / 3 = + 1 avg", "0,67", "ORT(0,33 + 1) =", "0.67"},
        {fixed(2), Down, "1 / 3 = + 1 avg", "0,66", "ORT(0,33 + 1) =", "0.66"},
        // Negative results round as their magnitude does.
        {fixed(2), Down, "1 0 sign / 3 =", "-3,33", "-10 ÷ 3 =", "-3.33"},
        {fixed(0), H, "5 sign / 2 =", "-3", "-5 ÷ 2 =", "-3"},
        {fixed(3), H, "1 / 8 sign =", "-0,125", "1 ÷ (-8) =", "-0.125"},
        // The rounding switch does nothing with automatic decimals.
        {F, Up, "1 0 / 3 =", "3,3333333333333333333", "10 ÷ 3 =", "10/3"},
        {F, Down, "1 0 0 kdv-", "83,33", "100 − %20 KDV =", "83.33"},
    };
    for (const Case& c : cases) {
        Calc calc = calcIn(c.mode, c.rounding);
        pressAll(calc, c.keys);
        EXPECT_EQ(calc.Display(), c.display) << c.keys;
        EXPECT_EQ(calc.Tape(), c.tape) << c.keys;
        // Automatic results are stored with 30 decimals, so an exact fraction such as 10/3 in a
        // row would not equal them. Their stored value is tested separately after the loop.
        if (c.mode != F) {
            EXPECT_EQ(calc.Current(), R(c.cur)) << c.keys;
        }
    }
    // The 30 decimals an automatic result keeps.
    Calc calc = calcIn(F, Up);
    pressAll(calc, "1 0 / 3 =");
    // The Up setting must not reach the stored value: it would turn the last of the 30 decimals
    // into a 4, while rounding to nearest leaves a 3.
    EXPECT_EQ(calc.Current(), RoundRat(R("10/3"), 30));
}

TEST(Decimals, MemoryGrandTotalAndAverageUseTheShownValues) {
    // Mode 2: 1 ÷ 3 = is 0,33 on display, in the memory and in the grand total.
    Calc calc = calcIn(fixed(2));
    // The two results are added as shown, 0.33 + 0.67, which makes exactly 1.00 in the memory and
    // in the grand total.
    pressAll(calc, "1 / 3 = m+ 2 / 3 = m+");
    EXPECT_EQ(calc.Mem, R("1.00"));
    EXPECT_EQ(calc.GT, R("1.00"));
    EXPECT_EQ(calc.Display(), "0,67");

    // Values kept with automatic decimals are recalled rounded once the mode is fixed.
    Calc recalled = calcIn(F);
    // The memory and the grand total both receive 2/3 with 30 decimals here, before the mode is
    // fixed. The mode has to change after these keys, or there would be nothing left for the
    // recall to round.
    pressAll(recalled, "2 / 3 = m+");
    recalled.Decimals = fixed(2);
    recalled.Rounding = Down;
    pressAll(recalled, "mr");
    EXPECT_EQ(recalled.Display(), "0,66");
    EXPECT_EQ(recalled.Current(), R("0.66"));
    // The grand total is rounded as it is recalled, so the sum is 0.66 + 0.66 = 1.32. Adding the
    // unrounded values would give 1.333… and show 1,33.
    pressAll(recalled, "+ gt =");
    EXPECT_EQ(recalled.Tape(), "0,66 + 0,66 =");
    EXPECT_EQ(recalled.Display(), "1,32");
    EXPECT_TRUE(recalled.Recall(R("1/7")));
    EXPECT_EQ(recalled.Display(), "0,14");
    // The memory keeps what was added; only the recall rounds.
    EXPECT_EQ(recalled.Mem, RoundRat(R("2/3"), 30));
}

TEST(Decimals, TypedNumbersStayAsTyped) {
    // The mode limits results, not input: a third decimal can be typed with two fixed, and the
    // memory takes all of 12.345. Only the sum is rounded, 13.345 to 13,35.
    Calc calc = calcIn(fixed(2));
    pressAll(calc, "1 2 . 3 4 5");
    EXPECT_EQ(calc.Display(), "12,345");
    pressAll(calc, "=");  // nothing computed
    EXPECT_EQ(calc.Display(), "12,345");
    EXPECT_EQ(calc.Plain(), "12,345");
    pressAll(calc, "m+");
    EXPECT_EQ(calc.Mem, R("12.345"));
    EXPECT_EQ(calc.Display(), "12,345");
    pressAll(calc, "+ 1 =");
    EXPECT_EQ(calc.Tape(), "12,345 + 1 =");
    EXPECT_EQ(calc.Display(), "13,35");

    // Once typing ends the number keeps the decimals it was typed with, trailing zeros too.
    struct Case {
        decimalMode mode;
        const char* keys;
        const char* display;
    };
    // In a fixed mode the typed form stays after typing ends: 12,30 keeps its zero, 7 gains no
    // decimals in a four-decimal mode, and 2,5 is not rounded in the mode without decimals.
    const Case cases[] = {
        {fixed(3), "1 2 0 0 . 5 +", "1.200,5"},
        {fixed(2), "1 2 . 3 0 +", "12,30"},
        {F, "1 2 . 3 0 +", "12,3"},  // as automatic decimals have always shown it
        {fixed(4), "7 =", "7"},
        {fixed(0), "2 . 5 m+", "2,5"},
    };
    for (const Case& c : cases) {
        Calc typed = calcIn(c.mode);
        pressAll(typed, c.keys);
        EXPECT_EQ(typed.Display(), c.display) << c.keys;
        std::string plain = c.display;
        // Only the grouping points are removed from the expected display. The comma and the
        // decimals after it must be the same in both texts, trailing zeros included.
        plain.erase(std::remove(plain.begin(), plain.end(), '.'), plain.end());
        EXPECT_EQ(typed.Plain(), plain) << c.keys;
    }
}

TEST(Decimals, AChangeOfModeActsFromTheNextResult) {
    Calc calc = calcIn(F);
    pressAll(calc, "1 / 3 = m+");
    const Rat shown = calc.Current();
    const std::string tape = calc.Tape();
    // The settings are read when a result is computed, so assigning them must leave the shown
    // number, the tape, the memory and the grand total untouched.
    calc.Decimals = fixed(2);
    calc.Rounding = Up;
    EXPECT_EQ(calc.Current(), shown);
    EXPECT_EQ(calc.Display(), "0,3333333333333333333");
    EXPECT_EQ(calc.Tape(), tape);
    EXPECT_EQ(calc.Mem, shown);
    EXPECT_EQ(calc.GT, shown);
    // The stored quotient has 30 threes after the point, so three times it is 0.999…9. Rounded up
    // to two decimals this is 1.00.
    pressAll(calc, "* 3 =");
    EXPECT_EQ(calc.Display(), "1,00");
    // The number on display keeps its text through a change of mode; the next result follows.
    calc.Decimals = F;
    // The number of decimals belongs to the value on display, not to the current mode. That is why
    // 1,00 keeps its two zeros in automatic and four-decimal mode until the next product, shown as
    // 2,0000.
    EXPECT_EQ(calc.Display(), "1,00");
    calc.Decimals = fixed(4);
    EXPECT_EQ(calc.Display(), "1,00");
    EXPECT_EQ(calc.Plain(), "1,00");
    pressAll(calc, "* 2 =");
    EXPECT_EQ(calc.Display(), "2,0000");
    // "ac" keeps the selector, the switch and the rate.
    calc.Kdv = R("10");
    // The switch still stands at Up after "ac", so 3.33333… becomes 3,3334 with four decimals;
    // rounding to nearest would give 3,3333.
    pressAll(calc, "ac 1 0 / 3 =");
    EXPECT_EQ(calc.Display(), "3,3334");
    EXPECT_EQ(calc.Kdv, R("10"));
}

TEST(Decimals, ConversionsRoundToTheMode) {
    const Rat dollar = R("34.1234"), gold = R("3456.78");
    struct Case {
        decimalMode mode;
        roundingMode rounding;
        const char* keys;
        Rat rate;
        bool multiply;
        const char* display;
    };
    // 1 ÷ 3456.78 is 0.000289…, which vanishes to 0,00 with two decimals and splits into 0,0002
    // and 0,0003 with four, depending on the switch. The last row has Down set in automatic mode
    // and still shows 0,0003, since the switch does not act there.
    const Case cases[] = {
        {fixed(2), H, "1 0 0", dollar, true, "3.412,34"},
        {fixed(2), H, "1 0 0 0", dollar, false, "29,31"},
        {fixed(2), H, "1", gold, false, "0,00"},
        {fixed(4), Down, "1", gold, false, "0,0002"},  // once, from the exact quotient
        {fixed(4), H, "1", gold, false, "0,0003"},
        {F, Down, "1", gold, false, "0,0003"},
    };
    for (const Case& c : cases) {
        Calc calc = calcIn(c.mode, c.rounding);
        pressAll(calc, c.keys);
        calc.Convert(c.rate, c.multiply, c.multiply ? "USD" : "TL", c.multiply ? "TL" : "X");
        EXPECT_EQ(calc.Display(), c.display) << c.keys;
    }
}

TEST(Decimals, TheDigitLimitAppliesToTheRoundedValue) {
    // The sum ends in 9.5, so the switch decides whether it fits: H carries it to 21 digits and
    // the limit error, Down cuts it back to twenty nines. The check therefore has to come after
    // rounding to the mode.
    const std::string keys = repeat("9", 20) + "+ . 5 =";
    Calc half = calcIn(fixed(0), H);
    pressAll(half, keys);
    EXPECT_EQ(half.Err, kDigitLimit);
    Calc down = calcIn(fixed(0), Down);
    pressAll(down, keys);
    EXPECT_EQ(down.Err, "");
    EXPECT_EQ(down.Display(), "99.999.999.999.999.999.999");
    // Twenty integer digits and two fixed decimals: accepted, shown with both.
    Calc two = calcIn(fixed(2), Down);
    // The limit counts integer digits only. The two fixed decimals come on top, so 22 digits are
    // shown here.
    pressAll(two, repeat("9", 20) + "+ . 4 =");
    EXPECT_EQ(two.Display(), "99.999.999.999.999.999.999,40");
}

TEST(Decimals, KurusEntry) {
    struct Case {
        const char* keys;
        const char* display;
        const char* tape;
        const char* mem;
    };
    // The operation a number goes into decides how its digits are read. For +, − and the memory
    // keys they are hundredths, so 5000 is 50 and 25 is 0,25; for ×, ÷ and KDV they are whole, so
    // 1234 × 2 is 2.468,00. The memory row computes 12.34 − 0.50 = 11.84. A typed comma switches
    // the reading off for that number alone: 12,3 stays while the 1 after it is still 0,01.
    const Case cases[] = {
        {"1 2 3 4 + 5 =", "12,39", "12,34 + 0,05 =", "0"},
        {"5 000 + 2 5 =", "50,25", "50 + 0,25 =", "0"},
        {"1 2 . 3 + 1 =", "12,31", "12,3 + 0,01 =", "0"},  // a typed comma keeps it as typed
        {"1 2 3 4 * 2 =", "2.468,00", "1.234 × 2 =", "0"},
        {"1 0 0 / 8 =", "12,50", "100 ÷ 8 =", "0"},
        {"1 2 3 4 - 5 0 0 =", "7,34", "12,34 − 5 =", "0"},
        {"1 2 3 4 m+ 5 0 m-", "0,50", "", "11.84"},
        {"1 2 3 4 sign + 1 =", "-12,33", "-12,34 + 0,01 =", "0"},
        {"1 2 3 4 kdv+", "1.480,80", "1.234 + %20 KDV =", "0"},
        {"1 2 3 4 =", "1.234", "", "0"},  // "=" completing nothing: as typed
    };
    for (const Case& c : cases) {
        Calc calc = calcIn(A);
        pressAll(calc, c.keys);
        EXPECT_EQ(calc.Display(), c.display) << c.keys;
        EXPECT_EQ(calc.Tape(), c.tape) << c.keys;
        EXPECT_EQ(calc.Mem, R(c.mem)) << c.keys;
    }
}

TEST(Kdv, AddAndTakeOutAtEachMode) {
    struct Case {
        decimalMode mode;
        roundingMode rounding;
        const char* rate;
        const char* keys;
        const char* display;
        const char* tape;
        const char* info;
    };
    // The tax is the difference between the rounded total and the base, not a value rounded on its
    // own. With Up, 100 ÷ 1.2 becomes 83.34 and the tax 16.66, although 16.666… rounded up would
    // be 16.67. An operator without a second operand is dropped, so "1 0 0 + kdv+" taxes 100, and
    // a root keeps its label √9 in the tape.
    const Case cases[] = {
        {F, H, "0.5", "2 0 0 kdv+", "201", "200 + %0,5 KDV =", "KDV (%0,5): 1"},
        {F, H, "1", "1 0 0 kdv-", "99,01", "100 − %1 KDV =", "KDV (%1): 0,99"},
        {F, H, "20", "1 0 0 0 sign kdv+", "-1.200", "-1.000 + %20 KDV =", "KDV (%20): -200"},
        {F, H, "20", "1 0 0 + kdv+", "120", "100 + %20 KDV =", "KDV (%20): 20"},
        {F, H, "20", "9 sqrt kdv+", "3,6", "√9 + %20 KDV =", "KDV (%20): 0,6"},
        {fixed(2), H, "20", "1 0 0 0 kdv+", "1.200,00", "1.000 + %20 KDV =", "KDV (%20): 200,00"},
        {fixed(0), H, "20", "1 0 0 kdv-", "83", "100 − %20 KDV =", "KDV (%20): 17"},
        {fixed(2), Up, "20", "1 0 0 kdv-", "83,34", "100 − %20 KDV =", "KDV (%20): 16,66"},
        {fixed(2), Down, "18", "9 9 . 9 9 kdv+", "117,98", "99,99 + %18 KDV =", "KDV (%18): 17,99"},
    };
    for (const Case& c : cases) {
        Calc calc = calcIn(c.mode, c.rounding, c.rate);
        pressAll(calc, c.keys);
        EXPECT_EQ(calc.Display(), c.display) << c.keys;
        EXPECT_EQ(calc.Tape(), c.tape) << c.keys;
        EXPECT_EQ(calc.Info, c.info) << c.keys;
    }
}

TEST(Kdv, IsACompletedCalculation) {
    Calc calc = calcIn(F);
    // One key finishes two calculations here: the waiting sum and then the KDV step. TakeFinished
    // hands them out oldest first and is empty afterwards, and both results enter the grand total,
    // 300 + 360 = 660.
    pressAll(calc, "1 0 0 + 2 0 0 kdv+");
    std::optional<Finished> first = calc.TakeFinished();
    std::optional<Finished> second = calc.TakeFinished();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Tape, "100 + 200 =");
    EXPECT_EQ(first->Result, "300");
    EXPECT_EQ(second->Tape, "300 + %20 KDV =");
    EXPECT_EQ(second->Result, "360");
    EXPECT_FALSE(calc.TakeFinished());
    EXPECT_EQ(calc.GT, R("660"));
    EXPECT_EQ(calc.lastKey, "kdv+");
    // It ends the chain: "=" repeats nothing, a digit starts a new calculation.
    pressAll(calc, "=");
    EXPECT_EQ(calc.Display(), "360");
    EXPECT_EQ(calc.GT, R("660"));
    pressAll(calc, "5");
    EXPECT_EQ(calc.Tape(), "");

    // Beyond 20 digits: one entry, the error, with the KDV tape.
    Calc big = calcIn(F);
    // No operator is waiting, so there is no sum to finish first and just one entry is recorded.
    // Adding 20 percent to twenty nines needs 21 digits.
    pressAll(big, repeat("9", 20) + "kdv+");
    EXPECT_EQ(big.Err, kDigitLimit);
    std::optional<Finished> refused = big.TakeFinished();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Tape, "99.999.999.999.999.999.999 + %20 KDV =");
    EXPECT_EQ(refused->Result, "HATA");
    EXPECT_FALSE(big.TakeFinished());

    // The error state ignores the keys; a failing "=" first ends there.
    Calc locked = calcIn(F);
    // The division is completed first and fails, so the KDV step is never reached: the tape and
    // the single entry are those of 7 ÷ 0, and the grand total stays 0.
    pressAll(locked, "7 / 0 kdv-");
    EXPECT_EQ(locked.Err, kDivisionByZero);
    EXPECT_EQ(locked.Tape(), "7 ÷ 0 =");
    ASSERT_TRUE(locked.TakeFinished());
    EXPECT_FALSE(locked.TakeFinished());
    pressAll(locked, "kdv+");
    EXPECT_EQ(locked.Display(), "HATA");
    EXPECT_EQ(locked.GT, R("0"));
}

TEST(Decimals, SettingTextsAndMarks) {
    // The position of a name is taken as the enum value, so decimalNames and decimalMode must keep
    // the same order when a mode is added.
    for (std::size_t i = 0; i < decimalNames.size(); ++i)
        EXPECT_EQ(readDecimals(decimalNames[i]), static_cast<decimalMode>(i));
    EXPECT_EQ(readDecimals("2"), decimalMode::two);
    EXPECT_EQ(readDecimals("A"), A);
    EXPECT_FALSE(readDecimals("1"));
    EXPECT_FALSE(readDecimals("a"));
    EXPECT_FALSE(readDecimals(""));
    EXPECT_EQ(readRounding("54"), H);
    EXPECT_EQ(readRounding("yukari"), Up);
    EXPECT_EQ(readRounding("asagi"), Down);
    EXPECT_FALSE(readRounding("up"));

    struct Rate {
        const char* text;
        const char* value;  // nullptr: refused
    };
    // Accepted are rates above 0 and up to 100, with a comma or a point and at most two decimals.
    // Digits are needed on both sides of the separator, so "5," and ",5" fail. The last row has
    // the value 20 and is still refused in that overlong form.
    const Rate rates[] = {
        {"20", "20"},
        {"0,5", "0.5"},
        {"0.5", "0.5"},
        {"100", "100"},
        {"7,25", "7.25"},
        {"0", nullptr},
        {"100,01", nullptr},
        {"1,234", nullptr},
        {"-5", nullptr},
        {"", nullptr},
        {"1e1", nullptr},
        {"5,", nullptr},
        {",5", nullptr},
        {"1/2", nullptr},
        {"2,5,0", nullptr},
        {" 20", nullptr},
        {"00000000000000000000020", nullptr},
    };
    for (const Rate& r : rates) {
        std::optional<Rat> got = readKdvRate(r.text);
        // Comparing the optional itself with the value is deliberate: an empty one is unequal to
        // any rate, so a wrongly refused text is a failed expectation and not an invalid
        // dereference.
        if (r.value)
            EXPECT_EQ(got, R(r.value)) << r.text;
        else
            EXPECT_FALSE(got) << r.text;
    }
    EXPECT_EQ(kdvRateText(R("0.5")), "0,5");
    EXPECT_EQ(kdvRateText(R("20")), "20");

    // Rounding to nearest carries no arrow, being the default case. Automatic mode gives an empty
    // mark and empty words whatever the switch says, because the switch has no effect there.
    EXPECT_EQ(modeMark(F, Down), "");
    EXPECT_EQ(modeMark(fixed(0), H), "0");
    EXPECT_EQ(modeMark(fixed(2), Down), "2↓");
    EXPECT_EQ(modeMark(A, Up), "A↑");
    EXPECT_EQ(modeWords(F, Up), "");
    EXPECT_EQ(modeWords(fixed(2), Up), "2 ondalık, yukarı yuvarlama");
    EXPECT_EQ(modeWords(fixed(4), H), "4 ondalık");
    EXPECT_EQ(modeWords(A, Down), "kuruş girişi, 2 ondalık, aşağı yuvarlama");
}

}  // namespace
}  // namespace kalvora
