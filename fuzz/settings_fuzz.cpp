// Any bytes as the settings file, read through a file as at start-up.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "check.h"
#include "code.h"
#include "settings.h"

namespace {

const std::string& inputPath() {
    static const std::string path = [] {
        std::atexit([] { std::remove(inputPath().c_str()); });
        return (std::filesystem::temp_directory_path() /
                ("kalvora-fuzz-" + std::to_string(getpid()) + ".ini"))
            .string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvora;
    const std::string& path = inputPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Settings s = LoadSettingsFrom(path);
    FUZZ_CHECK(s.path == path);
    FUZZ_CHECK(!s.Cached || (s.Cached->Ready() && s.Cached->Cached));
    FUZZ_CHECK(isFeedBase(s.Truncgil) && isFeedBase(s.TCMB));
    FUZZ_CHECK(inTable(s.Decimals, decimalNames) && inTable(s.Rounding, roundingNames));
    FUZZ_CHECK(validKdvRate(s.Kdv));

    // What Save writes reads back as the same record: one rewrite may only drop what the file
    // format cannot carry (a rate too long to read back), after which the text is stable.
    std::string first = settingsText(s, nullptr);
    std::string second = settingsText(parseSettings(first), nullptr);
    FUZZ_CHECK(settingsText(parseSettings(second), nullptr) == second);
    std::size_t lines = 0;
    for (char c : second)
        lines += c == '\n';
    // The six lines, the roll's two switches, the decimals, the rounding and the KDV rate, five
    // of the rates and the two feed addresses.
    FUZZ_CHECK(lines >= 6 && lines <= 18);
    return 0;
}
