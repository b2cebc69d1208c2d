#include <cstdio>
#include <iostream>

#include "tools/kalvora-cli/commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>
#endif

namespace kalvora::cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        // Calculator engine.
        {"keys", keysUsage, runKeys},
        // Rate feeds and the settings file.
        {"feed", "feed truncgil|tcmb FILE  parse a feed body: its rates as a JSON line", runFeed},
        {"number", "number TEXT             read a rate as the feeds write it", runNumber},
        {"settings", "settings FILE           the record a settings file gives, as JSON",
         runSettings},
        {"resave", "resave IN OUT           load IN and save it as OUT", runResave},
#ifdef _WIN32
        {"fetch", "fetch [--settings FILE] fetch both feeds as the program does: a JSON line",
         runFetch},
#endif
        // Themes, seasons, sounds and the key table.
        {"themes", "themes                  every theme as a JSON line, in table order", runThemes},
        {"season", "season YYYY-MM-DD       the season's theme for a date", runSeason},
        {"wav", "wav click|equals FILE   write a key sound's WAV image", runWav},
        {"buttons", "buttons DPI             every button laid out for a dpi, as JSON lines",
         runButtons},
        // The shell.
        {"help", "help                    the help box's text", runHelp},
    };
    return all;
}

}  // namespace kalvora::cli

namespace {

#ifdef _WIN32
// The arguments as UTF-8: main's own argv is in the ANSI code page, which cannot hold every
// Turkish letter of a file name.
std::vector<std::string> utf8Arguments() {
    std::vector<std::string> out;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return out;
    for (int i = 0; i < count; ++i) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), bytes, nullptr, nullptr);
        text.pop_back();  // the terminating zero
        out.push_back(std::move(text));
    }
    LocalFree(wide);
    return out;
}
#endif

int usage() {
    std::cerr << "usage: kalvora-cli COMMAND [ARGS]\ncommands:\n";
    for (const auto& c : kalvora::cli::commands())
        std::cerr << "  " << c.usage << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Byte-exact UTF-8 and LF on both standard streams, as on Linux.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args = utf8Arguments();
    (void)argc;
    (void)argv;
#else
    std::vector<std::string> args(argv, argv + argc);
#endif
    if (args.size() < 2) return usage();
    const std::string& name = args[1];
    for (const auto& c : kalvora::cli::commands()) {
        if (name == c.name) return c.run(kalvora::cli::Args(args.begin() + 2, args.end()));
    }
    std::cerr << "kalvora-cli: unknown command \"" << name << "\"\n";
    return usage();
}
