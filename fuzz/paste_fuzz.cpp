// Any bytes as a pasted clipboard text: either one of the three refusals with nothing to enter,
// or an entry as typing makes one, which the calculator takes and reads back as the same value.
#include <algorithm>
#include <cstdint>

#include "core/calc.h"
#include "core/paste.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvora;
    const Pasted p = ReadPasted(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!p.Error.empty()) {
        FUZZ_CHECK(p.Error == kPasteNoText || p.Error == kPasteNotNumber ||
                   p.Error == kPasteTooLong);
        FUZZ_CHECK(p.Entry.empty());
        return 0;
    }
    const std::string& e = p.Entry;
    FUZZ_CHECK(!e.empty() && e.find_first_not_of("0123456789.") == std::string::npos);
    FUZZ_CHECK(std::count(e.begin(), e.end(), '.') <= 1);
    FUZZ_CHECK(e.front() != '.' && e.back() != '.');
    FUZZ_CHECK(e.size() == 1 || e[0] != '0' || e[1] == '.');  // no leading zeros
    const auto digits = std::count_if(e.begin(), e.end(), [](char c) { return c != '.'; });
    FUZZ_CHECK(digits <= kMaxDigits);
    Calc c;
    FUZZ_CHECK(c.Type(e, p.Negative));
    const std::optional<Rat> value = ParseRat(e);
    FUZZ_CHECK(value);
    FUZZ_CHECK(c.Current() == (p.Negative ? Rat(-*value) : *value));
    FUZZ_CHECK(!c.Display().empty());
    return 0;
}
