// kalvora-cli fetch (Windows build only): the rates fetched as the program fetches them, with
// FetchRates over the WinHTTP client from the feed addresses of a settings file, printed as
// `feed` prints a parse. It saves nothing.
#include <filesystem>
#include <iostream>

#include "core/rates.h"
#include "core/settings.h"
#include "tools/kalvora-cli/commands.h"
#include "win/http_winhttp.h"

namespace kalvora::cli {

int runFetch(const Args& args) {
    Settings settings;  // the default feed addresses
    if (args.size() == 2 && args[0] == "--settings") {
        // A mistyped name must not quietly send the request to the public feeds instead.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::u8path(args[1]), ec)) {
            std::cerr << "kalvora-cli: cannot read " << args[1] << "\n";
            return 1;
        }
        settings = LoadSettingsFrom(args[1]);
    } else if (!args.empty()) {
        std::cerr << "usage: kalvora-cli fetch [--settings FILE]\n";
        return 2;
    }
    RatesResult r = FetchRates(httpGet, settings.Truncgil, settings.TCMB);
    std::cout << feedJson(r) << "\n";
    return r.rates ? 0 : 1;
}

}  // namespace kalvora::cli
