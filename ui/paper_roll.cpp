#include "ui/paper_roll.h"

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
    // The ones a failed write kept go first, in their order; a run that cannot write keeps them
    // all (a day's calculations are a few thousand lines at most).
    RollFile* f = file();
    if (!f || !f->Append(unwritten_)) return false;
    unwritten_.clear();
    return true;
}

void paperRoll::load() {
    if (loaded_) return;
    loaded_ = true;
    added_ = 0;
    entries_.clear();
    if (RollFile* f = file())
        if (std::optional<RollRead> read = f->Read()) entries_ = std::move(read->entries);
    entries_.insert(entries_.end(), unwritten_.begin(), unwritten_.end());
    if (entries_.size() > kRollKept)
        entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(kRollKept));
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
