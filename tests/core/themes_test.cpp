#include "core/themes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kalvora {
namespace {

// Looks a theme up by its exact name. An unknown name fails the expectation but does not stop
// there: the -1 becomes a huge index when cast, at() throws std::out_of_range, and the calling
// test ends instead of reading a wrong theme.
const theme& named(const char* name) {
    int i = themeIndex(name);
    EXPECT_GE(i, 0) << name;
    return themes().at(static_cast<std::size_t>(i));
}

// ---- The theme table written out: the sorted list with each theme's kind and flags, the
// arguments of the pattern themes and every colour of the nine literal themes.

enum madeBy { literal, solid, pattern };

struct sortedRow {
    const char* name;
    madeBy kind;
    std::uint32_t base;  // #RRGGBB of a solid theme
    bool grad;
    themePattern pattern;
    bool scene;
    bool radial;
};

struct patternRow {
    const char* name;
    themePattern pattern;
    bool scene;
    std::uint32_t c[7];  // c1 ... c7
};

// One colour field across the nine literal themes. The columns follow kLiteralNames, which is not
// the sorted order of kSorted.
struct literalRow {
    const char* field;
    std::uint32_t rrggbb[9];  // by kLiteralNames
};

// clang-format off
const sortedRow kSorted[] = {
    {"Açık gri", literal, 0, false, themePattern::none, false, false},  // 0
    {"Açık kahverengi", solid, 0xA87B52, true, themePattern::none, false, false},  // 1
    {"Açık mavi", solid, 0xA3D5F7, true, themePattern::none, false, false},  // 2
    {"Açık yeşil", solid, 0x6DBE57, true, themePattern::none, false, false},  // 3
    {"Askerî kamuflaj", pattern, 0, true, themePattern::camouflage, false, false},  // 4
    {"Bahar", pattern, 0, true, themePattern::spring, true, false},  // 5
    {"Beyaz", literal, 0, false, themePattern::none, false, false},  // 6
    {"Bordo", solid, 0x7A1028, true, themePattern::none, false, false},  // 7
    {"Deniz mavisi", literal, 0, true, themePattern::none, false, true},  // 8
    {"Düz beyaz", literal, 0, false, themePattern::none, false, false},  // 9
    {"Füme", solid, 0x4A4E55, true, themePattern::none, false, false},  // 10
    {"Gece", pattern, 0, true, themePattern::night, true, false},  // 11
    {"Kavuniçi", solid, 0xF4864E, true, themePattern::none, false, false},  // 12
    {"Kırmızı", solid, 0xE01B24, true, themePattern::none, false, false},  // 13
    {"Kış", pattern, 0, true, themePattern::winter, true, false},  // 14
    {"Kiremit", solid, 0xB4553A, true, themePattern::none, false, false},  // 15
    {"Koyu gri", literal, 0, false, themePattern::none, false, false},  // 16
    {"Koyu kırmızı", literal, 0, true, themePattern::none, false, false},  // 17
    {"Koyu yeşil", solid, 0x0F5A2E, true, themePattern::none, false, false},  // 18
    {"Krem", solid, 0xE9D9B8, true, themePattern::none, false, false},  // 19
    {"Lacivert", solid, 0x1F3070, true, themePattern::none, false, false},  // 20
    {"Leopar", literal, 0, true, themePattern::leopard, false, false},  // 21
    {"Mavi", solid, 0x3A86DD, true, themePattern::none, false, false},  // 22
    {"Mor", solid, 0x5B2A86, true, themePattern::none, false, false},  // 23
    {"Parlak pembe", solid, 0xFF2E97, true, themePattern::none, false, false},  // 24
    {"Pembe", solid, 0xD94A86, true, themePattern::none, false, false},  // 25
    {"Sarı", solid, 0xE6B800, true, themePattern::none, false, false},  // 26
    {"Siyah", literal, 0, true, themePattern::none, false, false},  // 27
    {"Sonbahar", pattern, 0, true, themePattern::autumn, true, false},  // 28
    {"Turkuaz", solid, 0x12A0A6, true, themePattern::none, false, false},  // 29
    {"Turuncu", solid, 0xD9661A, true, themePattern::none, false, false},  // 30
    {"Yaz", pattern, 0, true, themePattern::summer, true, false},  // 31
    {"Yeşil", solid, 0x1E7A3C, true, themePattern::none, false, false},  // 32
    {"Zebra", literal, 0, true, themePattern::zebra, false, false},  // 33
};
const patternRow kPatterns[] = {
    {"Askerî kamuflaj", themePattern::camouflage, false, {0x3A4424, 0x1E2412, 0xEFEAD6, 0x2F3A1C, 0x4A5A2A, 0x1A2010, 0xF4EFD8}},
    {"Kış", themePattern::winter, true, {0x2D6B9A, 0x15405F, 0xFFFFFF, 0x1F2A33, 0x1F5B8A, 0x10304A, 0xFFFFFF}},
    {"Bahar", themePattern::spring, true, {0xC2185B, 0x7E0F45, 0xFFFFFF, 0x3A2A30, 0xAD1457, 0x7E0F45, 0xFFFFFF}},
    {"Yaz", themePattern::summer, true, {0xC6370E, 0x7F1D06, 0xFFFFFF, 0x3A2A20, 0xD84315, 0x7F1D06, 0xFFFFFF}},
    {"Sonbahar", themePattern::autumn, true, {0x5D3A1A, 0x33200D, 0xFFF8EC, 0x2A1A0C, 0x7A4416, 0x2E1C0B, 0xFFF3DF}},
    {"Gece", themePattern::night, true, {0x13244F, 0x050A18, 0xFFFFFF, 0x1A1F2E, 0x1F3070, 0x000000, 0xFFFFFF}},
};
// The position of a name here selects the column in every kLiteral row: "Zebra" is at 7, so its
// Body is 0xF6F6F3. Moving a name means moving its column in all the rows too.
const char* const kLiteralNames[] = {"Koyu gri", "Açık gri", "Beyaz", "Koyu kırmızı", "Düz beyaz", "Siyah", "Deniz mavisi", "Zebra", "Leopar"};
// The field strings become map keys and must be spelled as in the field list of the table test. A
// new colour field needs a row here as well as an entry in solidColours and patternColours.
const literalRow kLiteral[] = {
    {"Body", {0x4B4844, 0xBDBCB8, 0xF5F5F3, 0x8C1A1F, 0xFFFFFF, 0x2B2B2B, 0x5FC0E3, 0xF6F6F3, 0xD9A055}},
    {"Body2", {0x000000, 0x000000, 0x000000, 0x4A080B, 0x000000, 0x050505, 0x0A5A87, 0xF6F6F3, 0xC4873D}},
    {"Header", {0x2B2B2D, 0x8E8D8A, 0xDDDDD9, 0x5C0C10, 0xFFFFFF, 0x141414, 0x0A4B70, 0x2C2C2C, 0x4A2C12}},
    {"Header2", {0x000000, 0x000000, 0x000000, 0x3A0507, 0x000000, 0x000000, 0x04263B, 0x050505, 0x24150A}},
    {"HeaderText", {0xF2F2F2, 0xFFFFFF, 0x333333, 0xFFF1F1, 0x222222, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF3DF}},
    {"Solar", {0x3A2A22, 0x4A3A30, 0x5A4A3E, 0x2A0A08, 0x5A4A3E, 0x1C1C1C, 0x03192A, 0x1A1A1A, 0x1E1208}},
    {"LcdBg", {0xC9D0C3, 0xCDD3C6, 0xD3D9CD, 0xC9D0C3, 0xD3D9CD, 0xC9D0C3, 0xC9D0C3, 0xC9D0C3, 0xC9D0C3}},
    {"LcdText", {0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D}},
    {"LcdFrame", {0x1E1E20, 0x6E6D6A, 0xB9B9B4, 0x260405, 0xD6D6D2, 0x000000, 0x03192A, 0x000000, 0x1E1208}},
    {"Num", {0xA49C91, 0xF3F2EE, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {"NumText", {0xFFFFFF, 0x2A2A2A, 0x222222, 0x2A2A2A, 0x222222, 0x1A1A1A, 0x1F2A30, 0x1A1A1A, 0x2A1A0C}},
    {"Op", {0x393735, 0x6E6D6A, 0xE3E3DF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {"OpText", {0xFFFFFF, 0xFFFFFF, 0x222222, 0x8C1A1F, 0x222222, 0x1A1A1A, 0x0A4B70, 0x1A1A1A, 0x7A4416}},
    {"Mem", {0x393735, 0x6E6D6A, 0xE3E3DF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {"MemText", {0xFFFFFF, 0xFFFFFF, 0x222222, 0x5C0C10, 0x444444, 0x3A3A3A, 0x0A3A58, 0x333333, 0x4A2C12}},
    {"Orange", {0xE8701C, 0xE8701C, 0xF07A26, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {"OrangeText", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xD2141C, 0xD2141C, 0xD2141C, 0xD2141C, 0xD2141C, 0xC0161C}},
    {"Cur", {0x5E5444, 0x8C7A4C, 0xF1E4BF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {"CurText", {0xFFE7AE, 0xFFFFFF, 0x4A3B10, 0x7A5A10, 0x7A5A10, 0x7A5A10, 0x7A5A10, 0x7A5A10, 0x7A5A10}},
    {"Shadow", {0x252321, 0x8E8D89, 0xC6C6C1, 0x2E0406, 0xE4E4E0, 0x000000, 0x04263B, 0x000000, 0x3A220E}},
    {"Strip", {0xDCD8D0, 0x2E2E2E, 0x444444, 0xFFE3E3, 0x444444, 0xE8E8E8, 0xFFFFFF, 0xFFFFFF, 0xFFF3DF}},
    {"HeaderBtn", {0x434345, 0x7A7976, 0xEDEDEA, 0x7A1418, 0xF2F2F0, 0x333333, 0x0E6A9C, 0x3A3A3A, 0x6A4220}},
    {"HeaderBtnText", {0xEDEDED, 0xFFFFFF, 0x333333, 0xFFFFFF, 0x333333, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
};
// clang-format on

// The colour rules once more, on #RRGGBB numbers, so that the expected colours do not come from
// the code under test.
std::uint32_t channel(std::uint32_t c, int shift) {
    // The shift binds tighter than the mask, so this is (c >> shift) & 0xFF. Shifts 16, 8 and 0
    // give red, green and blue: 0x1F3070 at 16 gives 0x1F.
    return c >> shift & 0xFF;
}

// Weighted brightness from 0 for black to 1 for white, since the three weights add up to 1. For
// 0xE6B800 it is (0.299 * 230 + 0.587 * 184) / 255, about 0.693.
double lumOf(std::uint32_t c) {
    return (0.299 * channel(c, 16) + 0.587 * channel(c, 8) + 0.114 * channel(c, 0)) / 255;
}

// Moves each channel towards 255 for a positive k and towards 0 for a negative one, then drops the
// fraction. With 0x1F3070 and -0.45 the channels 31, 48 and 112 become 17.05, 26.4 and 61.6, which
// gives 0x111A3D; rounding would give 0x3E for blue. k must not go below -1, as that makes the
// channel value negative before the unsigned conversion.
std::uint32_t shadeOf(std::uint32_t c, double k) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = channel(c, shift);
        double w = k >= 0 ? (255 - v) * k + v : v * (1 + k);
        // Needed only for k above 1. Without the cap, the mask below would wrap a too bright
        // channel round to a dark one.
        if (w > 255) w = 255;
        out |= (static_cast<std::uint32_t>(w) & 0xFF) << shift;
    }
    return out;
}

using colours = std::map<std::string, std::uint32_t>;

// Expected colours of a solid theme: shades of its base plus constants shared by the solid themes.
// Every shade starts from the base itself, never from an already truncated shade, so truncation
// does not add up.
colours solidColours(std::uint32_t base) {
    std::uint32_t opText = shadeOf(base, -0.1);
    // Darkens the operator text in steps of 0.1 until its brightness is at most 0.33. A dark base
    // keeps the first shade at -0.1. Even white gets there at -0.7, where each channel is 76 and
    // the brightness about 0.298, so the limit on d is not what ends the search.
    for (double d = -0.2; lumOf(opText) > 0.33 && d > -0.8; d -= 0.1)
        opText = shadeOf(base, d);
    // Strip is the one field that changes direction with the base: up to a brightness of 0.55 it
    // is a light tint, above that a dark shade. 0x1F3070, at about 0.197, gets the tint, and
    // 0xE6B800, at about 0.693, the dark shade.
    return {
        {"Body", base},
        {"Body2", shadeOf(base, -0.45)},
        {"Header", shadeOf(base, -0.35)},
        {"Header2", shadeOf(base, -0.58)},
        {"HeaderText", 0xFFFFFF},
        {"Solar", shadeOf(base, -0.8)},
        {"LcdBg", 0xC9D0C3},
        {"LcdText", 0x1C211D},
        {"LcdFrame", shadeOf(base, -0.75)},
        {"Num", 0xFFFFFF},
        {"NumText", 0x2A2A2A},
        {"Op", 0xFFFFFF},
        {"OpText", opText},
        {"Mem", 0xFFFFFF},
        {"MemText", shadeOf(base, -0.45)},
        {"Orange", 0xFFFFFF},
        {"OrangeText", 0xD2141C},
        {"Cur", 0xFFFFFF},
        {"CurText", 0x7A5A10},
        {"Shadow", shadeOf(base, -0.68)},
        {"Strip", lumOf(base) <= 0.55 ? shadeOf(base, 0.85) : shadeOf(base, -0.78)},
        {"HeaderBtn", shadeOf(base, -0.12)},
        {"HeaderBtnText", 0xFFFFFF},
    };
}

// Spreads seven colours over the fields, so one entry often fills several of them, such as c[2]
// for the five button faces. Only LcdFrame, MemText and HeaderBtn are shaded from an entry. Taking
// the array by reference keeps its length in the type, so an array of another size does not
// compile.
colours patternColours(const std::uint32_t (&c)[7]) {
    return {
        {"Body", c[0]},
        {"Header", c[0]},
        {"Body2", c[1]},
        {"Header2", c[1]},
        {"Solar", c[1]},
        {"HeaderText", 0xFFFFFF},
        {"LcdBg", 0xC9D0C3},
        {"LcdText", 0x1C211D},
        {"LcdFrame", shadeOf(c[1], -0.4)},
        {"Num", c[2]},
        {"Op", c[2]},
        {"Mem", c[2]},
        {"Orange", c[2]},
        {"Cur", c[2]},
        {"NumText", c[3]},
        {"OpText", c[4]},
        {"MemText", shadeOf(c[4], -0.3)},
        {"OrangeText", 0xD2141C},
        {"CurText", 0x7A5A10},
        {"Shadow", c[5]},
        {"Strip", c[6]},
        {"HeaderBtn", shadeOf(c[0], 0.12)},
        {"HeaderBtnText", 0xFFFFFF},
    };
}

// Picks the source of the expected colours by the kind of the row. A pattern or literal name
// absent from its table falls out of the switch, records a failure and returns an empty map, which
// the caller's size check then stops at.
colours expectedColours(const sortedRow& row) {
    const std::string name = row.name;
    switch (row.kind) {
        case solid:
            return solidColours(row.base);
        case pattern:
            for (const patternRow& p : kPatterns)
                if (name == p.name) return patternColours(p.c);
            break;
        case literal:
            // Finds the column by name, then reads that column down all the rows to build one
            // theme.
            for (std::size_t col = 0; col < std::size(kLiteralNames); ++col) {
                if (name != kLiteralNames[col]) continue;
                colours out;
                for (const literalRow& r : kLiteral)
                    out[r.field] = r.rrggbb[col];
                return out;
            }
            break;
    }
    ADD_FAILURE() << "no colours written out for " << name;
    return {};
}

// Compares the whole table position by position, so a theme that is missing, added or out of order
// fails as well as one with a wrong colour.
TEST(Themes, EveryThemeEveryFieldAsWrittenOut) {
    // Ties each key of the expected maps to a member of theme, so that one loop can read all the
    // fields through member pointers.
    const std::pair<const char*, colorref theme::*> fields[] = {
        {"Body", &theme::Body},
        {"Header", &theme::Header},
        {"HeaderText", &theme::HeaderText},
        {"Solar", &theme::Solar},
        {"LcdBg", &theme::LcdBg},
        {"LcdText", &theme::LcdText},
        {"LcdFrame", &theme::LcdFrame},
        {"Num", &theme::Num},
        {"NumText", &theme::NumText},
        {"Op", &theme::Op},
        {"OpText", &theme::OpText},
        {"Mem", &theme::Mem},
        {"MemText", &theme::MemText},
        {"Orange", &theme::Orange},
        {"OrangeText", &theme::OrangeText},
        {"Cur", &theme::Cur},
        {"CurText", &theme::CurText},
        {"Shadow", &theme::Shadow},
        {"Strip", &theme::Strip},
        {"HeaderBtn", &theme::HeaderBtn},
        {"HeaderBtnText", &theme::HeaderBtnText},
        {"Body2", &theme::Body2},
        {"Header2", &theme::Header2},
    };
    const std::vector<theme>& all = themes();
    // Must stop the test on a mismatch, because the loop indexes kSorted with positions taken from
    // themes().
    ASSERT_EQ(all.size(), std::size(kSorted));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const sortedRow& row = kSorted[i];
        const theme& t = all[i];
        // Adds the index and name to any failure below, which would otherwise name only the field.
        SCOPED_TRACE(std::to_string(i) + " " + row.name);
        EXPECT_EQ(t.Name, row.name);
        const colours want = expectedColours(row);
        // Map keys are unique and at() throws on a missing one, so equal sizes together with the
        // loop below show that the expected map and the field list hold the same names.
        ASSERT_EQ(want.size(), std::size(fields));
        for (const auto& [field, member] : fields)
            EXPECT_EQ(hexText(t.*member), hexText(rgbHex(want.at(field)))) << field;
        EXPECT_EQ(t.HintAlpha, 0u);
        EXPECT_EQ(t.Grad, row.grad);
        EXPECT_EQ(t.Pattern, row.pattern);
        EXPECT_EQ(t.Scene, row.scene);
        EXPECT_EQ(t.Radial, row.radial);
    }
}

// The three hits are the first, a middle and the last row of kSorted. The misses differ by case,
// by a trailing space and by plain letters in place of "ış"; trKey ignores case, but the lookup
// must not.
TEST(Themes, IndexMatchesNamesByteForByte) {
    EXPECT_EQ(themeIndex("Açık gri"), 0);
    EXPECT_EQ(themeIndex("Koyu gri"), 16);
    EXPECT_EQ(themeIndex("Zebra"), 33);
    EXPECT_EQ(themeIndex("koyu gri"), -1);
    EXPECT_EQ(themeIndex("Koyu gri "), -1);
    EXPECT_EQ(themeIndex("Kis"), -1);
    EXPECT_EQ(themeIndex(""), -1);
}

TEST(TrLess, OrdersTurkishNames) {
    // Each list is strictly ascending.
    const std::vector<std::vector<const char*>> chains = {
        {"Kırmızı", "Kış", "Kiremit", "Koyu gri", "Koyu kırmızı", "Koyu yeşil", "Krem"},
        {"Açık gri", "Açık kahverengi", "Açık mavi", "Açık yeşil", "Askerî kamuflaj"},
        {"Mor", "Mor ", "Mora", "Moru", "Morz"},
        {"Cuma", "çay", "Dere", "Gül", "ğ", "Hane"},
        {"Oda", "Ödev", "Pul", "Sis", "Şiş", "Tut", "Uzun", "Üzüm"},
        {"z", "Zz", "q", "Æ"},  // letters outside the alphabet after it, by code point
    };
    // Compares neighbours in both directions, so a tie fails too. Pairs further apart are not
    // tried and rely on trLess being transitive.
    for (const auto& chain : chains) {
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            EXPECT_TRUE(trLess(chain[i], chain[i + 1])) << chain[i] << " < " << chain[i + 1];
            EXPECT_FALSE(trLess(chain[i + 1], chain[i])) << chain[i + 1] << " < " << chain[i];
        }
    }
    // Equal keys: case, the capital I as dotless ı and İ as i, circumflexes dropped.
    const std::pair<const char*, const char*> same[] = {
        {"KREM", "krem"}, {"IŞIK", "ışık"}, {"İZ", "iz"}, {"Askerî", "askeri"},
        {"Kâr", "kar"},   {"Ûmit", "umit"}, {"", ""},
    };
    // Equal order has to show in both ways: neither string is less than the other, and their keys
    // are identical.
    for (const auto& [a, b] : same) {
        EXPECT_FALSE(trLess(a, b)) << a << " < " << b;
        EXPECT_FALSE(trLess(b, a)) << b << " < " << a;
        EXPECT_EQ(trKey(a), trKey(b)) << a << " ~ " << b;
    }
}

// The 29 letters of the Turkish alphabet take 10 to 38 in order, and a space takes 1, so "Mor "
// comes before "Mora". A character outside these, such as "-" or "q", gets its code point plus
// 100, which puts it after "z".
TEST(TrKey, ValuesPerCodePoint) {
    EXPECT_EQ(trKey("abcçz"), (std::vector<int>{10, 11, 12, 13, 38}));
    EXPECT_EQ(trKey("Iİ â-Q"), (std::vector<int>{20, 21, 1, 10, '-' + 100, 'q' + 100}));
    EXPECT_EQ(trKey("€"), (std::vector<int>{0x20AC + 100}));
    // Broken UTF-8: each byte that starts no valid sequence counts as U+FFFD, and decoding
    // picks up again at the next byte.
    const int bad = 0xFFFD + 100;
    EXPECT_EQ(trKey("a\xFF"), (std::vector<int>{10, bad}));
    EXPECT_EQ(trKey("\xC3"), (std::vector<int>{bad}));
    // 0xC3 announces a second byte, but "z" cannot be one. Only the first byte is bad, and "z"
    // must still get its own key, 38. The letter also ends the hex escape; one from a to f would
    // be read as part of it.
    EXPECT_EQ(trKey("\xC3z"), (std::vector<int>{bad, 38}));
    EXPECT_EQ(trKey("\xC0\xAF"), (std::vector<int>{bad, bad}));  // overlong "/"
}

TEST(Colors, MixAndShadeTruncate) {
    struct Case {
        colorref got;
        std::uint32_t want;
    };
    const colorref c = rgbHex(0x1F3070);
    const Case cases[] = {
        {mix(rgbHex(0x000000), rgbHex(0xFFFFFF), 0.5), 0x7F7F7F},
        {mix(rgbHex(0x102030), rgbHex(0x403020), 0.25), 0x1C242C},
        {mix(c, rgbHex(0xFFFFFF), 0), 0x1F3070},
        {mix(c, rgbHex(0xFFFFFF), 1), 0xFFFFFF},
        {shade(rgbHex(0x010101), 0.5), 0x808080},
        {shade(rgbHex(0xFFFFFF), -0.5), 0x7F7F7F},
        {shade(c, 0), 0x1F3070},
        {shade(c, 1), 0xFFFFFF},
        {shade(c, -1), 0x000000},
        {shade(rgbHex(0xFF0080), 0.5), 0xFF7FBF},  // channels kept apart
    };
    for (const Case& k : cases)
        EXPECT_EQ(hexText(k.got), hexText(rgbHex(k.want)));
    EXPECT_DOUBLE_EQ(lum(rgbHex(0xFFFFFF)), 1.0);
    EXPECT_DOUBLE_EQ(lum(rgbHex(0xFF0000)), 0.299);
    // Compared as a raw number, because where both sides pass through rgbHex and hexText, a
    // matching mistake in the byte order of the two could cancel out.
    EXPECT_EQ(rgbHex(0x123456), 0x563412u);  // COLORREF: red in the low byte
    EXPECT_EQ(hexText(rgbHex(0x0A0B0C)), "#0A0B0C");
}

// The expected strings are literals rather than results of shadeOf, so a mistake made alike in
// shadeOf and shade still shows here.
TEST(SolidTheme, LacivertEveryDerivedColour) {
    const theme& t = named("Lacivert");
    struct Case {
        const char* field;
        colorref got;
        const char* want;
    };
    const Case cases[] = {
        {"Body", t.Body, "#1F3070"},           {"Body2", t.Body2, "#111A3D"},
        {"Header", t.Header, "#141F48"},       {"Header2", t.Header2, "#0D142F"},
        {"Solar", t.Solar, "#060916"},         {"LcdFrame", t.LcdFrame, "#070C1C"},
        {"OpText", t.OpText, "#1B2B64"},       {"MemText", t.MemText, "#111A3D"},
        {"Shadow", t.Shadow, "#090F23"},       {"Strip", t.Strip, "#DDDFE9"},
        {"HeaderBtn", t.HeaderBtn, "#1B2A62"}, {"HeaderText", t.HeaderText, "#FFFFFF"},
        {"LcdBg", t.LcdBg, "#C9D0C3"},         {"LcdText", t.LcdText, "#1C211D"},
        {"NumText", t.NumText, "#2A2A2A"},     {"OrangeText", t.OrangeText, "#D2141C"},
        {"CurText", t.CurText, "#7A5A10"},     {"Cur", t.Cur, "#FFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexText(c.got), c.want) << c.field;
    EXPECT_TRUE(t.Grad);
}

TEST(SolidTheme, OperatorTextSearchAndStripSide) {
    const theme& sari = named("Sarı");
    EXPECT_NEAR(lum(sari.Body), 0.693, 0.001);
    EXPECT_EQ(hexText(sari.Strip), "#322800");            // a light base gets the dark rate line
    EXPECT_EQ(hexText(sari.OpText), "#5C4900");           // stops at -0.6
    EXPECT_EQ(hexText(named("Krem").OpText), "#454137");  // runs to -0.7
    EXPECT_EQ(hexText(solidTheme("x", rgbHex(0xFFFFFF)).OpText), "#4C4C4C");
    // Every shade of black is black, and its brightness of 0 ends the search at once.
    EXPECT_EQ(hexText(solidTheme("x", rgbHex(0x000000)).OpText), "#000000");
}

TEST(PatternTheme, CamouflageColours) {
    const theme& t = named("Askerî kamuflaj");
    // The header button is the first colour lightened by 0.12: red 0x3A is 58, and 58 + 197 * 0.12
    // = 81.64 is cut to 81, or 0x51.
    EXPECT_EQ(hexText(t.HeaderBtn), "#515A3E");
    EXPECT_EQ(hexText(t.Header), "#3A4424");
    EXPECT_EQ(hexText(t.Header2), "#1E2412");
    EXPECT_EQ(hexText(t.Solar), "#1E2412");
    EXPECT_EQ(hexText(t.LcdFrame), hexText(shade(rgbHex(0x1E2412), -0.4)));
    EXPECT_EQ(hexText(t.Orange), "#EFEAD6");
    EXPECT_EQ(hexText(t.OpText), "#4A5A2A");
    EXPECT_EQ(hexText(t.MemText), hexText(shade(rgbHex(0x4A5A2A), -0.3)));
    EXPECT_EQ(hexText(t.Strip), "#F4EFD8");
}

// Lookups by name, both in themeIndex and in the tables above, can tell two themes apart only if
// no name repeats. insert() reports false in second for a repeated name, and the message then
// shows which one.
TEST(Themes, NamesAreUnique) {
    std::set<std::string> names;
    for (const theme& t : themes())
        EXPECT_TRUE(names.insert(t.Name).second) << t.Name;
}

}  // namespace
}  // namespace kalvora
