// Helpers of the tests that work on files: a fresh temporary folder, whole-file reading and
// writing, and the real file operations behind the settingsFiles interface, each one open to
// replacement (a test derives from realFiles and overrides only the operations it makes fail).
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "settings_files.h"

namespace kalvora::filetest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::random_device device;
        path_ = fs::temp_directory_path() / ("kalvora-test-" + std::to_string(device()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::string u8(const std::string& name) const { return (path_ / fs::u8path(name)).u8string(); }

  private:
    fs::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(fs::u8path(path), std::ios::binary);
    out << text;
}

class realFiles : public settingsFiles {
  public:
    written createNew(const std::string& path, std::string_view text) override {
        return systemFiles().createNew(path, text);
    }
    bool overwrite(const std::string& path, std::string_view text) override {
        return systemFiles().overwrite(path, text);
    }
    bool openOrCreate(const std::string& path) override { return systemFiles().openOrCreate(path); }
    bool replace(const std::string& from, const std::string& to) override {
        return systemFiles().replace(from, to);
    }
    void remove(const std::string& path) override { systemFiles().remove(path); }
    void createFolders(const std::string& folder) override { systemFiles().createFolders(folder); }
    std::vector<std::string> fileNames(const std::string& folder) override {
        return systemFiles().fileNames(folder);
    }
    std::unique_ptr<readable> openToRead(const std::string& path) override {
        return systemFiles().openToRead(path);
    }
    std::optional<std::uint64_t> fileSize(const std::string& path) override {
        return systemFiles().fileSize(path);
    }
    std::unique_ptr<openFile> openToAppend(const std::string& path) override {
        return systemFiles().openToAppend(path);
    }
};

}  // namespace kalvora::filetest
