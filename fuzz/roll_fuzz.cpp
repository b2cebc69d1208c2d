// Any bytes as the paper roll's file: what is read, what an append after it leaves, and what a
// rewrite keeps of it.
#include <algorithm>
#include <cstdint>

#include "check.h"
#include "core/roll.h"
#include "format.h"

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

    // A rewrite keeps at most that many lines, and its entries are the last ones read.
    const std::size_t keep = size == 0 ? 0 : data[0] % 8;
    const std::string kept = keptRoll(bytes, keep);
    FUZZ_CHECK(kept.substr(0, 3) == kRollBom);
    const RollRead shorter = parseRoll(kept);
    FUZZ_CHECK(shorter.lines == std::min(keep, feeds));
    FUZZ_CHECK(shorter.entries.size() <= r.entries.size());
    FUZZ_CHECK(std::equal(shorter.entries.rbegin(), shorter.entries.rend(), r.entries.rbegin()));
    return 0;
}
