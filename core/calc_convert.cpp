// Currency conversion of the number on display at a rate chosen by the caller.
#include <utility>

#include "core/calc.h"
#include "core/format.h"

namespace kalvora {

namespace {

constexpr int kConvertedDecimals = 4;

}  // namespace

void Calc::Convert(const Rat& rate, bool multiply, const std::string& from, const std::string& to) {
    finished.clear();
    if (!Err.empty()) return;
    Rat x = Current();
    std::string text = operandTextPlain(x) + " " + from + "→" + to;
    // Every conversion is a line of the roll, under its own text (the tape shows only the chain
    // while an operator waits) and with the rate it used.
    auto reportConversion = [&] {
        report(text);
        finished.back().Rate = FormatRat(rate, -1);
    };
    Rat result;
    if (multiply) {
        result = x * rate;
    } else {
        if (rate == 0) {
            fail(kBadRate);
            return reportConversion();
        }
        result = x / rate;
    }
    // With fixed decimals the result is rounded once, to those.
    if (fixedDecimals(Decimals) < 0) result = RoundRat(result, kConvertedDecimals);
    if (!setResult(result)) return reportConversion();
    reportConversion();
    // An operator or "=" pressed next writes this text on the tape in place of the number.
    label = std::move(text);
    if (op == 0)
        tape = label;
    else
        pending = true;
    Info = FormatRat(x, -1) + " " + from + " = " + FormatRat(cur, -1) + " " + to;
    lastKey = "convert";
}

}  // namespace kalvora
