// The paper roll's file: the line format and its reader, the texts the roll shows, and appending,
// reading, rewriting and clearing the file, with folders and writes that fail.
#include "core/roll.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/format.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/core/test_files.h"

namespace kalvora {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in RollEntry's own
// namespace and not in the unnamed one below. A failed comparison then prints entries as the lines
// they make in the file.
void PrintTo(const RollEntry& e, std::ostream* out) {
    *out << rollLine(e);
}

namespace {

namespace fs = std::filesystem;
using filetest::readFile;
using filetest::TempDir;
using filetest::writeFile;

// Held as a std::string so that the tests can build whole file contents with +.
const std::string kBom = kRollBom;

// Reads the date by fixed positions: in "2026-12-19 14:03:07" the hour is the two characters from
// 11 on. The separators are skipped unchecked, and a text that is too short or has no digits in a
// place makes substr or stoi throw. An empty rate means that the entry has none.
RollEntry entry(const char* date, const char* tape, const char* result, const char* rate = "") {
    RollEntry e;
    std::string d = date;  // "YYYY-MM-DD HH:MM:SS"
    e.When = {std::stoi(d.substr(0, 4)),  std::stoi(d.substr(5, 2)),  std::stoi(d.substr(8, 2)),
              std::stoi(d.substr(11, 2)), std::stoi(d.substr(14, 2)), std::stoi(d.substr(17, 2))};
    e.Tape = tape;
    e.Result = result;
    e.Rate = rate;
    return e;
}

// The n-th of a run of distinct entries, one a second from 2026-12-19 00:00:00.
RollEntry numbered(int n) {
    RollEntry e;
    // Worked example: 12000 gives 03:20:00 on the 19th. The day is not carried into the next
    // month, so n must stay below 13 * 86400, where the day would become 32.
    e.When = {2026, 12, 19 + n / 86400, n / 3600 % 24, n / 60 % 60, n % 60};
    e.Tape = std::to_string(n) + " + 1 =";
    e.Result = std::to_string(n + 1);
    return e;
}

// The range is half open: numberedLines(2001, 12001) is 10,000 lines, the last of them
// numbered(12000). The mark is not included, and equal bounds give an empty text.
std::string numberedLines(int from, int to) {
    std::string text;
    for (int n = from; n < to; ++n)
        text += rollLine(numbered(n));
    return text;
}

// The order in which a directory_iterator gives names is unspecified, so they are sorted before a
// test compares the whole list. Comparing the list also shows temporary files that were left
// behind.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

// The rate is a fourth field that is written, with its tab, only when there is one. The tape may
// be empty, but its tab stays, so the result is still the third field.
TEST(RollLine, FieldsTabsAndLineEnd) {
    EXPECT_EQ(rollLine(entry("2026-12-19 14:03:07", "12 + 7 =", "19")),
              "2026-12-19 14:03:07\t12 + 7 =\t19\r\n");
    EXPECT_EQ(rollLine(entry("2026-12-19 14:03:41", "100 USD→TL", "3.412,34", "34,1234")),
              "2026-12-19 14:03:41\t100 USD→TL\t3.412,34\t34,1234\r\n");
    EXPECT_EQ(rollLine(entry("0987-01-02 03:04:05", "", "HATA")),
              "0987-01-02 03:04:05\t\tHATA\r\n");

    // A time out of range is written as the nearest one that reads back.
    RollEntry e = entry("2025-02-28 00:00:00", "t", "1");
    // Each part is brought into range on its own: February 2025 has 28 days, so 31 becomes 28,
    // hour 24 becomes 23, minute -1 becomes 0 and second 60 becomes 59.
    e.When = {2025, 2, 31, 24, -1, 60};
    EXPECT_EQ(rollDate(e.When), "2025-02-28 23:00:59");
    e.When = {2024, 2, 29, 0, 0, 0};
    EXPECT_EQ(rollDate(e.When), "2024-02-29 00:00:00");
    // Both ends again: year 10000 becomes 9999, since the line has room for four digits, month 13
    // becomes 12 and day 0 becomes 1.
    e.When = {10000, 13, 0, 0, 0, 0};
    EXPECT_EQ(rollDate(e.When), "9999-12-01 00:00:00");

    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 19;
    local.tm_hour = 14;
    local.tm_min = 3;
    // std::tm allows 60 here, but the reader refuses a line with second 60, so the conversion has
    // to bring it down to 59 or the entry would be lost at the next reading.
    local.tm_sec = 60;  // a leap second
    EXPECT_EQ(rollTime(local), (RollTime{2026, 12, 19, 14, 3, 59}));
}

// Tabs separate fields and line feeds separate entries, and neither is escaped in the file. The
// writer therefore has to replace them, and the reader can split a line without looking for
// quotes.
TEST(RollLine, NoTextCanSplitAFieldOrALine) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Each control byte, 0x7F included, becomes one space. Each byte that is no part of
    // well-formed UTF-8 becomes one U+FFFD, the bytes EF BF BD: the two bytes of a cut "→" give
    // two of them, while the whole four-byte character in the last row passes unchanged.
    const Case cases[] = {
        {"12 + 7 =", "12 + 7 ="},
        {"√√2 ÷ ı→ğ", "√√2 ÷ ı→ğ"},
        {"a\tb\rc\nd", "a b c d"},
        {"\x01x\x1F\x7F", " x  "},
        {"\xFF", "\xEF\xBF\xBD"},
        {"a\xC0\xAF", "a\xEF\xBF\xBD\xEF\xBF\xBD"},                // an overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xE2\x86", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // "→" cut short
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rollField(c.text), c.written) << c.text;
        // The same text goes into all three fields, so a tab left in any of them would give the
        // line too many fields and a line feed left in would break it in two. Either way the count
        // of one entry below would fail.
        RollEntry e = entry("2026-12-19 14:03:07", c.text, c.text, c.text);
        RollRead back = parseRoll(rollLine(e));
        ASSERT_EQ(back.entries.size(), 1u) << c.text;
        EXPECT_EQ(back.entries[0].Tape, c.written);
        EXPECT_EQ(back.entries[0].Result, c.written);
        EXPECT_EQ(back.entries[0].Rate, c.written);
    }
    // An empty result would make the line unreadable; it is written as a space.
    RollRead back = parseRoll(rollLine(entry("2026-12-19 14:03:07", "t", "")));
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].Result, " ");
}

