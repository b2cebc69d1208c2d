// The paper roll: one entry for every finished calculation (its local date and time, the tape and
// the result as shown, and a conversion's rate), kept in "Kalvora-rulo.txt" beside the settings
// file. The line format, the reader of a whole file and the texts the roll shows (the day heading,
// a result read back as a number) are pure functions; RollFile appends to the file and keeps it
// short through the file operations of settings_files.h, so tests can make them fail. Nothing
// here reads the clock or decides when to write: the shell gives each entry its local time,
// writes it when the engine reports a finished calculation (Calc::TakeFinished) and paints what
// is read.
//
// The file: UTF-8 with a byte-order mark, one entry a line ended by CR LF, fields separated
// by tabs (date and time, tape, result, and a fourth, the rate, on a conversion's line only):
//   2026-12-19 14:03:07<TAB>12 + 7 =<TAB>19
//   2026-12-19 14:03:41<TAB>100 USD→TL<TAB>3.412,34<TAB>34,1234
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calc.h"
#include "core/rational.h"
#include "core/settings_files.h"

namespace kalvora {

inline constexpr char kRollFileName[] = "Kalvora-rulo.txt";
inline constexpr char kRollBom[] = "\xEF\xBB\xBF";
// A file with more lines than kRollLimit, or more bytes than kRollMaxBytes, is rewritten with its
// last kRollKept entries (lines that are not entries are dropped), so between rewrites the file
// holds at most kRollLimit entries and the roll shows every one of them. kRollMaxBytes is what
// 12,000 entries of about 350 bytes need (a real one has 30 to 120): no more of a file is ever
// read, so the roll costs a few megabytes whatever the file holds. An entry line longer than
// kRollLineMax is a damaged line.
constexpr std::size_t kRollLimit = 12000;
constexpr std::size_t kRollKept = 10000;
constexpr std::size_t kRollMaxBytes = 4 << 20;
constexpr std::size_t kRollLineMax = 64 << 10;

// A local date and time to the second, as the clock gave it.
struct RollTime {
    int Year = 2000;  // 1 to 9999
    int Month = 1;    // 1 to 12
    int Day = 1;      // 1 to the month's length
    int Hour = 0;     // 0 to 23
    int Minute = 0;
    int Second = 0;  // 0 to 59
};
bool operator==(const RollTime& a, const RollTime& b);

// The fields of a std::tm from the system's local time (tm_year + 1900, tm_mon + 1; a leap
// second 60 becomes 59).
RollTime rollTime(const std::tm& local);

// Whether every field is within its range (the day within its month, leap years included).
bool validRollTime(const RollTime& t);

// One entry of the roll.
struct RollEntry {
    RollTime When;
    std::string Tape;    // the calculation line as shown
    std::string Result;  // the display text, "HATA" for a calculation that ended in an error
    std::string Rate;    // a conversion's rate as the display writes numbers; empty otherwise
};
bool operator==(const RollEntry& a, const RollEntry& b);

// The entry of a calculation the engine finished, at the local time `when`.
RollEntry rollEntry(const Finished& finished, const RollTime& when);

// "YYYY-MM-DD HH:MM:SS". A field out of its range is first brought to the nearest value inside it
// (a day past the month's end to its last day), so every line written reads back.
std::string rollDate(const RollTime& t);

// A field's text as a line holds it: every control character (tab, CR and LF included) becomes a
// space and every byte that is not part of valid UTF-8 becomes U+FFFD, so no text can split a
// field or a line, and a line always reads back. The engine's texts never contain either.
std::string rollField(std::string_view text);

// The line of an entry, ended by CR LF: date and time, tape, result and, when there is one,
// the rate, separated by tabs; each text as rollField writes it.
std::string rollLine(const RollEntry& entry);

// The lines of several entries, one after the other (the text that copying them puts on the
// clipboard, and what one append writes).
std::string rollLines(const std::vector<RollEntry>& entries);

// What a whole file's bytes hold.
struct RollRead {
    std::vector<RollEntry> entries;  // oldest first, as the lines stand
    std::size_t lines = 0;           // line feeds in the file: its complete lines
    std::size_t skipped = 0;         // lines that are not entries, a torn last line included
    std::size_t passed = 0;          // entries before the last ones asked for, left out
};

// Reads any bytes: a leading byte-order mark is passed over, lines end with LF (a CR before it is
// dropped), and a line is an entry when it is at most kRollLineMax bytes of valid UTF-8 without
// control characters other than its tabs, has three or four tab-separated fields, a valid
// "YYYY-MM-DD HH:MM:SS" first and a non-empty result; an empty fourth field is no rate. Every
// other line is skipped, and so is a last line without a line feed: a program killed while
// appending may have cut it anywhere, even where what is left would still read as an entry.
// Only the last `keep` entries are made; the others are counted in `passed`.
RollRead parseRoll(std::string_view bytes, std::size_t keep = SIZE_MAX);

// The number a result shows, read back ("-1.234,5" is -1234.5): a minus, digits grouped by "."
// in threes or not grouped at all, and "," before decimals. None for "HATA" and any other text.
std::optional<Rat> rollValue(std::string_view shown);

// The heading of a day on the roll: "19 Aralık 2026 Cumartesi" (day, Turkish month name, year,
// weekday). The time of day is not used.
std::string rollDayHeading(const RollTime& t);

// What an append writes before its lines, given how the file ends: the byte-order mark when the
// file is empty, the rest of it when the file holds only its first bytes (a first write cut
// short), CR LF when the last line is incomplete, and nothing after a complete line.
std::string rollSeparator(const settingsFiles::ending& end);

// "Kalvora-rulo.txt" in the folder of the settings file `settingsFile` (Settings::path), so the
// roll follows the settings to the per-user folder when the program's folder cannot be written.
std::string rollPath(std::string_view settingsFile);

// The roll file of one run. It keeps the file open from its first use on, so that an append costs
// one write and not an opening of the file (which under Wine costs more than a whole key), and
// remembers how many lines the file has, counted once (reading the file whole, when it is within
// kRollMaxBytes) when the run first opens it, appends to it or reads it. Whenever it finds the
// file beyond its bounds (when it opens, reads or appends to it) it rewrites it with its last
// kRollKept entries, so what Read gives is always what the file holds. A name that leads to
// anything but a regular file (a device, a FIFO, a folder) keeps no roll: every append fails. Every
// append still looks at the file's last bytes, so a line left incomplete (by a kill, or by an edit
// that dropped the last line end) is ended before the next entry, and at its size: a file that
// another program changed meanwhile has its lines counted again, and one removed or replaced (the
// name leads to a file of another size) is opened again. Used on one thread.
class RollFile {
  public:
    explicit RollFile(std::string path, settingsFiles& files = systemFiles());

