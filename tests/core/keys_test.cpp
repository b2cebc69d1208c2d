/*
 * Checks the calculator's button table and what is derived from it: scaled edges, hit testing,
 * lookup by identifier and tooltips. buildButtons fills a list with sizes for 96 dpi, layout then
 * computes the edges for a given dpi, and hit works on the list after that, so most tests go
 * through laidOut to keep the order. Positions in the list double as button numbers, which is why
 * index and hit can be compared directly. The keys and tooltips are repeated here as literals, so
 * a change to either must be made here as well.
 */
#include "core/keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace kalvora {
namespace {

// Both calls are needed in this order: buildButtons leaves the edges at zero, and layout computes
// them for the dpi.
std::vector<button> laidOut(double dpi) {
    std::vector<button> list;
    buildButtons(list);
    layout(list, dpi);
    return list;
}

// Returns a reference into the list, valid only while that list lives. A missing id is recorded by
// EXPECT_GE, which does not stop; the -1 then becomes a huge index and at() throws, ending the
// test instead of reading outside the list.
const button& byId(const std::vector<button>& list, const char* id) {
    int i = index(list, id);
    EXPECT_GE(i, 0) << id;
    return list.at(static_cast<std::size_t>(i));
}

// The 42 buttons written out row by row, in table order.
struct listedKey {
    const char* id;
    const char* label;
    const char* hint;
    keyKind kind;
    // Position and size at 96 dpi, before any scaling.
    int x, y, w, h;
};
constexpr keyKind num = keyKind::digit, op = keyKind::operation, fn = keyKind::function,
                  clr = keyKind::clear, cur = keyKind::currency, hdr = keyKind::header;
// The order matters, since index and hit return these positions. Digit columns are 79 apart, 69
// wide and a gap of 10; rows are 68 apart, 56 high and a gap of 12. The tall plus is 56 + 12 + 56
// = 124 and fills two rows, so no key starts at 334, 540.
const listedKey kListedKeys[] = {
    {"help", "?", "F1", hdr, 456, 22, 26, 26},            // 0
    {"settings", "", "", hdr, 425, 22, 26, 26},           // 1
    {"theme", "TEMA", "F2", hdr, 370, 22, 50, 26},        // 2
    {"buttons", "BUTONLAR", "F4", hdr, 297, 22, 68, 26},  // 3
    {"font", "YAZI", "F3", hdr, 246, 22, 46, 26},         // 4
    {"refresh", "KUR ↻", "F5", hdr, 189, 22, 52, 26},     // 5
    {"cur0", "USD/TL", "D", cur, 18, 234, 72, 46},        // 6
    {"cur1", "TL/USD", "⇧D", cur, 94, 234, 72, 46},       // 7
    {"cur2", "EURO/TL", "E", cur, 176, 234, 72, 46},      // 8
    {"cur3", "TL/EURO", "⇧E", cur, 252, 234, 72, 46},     // 9
    {"cur4", "ALTIN/TL", "A", cur, 334, 234, 72, 46},     // 10
    {"cur5", "TL/ALTIN", "⇧A", cur, 410, 234, 72, 46},    // 11
    {"mc", "MC", "^L", fn, 18, 290, 57, 34},              // 12
    {"mr", "MR", "^R", fn, 85, 290, 57, 34},              // 13
    {"m-", "M−", "^Q", fn, 152, 290, 57, 34},             // 14
    {"m+", "M+", "^P", fn, 219, 290, 57, 34},             // 15
    {"sqrt", "√", "K", fn, 286, 290, 57, 34},             // 16
    {"avg", "ORT", "O", fn, 353, 290, 57, 34},            // 17
    {"gt", "GT", "G", fn, 425, 290, 57, 34},              // 18
    {"sign", "+/−", "F9", op, 18, 336, 69, 56},           // 19
    {"7", "7", "", num, 97, 336, 69, 56},                 // 20
    {"8", "8", "", num, 176, 336, 69, 56},                // 21
    {"9", "9", "", num, 255, 336, 69, 56},                // 22
    {"mu", "MU", "U", op, 334, 336, 69, 56},              // 23
    {"%", "%", "", op, 413, 336, 69, 56},                 // 24
    {"back", "►", "⌫", op, 18, 404, 69, 56},              // 25
    {"4", "4", "", num, 97, 404, 69, 56},                 // 26
    {"5", "5", "", num, 176, 404, 69, 56},                // 27
    {"6", "6", "", num, 255, 404, 69, 56},                // 28
    {"*", "×", "*", op, 334, 404, 69, 56},                // 29
    {"/", "÷", "/", op, 413, 404, 69, 56},                // 30
    {"c", "C", "Del", clr, 18, 472, 69, 56},              // 31
    {"1", "1", "", num, 97, 472, 69, 56},                 // 32
    {"2", "2", "", num, 176, 472, 69, 56},                // 33
    {"3", "3", "", num, 255, 472, 69, 56},                // 34
    {"+", "+", "", op, 334, 472, 69, 124},                // 35
    {"-", "−", "", op, 413, 472, 69, 56},                 // 36
    {"ac", "AC", "Esc", clr, 18, 540, 69, 56},            // 37
    {"0", "0", "", num, 97, 540, 69, 56},                 // 38
    {"000", "000", "S", num, 176, 540, 69, 56},           // 39
    {".", ",", "", num, 255, 540, 69, 56},                // 40
    {"=", "=", "Enter", op, 413, 540, 69, 56},            // 41
};

TEST(KeyTable, EveryButtonAsListed) {
    std::vector<button> list;
    // A leftover entry shows that buildButtons replaces the contents; appending would give 43
    // entries and fail the size check.
    list.push_back(button{"stale", "", "", keyKind::digit, 0, 0, 1, 1, {1, 1, 2, 2}});
    buildButtons(list);
    // Stops here on a mismatch, because the loop indexes both tables with the same i.
    ASSERT_EQ(list.size(), std::size(kListedKeys));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const button& b = list[i];
        const listedKey& k = kListedKeys[i];
        SCOPED_TRACE(std::to_string(i) + " " + k.id);
        EXPECT_EQ(b.ID, k.id);
        EXPECT_EQ(b.Label, k.label);
        EXPECT_EQ(b.Hint, k.hint);
        EXPECT_EQ(b.Kind, k.kind);
        EXPECT_EQ((std::vector<int>{b.X, b.Y, b.W, b.H}), (std::vector<int>{k.x, k.y, k.w, k.h}));
        EXPECT_EQ((std::vector<int>{b.rc.L, b.rc.T, b.rc.R, b.rc.B}),
                  (std::vector<int>{0, 0, 0, 0}));
    }
}

