#include "core/roll.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "settings.h"

namespace kalvora {

namespace fs = std::filesystem;

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kDateLength = 19;          // "YYYY-MM-DD HH:MM:SS"

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int monthLength(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// The length of the valid UTF-8 sequence that starts at s[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when none starts there.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Whether the field text is what rollField would have written: valid UTF-8, no control byte.
bool cleanField(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (isControl(static_cast<unsigned char>(s[i]))) return false;
        std::size_t n = utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The value of `width` decimal digits at text[at], or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t width) {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<RollTime> parseDate(std::string_view text) {
    if (text.size() != kDateLength || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    RollTime t;
    t.Year = digitsAt(text, 0, 4);
    t.Month = digitsAt(text, 5, 2);
    t.Day = digitsAt(text, 8, 2);
    t.Hour = digitsAt(text, 11, 2);
    t.Minute = digitsAt(text, 14, 2);
    t.Second = digitsAt(text, 17, 2);
    if (!validRollTime(t)) return std::nullopt;  // also refuses the -1 of a non-digit
    return t;
}

std::optional<RollEntry> parseLine(std::string_view line) {
    std::string_view fields[4];
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        std::size_t tab = line.find('\t', start);
        if (count == 4) return std::nullopt;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count < 3) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        if (!cleanField(fields[i])) return std::nullopt;
    std::optional<RollTime> when = parseDate(fields[0]);
    if (!when || fields[2].empty()) return std::nullopt;
    RollEntry e;
    e.When = *when;
    e.Tape = fields[1];
    e.Result = fields[2];
    if (count == 4) e.Rate = fields[3];
    return e;
}

std::size_t lineFeeds(std::string_view text) {
    // memchr, unlike a loop over the bytes, is vectorised: the first append of a run counts a
    // whole file of 12,000 lines with it.
    std::size_t n = 0;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
         ++p)
        ++n;
    return n;
}

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool operator==(const RollTime& a, const RollTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
           a.Minute == b.Minute && a.Second == b.Second;
}

bool operator==(const RollEntry& a, const RollEntry& b) {
    return a.When == b.When && a.Tape == b.Tape && a.Result == b.Result && a.Rate == b.Rate;
}

RollTime rollTime(const std::tm& local) {
    RollTime t;
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = std::min(local.tm_sec, 59);
    return t;
}

bool validRollTime(const RollTime& t) {
    return t.Year >= 1 && t.Year <= 9999 && t.Month >= 1 && t.Month <= 12 && t.Day >= 1 &&
           t.Day <= monthLength(t.Year, t.Month) && t.Hour >= 0 && t.Hour <= 23 && t.Minute >= 0 &&
           t.Minute <= 59 && t.Second >= 0 && t.Second <= 59;
}

RollEntry rollEntry(const Finished& finished, const RollTime& when) {
    return RollEntry{when, finished.Tape, finished.Result, finished.Rate};
}

std::string rollDate(const RollTime& t) {
    const int year = std::clamp(t.Year, 1, 9999), month = std::clamp(t.Month, 1, 12);
    std::string s;
    s.reserve(kDateLength);
    appendNumber(s, year, 4);
    s += '-';
    appendNumber(s, month, 2);
    s += '-';
    appendNumber(s, std::clamp(t.Day, 1, monthLength(year, month)), 2);
    s += ' ';
    appendNumber(s, std::clamp(t.Hour, 0, 23), 2);
    s += ':';
    appendNumber(s, std::clamp(t.Minute, 0, 59), 2);
    s += ':';
    appendNumber(s, std::clamp(t.Second, 0, 59), 2);
    return s;
}

std::string rollField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isControl(c)) {
            out += ' ';
            ++i;
        } else if (std::size_t n = utf8Length(text, i)) {
            out.append(text, i, n);
            i += n;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string rollLine(const RollEntry& entry) {
    std::string line = rollDate(entry.When);
    line += '\t';
    line += rollField(entry.Tape);
    line += '\t';
    // A result is never empty on the roll: the reader would refuse the line.
    line += entry.Result.empty() ? std::string(" ") : rollField(entry.Result);
    if (!entry.Rate.empty()) {
        line += '\t';
        line += rollField(entry.Rate);
    }
    line += "\r\n";
    return line;
}

std::string rollLines(const std::vector<RollEntry>& entries) {
    std::string text;
    for (const RollEntry& e : entries)
        text += rollLine(e);
    return text;
}

RollRead parseRoll(std::string_view bytes) {
    RollRead r;
    if (bytes.substr(0, 3) == kRollBom) bytes.remove_prefix(3);
    // Room for a file of the length the roll keeps; a longer one, or one of empty lines, grows.
    r.entries.reserve(std::min(lineFeeds(bytes), kRollLimit + 1));
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            ++r.skipped;  // torn: cut while it was being written
            break;
        }
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        ++r.lines;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::optional<RollEntry> e = parseLine(line))
            r.entries.push_back(std::move(*e));
        else
            ++r.skipped;
    }
    return r;
}

