#include "settings_files.h"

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

class systemFileOps final : public settingsFiles {
  public:
    written createNew(const std::string& path, std::string_view text) override {
        std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
        if (!out.is_open()) return written::notCreated;
        return writeAndClose(out, text) ? written::whole : written::cutShort;
    }

    bool overwrite(const std::string& path, std::string_view text) override {
        std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
        return out.is_open() && writeAndClose(out, text);
    }

    bool openOrCreate(const std::string& path) override {
        // Opening for appending creates a missing file and leaves an existing one as it is.
        std::fstream probe(fs::u8path(path), std::ios::in | std::ios::out | std::ios::app);
        return probe.is_open();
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

    std::optional<std::string> read(const std::string& path) override {
        const fs::path file = fs::u8path(path);
        std::error_code unknown;
        if (!fs::is_regular_file(file, unknown)) return std::nullopt;
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in.is_open()) return std::nullopt;
        const std::streamoff size = in.tellg();
        in.seekg(0);
        // Read straight into the text at the size the file has; whatever it gained meanwhile
        // follows.
        std::string text(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) return std::nullopt;
        if (!in.eof()) {
            char buffer[1 << 12];
            while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
                text.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (in.bad()) return std::nullopt;
        }
        return text;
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
        auto file = std::make_unique<systemOpenFile>();
        if (!file->open(path)) return nullptr;
        return file;
    }
};

}  // namespace

settingsFiles& systemFiles() {
    static systemFileOps files;
    return files;
}

}  // namespace kalvora
