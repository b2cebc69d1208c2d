// The settings file "Kalvora.ini": where it lives, reading it into a Settings record, and
// rewriting it whole. Paths are UTF-8 text; the Windows layer supplies the executable's path and
// APPDATA, so nothing here asks the system for them. It neither applies the settings nor decides
// when to save: the shell does both.
#pragma once

#include <string>
#include <string_view>

#include "rates.h"

namespace kalvora {

struct Settings {
    std::string Theme;   // theme name; empty: the shell's default theme
    int Font = 0;        // display face: 0 seven-segment, 1 handwriting, 2 book
    std::string Button;  // "KESKİN" or "YUVARLAK"; empty reads as rounded
    std::string Depth;   // "2D", "3D" or "NORMAL"; empty reads as "NORMAL"
    bool Season = false;
    bool Sound = true;
    RatesPtr Cached;  // rates read from the file (Cached true), when both USD and EUR were read
    std::string Truncgil = std::string(kTruncgilBase);  // base address of each feed
    std::string TCMB = std::string(kTcmbBase);
    std::string path;  // the file in use; not stored in it

    // Rewrites the file from this record and `rates` (or Cached when `rates` is null). The text
    // goes to a temporary file beside it that then replaces the old file in one step, so a
    // failed or interrupted save leaves the previous file whole. Saves from several threads
    // run one after another; each caller passes its own consistent copy of the record and the
    // rates. Errors are ignored: the settings stay in memory.
    void Save(const RatesPtr& rates) const;
};

// The theme names that a number 0 to 17 in "tema" stands for.
extern const char* const kThemeNumbers[18];

// "Kalvora.ini" beside the executable when that file can be opened for writing (it is created
// empty when missing); otherwise "Kalvora.ini" in the folder "Kalvora" under `appData`, which is
// created when missing. An empty `exePath` means the executable's path is unknown.
std::string settingsPath(std::string_view exePath, std::string_view appData);

// Chooses the file with settingsPath and reads it. Never fails: whatever cannot be read keeps
// its default.
Settings LoadSettings(std::string_view exePath, std::string_view appData);

// Reads the file at `path` by the same rules (path is kept in the record); for tools and tests.
Settings LoadSettingsFrom(const std::string& path);

// The record that the text of a settings file gives, path left empty.
Settings parseSettings(std::string_view text);

// The text Save writes for `s` and the rates.
std::string settingsText(const Settings& s, const RatesPtr& rates);

}  // namespace kalvora