std::optional<Rat> rollValue(std::string_view shown) {
    bool negative = false;
    if (!shown.empty() && shown.front() == '-') {
        negative = true;
        shown.remove_prefix(1);
    }
    std::string_view whole = shown, fraction;
    if (std::size_t comma = shown.find(','); comma != std::string_view::npos) {
        whole = shown.substr(0, comma);
        fraction = shown.substr(comma + 1);
        if (!allDigits(fraction)) return std::nullopt;
    }
    std::string digits;
    if (whole.find('.') == std::string_view::npos) {
        if (!allDigits(whole)) return std::nullopt;
        digits = whole;
    } else {
        // Grouped: one to three digits, then groups of "." and three digits.
        std::size_t first = whole.find('.');
        if (first == 0 || first > 3 || !allDigits(whole.substr(0, first))) return std::nullopt;
        digits = whole.substr(0, first);
        for (std::size_t at = first; at < whole.size(); at += 4) {
            if (whole[at] != '.' || at + 4 > whole.size() || !allDigits(whole.substr(at + 1, 3)))
                return std::nullopt;
            digits += whole.substr(at + 1, 3);
        }
    }
    if (!fraction.empty()) {
        digits += '.';
        digits += fraction;
    }
    std::optional<Rat> value = ParseRat(digits);
    if (value && negative) *value = -*value;
    return value;
}

std::string rollDayHeading(const RollTime& t) {
    static const char* const months[12] = {"Ocak",  "Şubat",   "Mart",   "Nisan",
                                           "Mayıs", "Haziran", "Temmuz", "Ağustos",
                                           "Eylül", "Ekim",    "Kasım",  "Aralık"};
    static const char* const weekdays[7] = {"Pazar",    "Pazartesi", "Salı",     "Çarşamba",
                                            "Perşembe", "Cuma",      "Cumartesi"};
    const int year = std::clamp(t.Year, 1, 9999), month = std::clamp(t.Month, 1, 12);
    const int day = std::clamp(t.Day, 1, monthLength(year, month));
    // Sakamoto's rule for the day of the week in the Gregorian calendar, 0 being Sunday.
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + offsets[month - 1] + day) % 7;
    return std::to_string(day) + " " + months[month - 1] + " " + std::to_string(year) + " " +
           weekdays[weekday];
}

std::string rollSeparator(const settingsFiles::ending& end) {
    const std::string_view bom = kRollBom;
    if (end.size == 0) return std::string(bom);
    if (end.size < bom.size() && end.last.size() == end.size && bom.substr(0, end.size) == end.last)
        return std::string(bom.substr(end.size));
    if (end.size == bom.size() && end.last == bom) return {};
    if (!end.last.empty() && end.last.back() == '\n') return {};
    return "\r\n";
}