    const std::string& path() const { return path_; }

    // Opens the file (creating it empty when missing) and counts its lines, which the first
    // append does otherwise: a shell calls it at a moment when no key waits, so that no key pays
    // for the count; a file beyond its bounds is rewritten then. False when the file cannot be
    // opened or read.
    bool Open();

    // Appends the lines of the entries with one write, so a killed program leaves at most one
    // incomplete line. When the file then has more than kRollLimit lines or kRollMaxBytes bytes
    // it is rewritten with its last kRollKept entries (of its last kRollMaxBytes) through a
    // temporary file and a rename (saveSettingsText); when that rewrite fails the file stays
    // whole, only longer, and the next run tries again. False when
    // the lines could not be written (the folder or the file cannot be written, or the file
    // cannot be read to find its end): the file then holds at most one incomplete line of them,
    // and the entries stay with the caller, which may pass them again with a later one.
    bool Append(const std::vector<RollEntry>& entries);
    bool Append(const RollEntry& entry);

    // Reads the file's entries: a missing file (or a name that leads to no regular file) is an
    // empty roll; none when it cannot be read. At most its last kRollMaxBytes are read; a file
    // beyond its bounds gives its last kRollKept entries and is rewritten with them at once
    // (when that fails, it stays as it was for the run).
    std::optional<RollRead> Read();

    // Empties the roll: the file becomes the byte-order mark alone, through a temporary file and
    // a rename. False when it could not be written.
    bool Clear();

    // Lets the file go (it stays open otherwise until the object ends); the next append opens it
    // again. For a roll that is switched off.
    void Close() { open_.reset(); }

    // The lines the file is known to have (none until the first append or read); for tests.
    std::optional<std::size_t> knownLines() const { return lines_; }

    // How many times this run rewrote the file to its last entries, and how many entries the
    // last rewrite kept: a roll in memory cuts itself to match.
    std::size_t rewrites() const { return rewrites_; }
    std::size_t keptEntries() const { return kept_; }

  private:
    std::optional<settingsFiles::ending> ready();
    bool beyond() const;
    std::optional<RollRead> readKept(std::size_t keep, bool& whole);
    void trim();
    void rewrite(const std::vector<RollEntry>& kept);

    std::string path_;
    settingsFiles* files_;
    std::unique_ptr<settingsFiles::openFile> open_;
    std::optional<std::size_t> lines_;  // line feeds in the file, as this run counts them
    std::uint64_t size_ = 0;            // the file's size when this run last saw or wrote it
    bool trimFailed_ = false;
    std::size_t rewrites_ = 0;
    std::size_t kept_ = 0;
};

}  // namespace kalvora
