/*
 * Replays key sequences on a Calc and compares what it shows and what its record holds with
 * literal expected values. Table rows each get a fresh calculator, so no row depends on another;
 * the longer tests keep one Calc alive and look at it between presses, which makes the order of
 * their statements part of the test. Key strings are split at spaces, so "1 2" types twelve while
 * "12" would be one identifier. Expected texts use Turkish number format, with a point between
 * groups and a comma before the decimals.
 */
#include "core/calc.h"

#include <gtest/gtest.h>

#include "tests/core/calc_keys.h"

namespace kalvora {
namespace {

using calctest::pressAll;
using calctest::R;
using calctest::repeat;

// In the error state Info is the message held in Err followed by the hint how to clear it. Err
// itself is compared with the first sentence alone.
const std::string kDivZeroInfo = "Sıfıra bölünemez. C veya AC ile temizleyiniz.";
const std::string kLimitInfo = "20 basamak sınırı aşıldı. C veya AC ile temizleyiniz.";

// A row that leaves out info still checks it: the default "" demands that the keys left no Info
// text behind.
struct Case {
    const char* keys;
    const char* tape;
    const char* display;
    const char* info = "";
};

// Every row starts from a new Calc, and EXPECT rather than ASSERT lets the remaining rows run
// after a mismatch. The failing row is identified by its keys.
void expectCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        Calc calc = pressAll(c->keys);
        EXPECT_EQ(calc.Tape(), c->tape) << "keys: " << c->keys;
        EXPECT_EQ(calc.Display(), c->display) << "keys: " << c->keys;
        EXPECT_EQ(calc.Info, c->info) << "keys: " << c->keys;
    }
}

