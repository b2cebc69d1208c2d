// Helpers of the tests that work on files: a fresh temporary folder, whole-file reading and
// writing, the real file operations behind the settingsFiles interface, each one open to
// replacement (a test derives from realFiles and overrides only the operations it makes fail),
// and a layer that counts what is read and can serve a made-up file that no disk could hold.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/settings_files.h"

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

// The real file operations, with every byte handed to a reader counted, and one path served by a
// made-up file instead: it claims a size, and gives `byteAt` of each offset up to `length` (none:
// it never ends, as a device does).
class countedFiles : public realFiles {
  public:
    std::uint64_t given = 0;  // bytes handed to readers so far
    std::string madeUpPath;
    std::uint64_t claimed = 0;
    std::optional<std::uint64_t> length;
    std::function<char(std::uint64_t)> byteAt = [](std::uint64_t) { return '\0'; };

    std::unique_ptr<readable> openToRead(const std::string& path) override {
        if (!madeUpPath.empty() && path == madeUpPath) return std::make_unique<madeUp>(*this);
        std::unique_ptr<readable> real = systemFiles().openToRead(path);
        if (!real) return nullptr;
        return std::make_unique<counted>(*this, std::move(real));
    }
    std::optional<std::uint64_t> fileSize(const std::string& path) override {
        if (!madeUpPath.empty() && path == madeUpPath) return claimed;
        return systemFiles().fileSize(path);
    }

  private:
    class counted : public readable {
      public:
        counted(countedFiles& files, std::unique_ptr<readable> real)
            : files_(files), real_(std::move(real)) {}
        std::optional<std::uint64_t> size() override { return real_->size(); }
        bool seek(std::uint64_t offset) override { return real_->seek(offset); }
        std::optional<std::size_t> readSome(char* to, std::size_t count) override {
            std::optional<std::size_t> got = real_->readSome(to, count);
            if (got) files_.given += *got;
            return got;
        }

      private:
        countedFiles& files_;
        std::unique_ptr<readable> real_;
    };

    class madeUp : public readable {
      public:
        explicit madeUp(countedFiles& files) : files_(files) {}
        std::optional<std::uint64_t> size() override { return files_.claimed; }
        bool seek(std::uint64_t offset) override {
            at_ = offset;
            return true;
        }
        std::optional<std::size_t> readSome(char* to, std::size_t count) override {
            std::size_t n = count;
            if (files_.length)
                n = static_cast<std::size_t>(
                    std::min<std::uint64_t>(n, *files_.length > at_ ? *files_.length - at_ : 0));
            for (std::size_t i = 0; i < n; ++i)
                to[i] = files_.byteAt(at_ + i);
            at_ += n;
            files_.given += n;
            return n;
        }

      private:
        countedFiles& files_;
        std::uint64_t at_ = 0;
    };
};

// A file of `size` bytes that takes no room on the disk (its bytes are zeros), with `text` at
// each offset given; for the files too large to write.
inline void writeSparse(const std::string& path, std::uint64_t size,
                        const std::vector<std::pair<std::uint64_t, std::string>>& texts = {}) {
    { std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc); }
    fs::resize_file(fs::u8path(path), size);
    std::fstream out(fs::u8path(path), std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [at, text] : texts) {
        out.seekp(static_cast<std::streamoff>(at));
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
}

}  // namespace kalvora::filetest
