#include "core/settings_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kalvora {

namespace fs = std::filesystem;

namespace {

// Writes `text` to an open stream and closes it; false when any byte did not reach the file.
bool writeAndClose(std::ofstream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

// A file open for reading anywhere and writing at its end ("a+"), without a buffer, so the
// stream hands each text to the system in one write.
class systemOpenFile final : public settingsFiles::openFile {
  public:
    bool open(const std::string& path) {
        file_.rdbuf()->pubsetbuf(nullptr, 0);
        file_.open(fs::u8path(path),
                   std::ios::binary | std::ios::in | std::ios::out | std::ios::app);
        return file_.is_open();
    }

    std::optional<settingsFiles::ending> end(std::size_t count) override {
        file_.clear();
        file_.seekg(0, std::ios::end);
        const std::streamoff size = file_.tellg();
        if (size < 0) return std::nullopt;
        settingsFiles::ending e;
        e.size = static_cast<std::uint64_t>(size);
        const std::streamoff take =
            std::min<std::streamoff>(size, static_cast<std::streamoff>(count));
        e.last.resize(static_cast<std::size_t>(take));
        file_.seekg(size - take);
        if (take > 0 && !file_.read(e.last.data(), take)) return std::nullopt;
        return e;
    }

    bool append(std::string_view text) override {
        file_.clear();
        file_.seekp(0, std::ios::end);  // from reading to writing; "a+" writes at the end anyway
        file_.write(text.data(), static_cast<std::streamsize>(text.size()));
        file_.flush();
        return !file_.fail();
    }

  private:
    std::fstream file_;
};

// Whether `file` names a regular file, links followed. On Linux a device, a FIFO or a folder is
// told apart before it is opened (a FIFO opened to read would wait for a writer); under Wine a
// link to a device or a FIFO reads as missing, and as that still once opened, so every opening
// asks again afterwards.
bool regular(const fs::path& file) {
    std::error_code unknown;
    return fs::status(file, unknown).type() == fs::file_type::regular;
}

bool regularOrMissing(const fs::path& file) {
    std::error_code unknown;
    const fs::file_type type = fs::status(file, unknown).type();
    return type == fs::file_type::regular || type == fs::file_type::not_found;
}

class systemReadable final : public settingsFiles::readable {
  public:
    explicit systemReadable(const fs::path& file) : in_(file, std::ios::binary) {}
    bool isOpen() const { return in_.is_open(); }

    std::optional<std::uint64_t> size() override {
        in_.clear();
        const std::streampos at = in_.tellg();
        in_.seekg(0, std::ios::end);
        const std::streamoff end = in_.tellg();
        in_.seekg(at);
        if (end < 0 || in_.fail()) return std::nullopt;
        return static_cast<std::uint64_t>(end);
    }

    bool seek(std::uint64_t offset) override {
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        return !in_.fail();
    }

    std::optional<std::size_t> readSome(char* to, std::size_t count) override {
        in_.clear();
        in_.read(to, static_cast<std::streamsize>(count));
        if (in_.bad()) return std::nullopt;
        return static_cast<std::size_t>(in_.gcount());
    }

  private:
    std::ifstream in_;
};

class systemFileOps final : public settingsFiles {
  public:
    written createNew(const std::string& path, std::string_view text) override {
        std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
        if (!out.is_open()) return written::notCreated;
        return writeAndClose(out, text) ? written::whole : written::cutShort;
    }

    bool overwrite(const std::string& path, std::string_view text) override {
        const fs::path file = fs::u8path(path);
        if (!regularOrMissing(file)) return false;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        return out.is_open() && regular(file) && writeAndClose(out, text);
    }

    bool openOrCreate(const std::string& path) override {
        // Opening for appending creates a missing file and leaves an existing one as it is.
        const fs::path file = fs::u8path(path);
        if (!regularOrMissing(file)) return false;
        std::fstream probe(file, std::ios::in | std::ios::out | std::ios::app);
        return probe.is_open() && regular(file);
    }

    bool replace(const std::string& from, const std::string& to) override {
        // MinGW's rename replaces an existing file too, as the round trip under Wine shows.
        std::error_code failed;
        fs::rename(fs::u8path(from), fs::u8path(to), failed);
        return !failed;
    }

    void remove(const std::string& path) override {
        std::error_code ignored;
        fs::remove(fs::u8path(path), ignored);
    }

    void createFolders(const std::string& folder) override {
        std::error_code ignored;
        fs::create_directories(fs::u8path(folder), ignored);
    }

    std::vector<std::string> fileNames(const std::string& folder) override {
        std::vector<std::string> names;
        std::error_code failed;
        fs::directory_iterator it(fs::u8path(folder), failed);
        for (; !failed && it != fs::directory_iterator(); it.increment(failed)) {
            std::error_code unknown;
            if (it->symlink_status(unknown).type() != fs::file_type::regular) continue;
            try {
                names.push_back(it->path().filename().u8string());
            } catch (const std::exception&) {
                // A Windows name that is not valid UTF-16 has no UTF-8 form; it is none of ours.
            }
        }
        return names;
    }

    std::unique_ptr<readable> openToRead(const std::string& path) override {
        const fs::path file = fs::u8path(path);
        if (!regular(file)) return nullptr;
        auto in = std::make_unique<systemReadable>(file);
        // Looked at again once open: a name only took the place of another meanwhile, and Wine
        // tells a link to a device or a FIFO from a missing file only once it is open.
        if (!in->isOpen() || !regular(file)) return nullptr;
        return in;
    }

    std::optional<std::uint64_t> fileSize(const std::string& path) override {
        std::error_code failed;
        const fs::path file = fs::u8path(path);
        if (!fs::is_regular_file(file, failed)) return std::nullopt;
        const std::uintmax_t size = fs::file_size(file, failed);
        if (failed) return std::nullopt;
        return static_cast<std::uint64_t>(size);
    }

    std::unique_ptr<openFile> openToAppend(const std::string& path) override {
        const fs::path name = fs::u8path(path);
        if (!regularOrMissing(name)) return nullptr;
        auto file = std::make_unique<systemOpenFile>();
        if (!file->open(path) || !regular(name)) return nullptr;
        return file;
    }
};

}  // namespace

settingsFiles& systemFiles() {
    static systemFileOps files;
    return files;
}

namespace {
constexpr std::size_t kPiece = 1 << 16;
}

std::optional<std::string> readAtMost(settingsFiles& files, const std::string& path,
                                      std::size_t limit) {
    std::unique_ptr<settingsFiles::readable> in = files.openToRead(path);
    if (!in) return std::nullopt;
    const std::optional<std::uint64_t> size = in->size();
    if (!size || *size > limit) return std::nullopt;
    // Read up to the bound and one byte past it, whatever size the file gave: one that grows
    // meanwhile, or one whose size says nothing (a device), is refused once it passes the bound.
    std::string text;
    text.reserve(static_cast<std::size_t>(*size));
    for (;;) {
        const std::size_t room = limit + 1 - text.size();
        const std::size_t at = text.size();
        text.resize(at + std::min(room, kPiece));
        const std::optional<std::size_t> got = in->readSome(text.data() + at, text.size() - at);
        if (!got) return std::nullopt;
        text.resize(at + *got);
        if (text.size() > limit) return std::nullopt;
        if (*got == 0) return text;
    }
}

std::optional<settingsFiles::ending> readTail(settingsFiles& files, const std::string& path,
                                              std::size_t count) {
    std::unique_ptr<settingsFiles::readable> in = files.openToRead(path);
    if (!in) return std::nullopt;
    const std::optional<std::uint64_t> size = in->size();
    if (!size) return std::nullopt;
    settingsFiles::ending e;
    e.size = *size;
    const std::uint64_t take = std::min<std::uint64_t>(*size, count);
    if (!in->seek(*size - take)) return std::nullopt;
    // What the file gained since its size was told is left for the next reading; what it lost
    // leaves the text shorter.
    e.last.resize(static_cast<std::size_t>(take));
    std::size_t have = 0;
    while (have < e.last.size()) {
        const std::optional<std::size_t> got =
            in->readSome(e.last.data() + have, std::min(kPiece, e.last.size() - have));
        if (!got) return std::nullopt;
        if (*got == 0) break;
        have += *got;
    }
    e.last.resize(have);
    return e;
}

}  // namespace kalvora
