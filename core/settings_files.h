// The few file operations that choosing, saving and tidying the settings file and keeping the
// paper roll need, behind one small interface: systemFiles() does them on the real file system,
// and tests put in their place a folder that takes no new file, a replace or a write that fails.
// Paths are UTF-8 text. Nothing here decides what to do when an operation fails: the settings
// and roll code do.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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

    // How a file ends: its size and its last bytes.
    struct ending {
        std::uint64_t size = 0;  // in bytes
        std::string last;        // the last bytes asked for, or the whole file when shorter
    };

    // A file kept open to add to its end, for as long as the object lives: a program that writes
    // a line at a time does not pay for opening the file at every line.
    class openFile {
      public:
        virtual ~openFile() = default;
        // How the file ends now; none when it cannot be read.
        virtual std::optional<ending> end(std::size_t count) = 0;
        // Adds `text` at the end with one write to the system (so a killed program leaves at most
        // that text cut short); false unless every byte went in.
        virtual bool append(std::string_view text) = 0;
    };

    // The whole content of `path`; none when it is missing or cannot be read.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // The size of the regular file `path`; none when there is none.
    virtual std::optional<std::uint64_t> fileSize(const std::string& path) = 0;
    // Opens `path` to add to it, creating it empty when missing; null when that fails.
    virtual std::unique_ptr<openFile> openToAppend(const std::string& path) = 0;
};

// The operations on the real file system, for the whole run.
settingsFiles& systemFiles();

}  // namespace kalvora