TEST(Layout, ScalesEdgesFromTheSums) {
    // At 96 dpi the scale is 1, so the edges are the table's own sums.
    for (const button& b : laidOut(96)) {
        EXPECT_EQ(b.rc.L, b.X) << b.ID;
        EXPECT_EQ(b.rc.T, b.Y) << b.ID;
        EXPECT_EQ(b.rc.R, b.X + b.W) << b.ID;
        EXPECT_EQ(b.rc.B, b.Y + b.H) << b.ID;
    }
    struct Case {
        int dpi;
        const char* id;
        rect rc;
    };
    // An edge is scaled once from its unscaled sum, not built from a scaled position plus a scaled
    // size. For "7" at 120 dpi the right edge is (97 + 69) x 1.25 = 207.5, rounded to 208; scaling
    // the parts gives 121 + 86 = 207, a pixel short.
    const Case cases[] = {
        {120, "7", {121, 420, 208, 490}},
        {120, "sign", {23, 420, 109, 490}},  // 12 pixels before "7", as at 96 dpi scaled
        {144, "7", {146, 504, 249, 588}},
        {72, "7", {97, 336, 166, 392}},  // below 96 counts as 96
    };
    for (const Case& c : cases) {
        // The list is a temporary that lives to the end of this statement, so the rectangle is
        // copied out of it.
        const rect got = byId(laidOut(c.dpi), c.id).rc;
        EXPECT_EQ((std::vector<int>{got.L, got.T, got.R, got.B}),
                  (std::vector<int>{c.rc.L, c.rc.T, c.rc.R, c.rc.B}))
            << c.id << " at " << c.dpi;
    }
    EXPECT_EQ(s(18, 120), 23);  // 22.5 rounds up
    EXPECT_EQ(s(69, 120), 86);  // so s(18) + s(69) = 109 by chance; s(87) is what layout uses
    EXPECT_EQ(s(1, 144), 2);
    EXPECT_EQ(s(0, 500), 0);
    EXPECT_EQ(s(100, 0), 100);
    // NaN fails every ordering comparison, so a lone test for below 96 would let it through.
    EXPECT_EQ(s(100, std::nan("")), 100);
}

