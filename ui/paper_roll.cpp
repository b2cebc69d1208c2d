#include "ui/paper_roll.h"

#include <algorithm>
#include <utility>

namespace kalvora {

void paperRoll::setPath(std::string path, settingsFiles& files) {
    path_ = std::move(path);
    files_ = &files;
    file_.reset();
}

RollFile* paperRoll::file() {
    if (!file_ && files_) file_ = std::make_unique<RollFile>(path_, *files_);
    return file_.get();
}

bool paperRoll::prepare() {
    RollFile* f = file();
    return f && f->Open();
}

namespace {

// Past kRollLimit entries, the last kRollKept: the rule of the file, for a roll whose file cannot
// keep them, so memory stays bounded all the same.
void keepBounded(std::vector<RollEntry>& entries) {
    if (entries.size() > kRollLimit)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kRollKept));
}

}  // namespace

bool paperRoll::add(const RollEntry& entry) {
    unwritten_.push_back(entry);
    if (loaded_) {
        entries_.push_back(entry);
        ++added_;
    }
    // The ones a failed write kept go first, in their order.
    RollFile* f = file();
    const std::size_t rewrites = f ? f->rewrites() : 0;
    const bool written = f && f->Append(unwritten_);
    if (written) unwritten_.clear();
    keepBounded(unwritten_);
    if (!loaded_) return written;
    if (f && f->rewrites() != rewrites) {
        // Memory keeps what the file keeps: the entries it was rewritten with, its last ones.
        const std::size_t kept = std::min(f->keptEntries(), entries_.size());
        entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(kept));
    } else {
        keepBounded(entries_);
    }
    return written;
}

void paperRoll::load() {
    if (loaded_) return;
    loaded_ = true;
    added_ = 0;
    entries_.clear();
    // The file's entries as it holds them (a file beyond its bounds is cut and rewritten first),
    // then those of this run not yet written.
    if (RollFile* f = file())
        if (std::optional<RollRead> read = f->Read()) entries_ = std::move(read->entries);
    entries_.insert(entries_.end(), unwritten_.begin(), unwritten_.end());
    keepBounded(entries_);
}

bool paperRoll::clear() {
    entries_.clear();
    unwritten_.clear();
    added_ = 0;
    RollFile* f = file();
    return f && f->Clear();
}

void paperRoll::release() {
    if (file_) file_->Close();
}

}  // namespace kalvora