TEST(ParseRoll, RoundTrip) {
    // The last entry is dated before the others: the reader gives entries in file order and does
    // not sort them by time.
    const std::vector<RollEntry> entries = {
        entry("2026-12-19 14:03:07", "12 + 7 =", "19"),
        entry("2026-12-19 14:03:41", "100 USD→TL", "3.412,34", "34,1234"),
        entry("2026-12-19 23:59:59", "7 ÷ 0 =", "HATA"),
        entry("2027-01-01 00:00:00", "", "0"),
        entry("2024-02-29 12:00:00", "ORT(19 + 24 + 5) =", "16"),
    };
    RollRead r = parseRoll(kBom + rollLines(entries));
    EXPECT_EQ(r.entries, entries);
    EXPECT_EQ(r.lines, entries.size());
    EXPECT_EQ(r.skipped, 0u);
    EXPECT_EQ(parseRoll(rollLines(entries)).entries, entries) << "the mark is optional";
    EXPECT_TRUE(parseRoll("").entries.empty());
    EXPECT_TRUE(parseRoll(kBom).entries.empty());
}

// The reader is stricter than the writer. Bytes that rollField would replace make a line
// unreadable here, and a time out of range is refused and not brought into range.
TEST(ParseRoll, SkipsWhatIsNotAnEntry) {
    const std::string good = "2026-12-19 14:03:07\t12 + 7 =\t19";
    struct Case {
        std::string line;  // without its line end
        bool entry;
    };
    // An entry has three or four fields: a time of exactly 19 characters naming a real date, a
    // tape that may be empty, a result that may not, and an optional rate. So February 29 is read
    // for 2024 and refused for 2025. A CR counts as part of the line end only directly before the
    // line feed; the one inside "12\r7" spoils its line.
    const Case cases[] = {
        {good, true},
        {"2026-12-19 14:03:07\t100 USD→TL\t3.412,34\t34,1234", true},
        {"2026-12-19 14:03:07\t12 + 7 =\t19\t", true},  // an empty rate is no rate
        {"2026-12-19 14:03:07\t\tHATA", true},
        {"2024-02-29 00:00:00\tt\t1", true},
        {"", false},
        {"2026-12-19 14:03:07\t12 + 7 =", false},
        {"2026-12-19 14:03:07\t12 + 7 =\t", false},  // no result
        {"2026-12-19 14:03:07\ta\tb\tc\td", false},
        {"2026-12-19 14:03:07 12 + 7 = 19", false},
        {"2025-02-29 00:00:00\tt\t1", false},
        {"2026-13-01 00:00:00\tt\t1", false},
        {"2026-00-01 00:00:00\tt\t1", false},
        {"2026-12-00 00:00:00\tt\t1", false},
        {"2026-12-19 24:00:00\tt\t1", false},
        {"2026-12-19 23:60:00\tt\t1", false},
        {"2026-12-19 23:59:60\tt\t1", false},
        {"0000-12-19 00:00:00\tt\t1", false},
        {"2026-12-19T14:03:07\tt\t1", false},
        {"2026-12-1 14:03:07\tt\t1", false},
        {"2026-12-19 14:03:07 \tt\t1", false},
        {" 2026-12-19 14:03:07\tt\t1", false},
        {"2026-12-19 14:03:0x\tt\t1", false},
        {"+026-12-19 14:03:07\tt\t1", false},
        {"2026-12-19 14:03:07\t12 \xFF 7\t19", false},
        {"2026-12-19 14:03:07\t12\x01\t19", false},
        {"2026-12-19 14:03:07\t12\r7\t19", false},
        {"\xEF\xBB\xBF" + good, false},  // a mark is taken only at the start of the file
    };
    for (const Case& c : cases) {
        for (const char* end : {"\r\n", "\n"}) {
            // The line under test stands between two good ones, so a refused line must leave both
            // neighbours readable: two entries and one skipped, against three and none. The count
            // of lines is three either way, even when the middle line is empty.
            RollRead r = parseRoll(kBom + good + "\r\n" + c.line + end + good + "\r\n");
            EXPECT_EQ(r.entries.size(), c.entry ? 3u : 2u) << c.line;
            EXPECT_EQ(r.skipped, c.entry ? 0u : 1u) << c.line;
            EXPECT_EQ(r.lines, 3u) << c.line;
        }
    }
}

TEST(ParseRoll, ATornLastLineIsSkipped) {
    const RollEntry first = entry("2026-12-19 14:03:07", "12 + 7 =", "19");
    const std::string whole =
        rollLine(entry("2026-12-19 14:03:41", "100 USD→TL", "3.412,34", "34,1234"));
    // Cut anywhere, even where what is left would read as an entry with a shorter rate.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        // A line counts only once its line feed is there. The last cut leaves everything but that
        // line feed, with a complete rate and the CR, and is still not an entry. A cut inside the
        // rate could otherwise be read as "34,1".
        RollRead r = parseRoll(kBom + rollLine(first) + whole.substr(0, cut));
        ASSERT_EQ(r.entries.size(), 1u) << cut;
        EXPECT_EQ(r.entries[0], first);
        EXPECT_EQ(r.skipped, 1u);
        // An unfinished last line is counted as skipped but not as a line, whereas a refused line
        // that has its line end is counted in both.
        EXPECT_EQ(r.lines, 1u);
    }
}

