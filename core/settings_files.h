// The few file operations that choosing, saving and tidying the settings file and keeping the
// paper roll need, behind one small interface: systemFiles() does them on the real file system,
// and tests put in their place a folder that takes no new file, a replace or a write that fails,
// a file that never ends. Paths are UTF-8 text. Both files sit in folders any program can write,
// so only regular files are opened (a link to a device, a FIFO or a folder is none), and the two
// readers below never hold more than the bound they are given. Nothing here decides what to do
// when an operation fails: the settings and roll code do.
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
    // Creates or truncates `path` and writes `text`; false unless every byte was written, and
    // false when `path` is there but is not a regular file.
    virtual bool overwrite(const std::string& path, std::string_view text) = 0;
    // Opens `path` for reading and writing, creating it empty when missing, and closes it again;
    // false when it cannot be opened or is not a regular file.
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

    // A file open for reading, a piece at a time.
    class readable {
      public:
        virtual ~readable() = default;
        // Its size now; none when it cannot be told.
        virtual std::optional<std::uint64_t> size() = 0;
        // Moves to `offset` bytes from the start; false when that fails.
        virtual bool seek(std::uint64_t offset) = 0;
        // Reads up to `count` bytes into `to`: how many came, 0 at the end, none on an error.
        virtual std::optional<std::size_t> readSome(char* to, std::size_t count) = 0;
    };

    // Opens the regular file `path` to read it; null when it is missing, is not a regular file
    // or cannot be opened.
    virtual std::unique_ptr<readable> openToRead(const std::string& path) = 0;
    // The size of the regular file `path`; none when there is none.
    virtual std::optional<std::uint64_t> fileSize(const std::string& path) = 0;
    // Opens `path` to add to it, creating it empty when missing; null when that fails or when
    // `path` is not a regular file (a write to a device or a FIFO would go nowhere).
    virtual std::unique_ptr<openFile> openToAppend(const std::string& path) = 0;
};

// The operations on the real file system, for the whole run.
settingsFiles& systemFiles();

// The whole content of the regular file `path` when it holds at most `limit` bytes; none when it
// is missing, is not a regular file, cannot be read or holds more (told by its size, or by the
// bytes it gives while read: a file that grows, or never ends). Never reads more than `limit`
// bytes and one.
std::optional<std::string> readAtMost(settingsFiles& files, const std::string& path,
                                      std::size_t limit);

// The size of the regular file `path` and its last `count` bytes (the whole file when shorter),
// read with memory for `count` bytes only; none when it is missing, is not a regular file or
// cannot be read.
std::optional<settingsFiles::ending> readTail(settingsFiles& files, const std::string& path,
                                              std::size_t count);

}  // namespace kalvora
