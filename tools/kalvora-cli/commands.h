// The subcommands of kalvora-cli. Each reads its arguments (after the subcommand name) and
// returns the process exit code; output is UTF-8 on standard output, one JSON object a line
// where the command prints records, and errors go to standard error.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kalvora {
struct RatesResult;
}

namespace kalvora::cli {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Args& args);
};

// Every subcommand, in the order the usage text lists them.
const std::vector<Command>& commands();

// Calculator engine.
extern const char keysUsage[];
int runKeys(const Args& args);
// The rounding switch as `keys --rounding` takes it and `settings` prints it, in code order.
extern const std::array<const char*, 3> cliRoundingNames;

// Rate feeds and the settings file.
int runFeed(const Args& args);
int runNumber(const Args& args);
int runSettings(const Args& args);
int runResave(const Args& args);
int runFetch(const Args& args);  // Windows build only: it fetches over WinHTTP
// The JSON line of a parse or fetch, as `feed` prints it.
std::string feedJson(const RatesResult& result);

// Themes, seasons, sounds and the key table.
int runThemes(const Args& args);
int runSeason(const Args& args);
int runWav(const Args& args);
int runButtons(const Args& args);

// The shell: the help box's text.
int runHelp(const Args& args);

}  // namespace kalvora::cli
