/*
 * Builds the table of colour themes once and looks themes up in it by name. Three sources feed the
 * table: themes spelled out colour by colour, themes derived from one base colour by solidTheme,
 * and themes derived from seven colours by patternTheme. buildThemes joins them and sorts the
 * result with trLess, which compares the Turkish collation keys that trKey makes. The first call
 * of themes() triggers all this; later calls, and themeIndex, read the same unchanging table.
 */
#include "core/themes.h"

#include <algorithm>
#include <array>
#include <boost/locale/utf.hpp>
#include <cstddef>

namespace kalvora {

namespace {

// solidTheme and patternTheme share these five colours. The literal rows carry their own values,
// so a change here does not reach the nine themes written out below.
constexpr colorref kWhite = rgbHex(0xFFFFFF);
constexpr colorref kLcdBg = rgbHex(0xC9D0C3);
constexpr colorref kLcdText = rgbHex(0x1C211D);
constexpr colorref kRedText = rgbHex(0xD2141C);
constexpr colorref kGoldText = rgbHex(0x7A5A10);

// The nine themes written out colour by colour, one row per field, one column per theme.
constexpr std::size_t kLiteralCount = 9;
// Position i means the same theme here, in each row of kLiteralRows and in the Grad, Pattern and
// Radial tables, so adding, removing or moving a theme must be done at the same place in all of
// them.
const char* const kLiteralNames[kLiteralCount] = {
    "Koyu gri", "Açık gri",     "Beyaz", "Koyu kırmızı", "Düz beyaz",
    "Siyah",    "Deniz mavisi", "Zebra", "Leopar",
};

struct literalRow {
    colorref theme::*field;
    // A row given fewer than nine values still compiles, and the missing ones become 0, which is
    // black.
    std::uint32_t rrggbb[kLiteralCount];
};

// clang-format off
const literalRow kLiteralRows[] = {
    {&theme::Body,          {0x4B4844, 0xBDBCB8, 0xF5F5F3, 0x8C1A1F, 0xFFFFFF, 0x2B2B2B, 0x5FC0E3, 0xF6F6F3, 0xD9A055}},
    {&theme::Body2,         {0x000000, 0x000000, 0x000000, 0x4A080B, 0x000000, 0x050505, 0x0A5A87, 0xF6F6F3, 0xC4873D}},
    {&theme::Header,        {0x2B2B2D, 0x8E8D8A, 0xDDDDD9, 0x5C0C10, 0xFFFFFF, 0x141414, 0x0A4B70, 0x2C2C2C, 0x4A2C12}},
    {&theme::Header2,       {0x000000, 0x000000, 0x000000, 0x3A0507, 0x000000, 0x000000, 0x04263B, 0x050505, 0x24150A}},
    {&theme::HeaderText,    {0xF2F2F2, 0xFFFFFF, 0x333333, 0xFFF1F1, 0x222222, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF3DF}},
    {&theme::Solar,         {0x3A2A22, 0x4A3A30, 0x5A4A3E, 0x2A0A08, 0x5A4A3E, 0x1C1C1C, 0x03192A, 0x1A1A1A, 0x1E1208}},
    {&theme::LcdBg,         {0xC9D0C3, 0xCDD3C6, 0xD3D9CD, 0xC9D0C3, 0xD3D9CD, 0xC9D0C3, 0xC9D0C3, 0xC9D0C3, 0xC9D0C3}},
    {&theme::LcdText,       {0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D, 0x1C211D}},
    {&theme::LcdFrame,      {0x1E1E20, 0x6E6D6A, 0xB9B9B4, 0x260405, 0xD6D6D2, 0x000000, 0x03192A, 0x000000, 0x1E1208}},
    {&theme::Num,           {0xA49C91, 0xF3F2EE, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {&theme::NumText,       {0xFFFFFF, 0x2A2A2A, 0x222222, 0x2A2A2A, 0x222222, 0x1A1A1A, 0x1F2A30, 0x1A1A1A, 0x2A1A0C}},
    {&theme::Op,            {0x393735, 0x6E6D6A, 0xE3E3DF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {&theme::OpText,        {0xFFFFFF, 0xFFFFFF, 0x222222, 0x8C1A1F, 0x222222, 0x1A1A1A, 0x0A4B70, 0x1A1A1A, 0x7A4416}},
    {&theme::Mem,           {0x393735, 0x6E6D6A, 0xE3E3DF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {&theme::MemText,       {0xFFFFFF, 0xFFFFFF, 0x222222, 0x5C0C10, 0x444444, 0x3A3A3A, 0x0A3A58, 0x333333, 0x4A2C12}},
    {&theme::Orange,        {0xE8701C, 0xE8701C, 0xF07A26, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {&theme::OrangeText,    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xD2141C, 0xD2141C, 0xD2141C, 0xD2141C, 0xD2141C, 0xC0161C}},
    {&theme::Cur,           {0x5E5444, 0x8C7A4C, 0xF1E4BF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFF8EC}},
    {&theme::CurText,       {0xFFE7AE, 0xFFFFFF, 0x4A3B10, 0x7A5A10, 0x7A5A10, 0x7A5A10, 0x7A5A10, 0x7A5A10, 0x7A5A10}},
    {&theme::Shadow,        {0x252321, 0x8E8D89, 0xC6C6C1, 0x2E0406, 0xE4E4E0, 0x000000, 0x04263B, 0x000000, 0x3A220E}},
    {&theme::Strip,         {0xDCD8D0, 0x2E2E2E, 0x444444, 0xFFE3E3, 0x444444, 0xE8E8E8, 0xFFFFFF, 0xFFFFFF, 0xFFF3DF}},
    {&theme::HeaderBtn,     {0x434345, 0x7A7976, 0xEDEDEA, 0x7A1418, 0xF2F2F0, 0x333333, 0x0E6A9C, 0x3A3A3A, 0x6A4220}},
    {&theme::HeaderBtnText, {0xEDEDED, 0xFFFFFF, 0x333333, 0xFFFFFF, 0x333333, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
};
// clang-format on

const bool kLiteralGrad[kLiteralCount] = {false, false, false, true, false, true, true, true, true};
const themePattern kLiteralPattern[kLiteralCount] = {
    themePattern::none, themePattern::none,  themePattern::none,
    themePattern::none, themePattern::none,  themePattern::none,
    themePattern::none, themePattern::zebra, themePattern::leopard};
const bool kLiteralRadial[kLiteralCount] = {false, false, false, false, false,
                                            false, true,  false, false};

// One base colour is all such a theme stores; solidTheme works out the rest, so a new entry needs
// only a name and a colour.
struct solidBase {
    const char* name;
    std::uint32_t rrggbb;
};

// clang-format off
const solidBase kSolidBases[] = {
    {"Açık kahverengi", 0xA87B52},
    {"Açık mavi",       0xA3D5F7},
    {"Açık yeşil",      0x6DBE57},
    {"Bordo",           0x7A1028},
    {"Füme",            0x4A4E55},
    {"Kavuniçi",        0xF4864E},
    {"Kırmızı",         0xE01B24},
    {"Kiremit",         0xB4553A},
    {"Koyu yeşil",      0x0F5A2E},
    {"Krem",            0xE9D9B8},
    {"Lacivert",        0x1F3070},
    {"Mavi",            0x3A86DD},
    {"Mor",             0x5B2A86},
    {"Parlak pembe",    0xFF2E97},
    {"Pembe",           0xD94A86},
    {"Sarı",            0xE6B800},
    {"Turkuaz",         0x12A0A6},
    {"Turuncu",         0xD9661A},
    {"Yeşil",           0x1E7A3C},
};
// clang-format on

struct patternDef {
    const char* name;
    themePattern pattern;
    bool scene;
    // In the order of patternTheme's c1 to c7: body and header, their second colour, key faces,
    // number labels, operator labels, key shadow, strip. For "Kış" the key faces are thus 0xFFFFFF
    // and the operator labels 0x1F5B8A.
    std::uint32_t c[7];
};

// clang-format off
const patternDef kPatternDefs[] = {
    {"Askerî kamuflaj", themePattern::camouflage,  false, {0x3A4424, 0x1E2412, 0xEFEAD6, 0x2F3A1C, 0x4A5A2A, 0x1A2010, 0xF4EFD8}},
    {"Kış",             themePattern::winter,      true,  {0x2D6B9A, 0x15405F, 0xFFFFFF, 0x1F2A33, 0x1F5B8A, 0x10304A, 0xFFFFFF}},
    {"Bahar",           themePattern::spring,      true,  {0xC2185B, 0x7E0F45, 0xFFFFFF, 0x3A2A30, 0xAD1457, 0x7E0F45, 0xFFFFFF}},
    {"Yaz",             themePattern::summer,      true,  {0xC6370E, 0x7F1D06, 0xFFFFFF, 0x3A2A20, 0xD84315, 0x7F1D06, 0xFFFFFF}},
    {"Sonbahar",        themePattern::autumn,      true,  {0x5D3A1A, 0x33200D, 0xFFF8EC, 0x2A1A0C, 0x7A4416, 0x2E1C0B, 0xFFF3DF}},
    {"Gece",            themePattern::night,       true,  {0x13244F, 0x050A18, 0xFFFFFF, 0x1A1F2E, 0x1F3070, 0x000000, 0xFFFFFF}},
};
// clang-format on

std::vector<theme> buildThemes() {
    std::vector<theme> all;
    for (std::size_t i = 0; i < kLiteralCount; ++i) {
        theme t;
        t.Name = kLiteralNames[i];
        // Each row names a member of theme through a pointer, so a further colour needs only a new
        // row. Members without a row, such as HintAlpha and Scene, keep the values a new theme
        // starts with.
        for (const literalRow& row : kLiteralRows)
            t.*row.field = rgbHex(row.rrggbb[i]);
        t.Grad = kLiteralGrad[i];
        t.Pattern = kLiteralPattern[i];
        t.Radial = kLiteralRadial[i];
        all.push_back(std::move(t));
    }
    for (const solidBase& b : kSolidBases)
        all.push_back(solidTheme(b.name, rgbHex(b.rrggbb)));
    for (const patternDef& p : kPatternDefs) {
        all.push_back(patternTheme(p.name, p.pattern, p.scene, rgbHex(p.c[0]), rgbHex(p.c[1]),
                                   rgbHex(p.c[2]), rgbHex(p.c[3]), rgbHex(p.c[4]), rgbHex(p.c[5]),
                                   rgbHex(p.c[6])));
    }
    // The sources are joined in table order, so the sort alone makes the list alphabetical: "Açık
    // gri" from the first table ends up directly before "Açık kahverengi" from the second. Names
    // with equal keys would stay in the order they were added.
    std::stable_sort(all.begin(), all.end(),
                     [](const theme& a, const theme& b) { return trLess(a.Name, b.Name); });
    return all;
}

// The Turkish alphabet in order; letter i has the collation value 10 + i.
constexpr std::array<char32_t, 29> kAlphabet = {
    U'a', U'b', U'c', U'ç', U'd', U'e', U'f', U'g', U'ğ', U'h', U'ı', U'i', U'j', U'k', U'l',
    U'm', U'n', U'o', U'ö', U'p', U'r', U's', U'ş', U't', U'u', U'ü', U'v', U'y', U'z',
};

char32_t foldTurkish(char32_t c) {
    switch (c) {
        case U'I':
            return U'ı';
        case U'Â':
        case U'â':
            return U'a';
        case U'Î':
        case U'î':
        case U'İ':
            return U'i';
        case U'Û':
        case U'û':
            return U'u';
        case U'Ç':
            return U'ç';
        case U'Ğ':
            return U'ğ';
        case U'Ö':
            return U'ö';
        case U'Ş':
            return U'ş';
        case U'Ü':
            return U'ü';
        default:
            break;
    }
    if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    return c;
}

}  // namespace

// The key faces are white whatever the base; the base shows in the body, header, shadow and strip
// and in the operator and memory labels. Pattern, Scene and Radial are left as a new theme has
// them.
theme solidTheme(const std::string& name, colorref base) {
    theme t;
    t.Name = name;
    t.Body = base;
    t.Body2 = shade(base, -0.45);
    t.Header = shade(base, -0.35);
    t.Header2 = shade(base, -0.58);
    t.HeaderText = kWhite;
    t.Solar = shade(base, -0.8);
    t.LcdBg = kLcdBg;
    t.LcdText = kLcdText;
    t.LcdFrame = shade(base, -0.75);
    t.Num = kWhite;
    t.NumText = rgbHex(0x2A2A2A);
    // Operator labels: the lightest shade of the base, in steps of 0.1, that is dark enough to
    // read on a white key, trying -0.1, -0.2, ... -0.7 (by repeated subtraction). Even white is
    // dark enough at -0.7, so the bound on the factor never ends the search; it only bounds it.
    colorref opText = shade(base, -0.1);
    // The condition judges the shade chosen so far, before d is applied. A base that is dark
    // enough at -0.1 never enters the body; one that first reaches 0.33 or less at -0.3 stops
    // there, although d has already moved on to -0.4.
    for (double d = -0.2; lum(opText) > 0.33 && d > -0.8; d -= 0.1)
        opText = shade(base, d);
    t.Op = kWhite;
    t.OpText = opText;
    t.Mem = kWhite;
    t.MemText = shade(base, -0.45);
    t.Orange = kWhite;
    t.OrangeText = kRedText;
    t.Cur = kWhite;
    t.CurText = kGoldText;
    t.Shadow = shade(base, -0.68);
    // The strip has to stand out from the body, so a darker base, up to 0.55, gets a light tint
    // and a brighter one gets a deep shade.
    t.Strip = lum(base) <= 0.55 ? shade(base, 0.85) : shade(base, -0.78);
    t.HeaderBtn = shade(base, -0.12);
    t.HeaderBtnText = kWhite;
    t.HintAlpha = 0;
    t.Grad = true;
    return t;
}

// Unlike solidTheme, this takes most colours as given and derives only the LCD frame, the memory
// labels and the header buttons. Body and header share one pair of colours, and the five kinds of
// key share one face.
theme patternTheme(const std::string& name, themePattern pattern, bool scene, colorref c1,
                   colorref c2, colorref c3, colorref c4, colorref c5, colorref c6, colorref c7) {
    theme t;
    t.Name = name;
    t.Pattern = pattern;
    t.Scene = scene;
    t.Body = t.Header = c1;
    t.Body2 = t.Header2 = t.Solar = c2;
    t.HeaderText = kWhite;
    t.LcdBg = kLcdBg;
    t.LcdText = kLcdText;
    t.LcdFrame = shade(c2, -0.4);
    t.Num = t.Op = t.Mem = t.Orange = t.Cur = c3;
    t.NumText = c4;
    t.OpText = c5;
    t.MemText = shade(c5, -0.3);
    t.OrangeText = kRedText;
    t.CurText = kGoldText;
    t.Shadow = c6;
    t.Strip = c7;
    t.HeaderBtn = shade(c1, 0.12);
    t.HeaderBtnText = kWhite;
    t.HintAlpha = 0;
    t.Grad = true;
    t.Radial = false;
    return t;
}

// Turns UTF-8 text into one number per code point, to be compared in order. A space gives 1,
// letters give 10 to 38, and anything else its code plus 100, which puts it after z. "Kış" becomes
// 23, 20, 32 and "Kırmızı" begins 23, 20, 30, so "Kırmızı" comes first.
std::vector<int> trKey(std::string_view s) {
    namespace utf = boost::locale::utf;
    std::vector<int> key;
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (p != end) {
        const char* start = p;
        utf::code_point cp = utf::utf_traits<char>::decode(p, end);
        // Bad input still gets a key: the byte at start counts as U+FFFD, key 65633, and decoding
        // resumes at the very next byte, wherever decode left p. A valid letter after a stray byte
        // is therefore kept, and each round moves on by at least one byte, so the loop ends.
        if (cp == utf::illegal || cp == utf::incomplete) {
            cp = 0xFFFD;
            p = start + 1;
        }
        char32_t c = foldTurkish(static_cast<char32_t>(cp));
        auto letter = std::find(kAlphabet.begin(), kAlphabet.end(), c);
        if (letter != kAlphabet.end())
            key.push_back(10 + static_cast<int>(letter - kAlphabet.begin()));
        else if (c == U' ')
            key.push_back(1);
        else
            key.push_back(static_cast<int>(c) + 100);
    }
    return key;
}

// A name that is the beginning of another comes first. Names that differ only in case or
// circumflex have equal keys, so neither is less; this is an ordering, not a test for equal names.
bool trLess(std::string_view a, std::string_view b) {
    std::vector<int> ka = trKey(a);
    std::vector<int> kb = trKey(b);
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
}

// The table is built at the first call, which the language makes safe between threads, and lives
// to the end of the run, so references into it stay valid. buildThemes must not call this
// function, since the table would still be under construction.
const std::vector<theme>& themes() {
    static const std::vector<theme> table = buildThemes();
    return table;
}

// The match is byte for byte, without trKey's folding, so "zebra" does not find "Zebra" and gives
// -1. The index is a place in the sorted table and shifts when a theme is added before it; the
// name is what stays the same.
int themeIndex(std::string_view name) {
    const std::vector<theme>& all = themes();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].Name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace kalvora
