#include "paper_roll.h"

#include <utility>

namespace kalvora {

void paperRoll::setPath(std::string path, settingsFiles& files) {
    path_ = std::move(path);
    files_ = &files;
    file_.reset();
}

bool paperRoll::prepare() {
    if (!files_) return false;
    if (!file_) file_ = std::make_unique<RollFile>(path_, *files_);
    return file_->Open();
}

bool paperRoll::add(const RollEntry& entry) {
    unwritten_.push_back(entry);
    if (loaded_) {
        entries_.push_back(entry);
        ++added_;
        // Memory keeps what the file keeps: past its limit, its last entries.
        if (entries_.size() > kRollLimit) {
            entries_.erase(entries_.begin(),
                           entries_.end() - static_cast<std::ptrdiff_t>(kRollKept));
        }
    }
    if (!files_) return false;
    if (!file_) file_ = std::make_unique<RollFile>(path_, *files_);
    // The ones a failed write kept go first, in their order; a run that cannot write keeps them
    // all (a day's calculations are a few thousand lines at most).
    if (!file_->Append(unwritten_)) return false;
    unwritten_.clear();
    return true;
}

void paperRoll::load() {
    if (loaded_) return;
    loaded_ = true;
    added_ = 0;
    entries_.clear();
    if (files_) {
        if (!file_) file_ = std::make_unique<RollFile>(path_, *files_);
        if (std::optional<RollRead> read = file_->Read()) entries_ = std::move(read->entries);
    }
    entries_.insert(entries_.end(), unwritten_.begin(), unwritten_.end());
    if (entries_.size() > kRollKept)
        entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(kRollKept));
}

bool paperRoll::clear() {
    entries_.clear();
    unwritten_.clear();
    added_ = 0;
    if (!files_) return false;
    if (!file_) file_ = std::make_unique<RollFile>(path_, *files_);
    return file_->Clear();
}

void paperRoll::release() {
    if (file_) file_->Close();
}

}  // namespace kalvora