TEST(RollValue, ReadsWhatTheDisplayShows) {
    struct Case {
        const char* shown;
        const char* value;  // a fraction, or null for none
    };
    // The dot groups thousands and the comma starts the decimals, so "3.412,34" is 341234/100,
    // which reduces to 170617/50. Grouping must be complete or absent: "1234,5" is read, but
    // "1234.567" and "1.2345" are not. A comma needs digits on both sides, and a plus sign or an
    // exponent is refused.
    const Case cases[] = {
        {"19", "19/1"},
        {"0", "0/1"},
        {"-3", "-3/1"},
        {"3.412,34", "170617/50"},
        {"-1.234,5", "-2469/2"},
        {"0,0014", "7/5000"},
        {"99.999.999.999.999.999.999", "99999999999999999999/1"},
        {"1234,5", "2469/2"},  // not grouped
        {"HATA", nullptr},
        {"", nullptr},
        {"-", nullptr},
        {"+5", nullptr},
        {"1.23", nullptr},
        {"1.2345", nullptr},
        {"1234.567", nullptr},
        {".123", nullptr},
        {"12.345.", nullptr},
        {",5", nullptr},
        {"1,", nullptr},
        {"1,2,3", nullptr},
        {"1 234", nullptr},
        {"1e5", nullptr},
        {"--1", nullptr},
        {"1/2", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<Rat> v = rollValue(c.shown);
        // Both sides are turned into text, with "none" for no value, so one comparison covers the
        // rows with a value and those without.
        EXPECT_EQ(v ? FractionText(*v) : std::string("none"), c.value ? c.value : "none")
            << c.shown;
    }
    // What the display shows of a value reads back as a value shown the same way.
    for (const char* text : {"1/3", "-2/3", "123456789012345678.9", "-0.00000000000000000001",
                             "1e19", "-99999999999999999999", "1000", "0.5"}) {
        std::string shown = FormatRat(*ParseRat(text), -1);
        // The shown texts are compared and not the values: 1/3 has no finite decimal form, so what
        // is read back is the rounded decimal, a different Rat that must look the same on the
        // display.
        std::optional<Rat> v = rollValue(shown);
        ASSERT_TRUE(v) << shown;
        EXPECT_EQ(FormatRat(*v, -1), shown);
    }
}

TEST(RollDayHeading, DayMonthYearWeekday) {
    struct Case {
        RollTime t;
        const char* heading;
    };
    // The rows cover all twelve months and all seven weekdays. The weekday is worked out from the
    // date, also at the ends of the range of years, 1 and 9999. Day and year are written without
    // leading zeros.
    const Case cases[] = {
        {{2026, 12, 19, 14, 3, 7}, "19 Aralık 2026 Cumartesi"},
        {{2000, 1, 1, 0, 0, 0}, "1 Ocak 2000 Cumartesi"},
        {{2024, 2, 29, 23, 59, 59}, "29 Şubat 2024 Perşembe"},
        {{1923, 10, 29, 0, 0, 0}, "29 Ekim 1923 Pazartesi"},
        {{2027, 3, 2, 0, 0, 0}, "2 Mart 2027 Salı"},
        {{2027, 4, 7, 0, 0, 0}, "7 Nisan 2027 Çarşamba"},
        {{2027, 5, 14, 0, 0, 0}, "14 Mayıs 2027 Cuma"},
        {{2027, 6, 20, 0, 0, 0}, "20 Haziran 2027 Pazar"},
        {{2027, 7, 1, 0, 0, 0}, "1 Temmuz 2027 Perşembe"},
        {{2027, 8, 30, 0, 0, 0}, "30 Ağustos 2027 Pazartesi"},
        {{2027, 9, 9, 0, 0, 0}, "9 Eylül 2027 Perşembe"},
        {{2027, 11, 10, 0, 0, 0}, "10 Kasım 2027 Çarşamba"},
        {{1, 1, 1, 0, 0, 0}, "1 Ocak 1 Pazartesi"},
        {{9999, 12, 31, 0, 0, 0}, "31 Aralık 9999 Cuma"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rollDayHeading(c.t), c.heading);
}

TEST(RollSeparator, WhatAnAppendWritesFirst) {
    using ending = settingsFiles::ending;
    // An ending is the size of the file and its last bytes. Both are needed: the same three mark
    // bytes are the mark in a file of size 3 and ordinary text at the end of one of size 500.
    struct Case {
        ending end;
        std::string separator;
    };
    // An empty file gets the whole mark, and one that holds only the beginning of it gets the
    // missing bytes. After a line feed nothing is needed. Anything else is an unfinished line,
    // which "\r\n" closes so that the next entry does not run into it.
    const Case cases[] = {
        {{0, ""}, kBom},
        {{1, "\xEF"}, "\xBB\xBF"},
        {{2, "\xEF\xBB"}, "\xBF"},
        {{3, kBom}, ""},
        {{2, "ab"}, "\r\n"},
        {{1, "\n"}, ""},
        {{500, "9\r\n"}, ""},
        {{500, "\n\n\n"}, ""},
        {{500, "9\r\n" + std::string("x")}, "\r\n"},
        {{500, "34,"}, "\r\n"},
        {{500, "12\r"}, "\r\n"},  // cut between CR and LF: the CR stays at the line's end
        {{500, kBom}, "\r\n"},    // a mark further on is no mark
    };
    for (const Case& c : cases)
        EXPECT_EQ(rollSeparator(c.end), c.separator) << c.end.last << " " << c.end.size;
}

// With a limit, the reader gives the last entries and reports in passed how many earlier entries
// it left out. Damaged lines use up no places.
TEST(ParseRoll, KeepsTheLastEntriesNotTheLastLines) {
    const std::string lines = numberedLines(0, 5);
    struct Case {
        std::string bytes;
        std::size_t keep;
        int from, to;  // the numbered entries given
        std::size_t passed;
    };
    // In the first row five entries with a limit of 3 give numbers 2 to 4 and passed 2. In the
    // sixth the junk line and the blank ones count for nothing, so a limit of 2 gives numbers 3
    // and 4 and passed 3.
    const Case cases[] = {
        {kBom + lines, 3, 2, 5, 2},
        {kBom + lines + "2026-12-19 00", 3, 2, 5, 2},
        {kBom + lines, 5, 0, 5, 0},
        {kBom + lines, 9, 0, 5, 0},
        // Lines that are not entries are not counted among those kept.
        {kBom + numberedLines(0, 2) + "junk\n\n\n" + numberedLines(2, 3) + "\r\n\r\n", 3, 0, 3, 0},
        {"junk\n" + lines + "\n\n\n", 2, 3, 5, 3},
        {"", 3, 0, 0, 0},
        {"torn", 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const RollRead r = parseRoll(c.bytes, c.keep);
        std::vector<RollEntry> want;
        for (int n = c.from; n < c.to; ++n)
            want.push_back(numbered(n));
        EXPECT_EQ(r.entries, want) << c.bytes;
        EXPECT_EQ(r.passed, c.passed) << c.bytes;
        // The limit changes only which entries are given: lines and skipped still describe the
        // whole text, as a reading without a limit does.
        const RollRead all = parseRoll(c.bytes);
        EXPECT_EQ(r.lines, all.lines);
        EXPECT_EQ(r.skipped, all.skipped);
    }
}

TEST(ParseRoll, ALineLongerThanTheBoundIsDamaged) {
    // An entry of exactly the bound reads; one byte more is skipped, the lines around it stay.
    RollEntry e = numbered(0);
    // The bytes of the line that are neither tape nor line end: the time, the tabs and the result.
    // The bound does not include the two bytes of the line end, hence the - 2 here and the + 2 in
    // the check below.
    const std::size_t fixed = rollLine(e).size() - 2 - e.Tape.size();
    e.Tape = std::string(kRollLineMax - fixed, 'x');
    ASSERT_EQ(rollLine(e).size(), kRollLineMax + 2);
    RollEntry longer = e;
    longer.Tape += 'x';
    const RollRead r = parseRoll(kBom + rollLine(numbered(1)) + rollLine(e) + rollLine(longer) +
                                 rollLine(numbered(2)));
    EXPECT_EQ(r.entries, (std::vector<RollEntry>{numbered(1), e, numbered(2)}));
    EXPECT_EQ(r.skipped, 1u);
}

TEST(RollPath, BesideTheSettingsFile) {
    EXPECT_EQ(rollPath((fs::path("Roaming") / "Kalvora" / "Kalvora.ini").u8string()),
              (fs::path("Roaming") / "Kalvora" / "Kalvora-rulo.txt").u8string());
    TempDir dir;
    // A folder name outside ASCII shows that the path is taken and given back as UTF-8. With
    // fs::path built from a plain string, Windows would read those bytes in the local code page.
    const fs::path folder = fs::u8path(dir.u8("Çalışma"));
    EXPECT_EQ(rollPath((folder / "Kalvora.ini").u8string()), (folder / kRollFileName).u8string());
}

// The real file operations with faults put in by the test: appends that fail or stop after a
// number of bytes, reads that fail, replaces and in-place rewrites that fail; the openings of the
// file, the readings of it (whole or its tail) and every text appended are counted.
class faultyFiles : public filetest::realFiles {
  public:
    // The flags are looked at on every call, so a test can switch a fault on or off while a
    // RollFile already holds the file open.
    bool failAppend = false, failRead = false, failRewrite = false;
    std::optional<std::size_t> appendStopsAfter;  // bytes; the append then reports failure
    int opens = 0, reads = 0;
    std::vector<std::string> appended;

    // The reading is counted before the fault is applied, so a failed attempt counts too.
    std::unique_ptr<readable> openToRead(const std::string& path) override {
        ++reads;
        if (failRead) return nullptr;
        return systemFiles().openToRead(path);
    }
    // The wrapper given back keeps a reference to this object, which must therefore outlive every
    // RollFile that uses it. The tests declare files before roll, and locals are destroyed in
    // reverse order.
    std::unique_ptr<openFile> openToAppend(const std::string& path) override {
        ++opens;
        std::unique_ptr<openFile> file = systemFiles().openToAppend(path);
        if (!file) return nullptr;
        return std::make_unique<faultyFile>(*this, std::move(file));
    }
    // failRewrite blocks both replace and overwrite, so a rewrite that falls back from one to the
    // other still fails.
    bool replace(const std::string& from, const std::string& to) override {
        return !failRewrite && systemFiles().replace(from, to);
    }
    bool overwrite(const std::string& path, std::string_view text) override {
        return !failRewrite && systemFiles().overwrite(path, text);
    }

  private:
    class faultyFile : public openFile {
      public:
        faultyFile(faultyFiles& faults, std::unique_ptr<openFile> file)
            : faults_(faults), file_(std::move(file)) {}
        // Looking at the end of the open file is not counted in reads, which is how a test can
        // tell an append that looks at the end from one that reads the file. failRead makes this
        // fail as well, so an append cannot learn which separator it needs.
        std::optional<ending> end(std::size_t count) override {
            if (faults_.failRead) return std::nullopt;
            return file_->end(count);
        }
        bool append(std::string_view text) override {
            // The text is recorded before any fault, so appended holds the attempts and not only
            // the successes.
            faults_.appended.emplace_back(text);
            if (faults_.failAppend) return false;
            if (faults_.appendStopsAfter) {
                // Writes a prefix and reports failure whatever the file said, like a program
                // killed in the middle of a write. substr shortens a count that is beyond the end
                // of the text, so a large cut writes everything and still fails.
                file_->append(text.substr(0, *faults_.appendStopsAfter));
                return false;
            }
            return file_->append(text);
        }

      private:
        faultyFiles& faults_;
        std::unique_ptr<openFile> file_;
    };
};

TEST(RollFile, AppendsWholeLinesInOneWriteAndReadsThemBack) {
    TempDir dir;
    faultyFiles files;
    RollFile roll(rollPath(dir.u8("Kalvora.ini")), files);
    EXPECT_EQ(roll.path(), dir.u8("Kalvora-rulo.txt"));
    ASSERT_TRUE(roll.Read());
    EXPECT_TRUE(roll.Read()->entries.empty()) << "no file yet: an empty roll";
    EXPECT_FALSE(fs::exists(fs::u8path(roll.path()))) << "reading creates nothing";
    // The readings above were counted although there was no file. From here on the count shows
    // only what appending causes.
    files.reads = 0;

    const RollEntry a = entry("2026-12-19 14:03:07", "12 + 7 =", "19");
    const RollEntry b = entry("2026-12-19 14:03:41", "100 USD→TL", "3.412,34", "34,1234");
    const RollEntry c = entry("2026-12-19 14:04:00", "7 ÷ 0 =", "HATA");
    ASSERT_TRUE(roll.Append(a));
    EXPECT_EQ(readFile(roll.path()), kBom + rollLine(a));
    ASSERT_TRUE(roll.Append({b, c}));
    // Two appends made two writes, so the mark went out together with the first line and not in a
    // write of its own.
    ASSERT_EQ(files.appended.size(), 2u);
    EXPECT_EQ(files.appended.back(), rollLine(b) + rollLine(c)) << "both lines in one write";
    EXPECT_EQ(readFile(roll.path()), kBom + rollLine(a) + rollLine(b) + rollLine(c));
    EXPECT_EQ(files.opens, 1) << "the file stays open";
    EXPECT_EQ(files.reads, 0) << "appending to a file this run made never reads it whole";
    EXPECT_EQ(roll.knownLines(), 3u);
    EXPECT_TRUE(roll.Append(std::vector<RollEntry>{})) << "nothing to write";
    EXPECT_EQ(files.appended.size(), 2u);

    // Another program reads the file and appends to it; this one notices and counts again.
    RollFile other(roll.path());
    std::optional<RollRead> r = other.Read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entries, (std::vector<RollEntry>{a, b, c}));
    // The other object uses the real files, so its work does not show in these counts. The next
    // append by roll finds a line it did not write and counts the file again: reads goes from 0 to
    // 1 and the known lines from 3 to 5, while the file stays open.
    ASSERT_TRUE(other.Append(a));
    ASSERT_TRUE(roll.Append(b));
    EXPECT_EQ(RollFile(roll.path()).Read()->entries, (std::vector<RollEntry>{a, b, c, a, b}));
    EXPECT_EQ(files.opens, 1);
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(roll.knownLines(), 5u);
}

TEST(RollFile, OpenCountsBeforeTheFirstAppend) {
    TempDir dir;
    faultyFiles files;
    const std::string path = dir.u8("Kalvora-rulo.txt");
    writeFile(path, kBom + numberedLines(0, 50));
    RollFile roll(path, files);
    // Opening does the one reading needed to count the lines, so the append that follows neither
    // reads nor opens anything.
    ASSERT_TRUE(roll.Open());
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(files.opens, 1);
    EXPECT_EQ(roll.knownLines(), 50u);
    ASSERT_TRUE(roll.Append(numbered(50)));
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(files.opens, 1);
    EXPECT_EQ(readFile(path), kBom + numberedLines(0, 51));

    RollFile fresh(dir.u8("new/Kalvora-rulo.txt"), files);
    EXPECT_FALSE(fresh.Open()) << "no folder";
    fs::create_directories(fs::u8path(dir.u8("new")));
    ASSERT_TRUE(fresh.Open());
    // Opening writes no mark. It comes with the first entry, since an append to an empty file
    // starts with it.
    EXPECT_EQ(readFile(fresh.path()), "") << "created empty";
    ASSERT_TRUE(fresh.Append(numbered(0)));
    EXPECT_EQ(readFile(fresh.path()), kBom + rollLine(numbered(0)));

    // Without a reading the lines cannot be counted, and Open reports that as a failure.
    files.failRead = true;
    EXPECT_FALSE(RollFile(path, files).Open());
}

TEST(RollFile, AFileRemovedWhileOpen) {
    TempDir dir;
    RollFile roll(dir.u8("Kalvora-rulo.txt"));
    ASSERT_TRUE(roll.Append(numbered(0)));
    std::error_code failed;
    // The form with an error_code does not throw, as the removal is expected to fail on one
    // platform and to succeed on the other.
    fs::remove(fs::u8path(roll.path()), failed);
#ifdef _WIN32
    // Windows lets no other program remove the file while it is open here.
    EXPECT_TRUE(failed);
    ASSERT_TRUE(roll.Append(numbered(1)));
    EXPECT_EQ(readFile(roll.path()), kBom + numberedLines(0, 2));
#else
    ASSERT_FALSE(failed);
    // Elsewhere the removed file lives on, without a name, as long as it is open. An append
    // through the old handle would succeed and its entry would be lost, so the append has to
    // notice this and start a new file with its own mark and a count from 1.
    ASSERT_TRUE(roll.Append(numbered(1)));
    EXPECT_EQ(readFile(roll.path()), kBom + rollLine(numbered(1))) << "a new file";
    EXPECT_EQ(roll.knownLines(), 1u);
#endif
    // Closing lets go of the file, so the removal below works on Windows too, and the next append
    // opens the path again.
    roll.Close();
    fs::remove(fs::u8path(roll.path()));
    ASSERT_TRUE(roll.Append(numbered(2)));
    EXPECT_EQ(readFile(roll.path()), kBom + rollLine(numbered(2)));
}

TEST(RollFile, TheNextAppendStartsOnANewLine) {
    const RollEntry a = entry("2026-12-19 14:03:07", "12 + 7 =", "19");
    const RollEntry b = entry("2026-12-19 14:03:41", "100 USD→TL", "3.412,34", "34,1234");
    struct Case {
        std::string before;  // the file as a killed program or an editor left it
        std::string after;   // once b is appended
        std::size_t entries;
    };
    // Thirty bytes are the 19 of the time, a tab, "100 USD" and the three of the arrow. No result
    // is left, so the piece stays unreadable even after it is given a line end.
    const std::string torn = rollLine(b).substr(0, 30);
    const std::string noLineEnd = rollLine(a).substr(0, rollLine(a).size() - 2);
    // Bytes already in the file are never changed: each result starts with what was there. The
    // stray "\r" becomes a damaged line of its own, which is why that row still has two entries.
    const Case cases[] = {
        {kBom + rollLine(a) + torn, kBom + rollLine(a) + torn + "\r\n" + rollLine(b), 2},
        // An editor that dropped the last line end: that line is read once it is ended.
        {kBom + noLineEnd, kBom + noLineEnd + "\r\n" + rollLine(b), 2},
        {kBom + rollLine(a) + "\r", kBom + rollLine(a) + "\r\r\n" + rollLine(b), 2},
        // A first write cut inside the mark.
        {"\xEF", kBom + rollLine(b), 1},
        {"\xEF\xBB", kBom + rollLine(b), 1},
        {kBom, kBom + rollLine(b), 1},
        {"", kBom + rollLine(b), 1},
        // A file without the mark is not given one in the middle.
        {rollLine(a), rollLine(a) + rollLine(b), 2},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.u8("Kalvora-rulo.txt");
        writeFile(path, c.before);
        RollFile roll(path);
        ASSERT_TRUE(roll.Append(b));
        EXPECT_EQ(readFile(path), c.after);
        std::optional<RollRead> r = roll.Read();
        ASSERT_TRUE(r);
        ASSERT_EQ(r->entries.size(), c.entries);
        EXPECT_EQ(r->entries.back(), b);
    }
}

TEST(RollFile, AKilledAppendLeavesAtMostOneIncompleteLine) {
    const RollEntry a = numbered(1), b = numbered(2), c = numbered(3);
    // The three places are after the first byte of b, just before the line feed of b, and five
    // bytes into the line of c.
    const std::size_t cuts[] = {1, rollLine(b).size() - 1, rollLine(b).size() + 5};
    for (std::size_t cut : cuts) {
        TempDir dir;
        faultyFiles files;
        RollFile roll(dir.u8("Kalvora-rulo.txt"), files);
        ASSERT_TRUE(roll.Append(a));
        files.appendStopsAfter = cut;
        EXPECT_FALSE(roll.Append({b, c}));
        files.appendStopsAfter.reset();
        // Cut after b's line end, b is read; the rest of the write is one incomplete line.
        const bool bWhole = cut > rollLine(b).size();
        using entries = std::vector<RollEntry>;
        // A new RollFile reads what is really in the file, so the check does not rest on anything
        // roll remembers after the failure.
        std::optional<RollRead> r = RollFile(roll.path()).Read();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->entries, bWhole ? (entries{a, b}) : (entries{a}));
        EXPECT_EQ(r->skipped, 1u) << cut;
        // The caller passes the entries again; they start on a line of their own.
        ASSERT_TRUE(roll.Append({b, c}));
        r = RollFile(roll.path()).Read();
        ASSERT_TRUE(r);
        // Append reports failure for the batch as a whole, so a caller that passes it again writes
        // b a second time when b had already got through. A repeated entry is possible, a lost one
        // is not.
        EXPECT_EQ(r->entries, bWhole ? (entries{a, b, b, c}) : (entries{a, b, c}));
        // The cut piece, once ended by the separator, remains one damaged line. With only the line
        // feed missing, b ends in "\r" and the separator adds "\r\n"; the first CR then belongs to
        // the result, which makes the line unreadable although its text was complete.
        EXPECT_EQ(r->skipped, 1u) << cut;
    }
}

TEST(RollFile, AFileThatCannotBeWrittenOrReadIsAFailure) {
    TempDir dir;
    faultyFiles files;
    const std::string path = dir.u8("Kalvora-rulo.txt");
    writeFile(path, kBom + rollLine(numbered(0)));
    RollFile roll(path, files);
    files.failAppend = true;
    EXPECT_FALSE(roll.Append(numbered(1)));
    EXPECT_EQ(readFile(path), kBom + rollLine(numbered(0)));
    files.failAppend = false;
    files.failRead = true;
    EXPECT_FALSE(roll.Append(numbered(1))) << "its end unknown, nothing is written";
    EXPECT_FALSE(roll.Read());
    files.failRead = false;
    // The same object works again once the faults are gone, and entry 1 appears once in the file:
    // the failed appends left nothing behind, on disk or waiting to be written.
    ASSERT_TRUE(roll.Append({numbered(1), numbered(2)}));
    EXPECT_EQ(readFile(path), kBom + numberedLines(0, 3));

    // A folder that is not there.
    RollFile nowhere(dir.u8("missing/Kalvora-rulo.txt"));
    EXPECT_FALSE(nowhere.Append(numbered(0)));
    EXPECT_TRUE(nowhere.Read()) << "nor is the file: an empty roll";
    // A folder in the file's place: nothing that could hold a roll.
    fs::create_directories(fs::u8path(dir.u8("folder/Kalvora-rulo.txt")));
    RollFile folder(dir.u8("folder/Kalvora-rulo.txt"));
    EXPECT_FALSE(folder.Append(numbered(0)));
    // Reading differs from writing here: a folder under that name reads as an empty roll, while
    // Append and Clear fail.
    ASSERT_TRUE(folder.Read());
    EXPECT_TRUE(folder.Read()->entries.empty());
    EXPECT_FALSE(folder.Clear());
}

#ifndef _WIN32
// A real folder without write permission. Root ignores permission bits, so under root the work
// runs in a child process that gives up root first and checks that the folder refuses a file.
TEST(RollFile, ARealFolderWithoutWritePermission) {
    TempDir dir;
    const fs::path folder = dir.path() / "Program";
    fs::create_directories(folder);
    const std::string path = (folder / kRollFileName).u8string();
    writeFile(path, kBom + rollLine(numbered(0)));
    fs::permissions(fs::path(path), fs::perms(0444));
    // The child may run as another user, who has to be able to pass through the temporary folder
    // to reach the one under test.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0555));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed check in the child would not reach the parent's test run, so each step that can go
    // wrong has its own exit code. _exit ends the child without exit handlers and without flushing
    // output buffers copied from the parent.
    if (child == 0) {
        // The order matters: setgroups and setgid need root, which setuid gives up, so setuid
        // comes last.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        if (std::ofstream(folder / "probe").is_open()) _exit(3);
        RollFile roll(path);
        if (roll.Append(numbered(1))) _exit(4);
        std::optional<RollRead> r = roll.Read();
        if (!r || r->entries.size() != 1) _exit(5);
        if (roll.Clear()) _exit(6);
        RollFile other((folder / "other.txt").u8string());
        _exit(other.Append(numbered(1)) ? 7 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write permission comes back before the first ASSERT, which may leave the test early;
    // otherwise the temporary folder could not be emptied.
    fs::permissions(folder, fs::perms(0755));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not give up root in the child";
    ASSERT_NE(WEXITSTATUS(status), 3) << "the folder still takes new files";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(path), kBom + rollLine(numbered(0)));
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{kRollFileName});
}
#endif

TEST(RollFile, PastTwelveThousandLinesTheLastTenThousandAreKept) {
    TempDir dir;
    faultyFiles files;
    const std::string path = dir.u8("Kalvora-rulo.txt");
    writeFile(path, kBom + numberedLines(0, 11990));
    // Left by a rewrite killed before its rename; removed by the next one.
    writeFile(path + ".0123456789abcdef.tmp", "old");
    writeFile(path + ".89ABCDEF01234567.tmp", "not ours");  // Windows: a name of its own
    RollFile roll(path, files);

    for (int n = 11990; n < 12000; ++n)
        ASSERT_TRUE(roll.Append(numbered(n)));
    EXPECT_EQ(files.reads, 1) << "the lines are counted once";
    EXPECT_EQ(readFile(path), kBom + numberedLines(0, 12000)) << "12,000 lines stay";
    EXPECT_EQ(roll.knownLines(), 12000u);

    // This append makes 12,001 lines, the first count above the limit. The last 10,000 stay, so
    // the first one kept is 12001 - 10000 = 2001.
    ASSERT_TRUE(roll.Append(numbered(12000)));
    EXPECT_EQ(readFile(path), kBom + numberedLines(2001, 12001));
    EXPECT_EQ(roll.knownLines(), 10000u);
    // The leftover with lower-case digits is gone and the upper-case one stays: the match of
    // temporary names is case-sensitive.
    EXPECT_EQ(
        folderEntries(dir.path()),
        (std::vector<std::string>{"Kalvora-rulo.txt", "Kalvora-rulo.txt.89ABCDEF01234567.tmp"}));

    // After a rewrite the file simply grows again. Cutting to 10,000 and not to 12,000 leaves room
    // for 2,000 appends before the next rewrite, so not every entry costs one.
    ASSERT_TRUE(roll.Append(numbered(12001)));
    EXPECT_EQ(readFile(path), kBom + numberedLines(2001, 12002));
    std::optional<RollRead> r = roll.Read();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->entries.size(), 10001u);
    EXPECT_EQ(r->entries.front(), numbered(2001));
}

