// The paper roll of one run: the entries the roll window shows (the file's, read when the window
// first needs them, and every one written since), the file they are appended to, and the entries
// that could not be written yet, which stay in memory for the run and go with the next append.
// Main thread only. The shell keeps it in its roll state (roll_state.h). When a calculation
// finishes and how the entry is dated is the application record's (app::recordFinished); the file
// format is core/roll.h's.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/roll.h"
#include "core/settings_files.h"

namespace kalvora {

class paperRoll {
  public:
    // The roll file at path (rollPath of the settings file in use); nothing is opened yet.
    void setPath(std::string path, settingsFiles& files = systemFiles());
    const std::string& path() const { return path_; }

    // Opens the file and counts its lines, so that the first append does not: for a moment when
    // no key waits. False when it cannot be opened.
    bool prepare();

    // Appends one entry: to the file (with the ones not yet written before it) and, once loaded,
    // to the entries. False when the file could not be written: the entry then stays in memory.
    bool add(const RollEntry& entry);

    // Reads the file once, when the entries are first needed (the roll window opens): its entries,
    // then those of this run not yet written. A file that cannot be read gives this run's only.
    void load();
    bool loaded() const { return loaded_; }
    // Oldest first; empty until load.
    const std::vector<RollEntry>& entries() const { return entries_; }
    // How many entries add has put at the end of entries since it was loaded or cleared: the
    // roll window compares it with what it last showed, to scroll to and announce the new ones.
    std::size_t added() const { return added_; }

    // Empties the roll, the file and memory alike. False when the file could not be emptied
    // (the entries in memory are gone all the same).
    bool clear();

    // Lets the file go (the recording was switched off); the next add opens it again.
    void release();

  private:
    RollFile* file();  // made at its first use; null before setPath

    std::string path_;
    settingsFiles* files_ = nullptr;
    std::unique_ptr<RollFile> file_;
    std::vector<RollEntry> entries_;
    std::vector<RollEntry> unwritten_;
    std::size_t added_ = 0;
    bool loaded_ = false;
};

}  // namespace kalvora
