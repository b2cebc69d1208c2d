#include "keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace kalvora {
namespace {

std::vector<button> laidOut(double dpi) {
    std::vector<button> list;
    buildButtons(list);
    layout(list, dpi);
    return list;
}

const button& byId(const std::vector<button>& list, const char* id) {
    int i = index(list, id);
    EXPECT_GE(i, 0) << id;
    return list.at(static_cast<std::size_t>(i));
}

TEST(KeyTable, ShapeOfThePanel) {
    std::vector<button> list;
    list.push_back(button{"stale", "", "", 0, 0, 0, 1, 1, {}});
    buildButtons(list);
    ASSERT_EQ(list.size(), 42u);
    EXPECT_EQ(list.front().ID, "help");
    EXPECT_EQ(list[5].ID, "refresh");
    EXPECT_EQ(list.back().ID, "=");
    std::set<std::string> ids;
    std::map<int, std::pair<int, int>> rowSpan;  // Y -> leftmost X, rightmost X + W
    for (const button& b : list) {
        EXPECT_TRUE(ids.insert(b.ID).second) << b.ID;
        EXPECT_EQ(b.rc.R, 0) << b.ID;
        auto [it, fresh] = rowSpan.try_emplace(b.Y, b.X, b.X + b.W);
        if (!fresh) {
            it->second.first = std::min(it->second.first, b.X);
            it->second.second = std::max(it->second.second, b.X + b.W);
        }
    }
    for (const auto& [y, span] : rowSpan) {
        EXPECT_EQ(span.second, 482) << "row at " << y;
        if (y != 22) {
            EXPECT_EQ(span.first, 18) << "row at " << y;
        }
    }
    EXPECT_EQ(byId(list, "=").Y + byId(list, "=").H, 596);
    EXPECT_EQ(byId(list, "+").H, 124);
}

TEST(KeyTable, CurrencyRowByTheRule) {
    struct Case {
        const char* label;
        const char* hint;
        int x;
    };
    const Case cases[] = {
        {"USD/TL", "D", 18},    {"TL/USD", "⇧D", 94},   {"EURO/TL", "E", 176},
        {"TL/EURO", "⇧E", 252}, {"ALTIN/TL", "A", 334}, {"TL/ALTIN", "⇧A", 410},
    };
    std::vector<button> list = laidOut(96);
    for (int i = 0; i < 6; ++i) {
        const button& b = list[static_cast<std::size_t>(6 + i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.ID, "cur" + std::to_string(i));
        EXPECT_EQ(b.Label, cases[i].label);
        EXPECT_EQ(b.Hint, cases[i].hint);
        EXPECT_EQ(b.X, cases[i].x);
        EXPECT_EQ(b.Y, 234);
        EXPECT_EQ(b.W, 72);
        EXPECT_EQ(b.H, 46);
        EXPECT_EQ(b.Kind, 4);
    }
}

TEST(KeyTable, LabelsHintsAndKinds) {
    struct Case {
        const char* id;
        const char* label;
        const char* hint;
        int kind;
    };
    const Case cases[] = {
        {"settings", "", "", 5},  {"refresh", "KUR ↻", "F5", 5},
        {"m-", "M−", "^Q", 2},    {"sqrt", "√", "K", 2},
        {"sign", "+/−", "F9", 1}, {"back", "►", "⌫", 1},
        {"*", "×", "*", 1},       {"/", "÷", "/", 1},
        {"-", "−", "", 1},        {"c", "C", "Del", 3},
        {"ac", "AC", "Esc", 3},   {".", ",", "", 0},
        {"000", "000", "S", 0},   {"7", "7", "", 0},
        {"=", "=", "Enter", 1},
    };
    std::vector<button> list = laidOut(96);
    for (const Case& c : cases) {
        const button& b = byId(list, c.id);
        EXPECT_EQ(b.Label, c.label) << c.id;
        EXPECT_EQ(b.Hint, c.hint) << c.id;
        EXPECT_EQ(b.Kind, c.kind) << c.id;
    }
}

TEST(Layout, ScalesEdgesFromTheSums) {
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
    const Case cases[] = {
        {120, "7", {121, 420, 208, 490}},
        {120, "sign", {23, 420, 109, 490}},  // 12 pixels before "7", as at 96 dpi scaled
        {144, "7", {146, 504, 249, 588}},
        {72, "7", {97, 336, 166, 392}},  // below 96 counts as 96
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(s(100, std::nan("")), 100);
}

TEST(Hit, EdgesGapsAndTheTallPlus) {
    struct Case {
        int dpi, x, y;
        const char* id;  // nullptr: no button
    };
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

TEST(Tooltips, EveryButtonButTheDigits) {
    std::vector<button> list = laidOut(96);
    std::set<std::string> tipIds;
    for (const tipEntry& e : tipTexts) {
        EXPECT_TRUE(tipIds.insert(e.ID).second) << e.ID;
        EXPECT_GE(index(list, e.ID), 0) << e.ID;
    }
    for (const button& b : list) {
        bool digit = b.ID.size() == 1 && b.ID[0] >= '0' && b.ID[0] <= '9';
        EXPECT_EQ(tipText(b.ID).empty(), digit) << b.ID;
    }
    EXPECT_EQ(tipText("settings"), "Ayarlar: mevsime göre tema ve tuş sesleri");
    EXPECT_EQ(tipText("avg"),
              "Aritmetik ortalama: işlem satırındaki sayıların ortalamasını alır. Örnek: 19 + 24 "
              "+ 5 ORT → 16 (O)");
    EXPECT_EQ(tipText("depth"), "");
}

}  // namespace
}  // namespace kalvora