std::string keptRoll(std::string_view bytes, std::size_t keep) {
    // Only complete lines are kept: cut after the last line feed.
    std::size_t last = bytes.rfind('\n');
    std::string_view whole =
        last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1);
    std::size_t start = whole.size();
    for (std::size_t n = 0; n < keep && start > 0; ++n) {
        std::size_t lf = start >= 2 ? whole.rfind('\n', start - 2) : std::string_view::npos;
        start = lf == std::string_view::npos ? 0 : lf + 1;
    }
    std::string_view kept = whole.substr(start);
    if (start == 0 && kept.substr(0, 3) == kRollBom) kept.remove_prefix(3);
    std::string text(kRollBom);
    text += kept;
    return text;
}

std::string rollPath(std::string_view settingsFile) {
    fs::path folder = fs::u8path(settingsFile).parent_path();
    return (folder / kRollFileName).u8string();
}

RollFile::RollFile(std::string path, settingsFiles& files)
    : path_(std::move(path)), files_(&files) {}

bool RollFile::Append(const RollEntry& entry) {
    return Append(std::vector<RollEntry>{entry});
}

bool RollFile::Open() {
    return ready().has_value();
}

std::optional<settingsFiles::ending> RollFile::ready() {
    std::optional<settingsFiles::ending> end;
    if (open_) {
        end = open_->end(3);
        std::optional<std::uint64_t> named = files_->fileSize(path_);
        if (!end || !named || *named != end->size) {
            // The name leads to another file, or to none: this one was removed or replaced.
            open_.reset();
            lines_.reset();
        } else if (end->size != size_) {
            lines_.reset();  // another program wrote to it since this one last did
        }
    }
    if (!lines_) {
        // Counted when the run first needs it, and again only after another program's change;
        // otherwise this run adds its own lines to the count.
        std::optional<std::uint64_t> size = files_->fileSize(path_);
        std::optional<std::string> bytes;
        if (size && *size > 0 && !(bytes = files_->read(path_))) return std::nullopt;
        lines_ = bytes ? lineFeeds(*bytes) : 0;
    }
    if (!open_) {
        open_ = files_->openToAppend(path_);
        if (!open_) return std::nullopt;
        end = open_->end(3);
        if (!end) {
            open_.reset();
            return std::nullopt;
        }
    }
    size_ = end->size;
    return end;
}

bool RollFile::Append(const std::vector<RollEntry>& entries) {
    if (entries.empty()) return true;
    std::optional<settingsFiles::ending> end = ready();
    if (!end) return false;
    const std::string text = rollSeparator(*end) + rollLines(entries);
    const bool written = open_->append(text);
    // Counted whether or not the lines went in: a count too high only brings the recount that
    // comes before a rewrite sooner.
    *lines_ += lineFeeds(text);
    if (!written) {
        open_.reset();  // opened again, and its end looked at, by the next append
        return false;
    }
    size_ += text.size();
    if (*lines_ > kRollLimit && !trimFailed_) trim();
    return true;
}

void RollFile::trim() {
    std::optional<std::string> bytes = files_->read(path_);
    if (!bytes) {
        trimFailed_ = true;
        return;
    }
    lines_ = lineFeeds(*bytes);
    if (*lines_ <= kRollLimit) return;
    open_.reset();  // the rename cannot replace a file this program holds open on Windows
    // What a rewrite killed before its rename left beside the file is removed first.
    removeLeftTemporaries(path_, *files_);
    const std::string text = keptRoll(*bytes, kRollKept);
    if (saveSettingsText(path_, text, *files_) == saveOutcome::failed) {
        trimFailed_ = true;  // the file stays whole, only longer; the next run tries again
        return;
    }
    lines_ = lineFeeds(text);
}

std::optional<RollRead> RollFile::Read() {
    std::optional<std::string> bytes = files_->read(path_);
    if (!bytes) {
        if (files_->fileSize(path_)) return std::nullopt;  // there, but it cannot be read
        lines_ = 0;
        return RollRead{};
    }
    RollRead r = parseRoll(*bytes);
    lines_ = r.lines;
    size_ = bytes->size();
    return r;
}

bool RollFile::Clear() {
    open_.reset();
    if (saveSettingsText(path_, kRollBom, *files_) == saveOutcome::failed) return false;
    lines_ = 0;
    return true;
}

}  // namespace kalvora
