// Reading an amount pasted from the clipboard: the text of an e-invoice, a bank page or a
// spreadsheet cell, in the Turkish way ("1.234,56"), the English way ("1,234.56") or plain
// ("1234,56"), with a currency name and a sign or parentheses around it, turned into the number
// as the calculator's entry holds a typed one. A pure function of outside text; entering the
// number is Calc::Type's, reading the clipboard the shell's.
#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// What the status line says when a paste enters nothing.
inline constexpr char kPasteNoText[] = "Panoda metin yok.";
inline constexpr char kPasteNotNumber[] = "Panodaki metin sayı değil.";
inline constexpr char kPasteTooLong[] = "Panodaki sayı 20 basamaktan uzun.";

// A pasted text read as one number, or the reason it is none.
struct Pasted {
    // The number as a typed entry holds it: digits, and "." before the decimals when there are
    // any ("1234.56", "0.5007"); no leading zeros but one before the point. Empty on an error.
    std::string Entry;
    bool Negative = false;
    std::string Error;  // empty when Entry holds the number; otherwise one of the texts above
};

// Reads UTF-8 text. White space at either end (a spreadsheet cell comes with its line end) and
// spaces anywhere (also no-break U+00A0, narrow no-break U+202F and thin U+2009) are dropped, and
// so are one currency name ("TL", "TRY" or "₺") before or after the number and a leading "+"; a
// leading "-" or "−" (U+2212), or parentheses around the number, make it negative. Then:
// - with both "." and "," present, the last of them separates the decimals and the others group
//   thousands ("1.234,56", "1,234.56");
// - with only ",": a single comma separates the decimals ("1234,56"), several group ("1,234,567");
// - with only ".": several dots group ("1.234.567"); a single dot followed by exactly three
//   digits groups when the digits before it could lead a grouped number ("12.345": one to three
//   digits, not starting with 0); any other single dot separates the decimals ("0.5007", "3.14",
//   "1234.567").
// Grouping must be well formed: one to three digits first (not starting with 0), then groups of
// exactly three. At least one digit must stand before or after a decimal separator, and at least
// one after it. Empty text (or white space only) is kPasteNoText; a number of more than 20 digits
// (as the entry counts them, leading zeros dropped) kPasteTooLong; anything else kPasteNotNumber.
Pasted ReadPasted(std::string_view utf8);

}  // namespace kalvora
