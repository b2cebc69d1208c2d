// kalvora-cli keys: drives one calculator from lines on standard input and prints its state as
// one JSON object after each line, so scripts and tests can replay key sequences.
#include <algorithm>
#include <array>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "core/calc.h"
#include "tools/kalvora-cli/commands.h"

namespace kalvora::cli {

const char keysUsage[] =
    "keys [--decimals F|0|2|3|4|A] [--rounding 54|up|down] [--kdv RATE] < LINES\n"
    "                        a JSON state line after each stdin line: a key for Press (also\n"
    "                          \"kdv+\" and \"kdv-\", at RATE percent, 20 unless given), or\n"
    "                          \"convert RATE mul|div FROM|TO\" (RATE like 34.1234 or 17/3; mul:\n"
    "                          times RATE, div: divided by it). An empty line or the end ends;\n"
    "                          a malformed convert line is reported on stderr, changes nothing,\n"
    "                          prints no JSON line and makes the exit status 1";

namespace {

struct ConvertLine {
    Rat rate;
    bool multiply = false;
    std::string from, to;
};

// Reads "convert RATE mul|div FROM|TO" (single spaces; the unit names, which may hold spaces,
// are the rest of the line split at its one "|"). Gives the reason when the line is malformed.
std::variant<ConvertLine, std::string> parseConvert(std::string_view line) {
    const std::string_view form = "expected \"convert RATE mul|div FROM|TO\"";
    std::string_view prefix = "convert ";
    if (line.substr(0, prefix.size()) != prefix) return std::string(form);
    line.remove_prefix(prefix.size());

    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::string(form);
    ConvertLine c;
    std::string_view rateText = line.substr(0, space);
    std::optional<Rat> rate = ParseRat(rateText);
    if (!rate)
        return "rate \"" + std::string(rateText) + "\" is not a decimal number or a fraction p/q";
    c.rate = *rate;
    line.remove_prefix(space + 1);

    space = line.find(' ');
    std::string_view direction = line.substr(0, space);
    if (direction != "mul" && direction != "div")
        return "direction \"" + std::string(direction) + "\" is neither mul nor div";
    c.multiply = direction == "mul";
    if (space == std::string_view::npos) return std::string(form);
    line.remove_prefix(space + 1);

    std::size_t bar = line.find('|');
    if (bar == std::string_view::npos || line.find('|', bar + 1) != std::string_view::npos ||
        bar == 0 || bar + 1 == line.size())
        return "units \"" + std::string(line) + "\" are not two non-empty names FROM|TO";
    c.from = line.substr(0, bar);
    c.to = line.substr(bar + 1);
    return c;
}

std::string stateLine(const Calc& calc) {
    nlohmann::ordered_json state;
    state["display"] = calc.Display();
    state["plain"] = calc.Plain();
    state["tape"] = calc.Tape();
    state["info"] = calc.Info;
    state["err"] = calc.Err;
    state["lastKey"] = calc.lastKey;
    state["mem"] = FractionText(calc.Mem);
    state["gt"] = FractionText(calc.GT);
    // Key identifiers and unit names come from the input as they are: bytes that are not UTF-8
    // are written as U+FFFD rather than aborting the run.
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const std::array<const char*, 3> cliRoundingNames = {"54", "up", "down"};

namespace {

// The options before the key lines set the decimals, the rounding and the KDV rate; the reason
// when one is unknown, lacks its value or has one that is not allowed.
std::string readOptions(const Args& args, Calc& calc) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option != "--decimals" && option != "--rounding" && option != "--kdv")
            return "unknown option \"" + option + "\"; key lines come on standard input";
        if (i + 1 == args.size()) return option + " needs a value";
        const std::string& value = args[i + 1];
        if (option == "--decimals") {
            std::optional<decimalMode> mode = readDecimals(value);
            if (!mode) return "--decimals takes F, 0, 2, 3, 4 or A, not \"" + value + "\"";
            calc.Decimals = *mode;
        } else if (option == "--rounding") {
            auto at = std::find(cliRoundingNames.begin(), cliRoundingNames.end(), value);
            if (at == cliRoundingNames.end())
                return "--rounding takes 54, up or down, not \"" + value + "\"";
            calc.Rounding = static_cast<roundingMode>(at - cliRoundingNames.begin());
        } else {
            std::optional<Rat> rate = readKdvRate(value);
            if (!rate)
                return "--kdv takes a rate above 0 and at most 100 with at most two decimals, "
                       "not \"" +
                       value + "\"";
            calc.Kdv = *rate;
        }
    }
    return {};
}

}  // namespace

int runKeys(const Args& args) {
    Calc calc;
    if (std::string reason = readOptions(args, calc); !reason.empty()) {
        std::cerr << "kalvora-cli keys: " << reason << "\n";
        return 2;
    }
    bool malformed = false;
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (line == "convert" || line.compare(0, 8, "convert ") == 0) {
            auto parsed = parseConvert(line);
            if (auto* reason = std::get_if<std::string>(&parsed)) {
                std::cerr << "kalvora-cli keys: line " << number << ": " << *reason << "\n";
                malformed = true;
                continue;
            }
            const ConvertLine& c = std::get<ConvertLine>(parsed);
            calc.Convert(c.rate, c.multiply, c.from, c.to);
        } else {
            calc.Press(line);
        }
        // Flushed per line, so a script can drive the calculator interactively.
        std::cout << stateLine(calc) << std::endl;
    }
    return malformed ? 1 : 0;
}

}  // namespace kalvora::cli