TEST(Hit, EdgesGapsAndTheTallPlus) {
    struct Case {
        int dpi, x, y;
        const char* id;  // nullptr: no button
    };
    // Left and top edges belong to a button, right and bottom edges do not: at 96 dpi "7" covers x
    // 97 to 165 and y 336 to 391. At 120 dpi "sign" ends before 109 and "7" begins at 121, so x
    // 109 to 120 hits nothing.
    const Case cases[] = {
        {96, 97, 336, "7"},        {96, 165, 391, "7"},     {96, 166, 336, nullptr},
        {96, 97, 392, nullptr},    {96, 96, 336, nullptr},  {96, 170, 350, nullptr},
        {96, 100, 395, nullptr},   {96, 250, 150, nullptr}, {96, 100, 30, nullptr},
        {96, 456, 22, "help"},     {96, 481, 47, "help"},   {96, 452, 30, nullptr},
        {96, 425, 30, "settings"}, {96, 334, 472, "+"},     {96, 340, 580, "+"},
        {96, 402, 595, "+"},       {96, 403, 595, nullptr}, {96, 334, 596, nullptr},
        {96, 413, 540, "="},       {96, 10, 10, nullptr},   {96, -1, -1, nullptr},
        {120, 109, 450, nullptr},  {120, 108, 450, "sign"}, {120, 121, 450, "7"},
        {120, 120, 450, nullptr},  {120, 207, 489, "7"},    {120, 208, 489, nullptr},
        {120, 207, 490, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<button> list = laidOut(c.dpi);
        // An id that index cannot find would also give -1 and pass for a miss, so the ids in the
        // cases must match the table's spelling.
        int want = c.id ? index(list, c.id) : -1;
        EXPECT_EQ(hit(list, c.x, c.y), want) << c.x << "," << c.y << " at " << c.dpi;
    }
    EXPECT_EQ(hit({}, 100, 400), -1);
}

TEST(Index, FirstExactIdentifier) {
    std::vector<button> list = laidOut(96);
    EXPECT_EQ(index(list, "help"), 0);
    EXPECT_EQ(index(list, "cur0"), 6);
    EXPECT_EQ(index(list, "+"), 35);
    EXPECT_EQ(index(list, "="), 41);
    EXPECT_EQ(index(list, "depth"), -1);  // Shift+F4 has no key of its own
    EXPECT_EQ(index(list, "HELP"), -1);
    EXPECT_EQ(index(list, ""), -1);
}

TEST(Tooltips, EveryTextAsListed) {
    const std::map<std::string, std::string> listed = {
        {"help", "Yardım ve klavye kısayolları (F1)"},
        {"settings",
         "Ayarlar: mevsime göre tema, tuş sesleri, kağıt rulo kaydı, ondalık basamak, yuvarlama, "
         "KDV oranı, her zaman üstte, bellek ve GT'nin saklanması"},
        {"theme", "Tema seçer (F2: sonraki tema)"},
        {"font", "Ekran yazısını seçer (F3)"},
        {"buttons", "Butonların biçimini ve derinliğini seçer (F4, Shift+F4)"},
        {"refresh", "Kurları hemen yeniler (F5)"},
        {"cur0", "Ekrandaki dolar tutarını TL'ye çevirir (D)"},
        {"cur1", "Ekrandaki TL tutarını dolara çevirir (Shift+D)"},
        {"cur2", "Ekrandaki euro tutarını TL'ye çevirir (E)"},
        {"cur3", "Ekrandaki TL tutarını euroya çevirir (Shift+E)"},
        {"cur4", "Ekrandaki gram altını TL'ye çevirir (A)"},
        {"cur5", "Ekrandaki TL tutarını gram altına çevirir (Shift+A)"},
        {"mc", "Belleği siler (Ctrl+L)"},
        {"mr", "Bellekteki sayıyı ekrana getirir (Ctrl+R)"},
        {"m-", "Ekrandaki sayıyı bellekten çıkarır (Ctrl+Q)"},
        {"m+", "Ekrandaki sayıyı belleğe ekler (Ctrl+P)"},
        {"sqrt", "Karekök alır (K)"},
        {"gt", "Genel toplamı gösterir. İki kez basınca sıfırlanır (G)"},
        {"avg",
         "Aritmetik ortalama: işlem satırındaki sayıların ortalamasını alır. Örnek: 19 + 24 + 5 "
         "ORT → 16 (O)"},
        {"sign", "Sayının işaretini değiştirir (F9)"},
        {"mu", "Maliyet ve kâr marjından satış fiyatı hesaplar (U)"},
        {"%", "Yüzde hesaplar (%)"},
        {"back", "Son girilen rakamı siler (Backspace)"},
        {"*", "Çarpma (*)"},
        {"/", "Bölme (/)"},
        {"+", "Toplama (+)"},
        {"-", "Çıkarma (-)"},
        {"c", "Son girilen sayıyı siler, işlem korunur (Delete)"},
        {"ac", "Hesabı tamamen temizler. Bellek korunur (Esc)"},
        {"000", "Üç sıfır ekler (S)"},
        {".", "Ondalık virgülü koyar (, veya .)"},
        {"=", "Sonucu gösterir (Enter)"},
    };
    std::map<std::string, std::string> table;
    // emplace reports false for a second entry with the same ID, which a plain assignment would
    // hide.
    for (const tipEntry& e : tipTexts())
        EXPECT_TRUE(table.emplace(e.ID, e.Text).second) << e.ID;
    // Comparing whole maps catches a missing, an extra and a changed text alike, whatever order
    // the entries come in.
    EXPECT_EQ(table, listed);
    // The map comparison never calls the lookup, so tipText is checked on its own.
    for (const auto& [id, text] : listed)
        EXPECT_EQ(tipText(id), text) << id;
    // Every other button, that is every digit key, has none; nor has an unknown identifier.
    for (const button& b : laidOut(96)) {
        if (!listed.count(b.ID)) {
            EXPECT_EQ(tipText(b.ID), "") << b.ID;
        }
    }
    EXPECT_EQ(tipText("depth"), "");
    EXPECT_EQ(tipText(""), "");
}

}  // namespace
}  // namespace kalvora
