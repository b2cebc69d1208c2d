#include "core/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "tests/core/test_files.h"

namespace kalvora {

void PrintTo(saveOutcome outcome, std::ostream* out) {
    *out << (outcome == saveOutcome::replaced  ? "replaced"
             : outcome == saveOutcome::inPlace ? "in place"
                                               : "failed");
}

namespace {

namespace fs = std::filesystem;

std::string fraction(const std::optional<Rat>& x) {
    return x ? FractionText(*x) : "none";
}

using filetest::readFile;
using filetest::TempDir;
using filetest::writeFile;

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

// The real file operations, except that the folder `locked` takes no new file, as a locked-down
// program folder does (its existing files can still be rewritten), and, when asked, no replace
// succeeds, as on Windows while another program holds the file open.
class lockedFolder : public filetest::realFiles {
  public:
    explicit lockedFolder(const fs::path& folder) : locked_(folder.lexically_normal()) {}
    bool failReplace = false;

    written createNew(const std::string& path, std::string_view text) override {
        if (inLocked(path)) return written::notCreated;
        return systemFiles().createNew(path, text);
    }
    bool overwrite(const std::string& path, std::string_view text) override {
        if (inLocked(path) && !fs::exists(fs::u8path(path))) return false;
        return systemFiles().overwrite(path, text);
    }
    bool openOrCreate(const std::string& path) override {
        if (inLocked(path) && !fs::exists(fs::u8path(path))) return false;
        return systemFiles().openOrCreate(path);
    }
    bool replace(const std::string& from, const std::string& to) override {
        if (failReplace || inLocked(from) || inLocked(to)) return false;
        return systemFiles().replace(from, to);
    }
    void remove(const std::string& path) override {
        if (!inLocked(path)) systemFiles().remove(path);
    }