TEST(RollFile, TheRewriteCountsAgainAndGivesUpForTheRunWhenItFails) {
    TempDir dir;
    faultyFiles files;
    const std::string path = dir.u8("Kalvora-rulo.txt");
    writeFile(path, kBom + numberedLines(0, 12000));
    RollFile roll(path, files);
    // This reading gives roll its count of 12,000, which the change below makes wrong.
    ASSERT_TRUE(roll.Read());
    // Someone removed lines meanwhile: the count this run keeps is too high, the recount finds
    // the file short enough and leaves it.
    writeFile(path, kBom + numberedLines(0, 100));
    ASSERT_TRUE(roll.Append(numbered(100)));
    EXPECT_EQ(readFile(path), kBom + numberedLines(0, 101));
    EXPECT_EQ(roll.knownLines(), 101u);

    writeFile(path, kBom + numberedLines(0, 12000));
    RollFile failing(path, files);
    files.failRewrite = true;
    files.reads = 0;
    // The entry is written before the file is shortened, so a failed rewrite loses nothing and
    // Append still reports success.
    ASSERT_TRUE(failing.Append(numbered(12000))) << "the entry is written all the same";
    EXPECT_EQ(readFile(path), kBom + numberedLines(0, 12001));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Kalvora-rulo.txt"});
    ASSERT_TRUE(failing.Append(numbered(12001)));
    EXPECT_EQ(files.reads, 2) << "a count, one rewrite; no second one this run";
    files.failRewrite = false;
    // A new object stands for the next run and tries the rewrite again: of 12,003 lines the last
    // 10,000 start at 2003.
    RollFile nextRun(path, files);
    ASSERT_TRUE(nextRun.Append(numbered(12002)));
    EXPECT_EQ(readFile(path), kBom + numberedLines(2003, 12003));
}

