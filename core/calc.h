// The calculator proper: one record holding everything a 20-digit business calculator remembers,
// and Press, which moves it from one state to the next for one key identifier. Currency
// conversion (Convert) works on the same record with a rate handed in by the caller. It knows
// nothing of windows, keyboards, painting or where rates come from; the shell calls it and the
// painter reads its fields back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimals.h"
#include "core/rational.h"

namespace kalvora {

// Results are kept to this many decimals and to at most kMaxDigits integer digits; at most
// kMaxDigits digits can be typed.
constexpr int kStoredDecimals = 30;
constexpr int kMaxDigits = 20;

// Reasons for the error state, and the hint that follows each of them in Info.
inline constexpr char kDivisionByZero[] = "Sıfıra bölünemez.";
inline constexpr char kDigitLimit[] = "20 basamak sınırı aşıldı.";
inline constexpr char kNegativeRoot[] = "Negatif sayının karekökü alınamaz.";
inline constexpr char kBadRate[] = "Kur bilgisi geçersiz.";
inline constexpr char kClearHint[] = " C veya AC ile temizleyiniz.";

// The tape symbol of an operator byte: "+", "−", "×", "÷"; empty for anything else.
std::string_view opSymbol(char op);

// The outcome of one of the four operations: a value, or the reason there is none.
struct Applied {
    Rat value;          // meaningful only when error is empty
    std::string error;  // empty on success
};

// a op b for op "+", "-", "*", "/"; division by zero gives "Sıfıra bölünemez.". Any other
// operator gives b.
Applied apply(const Rat& a, char op, const Rat& b);

// a percent of b: a × b ÷ 100.
Rat pct(const Rat& a, const Rat& b);

// A calculation that finished, as the user saw it then; the paper roll keeps one line of it.
struct Finished {
    std::string Tape;    // the calculation line (a conversion's or a refused root's own text)
    std::string Result;  // the display text: the result, or "HATA" when it ended in an error
    std::string Rate;    // the rate a conversion used, written as the display writes numbers
};

struct Calc {
    std::string entry;  // the number being typed, without sign: digits and at most one "."
    bool neg = false;   // the typed number carries a minus sign
    bool entering = false;
    bool pending = false;  // an operator is set and its right operand is present
    Rat cur;               // the value shown when not typing
    int curDecimals = -1;  // decimals cur is shown with (fixed ones); -1: automatic
    Rat acc;               // left operand of the pending operator
    char op = 0;           // pending operator "+", "-", "*", "/", or 0
    char lastOp = 0;       // operator of the last completed "=", 0 when "=" cannot repeat
    std::optional<Rat> lastOperand;
    Rat Mem;
    Rat GT;
    std::string Err;  // non-empty: the calculator is locked and shows "HATA"
    std::string Info;
    std::string lastKey;
    std::string tape;
    std::string label;       // text of cur when it came from a square root or a conversion
    std::vector<Rat> terms;  // signed operands of the chain, for the average
    bool termsOK = false;
    // What the last Press or Convert finished, oldest first (a KDV key completes a pending
    // calculation before its own); TakeFinished hands them over.
    std::vector<Finished> finished;
    // The decimal selector, the rounding switch and the KDV rate in percent; "ac" keeps them.
    decimalMode Decimals = decimalMode::free;
    roundingMode Rounding = roundingMode::half;
    Rat Kdv = defaultKdvRate();

    // Handles one key identifier; unknown identifiers only clear Info and set lastKey.
    void Press(std::string_view key);

    // Converts the number on display at rate (lira per unit): multiply turns an amount in the
    // unit into lira, otherwise lira are divided into the unit. from and to name the units.
    void Convert(const Rat& rate, bool multiply, const std::string& from, const std::string& to);

    // The number on display: the typed value while typing, else cur.
    Rat Current() const;
    const std::string& Tape() const { return tape; }
    // The display text ("HATA" in the error state) and the clipboard text (empty then).
    std::string Display() const;
    std::string Plain() const;

    // The "avg" key.
    void average();

    // The oldest calculation that the last Press or Convert finished and that was not taken
    // yet; each is handed over once. One finishes when "=" (also repeated, and the "=" that
    // "m+", "m-", "kdv+" or "kdv-" completes first), "%" or "mu" ending a chain, "avg", "sqrt" or
    // "%" with no operator pending, a KDV key or a conversion puts a result on the display, and
    // whenever a key or a conversion puts the calculator in the error state. Every Press and
    // Convert first forgets those not taken, so the shell takes them after each call.
    std::optional<Finished> TakeFinished();

    // Puts a number on the display as "mr" puts the memory there: the right operand of a pending
    // operator, otherwise the start of a new calculation. The paper roll recalls a result with
    // it. False, and nothing changed, in the error state.
    bool Recall(const Rat& value);

    // Puts a number on the display as if its digits had been typed (a paste): `digits` as an
    // entry holds them (digits, at most one "."), with a minus sign when negative. It replaces
    // the number being typed, is the right operand of a pending operator and starts a new
    // calculation with none; Backspace edits it. False, and nothing changed, in the error state.
    bool Type(std::string_view digits, bool negative);

  private:
    Rat entryValue() const;
    void startEntry();
    // A number that no operator waits for begins a new calculation: the tape and the chain
    // of the one before are dropped.
    void newCalculation();
    void clearAll();
    void fail(const std::string& message);
    // Stores a result: rounded by the decimal selector and the rounding switch when computed,
    // otherwise (a typed number that only ends its typing) kept and shown as typed.
    bool setResult(const Rat& value, bool computed = true);
    // With fixed decimals, those of the typed text (a typed number is shown as typed); -1 with
    // automatic decimals.
    int typedDecimals() const;
    // Decimals v is written with in the display's form: the fixed ones when v has no more.
    int shownDecimals(const Rat& v) const;
    // Kuruş entry: a typed number without a comma becomes hundredths.
    void takeHundredths();
    void finish(const Rat& value, const std::string& message);
    void addTerm(const Rat& value, char op);
    std::string operandText(const Rat& value) const;
    std::string operandTextPlain(const Rat& value) const;
    void report(std::string tapeText);

    void handle(std::string_view key);
    void typeDigits(std::string_view digits);
    void typePoint();
    void backspace();
    void changeSign();
    void clearEntry();
    void pressOperator(char k);
    void equals();
    void percent();
    void markUp();
    void squareRoot();
    void memoryAdd(bool subtract);
    void memoryRecall();
    void recall(const Rat& value);
    void grandTotal();
    void kdv(bool add);
};

}  // namespace kalvora
