/*
 * Checks how exact rational numbers become display text, from rounding and digit counting up to
 * the grouped string with a decimal comma. Inputs go through R as decimal or fraction text, so no
 * binary floating point blurs a tie or a long number. Larger groups of inputs sit in tables, and a
 * failing case prints its input.
 */
#include "core/format.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

// The text must be readable by ParseRat, since the result is dereferenced without a test.
Rat R(const char* text) {
    return *ParseRat(text);
}

TEST(RoundRat, HalfAwayFromZero) {
    struct Case {
        const char* value;
        int decimals;
        const char* rounded;
    };
    // A half unit moves away from zero: 0.125 is 12.5 hundredths and becomes 13/100. A negative
    // that rounds to nothing must come out as plain 0/1.
    const Case cases[] = {
        {"2.5", 0, "3/1"},
        {"-2.5", 0, "-3/1"},
        {"2.4999", 0, "2/1"},
        {"0.125", 2, "13/100"},
        {"-0.004", 2, "0/1"},
        {"1/3", 4, "3333/10000"},
        {"-1e-25", 20, "0/1"},
        {"-1e-31", 30, "0/1"},
        {"5e-31", 30, "1/1000000000000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FractionText(RoundRat(R(c.value), c.decimals)), c.rounded)
            << c.value << " to " << c.decimals;
}

TEST(IntDigits, CountsIntegerDigitsOfMagnitude) {
    EXPECT_EQ(IntDigits(R("0.5")), 1);
    EXPECT_EQ(IntDigits(R("9.99")), 1);
    EXPECT_EQ(IntDigits(R("10")), 2);
    EXPECT_EQ(IntDigits(R("-123.4")), 3);
    EXPECT_EQ(IntDigits(R("0")), 1);
    // Twenty nines and 10^20 are the same number as doubles, so this pair fails if digits are
    // counted through floating point.
    EXPECT_EQ(IntDigits(R("99999999999999999999")), 20);
    EXPECT_EQ(IntDigits(R("100000000000000000000")), 21);
}

TEST(GroupThousands, GroupsFromTheRight) {
    EXPECT_EQ(groupThousands(""), "");
    EXPECT_EQ(groupThousands("123"), "123");
    EXPECT_EQ(groupThousands("1000"), "1.000");
    EXPECT_EQ(groupThousands("12345"), "12.345");
    EXPECT_EQ(groupThousands("123456"), "123.456");
    EXPECT_EQ(groupThousands("1234567"), "1.234.567");
}

TEST(FormatRat, AutomaticAndFixedDecimals) {
    struct Case {
        const char* value;
        const char* automatic;
        int decimals;
        const char* fixed;
    };
    // Automatic text keeps 20 digits, counting the integer part: 1/3 spends one on its 0 and shows
    // 19 decimals. Longer integers stay whole.
    const Case cases[] = {
        {"1/3", "0,3333333333333333333", 4, "0,3333"},
        {"2/3", "0,6666666666666666667", 2, "0,67"},
        {"123456.5", "123.456,5", 4, "123.456,5000"},
        {"1000", "1.000", 2, "1.000,00"},
        {"-1234.5", "-1.234,5", 0, "-1.235"},
        {"0.125", "0,125", 2, "0,13"},
        {"-0.004", "-0,004", 2, "0,00"},
        {"-1e-25", "0", 3, "0,000"},
        {"9.99999999999999999995", "10", 1, "10,0"},
        {"99999999999999999999", "99.999.999.999.999.999.999", 0, "99.999.999.999.999.999.999"},
        {"0", "0", 4, "0,0000"},
        {"123456789012345678901234", "123.456.789.012.345.678.901.234", 1,
         "123.456.789.012.345.678.901.234,0"},
        {"99999999999999999999.6", "100.000.000.000.000.000.000", 0, "100.000.000.000.000.000.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatRat(R(c.value), -1), c.automatic) << c.value;
        EXPECT_EQ(FormatRat(R(c.value), c.decimals), c.fixed) << c.value;
    }
}

TEST(ItoaInt, SignAndExtremes) {
    EXPECT_EQ(itoaInt(0), "0");
    EXPECT_EQ(itoaInt(3), "3");
    EXPECT_EQ(itoaInt(-42), "-42");
    // This value has no positive counterpart in 64 bits, so negating it before printing would
    // overflow.
    EXPECT_EQ(itoaInt(INT64_MIN), "-9223372036854775808");
}

TEST(PlainDecimal, SixDecimalsWithoutGrouping) {
    EXPECT_EQ(PlainDecimal(R("34.1234"), 6), "34.123400");
    EXPECT_EQ(PlainDecimal(R("3456.78"), 6), "3456.780000");
    EXPECT_EQ(PlainDecimal(R("1/3"), 6), "0.333333");
    EXPECT_EQ(PlainDecimal(R("-2/3"), 6), "-0.666667");
    EXPECT_EQ(PlainDecimal(R("-1e-9"), 6), "0.000000");
}

}  // namespace
}  // namespace kalvora