TEST(RollFile, AFileFarBeyondItsBoundIsRewrittenToItsLastEntriesReadingOnlyItsTail) {
    // Sparse files, zeros but for the lines put in them: none is ever read whole, and opening
    // one (as the shell does soon after start-up) leaves the entries of its last bytes.
    const std::uint64_t half = 500u << 20;
    const std::string tail = numberedLines(0, 3);
    struct Case {
        const char* what;
        std::uint64_t size;
        std::vector<std::pair<std::uint64_t, std::string>> texts;
        std::string kept;
    };
    // Each text is put at a byte offset. In the third case the line feed before the tail ends the
    // long line of zeros, so that the first of the three entries starts a line of its own. Entry 7
    // at the start of that file must not survive, since only the last bytes are read.
    const Case cases[] = {
        {"two lines of 500 MB", 2 * half, {{half - 1, "\n"}, {2 * half - 1, "\n"}}, ""},
        {"1 GB without a line feed", 2 * half, {}, ""},
        {"1 GB, then three entries",
         2 * half,
         {{0, kBom + rollLine(numbered(7))}, {2 * half - tail.size() - 1, "\n" + tail}},
         tail},
        {"one line of 100 MB, then an entry",
         100u << 20,
         {{(100u << 20) - 2 - rollLine(numbered(0)).size(), "\r\n" + rollLine(numbered(0))}},
         rollLine(numbered(0))},
    };
    for (const Case& c : cases) {
        TempDir dir;
        filetest::countedFiles files;
        const std::string path = dir.u8("Kalvora-rulo.txt");
        filetest::writeSparse(path, c.size, c.texts);
        RollFile roll(path, files);
        ASSERT_TRUE(roll.Open()) << c.what;
        // given is the number of bytes handed to RollFile, so this shows that not even counting
        // the lines went through the whole file.
        EXPECT_LE(files.given, kRollMaxBytes) << c.what;
        EXPECT_EQ(readFile(path), kBom + c.kept) << c.what;
        EXPECT_EQ(roll.rewrites(), 1u);
        ASSERT_TRUE(roll.Append(numbered(9)));
        EXPECT_EQ(readFile(path), kBom + c.kept + rollLine(numbered(9))) << c.what;

        // Read first (the roll window opened before any write): the same, shown as kept.
        filetest::writeSparse(path, c.size, c.texts);
        RollFile shown(path, files);
        files.given = 0;
        std::optional<RollRead> r = shown.Read();
        ASSERT_TRUE(r) << c.what;
        EXPECT_LE(files.given, kRollMaxBytes) << c.what;
        // Reading rewrites the file as well, and what it returns must be exactly what is left on
        // disk, or the window would show entries that are no longer there.
        EXPECT_EQ(kBom + rollLines(r->entries), readFile(path)) << c.what;
        EXPECT_EQ(readFile(path), kBom + c.kept) << c.what;
    }
}

