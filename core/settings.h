// The settings file "Kalvora.ini": where it lives, reading it into a Settings record, and
// rewriting it whole. Paths are UTF-8 text; the Windows layer supplies the executable's path and
// APPDATA, so nothing here asks the system for them. It neither applies the settings nor decides
// when to save: the shell does both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/decimals.h"
#include "core/rates.h"
#include "core/settings_files.h"

namespace kalvora {

// The roll window's client width in 96-dpi units: as it first opens, and the range a width read
// from the file must lie in (else the default stands).
constexpr int kRollWidthDefault = 300;
constexpr int kRollWidthMin = 200;
constexpr int kRollWidthMax = 2000;

struct Settings {
    std::string Theme;   // theme name; empty: the shell's default theme
    int Font = 0;        // display face: 0 seven-segment, 1 handwriting, 2 book
    std::string Button;  // "KESKİN" or "YUVARLAK"; empty reads as rounded
    std::string Depth;   // "2D", "3D" or "NORMAL"; empty reads as "NORMAL"
    bool Season = false;
    bool Sound = true;
    bool Roll = false;       // the roll window was open ("rulo")
    bool RollRecord = true;  // finished calculations are written to the paper roll ("rulokayit")
    // The roll window's client width as the user last dragged it, in 96-dpi units
    // ("rulogenislik"), within kRollWidthMin … kRollWidthMax.
    int RollWidth = kRollWidthDefault;
    decimalMode Decimals = decimalMode::free;    // the decimal selector ("ondalik")
    roundingMode Rounding = roundingMode::half;  // the rounding switch ("yuvarlama")
    Rat Kdv = defaultKdvRate();                  // the KDV rate in percent ("kdv")
    bool OnTop = false;                          // the window stays above other windows ("ustte")
    // Memory and grand total are kept from one run to the next ("bellegisakla"): while on, Mem
    // and GT are written as exact fractions ("bellek", "gt"); a value that cannot be one they
    // held reads as zero.
    bool KeepMemory = false;
    Rat Mem;
    Rat GT;
    RatesPtr Cached;  // rates read from the file (Cached true), when both USD and EUR were read
    std::string Truncgil = std::string(kTruncgilBase);  // base address of each feed
    std::string TCMB = std::string(kTcmbBase);
    std::string path;  // the file in use; not stored in it

    // Rewrites the file from this record and `rates` (or Cached when `rates` is null), by
    // saveSettingsText on the real file system. Saves from several threads run one after
    // another; each caller passes its own consistent copy of the record and the rates. Errors
    // are ignored: the settings stay in memory.
    void Save(const RatesPtr& rates) const;
};

// The most integer digits a stored memory or grand total may have; a larger one reads as zero.
constexpr int kMaxStoredDigits = 40;

// The most the settings file is read to: far beyond any file the program writes (a few hundred
// bytes). A longer file is treated as one that cannot be read.
constexpr std::size_t kSettingsMaxBytes = 64 * 1024;
// The longest value a line may have (the longest real ones are a theme name and a feed address);
// a longer one is ignored as a bad value, and so never written back.
constexpr std::size_t kSettingsValueMax = 1024;

// The theme names that a number 0 to 17 in "tema" stands for.
extern const char* const kThemeNumbers[18];

// "Kalvora.ini" beside the executable when that folder takes a new file (a temporary file of
// Save's pattern is made and removed to find out) and the file can be opened for writing (it is
// created empty when missing; a link to a device, a FIFO or a folder there does not count);
// otherwise "Kalvora.ini" in the folder "Kalvora" under `appData`,
// which is created when missing. So a locked-down program folder whose Kalvora.ini is writable
// still sends the settings to the per-user file, where a save can replace the file in one step.
// An empty `exePath` means the executable's path is unknown.
std::string settingsPath(std::string_view exePath, std::string_view appData,
                         settingsFiles& files = systemFiles());

// Chooses the file with settingsPath, removes the temporary files that interrupted saves left
// beside it (exactly "Kalvora.ini." + 16 lower-case hex digits + ".tmp", regular files only) and
// reads the file. Run once at start-up. Never fails: whatever cannot be read keeps its default.
// A file that is not a regular file or holds more than kSettingsMaxBytes is not read at all.
Settings LoadSettings(std::string_view exePath, std::string_view appData);

// Reads the file at `path` by the same rules (path is kept in the record) and touches nothing
// else; for tools and tests.
Settings LoadSettingsFrom(const std::string& path, settingsFiles& files = systemFiles());

// The record that the text of a settings file gives, path left empty. A value longer than
// kSettingsValueMax or holding a control character is skipped with its line, as a bad value.
Settings parseSettings(std::string_view text);

// The text Save writes for `s` and the rates.
std::string settingsText(const Settings& s, const RatesPtr& rates);

// How saveSettingsText put the text in the file.
enum class saveOutcome {
    replaced,  // written to a temporary file that then took the old file's place
    inPlace,   // the file itself was truncated and rewritten
    failed,    // nothing written; the file is as it was
};

// Writes `text` to the file `path`. The text goes to "<path>.<16 hex>.tmp" beside it, which then
// replaces the old file in one step, so an interrupted save leaves the previous file whole. When
// that temporary file cannot be made, or cannot take the old file's place (on Windows a program
// that holds the file open prevents it), the file is rewritten in place instead, so the save is
// not lost. A temporary file cut short (a full disk) is removed and the old file stays. One call
// runs at a time.
saveOutcome saveSettingsText(const std::string& path, std::string_view text, settingsFiles& files);

// Removes the temporary files that saves of saveSettingsText to `path` left when they were cut
// off before their rename ("<name>.<16 lower-case hex>.tmp" beside it); nothing else.
void removeLeftTemporaries(const std::string& path, settingsFiles& files);

}  // namespace kalvora
