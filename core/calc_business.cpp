// The business keys of the calculator: percent, mark-up, square root, memory, grand total and
// the average of a + and − chain.
#include <utility>

#include "core/calc.h"
#include "core/format.h"

namespace kalvora {

namespace {

constexpr char kGrandTotalShown[] = "Genel toplam. Sıfırlamak için GT tuşuna yeniden basınız.";
constexpr char kGrandTotalReset[] = "Genel toplam (GT) sıfırlandı.";
constexpr char kNoAverage[] = "Ortalama yalnızca + ve − ile girilen sayılardan alınır.";

}  // namespace

void Calc::percent() {
    Rat x = Current();
    if (op == 0) {
        // The operand text is taken while the old tape is still there.
        tape = operandText(x) + "%";
        label.clear();
        if (setResult(x / 100)) report(tape);
        return;
    }
    tape += operandText(x);
    tape += "% =";
    label.clear();
    Applied r;
    switch (op) {
        case '*':
            r.value = pct(acc, x);
            break;
        case '+':
            r.value = acc + pct(acc, x);
            break;
        case '-':
            r.value = acc - pct(acc, x);
            break;
        default:  // "/": what percent acc is of x
            if (x == 0)
                r.error = kDivisionByZero;
            else
                r.value = acc / x * 100;
            break;
    }
    lastOp = 0;
    termsOK = false;
    finish(r.value, r.error);
}

void Calc::markUp() {
    if (op == 0) return;
    Rat x = Current();
    tape += operandText(x);
    tape += " MU =";
    label.clear();
    Rat rate = x / 100;
    Applied r;
    switch (op) {
        case '-':
            r.value = acc * (1 - rate);
            break;
        case '/':  // selling price from a cost and a margin on the selling price
            if (rate == 1)
                r.error = kDivisionByZero;
            else
                r.value = acc / (1 - rate);
            break;
        default:
            r.value = acc * (1 + rate);
            break;
    }
    lastOp = 0;
    termsOK = false;
    finish(r.value, r.error);
}

void Calc::squareRoot() {
    Rat x = Current();
    std::string text = "√" + (label.empty() ? operandTextPlain(x) : label);
    if (x < 0) fail(kNegativeRoot);
    if (!Err.empty() || !setResult(Sqrt256(x))) {
        // The tape never shows a refused root, so the roll is told what was refused.
        report(op != 0 ? tape + text : text);
        return;
    }
    label = std::move(text);
    if (op != 0) {
        pending = true;  // the root is the right operand; "=" writes its text on the tape
    } else {
        tape = label;
        report(tape);
    }
}

void Calc::memoryAdd(bool subtract) {
    if (op != 0 && pending) {
        // A calculation in progress is completed first, as its own "=" key.
        Press("=");
        if (!Err.empty()) return;
    }
    Rat x = Current();
    Mem = RoundRat(subtract ? Rat(Mem - x) : Rat(Mem + x), kStoredDecimals);
    setResult(x, false);  // what was added stays on the display as it was
}

// A recalled value is either the right operand of the pending operator or, with none pending,
// a new number like a typed one: it is never shown under the tape of the calculation before.
void Calc::memoryRecall() {
    recall(Mem);
}

void Calc::recall(const Rat& value) {
    label.clear();
    // Unchecked: the next stored result enforces the digit limit. With fixed decimals the value
    // is rounded as a result is, so what is shown is what the next step uses.
    const int n = fixedDecimals(Decimals);
    cur = n >= 0 ? RoundBy(value, n, Rounding) : value;
    curDecimals = n;
    entering = false;
    if (op != 0)
        pending = true;
    else
        newCalculation();
}

bool Calc::Recall(const Rat& value) {
    finished.clear();
    if (!Err.empty()) return false;
    Info.clear();
    recall(value);
    lastKey = "mr";
    return true;
}

void Calc::grandTotal() {
    if (lastKey == "gt") {
        GT = 0;
        cur = 0;
        curDecimals = fixedDecimals(Decimals);
        Info = kGrandTotalReset;
        if (op == 0) {
            label.clear();
            newCalculation();
        }
        return;
    }
    recall(GT);
    Info = kGrandTotalShown;
}

void Calc::average() {
    Rat x = Current();
    std::vector<Rat> values;
    std::string text;
    if (op != 0) {
        if (!termsOK || (op != '+' && op != '-')) {
            Info = kNoAverage;
            return;
        }
        values = terms;
        if (pending) {
            values.push_back(op == '-' ? Rat(-x) : x);
            text = tape + operandText(x);
        } else {
            std::string tail = " ";
            tail += opSymbol(op);
            tail += ' ';
            text = tape;
            if (text.size() >= tail.size() &&
                text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
                text.resize(text.size() - tail.size());
        }
    } else if (lastKey == "=" && tape.size() >= 2 && tape.compare(tape.size() - 2, 2, " =") == 0) {
        if (!termsOK) {
            Info = kNoAverage;
            return;
        }
        values = terms;
        text = tape.substr(0, tape.size() - 2);
    } else {
        values.push_back(x);
        text = operandText(x);
    }
    if (values.empty()) return;
    Rat sum = 0;
    for (const Rat& v : values)
        sum += v;
    auto count = static_cast<std::int64_t>(values.size());
    tape = "ORT(" + text + ") =";
    label.clear();
    lastOp = 0;
    terms.clear();
    termsOK = false;
    finish(sum / count, {});
    if (Err.empty()) Info = itoaInt(count) + " sayının ortalaması";
}

// KDV added to or taken out of the number on display at the rate Kdv. The tax is rounded to the
// result's decimals (to kuruş with automatic decimals), so net and tax add up to the gross
// exactly.
void Calc::kdv(bool add) {
    if (op != 0 && pending) {
        // A calculation in progress is completed first, as its own "=" key.
        Press("=");
        if (!Err.empty()) return;
    }
    const Rat x = Current();
    const int n = fixedDecimals(Decimals);
    const int taxDecimals = n >= 0 ? n : 2;
    const roundingMode rounding = n >= 0 ? Rounding : roundingMode::half;
    Rat tax, result;
    if (add) {
        tax = RoundBy(x * Kdv / 100, taxDecimals, rounding);
        result = x + tax;
    } else {
        result = RoundBy(x * 100 / (Kdv + 100), taxDecimals, rounding);
        tax = x - result;
    }
    const std::string rate = kdvRateText(Kdv);
    tape.clear();  // the first operand is therefore never in parentheses
    tape = operandText(x) + (add ? " + %" : " − %") + rate + " KDV =";
    label.clear();
    lastOp = 0;
    terms.clear();
    termsOK = false;
    finish(result, {});
    if (Err.empty()) Info = "KDV (%" + rate + "): " + FormatRat(tax, shownDecimals(tax));
}

}  // namespace kalvora
