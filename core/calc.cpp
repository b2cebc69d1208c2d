// Number entry, the four operators, "=" and its repetition, clearing, the error state and the
// texts read back from the record. The business keys are in calc_business.cpp, the currency
// conversion in calc_convert.cpp.
#include "core/calc.h"

#include <algorithm>

#include "core/format.h"

namespace kalvora {

namespace {

int digitCount(std::string_view s) {
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// " × " and the like, as an operator is written between two operands.
std::string spaced(char op) {
    std::string s = " ";
    s += opSymbol(op);
    s += ' ';
    return s;
}

// The largest magnitude a stored result may have. A value below 10^20 but at or above
// 10^20 − ½ would be shown rounded to 21 digits, so it is refused like a 21-digit one.
const Rat& resultLimit() {
    static const Rat limit(Pow10(kMaxDigits) * 2 - 1, BigInt(2));
    return limit;
}

// A result rounded to fixed decimals is shown with exactly those: it has at most 20 integer
// digits when it is below 10^20.
const Rat& fixedResultLimit() {
    static const Rat limit(Pow10(kMaxDigits));
    return limit;
}

// The keys that end a typed number as an amount to add or subtract, which kuruş entry takes as
// hundredths ("=" only when it completes a "+" or "−").
bool addsAmount(std::string_view key, char op) {
    return key == "+" || key == "-" || key == "m+" || key == "m-" ||
           (key == "=" && (op == '+' || op == '-'));
}

}  // namespace

// Three of the four symbols take more than one byte in UTF-8, so code that trims the tape has to
// use the size of the string, not count one character.
std::string_view opSymbol(char op) {
    switch (op) {
        case '+':
            return "+";
        case '-':
            return "−";
        case '*':
            return "×";
        case '/':
            return "÷";
        default:
            return {};
    }
}

Applied apply(const Rat& a, char op, const Rat& b) {
    switch (op) {
        case '+':
            return {a + b, {}};
        case '-':
            return {a - b, {}};
        case '*':
            return {a * b, {}};
        case '/':
            if (b == 0) return {Rat(), kDivisionByZero};
            return {a / b, {}};
        default:
            return {b, {}};
    }
}

Rat pct(const Rat& a, const Rat& b) {
    return a * b / 100;
}

void Calc::Press(std::string_view key) {
    finished.clear();
    bool clearing = key == "c" || key == "ac" || key == "mc";
    const bool wasWorking = Err.empty();
    if (wasWorking || clearing) {
        // "gt" decides about Info itself: its second press reports the reset.
        if (Err.empty() && !Info.empty() && key != "gt") Info.clear();
        handle(key);
    }
    // A key that locks the calculator ends its calculation there, with the tape it reached
    // (after the calculation a KDV key may have completed first).
    if (wasWorking && !Err.empty() && (finished.empty() || finished.back().Result != "HATA"))
        report(tape);
    lastKey.assign(key.data(), key.size());
}

std::optional<Finished> Calc::TakeFinished() {
    if (finished.empty()) return std::nullopt;
    std::optional<Finished> taken = std::move(finished.front());
    finished.erase(finished.begin());
    return taken;
}

void Calc::report(std::string tapeText) {
    finished.push_back(Finished{std::move(tapeText), Display(), {}});
}

void Calc::handle(std::string_view key) {
    if (Decimals == decimalMode::kurus && entering && addsAmount(key, op)) takeHundredths();
    if (key.size() == 1) {
        char k = key[0];
        if (k >= '0' && k <= '9') return typeDigits(key);
        switch (k) {
            case '.':
                return typePoint();
            case '+':
            case '-':
            case '*':
            case '/':
                return pressOperator(k);
            case '=':
                return equals();
            case '%':
                return percent();
            case 'c':
                return clearEntry();
            default:
                return;
        }
    }
    if (key == "000") return typeDigits(key);
    if (key == "ac") return clearAll();
    if (key == "back") return backspace();
    if (key == "sign") return changeSign();
    if (key == "sqrt") return squareRoot();
    if (key == "avg") return average();
    if (key == "gt") return grandTotal();
    if (key == "mu") return markUp();
    if (key == "m+") return memoryAdd(false);
    if (key == "m-") return memoryAdd(true);
    if (key == "mr") return memoryRecall();
    if (key == "kdv+") return kdv(true);
    if (key == "kdv-") return kdv(false);
    if (key == "mc") Mem = 0;
}

Rat Calc::Current() const {
    return entering ? entryValue() : cur;
}

// A point without decimals yet is cut off before parsing, so "12." counts as 12. An empty entry
// counts as 0.
Rat Calc::entryValue() const {
    std::string_view text = entry;
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.empty()) return Rat(0);
    std::optional<Rat> value = ParseRat(text);
    if (!value) return Rat(0);
    if (neg) *value = -*value;
    return *value;
}

void Calc::newCalculation() {
    tape.clear();
    terms.clear();
    termsOK = false;
}

void Calc::startEntry() {
    label.clear();
    if (op == 0) newCalculation();  // no operator waits for this number
    entry.clear();
    neg = false;
    entering = true;
    if (op != 0) pending = true;
}

void Calc::clearAll() {
    Rat mem = std::move(Mem), gt = std::move(GT), rate = std::move(Kdv);
    std::string key = std::move(lastKey);
    const decimalMode decimals = Decimals;
    const roundingMode rounding = Rounding;
    *this = Calc();
    Mem = std::move(mem);
    GT = std::move(gt);
    lastKey = std::move(key);
    Decimals = decimals;
    Rounding = rounding;
    Kdv = std::move(rate);
}

// Operands and tape stay as they were when the error arose. The lock is lifted by c or ac, which
// both end in clearAll().
void Calc::fail(const std::string& message) {
    Err = message;
    Info = message + kClearHint;
    entering = false;
}

bool Calc::setResult(const Rat& value, bool computed) {
    const int n = fixedDecimals(Decimals);
    const bool fixed = computed && n >= 0;
    Rat rounded = fixed ? RoundBy(value, n, Rounding) : RoundRat(value, kStoredDecimals);
    if (abs(rounded) >= (fixed ? fixedResultLimit() : resultLimit())) {
        fail(kDigitLimit);
        return false;
    }
    cur = std::move(rounded);
    if (fixed)
        curDecimals = n;
    else if (entering)
        curDecimals = typedDecimals();
    entering = false;
    return true;
}

void Calc::finish(const Rat& value, const std::string& message) {
    if (!message.empty()) {
        fail(message);
        return;
    }
    if (!setResult(value)) return;
    GT += cur;
    acc = cur;
    op = 0;
    pending = false;
    report(tape);
}

// Subtracted operands are stored negated, so 10 − 3 + 5 gives the terms 10, −3 and 5, and their
// average is 4. One × or ÷ rules out the average until a new chain begins.
void Calc::addTerm(const Rat& value, char termOp) {
    if (termOp == '+')
        terms.push_back(value);
    else if (termOp == '-')
        terms.push_back(-value);
    else
        termsOK = false;
}

// The label describes the number on display, so this may only be given that number, and before
// label is cleared. Other values go through operandTextPlain().
std::string Calc::operandText(const Rat& value) const {
    return label.empty() ? operandTextPlain(value) : label;
}

std::string Calc::operandTextPlain(const Rat& value) const {
    std::string text = FormatRat(value, -1);
    if (value < 0 && !tape.empty()) return "(" + text + ")";
    return text;
}

void Calc::typeDigits(std::string_view digits) {
    if (!entering) startEntry();
    for (char d : digits) {
        // Checked for each digit, so "000" after 19 digits adds a single zero.
        if (digitCount(entry) >= kMaxDigits) break;
        if (entry == "0") {
            // A number never starts with two zeros; another digit takes the zero's place.
            if (d != '0') entry.assign(1, d);
            continue;
        }
        entry += d;
    }
    if (entry.empty()) entry = "0";
}

bool Calc::Type(std::string_view digits, bool negative) {
    finished.clear();
    if (!Err.empty()) return false;
    Info.clear();
    if (!entering) startEntry();
    entry.assign(digits.data(), digits.size());
    if (entry.empty()) entry = "0";
    neg = negative;
    label.clear();
    lastKey = "paste";
    return true;
}

void Calc::typePoint() {
    if (!entering) startEntry();
    if (entry.empty()) entry = "0";
    // With 20 digits typed the point is refused too, since no decimal could follow it.
    if (entry.find('.') == std::string::npos && digitCount(entry) < kMaxDigits) entry += '.';
}

// Only a number being typed can be shortened, not a result. The sign is kept even when the entry
// falls back to "0": after −5, back and 7 the entry is −7.
void Calc::backspace() {
    if (!entering || entry.empty()) return;
    entry.pop_back();
    if (entry.empty()) entry = "0";
}

void Calc::changeSign() {
    if (entering) {
        neg = !neg;
        return;
    }
    cur = -cur;
    label.clear();
    // A sign change right after an operator turns the displayed left operand into the right one: 5
    // + sign = computes 5 + (−5) = 0.
    if (op != 0) pending = true;
}

void Calc::clearEntry() {
    if (!Err.empty()) return clearAll();
    entry = "0";
    neg = false;
    entering = true;
    label.clear();
    // The zero counts as a right operand, so 8 + c = gives 8 + 0 and does not reuse the 8.
    pending = op != 0;
}

void Calc::pressOperator(char k) {
    if (op == 0) {
        Rat x = Current();
        tape.clear();  // the first operand is therefore never in parentheses
        tape = operandText(x) + spaced(k);
        terms.assign(1, x);
        termsOK = true;
        label.clear();
        acc = x;
        if (entering) curDecimals = typedDecimals();
        cur = std::move(x);
    } else if (pending) {
        Rat x = Current();
        tape += operandText(x);
        tape += spaced(k);
        addTerm(x, op);
        label.clear();
        Applied r = apply(acc, op, x);
        if (!r.error.empty()) return fail(r.error);
        if (!setResult(r.value)) return;
        acc = cur;
    } else {
        // No right operand yet: the new operator replaces the old one.
        std::string old = spaced(op);
        if (endsWith(tape, old)) tape.resize(tape.size() - old.size());
        tape += spaced(k);
        label.clear();
    }
    op = k;
    entering = false;
    pending = false;
}

void Calc::equals() {
    if (op != 0) {
        // Without a right operand the left one is used again: 5 × = is 5 × 5.
        Rat b = pending ? Current() : acc;
        tape += pending ? operandText(b) : FormatRat(b, -1);
        tape += " =";
        label.clear();
        addTerm(b, op);
        Applied r = apply(acc, op, b);
        lastOp = op;
        lastOperand = b;
        finish(r.value, r.error);
    } else if (lastOp != 0 && lastOperand) {
        // Constant calculation: the number on display takes the left place of the last "=".
        Rat x = Current();
        tape.clear();
        std::string text = operandText(x) + spaced(lastOp) + operandTextPlain(*lastOperand) + " =";
        tape = std::move(text);
        label.clear();
        terms.assign(1, x);
        termsOK = true;
        addTerm(*lastOperand, lastOp);
        Applied r = apply(x, lastOp, *lastOperand);
        finish(r.value, r.error);
    } else {
        setResult(Current(), false);  // nothing computed: a typed number stays as typed
    }
}

int Calc::typedDecimals() const {
    if (fixedDecimals(Decimals) < 0) return -1;
    const std::size_t dot = entry.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(entry.size() - dot - 1);
}

int Calc::shownDecimals(const Rat& v) const {
    const int n = fixedDecimals(Decimals);
    if (n < 0) return -1;
    const Rat scaled = v * Rat(Pow10(static_cast<unsigned>(n)));
    return boost::multiprecision::denominator(scaled) == 1 ? n : -1;
}

void Calc::takeHundredths() {
    if (entry.find('.') != std::string::npos) return;  // a typed comma keeps it as typed
    std::string digits = entry.empty() ? "0" : entry;
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, '.');
    entry = std::move(digits);
}

std::string Calc::Display() const {
    if (!Err.empty()) return "HATA";
    if (!entering) return FormatRat(cur, curDecimals);
    std::string_view typed = entry.empty() ? std::string_view("0") : std::string_view(entry);
    std::size_t dot = typed.find('.');
    std::string text = groupThousands(std::string(typed.substr(0, dot)));
    if (dot != std::string_view::npos) {
        text += ',';
        text += typed.substr(dot + 1);
    }
    if (neg && typed.find_first_not_of("0.") != std::string_view::npos) text.insert(0, 1, '-');
    return text;
}

std::string Calc::Plain() const {
    if (!Err.empty()) return {};
    const Rat value = Current();
    std::string text = FormatRat(value, entering ? -1 : curDecimals);
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

}  // namespace kalvora
