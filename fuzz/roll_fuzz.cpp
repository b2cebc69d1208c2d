// Any bytes as the paper roll's file: what is read, what an append after it leaves, what a
// rewrite keeps of it, and the same bytes repeated as a made-up file read through the file
// layer, which is never read past its bound.
#include <algorithm>
#include <cstdint>

#include "core/format.h"
#include "core/roll.h"
#include "fuzz/check.h"
#include "fuzz/made_up_files.h"

namespace {

using namespace kalvora;

bool cleanText(const std::string& s) {
    return !fuzz::hasControl(s) && rollField(s) == s;  // rollField changes only what is unclean
}

void checkEntries(const RollRead& r) {
    for (const RollEntry& e : r.entries) {
        FUZZ_CHECK(validRollTime(e.When));
        FUZZ_CHECK(!e.Result.empty());
        FUZZ_CHECK(cleanText(e.Tape) && cleanText(e.Result) && cleanText(e.Rate));
        if (std::optional<Rat> v = rollValue(e.Result)) {
            // A result read back as a number is shown again as a number that reads the same.
            std::optional<Rat> again = rollValue(FormatRat(*v, -1));
            FUZZ_CHECK(again && FormatRat(*again, -1) == FormatRat(*v, -1));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const RollRead r = parseRoll(bytes);
    checkEntries(r);
    std::string_view body = bytes;
    if (body.substr(0, 3) == kRollBom) body.remove_prefix(3);
    const auto feeds = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
    const bool torn = !body.empty() && body.back() != '\n';
    FUZZ_CHECK(r.lines == feeds);
    FUZZ_CHECK(r.entries.size() + r.skipped == feeds + (torn ? 1 : 0));

    // The entries written again read back the same, and every line written is read.
    const std::string rewritten = kRollBom + rollLines(r.entries);
    const RollRead back = parseRoll(rewritten);
    FUZZ_CHECK(back.entries == r.entries && back.skipped == 0);

    // An append after these bytes keeps every entry and adds its own as the last one; a torn last
    // line that it ends may become one more entry.
    settingsFiles::ending end;
    end.size = bytes.size();
    end.last = bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 3));
    RollEntry added;
    added.When = {2026, 12, 19, 14, 3, 7};
    added.Tape = "12 + 7 =";
    added.Result = "19";
    const RollRead appended = parseRoll(bytes + rollSeparator(end) + rollLine(added));
    FUZZ_CHECK(appended.entries.size() == r.entries.size() + 1 ||
               appended.entries.size() == r.entries.size() + 2);
    FUZZ_CHECK(std::equal(r.entries.begin(), r.entries.end(), appended.entries.begin()));
    FUZZ_CHECK(appended.entries.back() == added);
    // The first bytes of the mark alone (a first write cut short) are completed, not ended.
    const bool markCut =
        size > 0 && size < 3 && std::string_view(kRollBom).substr(0, size) == bytes;
    FUZZ_CHECK(appended.lines == (markCut ? 1 : feeds + (torn ? 1 : 0) + 1));

    // Only the last `keep` entries are made; every other line is counted as before.
    const std::size_t keep = size == 0 ? 0 : data[0] % 8;
    const RollRead shorter = parseRoll(bytes, keep);
    FUZZ_CHECK(shorter.lines == r.lines && shorter.skipped == r.skipped);
    FUZZ_CHECK(shorter.entries.size() == std::min(keep, r.entries.size()));
    FUZZ_CHECK(shorter.passed + shorter.entries.size() == r.entries.size());
    FUZZ_CHECK(std::equal(shorter.entries.rbegin(), shorter.entries.rend(), r.entries.rbegin()));
    for (const RollEntry& e : r.entries)
        FUZZ_CHECK(rollLine(e).size() <= kRollLineMax + 2);

    // The bytes repeated as a file (1 to 16 copies, or for ever), telling its size or none: its
    // tail is its last bytes, read with no more than asked, and the roll read from it holds no
    // more than the roll keeps.
    if (size < 2) return 0;
    fuzz::madeUpFiles files;
    files.bytes = bytes.substr(2);
    const std::uint64_t copies = data[0] % 17;
    if (copies > 0) files.length = copies * files.bytes.size();
    files.claimed = data[1] % 2 == 0 && files.length ? *files.length : 0;
    const std::size_t count = data[1];
    const std::optional<settingsFiles::ending> tail = readTail(files, "roll", count);
    FUZZ_CHECK(tail && tail->size == files.claimed && files.given <= count);
    std::string whole;
    for (std::uint64_t i = 0; i < copies; ++i)
        whole += files.bytes;
    if (files.claimed == whole.size())
        FUZZ_CHECK(tail->last == whole.substr(whole.size() - std::min(whole.size(), count)));
    files.given = 0;
    RollFile roll("roll", files);
    const std::optional<RollRead> shown = roll.Read();
    FUZZ_CHECK(shown && files.given <= kRollMaxBytes && shown->entries.size() <= kRollLimit);
    if (files.claimed == whole.size()) {
        // Past the limit of lines, cut as the rewrite cuts it.
        const bool over = parseRoll(whole).lines > kRollLimit;
        FUZZ_CHECK(shown->entries == parseRoll(whole, over ? kRollKept : SIZE_MAX).entries);
    }
    return 0;
}
