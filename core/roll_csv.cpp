/*
 * Turns roll entries into CSV text: a result or rate loses its grouping dots first and is then
 * escaped like the tape, while date and time are cut by position from rollDate's fixed-width text.
 */
#include "core/roll_csv.h"

#include <algorithm>

namespace kalvora {

std::string csvAmount(std::string_view shown) {
    std::string text(shown);
    // In a text rollValue accepts, dots only group thousands, so dropping them all keeps the
    // value.
    if (!rollValue(shown)) return text;
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

std::string csvField(std::string_view text) {
    std::string field;
    // A minus is not in this list, so "-1234,56" stays a number.
    if (!text.empty() && std::string_view("=+@\t\r").find(text.front()) != std::string_view::npos)
        field += '\'';
    field += text;
    if (field.find_first_of(";\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string rollCsv(const std::vector<RollEntry>& entries) {
    std::string text = kRollBom;
    text += kRollCsvHeader;
    text += "\r\n";
    for (const RollEntry& e : entries) {
        // rollDate keeps every field within its range: "YYYY-MM-DD HH:MM:SS".
        const std::string when = rollDate(e.When);
        text += when.substr(8, 2) + '.' + when.substr(5, 2) + '.' + when.substr(0, 4);
        text += ';';
        text += when.substr(11);
        text += ';';
        text += csvField(e.Tape);
        text += ';';
        text += csvField(csvAmount(e.Result));
        text += ';';
        // Without a rate this field is empty, but its separator is still written, so every line
        // has five columns.
        text += csvField(csvAmount(e.Rate));
        text += "\r\n";
    }
    return text;
}

std::string rollCsvName(const RollTime& day) {
    return "Kalvora-rulo-" + rollDate(day).substr(0, 10) + ".csv";
}

}  // namespace kalvora
