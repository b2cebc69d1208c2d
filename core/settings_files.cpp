#include "settings_files.h"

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
};

}  // namespace

settingsFiles& systemFiles() {
    static systemFileOps files;
    return files;
}

}  // namespace kalvora
