#include "core/settings.h"

#include <chrono>
#include <climits>
#include <filesystem>
#include <mutex>
#include <random>

#include "core/code.h"
#include "core/format.h"
#include "core/text.h"

namespace kalvora {

namespace fs = std::filesystem;

const char* const kThemeNumbers[18] = {
    "Koyu gri", "Açık gri", "Beyaz",    "Koyu kırmızı",    "Lacivert",  "Turuncu",
    "Yeşil",    "Mor",      "Turkuaz",  "Açık kahverengi", "Düz beyaz", "Füme",
    "Sarı",     "Pembe",    "Kavuniçi", "Açık yeşil",      "Zebra",     "Leopar",
};

namespace {

// The whole number at the start of `s` (an optional sign and digits), when it fits an int.
std::optional<int> leadingInt(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long value = 0;
    std::size_t digits = 0;
    for (; digits < s.size() && s[digits] >= '0' && s[digits] <= '9'; ++digits) {
        value = value * 10 + (s[digits] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// A stored memory or grand total: an exact value as ParseRat reads it, with at most 40 integer
// digits (far beyond what sums of 20-digit results reach, so an edited file cannot put a number
// of hundreds of digits on the display); anything else is zero.
Rat storedAmount(std::string_view value) {
    std::optional<Rat> r = ParseRat(value);
    if (!r || IntDigits(*r) > kMaxStoredDigits) return Rat(0);
    return *r;
}

// Whether a value can be taken at all, whatever its key: longer than any real one (a theme name,
// an address), or holding a control character (a NUL, a tab inside the text), it is a damaged
// value and its line is skipped. So a value is read, and written back, exactly as it stands.
bool usableValue(std::string_view value) {
    if (value.size() > kSettingsValueMax) return false;
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// A name for the temporary file that no other save, in this process or another, is using.
std::string temporarySuffix() {
    static std::mutex m;
    static std::mt19937_64 gen([] {
        std::random_device device;
        auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(now);
    }());
    std::lock_guard<std::mutex> lock(m);
    static const char hex[] = "0123456789abcdef";
    std::uint64_t n = gen();
    std::string s = ".";
    for (int i = 0; i < 16; ++i, n >>= 4)
        s += hex[n & 15];
    return s + ".tmp";
}

// Whether a new file can be made beside `file`. Save makes its temporary file there and renames
// it over the file; in a folder that takes no new file every save would have to rewrite the file
// in place, which an interrupted save leaves cut short. The probe has the temporary file's name,
// so one left behind by a crash is removed at the next start with those of interrupted saves.
bool takesNewFiles(const fs::path& file, settingsFiles& files) {
    const std::string probe = file.u8string() + temporarySuffix();
    const settingsFiles::written w = files.createNew(probe, "");
    if (w != settingsFiles::written::notCreated) files.remove(probe);
    return w == settingsFiles::written::whole;
}

// Whether `name` is that of a temporary file Save made for the file named `fileName`: the name,
// ".", 16 hex digits in lower case (as temporarySuffix writes them) and ".tmp".
bool isTemporaryOf(std::string_view name, std::string_view fileName) {
    constexpr std::size_t digits = 16;
    if (name.size() != fileName.size() + 1 + digits + 4) return false;
    if (name.substr(0, fileName.size()) != fileName || name[fileName.size()] != '.') return false;
    if (name.substr(name.size() - 4) != ".tmp") return false;
    for (char c : name.substr(fileName.size() + 1, digits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

// What interrupted saves leave are temporary files whose rename never came. Each holds no more
// than a save that did not finish, empty or whole, and nothing ever reads it. Should a second
// copy of the program be saving at that moment, its replace fails and it rewrites the file in
// place instead.
void removeLeftTemporaries(const std::string& path, settingsFiles& files) {
    const fs::path file = fs::u8path(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().u8string();
    for (const std::string& entry : files.fileNames(folder.u8string()))
        if (isTemporaryOf(entry, name)) files.remove((folder / fs::u8path(entry)).u8string());
}

std::string settingsPath(std::string_view exePath, std::string_view appData, settingsFiles& files) {
    if (!exePath.empty()) {
        fs::path candidate = fs::u8path(exePath).parent_path() / "Kalvora.ini";
        if (takesNewFiles(candidate, files) && files.openOrCreate(candidate.u8string()))
            return candidate.u8string();
    }
    fs::path folder = fs::u8path(appData) / "Kalvora";
    files.createFolders(folder.u8string());
    return (folder / "Kalvora.ini").u8string();
}

Settings parseSettings(std::string_view text) {
    Settings s;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // as Notepad saves UTF-8
    Rates rates;
    rates.Cached = true;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trimSpace(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (!usableValue(value)) continue;
        if (key == "tema") {
            std::optional<int> n = leadingInt(value);
            s.Theme = n && *n >= 0 && *n <= 17 ? kThemeNumbers[*n] : std::string(value);
        } else if (key == "yazi") {
            if (std::optional<int> n = leadingInt(value)) s.Font = *n;
        } else if (key == "buton") {
            s.Button = value;
        } else if (key == "derinlik") {
            s.Depth = value;
        } else if (key == "mevsim") {
            s.Season = value == "1";
        } else if (key == "ses") {
            s.Sound = value != "0";
        } else if (key == "rulo") {
            s.Roll = value == "1";
        } else if (key == "rulokayit") {
            s.RollRecord = value != "0";
        } else if (key == "rulogenislik") {
            const std::optional<int> n = leadingInt(value);
            if (n && *n >= kRollWidthMin && *n <= kRollWidthMax) s.RollWidth = *n;
        } else if (key == "ondalik") {
            s.Decimals = readDecimals(value).value_or(decimalMode::free);
        } else if (key == "yuvarlama") {
            s.Rounding = readRounding(value).value_or(roundingMode::half);
        } else if (key == "kdv") {
            s.Kdv = readKdvRate(value).value_or(defaultKdvRate());
        } else if (key == "ustte") {
            s.OnTop = value == "1";
        } else if (key == "bellegisakla") {
            s.KeepMemory = value == "1";
        } else if (key == "bellek") {
            s.Mem = storedAmount(value);
        } else if (key == "gt") {
            s.GT = storedAmount(value);
        } else if (key == "usd") {
            rates.USD = ParseRat(value);
        } else if (key == "eur") {
            rates.EUR = ParseRat(value);
        } else if (key == "altin") {
            rates.GOLD = ParseRat(value);
        } else if (key == "tarih") {
            rates.Date = value;
        } else if (key == "kaynak") {
            rates.Source = value;
        } else if (key == "truncgil") {
            s.Truncgil = isFeedBase(value) ? std::string(value) : std::string(kTruncgilBase);
        } else if (key == "tcmb") {
            s.TCMB = isFeedBase(value) ? std::string(value) : std::string(kTcmbBase);
        }
    }
    if (rates.Ready()) s.Cached = std::make_shared<const Rates>(std::move(rates));
    return s;
}

Settings LoadSettingsFrom(const std::string& path, settingsFiles& files) {
    // A file longer than any the program writes, or one that is not a regular file, is one
    // that cannot be read: the defaults, and the next save writes a sound file in its place.
    const std::optional<std::string> text = readAtMost(files, path, kSettingsMaxBytes);
    Settings s = text ? parseSettings(*text) : Settings{};
    s.path = path;
    return s;
}

Settings LoadSettings(std::string_view exePath, std::string_view appData) {
    const std::string path = settingsPath(exePath, appData);
    removeLeftTemporaries(path, systemFiles());
    return LoadSettingsFrom(path);
}

std::string settingsText(const Settings& s, const RatesPtr& rates) {
    std::string text;
    auto line = [&text](const char* key, std::string_view value) {
        text += key;
        text += '=';
        text += oneLine(value);  // a value can never start a line of its own
        text += "\r\n";
    };
    line("tema", s.Theme);
    line("yazi", itoaInt(s.Font));
    line("buton", s.Button);
    line("derinlik", s.Depth);
    line("mevsim", s.Season ? "1" : "0");
    line("ses", s.Sound ? "1" : "0");
    // Only where they differ from the defaults, so that the six lines above stay the whole file
    // of a program whose roll was never opened or switched off and whose decimals, rounding and
    // KDV rate were never changed.
    if (s.Roll) line("rulo", "1");
    if (!s.RollRecord) line("rulokayit", "0");
    if (s.RollWidth != kRollWidthDefault) line("rulogenislik", itoaInt(s.RollWidth));
    if (s.Decimals != decimalMode::free) line("ondalik", decimalNames[code(s.Decimals)]);
    if (s.Rounding != roundingMode::half) line("yuvarlama", roundingNames[code(s.Rounding)]);
    if (s.Kdv != defaultKdvRate()) line("kdv", kdvRateText(s.Kdv));
    if (s.OnTop) line("ustte", "1");
    if (s.KeepMemory) {
        line("bellegisakla", "1");
        line("bellek", FractionText(s.Mem));
        line("gt", FractionText(s.GT));
    }
    const RatesPtr& r = rates ? rates : s.Cached;
    if (r && r->Ready()) {
        line("usd", PlainDecimal(*r->USD, 6));
        line("eur", PlainDecimal(*r->EUR, 6));
        if (r->GOLD) line("altin", PlainDecimal(*r->GOLD, 6));
        line("tarih", r->Date);
        line("kaynak", r->Source);
    }
    if (s.Truncgil != kTruncgilBase) line("truncgil", s.Truncgil);
    if (s.TCMB != kTcmbBase) line("tcmb", s.TCMB);
    return text;
}

saveOutcome saveSettingsText(const std::string& path, std::string_view text, settingsFiles& files) {
    static std::mutex saving;
    std::lock_guard<std::mutex> lock(saving);
    const std::string temporary = path + temporarySuffix();
    switch (files.createNew(temporary, text)) {
        case settingsFiles::written::whole:
            // A reader sees either the old text or the new one.
            if (files.replace(temporary, path)) return saveOutcome::replaced;
            files.remove(temporary);
            break;
        case settingsFiles::written::cutShort:
            // Most likely the disk is full: rewriting in place could cut the old file short too.
            files.remove(temporary);
            return saveOutcome::failed;
        case settingsFiles::written::notCreated:
            break;
    }
    return files.overwrite(path, text) ? saveOutcome::inPlace : saveOutcome::failed;
}

void Settings::Save(const RatesPtr& rates) const {
    if (path.empty()) return;
    saveSettingsText(path, settingsText(*this, rates), systemFiles());
}

}  // namespace kalvora
