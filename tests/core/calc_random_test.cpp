// A long reproducible random walk over every key and conversion, with the calculator's
// invariants checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

#include "core/calc.h"
#include "core/format.h"
#include "tests/core/calc_keys.h"

namespace kalvora {
namespace {

namespace mp = boost::multiprecision;
using calctest::R;

const char* const kDigitKeys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "000", "."};
const char* const kOtherKeys[] = {"+", "-", "*", "/", "=", "%", "c", "ac", "back", "sign", "sqrt",
                                  "avg", "gt", "mu", "m+", "m-", "mr", "mc", "", "x", "cur0",
                                  "==", "C", "gtgt", "00", "+ ",
                                  // Repeated presses make the big values that the limits are about.
                                  "=", "=", "*", "*", "m+", "gt"};

int digitsShown(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

std::string historyText(const std::deque<std::string>& history) {
    std::string text;
    for (const std::string& step : history)
        text += "[" + step + "] ";
    return text;
}

TEST(CalcRandomKeys, InvariantsHoldAfterEveryKey) {
    const Rat rates[] = {R("34.1234"), R("3456.78"), R("0"),      R("-2.5"),
                         R("17/3"),    R("1/7"),     R("0.0001"), R("123456789.5")};
    const char* const units[] = {"USD", "EURO", "gr altın", "TL"};
    const BigInt storedScale = Pow10(kStoredDecimals);
    constexpr int kSteps = 40000;

    std::mt19937 rng(20240611);  // fixed: a failure replays exactly
    Calc calc;
    std::deque<std::string> history;  // the last steps, printed when an invariant breaks
    std::optional<Rat> recalled;      // magnitude put on display by "mr" or "gt"

    for (int step = 0; step < kSteps; ++step) {
        std::string action;
        std::uint32_t pick = rng() % 100;
        try {
            if (pick < 3) {
                // A run of typed digits reaching the twenty-digit limit.
                int length = 18 + static_cast<int>(rng() % 5);
                for (int i = 0; i < length; ++i)
                    calc.Press(i % 7 == 3 ? kDigitKeys[rng() % std::size(kDigitKeys)] : "9");
                action = "digits x" + std::to_string(length);
            } else if (pick < 45) {
                action = kDigitKeys[rng() % std::size(kDigitKeys)];
                calc.Press(action);
            } else if (pick < 95) {
                action = kOtherKeys[rng() % std::size(kOtherKeys)];
                calc.Press(action);
            } else {
                const Rat& rate = rates[rng() % std::size(rates)];
                bool multiply = rng() % 2 == 0;
                std::string unit = units[rng() % 3];
                action = "convert " + FractionText(rate) + (multiply ? " mul" : " div");
                if (multiply)
                    calc.Convert(rate, true, unit, "TL");
                else
                    calc.Convert(rate, false, "TL", unit);
            }
        } catch (const std::exception& e) {
            FAIL() << "step " << step << " " << action << " threw " << e.what() << "\n"
                   << historyText(history);
        }
        history.push_back(action);
        if (history.size() > 40) history.pop_front();

        const std::string display = calc.Display();
        const std::string plain = calc.Plain();
        if (!calc.Err.empty()) {
            ASSERT_EQ(display, "HATA") << historyText(history);
            ASSERT_EQ(plain, "") << historyText(history);
            const std::string hint = " C veya AC ile temizleyiniz.";
            ASSERT_GE(calc.Info.size(), hint.size()) << historyText(history);
            ASSERT_EQ(calc.Info.substr(calc.Info.size() - hint.size()), hint)
                << historyText(history);
            continue;
        }

        Rat current = calc.Current();
        Rat magnitude = current < 0 ? Rat(-current) : current;
        if (action == "mr" || action == "gt") recalled = magnitude;
        if (recalled && *recalled != magnitude) recalled.reset();
        if (!recalled) {
            ASSERT_LE(digitsShown(display), kMaxDigits)
                << display << " after " << historyText(history);
        }

        // Every value has at most 30 decimals: typed ones fewer, stored ones rounded.
        ASSERT_EQ(storedScale % mp::denominator(current), 0) << historyText(history);

        // The clipboard text is the displayed value: read back, it is the value rounded to
        // the decimals that fit beside its integer digits.
        std::string decimal = plain;
        std::replace(decimal.begin(), decimal.end(), ',', '.');
        std::optional<Rat> copied = ParseRat(decimal);
        ASSERT_TRUE(copied) << plain << " after " << historyText(history);
        int decimals = std::max(0, kMaxDigits - IntDigits(*copied));
        ASSERT_EQ(*copied, RoundRat(current, decimals))
            << plain << " vs " << FractionText(current) << " after " << historyText(history);
    }
}

}  // namespace
}  // namespace kalvora