TEST(RollFile, LinesThatAreNotEntriesNeitherCountNorStayAtARewrite) {
    // Ten entries, then 20,000 empty lines: the rewrite keeps the entries, drops the rest.
    const std::string blanks(20000 * 2, '\n');
    // Either call may be the first to meet the oversized file, so both orders are tried and must
    // leave the same result.
    for (bool readFirst : {false, true}) {
        TempDir dir;
        const std::string path = dir.u8("Kalvora-rulo.txt");
        writeFile(path, kBom + numberedLines(0, 10) + std::string(20000, '\n'));
        RollFile roll(path);
        if (readFirst) {
            std::optional<RollRead> r = roll.Read();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->entries.size(), 10u);
            EXPECT_EQ(readFile(path), kBom + numberedLines(0, 10)) << "rewritten as shown";
        }
        ASSERT_TRUE(roll.Append(numbered(10)));
        EXPECT_EQ(readFile(path), kBom + numberedLines(0, 11)) << readFirst;
    }
    // Past the limit the last 10,000 entries stay, whatever lies between them.
    TempDir dir;
    const std::string path = dir.u8("Kalvora-rulo.txt");
    std::string text = kBom;
    for (int n = 0; n < 11000; ++n)
        text += rollLine(numbered(n)) + (n % 10 == 0 ? "junk\r\n" : "");
    // 11,000 entries with a junk line after every tenth make 12,100 lines, which is over the
    // limit. After one more entry the last 10,000 of 11,001 start at 1001; if the junk took up
    // places, fewer entries would stay.
    writeFile(path, text);
    RollFile roll(path);
    ASSERT_TRUE(roll.Append(numbered(11000)));
    EXPECT_EQ(readFile(path), kBom + numberedLines(1001, 11001));
    EXPECT_EQ(roll.keptEntries(), kRollKept);
}

