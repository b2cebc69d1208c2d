// The few file operations that choosing, saving and tidying the settings file need, behind one
// small interface: systemFiles() does them on the real file system, and tests put in their place
// a folder that takes no new file or a replace that fails. Paths are UTF-8 text. Nothing here
// decides what to do when an operation fails: the settings code does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

class settingsFiles {
  public:
    // How far writing a new file got.
    enum class written {
        notCreated,  // the file could not be made
        cutShort,    // made, but not every byte reached it; the file is left for the caller
        whole,
    };

    virtual ~settingsFiles() = default;

    // Creates the file `path`, which does not exist yet, and writes `text` into it.
    virtual written createNew(const std::string& path, std::string_view text) = 0;
    // Creates or truncates `path` and writes `text`; false unless every byte was written.
    virtual bool overwrite(const std::string& path, std::string_view text) = 0;
    // Opens `path` for reading and writing, creating it empty when missing, and closes it again.
    virtual bool openOrCreate(const std::string& path) = 0;
    // Puts the file `from` in the place of `to` in one step; an existing `to` is replaced.
    virtual bool replace(const std::string& from, const std::string& to) = 0;
    // Removes the file `path`; errors are ignored.
    virtual void remove(const std::string& path) = 0;
    // Creates `folder` with its parents when missing; errors are ignored.
    virtual void createFolders(const std::string& folder) = 0;
    // The names of the regular files directly in `folder` (no folders, no links); none when the
    // folder cannot be read.
    virtual std::vector<std::string> fileNames(const std::string& folder) = 0;
};

// The operations on the real file system, for the whole run.
settingsFiles& systemFiles();

}  // namespace kalvora
