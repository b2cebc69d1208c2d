#include "core/paste.h"

#include <algorithm>

#include "core/calc.h"
#include "core/text.h"

namespace kalvora {
namespace {

bool startsWith(std::string_view s, std::string_view head) {
    return s.substr(0, head.size()) == head;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text with its spaces dropped, "−" written as "-" and "₺" as "TL", so the rest reads
// ASCII alone. Any other byte beyond ASCII stays and makes the text no number.
std::string folded(std::string_view s) {
    static constexpr std::string_view spaces[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        if (s.front() == ' ') {
            s.remove_prefix(1);
            continue;
        }
        bool space = false;
        for (std::string_view sp : spaces)
            if (startsWith(s, sp)) {
                s.remove_prefix(sp.size());
                space = true;
            }
        if (space) continue;
        if (startsWith(s, "\xE2\x88\x92")) {  // − MINUS SIGN
            out += '-';
            s.remove_prefix(3);
        } else if (startsWith(s, "\xE2\x82\xBA")) {  // ₺ TURKISH LIRA SIGN
            out += "TL";
            s.remove_prefix(3);
        } else {
            out += s.front();
            s.remove_prefix(1);
        }
    }
    return out;
}

// Drops one currency name at the end or, failing that, at the start.
bool dropCurrency(std::string_view& s) {
    for (std::string_view name : {std::string_view("TRY"), std::string_view("TL")}) {
        if (endsWith(s, name)) {
            s.remove_suffix(name.size());
            return true;
        }
    }
    for (std::string_view name : {std::string_view("TRY"), std::string_view("TL")}) {
        if (startsWith(s, name)) {
            s.remove_prefix(name.size());
            return true;
        }
    }
    return false;
}

// Digits grouped in threes by `mark`: one to three first, not starting with 0 (a lone "0" leads
// no grouped number), then groups of exactly three. The digits without the marks, or false.
bool ungroup(std::string_view s, char mark, std::string& digits) {
    digits.clear();
    std::size_t group = 0;
    bool first = true;
    while (true) {
        const std::size_t end = std::min(s.find(mark), s.size());
        const std::string_view part = s.substr(0, end);
        if (!allDigits(part)) return false;
        if (first ? part.empty() || part.size() > 3 || part.front() == '0' : part.size() != 3)
            return false;
        digits += part;
        first = false;
        ++group;
        if (end == s.size()) break;
        s.remove_prefix(end + 1);
    }
    return group >= 2;
}

// Whether the digits could lead a grouped number: one to three, the first not 0.
bool leadsGroup(std::string_view s) {
    return !s.empty() && s.size() <= 3 && s.front() != '0' && allDigits(s);
}

Pasted fail(const char* error) {
    Pasted p;
    p.Error = error;
    return p;
}

}  // namespace

Pasted ReadPasted(std::string_view utf8) {
    const std::string text = folded(trimSpace(utf8));
    if (text.empty()) return fail(kPasteNoText);
    std::string_view s = text;

    bool negative = false;
    bool currency = dropCurrency(s);
    bool parenthesised = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        s = s.substr(1, s.size() - 2);
        parenthesised = negative = true;
    }
    if (!parenthesised && !s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (!currency) dropCurrency(s);

    // Only digits and the two marks are left, or it is no number.
    if (s.empty() || s.find_first_not_of("0123456789.,") != std::string_view::npos)
        return fail(kPasteNotNumber);

    const std::size_t dots = static_cast<std::size_t>(std::count(s.begin(), s.end(), '.'));
    const std::size_t commas = static_cast<std::size_t>(std::count(s.begin(), s.end(), ','));
    std::string_view whole = s, decimals;
    bool point = false;  // a decimal separator stands between whole and decimals
    char group = 0;      // the mark that groups thousands in whole, if any
    if (dots > 0 && commas > 0) {
        const std::size_t last = s.find_last_of(".,");
        const char mark = s[last];
        if ((mark == '.' ? dots : commas) != 1) return fail(kPasteNotNumber);
        whole = s.substr(0, last);
        decimals = s.substr(last + 1);
        point = true;
        group = mark == '.' ? ',' : '.';
    } else if (commas == 1 || dots == 1) {
        const char mark = commas == 1 ? ',' : '.';
        const std::size_t at = s.find(mark);
        if (mark == '.' && s.size() - at - 1 == 3 && leadsGroup(s.substr(0, at))) {
            group = '.';
        } else {
            whole = s.substr(0, at);
            decimals = s.substr(at + 1);
            point = true;
        }
    } else if (commas > 1 || dots > 1) {
        group = commas > 1 ? ',' : '.';
    }

    std::string digits;
    if (group != 0) {
        if (!ungroup(whole, group, digits)) return fail(kPasteNotNumber);
    } else {
        if (!allDigits(whole)) return fail(kPasteNotNumber);
        digits.assign(whole);
    }
    if (point && (decimals.empty() || !allDigits(decimals))) return fail(kPasteNotNumber);

    // As typing has it: no leading zeros, a "0" before the point.
    const std::size_t nonZero = digits.find_first_not_of('0');
    digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
    if (digits.size() + decimals.size() > static_cast<std::size_t>(kMaxDigits))
        return fail(kPasteTooLong);

    Pasted p;
    p.Entry = std::move(digits);
    if (point) {
        p.Entry += '.';
        p.Entry += decimals;
    }
    p.Negative = negative;
    return p;
}

}  // namespace kalvora