  private:
    bool inLocked(const std::string& path) const {
        return fs::u8path(path).parent_path().lexically_normal() == locked_;
    }
    fs::path locked_;
};

const char kSixDefaultLines[] = "tema=\r\nyazi=0\r\nbuton=\r\nderinlik=\r\nmevsim=0\r\nses=1\r\n";

TEST(ParseSettings, ThemeNumbersAndNames) {
    struct Case {
        const char* value;
        const char* theme;
    };
    const Case cases[] = {
        {"3", "Koyu kırmızı"},
        {"0", "Koyu gri"},
        {"17", "Leopar"},
        {"+9", "Açık kahverengi"},
        {"3x", "Koyu kırmızı"},
        {"18", "18"},
        {"-1", "-1"},
        {"Zebra", "Zebra"},
        {"", ""},
        {" 3", " 3"},
        {"99999999999", "99999999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseSettings(std::string("tema=") + c.value + "\n").Theme, c.theme) << c.value;
}

TEST(ParseSettings, SwitchesAndFont) {
    struct Case {
        const char* text;
        bool season, sound;
        int font;
    };
    const Case cases[] = {
        {"", false, true, 0},
        {"ses=0\nmevsim=1\nyazi=2\n", true, false, 2},
        {"ses=\nmevsim=\n", false, true, 0},
        {"ses=false\nmevsim=true\n", false, true, 0},
        {"ses=00\nmevsim=01\n", false, true, 0},
        {"ses=0\nses=1\nmevsim=1\nmevsim=0\n", false, true, 0},  // the last line wins
        {"yazi=2\nyazi=x\n", false, true, 2},                    // unreadable: kept
        {"yazi=1abc\n", false, true, 1},
        {"yazi=-3\n", false, true, -3},
        {"ses = 0\nmevsim =1\n yazi= 2\n", false, true, 0},  // spaces around "=" miss the key
        {"ses0\nSES=0\nmevsim:1\n", false, true, 0},
    };
    for (const Case& c : cases) {
        Settings s = parseSettings(c.text);
        EXPECT_EQ(s.Season, c.season) << c.text;
        EXPECT_EQ(s.Sound, c.sound) << c.text;
        EXPECT_EQ(s.Font, c.font) << c.text;
    }
}

TEST(Settings, TheRollsTwoSwitchesAreWrittenOnlyWhenTheyDifferFromTheDefaults) {
    struct Case {
        const char* text;
        bool roll, record;
        const char* written;  // what follows the six lines
    };
    const Case cases[] = {
        {"", false, true, ""},
        {"rulo=1\nrulokayit=0\n", true, false, "rulo=1\r\nrulokayit=0\r\n"},
        {"rulo=1\nrulokayit=1\n", true, true, "rulo=1\r\n"},
        {"rulo=yes\nrulokayit=\n", false, true, ""},  // only "1" opens, only "0" stops
    };
    for (const Case& c : cases) {
        const Settings s = parseSettings(c.text);
        EXPECT_EQ(s.Roll, c.roll) << c.text;
        EXPECT_EQ(s.RollRecord, c.record) << c.text;
        EXPECT_EQ(settingsText(s, nullptr), std::string(kSixDefaultLines) + c.written) << c.text;
    }
}

TEST(Settings, OnTopAndKeptMemoryAreWrittenOnlyWhileOn) {
    struct Case {
        const char* text;
        bool onTop, keep;
        const char* mem;  // Mem and GT as read, as fractions
        const char* gt;
        const char* written;  // what follows the six lines
    };
    const Case cases[] = {
        {"", false, false, "0/1", "0/1", ""},
        {"ustte=1\n", true, false, "0/1", "0/1", "ustte=1\r\n"},
        {"ustte=0\nustte=yes\n", false, false, "0/1", "0/1", ""},
        // Off: values in the file are read but not written back.
        {"bellek=5/1\ngt=7/1\n", false, false, "5/1", "7/1", ""},
        {"bellegisakla=1\nbellek=1/3\ngt=1200/1\n", false, true, "1/3", "1200/1",
         "bellegisakla=1\r\nbellek=1/3\r\ngt=1200/1\r\n"},
        {"bellegisakla=1\nbellek=-123456789/1000\ngt=2469/2\nustte=1\n", true, true,
         "-123456789/1000", "2469/2",
         "ustte=1\r\nbellegisakla=1\r\nbellek=-123456789/1000\r\ngt=2469/2\r\n"},
        // Malformed values read as zero: not a number, a zero denominator, more than 40 integer
        // digits, a space.
        {"bellegisakla=1\nbellek=abc\ngt=1/0\n", false, true, "0/1", "0/1",
         "bellegisakla=1\r\nbellek=0/1\r\ngt=0/1\r\n"},
        {"bellegisakla=1\nbellek=1e40\ngt= 5/1\n", false, true, "0/1", "0/1",
         "bellegisakla=1\r\nbellek=0/1\r\ngt=0/1\r\n"},
        {"bellegisakla=1\nbellek=1e39\ngt=-1e39\n", false, true,
         "1000000000000000000000000000000000000000/1",
         "-1000000000000000000000000000000000000000/1",
         "bellegisakla=1\r\nbellek=1000000000000000000000000000000000000000/1\r\n"
         "gt=-1000000000000000000000000000000000000000/1\r\n"},
        {"bellegisakla=1\nbellek=0.000000000000000000000000000001\ngt=-12.5\n", false, true,
         "1/1000000000000000000000000000000", "-25/2",
         "bellegisakla=1\r\nbellek=1/1000000000000000000000000000000\r\ngt=-25/2\r\n"},
    };
    for (const Case& c : cases) {
        const Settings s = parseSettings(c.text);
        EXPECT_EQ(s.OnTop, c.onTop) << c.text;
        EXPECT_EQ(s.KeepMemory, c.keep) << c.text;
        EXPECT_EQ(FractionText(s.Mem), c.mem) << c.text;
        EXPECT_EQ(FractionText(s.GT), c.gt) << c.text;
        const std::string text = settingsText(s, nullptr);
        EXPECT_EQ(text, std::string(kSixDefaultLines) + c.written) << c.text;
        // What is written reads back as it was.
        const Settings again = parseSettings(text);
        EXPECT_EQ(again.OnTop, s.OnTop) << c.text;
        EXPECT_EQ(again.KeepMemory, s.KeepMemory) << c.text;
        if (s.KeepMemory) {
            EXPECT_EQ(again.Mem, s.Mem) << c.text;
            EXPECT_EQ(again.GT, s.GT) << c.text;
        }
    }
}

TEST(Settings, DecimalsRoundingAndKdvAreWrittenOnlyWhenTheyDifferFromTheDefaults) {
    struct Case {
        const char* text;
        decimalMode decimals;
        roundingMode rounding;
        const char* kdv;      // the rate read
        const char* written;  // what follows the six lines
    };
    const Case cases[] = {
        {"", decimalMode::free, roundingMode::half, "20", ""},
        {"ondalik=2\nyuvarlama=asagi\nkdv=10\n", decimalMode::two, roundingMode::down, "10",
         "ondalik=2\r\nyuvarlama=asagi\r\nkdv=10\r\n"},
        {"kdv=0,5\r\nondalik=A\r\nyuvarlama=yukari\r\n", decimalMode::kurus, roundingMode::up,
         "0.5", "ondalik=A\r\nyuvarlama=yukari\r\nkdv=0,5\r\n"},
        {"ondalik=F\nyuvarlama=54\nkdv=20\n", decimalMode::free, roundingMode::half, "20", ""},
        {"kdv=7.25\nondalik=0\n", decimalMode::zero, roundingMode::half, "7.25",
         "ondalik=0\r\nkdv=7,25\r\n"},
        // Unreadable values read as the defaults.
        {"ondalik=1\nyuvarlama=up\nkdv=0\n", decimalMode::free, roundingMode::half, "20", ""},
        {"ondalik=a\nyuvarlama=\nkdv=100,5\n", decimalMode::free, roundingMode::half, "20", ""},
        {"ondalik=22\nkdv=-5\n", decimalMode::free, roundingMode::half, "20", ""},
        {"kdv=1,234\nkdv=12,5%\n", decimalMode::free, roundingMode::half, "20", ""},
    };
    for (const Case& c : cases) {
        const Settings s = parseSettings(c.text);
        EXPECT_EQ(s.Decimals, c.decimals) << c.text;
        EXPECT_EQ(s.Rounding, c.rounding) << c.text;
        EXPECT_EQ(s.Kdv, *ParseRat(c.kdv)) << c.text;
        EXPECT_EQ(settingsText(s, nullptr), std::string(kSixDefaultLines) + c.written) << c.text;
    }
}

// The roll's width: kept in 96-dpi units within 200 … 2000, written only when it is not 300.
TEST(Settings, TheRollsWidthIsReadWithinItsRangeAndWrittenOnlyWhenChanged) {
    struct Case {
        const char* text;
        int width;
        const char* written;
    };
    const Case cases[] = {
        {"", 300, ""},
        {"rulogenislik=300\n", 300, ""},
        {"rulogenislik=240\n", 240, "rulogenislik=240\r\n"},
        {"rulogenislik=200\r\n", 200, "rulogenislik=200\r\n"},
        {"rulogenislik=2000\n", 2000, "rulogenislik=2000\r\n"},
        {"rulogenislik=199\n", 300, ""},
        {"rulogenislik=2001\n", 300, ""},
        {"rulogenislik=-250\n", 300, ""},
        {"rulogenislik=geniş\n", 300, ""},
        {"rulogenislik=99999999999\n", 300, ""},
    };
    for (const Case& c : cases) {
        const Settings s = parseSettings(c.text);
        EXPECT_EQ(s.RollWidth, c.width) << c.text;
        EXPECT_EQ(settingsText(s, nullptr), std::string(kSixDefaultLines) + c.written) << c.text;
    }
}

TEST(ParseSettings, CachedRatesNeedDollarAndEuro) {
    Settings s = parseSettings("usd=34.5\neur=37\ntarih=2026-12-18 16:05:02\nkaynak=TCMB\n");
    ASSERT_TRUE(s.Cached);
    EXPECT_TRUE(s.Cached->Cached);
    EXPECT_EQ(fraction(s.Cached->USD), "69/2");
    EXPECT_EQ(fraction(s.Cached->EUR), "37/1");
    EXPECT_FALSE(s.Cached->GOLD);
    EXPECT_EQ(s.Cached->Date, "2026-12-18 16:05:02");
    EXPECT_EQ(s.Cached->Source, "TCMB");

    // Values from the file are taken as written, sign included.
    s = parseSettings("usd=-1.5\neur=0\naltin=2/3\n");
    ASSERT_TRUE(s.Cached);
    EXPECT_EQ(fraction(s.Cached->USD), "-3/2");
    EXPECT_EQ(fraction(s.Cached->GOLD), "2/3");

    for (const char* text : {"usd=abc\neur=37\n", "eur=37\naltin=3000\n", "usd=34,5\neur=37\n",
                             "usd=34.5\neur=37\nusd=\n", "usd=1e999999999\neur=1\n"})
        EXPECT_FALSE(parseSettings(text).Cached) << text;
}

TEST(ParseSettings, LineEndsAndOddLines) {
    const std::string lf = "tema=Zebra\nbuton=KESKİN\nderinlik=3D\nusd=1\neur=2\ntarih=x=y\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text :
         {lf, crlf, "\xEF\xBB\xBF" + crlf, "junk\n\n=\n  " + lf + "  \nother=1"}) {
        Settings s = parseSettings(text);
        EXPECT_EQ(s.Theme, "Zebra");
        EXPECT_EQ(s.Button, "KESKİN");
        EXPECT_EQ(s.Depth, "3D");
        ASSERT_TRUE(s.Cached);
        EXPECT_EQ(s.Cached->Date, "x=y");  // cut at the first "=" only
    }
}

TEST(ParseSettings, FeedAddressesFallBackToDefaults) {
    Settings s =
        parseSettings("truncgil=http://127.0.0.1:8080\r\ntcmb=https://mirror.example/tcmb\r\n");
    EXPECT_EQ(s.Truncgil, "http://127.0.0.1:8080");
    EXPECT_EQ(s.TCMB, "https://mirror.example/tcmb");
    s = parseSettings("truncgil=http://example.com\r\ntcmb=file:///etc\r\n");
    EXPECT_EQ(s.Truncgil, kTruncgilBase);
    EXPECT_EQ(s.TCMB, kTcmbBase);
}

TEST(SettingsText, KeysInOrderWithRatesOnlyWhenReady) {
    Settings s;
    EXPECT_EQ(settingsText(s, nullptr), kSixDefaultLines);

    Rates r;
    r.USD = ParseRat("34.1234");
    r.EUR = ParseRat("37.5");
    r.Date = "2026-12-18 16:05:02";
    r.Source = "Truncgil Finans";
    EXPECT_EQ(settingsText(s, std::make_shared<const Rates>(r)),
              std::string(kSixDefaultLines) +
                  "usd=34.123400\r\neur=37.500000\r\ntarih=2026-12-18 16:05:02\r\n"
                  "kaynak=Truncgil Finans\r\n");

    // Rounded half away from zero to six decimals, plain notation; the cached rates stand in
    // when none are given; non-default feed addresses come last.
    r.GOLD = ParseRat("3456.7800005");
    r.USD = ParseRat("1/3");
    s.Cached = std::make_shared<const Rates>(r);
    s.Theme = "Açık gri";
    s.Font = 2;
    s.Season = true;
    s.Sound = false;
    s.TCMB = "http://127.0.0.1:9000";
    EXPECT_EQ(
        settingsText(s, nullptr),
        "tema=Açık gri\r\nyazi=2\r\nbuton=\r\nderinlik=\r\nmevsim=1\r\nses=0\r\n"
        "usd=0.333333\r\neur=37.500000\r\naltin=3456.780001\r\n"
        "tarih=2026-12-18 16:05:02\r\nkaynak=Truncgil Finans\r\ntcmb=http://127.0.0.1:9000\r\n");

    Rates noEuro;
    noEuro.USD = ParseRat("1");
    EXPECT_EQ(settingsText(Settings{}, std::make_shared<const Rates>(noEuro)), kSixDefaultLines);
}

TEST(SettingsText, NoValueCanAddALine) {
    Rates r;
    r.USD = ParseRat("34");
    r.EUR = ParseRat("37");
    r.Date = "2026-12-18\r\nusd=0.000001";
    r.Source = "TCMB\nses=0";
    Settings s;
    s.Theme = "Zebra\ryazi=2";
    Settings back = parseSettings(settingsText(s, std::make_shared<const Rates>(r)));
    ASSERT_TRUE(back.Cached);
    EXPECT_EQ(fraction(back.Cached->USD), "34/1");
    EXPECT_TRUE(back.Sound);
    EXPECT_EQ(back.Font, 0);
}

TEST(ParseSettings, ALongOrControlValueIsABadValueReadAndWrittenOneWay) {
    // Whatever the key: a value longer than the bound, or holding a control character, is
    // skipped with its line; what an earlier line gave stays, and nothing of it is written.
    const std::string longest(kSettingsValueMax, 'a'), longer(kSettingsValueMax + 1, 'a');
    struct Case {
        std::string text;
        std::string theme, depth, truncgil, date;
    };
    const std::string rates = "usd=1\neur=2\n", base(kTruncgilBase);
    const Case cases[] = {
        {"tema=" + longest + "\n", longest, "", base, ""},
        {"tema=Zebra\ntema=" + longer + "\n", "Zebra", "", base, ""},
        {"truncgil=http://127.0.0.1:1/" + longer + "\n", "", "", base, ""},
        {std::string("derinlik=3D\0\n", 13), "", "", base, ""},
        {std::string("derinlik=2D\nderinlik=3\0D\n", 25), "", "2D", base, ""},
        {"tema=Koyu\tgri\nderinlik=3D\x7F\n", "", "", base, ""},
        {rates + "tarih=2026-12-18\x1B[2J\n", "", "", base, ""},
        {rates + "tarih=" + longer + "\n", "", "", base, ""},
        {rates + "tarih=2026-12-18 16:05:02\n", "", "", base, "2026-12-18 16:05:02"},
        {"tema=A\xC3\xA7\xC4\xB1k gri\xFF\n", "A\xC3\xA7\xC4\xB1k gri\xFF", "", base,
         ""},  // bytes above ASCII are text, even where they are not UTF-8
    };
    for (const Case& c : cases) {
        const Settings s = parseSettings(c.text);
        EXPECT_EQ(s.Theme, c.theme) << c.text.substr(0, 40);
        EXPECT_EQ(s.Depth, c.depth) << c.text.substr(0, 40);
        EXPECT_EQ(s.Truncgil, c.truncgil) << c.text.substr(0, 40);
        EXPECT_EQ(s.Cached ? s.Cached->Date : "", c.date) << c.text.substr(0, 40);
        // Written back, it reads as the same record, and the text is the same once more.
        const std::string text = settingsText(s, nullptr);
        const Settings back = parseSettings(text);
        EXPECT_EQ(back.Theme, s.Theme);
        EXPECT_EQ(back.Depth, s.Depth);
        EXPECT_EQ(back.Truncgil, s.Truncgil);
        EXPECT_EQ(back.Cached ? back.Cached->Date : "", c.date);
        EXPECT_EQ(settingsText(back, nullptr), text);
        EXPECT_EQ(text.find(longer), std::string::npos);
    }
}

TEST(LoadSettings, AFileIsReadOnlyWithinItsBound) {
    // Made-up files behind the file layer: what each claims to be, and what it gives. "ses=0" at
    // the start shows whether the file was read at all.
    const std::uint64_t bound = kSettingsMaxBytes;
    const std::string start = "ses=0\ntema=";
    struct Case {
        const char* what;
        std::uint64_t claimed;
        std::optional<std::uint64_t> length;
        char fill;
        bool read;
        std::uint64_t mostGiven;
    };
    const Case cases[] = {
        {"a file that never ends, of no size (a device)", 0, std::nullopt, '\0', false, bound + 1},
        {"a sparse file of 1 GB", 1u << 30, 1u << 30, '\0', false, 0},
        {"a 100 MB value, its size told", 100u << 20, 100u << 20, 'x', false, 0},
        {"a 100 MB value that grows while read", 100, 100u << 20, 'x', false, bound + 1},
        {"a file of the bound", bound, bound, '\n', true, bound},
        {"a byte past the bound, claiming the bound", bound, bound + 1, '\n', false, bound + 1},
    };
    for (const Case& c : cases) {
        TempDir dir;
        filetest::countedFiles files;
        files.madeUpPath = dir.u8("Kalvora.ini");
        files.claimed = c.claimed;
        files.length = c.length;
        const char fill = c.fill;
        files.byteAt = [&start, fill](std::uint64_t at) {
            return at < start.size() ? start[static_cast<std::size_t>(at)] : fill;
        };
        const Settings s = LoadSettingsFrom(files.madeUpPath, files);
        EXPECT_EQ(s.Sound, !c.read) << c.what;
        EXPECT_EQ(s.path, files.madeUpPath);
        EXPECT_LE(files.given, c.mostGiven) << c.what;
        if (!c.read) {
            EXPECT_EQ(settingsText(s, nullptr), kSixDefaultLines) << c.what;
        }
    }
}

#ifndef _WIN32
// Real names that lead to no regular file: each reads as a file that cannot be read (a FIFO
// opened to read would wait for a writer for ever), and beside the executable none is chosen,
// so the settings go to the per-user folder and the name is left as it is.
TEST(LoadSettings, NamesThatLeadToNoRegularFile) {
    for (const char* kind : {"device", "fifo", "folder", "sparse"}) {
        TempDir dir;
        fs::create_directories(dir.path() / "bin");
        const std::string ini = dir.u8("bin/Kalvora.ini");
        const std::string what = kind;
        if (what == "device") fs::create_symlink("/dev/zero", fs::u8path(ini));
        if (what == "fifo") {
            ASSERT_EQ(mkfifo(ini.c_str(), 0644), 0);
        }
        if (what == "folder") fs::create_directory(fs::u8path(ini));
        if (what == "sparse") filetest::writeSparse(ini, 1u << 30, {{0, "ses=0\r\n"}});
        filetest::countedFiles files;
        const Settings s = LoadSettingsFrom(ini, files);
        EXPECT_TRUE(s.Sound) << kind;
        EXPECT_EQ(files.given, 0u) << kind;

        const std::string appData = dir.u8("Roaming");
        const std::string perUser = (fs::u8path(appData) / "Kalvora" / "Kalvora.ini").u8string();
        const std::string chosen = settingsPath(dir.u8("bin/Kalvora.exe"), appData);
        if (what == "sparse") {
            // A regular file, only too long to be read: the next save makes it a sound one.
            EXPECT_EQ(chosen, ini);
            Settings saved = LoadSettings(dir.u8("bin/Kalvora.exe"), appData);
            EXPECT_TRUE(saved.Sound);
            saved.Theme = "Zebra";
            saved.Save(nullptr);
            EXPECT_EQ(LoadSettingsFrom(ini).Theme, "Zebra");
            EXPECT_LT(fs::file_size(fs::u8path(ini)), 200u);
            continue;
        }
        EXPECT_EQ(chosen, perUser) << kind;
        const fs::file_status left = fs::symlink_status(fs::u8path(ini));
        EXPECT_TRUE(what == "device" ? fs::is_symlink(left)
                    : what == "fifo" ? fs::is_fifo(left)
                                     : fs::is_directory(left))
            << kind;
    }
}
#endif

TEST(SettingsPath, BesideTheExecutableWhenWritable) {
    TempDir dir;
    std::string exe = dir.u8("Kalvora.exe");
    std::string path = settingsPath(exe, dir.u8("appdata"));
    EXPECT_EQ(path, dir.u8("Kalvora.ini"));
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(path)));
    EXPECT_EQ(readFile(path), "");
    EXPECT_FALSE(fs::exists(dir.path() / "appdata"));