#ifndef _WIN32
// Such names must be recognised before any reading: /dev/zero never ends, and opening a fifo to
// read normally waits until someone opens it to write, which would hang the program.
TEST(RollFile, ANameThatLeadsToNoRegularFileKeepsNoRoll) {
    for (const char* kind : {"device", "fifo"}) {
        TempDir dir;
        const std::string path = dir.u8("Kalvora-rulo.txt");
        if (std::string(kind) == "device") {
            fs::create_symlink("/dev/zero", fs::u8path(path));
        } else {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        }
        filetest::countedFiles files;
        RollFile roll(path, files);
        EXPECT_FALSE(roll.Open()) << kind;
        EXPECT_FALSE(roll.Append(numbered(0))) << kind;
        std::optional<RollRead> r = roll.Read();
        ASSERT_TRUE(r) << kind;
        EXPECT_TRUE(r->entries.empty()) << kind;
        EXPECT_FALSE(roll.Clear()) << kind;
        EXPECT_EQ(files.given, 0u) << kind;
        // symlink_status looks at the name itself. fs::status would follow the link to the device
        // and could not show whether the link had been replaced by a regular file.
        const fs::file_status left = fs::symlink_status(fs::u8path(path));
        EXPECT_TRUE(std::string(kind) == "device" ? fs::is_symlink(left) : fs::is_fifo(left));
    }
}
#endif

TEST(RollFile, ClearLeavesTheMarkAlone) {
    TempDir dir;
    RollFile roll(dir.u8("Kalvora-rulo.txt"));
    ASSERT_TRUE(roll.Append({numbered(0), numbered(1)}));
    // Clearing keeps the file and its mark, so the next append adds only its line and no second
    // mark.
    ASSERT_TRUE(roll.Clear());
    EXPECT_EQ(readFile(roll.path()), kBom);
    EXPECT_EQ(roll.knownLines(), 0u);
    ASSERT_TRUE(roll.Append(numbered(2)));
    EXPECT_EQ(readFile(roll.path()), kBom + rollLine(numbered(2)));
}

}  // namespace
}  // namespace kalvora
