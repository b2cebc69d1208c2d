#include "core/rational.h"

#include <gtest/gtest.h>

#include <cassert>

namespace kalvora {
namespace {

TEST(ParseRat, ReadsDecimalsFractionsAndExponentsExactly) {
    struct Case {
        const char* text;
        const char* fraction;
    };
    const Case cases[] = {
        {"34.1234", "170617/5000"},
        {"-0.5", "-1/2"},
        {"+7", "7/1"},
        {".5", "1/2"},
        {"5.", "5/1"},
        {"17/3", "17/3"},
        {"-6/4", "-3/2"},
        {"1e3", "1000/1"},
        {"1.5E-2", "3/200"},
        {"2e+0", "2/1"},
        {"000012", "12/1"},
        {"0", "0/1"},
        {"1e-0003", "1/1000"},
    };
    for (const Case& c : cases) {
        auto v = ParseRat(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(FractionText(*v), c.fraction) << c.text;
    }
    auto big = ParseRat("1e400");
    ASSERT_TRUE(big);
    EXPECT_EQ(*big, Rat(Pow10(400)));
}

TEST(ParseRat, RefusesMalformedAndUnboundedText) {
    const char* bad[] = {"",     "-",     ".",      "1.2.3",       "1,5", " 1",  "1 ",   "1e",
                         "e5",   "1e+",   "abc",    "1/0",         "1/",  "/2",  "1/-2", "--1",
                         "0x10", "1e401", "1e-401", "1e999999999", "inf", "nan", "1/2/3"};
    for (const char* text : bad)
        EXPECT_FALSE(ParseRat(text)) << text;
    EXPECT_FALSE(ParseRat(std::string(kMaxNumberText + 1, '1')));
    EXPECT_TRUE(ParseRat(std::string(kMaxNumberText, '1')));
}

// The correctly rounded 256-bit root of a value that a 256-bit float holds exactly, computed with
// integers only: the floor of the root of x * 4^t, rounded to 256 significant bits (ties cannot
// occur: the root of an integer is an integer or irrational).
Rat referenceSqrt(const Rat& x) {
    namespace mp = boost::multiprecision;
    const unsigned t = 400;
    BigInt scaled = mp::numerator(x) * (BigInt(1) << (2 * t));
    assert(scaled % mp::denominator(x) == 0);
    scaled /= mp::denominator(x);
    BigInt root = mp::sqrt(scaled);
    bool exact = root * root == scaled;
    unsigned drop = static_cast<unsigned>(mp::msb(root)) + 1 - 256;
    BigInt kept = root >> drop, rest = root - (kept << drop);
    BigInt half = BigInt(1) << (drop - 1);
    if (rest > half || (rest == half && !exact) || (rest == half && exact && mp::bit_test(kept, 0)))
        ++kept;
    return Rat(kept << drop, BigInt(1) << t);
}

TEST(Sqrt256, ExactSquaresAndKnownRoots) {
    EXPECT_EQ(Sqrt256(Rat(9)), Rat(3));
    EXPECT_EQ(Sqrt256(Rat(1, 4)), Rat(1, 2));
    EXPECT_EQ(Sqrt256(Rat(0)), Rat(0));
    EXPECT_EQ(Sqrt256(Rat(BigInt(123456789) * 123456789)), Rat(123456789));
    // sqrt(2) to 256 bits lies within 2^-255 of the true root and its square is not exactly 2.
    Rat r = Sqrt256(Rat(2));
    Rat err = r * r - 2;
    if (err < 0) err = -err;
    EXPECT_LT(err, Rat(BigInt(1), BigInt(1) << 250));
    EXPECT_NE(r * r, Rat(2));
    // A decimal that is not a binary fraction is rounded first: the root of 0.01 is not 0.1.
    Rat tenth = Sqrt256(Rat(1, 100));
    EXPECT_NE(tenth, Rat(1, 10));
    Rat e = tenth - Rat(1, 10);
    if (e < 0) e = -e;
    EXPECT_LT(e, Rat(BigInt(1), BigInt(1) << 258));
}

TEST(Sqrt256, MatchesIntegerReferenceOnExactBinaryValues) {
    const Rat values[] = {Rat(2),       Rat(3),
                          Rat(5),       Rat(10),
                          Rat(3, 1024), Rat(BigInt("12345678901234567890")),
                          Rat(99, 64),  Rat(BigInt("99999999999999999999"))};
    for (const Rat& v : values)
        EXPECT_EQ(Sqrt256(v), referenceSqrt(v)) << FractionText(v);
}

}  // namespace
}  // namespace kalvora
