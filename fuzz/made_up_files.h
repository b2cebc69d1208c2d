// A made-up file behind the file layer, for the fuzz targets: it gives a text over and over, up to
// a length or for ever (as a device does), tells a size that may be its own or not, and counts
// every byte it hands to a reader. Nothing can be written to it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/settings_files.h"

namespace kalvora::fuzz {

class madeUpFiles final : public settingsFiles {
  public:
    std::string bytes;
    std::optional<std::uint64_t> length;
    std::uint64_t claimed = 0;
    std::uint64_t given = 0;

    written createNew(const std::string&, std::string_view) override { return written::notCreated; }
    bool overwrite(const std::string&, std::string_view) override { return false; }
    bool openOrCreate(const std::string&) override { return false; }
    bool replace(const std::string&, const std::string&) override { return false; }
    void remove(const std::string&) override {}
    void createFolders(const std::string&) override {}
    std::vector<std::string> fileNames(const std::string&) override { return {}; }
    std::optional<std::uint64_t> fileSize(const std::string&) override { return claimed; }
    std::unique_ptr<openFile> openToAppend(const std::string&) override { return nullptr; }
    std::unique_ptr<readable> openToRead(const std::string&) override {
        return std::make_unique<reader>(*this);
    }

  private:
    class reader final : public readable {
      public:
        explicit reader(madeUpFiles& f) : f_(f) {}
        std::optional<std::uint64_t> size() override { return f_.claimed; }
        bool seek(std::uint64_t offset) override {
            at_ = offset;
            return true;
        }
        std::optional<std::size_t> readSome(char* to, std::size_t count) override {
            std::size_t n = count;
            if (f_.length)
                n = static_cast<std::size_t>(
                    std::min<std::uint64_t>(n, *f_.length > at_ ? *f_.length - at_ : 0));
            if (f_.bytes.empty()) n = 0;
            for (std::size_t done = 0; done < n;) {
                const std::size_t from = static_cast<std::size_t>((at_ + done) % f_.bytes.size());
                const std::size_t piece = std::min(n - done, f_.bytes.size() - from);
                f_.bytes.copy(to + done, piece, from);
                done += piece;
            }
            at_ += n;
            f_.given += n;
            return n;
        }

      private:
        madeUpFiles& f_;
        std::uint64_t at_ = 0;
    };
};

}  // namespace kalvora::fuzz
