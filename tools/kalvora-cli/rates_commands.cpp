// The rate and settings commands of kalvora-cli: feed, number, settings, resave.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/code.h"
#include "core/rates.h"
#include "core/settings.h"
#include "tools/kalvora-cli/commands.h"

namespace kalvora::cli {

namespace {

using json = nlohmann::ordered_json;

// An absent rate becomes null rather than a missing field, so readers find the same keys each
// time. Both branches are wrapped in json to give the conditional one type.
json fractionOrNull(const std::optional<Rat>& x) {
    return x ? json(FractionText(*x)) : json(nullptr);
}

// One line of JSON; text that is not UTF-8 (a feed may send anything) comes out as U+FFFD.
void printLine(const json& j) {
    std::cout << j.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}

// Reports a failed open itself, so callers need no message of their own. Binary mode keeps line
// endings as stored, which the byte comparison in runResave depends on.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    if (!in.is_open()) {
        std::cerr << "kalvora-cli: cannot read " << path << "\n";
        return false;
    }
    std::ostringstream all;
    // For an empty file this sets the fail bit on the string stream, but str() still gives an
    // empty text and the function returns true.
    all << in.rdbuf();
    text = all.str();
    return true;
}

json ratesObject(const Rates& r) {
    return json{{"USD", fractionOrNull(r.USD)},
                {"EUR", fractionOrNull(r.EUR)},
                {"GOLD", fractionOrNull(r.GOLD)},
                {"Date", r.Date},
                {"Source", r.Source}};
}

}  // namespace

// Without rates the object holds the error alone. With rates it also carries the status text
// twice, once with no error and once with a fixed sample error, so both wordings can be checked
// without a real failed fetch.
std::string feedJson(const RatesResult& result) {
    if (!result.rates)
        return json{{"error", result.error}}.dump(-1, ' ', false, json::error_handler_t::replace);
    json j = ratesObject(*result.rates);
    j["rateText"] = rateText(result.rates, "");
    j["rateTextOffline"] = rateText(result.rates, "fetch failed");
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

int runFeed(const Args& args) {
    if (args.size() != 2 || (args[0] != "truncgil" && args[0] != "tcmb")) {
        std::cerr << "usage: kalvora-cli feed truncgil|tcmb FILE\n";
        return 2;
    }
    std::string body;
    if (!readFile(args[1], body)) return 1;
    RatesResult r = args[0] == "truncgil" ? parseTruncgil(body) : parseTCMB(body);
    // A failed parse still prints its JSON line, holding the error, on standard output; only the
    // exit status of 1 tells it apart.
    std::cout << feedJson(r) << "\n";
    return r.rates ? 0 : 1;
}

int runNumber(const Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: kalvora-cli number TEXT\n";
        return 2;
    }
    NumberResult r = parseNumber(args[0]);
    printLine(r.value ? json{{"value", FractionText(*r.value)}} : json{{"error", r.error}});
    return r.value ? 0 : 1;
}

int runSettings(const Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: kalvora-cli settings FILE\n";
        return 2;
    }
    Settings s = LoadSettingsFrom(args[0]);
    // The Decimals and Rounding codes serve as indexes into their name tables, so the tables must
    // keep the order of the enums. runKeys turns a position in cliRoundingNames back into a
    // roundingMode, so both directions rely on that order.
    printLine(json{{"Theme", s.Theme},
                   {"Font", s.Font},
                   {"Button", s.Button},
                   {"Depth", s.Depth},
                   {"Season", s.Season},
                   {"Sound", s.Sound},
                   {"Roll", s.Roll},
                   {"RollRecord", s.RollRecord},
                   {"Decimals", decimalNames[code(s.Decimals)]},
                   {"Rounding", cliRoundingNames[code(s.Rounding)]},
                   {"Kdv", kdvRateText(s.Kdv)},
                   {"Cached", s.Cached ? ratesObject(*s.Cached) : json(nullptr)},
                   {"Truncgil", s.Truncgil},
                   {"TCMB", s.TCMB}});
    return 0;
}

int runResave(const Args& args) {
    if (args.size() != 2) {
        std::cerr << "usage: kalvora-cli resave IN OUT\n";
        return 2;
    }
    Settings s = LoadSettingsFrom(args[0]);
    // The path is switched before saving, so the record loaded from IN is written to OUT.
    s.path = args[1];
    s.Save(nullptr);
    std::string written;
    // Success is judged by reading OUT back and comparing it with the text the record should give,
    // so an old file left in place with other content counts as a failure. The nullptr matches the
    // one passed to Save.
    if (!readFile(args[1], written) || written != settingsText(s, nullptr)) {
        std::cerr << "kalvora-cli: could not write " << args[1] << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kalvora::cli
