// Any bytes as one rate value.
#include <cstdint>

#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvora;
    NumberResult r = parseNumber(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.value) {
        FUZZ_CHECK(*r.value > 0);
        FUZZ_CHECK(r.error.empty());
    } else {
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest open.
        FUZZ_CHECK(r.error.rfind("geçersiz sayı: \"", 0) == 0);
    }
    return 0;
}
