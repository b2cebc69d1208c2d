// The decimal selector, the rounding switch and the KDV rate in the shell: their keys (F7,
// Shift+F7, F8), the three submenus of the settings menu, and what each change says. Every
// change is saved at once and acts from the calculator's next result on.
#include <iterator>

#include "core/calc.h"
#include "core/code.h"
#include "core/decimals.h"
#include "core/format.h"
#include "core/settings.h"
#include "ui/app.h"

namespace kalvora {
namespace {

// Menu item ids: the decimals in code order from 400, the rounding from 410, the KDV rates from
// 420 (%1, %10, %20, the rate in use when it is none of them, the number on display).
constexpr int decimalsItem = 400;
constexpr int roundingItem = 410;
constexpr int kdvItem = 420;
constexpr int ownRateItem = 423;
constexpr int displayRateItem = 424;

const char* const decimalTexts[] = {"F (serbest)", "0", "2", "3", "4", "A (kuruş girişi)"};
const char* const roundingTexts[] = {"5/4 (en yakın)", "Yukarı (↑)", "Aşağı (↓)"};
const char* const roundingSaid[] = {"Yuvarlama: 5/4.", "Yuvarlama: yukarı.", "Yuvarlama: aşağı."};
const int standardRates[] = {1, 10, 20};

menuItem submenu(std::string text, std::vector<menuItem> items) {
    menuItem m;
    m.text = std::move(text);
    m.items = std::move(items);
    return m;
}

std::string decimalsSaid(decimalMode mode) {
    if (mode == decimalMode::free) return "Ondalık: serbest.";
    if (mode == decimalMode::kurus) return "Ondalık: kuruş girişi (A).";
    return std::string("Ondalık: ") + decimalNames[code(mode)] + " basamak.";
}

}  // namespace

void app::setDecimals(decimalMode mode) {
    if (!inTable(mode, decimalNames)) return;
    calc->Decimals = mode;
    changeSettings([&](Settings& settings) { settings.Decimals = mode; });
    save();
    say(decimalsSaid(mode));
}

void app::setRounding(roundingMode rounding) {
    if (!inTable(rounding, roundingNames)) return;
    calc->Rounding = rounding;
    changeSettings([&](Settings& settings) { settings.Rounding = rounding; });
    save();
    say(roundingSaid[code(rounding)]);
}

void app::setKdvRate(const Rat& rate) {
    if (!validKdvRate(rate)) return;
    calc->Kdv = rate;
    changeSettings([&](Settings& settings) { settings.Kdv = rate; });
    save();
    say("KDV oranı: %" + kdvRateText(rate) + ".");
}

void app::stepDecimals() {
    setDecimals(nextCode(calc->Decimals, decimalNames));
}

void app::stepRounding() {
    setRounding(nextCode(calc->Rounding, roundingNames));
}

void app::stepKdvRate() {
    // %1 → %10 → %20 → %1; a rate of the user's own steps to %1.
    Rat next(standardRates[0]);
    for (std::size_t i = 0; i + 1 < std::size(standardRates); ++i)
        if (calc->Kdv == standardRates[i]) next = standardRates[i + 1];
    setKdvRate(next);
}

menuItem app::decimalsMenu() const {
    std::vector<menuItem> items;
    for (int i = 0; i < static_cast<int>(decimalNames.size()); ++i)
        items.push_back(choice(decimalsItem + i, decimalTexts[i], i == code(calc->Decimals)));
    return submenu("Ondalık basamak", std::move(items));
}

menuItem app::roundingMenu() const {
    std::vector<menuItem> items;
    for (int i = 0; i < static_cast<int>(roundingNames.size()); ++i)
        items.push_back(choice(roundingItem + i, roundingTexts[i], i == code(calc->Rounding)));
    return submenu("Yuvarlama", std::move(items));
}

menuItem app::kdvMenu() const {
    std::vector<menuItem> items;
    bool standard = false;
    for (int i = 0; i < static_cast<int>(std::size(standardRates)); ++i) {
        const bool current = calc->Kdv == standardRates[i];
        standard = standard || current;
        items.push_back(choice(kdvItem + i, "%" + itoaInt(standardRates[i]), current));
    }
    // A rate the user gave stays in sight, checked, while it is in use.
    if (!standard) items.push_back(choice(ownRateItem, "%" + kdvRateText(calc->Kdv), true));
    items.push_back(choice(displayRateItem, "Ekrandaki sayı (%…)", false));
    return submenu("KDV oranı", std::move(items));
}

bool app::chooseDecimalItem(int id) {
    if (id >= decimalsItem && id < decimalsItem + static_cast<int>(decimalNames.size())) {
        setDecimals(static_cast<decimalMode>(id - decimalsItem));
    } else if (id >= roundingItem && id < roundingItem + static_cast<int>(roundingNames.size())) {
        setRounding(static_cast<roundingMode>(id - roundingItem));
    } else if (id >= kdvItem && id < kdvItem + static_cast<int>(std::size(standardRates))) {
        setKdvRate(Rat(standardRates[id - kdvItem]));
    } else if (id == ownRateItem) {
        setKdvRate(calc->Kdv);
    } else if (id == displayRateItem) {
        const Rat shown = calc->Current();
        if (calc->Err.empty() && validKdvRate(shown))
            setKdvRate(shown);
        else
            say("KDV oranı 0 ile 100 arasında olmalı.");
    } else {
        return false;
    }
    return true;
}

}  // namespace kalvora