TEST(CalcKeys, OperatorsEqualsAndClearing) {
    // Operators work strictly left to right: 2 + 3 * 4 is (2 + 3) × 4 = 20. An "=" without a right
    // operand takes the shown number, so 5 * = gives 25, and a further "=" repeats the last
    // operator and operand, 25 × 5 = 125. A number typed after a result becomes the new left side
    // of that repetition: 2 * 3 = 4 = gives 4 × 3. "c" while typing clears the operand only, which
    // is why 12 + survives it.
    const Case cases[] = {
        {"1 2 + 7 =", "12 + 7 =", "19"},
        {"5 - 8 =", "5 − 8 =", "-3"},
        {"5 + 3 sign =", "5 + (-3) =", "2"},
        {"2 + 3 * 4 =", "2 + 3 × 4 =", "20"},
        {"2 + 3 *", "2 + 3 × ", "5"},
        {"5 + *", "5 × ", "5"},
        {"5 + * / -", "5 − ", "5"},
        {"5 * =", "5 × 5 =", "25"},
        {"5 + =", "5 + 5 =", "10"},
        {"5 * = =", "25 × 5 =", "125"},
        {"2 * 3 = =", "6 × 3 =", "18"},
        {"2 * 3 = 4 =", "4 × 3 =", "12"},
        {"5 - 8 = =", "-3 − 8 =", "-11"},
        // The repeated line is written while the tape is empty: nothing is parenthesised.
        {"5 + 3 sign = =", "2 + -3 =", "-1"},
        {"1 2 + 5 c =", "12 + 0 =", "12"},
        {"1 0 / 4 =", "10 ÷ 4 =", "2,5"},
        {"1 / 3 =", "1 ÷ 3 =", "0,3333333333333333333"},
        // 2/3 is stored to 30 decimals, so three times it is 2.000…0001, shown as 2.
        {"2 / 3 * 3 =", "2 ÷ 3 × 3 =", "2"},
        {"1 . 5 sign * 2 =", "-1,5 × 2 =", "-3"},
        {"4 sign + 5 sign =", "-4 + (-5) =", "-9"},
        {"5 + 2 = sign +", "-7 + ", "-7"},
        {"9 + = 1", "", "1"},
        {"7 =", "", "7"},
        {"5 + 2 ac", "", "0"},
        {"1 2 + 7 = c 3", "12 + 7 =", "3"},
        {"5 + sign =", "5 + (-5) =", "0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(CalcKeys, NumberEntry) {
    // A sign pressed on 0 is not shown but is remembered, so "0 sign 5" gives -5. It also outlives
    // the deletion of the last digit: "5 sign back" shows 0 and the following 3 appears as -3.
    // "back" edits typed digits only and leaves a finished result such as 19 alone.
    const Case cases[] = {
        {"0 0 000", "", "0"},
        {"000 5", "", "5"},
        {".", "", "0,"},
        {". 5 .", "", "0,5"},
        {"1 2 .", "", "12,"},
        {"1 2 3 4 . 5 0", "", "1.234,50"},
        {"0 . 0 0", "", "0,00"},
        {"5 back", "", "0"},
        {"1 2 back", "", "1"},
        {"1 . back", "", "1"},
        {"1 2 + 7 = back", "12 + 7 =", "19"},
        {"0 sign", "", "0"},
        {"0 sign 5", "", "-5"},
        {"sign", "", "0"},
        {"0 . 0 sign", "", "0,0"},
        {"0 . 0 5 sign", "", "-0,05"},
        {"5 sign back", "", "0"},
        {"5 sign back 3", "", "-3"},
        // While typing, sign toggles: twice gives the positive number back, typing goes on.
        {"5 sign sign", "", "5"},
        {"1 . 5 sign sign 2", "", "1,52"},
        {"1 2 sign sign sign", "", "-12"},
        {"1 0 0 0 0 0 0", "", "1.000.000"},
        {"2 + 3 . 5", "2 + ", "3,5"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(CalcKeys, TwentyTypedDigitsAtMost) {
    Calc calc = pressAll(repeat("1", 21));
    EXPECT_EQ(calc.Display(), "11.111.111.111.111.111.111");
    calc.Press(".");
    // The point is refused as well once twenty digits are in, so entry holds the ones and no
    // trailing ".".
    EXPECT_EQ(calc.entry, std::string(20, '1'));

    // Digits on both sides of the point count towards the twenty.
    calc = pressAll("1 2 3 . " + repeat("4", 18));
    EXPECT_EQ(calc.Display(), "123," + std::string(17, '4'));

    // "000" near the limit adds only the zeros that still fit; a further "0" is dropped.
    for (int typed : {17, 18, 19, 20}) {
        // With 18 nines typed, "000" contributes two zeros and the "0" after it is dropped; with
        // 20 typed neither key adds anything.
        calc = pressAll(repeat("9", typed) + "000 0");
        EXPECT_EQ(calc.entry, std::string(typed, '9') + std::string(20 - typed, '0')) << typed;
    }
    // With 19 digits the point still fits, and one more digit after it.
    calc = pressAll(repeat("9", 19) + ". 5 5");
    EXPECT_EQ(calc.entry, std::string(19, '9') + ".5");
}

TEST(CalcKeys, ErrorStateLocksUntilCleared) {
    // An operator key completes the waiting division just as "=" does, so both sequences must fail
    // alike. The keys put in front leave 2 in memory and 7 in the grand total, which gives the
    // checks below nonzero values to find unchanged.
    for (const char* keys : {"7 / 0 =", "7 / 0 +"}) {
        Calc calc = pressAll(std::string("2 m+ 3 + 4 = ") + keys);
        ASSERT_EQ(calc.Err, "Sıfıra bölünemez.") << keys;
        EXPECT_EQ(calc.Info, kDivZeroInfo);
        EXPECT_EQ(calc.Display(), "HATA");
        EXPECT_EQ(calc.Plain(), "");
        EXPECT_EQ(calc.GT, 7);
        std::string tape = calc.Tape();

        // Everything but c, ac and mc is ignored, yet still recorded as the last key.
        pressAll(calc, "5 + = sign sqrt % mu avg gt mr m+ back . 000 bogus");
        calc.Convert(R("34.1234"), true, "USD", "TL");
        EXPECT_EQ(calc.Display(), "HATA");
        EXPECT_EQ(calc.Tape(), tape);
        EXPECT_EQ(calc.Info, kDivZeroInfo);
        EXPECT_EQ(calc.lastKey, "bogus");
        EXPECT_EQ(calc.Mem, 2);

        // "mc" is carried out in the error state, but it empties the memory only; the error and
        // its text stay.
        calc.Press("mc");
        EXPECT_EQ(calc.Mem, 0);
        EXPECT_EQ(calc.Display(), "HATA");
        EXPECT_EQ(calc.Info, kDivZeroInfo);

        // In the error state "c" drops the whole calculation, operator and tape included, whereas
        // during typing it clears just the operand. The grand total survives.
        calc.Press("c");
        EXPECT_EQ(calc.Err, "");
        EXPECT_EQ(calc.Info, "");
        EXPECT_EQ(calc.Display(), "0");
        EXPECT_EQ(calc.Tape(), "");
        EXPECT_EQ(calc.op, 0);
        EXPECT_EQ(calc.GT, 7);
        pressAll(calc, "6 * 2 =");
        EXPECT_EQ(calc.Display(), "12");
    }
    Calc calc = pressAll("7 / 0 = ac");
    EXPECT_EQ(calc.Display(), "0");
    EXPECT_EQ(calc.Err, "");
}

TEST(CalcKeys, TwentyIntegerDigitsAtMostInResults) {
    // repeat ends its text with a space, so the rest of a sequence can be appended directly.
    const std::string nines = repeat("9", 20);
    struct Row {
        std::string keys;
        const char* display;
        const char* info;
    };
    // The limit is tested on the value rounded for display. Twenty nines plus 0.4 round back to
    // twenty nines and pass; plus 0.5 they round to 1 followed by twenty zeros, which has 21
    // digits. Minus 0.5 ends in 8.5 and rounds up to the nines again. The sign does not count, so
    // the negative side is limited in the same way.
    const Row rows[] = {
        {nines + "+ 1 =", "HATA", kLimitInfo.c_str()},
        {nines + "+ 1 +", "HATA", kLimitInfo.c_str()},
        {nines + "* 1 0 =", "HATA", kLimitInfo.c_str()},
        {nines + "=", "99.999.999.999.999.999.999", ""},
        {nines + "sign - 1 =", "HATA", kLimitInfo.c_str()},
        {nines + "+ . 4 =", "99.999.999.999.999.999.999", ""},
        // Shown rounded this would need a 21st digit, so it is refused like one.
        {nines + "+ . 5 =", "HATA", kLimitInfo.c_str()},
        {nines + "- . 5 =", "99.999.999.999.999.999.999", ""},
    };
    for (const Row& r : rows) {
        Calc calc = pressAll(r.keys);
        EXPECT_EQ(calc.Display(), r.display) << r.keys;
        EXPECT_EQ(calc.Info, r.info) << r.keys;
    }
    // A refused result leaves the operands and the grand total as they were.
    Calc calc = pressAll(nines + "+ 1 =");
    EXPECT_EQ(calc.cur, R("99999999999999999999"));
    EXPECT_EQ(calc.acc, R("99999999999999999999"));
    EXPECT_EQ(calc.op, '+');
    EXPECT_EQ(calc.GT, 0);
    EXPECT_EQ(calc.Tape(), "99.999.999.999.999.999.999 + 1 =");
}

TEST(CalcKeys, GrandTotalCollectsCompletedResultsOnly) {
    Calc calc = pressAll("2 + 3 +");  // intermediate 5 is shown, not collected
    EXPECT_EQ(calc.GT, 0);
    calc.Press("4");
    calc.Press("=");  // 9
    EXPECT_EQ(calc.GT, 9);
    calc.Press("=");  // repeated: 13
    EXPECT_EQ(calc.GT, 22);
    pressAll(calc, "5 =");  // 5 + 4 = 9 by repetition
    EXPECT_EQ(calc.GT, 31);
    pressAll(calc, "ac 8 =");  // nothing to repeat after ac: only ends typing
    EXPECT_EQ(calc.GT, 31);
    EXPECT_EQ(calc.Display(), "8");
    pressAll(calc, "1 / 3 =");
    // Rationals compare exactly, so the expected value must be the stored quotient with its 30
    // decimals; 31 + 1/3 would not be equal.
    EXPECT_EQ(calc.GT, 31 + R("333333333333333333333333333333/1000000000000000000000000000000"));
}

TEST(CalcKeys, UnknownIdentifierOnlyClearsInfoAndRecordsItself) {
    Calc calc = pressAll("1 2 + 3 gt");  // leaves an Info text behind
    ASSERT_FALSE(calc.Info.empty());
    Calc before = calc;
    // Identifiers must match whole and in the right case, which "C", "00" and "1 " probe. They go
    // straight to Press because pressAll would skip "" and cut the space off "1 ".
    for (const char* key : {"xyz", "", "C", "00", "+-", "cur0", "1 "}) {
        calc.Press(key);
        EXPECT_EQ(calc.Info, "") << key;
        EXPECT_EQ(calc.lastKey, key);
        EXPECT_EQ(calc.Display(), before.Display()) << key;
        EXPECT_EQ(calc.Tape(), before.Tape()) << key;
        EXPECT_EQ(calc.cur, before.cur);
        EXPECT_EQ(calc.acc, before.acc);
        EXPECT_EQ(calc.op, before.op);
        EXPECT_EQ(calc.pending, before.pending);
        EXPECT_EQ(calc.entering, before.entering);
        EXPECT_EQ(calc.GT, before.GT);
    }
}

TEST(CalcTexts, DisplayAndPlain) {
    struct Row {
        const char* keys;
        const char* display;
        const char* plain;
    };
    // Plain drops the grouping points, a trailing comma and, in these rows, trailing zeros:
    // 1.234,50 becomes 1234,5. In the error state it is empty, not "HATA".
    const Row rows[] = {
        {"1 2 3 4 5 6 . 5 sign =", "-123.456,5", "-123456,5"},
        {"1 2 3 4 . 5 0", "1.234,50", "1234,5"},
        {"1 2 .", "12,", "12"},
        {"0 . 0 5 sign", "-0,05", "-0,05"},
        {"0 sign", "0", "0"},
        {"2 / 3 =", "0,6666666666666666667", "0,6666666666666666667"},
        {"7 / 0 =", "HATA", ""},
    };
    for (const Row& r : rows) {
        Calc calc = pressAll(r.keys);
        EXPECT_EQ(calc.Display(), r.display) << r.keys;
        EXPECT_EQ(calc.Plain(), r.plain) << r.keys;
    }
}

TEST(CalcRecord, InitialStateAndClearAllKeepsMemoryAndGrandTotal) {
    Calc fresh;
    EXPECT_EQ(fresh.Display(), "0");
    EXPECT_EQ(fresh.Tape(), "");
    EXPECT_FALSE(fresh.lastOperand);
    EXPECT_EQ(fresh.Current(), 0);

    // "ac" arrives in the middle of 2 × √3, when an operator, a tape and a label can be present to
    // be cleared. The grand total stays at 9 because the product was never completed.
    Calc calc = pressAll("3 m+ 4 + 5 = 2 * 3 sqrt ac");
    EXPECT_EQ(calc.Mem, 3);
    EXPECT_EQ(calc.GT, 9);
    EXPECT_EQ(calc.lastKey, "ac");
    EXPECT_EQ(calc.entry, "");
    EXPECT_FALSE(calc.entering || calc.pending || calc.neg || calc.termsOK);
    EXPECT_EQ(calc.cur, 0);
    EXPECT_EQ(calc.acc, 0);
    EXPECT_EQ(calc.op, 0);
    EXPECT_EQ(calc.lastOp, 0);
    EXPECT_FALSE(calc.lastOperand);
    EXPECT_TRUE(calc.label.empty() && calc.tape.empty() && calc.terms.empty());
    // After ac nothing repeats: "=" only shows the number.
    pressAll(calc, "6 =");
    EXPECT_EQ(calc.Tape(), "");
    EXPECT_EQ(calc.GT, 9);
}

TEST(CalcFunctions, ApplyAndPct) {
    EXPECT_EQ(apply(R("7"), '+', R("2.5")).value, R("9.5"));
    EXPECT_EQ(apply(R("7"), '-', R("2.5")).value, R("4.5"));
    EXPECT_EQ(apply(R("7"), '*', R("2.5")).value, R("17.5"));
    EXPECT_EQ(apply(R("7"), '/', R("2")).value, R("3.5"));
    Applied zero = apply(R("7"), '/', R("0"));
    EXPECT_EQ(zero.error, "Sıfıra bölünemez.");
    // An unknown operator yields the right operand and no error, so 7 ? 4 is 4. Division by zero
    // is reported through the error field of the returned Applied.
    EXPECT_EQ(apply(R("7"), '?', R("4")).value, R("4"));
    EXPECT_TRUE(apply(R("7"), '?', R("4")).error.empty());
    EXPECT_EQ(pct(R("200"), R("10")), R("20"));
    EXPECT_EQ(pct(R("-50"), R("3")), R("-1.5"));
}

}  // namespace
}  // namespace kalvora
