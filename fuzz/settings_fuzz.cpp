// Any bytes as the settings file, read through a file as at start-up, and the same bytes as a
// made-up file that repeats them, claims a size of its own and may never end, read through the
// file layer: the reader never holds more than its bound, and what Save writes reads back as
// the record it was written from.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/code.h"
#include "core/format.h"
#include "core/settings.h"
#include "fuzz/check.h"
#include "fuzz/made_up_files.h"

namespace {

using namespace kalvora;

// The file of this process; removed at exit, before the text of its name is gone: the exit
// handler is registered once the name is made, so it runs before the name's destructor.
const std::string& inputPath() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("kalvora-fuzz-" + std::to_string(getpid()) + ".ini"))
                                        .string();
    static const bool cleaned = [] {
        std::atexit([] { std::remove(path.c_str()); });
        return true;
    }();
    (void)cleaned;
    return path;
}

// The same choices; the cached rates' texts the same where both have rates (a rewrite may drop
// a rate too long to read back, and with it the cached rates).
bool sameChoices(const Settings& a, const Settings& b) {
    return a.Theme == b.Theme && a.Font == b.Font && a.Button == b.Button && a.Depth == b.Depth &&
           a.Season == b.Season && a.Sound == b.Sound && a.Roll == b.Roll &&
           a.RollRecord == b.RollRecord && a.RollWidth == b.RollWidth &&
           a.Decimals == b.Decimals && a.Rounding == b.Rounding &&
           a.Kdv == b.Kdv && a.OnTop == b.OnTop && a.KeepMemory == b.KeepMemory &&
           (!a.KeepMemory || (a.Mem == b.Mem && a.GT == b.GT)) && a.Truncgil == b.Truncgil &&
           a.TCMB == b.TCMB &&
           (!a.Cached || !b.Cached ||
            (a.Cached->Date == b.Cached->Date && a.Cached->Source == b.Cached->Source));
}

bool sameRecord(const Settings& a, const Settings& b) {
    return sameChoices(a, b) && !a.Cached == !b.Cached;
}

// Every value written is one the reader takes: within the bound and without a control character.
void checkValues(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        FUZZ_CHECK(end != std::string::npos);
        const std::string line = text.substr(start, end - start);
        const std::size_t eq = line.find('=');
        FUZZ_CHECK(eq != std::string::npos);
        FUZZ_CHECK(line.size() - eq - 1 <= kSettingsValueMax);
        FUZZ_CHECK(!fuzz::hasControl(line));
        start = end + 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = inputPath();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Settings s = LoadSettingsFrom(path);
    FUZZ_CHECK(s.path == path);
    FUZZ_CHECK(!s.Cached || (s.Cached->Ready() && s.Cached->Cached));
    FUZZ_CHECK(isFeedBase(s.Truncgil) && isFeedBase(s.TCMB));
    FUZZ_CHECK(inTable(s.Decimals, decimalNames) && inTable(s.Rounding, roundingNames));
    FUZZ_CHECK(validKdvRate(s.Kdv));
    FUZZ_CHECK(IntDigits(s.Mem) <= kMaxStoredDigits && IntDigits(s.GT) <= kMaxStoredDigits);

    // What Save writes reads back as the same record: one rewrite may only drop what the file
    // format cannot carry (a rate too long to read back), after which the text is stable.
    std::string first = settingsText(s, nullptr);
    checkValues(first);
    const Settings again = parseSettings(first);
    std::string second = settingsText(again, nullptr);
    // Memory and grand total come back exactly while kept, and are not written otherwise.
    FUZZ_CHECK(s.KeepMemory || first.find("\nbellek=") == std::string::npos);
    FUZZ_CHECK(settingsText(parseSettings(second), nullptr) == second);
    std::size_t lines = 0;
    for (char c : second)
        lines += c == '\n';
    // The six lines, the roll's two switches and its width, the decimals, the rounding and the KDV rate, the
    // window on top, the kept memory's three, five of the rates and the two feed addresses.
    FUZZ_CHECK(lines >= 6 && lines <= 23);
    // Every text value is read back as it was read (the rates' numbers may round).
    FUZZ_CHECK(sameChoices(s, again));

    // The same bytes repeated: 1 to 31 copies, or for ever; the size told is the true one, none
    // (a device's) or a quarter of it. No reading holds more than the bound, and a file within
    // it reads as its text does.
    if (size < 2) return 0;
    fuzz::madeUpFiles files;
    files.bytes = bytes.substr(2);
    const std::uint64_t copies = data[0] % 32;
    if (copies > 0) files.length = copies * files.bytes.size();
    const std::uint64_t told = files.length ? *files.length : 0;
    files.claimed = data[1] % 3 == 0 ? told : data[1] % 3 == 1 ? 0 : told / 4;
    const Settings made = LoadSettingsFrom("Kalvora.ini", files);
    FUZZ_CHECK(files.given <= kSettingsMaxBytes + 1);
    const bool within = files.length && *files.length <= kSettingsMaxBytes;
    if (within && !files.bytes.empty()) {
        std::string whole;
        for (std::uint64_t i = 0; i < copies; ++i)
            whole += files.bytes;
        FUZZ_CHECK(sameRecord(made, parseSettings(whole)));
    } else if (!within && !files.bytes.empty()) {
        FUZZ_CHECK(sameRecord(made, Settings{}));
    }
    return 0;
}
