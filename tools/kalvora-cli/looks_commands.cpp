// kalvora-cli subcommands for the fixed tables of the look: themes, season, wav and buttons.
#include <charconv>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/keys.h"
#include "core/season.h"
#include "core/sounds.h"
#include "core/themes.h"
#include "tools/kalvora-cli/commands.h"

namespace kalvora::cli {

namespace {

using json = nlohmann::ordered_json;

// A whole decimal number filling the text, within [lo, hi].
bool readInt(const std::string& text, int lo, int hi, int& out) {
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is not a digit, so p == end rejects "12x", and an
    // empty text or an overflowing number comes back with an error in ec. The sign test refuses
    // "-0" too, which the range alone would let through when lo is 0. A number out of range has
    // already been stored in out, so callers use out only after a true result.
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty() && text[0] != '-' && out >= lo &&
           out <= hi;
}

// A calendar date written YYYY-MM-DD (leap years counted) as a broken-down time.
bool readDate(const std::string& text, std::tm& out) {
    // The length test comes first, which keeps the two index reads and the substr calls below in
    // bounds.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int year = 0, month = 0, day = 0;
    if (!readInt(text.substr(0, 4), 1, 9999, year) || !readInt(text.substr(5, 2), 1, 12, month))
        return false;
    // 2024 and 2000 are leap years, 1900 is not. The month has passed its range check by now, so
    // month - 1 is a valid index into lengths.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!readInt(text.substr(8, 2), 1, lengths[month - 1], day)) return false;
    // Written only once every part has passed, so a refused date leaves the caller's value alone.
    // tm counts years from 1900 and months from 0: 2024-02-29 is stored as 124, 1, 29, and the
    // weekday and day of the year stay zero.
    out = std::tm{};
    out.tm_year = year - 1900;
    out.tm_mon = month - 1;
    out.tm_mday = day;
    return true;
}

}  // namespace

int runThemes(const Args& args) {
    if (!args.empty()) {
        std::cerr << "kalvora-cli themes: takes no arguments\n";
        return 2;
    }
    for (const theme& t : themes()) {
        // ordered_json keeps insertion order, so the order of the statements below is the field
        // order of the output.
        json line;
        line["Name"] = t.Name;
        auto color = [&line](const char* field, colorref c) { line[field] = hexText(c); };
        color("Body", t.Body);
        color("Header", t.Header);
        color("HeaderText", t.HeaderText);
        color("Solar", t.Solar);
        color("LcdBg", t.LcdBg);
        color("LcdText", t.LcdText);
        color("LcdFrame", t.LcdFrame);
        color("Num", t.Num);
        color("NumText", t.NumText);
        color("Op", t.Op);
        color("OpText", t.OpText);
        color("Mem", t.Mem);
        color("MemText", t.MemText);
        color("Orange", t.Orange);
        color("OrangeText", t.OrangeText);
        color("Cur", t.Cur);
        color("CurText", t.CurText);
        color("Shadow", t.Shadow);
        color("Strip", t.Strip);
        color("HeaderBtn", t.HeaderBtn);
        color("HeaderBtnText", t.HeaderBtnText);
        line["HintAlpha"] = t.HintAlpha;
        line["Grad"] = t.Grad;
        color("Body2", t.Body2);
        color("Header2", t.Header2);
        line["Pattern"] = code(t.Pattern);
        line["Scene"] = t.Scene;
        line["Radial"] = t.Radial;
        std::cout << line.dump() << "\n";
    }
    return 0;
}

int runSeason(const Args& args) {
    std::tm date{};
    if (args.size() != 1 || !readDate(args[0], date)) {
        std::cerr << "kalvora-cli season: expects one date YYYY-MM-DD\n";
        return 2;
    }
    std::cout << SeasonTheme(date) << "\n";
    return 0;
}

int runWav(const Args& args) {
    if (args.size() != 2 || (args[0] != "click" && args[0] != "equals")) {
        std::cerr << "kalvora-cli wav: expects click|equals FILE\n";
        return 2;
    }
    wavImage image = args[0] == "click" ? ClickWav() : EqualsWav();
    // Binary mode keeps Windows from expanding each 0x0A byte of the image to CR LF, which would
    // corrupt the sound data.
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffer, so a late write error shows in the stream state. The one test
    // after it also covers a failed open and a failed write.
    out.close();
    if (!out) {
        std::cerr << "kalvora-cli wav: cannot write " << args[1] << "\n";
        return 1;
    }
    return 0;
}

int runButtons(const Args& args) {
    int dpi = 0;
    if (args.size() != 1 || !readInt(args[0], 1, 100000, dpi)) {
        std::cerr << "kalvora-cli buttons: expects a DPI from 1 to 100000\n";
        return 2;
    }
    // The list has to be filled before layout can work on it for the given dpi; the loop then
    // prints the result in list order.
    std::vector<button> btnList;
    buildButtons(btnList);
    layout(btnList, dpi);
    for (const button& b : btnList) {
        json line;
        line["ID"] = b.ID;
        line["Label"] = b.Label;
        line["Hint"] = b.Hint;
        line["Kind"] = code(b.Kind);
        line["X"] = b.X;
        line["Y"] = b.Y;
        line["W"] = b.W;
        line["H"] = b.H;
        // The braces make a JSON array of four numbers: left, top, right, bottom.
        line["rc"] = {b.rc.L, b.rc.T, b.rc.R, b.rc.B};
        line["tooltip"] = std::string(tipText(b.ID));
        std::cout << line.dump() << "\n";
    }
    return 0;
}

}  // namespace kalvora::cli
