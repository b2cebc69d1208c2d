// The paper roll as the shell keeps it for the run: the roll itself (paper_roll.h), whether its
// window is open, and whether "Rulo kaydedilemedi." has been said since an entry was last
// written. The roll's commands that also need the calculator, the settings or the platform are
// the application record's (roll_commands.cpp); they change this state only through the
// functions here. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/roll.h"
#include "ui/paper_roll.h"

namespace kalvora {

class rollState {
  public:
    // The entries, oldest first (empty until the window first opens), how many were added since
    // they were loaded or cleared, whether the file was read, and the file's path.
    const std::vector<RollEntry>& entries() const { return paper.entries(); }
    std::size_t added() const { return paper.added(); }
    bool loaded() const { return paper.loaded(); }
    const std::string& path() const { return paper.path(); }
    // The roll window is open (saved as rulo).
    bool shown() const { return open; }

    // The roll file at path (beside the settings file in use); nothing is opened yet.
    void useFile(std::string path) { paper.setPath(std::move(path)); }
    // Opens the file and counts its lines while no key waits, so the first entry costs one write.
    void prepare() { paper.prepare(); }
    // The window opens (the file is read when it first does) or closes; false when it already
    // was so, and nothing changes.
    bool show(bool shown);
    // The window could not be made: the roll is closed again.
    void notOpened() { open = false; }
    // Writes one entry. True when it could not be written and the user is to be told now: the
    // first failure since an entry was last written or the recording was switched on, at a
    // moment the status line hides nothing by saying it (maySay); otherwise a later failure tells.
    bool addTellsFailure(const RollEntry& entry, bool maySay);
    // Empties the roll and its file; false when the file could not be emptied.
    bool clear() { return paper.clear(); }
    // The recording switched on (a failure is news again) or off (the file is let go).
    void recording(bool on);

  private:
    paperRoll paper;
    bool open = false;
    bool failSaid = false;  // "Rulo kaydedilemedi." was said and nothing was written since
};

}  // namespace kalvora
