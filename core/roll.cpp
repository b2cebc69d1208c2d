#include "core/roll.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/settings.h"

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

// The fields of an entry line, before any text is copied out of it.
struct entryFields {
    std::string_view fields[4];
    std::size_t count = 0;
    RollTime when;
};

std::optional<entryFields> parseLine(std::string_view line) {
    if (line.size() > kRollLineMax) return std::nullopt;  // damaged, or not the program's
    entryFields e;
    for (std::size_t start = 0;;) {
        std::size_t tab = line.find('\t', start);
        if (e.count == 4) return std::nullopt;
        e.fields[e.count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (e.count < 3) return std::nullopt;
    for (std::size_t i = 0; i < e.count; ++i)
        if (!cleanField(e.fields[i])) return std::nullopt;
    std::optional<RollTime> when = parseDate(e.fields[0]);
    if (!when || e.fields[2].empty()) return std::nullopt;
    e.when = *when;
    return e;
}

RollEntry entryOf(const entryFields& f) {
    RollEntry e;
    e.When = f.when;
    e.Tape = f.fields[1];
    e.Result = f.fields[2];
    if (f.count == 4) e.Rate = f.fields[3];
    return e;
}

// Calls `line` with each complete line (its CR dropped) and returns whether a torn last line
// followed them.
template <typename Line>
bool eachLine(std::string_view bytes, Line line) {
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) return true;  // torn: cut while it was being written
        std::string_view text = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        line(text);
    }
    return false;
}

std::size_t lineFeeds(std::string_view text) {
    // memchr, unlike a loop over the bytes, is vectorised: the first append of a run counts a
    // whole file of 12,000 lines with it. An empty view may have no data at all.
    if (text.empty()) return 0;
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

RollRead parseRoll(std::string_view bytes, std::size_t keep) {
    RollRead r;
    if (bytes.substr(0, 3) == kRollBom) bytes.remove_prefix(3);
    const std::size_t feeds = lineFeeds(bytes);
    if (feeds > keep) {
        // Counted first, so that only the entries kept are made: a tail of many short lines
        // never holds more than `keep` entries in memory.
        std::size_t valid = 0;
        eachLine(bytes, [&](std::string_view line) { valid += parseLine(line).has_value(); });
        r.passed = valid > keep ? valid - keep : 0;
    }
    r.entries.reserve(std::min({feeds, keep, kRollLimit + 1}));
    std::size_t seen = 0;
    const bool torn = eachLine(bytes, [&](std::string_view line) {
        ++r.lines;
        if (std::optional<entryFields> f = parseLine(line)) {
            if (seen++ >= r.passed) r.entries.push_back(entryOf(*f));
        } else {
            ++r.skipped;
        }
    });
    if (torn) ++r.skipped;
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
    if (!ready()) return false;
    if (beyond() && !trimFailed_) trim();
    return true;
}

bool RollFile::beyond() const {
    return (lines_ && *lines_ > kRollLimit) || size_ > kRollMaxBytes;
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
        // otherwise this run adds its own lines to the count. A file beyond the bytes the roll
        // may hold is not read at all: its size alone brings the rewrite.
        std::optional<std::uint64_t> size = files_->fileSize(path_);
        std::optional<std::string> bytes;
        if (size && *size > 0 && *size <= kRollMaxBytes &&
            !(bytes = readAtMost(*files_, path_, kRollMaxBytes)))
            return std::nullopt;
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
    if (beyond() && !trimFailed_) trim();
    return true;
}

std::optional<RollRead> RollFile::readKept(std::size_t keep, bool& whole) {
    std::optional<settingsFiles::ending> tail = readTail(*files_, path_, kRollMaxBytes);
    if (!tail) return std::nullopt;
    whole = tail->size <= kRollMaxBytes;
    std::string_view bytes = tail->last;
    if (!whole) {
        // The tail starts inside a line: what comes before its first line feed is not a line.
        const std::size_t lf = bytes.find('\n');
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
    }
    RollRead r = parseRoll(bytes, keep);
    size_ = tail->size;
    return r;
}

void RollFile::trim() {
    bool whole = false;
    std::optional<RollRead> r = readKept(kRollKept, whole);
    if (!r) {
        trimFailed_ = true;
        return;
    }
    if (whole && r->lines <= kRollLimit) {
        lines_ = r->lines;  // another program shortened it meanwhile: it stays as it is
        return;
    }
    rewrite(r->entries);
}

void RollFile::rewrite(const std::vector<RollEntry>& kept) {
    open_.reset();  // the rename cannot replace a file this program holds open on Windows
    // What a rewrite killed before its rename left beside the file is removed first.
    removeLeftTemporaries(path_, *files_);
    // Written again from the entries, so what is not an entry is dropped and what is kept is
    // exactly what the roll shows.
    const std::string text = kRollBom + rollLines(kept);
    if (saveSettingsText(path_, text, *files_) == saveOutcome::failed) {
        trimFailed_ = true;  // the file stays whole, only longer; the next run tries again
        return;
    }
    lines_ = kept.size();
    size_ = text.size();
    kept_ = kept.size();
    ++rewrites_;
}

std::optional<RollRead> RollFile::Read() {
    bool whole = false;
    std::optional<RollRead> r = readKept(kRollLimit, whole);
    if (!r) {
        if (files_->fileSize(path_)) return std::nullopt;  // there, but it cannot be read
        lines_ = 0;
        return RollRead{};
    }
    if (whole && r->lines <= kRollLimit) {
        lines_ = r->lines;
        return r;
    }
    // Beyond what the roll keeps: cut as the rewrite cuts it, and rewritten at once, so that
    // what is shown is what the file holds.
    const std::size_t over = r->entries.size() > kRollKept ? r->entries.size() - kRollKept : 0;
    r->entries.erase(r->entries.begin(), r->entries.begin() + static_cast<std::ptrdiff_t>(over));
    r->passed += over;
    if (!trimFailed_) rewrite(r->entries);
    return r;
}

bool RollFile::Clear() {
    open_.reset();
    // A name that leads to a device, a FIFO or a folder is not replaced: it keeps no roll.
    if (!files_->openOrCreate(path_)) return false;
    if (saveSettingsText(path_, kRollBom, *files_) == saveOutcome::failed) return false;
    lines_ = 0;
    return true;
}

}  // namespace kalvora
