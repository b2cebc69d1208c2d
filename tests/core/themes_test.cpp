#include "themes.h"

#include <gtest/gtest.h>

#include <set>

namespace kalvora {
namespace {

const theme& named(const char* name) {
    int i = themeIndex(name);
    EXPECT_GE(i, 0) << name;
    return themes().at(static_cast<std::size_t>(i));
}

TEST(Themes, TableIsSortedTheTurkishWayWithItsKinds) {
    struct Row {
        const char* name;
        bool grad;
        int pattern;
        bool scene;
        bool radial;
    };
    const Row rows[] = {
        {"Açık gri", false, 0, false, false},
        {"Açık kahverengi", true, 0, false, false},
        {"Açık mavi", true, 0, false, false},
        {"Açık yeşil", true, 0, false, false},
        {"Askerî kamuflaj", true, 3, false, false},
        {"Bahar", true, 5, true, false},
        {"Beyaz", false, 0, false, false},
        {"Bordo", true, 0, false, false},
        {"Deniz mavisi", true, 0, false, true},
        {"Düz beyaz", false, 0, false, false},
        {"Füme", true, 0, false, false},
        {"Gece", true, 8, true, false},
        {"Kavuniçi", true, 0, false, false},
        {"Kırmızı", true, 0, false, false},
        {"Kış", true, 4, true, false},
        {"Kiremit", true, 0, false, false},
        {"Koyu gri", false, 0, false, false},
        {"Koyu kırmızı", true, 0, false, false},
        {"Koyu yeşil", true, 0, false, false},
        {"Krem", true, 0, false, false},
        {"Lacivert", true, 0, false, false},
        {"Leopar", true, 2, false, false},
        {"Mavi", true, 0, false, false},
        {"Mor", true, 0, false, false},
        {"Parlak pembe", true, 0, false, false},
        {"Pembe", true, 0, false, false},
        {"Sarı", true, 0, false, false},
        {"Siyah", true, 0, false, false},
        {"Sonbahar", true, 7, true, false},
        {"Turkuaz", true, 0, false, false},
        {"Turuncu", true, 0, false, false},
        {"Yaz", true, 6, true, false},
        {"Yeşil", true, 0, false, false},
        {"Zebra", true, 1, false, false},
    };
    const std::vector<theme>& all = themes();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(all[i].Name, rows[i].name);
        EXPECT_EQ(all[i].Grad, rows[i].grad);
        EXPECT_EQ(all[i].Pattern, rows[i].pattern);
        EXPECT_EQ(all[i].Scene, rows[i].scene);
        EXPECT_EQ(all[i].Radial, rows[i].radial);
        EXPECT_EQ(all[i].HintAlpha, 0u);
    }
}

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
    for (const auto& [a, b] : same) {
        EXPECT_FALSE(trLess(a, b)) << a << " < " << b;
        EXPECT_FALSE(trLess(b, a)) << b << " < " << a;
        EXPECT_EQ(trKey(a), trKey(b)) << a << " ~ " << b;
    }
}

TEST(TrKey, ValuesPerCodePoint) {
    EXPECT_EQ(trKey("abcçz"), (std::vector<int>{10, 11, 12, 13, 38}));
    EXPECT_EQ(trKey("Iİ â-Q"), (std::vector<int>{20, 21, 1, 10, '-' + 100, 'q' + 100}));
    EXPECT_EQ(trKey("€"), (std::vector<int>{0x20AC + 100}));
    // Broken UTF-8: each byte that starts no valid sequence counts as U+FFFD, and decoding
    // picks up again at the next byte.
    const int bad = 0xFFFD + 100;
    EXPECT_EQ(trKey("a\xFF"), (std::vector<int>{10, bad}));
    EXPECT_EQ(trKey("\xC3"), (std::vector<int>{bad}));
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
    EXPECT_EQ(rgbHex(0x123456), 0x563412u);  // COLORREF: red in the low byte
    EXPECT_EQ(hexText(rgbHex(0x0A0B0C)), "#0A0B0C");
}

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
    EXPECT_EQ(hexText(solidTheme("x", rgbHex(0x000000)).OpText), "#000000");
}

TEST(PatternTheme, CamouflageColours) {
    const theme& t = named("Askerî kamuflaj");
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

TEST(Themes, NamesAreUnique) {
    std::set<std::string> names;
    for (const theme& t : themes())
        EXPECT_TRUE(names.insert(t.Name).second) << t.Name;
}

}  // namespace
}  // namespace kalvora