    writeFile(path, "tema=Zebra\r\n");  // an existing file is kept as it is
    EXPECT_EQ(settingsPath(exe, dir.u8("appdata")), path);
    EXPECT_EQ(LoadSettings(exe, dir.u8("appdata")).Theme, "Zebra");
}

TEST(SettingsPath, AppDataWhenTheExecutablesFolderCannotTakeTheFile) {
    TempDir dir;
    fs::create_directories(dir.path() / "bin" / "Kalvora.ini");  // no file can be made there
    std::string appData = dir.u8("Roaming");
    std::string expected = (fs::u8path(appData) / "Kalvora" / "Kalvora.ini").u8string();
    EXPECT_EQ(settingsPath(dir.u8("bin/Kalvora.exe"), appData), expected);
    EXPECT_TRUE(fs::is_directory(fs::u8path(appData) / "Kalvora"));
    EXPECT_EQ(settingsPath("", appData), expected);  // the executable's path is unknown

    Settings s = LoadSettings("", appData);
    EXPECT_EQ(s.path, expected);
    EXPECT_TRUE(s.Sound);
    EXPECT_FALSE(s.Cached);
}

TEST(SettingsPath, AppDataWhenTheExecutablesFolderTakesNoNewFile) {
    // A locked-down program folder: a writable Kalvora.ini in it could only ever be rewritten in
    // place, so the per-user file is used; the file beside the executable is left as it is.
    for (bool exists : {true, false}) {
        TempDir dir;
        fs::create_directories(dir.path() / "Program");
        if (exists) writeFile(dir.u8("Program/Kalvora.ini"), "tema=Zebra\r\n");
        lockedFolder files(dir.path() / "Program");
        std::string appData = dir.u8("Roaming");
        EXPECT_EQ(settingsPath(dir.u8("Program/Kalvora.exe"), appData, files),
                  (fs::u8path(appData) / "Kalvora" / "Kalvora.ini").u8string());
        EXPECT_TRUE(fs::is_directory(fs::u8path(appData) / "Kalvora"));
        EXPECT_EQ(folderEntries(dir.path() / "Program"),
                  exists ? std::vector<std::string>{"Kalvora.ini"} : std::vector<std::string>{});
        if (exists) {
            EXPECT_EQ(readFile(dir.u8("Program/Kalvora.ini")), "tema=Zebra\r\n");
        }
    }
}

#ifndef _WIN32
// The same with a real folder without write permission. Root ignores permission bits, so under
// root the work runs in a child process that gives up root first; the child also checks that the
// folder really refuses a new file, so the test cannot pass without a locked folder.
TEST(SettingsPath, ARealFolderWithoutWritePermission) {
    TempDir dir;
    const fs::path program = dir.path() / "Program", roaming = dir.path() / "Roaming";
    fs::create_directories(program);
    fs::create_directories(roaming);
    const std::string ini = (program / "Kalvora.ini").u8string();
    writeFile(ini, "tema=Zebra\r\n");
    fs::permissions(fs::path(ini), fs::perms(0666));
    fs::permissions(roaming, fs::perms(0777));
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(program, fs::perms(0555));
    Settings s;
    s.Theme = "Mor";
    const std::string text = settingsText(s, nullptr);

    int results[2];
    ASSERT_EQ(pipe(results), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(results[0]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        if (std::ofstream(program / "probe").is_open()) _exit(3);
        std::string chosen = settingsPath((program / "Kalvora.exe").u8string(), roaming.u8string());
        // A save that finds the folder locked after the start is written in place.
        chosen +=
            '\n' + std::to_string(static_cast<int>(saveSettingsText(ini, text, systemFiles())));
        _exit(write(results[1], chosen.data(), chosen.size()) == static_cast<ssize_t>(chosen.size())
                  ? 0
                  : 4);
    }
    close(results[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(results[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(results[0]);
    int status = 0;
    waitpid(child, &status, 0);
    fs::permissions(program, fs::perms(0755));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not give up root in the child";
    ASSERT_NE(WEXITSTATUS(status), 3) << "the folder still takes new files";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(report, (roaming / "Kalvora" / "Kalvora.ini").u8string() + "\n" +
                          std::to_string(static_cast<int>(saveOutcome::inPlace)));
    EXPECT_EQ(readFile(ini), text);
    EXPECT_EQ(folderEntries(program), std::vector<std::string>{"Kalvora.ini"});
}
#endif

TEST(LoadSettings, RemovesOnlyWhatInterruptedSavesLeft) {
    struct Case {
        const char* name;
        bool folder, removed;
    };
    // Each name has digits of its own: Windows would take two names differing in case as one.
    const Case cases[] = {
        {"Kalvora.ini.0123456789abcdef.tmp", false, true},
        {"Kalvora.ini.fedcba9876543210.tmp", false, true},    // a whole text that was never renamed
        {"Kalvora.ini.111111111111111.tmp", false, false},    // 15 digits
        {"Kalvora.ini.22222222222222222.tmp", false, false},  // 17 digits
        {"Kalvora.ini.333333333333333g.tmp", false, false},
        {"Kalvora.ini.44444444444444AB.tmp", false, false},  // Save writes lower case
        {"Kalvora.ini.5555555555555555.TMP", false, false},
        {"Kalvora.ini.6666666666666666.tmp.bak", false, false},
        {"Kalvora.ini.7777777777777777", false, false},
        {"Kalvora.ini7777777777777777.tmp", false, false},
        {"kalvora.ini.8888888888888888.tmp", false, false},
        {"Other.ini.9999999999999999.tmp", false, false},
        {"xKalvora.ini.aaaaaaaaaaaaaaaa.tmp", false, false},
        {"Kalvora.ini.bbbbbbbbbbbbbbbb.tmp", true, false},  // a folder
        {"Kalvora.exe", false, false},
    };
    TempDir dir;
    const fs::path folder = dir.path() / fs::u8path("Program Files Çalışma");
    fs::create_directories(folder);
    writeFile((folder / "Kalvora.ini").u8string(), "tema=Zebra\r\n");
    for (const Case& c : cases) {
        fs::path entry = folder / fs::u8path(c.name);
        if (c.folder) {
            fs::create_directories(entry);  // empty: removing it would succeed
        } else {
            writeFile(entry.u8string(), "tema=Mor\r\n");
        }
    }
    Settings s = LoadSettings((folder / "Kalvora.exe").u8string(), dir.u8("Roaming"));
    EXPECT_EQ(s.path, (folder / "Kalvora.ini").u8string());
    EXPECT_EQ(s.Theme, "Zebra");
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(folder / fs::u8path(c.name)), !c.removed) << c.name;

    // Reading a file by its path, as the tools do, leaves its folder alone.
    writeFile((folder / "Kalvora.ini.0123456789abcdef.tmp").u8string(), "");
    LoadSettingsFrom(s.path);
    EXPECT_TRUE(fs::exists(folder / "Kalvora.ini.0123456789abcdef.tmp"));
}

// The file operations of a save that is cut off after writing its temporary file: the rename
// never comes (here it fails) and the temporary file is never removed, as when the program ends
// in between. The names of the temporary files made are kept.
class interruptedSave : public filetest::realFiles {
  public:
    std::vector<std::string> created;

    written createNew(const std::string& path, std::string_view text) override {
        created.push_back(path);
        return systemFiles().createNew(path, text);
    }
    bool replace(const std::string&, const std::string&) override { return false; }
    void remove(const std::string&) override {}
};

// The start-up clean-up removes the very files that interrupted saves leave, whatever names the
// saves gave them: its rule of names is held against the names the save writes, not against a
// copy of the rule.
TEST(LoadSettings, RemovesTheTemporaryFilesThatInterruptedSavesLeft) {
    TempDir dir;
    const fs::path folder = dir.path() / fs::u8path("Program Files Çalışma");
    fs::create_directories(folder);
    const std::string path = (folder / "Kalvora.ini").u8string();
    writeFile(path, "tema=Zebra\r\n");
    Settings s;
    s.Theme = "Mor";
    interruptedSave files;
    for (int i = 0; i < 24; ++i)  // names of their own, at random
        saveSettingsText(path, settingsText(s, nullptr), files);
    ASSERT_EQ(files.created.size(), 24u);
    for (const std::string& left : files.created) {
        EXPECT_TRUE(fs::exists(fs::u8path(left))) << left;
        EXPECT_EQ(fs::u8path(left).parent_path(), folder) << left;
    }
    EXPECT_EQ(folderEntries(folder).size(), 25u);

    const Settings loaded = LoadSettings((folder / "Kalvora.exe").u8string(), dir.u8("Roaming"));
    EXPECT_EQ(loaded.path, path);
    EXPECT_EQ(loaded.Theme, "Mor");  // each save went in place when its rename failed
    for (const std::string& left : files.created)
        EXPECT_FALSE(fs::exists(fs::u8path(left))) << left;
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"Kalvora.ini"});
}

TEST(SettingsSave, RoundTripThroughTheFileInATurkishFolder) {
    TempDir dir;
    std::string folder = dir.u8("Hesap Makinesi Çalışma Ğüşİö");
    fs::create_directories(fs::u8path(folder));
    std::string exe = (fs::u8path(folder) / "Kalvora.exe").u8string();
#ifdef _WIN32
    // The name reached the system as UTF-16, letter for letter.
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        found = found || entry.path().filename().native() == L"Hesap Makinesi Çalışma Ğüşİö";
    EXPECT_TRUE(found);
#endif

    Settings s = LoadSettings(exe, dir.u8("appdata"));
    EXPECT_EQ(s.path, (fs::u8path(folder) / "Kalvora.ini").u8string());
    EXPECT_EQ(folderEntries(fs::u8path(folder)), std::vector<std::string>{"Kalvora.ini"});
    s.Save(nullptr);
    EXPECT_EQ(readFile(s.path), kSixDefaultLines);

    s.Theme = "Kavuniçi";
    s.Font = 1;
    s.Button = "KESKİN";
    s.Depth = "2D";
    s.Season = true;
    s.Sound = false;
    s.Truncgil = "http://localhost:8000";
    Rates r;
    r.USD = ParseRat("34.123456");
    r.EUR = ParseRat("37.5");
    r.GOLD = ParseRat("3456.78");
    r.Date = "2026-12-18 16:05:02";
    r.Source = "Truncgil Finans";
    s.Save(std::make_shared<const Rates>(r));  // replaces the file written just before

    Settings back = LoadSettings(exe, dir.u8("appdata"));
    EXPECT_EQ(back.path, s.path);
    EXPECT_EQ(back.Theme, s.Theme);
    EXPECT_EQ(back.Font, s.Font);
    EXPECT_EQ(back.Button, s.Button);
    EXPECT_EQ(back.Depth, s.Depth);
    EXPECT_EQ(back.Season, s.Season);
    EXPECT_EQ(back.Sound, s.Sound);
    EXPECT_EQ(back.Truncgil, s.Truncgil);
    EXPECT_EQ(back.TCMB, s.TCMB);
    ASSERT_TRUE(back.Cached);
    EXPECT_TRUE(back.Cached->Cached);
    EXPECT_EQ(back.Cached->USD, r.USD);
    EXPECT_EQ(back.Cached->EUR, r.EUR);
    EXPECT_EQ(back.Cached->GOLD, r.GOLD);
    EXPECT_EQ(back.Cached->Date, r.Date);
    EXPECT_EQ(back.Cached->Source, r.Source);

    // Saving again with no rates keeps the cached ones; no temporary file is left behind.
    back.Save(nullptr);
    EXPECT_EQ(readFile(back.path), settingsText(back, nullptr));
    EXPECT_EQ(folderEntries(fs::u8path(folder)), std::vector<std::string>{"Kalvora.ini"});
}

TEST(SettingsSave, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    Settings s;
    s.path = dir.u8("missing-folder/Kalvora.ini");
    s.Save(nullptr);  // ignored: nothing to write into
    EXPECT_FALSE(fs::exists(fs::u8path(s.path)));

    s.path = dir.u8("Kalvora.ini");
    writeFile(s.path, "tema=Zebra\r\n");
    s.Theme = "Mor";
#ifndef _WIN32
    // A write cut short (here by a file-size limit, as by a full disk) must not touch the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{40, 40};
        setrlimit(RLIMIT_FSIZE, &limit);
        s.Save(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(readFile(s.path), "tema=Zebra\r\n");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Kalvora.ini"});
#endif
    s.Save(nullptr);
    EXPECT_EQ(parseSettings(readFile(s.path)).Theme, "Mor");
}

TEST(SettingsSave, ReplacedWhenPossibleElseWrittenInPlace) {
    struct Case {
        const char* what;
        bool locked, failReplace, exists;
        saveOutcome outcome;
    };
    const Case cases[] = {
        {"a folder that takes new files", false, false, true, saveOutcome::replaced},
        {"the first save", false, false, false, saveOutcome::replaced},
        {"no temporary file can be made", true, false, true, saveOutcome::inPlace},
        {"the temporary file cannot replace the old one", false, true, true, saveOutcome::inPlace},
        {"neither the file nor a temporary one can be made", true, false, false,
         saveOutcome::failed},
    };
    // The old text is longer than the new one, so a rewrite that does not truncate shows.
    const std::string old = "tema=Zebra\r\n" + std::string(300, '#') + "\r\n";
    Settings s;
    s.Theme = "Açık gri";
    const std::string text = settingsText(s, nullptr);
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.u8("Kalvora.ini");
        if (c.exists) writeFile(path, old);
        lockedFolder files(c.locked ? dir.path() : dir.path() / "elsewhere");
        files.failReplace = c.failReplace;
        EXPECT_EQ(saveSettingsText(path, text, files), c.outcome) << c.what;
        if (c.outcome != saveOutcome::failed) {
            EXPECT_EQ(readFile(path), text) << c.what;
        } else if (c.exists) {
            EXPECT_EQ(readFile(path), old) << c.what;
        }
        // No temporary file stays behind, whichever way the text went.
        EXPECT_EQ(folderEntries(dir.path()), c.exists || c.outcome != saveOutcome::failed
                                                 ? std::vector<std::string>{"Kalvora.ini"}
                                                 : std::vector<std::string>{})
            << c.what;
    }
}

TEST(SettingsSave, ConcurrentSavesLeaveOneWholeFile) {
    TempDir dir;
    std::vector<std::string> texts;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        Settings s;
        s.path = dir.u8("Kalvora.ini");
        s.Theme = kThemeNumbers[t];
        Rates r;
        r.USD = ParseRat(std::to_string(30 + t));
        r.EUR = ParseRat("40");
        r.Date = std::string(200, static_cast<char>('a' + t));
        auto rates = std::make_shared<const Rates>(r);
        texts.push_back(settingsText(s, rates));
        threads.emplace_back([s, rates] {
            for (int i = 0; i < 25; ++i)
                s.Save(rates);
        });
    }
    for (auto& t : threads)
        t.join();
    std::string final = readFile(dir.u8("Kalvora.ini"));
    EXPECT_NE(std::find(texts.begin(), texts.end(), final), texts.end()) << final;
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Kalvora.ini"});
}

}  // namespace
}  // namespace kalvora
